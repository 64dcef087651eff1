/*
 * Turns filter components into kit units and sends the components' fields to them as parameters.
 * The base class holds one unit handle, filled on demand because the kit may not be running, and
 * uses bypass to switch the unit on and off. Each concrete filter adds its defaults, its ranges
 * and an Update that sends its fields by parameter number. CollectFilterDSPs gathers the units of
 * a game object, script filters included, and CleanupFiltersOf releases them.
 */
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include <algorithm>

IMPLEMENT_ABSTRACT_CLASS(AudioFilter)
IMPLEMENT_OBJECT_SERIALIZE(AudioFilter)
IMPLEMENT_CLASS(AudioChorusFilter)
IMPLEMENT_OBJECT_SERIALIZE(AudioChorusFilter)
IMPLEMENT_CLASS(AudioDistortionFilter)
IMPLEMENT_OBJECT_SERIALIZE(AudioDistortionFilter)
IMPLEMENT_CLASS(AudioEchoFilter)
IMPLEMENT_OBJECT_SERIALIZE(AudioEchoFilter)
IMPLEMENT_CLASS(AudioHighPassFilter)
IMPLEMENT_OBJECT_SERIALIZE(AudioHighPassFilter)
IMPLEMENT_CLASS(AudioLowPassFilter)
IMPLEMENT_OBJECT_SERIALIZE(AudioLowPassFilter)
IMPLEMENT_CLASS(AudioReverbFilter)
IMPLEMENT_OBJECT_SERIALIZE(AudioReverbFilter)

namespace
{
    void Clamp(float& value, float low, float high) { value = std::clamp(value, low, high); }

    // The high- and low-pass filters' cutoff and resonance: the same defaults and ranges.
    constexpr float kDefaultPassCutoff = 5000.0F;
    constexpr float kDefaultPassResonanceQ = 1.0F;
    void ClampPass(float& cutoff, float& resonanceQ)
    {
        Clamp(cutoff, 10, kMaxFilterCutoff);
        Clamp(resonanceQ, 1, 10);
    }
}

// Sends the values to parameters 0, 1, 2 and on, so a caller's list must follow the kit's
// numbering: swapping two entries feeds each to the other's parameter. Without a unit nothing is
// sent, and the fields wait for a later Update.
void AudioFilter::PushParameters(std::initializer_list<float> values)
{
    if (!m_DSP)
        return;
    int index = 0;
    for (float value : values)
        m_DSP.setParameter(index++, value);
}

template<class TransferFunction>
void AudioFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

AudioFilter::AudioFilter(MemoryLabel memoryLabel, ObjectCreationMode mode, FMOD::DSP_TYPE type)
    : Behaviour(memoryLabel, mode), m_DSPType(type)
{
}

AudioFilter::~AudioFilter() { Cleanup(); }

void AudioFilter::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // The fields hold their loaded values now, so an existing unit is brought up to date; if there
    // is none yet, AddToManager sends them later.
    Update();
}

void AudioFilter::Init()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (!m_DSP && manager != nullptr && manager->GetFMODSystem() != nullptr)
        manager->GetFMODSystem()->createDSPByType(m_DSPType, &m_DSP);
    // A unit made for a disabled component starts bypassed, so it can sit in a chain without
    // altering the sound.
    m_DSP.setBypass(!GetEnabled());
}

FMOD::DSP AudioFilter::GetDSP()
{
    if (!m_DSP)
        Init();
    return m_DSP;
}

void AudioFilter::Cleanup()
{
    m_DSP.release();
    // A released handle must not be used again, and an empty one makes the next GetDSP or
    // AddToManager call Init for a new unit.
    m_DSP = FMOD::DSP();
}

void AudioFilter::AddToManager()
{
    if (!m_DSP)
        Init();
    // Parameters go in before the bypass is lifted, so the unit is not heard with stale settings.
    // The explicit lift is needed for a unit that RemoveFromManager bypassed, as Init does not run
    // again for it.
    Update();
    m_DSP.setBypass(false);
}

// Bypass keeps the unit alive, so AddToManager can switch the same one back on.
void AudioFilter::RemoveFromManager() { m_DSP.setBypass(true); }

