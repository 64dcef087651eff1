/*
 * Times how fast blocks are mixed and files decoded, each benchmark of the kit having a
 * counterpart to be read against. MixKit and MixReference draw their sources, positions and reverb
 * settings from the same helpers, so a change to a helper shifts both sides together. Setup stays
 * outside the timed loops, and each benchmark ends by turning its time into seconds of audio per
 * second, which makes runs with different units comparable. DecodeKit needs AUDIO_BENCH_FIXTURES
 * to name the folder of the long files; DecodeCommand also needs the decoder programs to be
 * installed.
 */
#include "Platform/AudioKit/AudioKit.h"
#include "Platform/AudioKit/Effects.h"
#include "Runtime/TestSupport/WavFile.h"
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

// The mixer with 100 voices (resampled from 48 kHz, placed in 3D, one reverb zone around the
// listener) against a plain loop doing the same work; and the decoders against mpg123 and oggdec.
namespace
{
    const int kVoices = 100;
    const int kRate = 44100;
    const int kSourceRate = 48000;
    const unsigned int kBlock = 1024;
    const size_t kSourceFrames = 5 * kSourceRate;

    // A quiet mono sine whose phase advances 0.01 to 0.07 radians a sample, so neighbouring voices
    // differ while voices seven apart are identical.
    std::vector<float> Voice(int index)
    {
        std::vector<float> samples(kSourceFrames);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.2F * float(std::sin(double(i) * 0.01 * (1 + index % 7)));
        return samples;
    }

    // Spreads the voices around the listener at distances from 2 to 11. None sits at the origin,
    // so MixReference can divide by the distance without a check for zero.
    FMOD::VECTOR VoicePosition(int index)
    {
        double angle = index * 2.0 * std::numbers::pi / kVoices;
        float distance = 2.0F + float(index % 10);
        return { float(std::cos(angle)) * distance, 0.0F, float(std::sin(angle)) * distance };
    }

    // Levels are in hundredths of a decibel, so a Room of -1000 is -10 dB. Fields not assigned
    // here stay zero from the initialiser.
    FMOD::REVERB_PROPERTIES Hall()
    {
        FMOD::REVERB_PROPERTIES p = {};
        p.Room = -1000;
        p.RoomHF = -500;
        p.DecayTime = 3.92F;
        p.DecayHFRatio = 0.7F;
        p.Reflections = -1230;
        p.ReflectionsDelay = 0.02F;
        p.Reverb = -2;
        p.ReverbDelay = 0.029F;
        p.HFReference = 5000;
        p.LFReference = 250;
        p.Diffusion = 100;
        p.Density = 100;
        return p;
    }

    // The counter takes the audio made by one iteration, and the library multiplies it by the
    // iterations and divides by the time. A mixed block is 1024 / 44100 = 0.0232 s, so 1 ms per
    // iteration reads as about 23 times real time.
    void ReportAudioRate(benchmark::State& state, double secondsPerIteration)
    {
        state.counters["audio_s_per_s"] =
            benchmark::Counter(secondsPerIteration, benchmark::Counter::kIsIterationInvariantRate);
    }

    void MixKit(benchmark::State& state)
    {
        FMOD::SetDefaultOutput(FMOD::FMOD_OUTPUTTYPE_NOSOUND_NRT, nullptr);
        FMOD::System* system = nullptr;
        FMOD::System_Create(&system);
        // The block size has to be set before init, and it must equal the kBlock that the reported
        // rate is computed from.
        system->setDSPBufferSize(kBlock, 4);
        system->init(kVoices + 4, 0, nullptr);
        for (int v = 0; v < kVoices; ++v)
        {
            // 32-bit float keeps the samples as Voice made them, so both mixers start from the
            // same signal.
            std::vector<uint8_t> file = wavfile::Encode({ 1, kSourceRate, Voice(v) }, 32, true);
            FMOD::CREATESOUNDEXINFO info = {};
            // A memory source is only a pointer, so its size has to travel in the info structure.
            info.cbsize = sizeof(info);
            info.length = unsigned(file.size());
            FMOD::Sound sound;
            system->createSound(reinterpret_cast<const char*>(file.data()),
                                FMOD::FMOD_3D | FMOD::FMOD_LOOP_NORMAL | FMOD::FMOD_OPENMEMORY, &info, &sound);
            FMOD::Channel channel;
            system->playSound(FMOD::FMOD_CHANNEL_FREE, sound, false, &channel);
            FMOD::VECTOR position = VoicePosition(v);
            channel.set3DAttributes(&position, nullptr);
            // A minimum distance of 1 corresponds to the max(distance, 1) in MixReference's gain;
            // the two must change together.
            channel.set3DMinMaxDistance(1, 100);
        }
        FMOD::Reverb reverb;
        system->createReverb(&reverb);
        FMOD::REVERB_PROPERTIES hall = Hall();
        reverb.setProperties(&hall);
        FMOD::VECTOR origin = { 0, 0, 0 };
        // The inner radius of 50 takes in the farthest voice, at 11, as well as the origin.
        reverb.set3DAttributes(&origin, 50, 100);
        reverb.setActive(true);
        for (auto _ : state)
            system->update();
        ReportAudioRate(state, double(kBlock) / kRate);
        system->release();
    }

