/*
 * Plays sources through the real mixer and compares single output samples with values worked out
 * by hand, covering rolloff, delay, panning, reverb, filters, pausing, one-shots and velocity.
 * Objects are built by the fixture helpers, frames are run, and the interleaved output collected
 * since setup is read back, with out[2 * n] the left and out[2 * n + 1] the right sample of frame
 * n. Settings have to be in place before the frames that should show them. Tests that compare
 * whole scenes tear the fixture down and set it up again for each row.
 */
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/tests/AudioTestScene.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/TestSupport/LogCapture.h"

namespace
{
    class AudioSourceTests : public AudioTestScene
    {
    protected:
        // Builds a source with a Transform and any extra components, which are added after the
        // AudioSource in the order given. The clip may be null for tests that need only the
        // settings.
        AudioSource& MakeSource(AudioClip* clip, const Vector3f& position = Vector3f(0, 0, 0),
                                std::initializer_list<const char*> extra = {})
        {
            std::vector<const char*> names = { "Transform", "AudioSource" };
            names.insert(names.end(), extra.begin(), extra.end());
            GameObject& gameObject = MakeGameObject("source", {});
            for (const char* name : names)
                AddComponentByName(gameObject, name);
            gameObject.QueryComponent<Transform>()->SetPosition(position);
            auto& source = *gameObject.QueryComponent<AudioSource>();
            source.SetAudioClip(clip);
            return source;
        }
        AudioListener& MakeListener(const Vector3f& position)
        {
            GameObject& gameObject = MakeGameObject("listener", { "Transform", "AudioListener" });
            gameObject.QueryComponent<Transform>()->SetPosition(position);
            return *gameObject.QueryComponent<AudioListener>();
        }
        static std::vector<float> Constant(size_t frames, float value) { return std::vector<float>(frames, value); }
    };
}

TEST_F(AudioSourceTests, RolloffCurvesFollowTheirModels)
{
    struct Case
    {
        int mode;
        // The gain is the volume expected at the given distance under the other settings.
        float rolloffScale, minDistance, maxDistance, distance, gain;
    };
    // The logarithmic rows fit min / (min + scale * (distance - min)): 1 / (1 + 2 * 2) = 0.2 in
    // the third. The linear ones fit (max - distance) / (max - min), so (11 - 6) / 10 = 0.5. Equal
    // limits give full volume instead of a division by zero, and so does the unknown mode 3.
    const Case cases[] = {
        { AudioSource::kRolloffLogarithmic, 1, 1, 500, 0.5F, 1.0F },
        { AudioSource::kRolloffLogarithmic, 1, 1, 500, 4, 0.25F },
        { AudioSource::kRolloffLogarithmic, 2, 1, 500, 3, 0.2F },
        { AudioSource::kRolloffLogarithmic, 1, 2, 500, 0, 1.0F },
        { AudioSource::kRolloffLinear, 1, 1, 11, 6, 0.5F },
        { AudioSource::kRolloffLinear, 1, 1, 11, 20, 0.0F },
        { AudioSource::kRolloffLinear, 1, 5, 5, 100, 1.0F },
        { AudioSource::kRolloffCustom, 1, 1, 10, 0, 1.0F },
        { AudioSource::kRolloffCustom, 1, 1, 10, 5, 0.5F },
        { AudioSource::kRolloffCustom, 1, 1, 10, 10, 0.0F },
        { 3, 1, 1, 10, 5, 1.0F },
    };
    AudioSource& source = MakeSource(nullptr);
    // The test sets no rolloff curve of its own, so the custom rows read the one in place after
    // Reset: 1 at the source, falling to 0 at the maximum distance.
    source.Reset();
    for (const Case& c : cases)
    {
        m_Manager->SetRolloffScale(c.rolloffScale);
        source.SetRolloffMode(c.mode);
        // A maximum below the current minimum is raised to it, so the minimum left by the previous
        // row is cleared before the new maximum is set.
        source.SetMinDistance(0);
        source.SetMaxDistance(c.maxDistance);
        source.SetMinDistance(c.minDistance);
        EXPECT_NEAR(source.GetRolloffVolume(c.distance), c.gain, 1e-6) << c.mode << " at " << c.distance;
    }
}

TEST_F(AudioSourceTests, APlayingSourceIsMixedIntoTheOutput)
{
    AudioSource& source = MakeSource(&MakeClip(Constant(4000, 0.5F)));
    source.SetVolume(0.6F);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    RunFrames(2);
    std::vector<float> out = Output();
    // The two checks look at the left channel early on and the right one later, so both sides and
    // more than the first block are covered.
    EXPECT_NEAR(out[2 * 100], 0.5 * 0.6 * CenterGain(), 1e-5);
    EXPECT_NEAR(out[2 * 400 + 1], 0.5 * 0.6 * CenterGain(), 1e-5);
}

