/*
 * Checks the mixer by comparing its output with values worked out by hand from simple signals.
 * Constants show gains, ramps show which source frame was read, and sines show frequency. Most
 * tests start a channel paused, set it up, unpause it, mix whole blocks through KitHarness and
 * then index the interleaved result, where out[2 * i] is the left sample of frame i and out[2 * i
 * + 1] the right. The tests near the end create their own system instead, because their output
 * runs in real time and they have to poll for its progress.
 */
#include "Platform/AudioKit/tests/KitHarness.h"
#include <algorithm>
#include <cmath>
#include <chrono>
#include <numbers>
#include <thread>

using namespace FMOD;

namespace
{
    const float kTolerance = 1e-5F;
    const double kPi = std::numbers::pi;

    std::vector<float> Constant(size_t frames, float value) { return std::vector<float>(frames, value); }

    // Since sample i equals i * slope, an output sample divided by the gain tells which source
    // position was read, fractions included.
    std::vector<float> Ramp(size_t frames, float slope)
    {
        std::vector<float> r(frames);
        for (size_t i = 0; i < frames; ++i)
            r[i] = float(i) * slope;
        return r;
    }

    // The gain each side gets from a mono sound panned to the centre, about 0.7071. Expected
    // values for mono sounds multiply by it.
    float CenterGain() { return float(std::cos(kPi / 4)); }
}

TEST(MixerTests, MonoPanFollowsTheConstantPowerLaw)
{
    struct Case
    {
        float pan;
        double angle; // of the pan law, 0 full left, pi/2 full right
    };
    // The angle is (pan + 1) * pi / 4, so pan 0.5 gives 3 * pi / 8. With 0.5 * 0.8 = 0.4 as the
    // level, the left side is then about 0.153 and the right about 0.370, and the squares of both
    // still add up to 0.16.
    const Case cases[] = { { -1.0F, 0.0 }, { 0.0F, kPi / 4 }, { 0.5F, 3 * kPi / 8 }, { 1.0F, kPi / 2 } };
    for (const Case& c : cases)
    {
        KitHarness kit;
        // Started paused so that pan and volume are in force from the first mixed frame; setting
        // them on a running channel would leave that to chance in a real-time output.
        Channel channel = kit.Play(kit.MakeSound(Constant(1000, 0.5F)), true);
        ASSERT_EQ(channel.setPan(c.pan), FMOD_OK);
        ASSERT_EQ(channel.setVolume(0.8F), FMOD_OK);
        ASSERT_EQ(channel.setPaused(false), FMOD_OK);
        kit.Mix(1);
        std::vector<float> out = kit.Finish();
        SCOPED_TRACE(c.pan);
        // Guards the two reads below, which are the left and right samples of frame 5.
        ASSERT_GE(out.size(), 20U);
        EXPECT_NEAR(out[10], 0.5 * 0.8 * std::cos(c.angle), kTolerance);
        EXPECT_NEAR(out[11], 0.5 * 0.8 * std::sin(c.angle), kTolerance);
    }
}

TEST(MixerTests, ResamplingInterpolatesBetweenSourceFrames)
{
    // A ramp at half the output rate, and at double it with a changed frequency: the output is the
    // ramp read at frequency / output rate source frames per output frame.
    struct Case
    {
        int soundRate;
        float frequency;
    };
    // A frequency of 0 stands for the sound's own rate. The steps are 0.5, 2 and 0.75 source
    // frames per output frame; at 0.75, output frame 37 reads source position 27.75, between two
    // frames, and expects 0.002775 times the centre gain.
    const Case cases[] = { { 22050, 0 }, { 44100, 88200 }, { 44100, 33075 } };
    for (const Case& c : cases)
    {
        KitHarness kit;
        Channel channel = kit.Play(kit.MakeSound(Ramp(4000, 0.0001F), 1, c.soundRate), true);
        float frequency = c.frequency != 0 ? c.frequency : float(c.soundRate);
        if (c.frequency != 0)
        {
            ASSERT_EQ(channel.setFrequency(c.frequency), FMOD_OK);
        }
        channel.setPaused(false);
        kit.Mix(2);
        std::vector<float> out = kit.Finish();
        double step = frequency / KitHarness::kRate;
        SCOPED_TRACE(frequency);
        // Frames 255 and 256 lie on either side of a block boundary, so a read position that lost
        // its fraction or restarted between blocks would show here. The furthest read is 511 * 2 =
        // 1022, well inside the 4000 frames.
        for (size_t i : { 1, 37, 255, 256, 300, 511 })
        {
            EXPECT_NEAR(out[2 * i], 0.0001 * step * double(i) * CenterGain(), 1e-5) << i;
        }
    }
}