// Returns the units in component order. The create flag governs script filters only: a built-in
// filter's GetDSP tries to make its unit either way.
std::vector<FMOD::DSP> AudioFilter::CollectFilterDSPs(GameObject& gameObject, bool create)
{
    std::vector<FMOD::DSP> units;
    AudioScriptBridge* bridge = GetAudioScriptBridge();
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Component* component = gameObject.GetComponentPtrAtIndex(i);
        FMOD::DSP dsp;
        if (auto* filter = dynamic_object_cast<AudioFilter>(component))
            dsp = filter->GetDSP();
        else if (component != nullptr && bridge != nullptr && Object::IsDerivedFrom(*component, kMonoBehaviourClassID))
        {
            // A script gains a filter only on an active object and with a filter method, but the
            // bridge is asked for an existing one regardless. The create flag then decides whether
            // a missing unit is made; a null handle is dropped below.
            bool mayCreate = create && gameObject.IsActive() && bridge->HasFilterMethod(*component);
            if (AudioCustomFilter* custom = bridge->GetAudioCustomFilter(*component, mayCreate))
                dsp = create ? custom->GetDSP() : custom->GetDSPIfCreated();
        }
        if (dsp)
            units.push_back(dsp);
    }
    return units;
}

// Releases the units but keeps the components and filter objects, so each can make a new unit when
// next asked. The bridge gets false for create, as there is no point in making a filter just to
// clean it up.
void AudioFilter::CleanupFiltersOf(GameObject* gameObject)
{
    if (gameObject == nullptr)
        return;
    AudioScriptBridge* bridge = GetAudioScriptBridge();
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        Component* component = gameObject->GetComponentPtrAtIndex(i);
        if (auto* filter = dynamic_object_cast<AudioFilter>(component))
            filter->Cleanup();
        else if (component != nullptr && bridge != nullptr && Object::IsDerivedFrom(*component, kMonoBehaviourClassID))
            if (AudioCustomFilter* custom = bridge->GetAudioCustomFilter(*component, false))
                custom->Cleanup();
    }
}

// Chorus.

AudioChorusFilter::AudioChorusFilter(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : AudioFilter(memoryLabel, mode, FMOD::FMOD_DSP_TYPE_CHORUS)
{
    AudioChorusFilter::Reset();
}

template<class TransferFunction>
void AudioChorusFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_DryMix, "m_DryMix");
    transfer.Transfer(m_WetMix1, "m_WetMix1");
    transfer.Transfer(m_WetMix2, "m_WetMix2");
    transfer.Transfer(m_WetMix3, "m_WetMix3");
    transfer.Transfer(m_Delay, "m_Delay");
    transfer.Transfer(m_Rate, "m_Rate");
    transfer.Transfer(m_Depth, "m_Depth");
    transfer.Transfer(m_FeedBack, "m_FeedBack");
}

void AudioChorusFilter::Reset()
{
    m_DryMix = m_WetMix1 = m_WetMix2 = m_WetMix3 = 0.5F;
    m_Delay = 40.0F;
    m_Rate = 0.8F;
    m_Depth = 0.03F;
    m_FeedBack = 0.0F;
}

void AudioChorusFilter::CheckConsistency()
{
    // These six fields share the range 0 to 1, so a mix of 1.5 becomes 1. The delay has a floor of
    // 0.1 instead of 0.
    for (float* mix : { &m_DryMix, &m_WetMix1, &m_WetMix2, &m_WetMix3, &m_Depth, &m_FeedBack })
        Clamp(*mix, 0, 1);
    Clamp(m_Delay, 0.1F, 100);
    Clamp(m_Rate, 0, 20);
}

void AudioChorusFilter::Update()
{
    PushParameters({ m_DryMix, m_WetMix1, m_WetMix2, m_WetMix3, m_Delay, m_Rate, m_Depth, m_FeedBack });
}

// Distortion.

AudioDistortionFilter::AudioDistortionFilter(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : AudioFilter(memoryLabel, mode, FMOD::FMOD_DSP_TYPE_DISTORTION)
{
    AudioDistortionFilter::Reset();
}

template<class TransferFunction>
void AudioDistortionFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_DistortionLevel, "m_DistortionLevel");
}

void AudioDistortionFilter::Reset() { m_DistortionLevel = 0.5F; }

void AudioDistortionFilter::CheckConsistency() { Clamp(m_DistortionLevel, 0, 1); }

void AudioDistortionFilter::Update() { PushParameters({ m_DistortionLevel }); }

// Echo: its transfer order differs from its parameter order, and parameter 2 stays the kit's.

