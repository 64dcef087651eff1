/*
 * Tests clips fed by a download, from the bare file callbacks up to audible output. FakeDownload
 * holds all its bytes from the start and reveals them through Arrive and Finish, so a test can
 * stop at any stage of a transfer. The fixture owns the downloads and registers the clips with the
 * scene. Most tests follow one order: create the download, attach a clip with InitFromWWW, let
 * bytes arrive, then check what the clip can do.
 */
#include "PlatformDependent/CommonWebPlugin/WWW.h"
#include "Runtime/Audio/WWWAudioFile.h"
#include "Runtime/Audio/tests/AudioTestScene.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <algorithm>
#include <memory>

namespace
{
    // A download whose bytes arrive when the test says so.
    class FakeDownload : public WWW
    {
    public:
        FakeDownload(std::string url, std::vector<uint8_t> bytes)
            : WWW(false, 0), m_Url(std::move(url)), m_Bytes(std::move(bytes))
        {
        }
        // Sets the total arrived so far, not an increment, capped at the size of the data.
        void Arrive(size_t count) { m_Arrived = std::min(m_Bytes.size(), count); }
        // Marks the download done as well, so done alone does not mean success. The text is kept
        // by pointer and must stay alive, as a literal does.
        void Fail(const char* error)
        {
            m_Error = error;
            m_Done = true;
        }
        void Finish()
        {
            m_Arrived = m_Bytes.size();
            m_Done = true;
        }
        int References() const { return m_References; }

        // Only counts: reaching zero deletes nothing, because the fixture owns the download.
        int Retain() override { return ++m_References; }
        int Release() override { return --m_References; }
        const uint8_t* GetData() override { return m_Bytes.data(); }
        // Points at the full data whatever has arrived; GetPartialSize alone tells the reader
        // where to stop.
        const uint8_t* GetPartialData() override { return m_Bytes.data(); }
        uint32_t GetSize() override { return uint32_t(m_Arrived); }
        uint32_t GetPartialSize() override { return uint32_t(m_Arrived); }
        double GetETA() override { return 0; }
        // A counter in place of a real lock, so a test can check that locks and unlocks balance.
        void LockPartialData() override { ++m_Locks; }
        void UnlockPartialData() override { --m_Locks; }
        void Cancel() override {}
        bool IsDone() override { return m_Done; }
        // The exact fraction, so Open's estimate comes out right: 100 of 400 bytes give 0.25.
        // Empty data gives 0 instead of dividing by zero.
        float GetProgress() override { return m_Bytes.empty() ? 0.0F : float(m_Arrived) / float(m_Bytes.size()); }
        float GetUploadProgress() override { return 1; }
        const char* GetError() override { return m_Error; }
        const char* GetUrl() override { return m_Url.c_str(); }
        bool IsDownloadingDone() override { return m_Done; }
        void WaitForZiruzWebStream() override {}
        int GetType() override { return kPlainType; }
        int m_Locks = 0;

    private:
        std::string m_Url;
        std::vector<uint8_t> m_Bytes;
        size_t m_Arrived = 0;
        bool m_Done = false;
        const char* m_Error = nullptr;
        int m_References = 0;
    };

    class AudioClipDownloadTests : public AudioTestScene
    {
    protected:
        // Outlives the clips, which the scene destroys at its tear-down, as a download outlives its
        // clip's reference.
        FakeDownload& NewDownload(std::string url, std::vector<uint8_t> bytes)
        {
            // Each download has its own allocation, so the returned reference stays valid when the
            // vector grows.
            return *m_Downloads.emplace_back(std::make_unique<FakeDownload>(std::move(url), std::move(bytes)));
        }
        AudioClip& NewClip()
        {
            auto* clip = ProduceTyped<AudioClip>();
            // Listing the clip here is what gets it destroyed at tear-down; a test that destroys
            // one itself must take it off the list.
            m_Objects.push_back(clip);
            return *clip;
        }
        // A stereo wave file with a repeating ramp from 0 to 0.495. Only one sample in a hundred
        // is zero, so the tone can be told from silence.
        static std::vector<uint8_t> Tone(int frames)
        {
            std::vector<float> samples(size_t(frames) * 2);
            for (size_t i = 0; i < samples.size(); ++i)
                samples[i] = float(i % 100) / 200.0F;
            return wavfile::Encode({ 2, kRate, samples }, 16);
        }

    private:
        std::vector<std::unique_ptr<FakeDownload>> m_Downloads;
    };
}

