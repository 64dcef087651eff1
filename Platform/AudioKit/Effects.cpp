/*
 * Maps a built-in DSP type to an effect that processes interleaved stereo float blocks in place,
 * and supplies that type's parameter defaults. DefaultParameters fills an array by position and
 * the matching Process reads it by the same positions, so a parameter's place has to change in
 * both. A Process call first derives its coefficients and delays from the parameters and the
 * sample rate, then runs frame by frame. Filter histories, delay lines and phases live in the
 * effect object and carry over between calls, so one object serves one continuous stream, with its
 * blocks in order.
 */
#include "Platform/AudioKit/Effects.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace FMOD::detail
{
    namespace
    {
        const double kPi = std::numbers::pi;

        // A delay line per bus channel, at most maxSeconds long.
        class DelayLines
        {
        public:
            // Has to run before Tap, Write or Advance, because the buffer is empty and m_Length is
            // 0 until then.
            void Reserve(int rate, float maxSeconds)
            {
                // The two extra slots leave room for the pair of neighbours Tap reads, and Tap
                // limits its delay to the length minus 2. At 48000 Hz and 5 seconds this gives
                // 240002 slots and a longest delay of 240000 samples.
                size_t length = size_t(rate * maxSeconds) + 2;
                // An unchanged length keeps the stored audio, so calling this for every block
                // costs nothing. A new rate changes the length and starts again from silence.
                if (m_Length == length)
                    return;
                m_Length = length;
                m_Buffer.assign(length * kBusChannels, 0.0F);
                m_Write = 0;
            }
            // The sample written delay samples ago (fractional: linear interpolation).
            float Tap(int channel, double delay) const
            {
                delay = std::clamp(delay, 0.0, double(m_Length - 2));
                // With m_Write at 100 and a delay of 2.5, read is 97.5: the result is halfway
                // between slot 97, written three samples ago, and slot 98, written two samples
                // ago.
                double read = double(m_Write) - delay;
                if (read < 0)
                    read += double(m_Length);
                size_t i0 = size_t(read) % m_Length;
                size_t i1 = (i0 + 1) % m_Length;
                float f = float(read - std::floor(read));
                return m_Buffer[i0 * kBusChannels + size_t(channel)] * (1 - f) +
                       m_Buffer[i1 * kBusChannels + size_t(channel)] * f;
            }
            // The write slot is shared by the channels, so Advance must follow once both have been
            // written. Until it is overwritten, the slot holds the oldest sample.
            void Write(int channel, float value) { m_Buffer[m_Write * kBusChannels + size_t(channel)] = value; }
            void Advance() { m_Write = (m_Write + 1) % m_Length; }

        private:
            std::vector<float> m_Buffer;
            size_t m_Length = 0;
            size_t m_Write = 0;
        };

        // Second-order low-pass or high-pass, chosen at construction. Coefficients are set again
        // for every block while the Biquad keeps its sample history, so a moving cutoff doesn't
        // restart the filter.
        class FilterEffect : public Effect
        {
        public:
            explicit FilterEffect(bool highPass) : m_HighPass(highPass) {}
            void Process(float* samples, unsigned int frames, int rate, const float* parameters) override
            {
                // The cutoff stays just below half the sample rate, where the sine in Biquad::Set
                // is still positive.
                float cutoff = std::clamp(parameters[0], 1.0F, 0.49F * float(rate));
                // Biquad::Set divides by q, so zero and negative values are raised to a small
                // positive one.
                float q = std::max(parameters[1], 0.01F);
                if (m_HighPass)
                    m_Filter.SetHighPass(cutoff, q, rate);
                else
                    m_Filter.SetLowPass(cutoff, q, rate);
                for (unsigned int i = 0; i < frames; ++i)
                    for (int c = 0; c < kBusChannels; ++c)
                        samples[i * kBusChannels + unsigned(c)] =
                            m_Filter.Step(c, samples[i * kBusChannels + unsigned(c)]);
            }

        private:
            Biquad m_Filter;
            bool m_HighPass;
        };

        // Parameters: delay (ms), decay ratio, maximum channels, dry mix, wet mix.
        class EchoEffect : public Effect
        {
        public:
            void Process(float* samples, unsigned int frames, int rate, const float* parameters) override
            {
                m_Lines.Reserve(rate, 5.0F);
                // Milliseconds become samples: 500 ms at 48000 Hz is 24000. The upper limit
                // matches the 5 seconds reserved above.
                double delay = std::clamp(parameters[0], 10.0F, 5000.0F) * 0.001 * rate;
                float decay = std::clamp(parameters[1], 0.0F, 1.0F);
                for (unsigned int i = 0; i < frames; ++i)
                {
                    for (int c = 0; c < kBusChannels; ++c)
                    {
                        float& x = samples[i * kBusChannels + unsigned(c)];
                        float echo = m_Lines.Tap(c, delay);
                        // Stores the unmixed input plus the decayed echo, so this must come before
                        // x is overwritten with the mix. With a decay of 0.5, a single impulse
                        // returns at 1, 0.5, 0.25 and so on, each scaled by the wet mix.
                        m_Lines.Write(c, x + echo * decay);
                        x = x * parameters[3] + echo * parameters[4];
                    }
                    m_Lines.Advance();
                }
            }

        private:
            DelayLines m_Lines;
        };

        // Parameter: level 0..1; a soft clipper whose knee sharpens with the level.
        class DistortionEffect : public Effect
        {
        public:
            void Process(float* samples, unsigned int frames, int rate, const float* parameters) override
            {
                // The limit below 1 keeps the divisor in the next step above zero.
                float level = std::clamp(parameters[0], 0.0F, 0.999F);
                float k = 2.0F * level / (1.0F - level);
                // Full scale maps to itself and quieter samples are raised. At level 0.5, k is 2,
                // so 0.5 becomes 1.5 / 2 = 0.75 while 1 stays 1. Level 0 gives k = 0 and leaves
                // the signal unchanged.
                for (unsigned int i = 0; i < frames * kBusChannels; ++i)
                    samples[i] = (1.0F + k) * samples[i] / (1.0F + k * std::fabs(samples[i]));
            }
        };

        // Parameters: dry mix, three tap mixes, delay (ms), rate (Hz), depth (fraction of the delay),
        // feedback. The taps' sweeps are a quarter period apart.
        class ChorusEffect : public Effect
        {
        public:
            void Process(float* samples, unsigned int frames, int rate, const float* parameters) override
            {
                m_Lines.Reserve(rate, 0.25F);
                double delay = std::clamp(parameters[4], 0.1F, 100.0F) * 0.001 * rate;
                // Depth is at most the delay itself, so a sweep peaks at twice the delay: 200 ms
                // at the limits, within the 250 ms reserved.
                double depth = std::clamp(parameters[6], 0.0F, 1.0F) * delay;
                double step = 2.0 * kPi * std::clamp(parameters[5], 0.0F, 20.0F) / rate;
                for (unsigned int i = 0; i < frames; ++i)
                {
                    for (int c = 0; c < kBusChannels; ++c)
                    {
                        float& x = samples[i * kBusChannels + unsigned(c)];
                        float wet = 0;
                        float first = 0;
                        for (int tap = 0; tap < 3; ++tap)
                        {
                            float value = m_Lines.Tap(c, delay + depth * std::sin(m_Phase + tap * kPi / 2));
                            // Only the first tap feeds back into the line; the other two are just
                            // heard.
                            first = tap == 0 ? value : first;
                            wet += value * parameters[1 + tap];
                        }
                        m_Lines.Write(c, x + first * parameters[7]);
                        x = x * parameters[0] + wet;
                    }
                    m_Lines.Advance();
                    // The phase moves once per frame, after both channels, so left and right sweep
                    // together. Wrapping at a full turn keeps the value small, so precision isn't
                    // lost over a long run.
                    m_Phase = std::fmod(m_Phase + step, 2.0 * kPi);
                }
            }

        private:
            DelayLines m_Lines;
            double m_Phase = 0;
        };

        // Copies the positional parameters into ReverbSettings by name. The positions are those of
        // the reverb table in DefaultParameters, not the declaration order of the struct.
        class SfxReverbEffect : public Effect
        {
        public:
            void Process(float* samples, unsigned int frames, int rate, const float* p) override
            {
                ReverbSettings s;
                s.dryLevel = p[0];
                s.room = p[1];
                s.roomHF = p[2];
                s.decayTime = p[3];
                s.decayHFRatio = p[4];
                s.reflections = p[5];
                s.reflectionsDelay = p[6];
                s.reverb = p[7];
                s.reverbDelay = p[8];
                s.diffusion = p[9];
                s.density = p[10];
                s.hfReference = p[11];
                s.roomLF = p[12];
                s.lfReference = p[13];
                m_Reverb.Process(samples, samples, frames, rate, s);
            }

        private:
            ReverbProcessor m_Reverb;
        };
    }

    // A millibel is a hundredth of a decibel, so -2000 gives a gain of 0.1 and 0 gives 1. Values
    // of -10000 and below count as full silence, not as a tiny gain.
    float MillibelsToGain(float millibels) { return millibels <= -10000 ? 0.0F : std::pow(10.0F, millibels / 2000.0F); }

    // The caller's array must hold at least 14 floats, the longest set written here. An
    // unsupported type leaves it untouched.
    int DefaultParameters(DSP_TYPE type, float* p)
    {
        switch (type)
        {
        case FMOD_DSP_TYPE_LOWPASS:
        case FMOD_DSP_TYPE_HIGHPASS:
            p[0] = 5000.0F;
            p[1] = 1.0F;
            return 2;
        case FMOD_DSP_TYPE_ECHO: {
            const float echo[] = { 500.0F, 0.5F, 0.0F, 1.0F, 1.0F };
            std::copy(std::begin(echo), std::end(echo), p);
            return 5;
        }
        case FMOD_DSP_TYPE_DISTORTION: p[0] = 0.5F; return 1;
        case FMOD_DSP_TYPE_CHORUS: {
            const float chorus[] = { 0.5F, 0.5F, 0.5F, 0.5F, 40.0F, 0.8F, 0.03F, 0.0F };
            std::copy(std::begin(chorus), std::end(chorus), p);
            return 8;
        }
        case FMOD_DSP_TYPE_SFXREVERB: {
            // The room level of -10000 mutes both early and late reverb, and the dry level of 0
            // has gain 1, so a reverb left at its defaults passes its input through.
            const float reverb[] = { 0, -10000, 0, 1, 0.5F, -10000, 0.02F, 0, 0.04F, 100, 100, 5000, 0, 250 };
            std::copy(std::begin(reverb), std::end(reverb), p);
            return 14;
        }
        default: return 0;
        }
    }

    // Handles the same types as DefaultParameters; a type added to one switch needs a case in the
    // other.
    std::unique_ptr<Effect> CreateEffect(DSP_TYPE type)
    {
        switch (type)
        {
        case FMOD_DSP_TYPE_LOWPASS: return std::make_unique<FilterEffect>(false);
        case FMOD_DSP_TYPE_HIGHPASS: return std::make_unique<FilterEffect>(true);
        case FMOD_DSP_TYPE_ECHO: return std::make_unique<EchoEffect>();
        case FMOD_DSP_TYPE_DISTORTION: return std::make_unique<DistortionEffect>();
        case FMOD_DSP_TYPE_CHORUS: return std::make_unique<ChorusEffect>();
        case FMOD_DSP_TYPE_SFXREVERB: return std::make_unique<SfxReverbEffect>();
        default: return nullptr;
        }
    }

    // Replaces the coefficients only and leaves m_State alone, so it can be called between blocks
    // of a running signal. All terms are divided by a0, which lets Step do without a division.
    void Biquad::Set(double frequency, double q, int rate, bool highPass)
    {
        double w0 = 2.0 * kPi * frequency / rate;
        double cosw = std::cos(w0);
        double alpha = std::sin(w0) / (2.0 * q);
        double a0 = 1.0 + alpha;
        double b1 = highPass ? -(1.0 + cosw) : 1.0 - cosw;
        // The outer coefficients are half the size of the middle one and positive for both filter
        // kinds. At a quarter of the sample rate with q = 1, a low-pass gets 1/3, 2/3, 1/3 and a
        // high-pass 1/3, -2/3, 1/3.
        m_B0 = m_B2 = std::fabs(b1) / 2.0 / a0;
        m_B1 = b1 / a0;
        m_A1 = -2.0 * cosw / a0;
        m_A2 = (1.0 - alpha) / a0;
    }

    float Biquad::Step(int channel, float x)
    {
        // Direct form I: x1, x2, y1, y2.
        auto& s = m_State[size_t(channel)];
        double y = m_B0 * x + m_B1 * s[0] + m_B2 * s[1] - m_A1 * s[2] - m_A2 * s[3];
        // The older entry has to be moved before the newer one is overwritten.
        s[1] = s[0];
        s[0] = x;
        s[3] = s[2];
        s[2] = y;
        return float(y);
    }

    void ReverbProcessor::Configure(int rate, const ReverbSettings& settings)
    {
        // The settings struct holds nothing but floats, so a byte comparison sees no padding. A
        // member that introduces padding would make it unreliable.
        if (m_HaveConfiguration && m_Rate == rate && std::memcmp(&m_Configured, &settings, sizeof(settings)) == 0)
            return;
        // Must be worked out before the stored rate and settings are replaced. Changes other than
        // rate or density can thus leave the ringing tail in the lines.
        bool resize = m_Rate != rate || !m_HaveConfiguration || m_Configured.density != settings.density;
        m_Rate = rate;
        m_Configured = settings;
        m_HaveConfiguration = true;
        // Mutually prime lengths near 25-31 ms; density shortens them (denser echoes).
        const int base[4] = { 1116, 1277, 1422, 1617 };
        float scale = float(rate) / 44100.0F * (0.5F + 0.5F * std::clamp(settings.density, 0.0F, 100.0F) / 100.0F);
        float decay = std::max(settings.decayTime, 0.1F);
        float hfDecay = decay * std::clamp(settings.decayHFRatio, 0.1F, 2.0F);
        for (int i = 0; i < 4; ++i)
        {
            Line& line = m_Lines[size_t(i)];
            size_t length = size_t(std::max(8.0F, base[i] * scale));
            if (resize || line.buffer.size() != length)
            {
                line.buffer.assign(length, 0.0F);
                line.position = 0;
                line.lowState = 0;
            }
            // -60 dB after the decay time; the high band after its own, shorter one.
            float seconds = float(length) / float(rate);
            // Gain for one trip through the line. A line of 1116 samples at 44100 Hz lasts about
            // 25 ms; with a decay time of 1 second the gain is about 0.84, and some 40 trips add
            // up to -60 dB.
            line.feedback = std::pow(10.0F, -3.0F * seconds / decay);
            float hfGain = std::pow(10.0F, -3.0F * seconds / hfDecay) / line.feedback;
            // A high-frequency ratio above 1 would make this negative, so it is cut to 0 and acts
            // like a ratio of 1.
            line.damping = std::clamp(1.0F - hfGain, 0.0F, 0.95F);
        }
        // Holds the early and late delays together. The extra slot is for the sample being
        // written, so the ring is never empty even with both delays at 0.
        size_t preDelay =
            size_t((std::clamp(settings.reflectionsDelay, 0.0F, 0.3F) + std::clamp(settings.reverbDelay, 0.0F, 0.1F)) *
                   float(rate)) +
            1;
        if (m_PreDelay.size() != preDelay)
        {
            m_PreDelay.assign(preDelay * kBusChannels, 0.0F);
            m_PreDelayPosition = 0;
        }
        const int diffuserLengths[2] = { 142, 379 };
        for (int i = 0; i < 2; ++i)
            if (resize || m_Diffusers[size_t(i)].empty())
                m_Diffusers[size_t(i)].assign(size_t(std::max(4.0F, diffuserLengths[i] * float(rate) / 44100.0F)),
                                              0.0F);
        // One-pole low-pass whose gain at the HF reference is the room HF level.
        float hf = std::clamp(MillibelsToGain(settings.roomHF), 0.0F, 1.0F);
        m_InputLowCoefficient = 1.0F - hf;
    }

    void ReverbProcessor::Process(const float* input, float* output, unsigned int frames, int rate,
                                  const ReverbSettings& settings)
    {
        Configure(rate, settings);
        float dry = MillibelsToGain(settings.dryLevel);
        float roomGain = MillibelsToGain(settings.room);
        float early = MillibelsToGain(settings.reflections) * roomGain;
        float late = MillibelsToGain(settings.reverb) * roomGain * 0.35F;
        float diffusion = 0.7F * std::clamp(settings.diffusion, 0.0F, 100.0F) / 100.0F;
        size_t preLength = m_PreDelay.size() / kBusChannels;
        size_t earlyOffset = size_t(std::clamp(settings.reflectionsDelay, 0.0F, 0.3F) * float(rate));
        for (unsigned int i = 0; i < frames; ++i)
        {
            // Both input samples are read before either output is written, which is what lets
            // input and output be the same buffer.
            float left = input[i * 2];
            float right = input[i * 2 + 1];
            float mono = 0.5F * (left + right);
            m_InputLowState += (1.0F - m_InputLowCoefficient) * (mono - m_InputLowState);
            // A coefficient of 0, from a roomHF of 0 or more, bypasses the filter.
            float filtered = m_InputLowCoefficient > 0.0F ? m_InputLowState : mono;
            m_PreDelay[m_PreDelayPosition * 2] = filtered;
            m_PreDelay[m_PreDelayPosition * 2 + 1] = filtered;
            // Looks back earlyOffset samples from the slot just written. In a ring of 5 at
            // position 3, an offset of 2 gives (3 + 5 - 2) % 5 = 1.
            size_t earlyIndex = (m_PreDelayPosition + preLength - std::min(earlyOffset, preLength - 1)) % preLength;
            // The slot after the newest is the oldest, preLength - 1 samples back, and is also the
            // next one to be written.
            size_t lateIndex = (m_PreDelayPosition + 1) % preLength;
            float earlyOut = m_PreDelay[earlyIndex * 2];
            float x = m_PreDelay[lateIndex * 2];
            m_PreDelayPosition = lateIndex;
            // Two all-pass stages in series smear the input in time before it enters the lines.
            // Their coefficient peaks at 0.7, below the 1 at which the loop would stop decaying; a
            // diffusion of 0 turns them into plain delays.
            for (size_t d = 0; d < 2; ++d)
            {
                std::vector<float>& line = m_Diffusers[d];
                size_t& at = m_DiffuserPositions[d];
                float delayed = line[at];
                float v = x + diffusion * delayed;
                line[at] = v;
                x = delayed - diffusion * v;
                at = (at + 1) % line.size();
            }
            float taps[4];
            for (size_t l = 0; l < 4; ++l)
            {
                Line& line = m_Lines[l];
                float out = line.buffer[line.position];
                // Low-passes the line's output inside the loop, so high frequencies lose more on
                // every trip. A damping of 0 passes it unchanged.
                line.lowState += (1.0F - line.damping) * (out - line.lowState);
                taps[l] = line.lowState * line.feedback;
            }
            // Householder mixing keeps the network lossless before the feedback gains.
            float sum = 0.5F * (taps[0] + taps[1] + taps[2] + taps[3]);
            // Needs a second loop, because sum depends on all four taps. Taps of 1, 0, 0, 0 give a
            // sum of 0.5 and feed back 0.5, -0.5, -0.5, -0.5, which has the same energy.
            for (size_t l = 0; l < 4; ++l)
            {
                Line& line = m_Lines[l];
                line.buffer[line.position] = x + taps[l] - sum;
                line.position = (line.position + 1) % line.buffer.size();
            }
            // Early reflections are equal on both sides; the stereo width comes from giving each
            // side a different pair of lines.
            float wetLeft = early * earlyOut + late * (taps[0] + taps[2]);
            float wetRight = early * earlyOut + late * (taps[1] + taps[3]);
            output[i * 2] = left * dry + wetLeft;
            output[i * 2 + 1] = right * dry + wetRight;
        }
    }
}