AudioEchoFilter::AudioEchoFilter(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : AudioFilter(memoryLabel, mode, FMOD::FMOD_DSP_TYPE_ECHO)
{
    AudioEchoFilter::Reset();
}

template<class TransferFunction>
void AudioEchoFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Delay, "m_Delay");
    transfer.Transfer(m_DecayRatio, "m_DecayRatio");
    transfer.Transfer(m_WetMix, "m_WetMix");
    transfer.Transfer(m_DryMix, "m_DryMix");
}

void AudioEchoFilter::Reset()
{
    m_Delay = 500;
    m_DecayRatio = 0.5F;
    m_WetMix = 1.0F;
    m_DryMix = 1.0F;
}

void AudioEchoFilter::CheckConsistency()
{
    // The delay is an unsigned integer, so the float helper cannot take it: 5 becomes 10 and 6000
    // becomes 5000.
    m_Delay = std::clamp(m_Delay, 10U, 5000U);
    Clamp(m_DecayRatio, 0, 1);
    Clamp(m_WetMix, 0, 1);
    Clamp(m_DryMix, 0, 1);
}

void AudioEchoFilter::Update()
{
    if (!m_DSP)
        return;
    // PushParameters would number these four 0 to 3 and put a mix on parameter 2. The dry mix goes
    // to 3 and the wet mix to 4, the reverse of their transfer order.
    m_DSP.setParameter(0, float(m_Delay));
    m_DSP.setParameter(1, m_DecayRatio);
    m_DSP.setParameter(3, m_DryMix);
    m_DSP.setParameter(4, m_WetMix);
}

// High-pass.

AudioHighPassFilter::AudioHighPassFilter(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : AudioFilter(memoryLabel, mode, FMOD::FMOD_DSP_TYPE_HIGHPASS)
{
    AudioHighPassFilter::Reset();
}

template<class TransferFunction>
void AudioHighPassFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_CutoffFrequency, "m_CutoffFrequency");
    transfer.Transfer(m_HighpassResonanceQ, "m_HighpassResonanceQ");
}

void AudioHighPassFilter::Reset()
{
    m_CutoffFrequency = kDefaultPassCutoff;
    m_HighpassResonanceQ = kDefaultPassResonanceQ;
}

void AudioHighPassFilter::CheckConsistency() { ClampPass(m_CutoffFrequency, m_HighpassResonanceQ); }

void AudioHighPassFilter::Update() { PushParameters({ m_CutoffFrequency, m_HighpassResonanceQ }); }

// Low-pass, with the level curve the source's distance drives.

AudioLowPassFilter::AudioLowPassFilter(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : AudioFilter(memoryLabel, mode, FMOD::FMOD_DSP_TYPE_LOWPASS)
{
    AudioLowPassFilter::Reset();
}

template<class TransferFunction>
void AudioLowPassFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_CutoffFrequency, "m_CutoffFrequency");
    transfer.Transfer(m_LowpassResonanceQ, "m_LowpassResonanceQ");
    transfer.Transfer(lowpassLevelCustomCurve, "lowpassLevelCustomCurve");
}

void AudioLowPassFilter::Reset()
{
    m_CutoffFrequency = kDefaultPassCutoff;
    m_LowpassResonanceQ = kDefaultPassResonanceQ;
    // The emptied curve makes CheckConsistency build one from the default cutoff; the old curve
    // would otherwise survive the reset.
    lowpassLevelCustomCurve = AnimationCurveFloat();
    CheckConsistency();
}

void AudioLowPassFilter::CheckConsistency()
{
    // The cutoff is clamped first because the key is derived from it, and a cutoff above the
    // maximum would give a negative level. Half the maximum gives 0.5, the maximum itself 0. Only
    // an empty curve is filled, so a later cutoff change leaves an existing curve alone.
    ClampPass(m_CutoffFrequency, m_LowpassResonanceQ);
    if (lowpassLevelCustomCurve.GetKeyCount() == 0)
        SetSingleKey(lowpassLevelCustomCurve, 1.0F - m_CutoffFrequency / kMaxFilterCutoff);
}

void AudioLowPassFilter::Update() { PushParameters({ m_CutoffFrequency, m_LowpassResonanceQ }); }

// Reverb.