// Both mp3 and MP3 give 13. Ogg and the empty extension give 0, the value later tests pass to
// InitFromWWW when they leave the type to the URL.
TEST_F(AudioClipDownloadTests, TheTypeComesFromTheExtensionInAnyCase)
{
    const std::pair<const char*, int> cases[] = {
        { "mp3", 13 }, { "MP3", 13 }, { "Mp2", 13 }, { "wav", 20 }, { "it", 10 },
        { "XM", 21 },  { "s3m", 17 }, { "mod", 12 }, { "ogg", 0 },  { "", 0 },
    };
    for (const auto& [extension, type] : cases)
        EXPECT_EQ(AudioClip::AudioTypeFromExtension(extension), type) << extension;
}

// Calls the callbacks directly, with no clip and no kit stream between, so each result can be
// checked by itself.
TEST_F(AudioClipDownloadTests, TheFileCallbacksReadOnlyWhatHasArrived)
{
    FakeDownload& download = NewDownload("http://host/a.wav", std::vector<uint8_t>(400, 7));
    FMOD::CREATESOUNDEXINFO info = {};
    WWWAudioFile::Bind(info, download);
    unsigned int size = 0;
    void* handle = nullptr;
    void* userdata = info.userdata;
    EXPECT_EQ(WWWAudioFile::Open("", 0, &size, &handle, &userdata), FMOD::FMOD_ERR_NOTREADY) << "nothing arrived";
    download.Arrive(100);
    ASSERT_EQ(WWWAudioFile::Open("", 0, &size, &handle, &userdata), FMOD::FMOD_OK);
    EXPECT_EQ(size, 400U) << "estimated from the progress";

    struct Read
    {
        unsigned int wanted;
        FMOD::RESULT result;
        unsigned int read;
    };
    // The rows share one handle and depend on their order: the position goes from 0 to 60, then to
    // 100, and stays there.
    const Read reads[] = {
        { 60, FMOD::FMOD_OK, 60 },
        { 60, FMOD::FMOD_ERR_FILE_EOF, 40 },
        // At the arrived count: nothing, and the end for now.
        { 10, FMOD::FMOD_ERR_FILE_EOF, 0 },
    };
    uint8_t buffer[64];
    for (const Read& r : reads)
    {
        // Starts at a value no row expects, so the last row proves that a count of 0 is really
        // written.
        unsigned int read = 99;
        EXPECT_EQ(WWWAudioFile::Read(handle, buffer, r.wanted, &read, nullptr), r.result) << r.wanted;
        EXPECT_EQ(read, r.read) << r.wanted;
    }
    // No streaming clip is attached, so the limit is the size of 400 noted at open and not the 100
    // bytes arrived.
    EXPECT_EQ(WWWAudioFile::Seek(handle, 401, nullptr), FMOD::FMOD_ERR_FILE_COULDNOTSEEK) << "past the size";
    EXPECT_EQ(WWWAudioFile::Seek(handle, 300, nullptr), FMOD::FMOD_OK);
    unsigned int read = 0;
    // Position 300 lies beyond the 100 arrived bytes, which is told apart from standing exactly at
    // their end.
    EXPECT_EQ(WWWAudioFile::Read(handle, buffer, 10, &read, nullptr), FMOD::FMOD_ERR_NOTREADY) << "not arrived";
    EXPECT_EQ(download.m_Locks, 0) << "every lock is released";
    EXPECT_EQ(WWWAudioFile::Close(handle, nullptr), FMOD::FMOD_OK);
    EXPECT_EQ(WWWAudioFile::Read(nullptr, buffer, 1, &read, nullptr), FMOD::FMOD_ERR_INVALID_PARAM);
    EXPECT_EQ(WWWAudioFile::Seek(nullptr, 0, nullptr), FMOD::FMOD_ERR_INVALID_PARAM);
}

TEST_F(AudioClipDownloadTests, AClipThatDoesNotStreamWaitsForTheWholeDownloadAndHoldsIt)
{
    const std::vector<uint8_t> tone = Tone(4410);
    FakeDownload& download = NewDownload("http://host/tone.WAV?", tone);
    // The test's own reference, so the clip's hold shows as 2 and its release as 1.
    download.Retain();
    {
        AudioClip& clip = NewClip();
        // The type is given outright here, so it does not have to come from the URL.
        ASSERT_TRUE(clip.InitFromWWW(download, false, false, FMOD::FMOD_SOUND_TYPE_WAV));
        EXPECT_EQ(download.References(), 2) << "the clip holds the download";
        download.Arrive(tone.size() / 2);
        EXPECT_FALSE(clip.IsReadyToPlay()) << "half arrived";
        download.Finish();
        EXPECT_TRUE(clip.IsReadyToPlay());
        EXPECT_EQ(clip.GetSampleCount(), 4410U);
        EXPECT_EQ(clip.GetChannelCount(), 2);
        EXPECT_EQ(clip.GetFrequency(), kRate);
        EXPECT_FALSE(clip.Is3D());
        // Destroyed by hand to watch the release. The pop that follows keeps the scene from
        // destroying it again, and relies on this clip being the last one listed.
        Object::DestroyAndUnregister(&clip);
        m_Objects.pop_back();
    }
    EXPECT_EQ(download.References(), 1) << "a destroyed clip lets the download go";
    // The clip must also clear the download's pointer back to it, which Seek would otherwise
    // follow.
    EXPECT_EQ(download.m_AudioClip, nullptr);
}