TEST(MixerTests, ScheduledStartLandsOnTheExactSample)
{
    // These cover the start of a block, its second and last frames, the first frame of the next
    // block, and points inside the second and third blocks.
    const uint64_t delays[] = { 0, 1, 255, 256, 300, 700 };
    for (uint64_t delay : delays)
    {
        KitHarness kit;
        unsigned int hi = 0, lo = 0;
        // Mixing first moves the clock to 768, so the start time is shown to be absolute, and
        // there is a frame before the start to look at even when the delay is 0.
        kit.Mix(3);
        ASSERT_EQ(kit.system->getDSPClock(&hi, &lo), FMOD_OK);
        uint64_t clock = (uint64_t(hi) << 32) | lo;
        ASSERT_EQ(clock, 3U * KitHarness::kBlock);
        Channel channel = kit.Play(kit.MakeSound(Constant(4000, 0.5F)), true);
        uint64_t start = clock + delay;
        // The 64-bit clock travels as two 32-bit halves, high first; the cast to unsigned keeps
        // the low half.
        ASSERT_EQ(channel.setDelay(FMOD_DELAYTYPE_DSPCLOCK_START, unsigned(start >> 32), unsigned(start)), FMOD_OK);
        channel.setPaused(false);
        kit.Mix(4);
        std::vector<float> out = kit.Finish();
        SCOPED_TRACE(delay);
        // Two samples per frame: a delay of 300 starts at clock 1068, which is sample 2136. The
        // left sample just before it must be exactly silent and the one at it already at full
        // level, so neither an early start nor a fade in passes.
        size_t first = size_t(start) * 2;
        EXPECT_EQ(out[first - 2], 0.0F);
        EXPECT_NEAR(out[first], 0.5F * CenterGain(), kTolerance);
    }
}

TEST(MixerTests, PausedChannelPlaysNothingUntilUnpaused)
{
    KitHarness kit;
    Channel channel = kit.Play(kit.MakeSound(Constant(4000, 0.5F)), true);
    kit.Mix(2);
    channel.setPaused(false);
    kit.Mix(1);
    std::vector<float> out = kit.Finish();
    // Two paused blocks cover frames 0 to 511, so 511 is the last silent frame and 512 the first
    // audible one.
    EXPECT_EQ(out[2 * 511], 0.0F);
    EXPECT_NEAR(out[2 * 512], 0.5F * CenterGain(), kTolerance);
}

TEST(MixerTests, VoiceStealingTakesTheLeastImportantChannel)
{
    KitHarness kit(3);
    Sound sound = kit.MakeSound(Constant(100000, 0.1F));
    Channel important = kit.Play(sound);
    Channel minor = kit.Play(sound);
    Channel middle = kit.Play(sound);
    // A lower number means a more important channel, so the one with 250 is the first to give way.
    important.setPriority(10);
    minor.setPriority(250);
    middle.setPriority(128);

    // No block is mixed in this test: the three voices are all taken, so the playSound call itself
    // has to free one. The robbed channel's handle turns invalid at once while the others stay
    // good.
    Channel newcomer = kit.Play(sound); // the sound's default priority, 128
    bool playing = false;
    EXPECT_EQ(minor.isPlaying(&playing), FMOD_ERR_INVALID_HANDLE);
    EXPECT_EQ(important.isPlaying(&playing), FMOD_OK);
    EXPECT_EQ(middle.isPlaying(&playing), FMOD_OK);
    EXPECT_EQ(newcomer.isPlaying(&playing), FMOD_OK);

    // Nothing left that is not more important than a new voice.
    middle.setPriority(0);
    // With all three voices at 0, a sound of priority 128 outranks none of them. The call must
    // fail and leave the handle empty instead of cutting off a voice.
    newcomer.setPriority(0);
    important.setPriority(0);
    Channel refused;
    EXPECT_EQ(kit.system->playSound(FMOD_CHANNEL_FREE, sound, false, &refused), FMOD_ERR_CHANNEL_ALLOC);
    EXPECT_FALSE(refused);
}

TEST(MixerTests, ReleasedOrEndedHandlesAreRefused)
{
    // One voice only, so the second Play below has to reuse the slot of the first.
    KitHarness kit(1);
    Sound shortSound = kit.MakeSound(Constant(10, 0.1F));
    Channel ended = kit.Play(shortSound);
    // The sound has 10 frames and the block 256, so the channel ends within this one block and its
    // handle expires.
    kit.Mix(1);
    float volume = 0;
    EXPECT_EQ(ended.setVolume(0.5F), FMOD_ERR_INVALID_HANDLE);
    // The slot is used again; the old handle still does not reach it.
    Channel reused = kit.Play(shortSound, true);
    EXPECT_EQ(ended.getVolume(&volume), FMOD_ERR_INVALID_HANDLE);
    EXPECT_EQ(reused.getVolume(&volume), FMOD_OK);

    EXPECT_EQ(shortSound.release(), FMOD_OK);
    EXPECT_EQ(shortSound.release(), FMOD_ERR_INVALID_HANDLE);
    // Releasing a sound also ends the channels that play it.
    EXPECT_EQ(reused.getVolume(&volume), FMOD_ERR_INVALID_HANDLE);
    Channel none;
    EXPECT_EQ(kit.system->playSound(FMOD_CHANNEL_FREE, shortSound, false, &none), FMOD_ERR_INVALID_HANDLE);
    // A default-constructed handle refers to nothing and is refused in the same way as an expired
    // one.
    EXPECT_EQ(Channel().stop(), FMOD_ERR_INVALID_HANDLE);

    ChannelGroup group;
    ASSERT_EQ(kit.system->createChannelGroup("g", &group), FMOD_OK);
    EXPECT_EQ(group.release(), FMOD_OK);
    EXPECT_EQ(group.setVolume(1), FMOD_ERR_INVALID_HANDLE);
}

