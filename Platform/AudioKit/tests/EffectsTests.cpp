/*
 * Checks the built-in effects by their output alone, against reference recordings or values worked
 * out from the parameters. Each test feeds a signal through RunEffect, which sets parameters by
 * index on top of the defaults. Samples are interleaved stereo, so frame n sits at 2n for the left
 * channel and 2n + 1 for the right.
 */
#include "Platform/AudioKit/Effects.h"
#include "Runtime/TestSupport/WavFile.h"
#include <cmath>
#include <gtest/gtest.h>

using namespace FMOD;
using namespace FMOD::detail;

namespace
{
    // Runs a built-in effect over stereo samples in blocks of 256 frames.
    std::vector<float> RunEffect(DSP_TYPE type, std::vector<float> samples,
                                 std::initializer_list<std::pair<int, float>> set, int rate = 44100)
    {
        float parameters[kMaxParameters] = {};
        // Defaults go in first, so an index missing from the list keeps its default and not zero.
        DefaultParameters(type, parameters);
        for (auto [index, value] : set)
            parameters[index] = value;
        // One instance handles all blocks, so delay lines and filter state carry across block
        // edges.
        std::unique_ptr<Effect> effect = CreateEffect(type);
        // 512 values are 256 frames. The last block may be shorter: 4,000 values end with one of
        // 208 frames.
        for (size_t at = 0; at < samples.size(); at += 512)
            effect->Process(samples.data() + at, unsigned(std::min<size_t>(512, samples.size() - at) / 2), rate,
                            parameters);
        return samples;
    }

    // A single full-scale frame followed by silence, so the output is the effect's impulse
    // response.
    std::vector<float> Impulse(size_t frames)
    {
        std::vector<float> s(frames * 2, 0.0F);
        s[0] = s[1] = 1.0F;
        return s;
    }
}

TEST(EffectsTests, BiquadsMatchTheReferenceFilters)
{
    struct Case
    {
        DSP_TYPE type;
        float cutoff, q;
        const char* reference;
    };
    const Case cases[] = {
        { FMOD_DSP_TYPE_LOWPASS, 1000, 2, AUDIO_FIXTURES "/noise-lowpass.wav" },
        { FMOD_DSP_TYPE_HIGHPASS, 3000, 0.707F, AUDIO_FIXTURES "/noise-highpass.wav" },
    };
    wavfile::Audio input = wavfile::Read(AUDIO_FIXTURES "/noise.wav");
    ASSERT_EQ(input.channels, 2);
    for (const Case& c : cases)
    {
        wavfile::Audio expected = wavfile::Read(c.reference);
        std::vector<float> ours = RunEffect(c.type, input.samples, { { 0, c.cutoff }, { 1, c.q } }, input.rate);
        ASSERT_EQ(ours.size(), expected.samples.size()) << c.reference;
        float worst = 0;
        for (size_t i = 0; i < ours.size(); ++i)
            worst = std::max(worst, std::fabs(ours[i] - expected.samples[i]));
        EXPECT_LT(worst, 1e-4F) << c.reference;
    }
}

TEST(EffectsTests, EchoRepeatsTheInputAtItsDelayWithItsDecay)
{
    // 10 ms at 44.1 kHz is 441 frames.
    std::vector<float> out =
        RunEffect(FMOD_DSP_TYPE_ECHO, Impulse(2000), { { 0, 10 }, { 1, 0.5F }, { 3, 0.7F }, { 4, 0.4F } });
    EXPECT_NEAR(out[0], 0.7F, 1e-6);
    EXPECT_NEAR(out[2 * 441], 0.4F, 1e-6);
    // The second repeat has been through the decay once, 0.4 * 0.5 = 0.2; this one is read from
    // the right channel.
    EXPECT_NEAR(out[2 * 882 + 1], 0.4F * 0.5F, 1e-6);
    EXPECT_NEAR(out[2 * 1323], 0.4F * 0.25F, 1e-6);
    // Frame 700 lies between the repeats at 441 and 882, so it must be exactly silent.
    EXPECT_EQ(out[2 * 700], 0.0F);
}

TEST(EffectsTests, DistortionClipsSoftlyAndLeavesLevelZeroAlone)
{
    std::vector<float> ramp;
    for (int i = -10; i <= 10; ++i)
        ramp.insert(ramp.end(), { i / 10.0F, i / 10.0F });
    std::vector<float> clean = RunEffect(FMOD_DSP_TYPE_DISTORTION, ramp, { { 0, 0 } });
    std::vector<float> driven = RunEffect(FMOD_DSP_TYPE_DISTORTION, ramp, { { 0, 0.8F } });
    // Distortion may raise a sample's magnitude up to 1 but never lower it.
    for (size_t i = 0; i < ramp.size(); ++i)
    {
        EXPECT_NEAR(clean[i], ramp[i], 1e-6);
        EXPECT_LE(std::fabs(driven[i]), 1.0F + 1e-6F);
        EXPECT_GE(std::fabs(driven[i]), std::fabs(ramp[i]) - 1e-6F);
    }
}

TEST(EffectsTests, ChorusWithDryOnlyPassesTheSignal)
{
    std::vector<float> in = Impulse(500);
    in[200] = 0.25F;
    std::vector<float> out = RunEffect(FMOD_DSP_TYPE_CHORUS, in, { { 0, 1 }, { 1, 0 }, { 2, 0 }, { 3, 0 } });
    EXPECT_EQ(out, in);
    // Parameter 1 is left out on purpose: the first tap keeps its default level, which the 0.5
    // below checks.
    std::vector<float> wet =
        RunEffect(FMOD_DSP_TYPE_CHORUS, Impulse(4000), { { 0, 0 }, { 2, 0 }, { 3, 0 }, { 5, 0 }, { 6, 0 } });
    // With no sweep the first tap is the input 40 ms later.
    EXPECT_NEAR(wet[2 * 1764], 0.5F, 1e-5);
}

TEST(EffectsTests, ReverbDecaysBySixtyDecibelsOverItsDecayTime)
{
    const int rate = 44100;
    std::vector<float> out =
        RunEffect(FMOD_DSP_TYPE_SFXREVERB, Impulse(size_t(rate) * 3),
                  { { 0, -10000 }, { 1, 0 }, { 3, 1.0F }, { 4, 1.0F }, { 5, -10000 }, { 7, 0 } }, rate);
    auto energy = [&](double from, double to) {
        double sum = 0;
        for (size_t i = size_t(from * rate) * 2; i < size_t(to * rate) * 2; ++i)
            sum += double(out[i]) * out[i];
        return sum;
    };
    // The windows lie one second apart, equal to the decay time set above, so the energy should
    // fall by a factor of a million.
    double early = energy(0.1, 0.2);
    double late = energy(1.1, 1.2);
    ASSERT_GT(early, 0);
    double drop = 10 * std::log10(early / late);
    EXPECT_NEAR(drop, 60, 8);
}