TEST_F(AudioClipDownloadTests, AStreamingClipPlaysWhatHasArrived)
{
    const std::vector<uint8_t> tone = Tone(22050);
    FakeDownload& download = NewDownload("http://host/tone.wav", tone);
    AudioClip& clip = NewClip();
    // Attaching succeeds before a single byte is there; only readiness waits for data.
    ASSERT_TRUE(clip.InitFromWWW(download, false, true, 0));
    EXPECT_FALSE(clip.IsReadyToPlay()) << "nothing arrived";
    // A quarter of the file is about 5,500 of its 22,050 frames.
    download.Arrive(tone.size() / 4);
    EXPECT_TRUE(clip.IsReadyToPlay()) << "the header and some frames are enough";
    EXPECT_EQ(clip.GetChannelCount(), 2);
    EXPECT_TRUE(clip.CreateChannel()) << "a channel over the bytes at hand";
}

TEST_F(AudioClipDownloadTests, AStreamingClipPlaysOnAsTheRestArrives)
{
    // Forty blocks of sound, so the quarter that arrives first lasts about ten; the windows
    // checked below follow from that.
    const std::vector<uint8_t> tone = Tone(kBlock * 40);
    FakeDownload& download = NewDownload("http://host/tone.wav", tone);
    AudioClip& clip = NewClip();
    ASSERT_TRUE(clip.InitFromWWW(download, false, true, 0));
    download.Arrive(tone.size() / 4 + 3);
    FMOD::Channel channel = clip.CreateChannel();
    ASSERT_TRUE(channel);
    channel.setPaused(false);
    // Twice as long as the first quarter lasts, so the channel runs out of data and has to survive
    // the wait.
    RunFrames(20);
    download.Finish();
    RunFrames(40);
    std::vector<float> output = Output();
    // The output interleaves two channels, so block n starts at sample n * 2 * kBlock.
    const size_t blockSamples = 2 * kBlock;
    ASSERT_GE(output.size(), 60 * blockSamples);
    // True if any sample from the first block up to, but not including, the last one is not zero.
    auto heard = [&](int firstBlock, int lastBlock) {
        return std::any_of(output.begin() + ptrdiff_t(firstBlock * blockSamples),
                           output.begin() + ptrdiff_t(lastBlock * blockSamples), [](float s) { return s != 0.0F; });
    };
    EXPECT_TRUE(heard(0, 10)) << "the first quarter plays";
    // Blocks 10 to 13 are left unchecked, as the end of the arrived part may still sound there.
    EXPECT_FALSE(heard(14, 20)) << "silence while the download stalls";
    EXPECT_TRUE(heard(20, 40)) << "the rest plays once it has arrived";
}

TEST_F(AudioClipDownloadTests, AnUnknownTypeAndAFailedDownloadAreReported)
{
    // Created before the calls under test so that it is in place when they log.
    LogCapture log;
    FakeDownload& unknown = NewDownload("http://host/clip.mp3?x=1", Tone(10));
    // With type 0 and a query after the extension the type stays undetermined, so the clip refuses
    // the download.
    EXPECT_FALSE(NewClip().InitFromWWW(unknown, true, false, 0));
    EXPECT_TRUE(log.Contains("Unable to determine the audio type from the URL (http://host/clip.mp3?x=1) . Please "
                             "specify the type."));
    EXPECT_EQ(unknown.References(), 0) << "a refused download is not kept";

    FakeDownload& broken = NewDownload("http://host/clip.wav", Tone(4410));
    AudioClip& clip = NewClip();
    // Type 0 is accepted here because the URL ends in a plain wav extension.
    ASSERT_TRUE(clip.InitFromWWW(broken, true, false, 0));
    broken.Arrive(100);
    broken.Fail("Failed downloading");
    // Some bytes have arrived and the download counts as done, yet its error keeps the clip from
    // being ready.
    EXPECT_FALSE(clip.IsReadyToPlay());
    EXPECT_TRUE(log.Contains("You are trying to load data from a www stream which had the following error when "
                             "downloading.\nFailed downloading"));
}