TEST_F(AudioSourceTests, ADelayedPlayStartsOnTheExactSample)
{
    AudioSource& source = MakeSource(&MakeClip(Constant(4000, 0.5F)));
    // The delay counts samples. The source reports that it is playing at once, though its first
    // audible frame is number 300.
    source.Play(300);
    EXPECT_TRUE(source.IsPlaying());
    RunFrames(3);
    std::vector<float> out = Output();
    // Exact zero is expected up to frame 299, which rules out a start rounded to a block boundary.
    EXPECT_EQ(out[2 * 299], 0.0F);
    EXPECT_NEAR(out[2 * 300], 0.5 * CenterGain(), 1e-5);
}

TEST_F(AudioSourceTests, TheAudioPassMovesSourcesWithTheirGameObjects)
{
    MakeListener(Vector3f(0, 0, 0));
    AudioSource& source = MakeSource(&MakeClip(Constant(40000, 0.5F)), Vector3f(10, 0, 0));
    // From 0 to 20 the linear rolloff gives 1 - distance / 20: half volume at 10 and a quarter at
    // 15.
    source.SetRolloffMode(AudioSource::kRolloffLinear);
    source.SetMinDistance(0);
    source.SetMaxDistance(20);
    source.Play();
    RunFrames(2);
    // Only the Transform is moved; the audio pass has to carry the new position to the playing
    // channel.
    source.GetGameObject().QueryComponent<Transform>()->SetPosition(Vector3f(-15, 0, 0));
    RunFrames(2);
    std::vector<float> out = Output();
    // Straight to the right at half the range, then to the left at three quarters.
    EXPECT_NEAR(out[2 * 300], 0.0F, 1e-5);
    // The clip's 0.5 at half volume gives 0.25 on the right alone; after the move a quarter gives
    // 0.125 on the left alone.
    EXPECT_NEAR(out[2 * 300 + 1], 0.5 * 0.5, 1e-5);
    EXPECT_NEAR(out[2 * 900], 0.5 * 0.25, 1e-5);
    EXPECT_NEAR(out[2 * 900 + 1], 0.0F, 1e-5);
}

TEST_F(AudioSourceTests, ReverbZonesAddATailAroundTheirListener)
{
    struct Case
    {
        bool enabled;
        bool tail;
    };
    const Case cases[] = { { true, true }, { false, false } };
    for (const Case& c : cases)
    {
        TearDown();
        SetUp();
        MakeListener(Vector3f(0, 0, 0));
        GameObject& zoneObject = MakeGameObject("zone", { "Transform", "AudioReverbZone" });
        auto& zone = *zoneObject.QueryComponent<AudioReverbZone>();
        zone.SetReverbPreset(9);
        zone.SetEnabled(c.enabled);
        // The clip lasts 256 frames, so the direct sound is over long before the frames summed
        // below.
        AudioSource& source = MakeSource(&MakeClip(Constant(256, 0.5F)), Vector3f(0, 0, 1));
        source.Play();
        RunFrames(40);
        std::vector<float> out = Output();
        double tail = 0;
        // Starts at frame 2048, doubled for the two channels, so that only reverberation can add
        // to the sum.
        for (size_t i = 2 * 2048; i < out.size(); ++i)
            tail += std::fabs(out[i]);
        EXPECT_EQ(tail > 0.1, c.tail) << tail;
    }
}

TEST_F(AudioSourceTests, FiltersActOnTheSourceUnlessItBypassesThem)
{
    struct Case
    {
        bool bypass;
        float expected;
    };
    // A high-pass at 10 kHz removes a constant signal; the dry group passes it.
    const Case cases[] = { { false, 0.0F }, { true, 0.5F } };
    for (const Case& c : cases)
    {
        TearDown();
        SetUp();
        AudioSource& source =
            MakeSource(&MakeClip(Constant(20000, 0.5F)), Vector3f(0, 0, 0), { "AudioHighPassFilter" });
        auto& filter = *source.GetGameObject().QueryComponent<AudioHighPassFilter>();
        // The field is written directly, so Update is called to pass the new cutoff on before
        // playing.
        filter.m_CutoffFrequency = 10000;
        filter.Update();
        source.SetBypassEffects(c.bypass);
        source.Play();
        RunFrames(8);
        std::vector<float> out = Output();
        // The start of the clip is a step, which a high-pass lets through for a moment; by frame
        // 1800 it has died away and only the constant part counts.
        EXPECT_NEAR(out[2 * 1800], c.expected * CenterGain(), 1e-3) << c.bypass;
    }
}

