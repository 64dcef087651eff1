/*
 * Synthesises sounds from small JSON descriptions and checks the WAV bytes that result. One test
 * reads header fields at fixed offsets; another drops the 44-byte header and measures the samples,
 * with zero crossings standing for pitch and RMS for loudness. Refused descriptions are matched by
 * a fragment of their error, and the last test follows the same bytes into an audio clip's data
 * field.
 */
#include "tools/packer/AudioDescription.h"
#include "tools/packer/SoundSynthesis.h"
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <vector>

namespace
{
    // Starts at the highest byte and shifts down to the lowest: 22 56 00 00 in hex becomes 0x5622,
    // which is 22050. The uint8_t cast keeps bytes above 127 from being sign-extended. A size
    // above 4 would lose the top bytes.
    uint32_t LittleEndian(const std::string& bytes, size_t at, int size)
    {
        uint32_t value = 0;
        for (int i = size - 1; i >= 0; --i)
            value = value << 8 | uint8_t(bytes[at + size_t(i)]);
        return value;
    }

    // Pass only a description that synthesises, since the header is taken as present. A sound of
    // 4454 bytes gives (4454 - 44) / 2 = 2205 samples. The bytes are copied as they are, which
    // relies on a little-endian host.
    std::vector<int16_t> Samples(const nlohmann::json& synth)
    {
        std::string wav, error;
        EXPECT_TRUE(SynthesiseSound(synth, wav, error)) << error;
        std::vector<int16_t> samples((wav.size() - 44) / 2);
        std::memcpy(samples.data(), wav.data() + 44, samples.size() * 2);
        return samples;
    }

    // Counts sign changes between neighbours inside [from, to). Zero counts as positive, so -3 to
    // 0 is a crossing and 0 to 5 is not.
    int Crossings(const std::vector<int16_t>& samples, size_t from, size_t to)
    {
        int crossings = 0;
        for (size_t i = from + 1; i < to; ++i)
            crossings += (samples[i - 1] < 0) != (samples[i] < 0);
        return crossings;
    }

    // The result is a fraction of full scale: samples all at 32767 give 1. The range must hold at
    // least one sample, as its length is the divisor.
    double Rms(const std::vector<int16_t>& samples, size_t from, size_t to)
    {
        double sum = 0;
        for (size_t i = from; i < to; ++i)
            sum += double(samples[i]) * samples[i];
        return std::sqrt(sum / double(to - from)) / 32767;
    }
}

TEST(SoundSynthesis, AWavOfTheDescribedLengthAtTheEffectsRate)
{
    std::string wav, error;
    ASSERT_TRUE(SynthesiseSound({ { "seconds", 0.1 }, { "frequency", 441 } }, wav, error)) << error;
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(LittleEndian(wav, 20, 2), 1u) << "PCM";
    EXPECT_EQ(LittleEndian(wav, 22, 2), 1u) << "mono";
    EXPECT_EQ(LittleEndian(wav, 24, 4), 22050u);
    EXPECT_EQ(LittleEndian(wav, 34, 2), 16u);
    EXPECT_EQ(wav.substr(36, 4), "data");
    // 0.1 s at 22050 samples a second is 2205 samples of two bytes, 4410 in all.
    EXPECT_EQ(LittleEndian(wav, 40, 4), 2205u * 2);
    EXPECT_EQ(wav.size(), 44u + 2205 * 2);
    // The RIFF size leaves out its own four bytes and the four of the tag before it: 4454 - 8 =
    // 4446.
    EXPECT_EQ(LittleEndian(wav, 4, 4), wav.size() - 8);
}

TEST(SoundSynthesis, TheToneGlidesFadesAndTakesItsNoise)
{
    // A held tone at half scale: two crossings a period, its peak the volume once the attack is over.
    const std::vector<int16_t> tone = Samples({ { "seconds", 0.1 }, { "frequency", 441 }, { "volume", 0.5 } });
    // The expected count is 88.2, so 87 to 90 pass; where the sound starts and stops within a
    // period can shift the count slightly.
    EXPECT_NEAR(Crossings(tone, 0, tone.size()), 2 * 441 * 0.1, 2);
    EXPECT_EQ(tone[0], 0) << "it rises from silence";
    EXPECT_NEAR(*std::max_element(tone.begin() + 200, tone.end()), 0.5 * 32767, 0.5 * 32767 * 0.02);
    // A glide from 200 to 2,000 Hz crosses far more often at its end than at its start.
    const std::vector<int16_t> glide = Samples({ { "seconds", 0.5 }, { "frequency", { 200, 2000 } } });
    // Both windows hold 1102 of the 11025 samples, so their counts compare directly. The factor of
    // 5 stays below the tenfold ratio of the end pitches because the pitch already moves within
    // each window.
    const size_t tenth = glide.size() / 10;
    EXPECT_GT(Crossings(glide, glide.size() - tenth, glide.size()), 5 * Crossings(glide, 0, tenth));
    // A decay of 20 a second leaves e^-8 of the start after 0.4 s.
    const std::vector<int16_t> fading = Samples({ { "seconds", 0.5 }, { "frequency", 600 }, { "decay", 20 } });
    // The windows last about 50 ms and start near 10 ms and 450 ms. The bound of 0.01 is far
    // looser than the decay, which leaves room for rounding to whole sample values near silence.
    EXPECT_LT(Rms(fading, 9922, 11025), 0.01 * Rms(fading, 221, 1323));
    // Noise changes the sound, the same on every synthesis.
    const nlohmann::json noisy = { { "seconds", 0.1 }, { "frequency", 100 }, { "noise", 1 } };
    const std::vector<int16_t> noise = Samples(noisy);
    // The plain 100 Hz tone would cross about 20 times in 0.1 s; the noise must bring that above
    // 200.
    EXPECT_GT(Crossings(noise, 0, noise.size()), 10 * 2 * 100 * 0.1);
    EXPECT_EQ(noise, Samples(noisy));
}

