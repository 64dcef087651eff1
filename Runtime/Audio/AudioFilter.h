#pragma once
#include "Platform/AudioKit/AudioKit.h"
#include "Runtime/Audio/AudioCurve.h"
#include "Runtime/GameCode/Behaviour.h"
#include <initializer_list>
#include <vector>

// The built-in filters: each puts one kit unit into the sound of its game object. A source moves the
// units onto its wet group in component order, a listener onto the master group; the filter owns its
// unit, keeps its bypass in step with the enabled state, and pushes its fields whenever they change.
class AudioFilter : public Behaviour
{
    REGISTER_DERIVED_CLASS(AudioFilter, Behaviour, kAudioFilterClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    AudioFilter(MemoryLabel memoryLabel, ObjectCreationMode mode, FMOD::DSP_TYPE type);

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    void Init();
    FMOD::DSP GetDSP();
    void Cleanup();
    // Pushes the fields to the unit, when there is one.
    virtual void Update() override = 0;

    // The units of a game object's filters and script filters in component order; with create, the
    // missing ones are made.
    static std::vector<FMOD::DSP> CollectFilterDSPs(GameObject& gameObject, bool create);
    // Releases the units of every filter and script filter on the game object.
    static void CleanupFiltersOf(GameObject* gameObject);

protected:
    ~AudioFilter() override;
    // Sets the unit's parameters in index order, when there is a unit.
    void PushParameters(std::initializer_list<float> values);
    FMOD::DSP m_DSP;

private:
    FMOD::DSP_TYPE m_DSPType;
};

#define ZIRUZ_AUDIO_FILTER(TYPE)                                \
    REGISTER_DERIVED_CLASS(TYPE, AudioFilter, k##TYPE##ClassID) \
    DECLARE_OBJECT_SERIALIZE()                                  \
public:                                                         \
    TYPE(MemoryLabel memoryLabel, ObjectCreationMode mode);     \
    void Update() override;                                     \
    void Reset() override;                                      \
    void CheckConsistency() override;                           \
                                                                \
protected:                                                      \
    ~TYPE() override {}                                         \
                                                                \
public:

class AudioChorusFilter : public AudioFilter
{
    ZIRUZ_AUDIO_FILTER(AudioChorusFilter)
    float m_DryMix, m_WetMix1, m_WetMix2, m_WetMix3, m_Delay, m_Rate, m_Depth, m_FeedBack;
};

class AudioDistortionFilter : public AudioFilter
{
    ZIRUZ_AUDIO_FILTER(AudioDistortionFilter)
    float m_DistortionLevel;
};

class AudioEchoFilter : public AudioFilter
{
    ZIRUZ_AUDIO_FILTER(AudioEchoFilter)
    unsigned int m_Delay;
    float m_DecayRatio, m_WetMix, m_DryMix;
};

class AudioHighPassFilter : public AudioFilter
{
    ZIRUZ_AUDIO_FILTER(AudioHighPassFilter)
    float m_CutoffFrequency, m_HighpassResonanceQ;
};

// The highest cutoff a pass filter takes, in hertz.
constexpr float kMaxFilterCutoff = 22000.0F;

class AudioLowPassFilter : public AudioFilter
{
    ZIRUZ_AUDIO_FILTER(AudioLowPassFilter)
    float m_CutoffFrequency, m_LowpassResonanceQ;
    AnimationCurveFloat lowpassLevelCustomCurve;
};

class AudioReverbFilter : public AudioFilter
{
    ZIRUZ_AUDIO_FILTER(AudioReverbFilter)
    // Copies the selected preset's values into the fields it covers (presets 0 to 26).
    void ApplyPreset();
    float m_DryLevel, m_Room, m_RoomHF, m_RoomRolloff, m_DecayTime, m_DecayHFRatio, m_ReflectionsLevel, m_ReverbLevel,
        m_ReverbDelay, m_Diffusion, m_Density, m_HFReference, m_RoomLF, m_LFReference, m_ReflectionsDelay;
    int m_ReverbPreset;
};