TEST_F(AudioSourceTests, PassFiltersStartAtTheirDefaultsAndClampToTheirRanges)
{
    AudioSource& source = MakeSource(nullptr, Vector3f(0, 0, 0), { "AudioHighPassFilter", "AudioLowPassFilter" });
    auto& high = *source.GetGameObject().QueryComponent<AudioHighPassFilter>();
    auto& low = *source.GetGameObject().QueryComponent<AudioLowPassFilter>();
    EXPECT_EQ(high.m_CutoffFrequency, 5000.0F);
    EXPECT_EQ(high.m_HighpassResonanceQ, 1.0F);
    EXPECT_EQ(low.m_CutoffFrequency, 5000.0F);
    EXPECT_EQ(low.m_LowpassResonanceQ, 1.0F);
    // The low-pass level starts as one key at the share of the range its cutoff leaves open.
    ASSERT_EQ(low.lowpassLevelCustomCurve.GetKeyCount(), 1);
    EXPECT_FLOAT_EQ(low.lowpassLevelCustomCurve.GetKey(0).value, 1.0F - 5000.0F / kMaxFilterCutoff);

    // Plain field writes are not limited; CheckConsistency brings them into range, cutoff from 10
    // to kMaxFilterCutoff and resonance from 1 to 10. The values here lie past the upper cutoff
    // and the lower resonance limit, and the next set past the opposite ones.
    high.m_CutoffFrequency = low.m_CutoffFrequency = 1.0e6F;
    high.m_HighpassResonanceQ = low.m_LowpassResonanceQ = 0.0F;
    high.CheckConsistency();
    low.CheckConsistency();
    EXPECT_EQ(high.m_CutoffFrequency, kMaxFilterCutoff);
    EXPECT_EQ(high.m_HighpassResonanceQ, 1.0F);
    EXPECT_EQ(low.m_CutoffFrequency, kMaxFilterCutoff);
    EXPECT_EQ(low.m_LowpassResonanceQ, 1.0F);
    high.m_CutoffFrequency = low.m_CutoffFrequency = 1.0F;
    high.m_HighpassResonanceQ = low.m_LowpassResonanceQ = 50.0F;
    high.CheckConsistency();
    low.CheckConsistency();
    EXPECT_EQ(high.m_CutoffFrequency, 10.0F);
    EXPECT_EQ(high.m_HighpassResonanceQ, 10.0F);
    EXPECT_EQ(low.m_CutoffFrequency, 10.0F);
    EXPECT_EQ(low.m_LowpassResonanceQ, 10.0F);

    // Reset must undo the clamped values above and leave the level curve with its single default
    // key.
    low.Reset();
    EXPECT_EQ(low.m_CutoffFrequency, 5000.0F);
    ASSERT_EQ(low.lowpassLevelCustomCurve.GetKeyCount(), 1);
    EXPECT_FLOAT_EQ(low.lowpassLevelCustomCurve.GetKey(0).value, 1.0F - 5000.0F / kMaxFilterCutoff);
}

TEST_F(AudioSourceTests, PauseAndResumeKeepThePosition)
{
    AudioSource& source = MakeSource(&MakeClip(std::vector<float>(20000, 0.25F)));
    source.Play();
    RunFrames(1);
    // One block has played by now; the two that follow are silent, and the fourth plays again.
    m_Manager->SetPause(true);
    EXPECT_FALSE(source.IsPlaying());
    // A second pause leaves the paused sources where they are.
    m_Manager->SetPause(true);
    RunFrames(2);
    // A single resume is enough after two pauses, so pauses are not counted.
    m_Manager->SetPause(false);
    EXPECT_TRUE(source.IsPlaying());
    RunFrames(1);
    std::vector<float> out = Output();
    // Frame 100 lies in the block before the pause, 300 within it and 800 in the block after it.
    EXPECT_NEAR(out[2 * 100], 0.25 * CenterGain(), 1e-5);
    EXPECT_EQ(out[2 * 300], 0.0F);
    EXPECT_NEAR(out[2 * 800], 0.25 * CenterGain(), 1e-5);
}

TEST_F(AudioSourceTests, OneShotsNeverLoopAndStopEndsThem)
{
    AudioClip& clip = MakeClip(Constant(100, 0.5F));
    AudioSource& source = MakeSource(nullptr);
    // Looping is turned on to show that one-shots ignore it: the 100-frame clip ends within the
    // two blocks run below.
    source.SetLoop(true);
    source.PlayOneShot(clip, 0.5F);
    source.PlayOneShot(clip, 0.5F);
    EXPECT_EQ(source.GetOneShots().size(), 2U);
    RunFrames(2);
    // Finished one-shots leave the list as frames run; Stop, further down, empties it at once.
    EXPECT_TRUE(source.GetOneShots().empty());
    source.PlayOneShot(clip);
    source.Stop();
    EXPECT_TRUE(source.GetOneShots().empty());
    std::vector<float> out = Output();
    // Both shots started together and add up: 2 * 0.5 * 0.5 before the centre gain. The third was
    // stopped before any frame ran, so it leaves no trace in the output.
    EXPECT_NEAR(out[2 * 50], 2 * 0.5 * 0.5 * CenterGain(), 1e-5);
    EXPECT_EQ(out[2 * 150], 0.0F);
}

