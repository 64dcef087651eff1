/*
 * Declares the component through which a game object plays sound. Update and FixedUpdate both lead
 * to UpdateSource, and m_VelocityUpdateMode decides which of the two does the work. UpdateSource
 * moves the main channel and the one-shots through UpdateChannel3D, which reads the distances and
 * curves the properties expose. The manager reaches a source through its two nodes, its scheduled
 * delay and its channel.
 */
#pragma once
#include "Platform/AudioKit/AudioKit.h"
#include "Runtime/Audio/AudioCurve.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "math/Vector3.h"
#include <vector>

class AudioClip;

// Plays its clip on one main channel and any number of one-shots, each positioned in 3D and attenuated
// by distance every frame, through two groups of its own ("Wet Group" carries the filters of its game
// object, "Dry Group" bypasses them). Without a clip it can play a script filter as its signal.
// Main thread only; the kit's mixer thread calls GetRolloffVolume.
class AudioSource : public AudioBehaviour
{
    REGISTER_DERIVED_CLASS(AudioSource, AudioBehaviour, kAudioSourceClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    // The mode is kept as a plain int, and GetRolloffVolume answers 1 for a value outside these
    // three.
    enum RolloffMode
    {
        kRolloffLogarithmic = 0,
        kRolloffLinear = 1,
        kRolloffCustom = 2,
    };

    // One playing one-shot. The record is held by raw pointer in m_OneShots, and UpdateSource
    // deletes it once its channel has ended.
    struct OneShot
    {
        FMOD::Channel channel;
        AudioClip* clip = nullptr;
        float volumeScale = 1;
        AudioSource* source = nullptr;
    };

    AudioSource(MemoryLabel memoryLabel, ObjectCreationMode mode);
    static void InitializeClass();

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void Deactivate(DeactivateOperation operation) override;
    void Update() override;
    void FixedUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // delay: output samples after the next manager update.
    void Play(uint64_t delay = 0);
    void PlayOneShot(AudioClip& clip, float volumeScale = 1.0F);
    void Stop();
    void Pause();
    bool IsPlaying() const;
    void PauseOneShots();
    void UnpauseOneShots();
    void Cleanup();
    void ApplyFilters();

    static AudioSource* FromChannel(FMOD::Channel channel);
    float GetRolloffVolume(float distance) const;

    // The scripts' properties.
    AudioClip* GetAudioClip() const;
    void SetAudioClip(AudioClip* clip);
    float GetVolume() const { return m_Volume; }
    void SetVolume(float volume);
    float GetPitch() const { return m_Pitch; }
    void SetPitch(float pitch);
    bool GetLoop() const { return m_Loop; }
    void SetLoop(bool loop);
    bool GetMute() const { return m_Mute; }
    void SetMute(bool mute);
    int GetPriority() const { return m_Priority; }
    void SetPriority(int priority);
    float GetDopplerLevel() const { return m_DopplerLevel; }
    void SetDopplerLevel(float level);
    float GetMinDistance() const { return m_MinDistance; }
    void SetMinDistance(float distance);
    float GetMaxDistance() const { return m_MaxDistance; }
    void SetMaxDistance(float distance);
    float GetPan() const { return m_Pan2D; }
    void SetPan(float pan);
    int GetRolloffMode() const { return m_RolloffMode; }
    // Storing is enough: GetRolloffVolume reads the mode afresh on each call, so no channel has to
    // be touched.
    void SetRolloffMode(int mode) { m_RolloffMode = mode; }
    bool GetBypassEffects() const { return m_BypassEffects; }
    void SetBypassEffects(bool bypass);
    bool GetIgnoreListenerVolume() const { return m_IgnoreListenerVolume; }
    void SetIgnoreListenerVolume(bool ignore);
    bool GetPlayOnAwake() const { return m_PlayOnAwake; }
    void SetPlayOnAwake(bool play) { m_PlayOnAwake = play; }
    int GetVelocityUpdateMode() const { return m_VelocityUpdateMode; }
    // Setting kVelocityUpdateAuto makes the next update choose again. The choice overwrites the
    // member, so the getter then returns the chosen mode.
    void SetVelocityUpdateMode(int mode) { m_VelocityUpdateMode = mode; }
    float GetPanLevel() const;
    void SetPanLevel(float level);
    float GetSpread() const;
    // Takes degrees, while the spread curve holds fractions of a full circle: a curve value of
    // 0.25 is sent to the channel as 90 degrees.
    void SetSpread(float degrees);
    double GetTime() const;
    void SetTime(double seconds);
    unsigned int GetTimeSamples() const;
    void SetTimeSamples(unsigned int samples);
    // Hands out the curve itself, not a copy. It is evaluated at distance divided by
    // m_MaxDistance, so 1 on its time axis is the maximum distance.
    AnimationCurveFloat& GetRolloffCurve() { return m_RolloffCustomCurve; }
    AnimationCurveFloat& GetPanLevelCurve() { return m_PanLevelCustomCurve; }
    AnimationCurveFloat& GetSpreadCurve() { return m_SpreadCustomCurve; }

    // The manager's view.
    AudioSourceNode& GetMainNode() { return m_Node; }
    AudioSourceNode& GetScheduledNode() { return m_ScheduledNode; }
    uint64_t GetScheduledDelay() const { return m_ScheduledDelay; }
    void SetScheduledDelay(uint64_t delay) { m_ScheduledDelay = delay; }
    FMOD::Channel GetChannel() const { return m_Channel; }
    // The stored flag, not the channel's own state; UpdateSource asks the channel instead.
    bool IsPausedFlag() const { return m_Paused; }
    // The records stay the source's own. Do not keep a pointer across an update, which may delete
    // the record.
    const std::vector<OneShot*>& GetOneShots() const { return m_OneShots; }

protected:
    // Protected, so outside code cannot delete a source directly.
    ~AudioSource() override;

private:
    void SetupGroups();
    void ReleaseGroups();
    void ApplyChannelGroup(FMOD::Channel channel);
    void ApplyCachedParameters();
    // Applies f to the main channel and to every one-shot's (with its record, null for the main one).
    template<class F>
    void ForEachChannel(F&& f);
    void ResolveUpdateMode();
    void UpdateSource();
    // Returns false when the channel is empty or its handle is no longer valid, which makes
    // UpdateSource drop a one-shot.
    bool UpdateChannel3D(FMOD::Channel channel);
    void WarnIfDisabled();

    PPtr<AudioClip> m_AudioClip;
    bool m_PlayOnAwake;
    float m_Volume;
    float m_Pitch;
    bool m_Loop;
    bool m_Mute;
    int m_Priority;
    float m_DopplerLevel;
    // Under logarithmic rolloff the gain is full up to here and then falls as minimum over
    // distance.
    float m_MinDistance;
    // Ends the linear rolloff at silence and also scales the distance for the curves.
    float m_MaxDistance;
    float m_Pan2D;
    int m_RolloffMode;
    bool m_BypassEffects;
    AnimationCurveFloat m_RolloffCustomCurve;
    AnimationCurveFloat m_PanLevelCustomCurve;
    AnimationCurveFloat m_SpreadCustomCurve;

    // Empty when nothing is attached; UpdateSource empties it when the kit reports the handle
    // invalid.
    FMOD::Channel m_Channel;
    // Owning pointers: whoever erases an entry must delete its record too.
    std::vector<OneShot*> m_OneShots;
    FMOD::ChannelGroup m_DryGroup;
    FMOD::ChannelGroup m_WetGroup;
    bool m_IgnoreListenerVolume;
    int m_VelocityUpdateMode;
    unsigned int m_SamplePosition;
    bool m_Paused;
    Vector3f m_LastPosition;
    FMOD::DSP m_PlayingDSP;
    float m_ConeInside, m_ConeOutside, m_ConeOutsideVolume;
    AudioSourceNode m_Node;
    AudioSourceNode m_ScheduledNode;
    uint64_t m_ScheduledDelay;
};
