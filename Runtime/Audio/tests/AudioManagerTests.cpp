/*
 * Drives the audio manager through volume, script filters, microphone recording and output
 * settings, and checks the rendered samples or the logged messages. Script filters are supplied by
 * a bridge that creates one filter per component on request and keeps ownership of it, so tests
 * using it clear its filters and uninstall it before it goes out of scope. Changing the output
 * settings restarts the kit, and the last test follows those settings from one call to the next.
 */
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/tests/AudioTestScene.h"
#include "Runtime/Misc/LevelPersistence.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/Utilities/Word.h"
#include <map>

namespace
{
    class AudioManagerTests : public AudioTestScene
    {
    };

    // The script bridge as the scripting side would install it: every script component has the
    // filter method, and its filter doubles the block, or throws.
    struct FilterBridge : AudioScriptBridge
    {
        bool HasFilterMethod(Ziruz::Component&) override { return true; }
        // Returns the same filter for a component on each call. A missing one is made only when
        // create is set; otherwise the caller gets null.
        AudioCustomFilter* GetAudioCustomFilter(Ziruz::Component& script, bool create) override
        {
            auto found = filters.find(&script);
            if (found != filters.end())
                return found->second.get();
            if (!create)
                return nullptr;
            auto& filter = filters[&script];
            // The cast holds because the script components in these tests are made as Behaviours
            // by WithScript.
            filter = std::make_unique<AudioCustomFilter>(static_cast<Behaviour*>(&script));
            return filter.get();
        }
        bool InvokeFilterRead(Behaviour&, float* data, int count, int channels) override
        {
            // Recorded before the early return, so the block size can be checked for a throwing
            // script too.
            lastCount = count;
            lastChannels = channels;
            // False stands for a script exception; the data is left as it came in, and silencing
            // the block is up to the caller.
            if (throws)
                return false;
            // A sample x becomes 2x + generate: 0.25 turns into 0.5 with generate at 0, and
            // silence turns into 0.125 with generate at 0.125.
            for (int i = 0; i < count; ++i)
                data[i] = data[i] * 2 + generate;
            return true;
        }
        bool InvokePCMReader(AudioClip&, float*, int) override { return false; }
        void InvokePCMSetPosition(AudioClip&, int) override {}

        // Owns the filters; callers get plain pointers that are valid until the map is cleared.
        std::map<Ziruz::Component*, std::unique_ptr<AudioCustomFilter>> filters;
        bool throws = false;
        float generate = 0;
        int lastCount = 0, lastChannels = 0;
    };

    // A source with a script component after it (scripts need no class of their own here).
    GameObject& WithScript(GameObject& gameObject)
    {
        auto* script = static_cast<Behaviour*>(Object::Produce(kMonoBehaviourClassID));
        gameObject.AddComponentInternal(script);
        return gameObject;
    }
}

TEST_F(AudioManagerTests, VolumeBeforeTheKitRunsIsIgnored)
{
    m_Manager->SetVolume(0.5F);
    EXPECT_FLOAT_EQ(m_Manager->GetVolume(), 0.5F);
    // Once the kit is closed, a new volume is dropped rather than stored, so the getter still
    // answers 0.5.
    m_Manager->CloseFMOD();
    m_Manager->SetVolume(0.2F);
    EXPECT_FLOAT_EQ(m_Manager->GetVolume(), 0.5F);
}

TEST_F(AudioManagerTests, ScriptFiltersProcessTheSourceAndThrowingOnesAreSilent)
{
    struct Case
    {
        bool throws;
        float expected;
    };
    // The expected value is the gain the filter applies to the clip: doubled, or silent when the
    // script throws.
    const Case cases[] = { { false, 2.0F }, { true, 0.0F } };
    for (const Case& c : cases)
    {
        // A fresh scene per row makes the captured output start at frame 0 again. The calls stay
        // balanced with the framework's own SetUp before the test and TearDown after it.
        TearDown();
        SetUp();
        FilterBridge bridge;
        bridge.throws = c.throws;
        SetAudioScriptBridge(&bridge);
        GameObject& gameObject = WithScript(MakeGameObject("source", { "Transform", "AudioSource" }));
        auto& source = *gameObject.QueryComponent<AudioSource>();
        source.SetAudioClip(&MakeClip(std::vector<float>(4000, 0.25F)));
        source.Play();
        // A bypassed DSP passes its input on unchanged, so the filters must be switched in before
        // any frames run.
        for (auto& [script, filter] : bridge.filters)
            filter->GetDSP().setBypass(false);
        RunFrames(2);
        std::vector<float> out = Output();
        // The filters hold DSP units of the kit, so they are released while it is still running,
        // ahead of the next TearDown.
        bridge.filters.clear();
        SetAudioScriptBridge(nullptr);
        // The count covers all channels of the interleaved block: kBlock frames times two.
        EXPECT_EQ(bridge.lastCount, 2 * kBlock);
        EXPECT_EQ(bridge.lastChannels, 2);
        EXPECT_NEAR(out[2 * 300], 0.25 * c.expected * CenterGain(), 1e-5) << c.throws;
    }
}

