#pragma once
#include "Platform/AudioKit/AudioKit.h"
#include <array>
#include <memory>
#include <vector>

// The kit's built-in DSP effects over interleaved stereo float blocks. Parameters are read at the
// start of each block; state persists between blocks. Mixer thread only.
namespace FMOD::detail
{
    const int kBusChannels = 2;
    const int kMaxParameters = 16;

    class Effect
    {
    public:
        virtual ~Effect() {}
        virtual void Process(float* samples, unsigned int frames, int rate, const float* parameters) = 0;
    };

    // The parameter defaults of a built-in type, and its count (0 for a type the kit does not have).
    int DefaultParameters(DSP_TYPE type, float* parameters);
    std::unique_ptr<Effect> CreateEffect(DSP_TYPE type);

    // Two-pole filter from the audio-EQ cookbook; one per bus channel.
    class Biquad
    {
    public:
        void SetLowPass(double frequency, double q, int rate) { Set(frequency, q, rate, false); }
        void SetHighPass(double frequency, double q, int rate) { Set(frequency, q, rate, true); }
        float Step(int channel, float x);

    private:
        void Set(double frequency, double q, int rate, bool highPass);
        double m_B0 = 1, m_B1 = 0, m_B2 = 0, m_A1 = 0, m_A2 = 0;
        std::array<std::array<double, 4>, kBusChannels> m_State = {};
    };

    // I3DL2-style reverb: filtered input, early reflections as a delayed tap, late reverb from a
    // four-line feedback delay network with high-frequency damping. Levels in millibels.
    struct ReverbSettings
    {
        float dryLevel = 0, room = -1000, roomHF = -100, roomLF = 0;
        float decayTime = 1.49F, decayHFRatio = 0.83F;
        float reflections = -2602, reflectionsDelay = 0.007F;
        float reverb = 200, reverbDelay = 0.011F;
        float diffusion = 100, density = 100, hfReference = 5000, lfReference = 250;
    };

    class ReverbProcessor
    {
    public:
        // Adds the reverb of input into output (both stereo); output may be input.
        void Process(const float* input, float* output, unsigned int frames, int rate, const ReverbSettings& settings);

    private:
        void Configure(int rate, const ReverbSettings& settings);
        struct Line
        {
            std::vector<float> buffer;
            size_t position = 0;
            float feedback = 0, damping = 0, lowState = 0;
        };
        std::vector<float> m_PreDelay;
        size_t m_PreDelayPosition = 0;
        std::array<Line, 4> m_Lines;
        std::array<std::vector<float>, 2> m_Diffusers;
        std::array<size_t, 2> m_DiffuserPositions = {};
        float m_InputLowState = 0, m_InputLowCoefficient = 0;
        int m_Rate = 0;
        ReverbSettings m_Configured;
        bool m_HaveConfiguration = false;
    };

    float MillibelsToGain(float millibels);
}