TEST(SoundSynthesis, ADescriptionOutOfItsRangesIsRefusedWithItsReason)
{
    // 12000 Hz is above 11025, half the sample rate and so the highest pitch the samples could
    // carry.
    const std::pair<nlohmann::json, const char*> cases[] = {
        { { { "frequency", 440 } }, "needs \"seconds\" and \"frequency\"" },
        { { { "seconds", 1 } }, "needs \"seconds\" and \"frequency\"" },
        { { { "seconds", 0 }, { "frequency", 440 } }, "\"seconds\" is a number above 0 to 10" },
        { { { "seconds", 11 }, { "frequency", 440 } }, "\"seconds\" is a number above 0 to 10" },
        { { { "seconds", "1" }, { "frequency", 440 } }, "\"seconds\" is a number" },
        { { { "seconds", 1 }, { "frequency", 10 } }, "\"frequency\" is one number or two" },
        { { { "seconds", 1 }, { "frequency", 12000 } }, "\"frequency\" is one number or two" },
        { { { "seconds", 1 }, { "frequency", { 440, 880, 220 } } }, "\"frequency\" is one number or two" },
        { { { "seconds", 1 }, { "frequency", { 440, "high" } } }, "\"frequency\" is one number or two" },
        { { { "seconds", 1 }, { "frequency", 440 }, { "volume", 0 } }, "\"volume\" is a number above 0 to 1" },
        { { { "seconds", 1 }, { "frequency", 440 }, { "volume", 1.5 } }, "\"volume\" is a number above 0 to 1" },
        { { { "seconds", 1 }, { "frequency", 440 }, { "decay", -1 } }, "\"decay\" is a number from 0 to 1000" },
        { { { "seconds", 1 }, { "frequency", 440 }, { "noise", 2 } }, "\"noise\" is a number from 0 to 1" },
        { { { "seconds", 1 }, { "frequency", 440 }, { "pitch", 2 } }, ", not \"pitch\"" },
        { "beep", "the synth takes" },
    };
    for (const auto& [synth, reason] : cases)
    {
        std::string wav, error;
        EXPECT_FALSE(SynthesiseSound(synth, wav, error)) << synth.dump();
        EXPECT_NE(error.find(reason), std::string::npos) << synth.dump() << ": " << error;
    }
}

TEST(SoundSynthesis, AnAudioClipTakesTheSynthesisedSoundAsItsData)
{
    const nlohmann::json synth = { { "seconds", 0.05 }, { "frequency", { 900, 500 } }, { "decay", 30 } };
    nlohmann::json scene = { { "objects",
                               { { { "id", 1 },
                                   { "class", "AudioClip" },
                                   { "audio", { { "synth", synth } } },
                                   { "fields", { { "m_Name", "Coin" } } } } } } };
    std::string error;
    // A synth needs no file, so the path given here need not exist.
    ASSERT_TRUE(ExpandAudioDescriptions(scene, "/nowhere", error)) << error;
    const nlohmann::json& fields = scene["objects"][0]["fields"];
    std::string expected;
    ASSERT_TRUE(SynthesiseSound(synth, expected, error));
    std::string data;
    for (const nlohmann::json& byte : fields["m_AudioData"])
        data.push_back(char(byte.get<int>()));
    EXPECT_EQ(data, expected);
    // The scene gave only a name, so this field and the next come from the expansion.
    EXPECT_EQ(fields["m_Type"], 20);
    EXPECT_EQ(fields["m_3D"], true);
    nlohmann::json wrong = {
        { "objects", { { { "id", 1 }, { "class", "AudioClip" }, { "audio", { { "synth", { { "seconds", 1 } } } } } } } }
    };
    EXPECT_FALSE(ExpandAudioDescriptions(wrong, "/nowhere", error));
    EXPECT_EQ(error, "object 0: the synth needs \"seconds\" and \"frequency\"");
}