TEST(MixerTests, LoopingSoundWrapsAndOneShotEnds)
{
    KitHarness kit;
    Sound looped = kit.MakeSound(Ramp(100, 0.001F), 1, KitHarness::kRate, FMOD_2D | FMOD_LOOP_NORMAL);
    Channel channel = kit.Play(looped);
    kit.Mix(2);
    bool playing = false;
    EXPECT_EQ(channel.isPlaying(&playing), FMOD_OK);
    EXPECT_TRUE(playing);
    // Stopped at frame 512, so the one-shot that starts there is heard alone and the silence after
    // it can be checked exactly.
    channel.stop();
    Sound once = kit.MakeSound(Ramp(100, 0.001F));
    Channel single = kit.Play(once);
    kit.Mix(1);
    EXPECT_EQ(single.isPlaying(&playing), FMOD_ERR_INVALID_HANDLE);
    std::vector<float> out = kit.Finish();
    // Frame 105 lies just past the first wrap and reads source frame 5 again; 250 reads frame 50
    // and 399 reads 99, the last frame of the fourth pass.
    for (size_t i : { 5, 105, 250, 399 })
        EXPECT_NEAR(out[2 * i], 0.001 * double(i % 100) * CenterGain(), kTolerance) << i;
    // The one-shot fills frames 512 to 611. Its last frame must still be heard and the next must
    // be exactly 0, although the block goes on to frame 767.
    EXPECT_NEAR(out[2 * (512 + 99)], 0.099 * CenterGain(), kTolerance);
    EXPECT_EQ(out[2 * (512 + 100)], 0.0F);
}

TEST(MixerTests, GroupVolumesMultiplyDownTheTree)
{
    KitHarness kit;
    ChannelGroup parent, child;
    ASSERT_EQ(kit.system->createChannelGroup("parent", &parent), FMOD_OK);
    ASSERT_EQ(kit.system->createChannelGroup("child", &child), FMOD_OK);
    ASSERT_EQ(parent.addGroup(child), FMOD_OK);
    // The parent already holds the child, so this would close a loop in the tree and has to be
    // refused.
    EXPECT_EQ(child.addGroup(parent), FMOD_ERR_INVALID_PARAM);
    ChannelGroup master, found;
    kit.system->getMasterChannelGroup(&master);
    child.getParentGroup(&found);
    EXPECT_TRUE(found == parent);
    parent.setVolume(0.5F);
    child.setVolume(0.4F);
    master.setVolume(0.5F);
    Channel channel = kit.Play(kit.MakeSound(Constant(1000, 1.0F)), true);
    channel.setChannelGroup(child);
    channel.setPaused(false);
    kit.Mix(1);
    std::vector<float> out = kit.Finish();
    // The parent was never attached to the master by hand, yet the master's volume counts: 0.5 *
    // 0.4 * 0.5 = 0.1, about 0.0707 on each side after the centre gain.
    EXPECT_NEAR(out[20], 0.5 * 0.4 * 0.5 * CenterGain(), kTolerance);
}

TEST(MixerTests, ThreeDGainComesFromTheRolloffModel)
{
    struct Case
    {
        bool custom;
        float distance;
        float minDistance, maxDistance;
        float expected;
    };
    // Without a callback: min / (min + (d - min)) between the distances, held beyond them.
    const Case cases[] = {
        { false, 0.5F, 1, 100, 1.0F },    { false, 4, 1, 100, 0.25F }, { false, 200, 1, 100, 0.01F },
        { true, 3, 1, 100, 1.0F / 3.0F }, { true, 10, 1, 100, 0.1F },
    };
    for (const Case& c : cases)
    {
        KitHarness kit;
        // Static because the callback is a plain function pointer and its lambda cannot capture.
        // It is set to -1 for each case so that a value from the case before cannot pass the
        // check.
        static float s_LastDistance;
        s_LastDistance = -1;
        // Installed in every case, though only sounds with the custom flag may use it. If the
        // others did, distance 0.5 would give a gain of 2 and 200 a gain of 0.005.
        kit.system->set3DRolloffCallback([](Channel, float distance) {
            s_LastDistance = distance;
            return 1.0F / distance;
        });
        MODE mode = FMOD_3D | FMOD_LOOP_OFF | (c.custom ? MODE(FMOD_3D_CUSTOMROLLOFF) : MODE(0));
        Channel channel = kit.Play(kit.MakeSound(Constant(1000, 0.5F), 1, KitHarness::kRate, mode), true);
        // Straight ahead of the listener, so the 3D pan is centred.
        VECTOR position = { 0, 0, c.distance };
        channel.set3DAttributes(&position, nullptr);
        channel.set3DMinMaxDistance(c.minDistance, c.maxDistance);
        channel.setPaused(false);
        kit.Mix(1);
        if (c.custom)
        {
            EXPECT_FLOAT_EQ(s_LastDistance, c.distance);
        }
        std::vector<float> out = kit.Finish();
        SCOPED_TRACE(c.distance);
        EXPECT_NEAR(out[20], 0.5 * c.expected * CenterGain(), kTolerance);
        EXPECT_NEAR(out[21], 0.5 * c.expected * CenterGain(), kTolerance);
    }
}

