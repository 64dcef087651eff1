/*
 * Lists the kit's record drivers under unique names and records one of them into a sound the kit
 * writes to, wrapped in a clip. GetRecordDevices fills m_MicrophoneDevices, the name-to-index map
 * that GetMicrophoneDeviceID searches, and the index found there is the deviceID the other methods
 * take. StartRecording validates its input, picks a sample format, creates the sound and starts
 * the driver before it makes a clip. The remaining methods are thin queries and a stop on the same
 * driver index.
 */
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Misc/LevelPersistence.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/UserAuthorizationManager.h"

// Microphone recording: the kit's record drivers by name, recorded into a clip sources can play.
namespace
{
    const char* const kAudioManagerRecordingFile = "Runtime/Audio/AudioManagerRecording";

    // Asked only before listing and starting. Stopping and the queries need just a running kit, so
    // a recording can still be ended when the authorization is gone.
    bool MayRecord(const AudioManager& manager)
    {
        return manager.IsAudioRunning() &&
               GetUserAuthorizationManager().HasUserAuthorization(UserAuthorizationManager::kMicrophone);
    }

    // The message has to name the failed step, because the line logged here is the same for every
    // caller. Text beyond 255 characters is cut off.
    void LogRecordFailure(const char* message, FMOD::RESULT result)
    {
        char text[256];
        std::snprintf(text, sizeof(text), "%s. result=%d (%s)", message, int(result), FMOD::ErrorString(result));
        ErrorStringAt(text, kAudioManagerRecordingFile, __LINE__);
    }
}

std::vector<std::string> AudioManager::GetRecordDevices()
{
    // Cleared before the permission check, so a refused call leaves no old indices behind for
    // GetMicrophoneDeviceID.
    m_MicrophoneDevices.clear();
    std::vector<std::string> names;
    if (!MayRecord(*this))
        return names;
    int count = 0;
    if (m_FMODSystem->getRecordNumDrivers(&count) != FMOD::FMOD_OK || count <= 0)
        return names;
    for (int i = 0; i < count; ++i)
    {
        char buffer[256] = {};
        m_FMODSystem->getRecordDriverInfo(i, buffer, 255);
        std::string name = buffer;
        // Equal driver names get a number so each stays a distinct key: three drivers called "Mic"
        // become "Mic", "Mic 1" and "Mic 2", mapped to their own indices.
        for (int suffix = 1; m_MicrophoneDevices.count(name) != 0; ++suffix)
            name = std::string(buffer) + " " + std::to_string(suffix);
        names.push_back(name);
        m_MicrophoneDevices[name] = i;
    }
    return names;
}

// Enumerates only while the map is empty; a filled map is not refreshed here. An unknown name
// yields 0, the same value as the first driver's index.
int AudioManager::GetMicrophoneDeviceID(const std::string& name)
{
    if (m_MicrophoneDevices.empty())
        GetRecordDevices();
    auto found = m_MicrophoneDevices.find(name);
    return found != m_MicrophoneDevices.end() ? found->second : 0;
}

