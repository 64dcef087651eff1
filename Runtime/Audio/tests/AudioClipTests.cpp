/*
 * Exercises audio clips through the fixture's live sound kit: sample conversion, reads and writes,
 * loading from memory, from a resource image and from a packed file, script-filled clips, and
 * recovery after a kit restart. Each test builds its clips, drives them through one path and
 * checks what the clip reports afterwards. Two pieces of global state are touched, the installed
 * script bridge and the set of objects kept across level loads, and the tests that set them undo
 * that before they end.
 */
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/tests/AudioTestScene.h"
#include "Runtime/Misc/LevelPersistence.h"
#include "Runtime/Serialize/MemoryCacher.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/TestSupport/ObjectModel/TransferTestHelpers.h"
#include "tools/packer/SerializedFileWriter.h"
#include <cstring>
#include <limits>
#include <string>

namespace
{
    class AudioClipTests : public AudioTestScene
    {
    };
}

TEST_F(AudioClipTests, FormatAndLengthComeFromTheDecodedSound)
{
    // Samples are interleaved, so 2 * 22050 floats over two channels make 22050 frames, which last
    // half a second at kRate.
    AudioClip& clip = MakeClip(std::vector<float>(2 * 22050, 0.1F), 2);
    EXPECT_EQ(clip.GetChannelCount(), 2);
    EXPECT_EQ(clip.GetFrequency(), kRate);
    EXPECT_EQ(clip.GetSampleCount(), 22050U);
    EXPECT_NEAR(clip.GetLengthSeconds(), 0.5F, 0.001F);
    EXPECT_TRUE(clip.IsReadyToPlay());
}

TEST_F(AudioClipTests, ConversionsSaturateInsteadOfWrapping)
{
    struct Case
    {
        // Each row converts one float to the format and back; the last member is the value
        // expected after the round trip.
        int format;
        float in;
        float back;
    };
    // Signed formats reach one step less on the positive side: in 8 bits 2.0 stops at 127/128,
    // while -3.0 reaches -1.0 exactly. Float samples are not limited, so 3.0 comes back as 3.0.
    // The 1e-9 in the 32-bit row is below float resolution at 1, so that row expects -1.
    const Case cases[] = {
        { FMOD::FMOD_SOUND_FORMAT_PCM8, 0.5F, 0.5F },
        { FMOD::FMOD_SOUND_FORMAT_PCM8, 2.0F, 127.0F / 128 },
        { FMOD::FMOD_SOUND_FORMAT_PCM8, -3.0F, -1.0F },
        { FMOD::FMOD_SOUND_FORMAT_PCM16, 1.0F, 32767.0F / 32768 },
        { FMOD::FMOD_SOUND_FORMAT_PCM16, -0.25F, -0.25F },
        { FMOD::FMOD_SOUND_FORMAT_PCM24, 1.5F, 8388607.0F / 8388608 },
        { FMOD::FMOD_SOUND_FORMAT_PCM24, -0.125F, -0.125F },
        { FMOD::FMOD_SOUND_FORMAT_PCM32, 0.5F, 0.5F },
        { FMOD::FMOD_SOUND_FORMAT_PCM32, -2.0F, -1.0F + 1e-9F },
        { FMOD::FMOD_SOUND_FORMAT_PCMFLOAT, 3.0F, 3.0F },
    };
    for (const Case& c : cases)
    {
        // Four bytes hold the widest formats in the table, 32-bit integer and float.
        uint8_t bytes[4] = {};
        float back = 0;
        AudioClip::ConvertFromFloat(&c.in, c.format, 1, bytes);
        AudioClip::ConvertToFloat(bytes, c.format, 1, &back);
        EXPECT_NEAR(back, c.back, 1e-6) << c.format << " " << c.in;
    }
}

TEST_F(AudioClipTests, SetDataAndGetDataCheckOffsetsAndLengths)
{
    AudioClip& clip = MakeClip(std::vector<float>(100, 0.0F));
    // Multiples of 1/64 are exact in float and in 16-bit PCM, so the vectors can be compared for
    // equality.
    std::vector<float> ramp(40);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = float(i) / 64.0F;
    clip.SetData(ramp.data(), 40, 10);
    // The ramp has no negative values, so a sample that GetData failed to write would show as -1.
    std::vector<float> read(40, -1);
    clip.GetData(read.data(), 40, 10);
    EXPECT_EQ(read, ramp);

    LogCapture log;
    std::vector<float> big(150, 0.5F);
    // The clip holds 100 samples: writing 150 from offset 0 stores the first 100 and reports the
    // other 50.
    clip.SetData(big.data(), 150, 0);
    ASSERT_EQ(log.Count(), 1U);
    EXPECT_NE(log.Entries()[0].message.find("50 sample(s) discarded"), std::string::npos);
    // Offset 100 is one past the last sample and -1 is before the first; each call logs one
    // message and leaves the clip as it was.
    clip.SetData(ramp.data(), 10, 100);
    clip.SetData(ramp.data(), 10, -1);
    EXPECT_EQ(log.Count(), 3U);
    std::vector<float> all(150, -1);
    // An oversized read copies what exists, logs the fourth message and leaves the rest of the
    // caller's buffer alone, so all[100] keeps its -1.
    clip.GetData(all.data(), 150, 0);
    EXPECT_NE(log.Entries()[3].message.find("100 sample(s) copied"), std::string::npos);
    EXPECT_EQ(all[99], 0.5F);
    EXPECT_EQ(all[100], -1.0F);
}