TEST(MixerTests, ThreeDPanAndSpreadPlaceTheSource)
{
    struct Case
    {
        VECTOR position;
        float spread, panLevel;
        float pan; // expected effective pan
    };
    // The pan is the sideways share of the direction, so equal x and z give 0.7071. A spread of
    // 180 halves a full pan to 0.5, and a pan level of 0.5 goes halfway from the centre to the 3D
    // pan.
    const Case cases[] = {
        { { 1, 0, 0 }, 0, 1, 1 },
        { { -1, 0, 0 }, 0, 1, -1 },
        { { 1, 0, 0 }, 180, 1, 0.5F },
        { { 1, 0, 0 }, 0, 0.5F, 0.5F },
        { { 1, 0, 1 }, 0, 1, float(std::sqrt(0.5)) },
    };
    for (const Case& c : cases)
    {
        KitHarness kit;
        Channel channel = kit.Play(kit.MakeSound(Constant(1000, 0.5F), 1, KitHarness::kRate, FMOD_3D), true);
        channel.set3DAttributes(&c.position, nullptr);
        // The sources are less than 2 units away, inside the minimum distance of 10, so distance
        // takes nothing off the level and only the pan is measured.
        channel.set3DMinMaxDistance(10, 100);
        channel.set3DSpread(c.spread);
        channel.set3DPanLevel(c.panLevel);
        channel.setPaused(false);
        kit.Mix(1);
        std::vector<float> out = kit.Finish();
        // The same pan law as for 2D sounds: an effective pan of 0.5 gives 3 * pi / 8, so about
        // 0.191 on the left and 0.462 on the right.
        double angle = (c.pan + 1) * kPi / 4;
        EXPECT_NEAR(out[20], 0.5 * std::cos(angle), 1e-4) << c.spread << " " << c.panLevel;
        EXPECT_NEAR(out[21], 0.5 * std::sin(angle), 1e-4) << c.spread << " " << c.panLevel;
    }
}

TEST(MixerTests, DopplerShiftsThePitchByTheRelativeSpeed)
{
    struct Case
    {
        float sourceSpeed, listenerSpeed, level;
    };
    // The source stands at z = 5, ahead of the listener. A source speed of 34 moves it away and
    // lowers the pitch to 340 / 374 = 0.909, -34 raises it to 1.111, and a listener moving towards
    // it at 17 gives 1.05. Level 0 switches the effect off.
    const Case cases[] = { { 34, 0, 1 }, { -34, 0, 1 }, { 0, 17, 1 }, { 34, 0, 0 } };
    for (const Case& c : cases)
    {
        KitHarness kit;
        VECTOR listenerVelocity = { 0, 0, c.listenerSpeed };
        kit.system->set3DListenerAttributes(0, nullptr, &listenerVelocity, nullptr, nullptr);
        Channel channel = kit.Play(kit.MakeSound(Ramp(4000, 0.0001F), 1, KitHarness::kRate, FMOD_3D), true);
        VECTOR position = { 0, 0, 5 }, velocity = { 0, 0, c.sourceSpeed };
        channel.set3DAttributes(&position, &velocity);
        channel.set3DMinMaxDistance(10, 100);
        channel.set3DDopplerLevel(c.level);
        channel.setPaused(false);
        kit.Mix(1);
        std::vector<float> out = kit.Finish();
        double pitch = (340.0 + c.level * c.listenerSpeed) / (340.0 + c.level * c.sourceSpeed);
        // The ramp turns pitch into a value: at pitch 0.909, output frame 200 reads source
        // position 181.8, where the ramp holds 0.01818.
        EXPECT_NEAR(out[2 * 200], 0.0001 * pitch * 200 * CenterGain(), 1e-5) << c.sourceSpeed;
    }
}

