/*
 * Holds the scene's reference to its mesh and gives that mesh to the crowd manager when the
 * settings wake. The manager is created and destroyed with this class. The off-mesh setters pass
 * their values to the current mesh's data and do nothing without it.
 */
#include "Runtime/NavMesh/NavMeshSettings.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshManager.h"
#include "Runtime/Serialize/TransferFunctions.h"

IMPLEMENT_CLASS(NavMeshSettings)
IMPLEMENT_OBJECT_SERIALIZE(NavMeshSettings)

template<class TransferFunction>
void NavMeshSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_NavMesh, "m_NavMesh");
}

void NavMeshSettings::InitializeClass() { CreateNavMeshManager(); }

void NavMeshSettings::CleanupClass() { DestroyNavMeshManager(); }

NavMesh* NavMeshSettings::GetNavMesh() const { return dynamic_instanceID_cast<NavMesh>(m_NavMesh.GetInstanceID()); }

// Changes the reference alone; the crowd gets the new mesh when AwakeAfterLoad next hands it over.
void NavMeshSettings::SetNavMesh(NavMesh* mesh) { m_NavMesh = mesh; }

NavMeshData* NavMeshSettings::GetNavMeshData() const
{
    const NavMesh* mesh = GetNavMesh();
    return mesh != nullptr ? mesh->GetNavMeshData() : nullptr;
}

void NavMeshSettings::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // A default awake while the world plays leaves the running crowd as it is; going on would set
    // up the mesh again and reset its off-mesh connections.
    if (mode == kAwakeDefault && IsWorldPlaying())
        return;
    NavMesh* mesh = GetNavMesh();
    // Without a mesh both arguments are null, which empties the crowd.
    if (NavMeshManager* manager = GetNavMeshManagerPtr())
        manager->SetNavMesh(mesh != nullptr ? mesh->GetNavMeshData() : nullptr,
                            mesh != nullptr ? &mesh->GetHeightmaps() : nullptr);
}

void NavMeshSettings::SetOffMeshActivated(unsigned polygon, bool activated)
{
    if (NavMeshData* data = GetNavMeshData())
        data->SetOffMeshActivated(polygon, activated);
}

void NavMeshSettings::SetOffMeshOccupied(unsigned polygon, bool occupied)
{
    if (NavMeshData* data = GetNavMeshData())
        data->SetOffMeshOccupied(polygon, occupied);
}

void NavMeshSettings::SetOffMeshCostOverride(unsigned polygon, float cost)
{
    if (NavMeshData* data = GetNavMeshData())
        data->SetOffMeshCostOverride(polygon, cost);
}

void NavMeshSettings::SetOffMeshOwner(unsigned polygon, int instanceID)
{
    if (NavMeshData* data = GetNavMeshData())
        data->SetOffMeshOwner(polygon, instanceID);
}

NavMeshSettings* GetNavMeshSettingsPtr()
{
    return static_cast<NavMeshSettings*>(GetManagerPtrFromContext(ManagerContext::kNavMeshSettings));
}
