#pragma once
#include "Platform/AudioKit/AudioKit.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/GameCode/Behaviour.h"

// The 27 stored reverb settings; 27 and any index outside 0..26 mean a component's own values.
const int kReverbPresetCount = 27;
const int kUserReverbPreset = 27;
const FMOD::REVERB_PROPERTIES& GetReverbPreset(int index);

// A sphere of kit reverb around its game object: full inside the inner radius, fading out to the
// outer one. The manager moves it with the game object every frame. Main thread only.
class AudioReverbZone : public Behaviour
{
    REGISTER_DERIVED_CLASS(AudioReverbZone, Behaviour, kAudioReverbZoneClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    AudioReverbZone(MemoryLabel memoryLabel, ObjectCreationMode mode);

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void Update() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    FMOD::REVERB_PROPERTIES GetReverbProperties(int preset) const;
    void ApplyPreset();
    void UpdateReverb();
    void Init();
    void Cleanup();
    // The scripts' preset setter: an unchanged value does nothing.
    void SetReverbPreset(int preset);

    float m_MinDistance;
    float m_MaxDistance;
    int m_ReverbPreset;
    int m_Room;
    int m_RoomHF;
    float m_DecayTime;
    float m_DecayHFRatio;
    int m_Reflections;
    float m_ReflectionsDelay;
    int m_Reverb;
    float m_ReverbDelay;
    float m_HFReference;
    float m_RoomRolloffFactor;
    float m_Diffusion;
    float m_Density;
    float m_LFReference;
    int m_RoomLF;

protected:
    ~AudioReverbZone() override;

private:
    FMOD::Reverb m_ReverbObject;
    AudioReverbZoneNode m_Node;
};