TEST(MixerTests, UnitsInAGroupChainProcessInOrder)
{
    struct Case
    {
        bool write, bypass;
        float expected; // times the dry signal
    };
    // A unit that writes nothing yields silence; a bypassed one passes the signal on.
    const Case cases[] = { { true, false, 2.0F }, { false, false, 0.0F }, { false, true, 1.0F } };
    for (const Case& c : cases)
    {
        KitHarness kit;
        DSP_DESCRIPTION description = {};
        // The two lambdas have different types but the same signature and no captures, so both
        // convert to one function pointer type that the conditional can yield. The length counts
        // frames, hence the product with the channel count.
        description.read = c.write ? [](DSP_STATE*, float* in, float* out, unsigned int length, int inChannels, int) {
            for (unsigned int i = 0; i < length * unsigned(inChannels); ++i)
                out[i] = in[i] * 2;
            return FMOD_OK;
        }
                                   : [](DSP_STATE*, float*, float*, unsigned int, int, int) { return FMOD_OK; };
        DSP unit;
        ASSERT_EQ(kit.system->createDSP(&description, &unit), FMOD_OK);
        unit.setBypass(c.bypass);
        ChannelGroup group;
        kit.system->createChannelGroup("wet", &group);
        group.addDSP(unit);
        Channel channel = kit.Play(kit.MakeSound(Constant(1000, 0.25F)), true);
        channel.setChannelGroup(group);
        channel.setPaused(false);
        kit.Mix(2);
        std::vector<float> out = kit.Finish();
        // Frame 300 lies in the second block, so the unit is seen to work beyond its first call.
        // The doubling unit gives 0.25 * 2 = 0.5 before the centre gain.
        EXPECT_NEAR(out[2 * 300], 0.25 * c.expected * CenterGain(), kTolerance) << c.write << c.bypass;
    }
}

TEST(MixerTests, ACustomUnitPlaysAsAChannelsSignal)
{
    KitHarness kit;
    DSP_DESCRIPTION description = {};
    // The read callback cannot capture, so it counts its calls in a static, which is cleared here
    // in case the test runs more than once in a process.
    static int s_Calls;
    s_Calls = 0;
    description.read = [](DSP_STATE* state, float*, float* out, unsigned int length, int, int outChannels) {
        ++s_Calls;
        void* user = nullptr;
        state->instance.getUserData(&user);
        for (unsigned int i = 0; i < length * unsigned(outChannels); ++i)
            out[i] = *static_cast<float*>(user);
        return FMOD_OK;
    };
    float level = 0.3F;
    // The unit keeps only the address, and the callback reads through it for every sample, so
    // level has to live until the unit is released.
    description.userdata = &level;
    DSP unit;
    ASSERT_EQ(kit.system->createDSP(&description, &unit), FMOD_OK);
    Channel channel;
    ASSERT_EQ(kit.system->playDSP(FMOD_CHANNEL_FREE, unit, true, &channel), FMOD_OK);
    channel.setVolume(0.5F);
    channel.setPaused(false);
    kit.Mix(2);
    // One call for each mixed block.
    EXPECT_EQ(s_Calls, 2);
    // Releasing the unit takes the signal away from the playing channel, whose handle must expire
    // with it.
    ASSERT_EQ(unit.release(), FMOD_OK);
    bool playing = false;
    EXPECT_EQ(channel.isPlaying(&playing), FMOD_ERR_INVALID_HANDLE);
    std::vector<float> out = kit.Finish();
    // The level is 0.3 * 0.5 on both sides, without the centre gain that mono sounds get.
    EXPECT_NEAR(out[100], 0.15F, kTolerance);
    EXPECT_NEAR(out[101], 0.15F, kTolerance);
}

TEST(MixerTests, StreamPlaysTheSameSamplesAsADecodedSound)
{
    KitHarness kit;
    std::vector<float> frames(3000);
    for (size_t i = 0; i < frames.size(); ++i)
        frames[i] = float(std::sin(double(i) * 0.05)) * 0.5F;
    std::string path = kit.Folder() / "stream.wav";
    wavfile::Write(path, { 1, KitHarness::kRate, frames }, 16);
    Sound stream;
    ASSERT_EQ(kit.system->createStream(path.c_str(), FMOD_2D | FMOD_LOOP_OFF, nullptr, &stream), FMOD_OK);
    Channel channel = kit.Play(stream);
    // 14 blocks make 3584 frames, enough to play the 3000 of the stream to the end and leave
    // silence behind them.
    kit.Mix(14);
    bool playing = false;
    EXPECT_EQ(channel.isPlaying(&playing), FMOD_ERR_INVALID_HANDLE);
    std::vector<float> out = kit.Finish();
    for (size_t i : { 0, 1, 700, 2999 })
    {
        // The file holds 16-bit samples, so the expected value repeats the round trip: scaled by
        // 32767 and rounded when written, divided by 32768 when read.
        EXPECT_NEAR(out[2 * i], std::round(frames[i] * 32767.0) / 32768.0 * CenterGain(), 1e-4) << i;
    }
    EXPECT_EQ(out[2 * 3000], 0.0F);
}

