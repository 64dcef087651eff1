#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/tests/AudioTestScene.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <cstring>

namespace
{
    class AudioClipTests : public AudioTestScene
    {
    };
}

TEST_F(AudioClipTests, FormatAndLengthComeFromTheDecodedSound)
{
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
        int format;
        float in;
        float back;
    };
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
    std::vector<float> ramp(40);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = float(i) / 64.0F;
    clip.SetData(ramp.data(), 40, 10);
    std::vector<float> read(40, -1);
    clip.GetData(read.data(), 40, 10);
    EXPECT_EQ(read, ramp);

    LogCapture log;
    std::vector<float> big(150, 0.5F);
    clip.SetData(big.data(), 150, 0);
    ASSERT_EQ(log.Count(), 1U);
    EXPECT_NE(log.Entries()[0].message.find("50 sample(s) discarded"), std::string::npos);
    clip.SetData(ramp.data(), 10, 100);
    clip.SetData(ramp.data(), 10, -1);
    EXPECT_EQ(log.Count(), 3U);
    std::vector<float> all(150, -1);
    clip.GetData(all.data(), 150, 0);
    EXPECT_NE(log.Entries()[3].message.find("100 sample(s) copied"), std::string::npos);
    EXPECT_EQ(all[99], 0.5F);
    EXPECT_EQ(all[100], -1.0F);
}

TEST_F(AudioClipTests, DamagedClipDataLoadsNoSound)
{
    std::vector<uint8_t> file = wavfile::Encode({ 1, kRate, std::vector<float>(50, 0.5F) }, 16);
    file[22] = 0; // no channels
    auto* clip = ProduceTyped<AudioClip>();
    m_Objects.push_back(clip);
    clip->InitFromMemory(file.data(), file.size(), false, false, AudioClip::kDecompressOnLoad,
                         FMOD::FMOD_SOUND_TYPE_WAV, 0);
    EXPECT_FALSE(clip->GetSound());
    EXPECT_EQ(clip->GetSampleCount(), 0U);
    EXPECT_FALSE(clip->IsReadyToPlay());
    EXPECT_FALSE(clip->CreateChannel());
}

TEST_F(AudioClipTests, AScriptClipPullsItsSamplesThroughTheBridge)
{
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
    SetAudioScriptBridge(&bridge);
    auto* clip = ProduceTyped<AudioClip>();
    m_Objects.push_back(clip);
    clip->InitUserClip("generated", 10000, 1, kRate, false, false);
    std::vector<float> read(10000, 0);
    clip->GetData(read.data(), 10000, 0);
    SetAudioScriptBridge(nullptr);
    EXPECT_EQ(read[0], 0.25F);
    EXPECT_EQ(read[9999], 0.25F);
    // Requests past the script array's capacity come in pieces.
    EXPECT_EQ(bridge.largest, ScriptSampleBuffers::kClipCapacity);
}
