#pragma once
#include "Platform/AudioKit/AudioKit.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Utilities/LinkedList.h"
#include "math/Vector3.h"
#include <map>
#include <memory>
#include <string>
#include <vector>

class AudioSource;
class AudioListener;
class AudioReverbZone;
class AudioClip;
namespace Ziruz
{
    class Component;
    class GameObject;
}
using Ziruz::GameObject;
class ScriptSampleBuffers;
class WWW;

typedef ListNode<AudioSource> AudioSourceNode;
typedef ListNode<AudioListener> AudioListenerNode;
typedef ListNode<AudioReverbZone> AudioReverbZoneNode;

// How a source or listener derives its velocity: resolved once from automatic, then fixed.
enum AudioVelocityUpdateMode
{
    kVelocityUpdateAuto = 0,
    kVelocityUpdateFixed = 1,
    kVelocityUpdateDynamic = 2,
};

// The component's world position; the origin without a transform.
Vector3f GetWorldPosition(const Ziruz::Component& component);

// Logs a kit failure with the kit's text for it; true when the result is success.
bool CheckFMODResult(FMOD::RESULT result, const char* file, int line, int instanceID = 0);
#define FMOD_CHECK(call, file) CheckFMODResult((call), (file), __LINE__)

inline FMOD::VECTOR ToKit(const Vector3f& v) { return { v.x, v.y, v.z }; }

// The global manager of sound (manager slot 3): starts and stops the kit with the project's settings,
// owns the master and ignore-volume groups every channel ends in, keeps the registries of sources,
// listeners, delayed starts and reverb zones, and drives them from the player loop. Microphone
// recording lives here too. Main thread only; the kit's threads call only the rolloff callback.
class AudioManager : public GlobalGameManager
{
    REGISTER_DERIVED_CLASS(AudioManager, GlobalGameManager, kAudioManagerClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    AudioManager(MemoryLabel memoryLabel, ObjectCreationMode mode);

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    // The player loop's hooks: the per-frame update after the late updates, and the fixed step.
    void FrameUpdate() override { Update(); }
    void FixedUpdate() override;
    void Update();

    bool InitFMOD();
    void CloseFMOD();
    void ReloadFMODSounds();
    bool IsAudioRunning() const { return m_FMODSystem != nullptr && m_Running; }
    FMOD::System* GetFMODSystem() const { return m_FMODSystem; }
    FMOD::ChannelGroup GetMasterGroup() const { return m_MasterGroup; }
    FMOD::ChannelGroup GetIgnoreVolumeGroup() const { return m_IgnoreVolumeGroup; }
    ScriptSampleBuffers* GetScriptSampleBuffers() const { return m_ScriptSampleBuffers.get(); }

    // Registries.
    void AddSource(AudioSource& source);
    void RemoveSource(AudioSource& source);
    void ScheduleSource(AudioSource& source, uint64_t delay);
    // Leaving a list needs no manager: the nodes unlink themselves.
    void AddListener(AudioListenerNode& node);
    void AddReverbZone(AudioReverbZoneNode& node);
    AudioListener* GetFirstListener();
    // 1 (fixed step) when the game object or an ancestor has a rigid body, else 2 (every frame).
    static int GetAutomaticUpdateMode(GameObject& gameObject);
    void UpdateListener(const Vector3f& position, const Vector3f& velocity, const Vector3f& up,
                        const Vector3f& forward);

    // Settings and state.
    void SetPause(bool paused);
    bool GetPause() const { return m_IsPaused; }
    void SetVolume(float volume);
    float GetVolume() const { return m_ListenerVolume; }
    void SetSpeakerMode(int mode);
    int GetSpeakerMode() const { return m_DefaultSpeakerMode; }
    int GetDriverSpeakerModeCaps() const { return m_DriverSpeakerModeCaps; }
    int GetOutputSampleRate() const;
    // Each restarts the kit with the new setting (nothing when it is the current one); a setting the
    // kit refuses is logged and the kit restarts as it was.
    void SetOutputSampleRate(int rate);
    void SetDSPBufferSize(int length, int count);
    void GetDSPBufferSize(int* length, int* count) const;
    float GetRolloffScale() const { return m_RolloffScale; }
    void SetRolloffScale(float scale) { m_RolloffScale = scale; }
    void SetDSPBufferSizeSetting(int length) { m_DSPBufferSize = length; }

    // Sound creation.
    FMOD::Sound CreateFMODSound(const char* nameOrData, FMOD::CREATESOUNDEXINFO info, FMOD::MODE mode, bool hardware);
    // A sound over a download's bytes, decoded as they arrive when stream is set.
    FMOD::Sound CreateFMODSoundFromWWW(WWW& download, bool is3D, int type, int format, int frequency, int channels,
                                       bool stream);
    FMOD::Channel PlaySound(FMOD::Sound sound, bool paused);

    // Microphone recording, devices by name.
    std::vector<std::string> GetRecordDevices();
    int GetMicrophoneDeviceID(const std::string& name);
    AudioClip* StartRecording(int deviceID, bool loop, int lengthSeconds, int frequency);
    void EndRecording(int deviceID);
    bool IsRecording(int deviceID);
    unsigned int GetRecordPosition(int deviceID);
    void GetRecordDeviceCaps(int deviceID, int* minFrequency, int* maxFrequency);

protected:
    ~AudioManager() override;

private:
    float m_Volume;
    float m_RolloffScale;
    float m_SpeedOfSound;
    float m_DopplerFactor;
    int m_DefaultSpeakerMode;
    int m_DSPBufferSize;
    int m_DSPBufferCount;

    float m_ListenerVolume;
    bool m_IsPaused;
    bool m_Running;
    List<AudioSource> m_Sources;
    List<AudioSource> m_PausedSources;
    List<AudioSource> m_ScheduledSources;
    List<AudioListener> m_Listeners;
    List<AudioReverbZone> m_ReverbZones;
    std::map<std::string, int> m_MicrophoneDevices;
    FMOD::System* m_FMODSystem;
    FMOD::ChannelGroup m_MasterGroup;
    FMOD::ChannelGroup m_IgnoreVolumeGroup;
    int m_ActiveSpeakerMode;
    unsigned int m_DriverCaps;
    int m_DriverSpeakerModeCaps;
    std::unique_ptr<ScriptSampleBuffers> m_ScriptSampleBuffers;
};

// Null while no audio manager is loaded; every audio component then skips its kit calls.
AudioManager* GetAudioManagerPtr();