    // The same work written plainly: per voice and block the inverse-distance gain and pan, a linear
    // resampler, then the send through the same reverb.
    void MixReference(benchmark::State& state)
    {
        std::vector<std::vector<float>> voices;
        // Read positions in source frames, fraction included. They outlive the block so that each
        // voice continues where its last block ended.
        std::vector<double> positions(kVoices, 0.0);
        for (int v = 0; v < kVoices; ++v)
            voices.push_back(Voice(v));
        std::vector<float> output(kBlock * 2), send(kBlock * 2);
        FMOD::detail::ReverbProcessor reverb;
        FMOD::detail::ReverbSettings settings;
        FMOD::REVERB_PROPERTIES hall = Hall();
        // The dry signal is already in the output, so the reverb must return only its wet part;
        // otherwise the voices would be added twice.
        settings.dryLevel = -10000;
        settings.room = float(hall.Room);
        settings.roomHF = float(hall.RoomHF);
        settings.decayTime = hall.DecayTime;
        settings.decayHFRatio = hall.DecayHFRatio;
        settings.reflections = float(hall.Reflections);
        settings.reflectionsDelay = hall.ReflectionsDelay;
        settings.reverb = float(hall.Reverb);
        settings.reverbDelay = hall.ReverbDelay;
        std::vector<float> wet(kBlock * 2);
        // About 1.088 source frames per output frame, so a block uses up roughly 1,115 of them.
        const double step = double(kSourceRate) / kRate;
        for (auto _ : state)
        {
            // The voices are added into both buffers, so what the previous block left must be
            // cleared first.
            std::fill(output.begin(), output.end(), 0.0F);
            std::fill(send.begin(), send.end(), 0.0F);
            for (int v = 0; v < kVoices; ++v)
            {
                FMOD::VECTOR p = VoicePosition(v);
                float distance = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
                float gain = 1.0F / std::max(distance, 1.0F);
                float pan = p.x / distance;
                // Maps pan -1..1 to an angle of 0..pi/2. Straight ahead gives 0.707 on both sides
                // and full right gives 0 and 1, so the summed power does not depend on direction.
                float angle = (pan + 1) * float(std::numbers::pi) / 4;
                float left = std::cos(angle) * gain, right = std::sin(angle) * gain;
                const std::vector<float>& source = voices[size_t(v)];
                double at = positions[size_t(v)];
                for (unsigned int i = 0; i < kBlock; ++i)
                {
                    size_t i0 = size_t(at);
                    // The last frame is interpolated towards the first, since the voices loop.
                    size_t i1 = (i0 + 1) % source.size();
                    float f = float(at - double(i0));
                    float x = source[i0] + (source[i1] - source[i0]) * f;
                    output[i * 2] += x * left;
                    output[i * 2 + 1] += x * right;
                    send[i * 2] += x * left;
                    send[i * 2 + 1] += x * right;
                    at += step;
                    // Subtracting the length rather than setting zero keeps the fraction: 239999.5
                    // + 1.088 wraps to 0.588. One subtraction is enough because the step is far
                    // shorter than the source.
                    if (at >= double(source.size()))
                        at -= double(source.size());
                }
                positions[size_t(v)] = at;
            }
            reverb.Process(send.data(), wet.data(), kBlock, kRate, settings);
            for (size_t i = 0; i < output.size(); ++i)
                output[i] += wet[i];
            benchmark::DoNotOptimize(output.data());
        }
        ReportAudioRate(state, double(kBlock) / kRate);
    }

    void DecodeKit(benchmark::State& state, const char* file)
    {
        FMOD::SetDefaultOutput(FMOD::FMOD_OUTPUTTYPE_NOSOUND_NRT, nullptr);
        FMOD::System* system = nullptr;
        FMOD::System_Create(&system);
        system->init(4, 0, nullptr);
        std::string path = std::string(AUDIO_BENCH_FIXTURES) + "/" + file;
        unsigned int lengthMs = 0;
        for (auto _ : state)
        {
            FMOD::Sound sound;
            // FMOD_CREATESAMPLE has the whole file decoded during creation, which is the work
            // being timed.
            if (system->createSound(path.c_str(), FMOD::FMOD_2D | FMOD::FMOD_CREATESAMPLE, nullptr, &sound) !=
                FMOD::FMOD_OK)
            {
                // SkipWithError does not leave the loop by itself, hence the break.
                state.SkipWithError("the kit did not decode the file");
                break;
            }
            sound.getLength(&lengthMs, FMOD::FMOD_TIMEUNIT_MS);
            sound.release();
        }
        ReportAudioRate(state, lengthMs / 1000.0);
        system->release();
    }

    // The reference decoder's program, decoding to nothing; its start-up is part of the time.
    void DecodeCommand(benchmark::State& state, const char* command, const char* file)
    {
        std::string line = std::string(command) + " " + AUDIO_BENCH_FIXTURES + "/" + file;
        for (auto _ : state)
            if (std::system(line.c_str()) != 0)
            {
                state.SkipWithError(("failed: " + line).c_str());
                break;
            }
        // The length is fixed here, whereas DecodeKit asks the sound for it. Fixtures that do not
        // last 30 seconds would make the two rates incomparable.
        ReportAudioRate(state, 30.0);
    }
}

// An iteration is one block, so anything under about 23,220 microseconds is faster than real time.
BENCHMARK(MixKit)->Unit(benchmark::kMicrosecond);
BENCHMARK(MixReference)->Unit(benchmark::kMicrosecond);
// Wall time for both sides: the programs run in child processes.
BENCHMARK_CAPTURE(DecodeKit, mp3, "long.mp3")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(DecodeCommand, mpg123, "mpg123 -q -w /dev/null", "long.mp3")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(DecodeKit, ogg, "long.ogg")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(DecodeCommand, oggdec, "oggdec -Q -o /dev/null", "long.ogg")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