TEST_F(AudioManagerTests, ASourceWithoutAClipPlaysItsScriptFilter)
{
    FilterBridge bridge;
    bridge.generate = 0.125F;
    SetAudioScriptBridge(&bridge);
    GameObject& gameObject = WithScript(MakeGameObject("generator", { "Transform", "AudioSource" }));
    auto& source = *gameObject.QueryComponent<AudioSource>();
    source.SetMinDistance(10);
    source.Play();
    // Playing without a clip has asked the bridge for a filter and tied it to the source; Stop
    // unties it again.
    ASSERT_EQ(bridge.filters.size(), 1U);
    AudioCustomFilter& filter = *bridge.filters.begin()->second;
    EXPECT_EQ(filter.GetPlayingSource(), &source);
    filter.GetDSP().setBypass(false);
    RunFrames(2);
    source.Stop();
    EXPECT_EQ(filter.GetPlayingSource(), nullptr);
    std::vector<float> out = Output();
    bridge.filters.clear();
    SetAudioScriptBridge(nullptr);
    // The filter gets silence and returns 0 * 2 + 0.125 on both channels. No centre gain applies
    // here, unlike for a clip played through a panned channel.
    EXPECT_NEAR(out[2 * 300], 0.125F, 1e-5);
    EXPECT_NEAR(out[2 * 300 + 1], 0.125F, 1e-5);
}

TEST_F(AudioManagerTests, MicrophoneRecordsIntoAClip)
{
    std::vector<std::string> devices = m_Manager->GetRecordDevices();
    ASSERT_FALSE(devices.empty());
    // The expected samples are those of the built-in tone, so a machine with a real capture device
    // skips the test.
    if (devices[0] != "Test Tone Input")
        GTEST_SKIP() << "a capture device is present: " << devices[0];
    // An unknown name yields device 0, so the result does not tell whether the name was found.
    EXPECT_EQ(m_Manager->GetMicrophoneDeviceID("no such device"), 0);
    {
        LogCapture log;
        // Length and frequency are both invalid, but only the length is reported because it is
        // checked first.
        EXPECT_EQ(m_Manager->StartRecording(0, false, 0, 0), nullptr);
        ASSERT_EQ(log.Count(), 1U);
        EXPECT_EQ(log.Entries()[0].message, "Length of the recording must be greater than zero (0)");
        EXPECT_EQ(m_Manager->StartRecording(0, false, 1, 0), nullptr);
        EXPECT_EQ(log.Entries()[1].message, "Frequency must be greater than zero (0)");
    }
    // The world plays only around this call, so that the recorded clip is put in the keep set.
    SetWorldPlaying(true);
    AudioClip* clip = m_Manager->StartRecording(0, true, 1, 22050);
    SetWorldPlaying(false);
    ASSERT_NE(clip, nullptr);
    m_Objects.push_back(clip);
    EXPECT_EQ(clip->GetName(), "Microphone");
    EXPECT_EQ(GetPlayerLevelState().keep.count(clip->GetInstanceID()), 1U) << "survives level loads";
    GetPlayerLevelState().keep.clear();
    EXPECT_EQ(clip->GetFrequency(), 22050);
    EXPECT_TRUE(m_Manager->IsRecording(0));
    RunFrames(4);
    // Recording runs at half the output rate, so four output blocks advance the position by two
    // blocks' worth of samples.
    EXPECT_EQ(m_Manager->GetRecordPosition(0), 4U * kBlock / 2);
    std::vector<float> samples(8);
    clip->GetData(samples.data(), 8, 0);
    // The tone is a 440 Hz sine of amplitude 0.5, so sample 3 is about 0.184.
    EXPECT_NEAR(samples[3], 0.5 * std::sin(2 * std::numbers::pi * 440 * 3 / 22050.0), 1e-4);
    m_Manager->EndRecording(0);
    EXPECT_FALSE(m_Manager->IsRecording(0));
}

TEST_F(AudioManagerTests, OutputSettingsRestartTheKitAndRefusedOnesKeepTheOldOnes)
{
    LogCapture log;
    m_Manager->SetOutputSampleRate(22050);
    EXPECT_TRUE(m_Manager->IsAudioRunning());
    EXPECT_EQ(m_Manager->GetOutputSampleRate(), 22050);
    // A refused rate leaves the kit running at the last accepted one, 22050.
    m_Manager->SetOutputSampleRate(1);
    EXPECT_TRUE(log.Contains("1Hz is an invalid output samplerate for this platform"));
    EXPECT_TRUE(m_Manager->IsAudioRunning());
    EXPECT_EQ(m_Manager->GetOutputSampleRate(), 22050);

    struct Buffer
    {
        int length, count;
        int expectedLength, expectedCount;
        bool refused;
    };
    // The rows share one manager, so their order matters: the second and third are refused and
    // must still show the 512 x 3 set by the first.
    const Buffer buffers[] = {
        { 512, 3, 512, 3, false },
        { 3, 2, 512, 3, true },
        { 1024, 1, 512, 3, true },
        { 128, 4, 128, 4, false },
    };
    for (const Buffer& b : buffers)
    {
        // Cleared for each row so that an earlier refusal cannot satisfy this row's message check.
        log.Clear();
        m_Manager->SetDSPBufferSize(b.length, b.count);
        int length = 0, count = 0;
        m_Manager->GetDSPBufferSize(&length, &count);
        EXPECT_EQ(length, b.expectedLength) << b.length << " x " << b.count;
        EXPECT_EQ(count, b.expectedCount) << b.length << " x " << b.count;
        EXPECT_TRUE(m_Manager->IsAudioRunning());
        EXPECT_EQ(log.Contains(FormatString("DSP ringbuffer of %d samples (x %d) is invalid for this platform",
                                            b.length, b.count)),
                  b.refused)
            << b.length << " x " << b.count;
    }
}
