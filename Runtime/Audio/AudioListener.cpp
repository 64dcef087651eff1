/*
 * Turns the movement of the listener's transform into the position, velocity and axes that the
 * manager hands to the kit. AddToManager links the node into the manager's list; from then on the
 * manager calls Update and FixedUpdate, and the velocity mode lets just one of them do the work.
 * ApplyFilters runs on joining, when a component is added and after the kit restarts.
 */
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"

namespace
{
    const char* const kAudioListenerFile = "Runtime/Audio/AudioListener";

    Vector3f NormalizeSafe(const Vector3f& v)
    {
        float length = Magnitude(v);
        return length > 0.00001F ? v / length : Vector3f(0, 0, 0);
    }

    void OnAudioListenerDidAddComponent(Object* receiver, int, MessageData&)
    {
        static_cast<AudioListener*>(receiver)->ApplyFilters();
    }
}

IMPLEMENT_ABSTRACT_CLASS(AudioBehaviour)
IMPLEMENT_CLASS(AudioListener)

AudioListener::AudioListener(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : AudioBehaviour(memoryLabel, mode), m_LastPosition(0, 0, 0), m_VelocityUpdateMode(kVelocityUpdateAuto),
      m_Node(this)
{
}

AudioListener::~AudioListener() { m_Node.RemoveFromList(); }

void AudioListener::InitializeClass()
{
    GameObject::RegisterMessageHandler(kClassID, kDidAddComponent, &OnAudioListenerDidAddComponent, kMessageComponent);
}

void AudioListener::AddToManager()
{
    // Velocity is measured from here: without this, an object enabled at x = 100 could report a
    // jump of 100 units in its first step.
    m_LastPosition = GetWorldPosition(*this);
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AddListener(m_Node);
    ApplyFilters();
}

void AudioListener::RemoveFromManager() { m_Node.RemoveFromList(); }

void AudioListener::ResolveUpdateMode()
{
    // The result replaces the auto value, so the hierarchy is walked once; a Rigidbody added later
    // changes nothing until auto is set again.
    if (m_VelocityUpdateMode == kVelocityUpdateAuto)
        m_VelocityUpdateMode = AudioManager::GetAutomaticUpdateMode(GetGameObject());
}

void AudioListener::Update()
{
    ResolveUpdateMode();
    if (m_VelocityUpdateMode == kVelocityUpdateDynamic)
        DoUpdate();
}

void AudioListener::FixedUpdate()
{
    ResolveUpdateMode();
    if (m_VelocityUpdateMode == kVelocityUpdateFixed)
        DoUpdate();
}

void AudioListener::DoUpdate()
{
    const Transform* transform = QueryComponent<Transform>();
    if (transform == nullptr)
        return;
    Vector3f position = transform->GetPosition();
    // Moving 0.5 units in a step of 0.02 s gives 0.5 * 50 = 25 units per second.
    Vector3f velocity = (position - m_LastPosition) * GetTimeManager().GetInvDeltaTime();
    Vector3f up = NormalizeSafe(transform->TransformDirection(Vector3f(0, 1, 0)));
    Vector3f forward = NormalizeSafe(transform->TransformDirection(Vector3f(0, 0, 1)));
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->UpdateListener(position, velocity, up, forward);
    m_LastPosition = position;
}

void AudioListener::ApplyFilters()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr)
        return;
    for (FMOD::DSP dsp : AudioFilter::CollectFilterDSPs(GetGameObject(), true))
    {
        // Detached first, so a repeated call moves the unit instead of linking it twice.
        CheckFMODResult(dsp.remove(), kAudioListenerFile, __LINE__);
        manager->GetMasterGroup().addDSP(dsp);
    }
}
