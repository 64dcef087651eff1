/*
 * Mirrors a portal's open state into the level's scene. Loading and SetOpen push the effective
 * state, which also counts the game object's activity, while deactivation pushes open outright.
 */
#include "Runtime/Camera/OcclusionPortal.h"
#include "Runtime/Camera/ZiruzScene.h"
#include "Runtime/Serialize/MathTransfer.h"
#include "Runtime/Serialize/TransferFunctions.h"

IMPLEMENT_CLASS(OcclusionPortal)
IMPLEMENT_OBJECT_SERIALIZE(OcclusionPortal)

namespace
{
    void PushState(int index, bool open)
    {
        // A portal that has not been given an index has no state in the scene to update.
        if (index == -1)
            return;
        if (Scene* scene = GetScenePtr())
            scene->SetPortalOpen(index, open);
    }
}

OcclusionPortal::OcclusionPortal(MemoryLabel memoryLabel, ObjectCreationMode mode) : Component(memoryLabel, mode) {}

template<class TransferFunction>
void OcclusionPortal::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Open, "m_Open");
    transfer.Align();
    transfer.Transfer(m_Center, "m_Center");
    transfer.Transfer(m_Size, "m_Size");
}

bool OcclusionPortal::GetEffectiveOpen() const
{
    const Ziruz::GameObject* gameObject = GetGameObjectPtr();
    // Closed needs both m_Open false and an active game object; a portal without a game object
    // counts as open.
    return m_Open || gameObject == nullptr || !gameObject->IsActive();
}

void OcclusionPortal::SetOpen(bool open)
{
    m_Open = open;
    PushState(m_PortalIndex, GetEffectiveOpen());
}

void OcclusionPortal::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // Activation alone leaves the scene's state: a door deactivated while closed stays open there
    // until it is set again.
    if ((mode & kAwakeActivate) == 0)
        PushState(m_PortalIndex, GetEffectiveOpen());
}

void OcclusionPortal::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    // Pushes true directly, so the result does not depend on whether the game object already reads
    // as inactive here. m_Open keeps the door's own state.
    PushState(m_PortalIndex, true);
}