TEST_F(AudioSourceTests, PlayingADisabledSourceWarnsAndPlays)
{
    AudioSource& source = MakeSource(&MakeClip(Constant(1000, 0.5F)));
    // Being disabled only earns a warning, which carries the source's instance ID; playback still
    // starts.
    source.SetEnabled(false);
    LogCapture log;
    source.Play();
    ASSERT_EQ(log.Entries().size(), 1U);
    EXPECT_EQ(log.Entries()[0].message, "Can not play a disabled audio source");
    EXPECT_EQ(log.Entries()[0].instanceID, source.GetInstanceID());
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourceTests, LoadedSettingsAreClampedByConsistency)
{
    AudioSource& source = MakeSource(nullptr);
    source.Reset();
    source.SetMinDistance(5);
    EXPECT_FLOAT_EQ(source.GetMaxDistance(), 500);
    // The setter raises a maximum below the minimum to the minimum, so 2 becomes 5.
    source.SetMaxDistance(2);
    EXPECT_FLOAT_EQ(source.GetMaxDistance(), 5);
    // The consistency pass goes further and puts the maximum just above the minimum, which keeps
    // the range between them from having zero width.
    source.CheckConsistency();
    EXPECT_FLOAT_EQ(source.GetMaxDistance(), 5 + 0.000001F);
    source.SetSpread(400);
    EXPECT_FLOAT_EQ(source.GetSpread(), 360);
    // A second key does not change the reported spread, which stays at the value set before.
    source.GetSpreadCurve().AddKey(AnimationCurveFloat::Key(1.0F, 0.25F));
    EXPECT_FLOAT_EQ(source.GetSpread(), 360);
    source.SetPanLevel(-1);
    EXPECT_FLOAT_EQ(source.GetPanLevel(), 0);
    // With no clip there is no position to seek to, so the time stays at 0.
    source.SetTime(2);
    EXPECT_EQ(source.GetTimeSamples(), 0U);
}

TEST_F(AudioSourceTests, DopplerTakesTheRigidBodysVelocityElseTheTransformsMovement)
{
    // The physics manager is put in the context and awakened before the Rigidbody is created.
    auto* physics = ProduceTyped<PhysicsManager>();
    SetManagerInContext(ManagerContext::kPhysicsManager, physics);
    m_Objects.push_back(physics);
    physics->AwakeAfterLoad(kAwakeDefault);
    AudioClip& clip = MakeClip(Constant(40000, 0.5F));
    AudioSource& plain = MakeSource(&clip);
    AudioSource& onBody = MakeSource(&clip, Vector3f(0, 0, 0), { "Rigidbody" });
    auto& body = *onBody.GetGameObject().QueryComponent<Rigidbody>();
    // Gravity would change the body's velocity during the frame, and the check expects exactly 30
    // along z.
    body.SetUseGravity(false);
    body.SetVelocity(Vector3f(0, 0, 30));
    for (AudioSource* source : { &plain, &onBody })
    {
        source->SetVelocityUpdateMode(kVelocityUpdateDynamic);
        source->Play();
    }
    // Both transforms move by the same step; only the source without a body reports that movement.
    for (AudioSource* source : { &plain, &onBody })
        source->GetGameObject().QueryComponent<Transform>()->SetPosition(Vector3f(2, 0, 0));
    RunFrames(1);
    struct Case
    {
        AudioSource* source;
        Vector3f velocity;
    };
    // The plain source moves 2 units within one frame, so its speed is 2 divided by the frame
    // time. The assertion excludes a zero rate, for which the expected velocity would be zero even
    // without any movement.
    float perSecond = GetTimeManager().GetInvDeltaTime();
    ASSERT_GT(perSecond, 0.0F);
    for (const Case& c : { Case { &plain, Vector3f(2 * perSecond, 0, 0) }, Case { &onBody, Vector3f(0, 0, 30) } })
    {
        FMOD::VECTOR position {}, velocity {};
        // Both channels follow their Transform to x = 2, but the body's velocity replaces the
        // movement: its x stays 0 although the object was moved.
        ASSERT_EQ(c.source->GetChannel().get3DAttributes(&position, &velocity), FMOD::FMOD_OK);
        EXPECT_FLOAT_EQ(position.x, 2.0F);
        EXPECT_FLOAT_EQ(velocity.x, c.velocity.x);
        EXPECT_FLOAT_EQ(velocity.y, c.velocity.y);
        EXPECT_FLOAT_EQ(velocity.z, c.velocity.z);
    }
}
