#include "Runtime/NavMesh/OffMeshLink.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/NavMesh/NavMeshData.h"
#include "Runtime/NavMesh/NavMeshManager.h"
#include "Runtime/NavMesh/NavMeshSettings.h"
#include "Runtime/Serialize/TransferFunctions.h"

IMPLEMENT_CLASS(OffMeshLink)
IMPLEMENT_OBJECT_SERIALIZE(OffMeshLink)

template<class TransferFunction>
void OffMeshLink::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Start, "m_Start");
    transfer.Transfer(m_End, "m_End");
    transfer.Transfer(m_DtPolyRef, "m_DtPolyRef", kMetaHidden);
    transfer.Transfer(m_CostOverride, "m_CostOverride");
    transfer.Align();
    transfer.Transfer(m_BiDirectional, "m_BiDirectional");
    transfer.Transfer(m_Activated, "m_Activated");
}

OffMeshLink::OffMeshLink(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : Component(memoryLabel, mode), m_DtPolyRef(kNoPolygon), m_CostOverride(-1.0F), m_BiDirectional(true),
      m_Activated(true)
{
}

void OffMeshLink::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    NavMeshSettings* settings = GetNavMeshSettingsPtr();
    if (m_DtPolyRef == kNoPolygon || settings == nullptr)
        return;
    settings->SetOffMeshOwner(m_DtPolyRef, GetInstanceID());
    settings->SetOffMeshOccupied(m_DtPolyRef, false);
    settings->SetOffMeshActivated(m_DtPolyRef, m_Activated);
    settings->SetOffMeshCostOverride(m_DtPolyRef, m_CostOverride);
}

void OffMeshLink::SetActivated(bool activated)
{
    if (activated == m_Activated)
        return;
    if (NavMeshSettings* settings = GetNavMeshSettingsPtr())
        settings->SetOffMeshActivated(m_DtPolyRef, activated);
    m_Activated = activated;
}

void OffMeshLink::SetCostOverride(float cost)
{
    if (cost == m_CostOverride)
        return;
    if (NavMeshSettings* settings = GetNavMeshSettingsPtr())
        settings->SetOffMeshCostOverride(m_DtPolyRef, cost);
    m_CostOverride = cost;
}

bool OffMeshLink::GetOccupied() const
{
    const NavMeshManager* manager = GetNavMeshManagerPtr();
    const NavMeshData* mesh = manager != nullptr ? manager->GetNavMesh() : nullptr;
    return mesh != nullptr && (mesh->GetOffMeshFlags(m_DtPolyRef) & NavMeshData::kOffMeshOccupied);
}