TEST(MixerTests, ReverbZoneAddsATailOnlyAroundTheListener)
{
    struct Case
    {
        float listenerDistance;
        bool tail;
    };
    // The zone reaches full strength within 10 units and ends at 20, so a listener at 0 is inside
    // it and one at 50 is out of its reach.
    const Case cases[] = { { 0, true }, { 50, false } };
    for (const Case& c : cases)
    {
        KitHarness kit;
        Reverb reverb;
        ASSERT_EQ(kit.system->createReverb(&reverb), FMOD_OK);
        REVERB_PROPERTIES properties = {};
        properties.Room = -1000;
        properties.DecayTime = 1.5F;
        properties.DecayHFRatio = 0.8F;
        properties.Reflections = -2602;
        properties.ReflectionsDelay = 0.007F;
        properties.Reverb = 200;
        properties.ReverbDelay = 0.011F;
        properties.Diffusion = 100;
        properties.Density = 100;
        properties.HFReference = 5000;
        properties.LFReference = 250;
        reverb.setProperties(&properties);
        VECTOR origin = { 0, 0, 0 };
        reverb.set3DAttributes(&origin, 10, 20);
        reverb.setActive(true);
        VECTOR listener = { c.listenerDistance, 0, 0 };
        kit.system->set3DListenerAttributes(0, &listener, nullptr, nullptr, nullptr);
        Channel channel = kit.Play(kit.MakeSound(Constant(256, 0.5F), 1, KitHarness::kRate, FMOD_3D), true);
        // The source sits on the listener in both cases, so the dry sound is equally loud and only
        // the distance to the zone differs.
        channel.set3DAttributes(&listener, nullptr);
        channel.setPaused(false);
        kit.Mix(40);
        std::vector<float> out = kit.Finish();
        double tail = 0;
        // The sound lasts one block of 256 frames. Summing from frame 2048 on leaves the dry
        // signal far behind, so what remains can only come from the reverb.
        for (size_t i = 2 * 2048; i < out.size(); ++i)
            tail += std::fabs(out[i]);
        EXPECT_EQ(tail > 0.1, c.tail) << tail;
    }
}

TEST(MixerTests, WaveDataIsTheNewestOutputOfTheGroup)
{
    KitHarness kit;
    ChannelGroup master;
    kit.system->getMasterChannelGroup(&master);
    std::vector<float> wave(64);
    // Asking before anything has been mixed must succeed too.
    ASSERT_EQ(master.getWaveData(wave.data(), 64, 0), FMOD_OK);
    kit.Play(kit.MakeSound(Ramp(1000, 0.001F)));
    kit.Mix(1);
    ASSERT_EQ(master.getWaveData(wave.data(), 64, 1), FMOD_OK);
    // The 64 values are the last quarter of the block in time order, frames 192 to 255. The last
    // argument picks the channel, 1 being the right one; 2 is refused below because the output is
    // stereo.
    EXPECT_NEAR(wave[63], 0.001 * 255 * CenterGain(), kTolerance);
    EXPECT_NEAR(wave[0], 0.001 * 192 * CenterGain(), kTolerance);
    EXPECT_EQ(master.getWaveData(wave.data(), 64, 2), FMOD_ERR_INVALID_PARAM);
}

TEST(MixerTests, SpectrumPeaksAtTheSinesBin)
{
    KitHarness kit;
    ChannelGroup master;
    kit.system->getMasterChannelGroup(&master);
    std::vector<float> spectrum(512);
    master.getSpectrum(spectrum.data(), 512, 0, FMOD_DSP_FFT_WINDOW_RECT);
    // Bin 40 of a 1024-point transform, full scale on the left.
    std::vector<float> sine(8192);
    // A whole number of periods fits the transform, so with the rectangular window all the energy
    // falls into bin 40 and neighbours such as bin 45 stay near zero, whatever the phase at which
    // the window starts.
    for (size_t i = 0; i < sine.size(); ++i)
        sine[i] = float(std::sin(2 * kPi * 40 * double(i) / 1024));
    Channel channel = kit.Play(kit.MakeSound(sine), true);
    // Full left has a gain of 1, so the peak can be compared with 1.0; a centred sound would show
    // 0.7071.
    channel.setPan(-1);
    channel.setPaused(false);
    // 2048 frames, so the newest 1024 hold nothing but the sine.
    kit.Mix(8);
    ASSERT_EQ(master.getSpectrum(spectrum.data(), 512, 0, FMOD_DSP_FFT_WINDOW_RECT), FMOD_OK);
    EXPECT_NEAR(spectrum[40], 1.0F, 1e-3);
    EXPECT_LT(spectrum[45], 1e-3);
    // 500 is not a power of two.
    EXPECT_EQ(master.getSpectrum(spectrum.data(), 500, 0, FMOD_DSP_FFT_WINDOW_RECT), FMOD_ERR_INVALID_PARAM);
}

