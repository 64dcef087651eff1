/*
 * Renders a short sound from a few numbers into a complete mono 16-bit WAV file held in a string.
 * SynthesiseSound checks the description first, so a refused one leaves wav untouched, then writes
 * the header and computes the samples one by one, mixing a sine with noise under an envelope. The
 * fixed seed makes the noise repeat on every call.
 */
#include "tools/packer/SoundSynthesis.h"
#include "tools/packer/JsonChecks.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <numbers>

namespace
{
    constexpr int kRate = 22050;
    constexpr double kAttackSeconds = 0.005;
    // Must not be zero, since xorshift would then stay at zero.
    constexpr uint32_t kNoiseSeed = 0x2545F491u;

    // A number of the description in [min, max], or the default when it is left out.
    bool Number(const nlohmann::json& synth, const char* key, double min, double max, bool minIncluded, double fallback,
                double& out, std::string& error)
    {
        if (!synth.contains(key))
        {
            out = fallback;
            return true;
        }
        const nlohmann::json& value = synth[key];
        if (value.is_number())
        {
            out = value.get<double>();
            // With minIncluded false the lower bound itself is refused: "seconds" of 0 fails,
            // while "decay" of 0 passes.
            if ((minIncluded ? out >= min : out > min) && out <= max)
                return true;
        }
        char range[96];
        std::snprintf(range, sizeof(range), "%s %g to %g", minIncluded ? "from" : "above", min, max);
        error = std::string("the synth's \"") + key + "\" is a number " + range;
        return false;
    }

    void PutLittleEndian(std::string& bytes, uint32_t value, int size)
    {
        for (int i = 0; i < size; ++i)
            bytes.push_back(char((value >> (8 * i)) & 0xff));
    }
}

bool SynthesiseSound(const nlohmann::json& synth, std::string& wav, std::string& error)
{
    std::string unknown;
    if (!synth.is_object() || FindUnknownKey(synth, { "seconds", "frequency", "decay", "volume", "noise" }, unknown))
    {
        error = "the synth takes \"seconds\", \"frequency\", \"decay\", \"volume\" and \"noise\"" +
                (unknown.empty() ? std::string() : ", not \"" + unknown + "\"");
        return false;
    }
    if (!synth.contains("seconds") || !synth.contains("frequency"))
    {
        error = "the synth needs \"seconds\" and \"frequency\"";
        return false;
    }
    double seconds = 0, decay = 0, volume = 0, noise = 0;
    if (!Number(synth, "seconds", 0, 10, false, 0, seconds, error) ||
        !Number(synth, "decay", 0, 1000, true, 0, decay, error) ||
        !Number(synth, "volume", 0, 1, false, 0.8, volume, error) ||
        !Number(synth, "noise", 0, 1, true, 0, noise, error))
        return false;
    const auto hertz = [](const nlohmann::json& value, double& out) {
        out = value.is_number() ? value.get<double>() : 0;
        return value.is_number() && out >= 20 && out <= kRate / 2.0;
    };
    const nlohmann::json& frequency = synth["frequency"];
    double from = 0, to = 0;
    // A single number fills both ends, so the glide below stays at one pitch. For an array this
    // leaves 0 in from, which the next test overwrites.
    const bool held = hertz(frequency, from) && hertz(frequency, to);
    const bool glides =
        frequency.is_array() && frequency.size() == 2 && hertz(frequency[0], from) && hertz(frequency[1], to);
    if (!held && !glides)
    {
        error = "the synth's \"frequency\" is one number or two, from 20 to 11025";
        return false;
    }
    // Rounds up, so even the shortest sound has one sample; 10 seconds give 220500.
    const uint32_t samples = uint32_t(std::ceil(seconds * kRate));
    wav.clear();
    wav.reserve(44 + size_t(samples) * 2);
    wav += "RIFF";
    // The RIFF size leaves out the file's first 8 bytes: 22050 samples give 36 + 44100 = 44136.
    PutLittleEndian(wav, 36 + samples * 2, 4);
    wav += "WAVEfmt ";
    PutLittleEndian(wav, 16, 4);
    PutLittleEndian(wav, 1, 2); // PCM
    PutLittleEndian(wav, 1, 2); // mono
    PutLittleEndian(wav, kRate, 4);
    PutLittleEndian(wav, kRate * 2, 4);
    PutLittleEndian(wav, 2, 2);
    PutLittleEndian(wav, 16, 2);
    wav += "data";
    PutLittleEndian(wav, samples * 2, 4);
    double phase = 0;
    uint32_t state = kNoiseSeed;
    for (uint32_t i = 0; i < samples; ++i)
    {
        const double t = double(i) / kRate;
        // Dividing by samples - 1 lets the last sample reach the end frequency; max avoids
        // dividing zero by zero for a single sample.
        const double f = from + (to - from) * (double(i) / double(std::max<uint32_t>(1, samples - 1)));
        // Summing the phase step by step keeps the wave continuous while the frequency changes.
        phase += 2 * std::numbers::pi * f / kRate;
        // xorshift32: the same noise on every machine.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const double white = double(state) / double(UINT32_MAX) * 2 - 1;
        // The first factor climbs from 0 to 1 over the attack, so the sound starts without a jump:
        // at 1 ms it is 0.2.
        const double envelope = std::min(1.0, t / kAttackSeconds) * std::exp(-decay * t);
        const double value = volume * envelope * ((1 - noise) * std::sin(phase) + noise * white);
        // Clamping and scaling by 32767 keep the result within 16 bits, and the unsigned cast
        // keeps a negative sample's bit pattern: -1 is stored as FF FF.
        PutLittleEndian(wav, uint32_t(uint16_t(int16_t(std::lround(std::clamp(value, -1.0, 1.0) * 32767)))), 2);
    }
    return true;
}
