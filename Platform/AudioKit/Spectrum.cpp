#include "Platform/AudioKit/KitState.h"
#include <cmath>
#include <complex>
#include <numbers>

namespace FMOD
{
    namespace detail
    {
        namespace
        {
            float Window(DSP_FFT_WINDOW window, size_t i, size_t n)
            {
                double x = double(i) / double(n - 1);
                double tau = 2.0 * std::numbers::pi;
                switch (window)
                {
                case FMOD_DSP_FFT_WINDOW_TRIANGLE: return float(1.0 - std::fabs(2.0 * x - 1.0));
                case FMOD_DSP_FFT_WINDOW_HAMMING: return float(0.54 - 0.46 * std::cos(tau * x));
                case FMOD_DSP_FFT_WINDOW_HANNING: return float(0.5 - 0.5 * std::cos(tau * x));
                case FMOD_DSP_FFT_WINDOW_BLACKMAN:
                    return float(0.42 - 0.5 * std::cos(tau * x) + 0.08 * std::cos(2 * tau * x));
                case FMOD_DSP_FFT_WINDOW_BLACKMANHARRIS:
                    return float(0.35875 - 0.48829 * std::cos(tau * x) + 0.14128 * std::cos(2 * tau * x) -
                                 0.01168 * std::cos(3 * tau * x));
                default: return 1.0F;
                }
            }

            // In-place radix-2 transform; size is a power of two.
            void Transform(std::vector<std::complex<double>>& data)
            {
                size_t n = data.size();
                for (size_t i = 1, j = 0; i < n; ++i)
                {
                    size_t bit = n >> 1;
                    for (; (j & bit) != 0; bit >>= 1)
                        j ^= bit;
                    j ^= bit;
                    if (i < j)
                        std::swap(data[i], data[j]);
                }
                for (size_t length = 2; length <= n; length <<= 1)
                {
                    std::complex<double> step = std::polar(1.0, -2.0 * std::numbers::pi / double(length));
                    for (size_t start = 0; start < n; start += length)
                    {
                        std::complex<double> w = 1.0;
                        for (size_t k = 0; k < length / 2; ++k)
                        {
                            std::complex<double> odd = w * data[start + k + length / 2];
                            data[start + k + length / 2] = data[start + k] - odd;
                            data[start + k] += odd;
                            w *= step;
                        }
                    }
                }
            }
        }

        RESULT ComputeSpectrum(const History& history, float* spectrum, int numvalues, int channel,
                               DSP_FFT_WINDOW window)
        {
            if (spectrum == nullptr || numvalues < 64 || numvalues > kMaxSpectrumLength ||
                (numvalues & (numvalues - 1)) != 0 || channel < 0 || channel >= kBusChannels ||
                window < FMOD_DSP_FFT_WINDOW_RECT || window > FMOD_DSP_FFT_WINDOW_BLACKMANHARRIS)
                return FMOD_ERR_INVALID_PARAM;
            size_t n = size_t(numvalues) * 2;
            std::vector<float> samples(n);
            history.Copy(samples.data(), int(n), channel);
            std::vector<std::complex<double>> data(n);
            for (size_t i = 0; i < n; ++i)
                data[i] = samples[i] * Window(window, i, n);
            Transform(data);
            // A full-scale sine at a bin's frequency reads 1 with the rectangular window.
            for (int k = 0; k < numvalues; ++k)
                spectrum[k] = float(std::abs(data[size_t(k)]) * 2.0 / double(n));
            return FMOD_OK;
        }
    }

    const char* ErrorString(RESULT result)
    {
        switch (result)
        {
        case FMOD_OK: return "No errors.";
        case FMOD_ERR_CHANNEL_ALLOC: return "Error trying to allocate a channel.";
        case FMOD_ERR_FILE_BAD: return "Error loading file.";
        case FMOD_ERR_FILE_COULDNOTSEEK: return "Couldn't perform seek operation.";
        case FMOD_ERR_FILE_EOF: return "End of file unexpectedly reached while trying to read essential data.";
        case FMOD_ERR_FILE_NOTFOUND: return "File not found.";
        case FMOD_ERR_FORMAT: return "Unsupported file or audio format.";
        case FMOD_ERR_INITIALIZED: return "Cannot call this command after System::init.";
        case FMOD_ERR_INVALID_HANDLE: return "An invalid object handle was used.";
        case FMOD_ERR_INVALID_PARAM: return "An invalid parameter was passed to this function.";
        case FMOD_ERR_MEMORY: return "Not enough memory or resources.";
        case FMOD_ERR_NOTREADY: return "Operation could not be performed because specified sound is not ready.";
        case FMOD_ERR_OUTPUT_INIT: return "Error initializing output device.";
        case FMOD_ERR_RECORD: return "An error occurred trying to initialize the recording device.";
        case FMOD_ERR_UNINITIALIZED: return "This command failed because System::init was not called.";
        case FMOD_ERR_UNSUPPORTED: return "A command issued was not supported by this object.";
        default: return "Unknown error.";
        }
    }
}