TEST(MixerTests, RecordingFromTheTestToneFillsTheSound)
{
    KitHarness kit;
    int drivers = 0;
    ASSERT_EQ(kit.system->getRecordNumDrivers(&drivers), FMOD_OK);
    ASSERT_GE(drivers, 1);
    char name[64];
    ASSERT_EQ(kit.system->getRecordDriverInfo(0, name, sizeof(name)), FMOD_OK);
    // The exact samples are known only for the built-in tone, so a machine with a real capture
    // device skips the rest.
    if (std::string(name) != "Test Tone Input")
        GTEST_SKIP() << "a capture device is present: " << name;
    CREATESOUNDEXINFO info = {};
    info.cbsize = sizeof(info);
    info.numchannels = 1;
    info.format = FMOD_SOUND_FORMAT_PCM16;
    info.defaultfrequency = 22050;
    // In bytes: one second of 16-bit mono.
    info.length = 22050 * 2;
    Sound sound;
    ASSERT_EQ(kit.system->createSound(nullptr, FMOD_2D | FMOD_OPENUSER, &info, &sound), FMOD_OK);
    ASSERT_EQ(kit.system->recordStart(0, sound, false), FMOD_OK);
    kit.Mix(4);
    unsigned int position = 0;
    kit.system->getRecordPosition(0, &position);
    // The recording runs at half the output rate, so 1024 mixed frames yield 512 recorded ones.
    EXPECT_EQ(position, 4U * KitHarness::kBlock / 2);
    void *p1, *p2;
    unsigned int l1, l2;
    // The 1024 bytes are exactly the 512 samples recorded so far. The range starts at 0 and does
    // not wrap, so the first pointer covers it all.
    ASSERT_EQ(sound.lock(0, 1024, &p1, &p2, &l1, &l2), FMOD_OK);
    const int16_t* samples = static_cast<const int16_t*>(p1);
    for (int n : { 1, 17, 300 })
        EXPECT_NEAR(samples[n], 0.5 * 32768 * std::sin(2 * kPi * 440 * n / 22050.0), 1.0) << n;
    sound.unlock(p1, p2, l1, l2);
    bool recording = false;
    kit.system->recordStop(0);
    kit.system->isRecording(0, &recording);
    EXPECT_FALSE(recording);
}