TEST_F(AudioClipTests, DamagedClipDataLoadsNoSound)
{
    // A plain WAV header holds the channel count as two little-endian bytes from offset 22. For a
    // mono file they are 1 and 0, so clearing the first gives a count of zero.
    std::vector<uint8_t> file = wavfile::Encode({ 1, kRate, std::vector<float>(50, 0.5F) }, 16);
    file[22] = 0; // no channels
    auto* clip = ProduceTyped<AudioClip>();
    m_Objects.push_back(clip);
    clip->InitFromMemory(file.data(), file.size(), false, false, AudioClip::kDecompressOnLoad,
                         FMOD::FMOD_SOUND_TYPE_WAV, 0);
    // A failed load leaves an empty clip that can still be queried: no sound, no samples, and no
    // channel when one is asked for.
    EXPECT_FALSE(clip->GetSound());
    EXPECT_EQ(clip->GetSampleCount(), 0U);
    EXPECT_FALSE(clip->IsReadyToPlay());
    EXPECT_FALSE(clip->CreateChannel());
}

TEST_F(AudioClipTests, AScriptClipPullsItsSamplesThroughTheBridge)
{
    // Only the PCM reader does any work here: it fills each request with 0.25 and remembers the
    // largest one.
    struct Bridge : AudioScriptBridge
    {
        bool HasFilterMethod(Ziruz::Component&) override { return false; }
        AudioCustomFilter* GetAudioCustomFilter(Ziruz::Component&, bool) override { return nullptr; }
        bool InvokeFilterRead(Behaviour&, float*, int, int) override { return false; }
        bool InvokePCMReader(AudioClip&, float* data, int count) override
        {
            largest = std::max(largest, count);
            for (int i = 0; i < count; ++i)
                data[i] = 0.25F;
            return true;
        }
        void InvokePCMSetPosition(AudioClip&, int) override {}
        int largest = 0;
    } bridge;
    // The bridge is a local object, so it has to be uninstalled before the test returns.
    SetAudioScriptBridge(&bridge);
    auto* clip = ProduceTyped<AudioClip>();
    m_Objects.push_back(clip);
    clip->InitUserClip("generated", 10000, 1, kRate, false, false);
    std::vector<float> read(10000, 0);
    clip->GetData(read.data(), 10000, 0);
    SetAudioScriptBridge(nullptr);
    // The buffer started at zero, so 0.25 at both ends shows that the pieces reach from the first
    // sample to the last.
    EXPECT_EQ(read[0], 0.25F);
    EXPECT_EQ(read[9999], 0.25F);
    // Requests past the script array's capacity come in pieces.
    EXPECT_EQ(bridge.largest, ScriptSampleBuffers::kClipCapacity);
}

namespace
{
    // A streamed clip's serialized fields, with its data named by range in the resource image.
    void WriteStreamedClip(int32_t size, int32_t offset, dynamic_array<uint8_t>& data)
    {
        // Strings are stored as a length, the bytes and padding to a multiple of four: 4 + 5 bytes
        // for "music" are padded to 12.
        const std::string name = "music";
        AppendValue(data, int32_t(name.size()));
        AppendBytes(data, name.data(), name.size());
        while (data.size() % 4 != 0)
            data.push_back(0);
        // The order and width of these fields must match what the clip reads. The two flag bytes
        // and the 16-bit filler make four bytes, which keeps the integers after them aligned.
        AppendValue(data, int32_t(0)); // format
        AppendValue(data, int32_t(FMOD::FMOD_SOUND_TYPE_WAV));
        AppendValue(data, uint8_t(0)); // 2D
        AppendValue(data, uint8_t(0)); // no hardware
        AppendValue(data, uint16_t(0)); // alignment
        AppendValue(data, int32_t(AudioClip::kStreamFromDisc));
        AppendValue(data, size);
        AppendValue(data, offset);
    }
} // namespace

