/*
 * Stores a link's ends, polygon, cost and activation, and writes its state into the mesh data. The
 * whole state goes over through ApplyTo, either when the link wakes or when ApplyAllTo visits the
 * loaded links. Later changes go one by one through the scene's settings. Occupancy is not stored
 * here but read from the crowd's mesh.
 */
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
    // The level's managers take their slots only after the whole level woke: its settings are
    // found among the loaded objects meanwhile.
    const NavMeshSettings* settings = GetNavMeshSettingsPtr();
    // If several settings are loaded, the first one found is taken; if there are none, the link
    // waits for ApplyAllTo.
    if (settings == nullptr)
    {
        std::vector<Object*> found;
        Object::FindAllDerivedObjectPointers(kNavMeshSettingsClassID, &found, false);
        settings = found.empty() ? nullptr : static_cast<const NavMeshSettings*>(found.front());
    }
    if (NavMeshData* data = settings != nullptr ? settings->GetNavMeshData() : nullptr)
        ApplyTo(*data);
}

void OffMeshLink::ApplyTo(NavMeshData& data) const
{
    // A link that was never given a polygon has no connection to write to.
    if (m_DtPolyRef == kNoPolygon)
        return;
    data.SetOffMeshOwner(m_DtPolyRef, GetInstanceID());
    // Occupancy is not saved with the link, so the connection starts free.
    data.SetOffMeshOccupied(m_DtPolyRef, false);
    data.SetOffMeshActivated(m_DtPolyRef, m_Activated);
    data.SetOffMeshCostOverride(m_DtPolyRef, m_CostOverride);
}

void OffMeshLink::ApplyAllTo(NavMeshData& data)
{
    std::vector<Object*> links;
    Object::FindAllDerivedObjectPointers(kOffMeshLinkClassID, &links, false);
    for (const Object* link : links)
        static_cast<const OffMeshLink*>(link)->ApplyTo(data);
}

void OffMeshLink::SetActivated(bool activated)
{
    if (activated == m_Activated)
        return;
    // Without settings the mesh is not told, but the member below still changes, so a later
    // ApplyTo brings the value over.
    if (NavMeshSettings* settings = GetNavMeshSettingsPtr())
        settings->SetOffMeshActivated(m_DtPolyRef, activated);
    m_Activated = activated;
}

void OffMeshLink::SetCostOverride(float cost)
{
    // An equal cost stops here and never reaches the mesh data.
    if (cost == m_CostOverride)
        return;
    if (NavMeshSettings* settings = GetNavMeshSettingsPtr())
        settings->SetOffMeshCostOverride(m_DtPolyRef, cost);
    m_CostOverride = cost;
}

bool OffMeshLink::GetOccupied() const
{
    const NavMeshManager* manager = GetNavMeshManagerPtr();
    // This is the mesh the crowd runs on, not the one in the settings: until the crowd has a mesh,
    // the link reads as free.
    const NavMeshData* mesh = manager != nullptr ? manager->GetNavMesh() : nullptr;
    return mesh != nullptr && (mesh->GetOffMeshFlags(m_DtPolyRef) & NavMeshData::kOffMeshOccupied);
}