AudioClip* AudioManager::StartRecording(int deviceID, bool loop, int lengthSeconds, int frequency)
{
    if (!MayRecord(*this))
        return nullptr;
    if (lengthSeconds <= 0)
    {
        ErrorStringAt("Length of the recording must be greater than zero (0)", kAudioManagerRecordingFile, __LINE__);
        return nullptr;
    }
    if (frequency <= 0)
    {
        ErrorStringAt("Frequency must be greater than zero (0)", kAudioManagerRecordingFile, __LINE__);
        return nullptr;
    }
    unsigned int caps = 0;
    FMOD::RESULT result = m_FMODSystem->getRecordDriverCaps(deviceID, &caps, nullptr, nullptr);
    if (result != FMOD::FMOD_OK)
    {
        LogRecordFailure("Failed to get record driver caps", result);
        return nullptr;
    }
    // In order of preference, since the first format the driver reports wins: a driver with both
    // PCM8 and PCMFLOAT records in PCM8. bytes is the size of one sample and must match its
    // format, as the buffer length is computed from it.
    struct
    {
        unsigned int bit;
        FMOD::SOUND_FORMAT format;
        int bytes;
    } const formats[] = {
        { FMOD::FMOD_CAPS_OUTPUT_FORMAT_PCM16, FMOD::FMOD_SOUND_FORMAT_PCM16, 2 },
        { FMOD::FMOD_CAPS_OUTPUT_FORMAT_PCM8, FMOD::FMOD_SOUND_FORMAT_PCM8, 1 },
        { FMOD::FMOD_CAPS_OUTPUT_FORMAT_PCM24, FMOD::FMOD_SOUND_FORMAT_PCM24, 3 },
        { FMOD::FMOD_CAPS_OUTPUT_FORMAT_PCM32, FMOD::FMOD_SOUND_FORMAT_PCM32, 4 },
        { FMOD::FMOD_CAPS_OUTPUT_FORMAT_PCMFLOAT, FMOD::FMOD_SOUND_FORMAT_PCMFLOAT, 4 },
    };
    // Stays in force when the driver reports none of the listed formats.
    FMOD::SOUND_FORMAT format = FMOD::FMOD_SOUND_FORMAT_PCM16;
    int bytes = 2;
    for (const auto& f : formats)
        if ((caps & f.bit) != 0)
        {
            format = f.format;
            bytes = f.bytes;
            break;
        }
    FMOD::CREATESOUNDEXINFO info = {};
    info.cbsize = sizeof(info);
    info.numchannels = 1;
    info.format = format;
    info.defaultfrequency = frequency;
    // In 64 bits: a long recording at a high rate must not wrap the byte count.
    uint64_t length = uint64_t(lengthSeconds) * uint64_t(frequency) * uint64_t(bytes);
    // At 44100 Hz in PCM16 a second takes 88200 bytes, so 24347 seconds still pass and 24348 are
    // refused.
    if (length > 0x7FFFFFFFU)
    {
        LogRecordFailure("Failed to create sound clip for recording", FMOD::FMOD_ERR_MEMORY);
        return nullptr;
    }
    info.length = unsigned(length);
    FMOD::Sound sound;
    result =
        m_FMODSystem->createSound(nullptr, FMOD::FMOD_2D | FMOD::FMOD_SOFTWARE | FMOD::FMOD_OPENUSER, &info, &sound);
    if (result != FMOD::FMOD_OK)
    {
        LogRecordFailure("Failed to create sound clip for recording", result);
        return nullptr;
    }
    result = m_FMODSystem->recordStart(deviceID, sound, loop);
    if (result != FMOD::FMOD_OK)
    {
        LogRecordFailure("Starting Microphone failed", result);
        return nullptr;
    }
    // Made only once the driver is recording, so no failure above leaves a clip object behind.
    auto* clip = static_cast<AudioClip*>(Object::Produce(AudioClip::kClassID));
    clip->InitWithSound(sound);
    clip->SetName("Microphone");
    DontDestroyOnLoad(clip);
    return clip;
}

void AudioManager::EndRecording(int deviceID)
{
    if (IsAudioRunning())
        m_FMODSystem->recordStop(deviceID);
}

bool AudioManager::IsRecording(int deviceID)
{
    bool recording = false;
    if (IsAudioRunning())
        m_FMODSystem->isRecording(deviceID, &recording);
    return recording;
}

unsigned int AudioManager::GetRecordPosition(int deviceID)
{
    unsigned int position = 0;
    if (IsAudioRunning())
        m_FMODSystem->getRecordPosition(deviceID, &position);
    return position;
}

// Without a running kit both outputs keep what the caller put in them.
void AudioManager::GetRecordDeviceCaps(int deviceID, int* minFrequency, int* maxFrequency)
{
    if (IsAudioRunning())
        m_FMODSystem->getRecordDriverCaps(deviceID, nullptr, minFrequency, maxFrequency);
}