TEST_F(AudioClipTests, AStreamedClipPlaysItsRangeOfTheResourceFileAndRefusesOneOutsideIt)
{
    const std::vector<uint8_t> wav = wavfile::Encode({ 2, 22050, std::vector<float>(2 * 300, 0.25F) }, 16);
    // With 37 bytes in front and "tail" behind, the clip plays only if both its offset and its
    // size are honoured.
    const std::string padding(37, 'p');
    const std::string image = padding + std::string(wav.begin(), wav.end()) + "tail";
    ResourceImage streamed(m_Folder.WriteFile("level0.resS", image), true);
    const int32_t wavSize = int32_t(wav.size());
    const int32_t start = int32_t(padding.size());
    struct Case
    {
        int32_t size;
        int32_t offset;
        bool plays;
    };
    // The second row starts at 37 + 4 + 1 = 42, so its end is one past the image. In the last row
    // size plus offset exceeds the int32_t range, so a bounds check must not add them in 32 bits.
    const Case cases[] = {
        { wavSize, start, true }, { wavSize, int32_t(image.size()) - wavSize + 1, false }, // one byte past the end
        { wavSize, -4, false },   { -1, start, false },
        { 0, start, false },      { std::numeric_limits<int32_t>::max(), start, false },
    };
    for (const Case& c : cases)
    {
        dynamic_array<uint8_t> data;
        WriteStreamedClip(c.size, c.offset, data);
        auto* clip = ProduceTyped<AudioClip>();
        m_Objects.push_back(clip);
        MemoryCacheReader reader(data);
        BinaryReadTransfer transfer;
        transfer.SetupRead(reader, 0, data.size());
        // The image has to be attached before the transfer runs, because the clip's data is named
        // only by a range within it.
        transfer.SetResourceImage(kResourceImageStreamed, &streamed);
        LogCapture log;
        clip->VirtualRedirectTransfer(transfer);
        // A refused range must still consume every serialized field, or whatever follows in a
        // stream would be read from the wrong place.
        EXPECT_EQ(transfer.EndRead(), data.size()) << c.offset;
        clip->AwakeAfterLoad(kAwakeDidLoadFromDisk);
        // A bad range is reported exactly once over transfer and awake together; a good one logs
        // nothing.
        EXPECT_EQ(log.Count(), c.plays ? 0U : 1U) << c.size << " at " << c.offset;
        EXPECT_EQ(clip->IsReadyToPlay(), c.plays) << c.size << " at " << c.offset;
        if (!c.plays)
            continue;
        EXPECT_TRUE(clip->IsStreamMode());
        EXPECT_EQ(clip->GetChannelCount(), 2);
        EXPECT_EQ(clip->GetFrequency(), 22050);
        EXPECT_EQ(clip->GetSampleCount(), 300U);
        EXPECT_TRUE(clip->CreateChannel());
    }
}

TEST_F(AudioClipTests, ScriptClipsSurviveLevelLoadsWhileTheWorldPlays)
{
    SetWorldPlaying(true);
    auto* clip = ProduceTyped<AudioClip>();
    m_Objects.push_back(clip);
    // Created while the world plays, the clip enters the keep set under its instance ID.
    clip->InitUserClip("generated", 100, 1, kRate, false, true);
    SetWorldPlaying(false);
    EXPECT_EQ(GetPlayerLevelState().keep.count(clip->GetInstanceID()), 1U);
    // The keep set is global, so it is emptied before the second half and for later tests.
    GetPlayerLevelState().keep.clear();

    auto* before = ProduceTyped<AudioClip>();
    m_Objects.push_back(before);
    before->InitUserClip("not yet playing", 100, 1, kRate, false, true);
    EXPECT_EQ(GetPlayerLevelState().keep.count(before->GetInstanceID()), 0U);
}

TEST_F(AudioClipTests, ClipsPlayAgainAfterTheKitRestarts)
{
    // One clip made at run time, one read from a file; both decompressed on load, so the kit holds
    // the only decoded copy that a restart releases.
    AudioClip& made = MakeClip(std::vector<float>(1000, 0.5F));
    dynamic_array<uint8_t> stored;
    WriteObjectToVector(made, stored, kTransferFromFile);
    PackedFile file;
    // The object is stored under file ID 1, the ID used for the lookup below.
    file.objects.push_back({ 1, int16_t(AudioClip::kClassID), std::vector<uint8_t>(stored.begin(), stored.end()) });
    const std::vector<uint8_t> bytes = WriteSerializedFile(file);
    PathNamePersistentManager manager(2);
    // The remap lets the manager find the file in the test folder under the plain name "sounds".
    manager.SetPathRemap("sounds", m_Folder.WriteFile("sounds", std::string(bytes.begin(), bytes.end())));
    auto* read = DereferenceInstanceID<AudioClip>(manager.InstanceIDFromPathAndFileID("sounds", 1));
    ASSERT_NE(read, nullptr);
    m_Objects.push_back(read);

    // Each rate differs from the one before, and the second pass shows that a clip already
    // restored once can be restored again.
    for (int rate : { 22050, 48000 })
    {
        m_Manager->SetOutputSampleRate(rate);
        for (AudioClip* clip : { &made, read })
        {
            SCOPED_TRACE(std::to_string(rate) + (clip == read ? " read" : " made"));
            EXPECT_TRUE(clip->IsReadyToPlay());
            // The count stays at 1000 because the output rate does not resample the clip's own
            // data.
            EXPECT_EQ(clip->GetSampleCount(), 1000U);
            EXPECT_TRUE(clip->CreateChannel());
        }
    }
}
