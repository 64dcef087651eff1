/*
 * Keeps a behaviour's registration with its managers in step with its enabled flag and the active
 * state of its game object. SetEnabled, AwakeAfterLoad and Deactivate all go through
 * UpdateEnabledState, which calls AddToManager or RemoveFromManager only when the result changes.
 * Loading sets just the flag, so registration waits for AwakeAfterLoad.
 */
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/Serialize/TransferFunctions.h"

IMPLEMENT_ABSTRACT_CLASS(Behaviour)
IMPLEMENT_OBJECT_SERIALIZE(Behaviour)

template<class TransferFunction>
void Behaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Enabled, "m_Enabled", kMetaToggleHidden);
    transfer.Align();
}

Behaviour::Behaviour(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : Component(memoryLabel, mode), m_Enabled(true), m_IsAdded(false)
{
}

void Behaviour::SetEnabled(bool enabled)
{
    if (enabled == m_Enabled)
        return;
    m_Enabled = enabled;
    UpdateEnabledState(Component::IsActive());
}

void Behaviour::UpdateEnabledState(bool active)
{
    const bool should = active && m_Enabled;
    if (should == m_IsAdded)
        return;
    // Set before the virtual call, so that a nested UpdateEnabledState sees the new state and does
    // not register or remove twice.
    m_IsAdded = should;
    if (should)
        AddToManager();
    else
        RemoveFromManager();
}

void Behaviour::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Component::AwakeAfterLoad(mode);
    UpdateEnabledState(Component::IsActive());
}

void Behaviour::Deactivate(DeactivateOperation operation)
{
    // Passes false instead of asking IsActive, so the behaviour leaves its managers whatever the
    // object reports at this point.
    Component::Deactivate(operation);
    UpdateEnabledState(false);
}

void Behaviour::InitializeClass() { CreateBehaviourManagers(); }

void Behaviour::CleanupClass() { DestroyBehaviourManagers(); }