AudioReverbFilter::AudioReverbFilter(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : AudioFilter(memoryLabel, mode, FMOD::FMOD_DSP_TYPE_SFXREVERB)
{
    AudioReverbFilter::Reset();
}

template<class TransferFunction>
void AudioReverbFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_DryLevel, "m_DryLevel");
    transfer.Transfer(m_Room, "m_Room");
    transfer.Transfer(m_RoomHF, "m_RoomHF");
    transfer.Transfer(m_RoomRolloff, "m_RoomRolloff");
    transfer.Transfer(m_DecayTime, "m_DecayTime");
    transfer.Transfer(m_DecayHFRatio, "m_DecayHFRatio");
    transfer.Transfer(m_ReflectionsLevel, "m_ReflectionsLevel");
    transfer.Transfer(m_ReverbLevel, "m_ReverbLevel");
    transfer.Transfer(m_ReverbDelay, "m_ReverbDelay");
    transfer.Transfer(m_Diffusion, "m_Diffusion");
    transfer.Transfer(m_Density, "m_Density");
    transfer.Transfer(m_HFReference, "m_HFReference");
    transfer.Transfer(m_RoomLF, "m_RoomLF");
    transfer.Transfer(m_LFReference, "m_LFReference");
    transfer.Transfer(m_ReflectionsDelay, "m_ReflectionsDelay");
    transfer.Transfer(m_ReverbPreset, "m_ReverbPreset");
}

void AudioReverbFilter::Reset()
{
    m_DryLevel = m_Room = m_RoomHF = m_RoomLF = 0;
    m_RoomRolloff = 10.0F;
    m_DecayTime = 1.0F;
    m_DecayHFRatio = 0.5F;
    m_ReflectionsLevel = -10000;
    m_ReverbLevel = 0;
    m_ReverbDelay = 0.04F;
    m_Diffusion = m_Density = 100;
    m_HFReference = 5000;
    m_LFReference = 250;
    m_ReflectionsDelay = 0;
    m_ReverbPreset = kUserReverbPreset;
}

void AudioReverbFilter::CheckConsistency()
{
    // These four levels end at 0, while the reflections and reverb levels below may rise to 1000
    // and 2000.
    for (float* level : { &m_DryLevel, &m_Room, &m_RoomHF, &m_RoomLF })
        Clamp(*level, -10000, 0);
    Clamp(m_RoomRolloff, 0, 10);
    Clamp(m_DecayTime, 0.1F, 20);
    Clamp(m_DecayHFRatio, 0.1F, 2);
    Clamp(m_ReflectionsLevel, -10000, 1000);
    Clamp(m_ReverbLevel, -10000, 2000);
    Clamp(m_ReverbDelay, 0, 0.1F);
    Clamp(m_Diffusion, 0, 100);
    Clamp(m_Density, 0, 100);
    Clamp(m_HFReference, 20, 20000);
    Clamp(m_LFReference, 20, 10000);
}

// Writes the preset into the component's own fields, so values set by hand are replaced at each
// Update while a preset is chosen. An index outside the table changes nothing. The dry level, room
// rolloff and reflections delay are not copied and keep their values.
void AudioReverbFilter::ApplyPreset()
{
    if (m_ReverbPreset < 0 || m_ReverbPreset >= kReverbPresetCount)
        return;
    const FMOD::REVERB_PROPERTIES& p = GetReverbPreset(m_ReverbPreset);
    m_Room = float(p.Room);
    m_RoomHF = float(p.RoomHF);
    m_RoomLF = float(p.RoomLF);
    m_ReflectionsLevel = float(p.Reflections);
    m_ReverbLevel = float(p.Reverb);
    m_DecayTime = p.DecayTime;
    m_DecayHFRatio = p.DecayHFRatio;
    m_ReverbDelay = p.ReverbDelay;
    m_Diffusion = p.Diffusion;
    m_Density = p.Density;
    m_HFReference = p.HFReference;
    m_LFReference = p.LFReference;
}

void AudioReverbFilter::Update()
{
    // The preset is applied first so that its values are the ones sent. This happens even without
    // a unit, so the fields already hold the preset when one is made. In the list, m_RoomLF
    // follows m_HFReference because the order is the kit's numbering, not that of the fields'
    // transfer.
    ApplyPreset();
    PushParameters({ m_DryLevel, m_Room, m_RoomHF, m_DecayTime, m_DecayHFRatio, m_ReflectionsLevel, m_ReflectionsDelay,
                     m_ReverbLevel, m_ReverbDelay, m_Diffusion, m_Density, m_HFReference, m_RoomLF, m_LFReference });
}
