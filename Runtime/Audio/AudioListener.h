#pragma once
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/GameCode/Behaviour.h"
#include "math/Vector3.h"

// Abstract base of the audio components.
class AudioBehaviour : public Behaviour
{
    REGISTER_DERIVED_CLASS(AudioBehaviour, Behaviour, kAudioBehaviourClassID)
public:
    AudioBehaviour(MemoryLabel memoryLabel, ObjectCreationMode mode) : Behaviour(memoryLabel, mode) {}

protected:
    ~AudioBehaviour() override {}
};

// Places the kit's listener at its game object, with a velocity for the Doppler effect, and puts the
// filters on its game object onto the master group so they act on everything. Main thread only.
class AudioListener : public AudioBehaviour
{
    REGISTER_DERIVED_CLASS(AudioListener, AudioBehaviour, kAudioListenerClassID)
public:
    AudioListener(MemoryLabel memoryLabel, ObjectCreationMode mode);
    static void InitializeClass();

    void Update() override;
    void FixedUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    void ApplyFilters();

    const Vector3f& GetLastPosition() const { return m_LastPosition; }
    int GetVelocityUpdateMode() const { return m_VelocityUpdateMode; }
    void SetVelocityUpdateMode(int mode) { m_VelocityUpdateMode = mode; }

protected:
    ~AudioListener() override;

private:
    void ResolveUpdateMode();
    void DoUpdate();

    Vector3f m_LastPosition;
    int m_VelocityUpdateMode;
    AudioListenerNode m_Node;
};
