#include "Platform/AudioKit/KitState.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

// Recording into a sample: from an SDL2 capture device, or from the kit's test tone when the machine
// has none, which the mixer writes block by block at the sound's frequency.
namespace FMOD
{
    using detail::Kit;

    namespace
    {
        const char* const kTestToneName = "Test Tone Input";
        const double kTestToneFrequency = 440.0;
        const float kTestToneLevel = 0.5F;
        const int kMinRecordFrequency = 8000;
        const int kMaxRecordFrequency = 48000;
    }

    void detail::Kit::EnumerateRecordDrivers()
    {
        for (const Recording& recording : recordings)
            if (recording.sound != 0)
                return;
        recordDrivers.clear();
        int count = CountCaptureDevices();
        for (int i = 0; i < count; ++i)
        {
            const char* name = CaptureDeviceName(i);
            recordDrivers.push_back({ name != nullptr ? name : "", i });
        }
        if (recordDrivers.empty())
            recordDrivers.push_back({ kTestToneName, -1 });
        recordings.assign(recordDrivers.size(), Recording());
        for (Recording& recording : recordings)
            recording.kit = this;
    }

    void detail::Kit::WriteRecorded(Recording& recording, const float* samples, size_t count)
    {
        SoundState* sound = sounds.Get(recording.sound);
        if (sound == nullptr || sound->frames == 0)
            return;
        size_t frameBytes = size_t(sound->format.BytesPerFrame());
        int channels = sound->format.channels;
        std::vector<float> frame(static_cast<size_t>(channels));
        for (size_t i = 0; i < count; ++i)
        {
            uint64_t at = uint64_t(recording.position);
            if (at >= sound->frames)
            {
                if (!recording.loop)
                {
                    StopRecording(recording);
                    return;
                }
                recording.position -= double(sound->frames);
                at = uint64_t(recording.position);
            }
            std::fill(frame.begin(), frame.end(), samples[i]);
            ConvertFromFloatClamped(frame.data(), sound->format.format, frame.size(),
                                    sound->bytes.data() + at * frameBytes);
            recording.position += 1.0;
        }
    }

    void detail::Kit::StopRecording(Recording& recording)
    {
        CloseCaptureDevice(recording.sdlDevice);
        Kit* owner = recording.kit;
        recording = Recording();
        recording.kit = owner;
    }

    void detail::Kit::RecordBlock(unsigned int outputFrames)
    {
        for (size_t i = 0; i < recordings.size() && i < recordDrivers.size(); ++i)
        {
            Recording& recording = recordings[i];
            SoundState* sound = sounds.Get(recording.sound);
            if (sound == nullptr || recordDrivers[i].deviceIndex >= 0)
                continue;
            double rate = sound->frequency;
            double start = recording.tonePhase;
            double end = start + double(outputFrames) * rate / double(sampleRate);
            size_t count = size_t(std::floor(end) - std::floor(start));
            std::vector<float> tone(count);
            for (size_t n = 0; n < count; ++n)
                tone[n] = kTestToneLevel * float(std::sin(2.0 * std::numbers::pi * kTestToneFrequency *
                                                          (std::floor(start) + double(n)) / rate));
            recording.tonePhase = end;
            WriteRecorded(recording, tone.data(), tone.size());
        }
    }

    RESULT System::getRecordNumDrivers(int* count)
    {
        if (count == nullptr)
            return FMOD_ERR_INVALID_PARAM;
        std::lock_guard<std::recursive_mutex> guard(m_Kit->lock);
        if (!m_Kit->initialized)
            return FMOD_ERR_UNINITIALIZED;
        m_Kit->EnumerateRecordDrivers();
        *count = int(m_Kit->recordDrivers.size());
        return FMOD_OK;
    }

    RESULT System::getRecordDriverInfo(int id, char* name, int nameLength)
    {
        std::lock_guard<std::recursive_mutex> guard(m_Kit->lock);
        if (id < 0 || id >= int(m_Kit->recordDrivers.size()) || name == nullptr || nameLength <= 0)
            return FMOD_ERR_INVALID_PARAM;
        const std::string& text = m_Kit->recordDrivers[size_t(id)].name;
        size_t count = std::min(text.size(), size_t(nameLength - 1));
        std::memcpy(name, text.data(), count);
        name[count] = '\0';
        return FMOD_OK;
    }

    RESULT System::getRecordDriverCaps(int id, unsigned int* caps, int* minFrequency, int* maxFrequency)
    {
        std::lock_guard<std::recursive_mutex> guard(m_Kit->lock);
        if (id < 0 || id >= int(m_Kit->recordDrivers.size()))
            return FMOD_ERR_INVALID_PARAM;
        if (caps != nullptr)
            *caps = FMOD_CAPS_OUTPUT_FORMAT_PCM16;
        if (minFrequency != nullptr)
            *minFrequency = kMinRecordFrequency;
        if (maxFrequency != nullptr)
            *maxFrequency = kMaxRecordFrequency;
        return FMOD_OK;
    }

    RESULT System::recordStart(int id, Sound sound, bool loop)
    {
        std::lock_guard<std::recursive_mutex> guard(m_Kit->lock);
        if (id < 0 || id >= int(m_Kit->recordDrivers.size()))
            return FMOD_ERR_INVALID_PARAM;
        detail::SoundState* state = m_Kit->sounds.Get(Kit::IdOf(sound));
        if (state == nullptr || Kit::KitOf(sound) != m_Kit)
            return FMOD_ERR_INVALID_HANDLE;
        if (state->IsStream() || state->frames == 0)
            return FMOD_ERR_INVALID_PARAM;
        detail::Recording& recording = m_Kit->recordings[size_t(id)];
        m_Kit->StopRecording(recording);
        recording.sound = Kit::IdOf(sound);
        recording.loop = loop;
        int device = m_Kit->recordDrivers[size_t(id)].deviceIndex;
        if (device >= 0)
        {
            recording.sdlDevice = detail::OpenCaptureDevice(recording, device, int(state->frequency));
            if (recording.sdlDevice == 0)
            {
                m_Kit->StopRecording(recording);
                return FMOD_ERR_RECORD;
            }
        }
        return FMOD_OK;
    }

    RESULT System::recordStop(int id)
    {
        std::lock_guard<std::recursive_mutex> guard(m_Kit->lock);
        if (id < 0 || id >= int(m_Kit->recordings.size()))
            return FMOD_ERR_INVALID_PARAM;
        m_Kit->StopRecording(m_Kit->recordings[size_t(id)]);
        return FMOD_OK;
    }

    RESULT System::isRecording(int id, bool* recording)
    {
        std::lock_guard<std::recursive_mutex> guard(m_Kit->lock);
        if (recording == nullptr || id < 0 || id >= int(m_Kit->recordings.size()))
            return FMOD_ERR_INVALID_PARAM;
        *recording = m_Kit->recordings[size_t(id)].sound != 0;
        return FMOD_OK;
    }

    RESULT System::getRecordPosition(int id, unsigned int* position)
    {
        std::lock_guard<std::recursive_mutex> guard(m_Kit->lock);
        if (position == nullptr || id < 0 || id >= int(m_Kit->recordings.size()))
            return FMOD_ERR_INVALID_PARAM;
        *position = unsigned(m_Kit->recordings[size_t(id)].position);
        return FMOD_OK;
    }
}