TEST(MixerTests, RealTimeOutputMixesOnItsOwnThreadAndStreamsDecodeAhead)
{
    TemporaryFolder folder;
    std::string path = folder / "long.wav";
    wavfile::Write(path, { 2, KitHarness::kRate, std::vector<float>(2 * 8000, 0.25F) }, 16);
    FMOD::SetDefaultOutput(FMOD_OUTPUTTYPE_NOSOUND, nullptr);
    System* system = nullptr;
    ASSERT_EQ(System_Create(&system), FMOD_OK);
    system->setDSPBufferSize(256, 4);
    ASSERT_EQ(system->init(8, 0, nullptr), FMOD_OK);
    Sound stream;
    ASSERT_EQ(system->createStream(path.c_str(), FMOD_2D | FMOD_LOOP_OFF, nullptr, &stream), FMOD_OK);
    Channel channel;
    ASSERT_EQ(system->playSound(FMOD_CHANNEL_FREE, stream, false, &channel), FMOD_OK);
    // 8000 frames last about 0.18 s of mixing; the channel ends by itself.
    bool playing = true;
    // Waits at most about two seconds, so a mixer that stands still fails the test instead of
    // hanging it. The handle turning invalid is the sign that the stream has ended.
    for (int wait = 0; wait < 400 && channel.isPlaying(&playing) == FMOD_OK; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(channel.isPlaying(&playing), FMOD_ERR_INVALID_HANDLE);
    unsigned int hi = 0, lo = 0;
    system->getDSPClock(&hi, &lo);
    // The clock counts mixed frames, so it must have passed the whole length of the stream.
    EXPECT_GE(lo, 8000U);
    EXPECT_EQ(system->release(), FMOD_OK);
}

TEST(MixerTests, RealTimeOutputClosesWithoutWaitingOutItsBlock)
{
    FMOD::SetDefaultOutput(FMOD_OUTPUTTYPE_NOSOUND, nullptr);
    System* system = nullptr;
    ASSERT_EQ(System_Create(&system), FMOD_OK);
    // The longest block at the lowest rate lasts about two seconds.
    ASSERT_EQ(system->setDSPBufferSize(16384, 4), FMOD_OK);
    ASSERT_EQ(system->setSoftwareFormat(8000, FMOD_SOUND_FORMAT_PCMFLOAT, 0, 0, 0), FMOD_OK);
    ASSERT_EQ(system->init(8, 0, nullptr), FMOD_OK);
    // The mixing thread is asleep after its first block.
    unsigned int hi = 0, lo = 0;
    for (int wait = 0; wait < 400 && lo == 0; ++wait)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        system->getDSPClock(&hi, &lo);
    }
    // Exactly one block has been mixed, so nearly two seconds of waiting are still ahead of the
    // mixing thread when release is called.
    ASSERT_EQ(lo, 16384U);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(system->release(), FMOD_OK);
    // Under one second means that release woke the thread; waiting for the block to run out would
    // take about twice as long.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST(MixerTests, WindowedOutputPlaysThroughSdlWhereADeviceExists)
{
    FMOD::SetDefaultOutput(FMOD_OUTPUTTYPE_AUTODETECT, nullptr);
    System* system = nullptr;
    ASSERT_EQ(System_Create(&system), FMOD_OK);
    int devices = 0;
    ASSERT_EQ(system->getNumDrivers(&devices), FMOD_OK);
    if (devices == 0)
    {
        // No KitHarness owns this system, so it has to be released by hand before the skip
        // returns.
        system->release();
        GTEST_SKIP() << "no audio playback device here: the SDL2 output is not exercised";
    }
    system->setDSPBufferSize(512, 4);
    ASSERT_EQ(system->init(8, 0, nullptr), FMOD_OK);
    wavfile::Audio audio { 1, KitHarness::kRate, std::vector<float>(4000, 0.25F) };
    std::vector<uint8_t> bytes = wavfile::Encode(audio, 32, true);
    FMOD::CREATESOUNDEXINFO info = {};
    info.cbsize = sizeof(info);
    info.length = unsigned(bytes.size());
    Sound sound;
    ASSERT_EQ(system->createSound(reinterpret_cast<const char*>(bytes.data()),
                                  FMOD_2D | FMOD_LOOP_OFF | FMOD_OPENMEMORY, &info, &sound),
              FMOD_OK);
    Channel channel;
    ASSERT_EQ(system->playSound(FMOD_CHANNEL_FREE, sound, true, &channel), FMOD_OK);
    channel.setVolume(0.0F); // mixed and sent to the device, but not heard
    channel.setPaused(false);
    // The device's callback pulls the mixer; the sound ends by itself within a few device periods.
    bool playing = true;
    for (int wait = 0; wait < 400 && channel.isPlaying(&playing) == FMOD_OK; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(channel.isPlaying(&playing), FMOD_ERR_INVALID_HANDLE) << "the device never pulled the sound through";
    unsigned int hi = 0, lo = 0;
    system->getDSPClock(&hi, &lo);
    EXPECT_GE(lo, 4000U);
    EXPECT_EQ(system->release(), FMOD_OK);
}

namespace
{
    // A stereo user stream of running sample indices, exactly representable, that restarts where
    // the kit sets it.
    std::vector<unsigned int> s_UserPositions;
    // Counts single samples, not frames, so it moves on by two per stereo frame.
    unsigned int s_UserNext = 0;

    RESULT ReadIndices(Sound, void* data, unsigned int length)
    {
        auto* samples = static_cast<float*>(data);
        // The length is in bytes. One is added to the index so that the first sample differs from
        // silence: index 10000 becomes 10001 / 65536, and a true zero decodes to -1.
        for (unsigned int i = 0; i < length / sizeof(float); ++i)
            samples[i] = float(s_UserNext++ + 1) / 65536.0F;
        return FMOD_OK;
    }

    RESULT SetIndexPosition(Sound, int, unsigned int position, TIMEUNIT unit)
    {
        EXPECT_EQ(unit, FMOD_TIMEUNIT_PCM);
        s_UserPositions.push_back(position);
        // The position comes in frames; with two samples each, frame 5000 begins at index 10000.
        s_UserNext = position * 2;
        return FMOD_OK;
    }
}

TEST(MixerTests, AUserStreamIsToldWhereASeekMovesIt)
{
    KitHarness kit;
    // These are shared by the callbacks and outlive the test, so a repeated run would otherwise
    // start with old values.
    s_UserPositions.clear();
    s_UserNext = 0;
    CREATESOUNDEXINFO info = {};
    info.cbsize = sizeof(info);
    info.numchannels = 2;
    info.format = FMOD_SOUND_FORMAT_PCMFLOAT;
    info.defaultfrequency = KitHarness::kRate;
    // Four seconds of stereo float samples, in bytes.
    info.length = KitHarness::kRate * 2 * 4 * 4;
    info.pcmreadcallback = &ReadIndices;
    info.pcmsetposcallback = &SetIndexPosition;
    Sound sound;
    ASSERT_EQ(kit.system->createSound(nullptr, FMOD_2D | FMOD_OPENUSER | FMOD_CREATESTREAM, &info, &sound), FMOD_OK);
    Channel channel = kit.Play(sound);
    kit.Mix(2);
    ASSERT_EQ(channel.setPosition(5000, FMOD_TIMEUNIT_PCM), FMOD_OK);
    kit.Mix(2);
    std::vector<float> output = kit.Finish();
    ASSERT_FALSE(s_UserPositions.empty());
    // Only the last call is compared, so the kit may also set a position when it opens or starts
    // the stream.
    EXPECT_EQ(s_UserPositions.back(), 5000U);
    auto index = [](float sample) { return long(std::lround(double(sample) * 65536.0)) - 1; };
    // Searches from frame 512, the moment of the seek, without requiring the new position in that
    // very frame.
    const auto resumed = std::find_if(output.begin() + 2 * 2 * KitHarness::kBlock, output.end(),
                                      [&](float sample) { return index(sample) == 10000; });
    ASSERT_NE(resumed, output.end()) << "the samples from the new position are mixed";
    // From there on each sample must follow the one before, so a gap, a repeated block or leftover
    // data from before the seek fails.
    for (auto at = resumed; at != output.end(); ++at)
        ASSERT_EQ(index(*at), 10000 + (at - resumed)) << "output sample " << (at - output.begin());
}
