/*
 * Ties one crowd to the scene's navigation mesh and runs it each frame. SetNavMesh starts the
 * crowd on a mesh, adds height refinement where there is any and sets the avoidance qualities;
 * Update then moves the agents and afterwards calls their owners. When the mesh goes away, the
 * owners are told first and the crowd is cleared after. The crowd is made on the first usable
 * mesh, so the methods here check for its absence.
 */
#include "Runtime/NavMesh/NavMeshManager.h"
#include "Runtime/NavMesh/NavMeshData.h"
#include <DetourNavMesh.h>

namespace
{
    NavMeshManager* s_Manager = nullptr;

    // Avoidance quality 1 to 4: set 0's weights with finer adaptive sampling.
    const struct
    {
        unsigned char divisions, rings, depth;
    } kAvoidanceSets[] = { { 5, 2, 1 }, { 5, 2, 2 }, { 7, 2, 3 }, { 7, 3, 3 } };
}

NavMeshManager* GetNavMeshManagerPtr() { return s_Manager; }

void CreateNavMeshManager()
{
    if (s_Manager == nullptr)
        s_Manager = new NavMeshManager();
}

void DestroyNavMeshManager()
{
    // Deleting null does nothing, and the cleared pointer lets later callers see that the manager
    // is gone.
    delete s_Manager;
    s_Manager = nullptr;
}

void NavMeshManager::ReleaseAgents()
{
    // An owner that leaves may take others with it: each slot is looked at again.
    for (int i = 0; m_Crowd != nullptr && i < m_Crowd->GetCapacity(); ++i)
        if (CrowdAgent* agent = m_Crowd->GetAgent(i))
        {
            if (auto* client = static_cast<NavMeshCrowdClient*>(agent->params.userData))
                client->RemoveFromCrowd();
            m_Crowd->RemoveAgent(i);
        }
}

void NavMeshManager::NavMeshDestroyed(const NavMeshData* mesh)
{
    // Only the mesh the crowd runs on matters; the end of another one leaves the agents alone.
    if (m_Crowd == nullptr || m_Crowd->GetQuery() == nullptr || m_Crowd->GetMesh() != mesh)
        return;
    ReleaseAgents();
    m_Crowd->Clear();
}

void NavMeshManager::SetNavMesh(NavMeshData* mesh, const std::vector<HeightmapData>* heightmaps)
{
    // If this same mesh is already in use, its agents leave before the crowd is set up again.
    NavMeshDestroyed(mesh);
    if (mesh == nullptr)
    {
        if (m_Crowd != nullptr)
        {
            ReleaseAgents();
            m_Crowd->Clear();
        }
        return;
    }
    // Tile 0 supplies the radius, the climb and the height flag below, so without its header
    // nothing is set up.
    const dtNavMesh& detour = mesh->GetDetourMesh();
    const dtMeshTile* first = detour.getMaxTiles() > 0 ? detour.getTile(0) : nullptr;
    if (first == nullptr || first->header == nullptr)
        return;
    if (m_Crowd == nullptr)
        m_Crowd = std::make_unique<NavMeshCrowd>();
    if (!m_Crowd->Init(kInitialCapacity, 10.0F * first->header->walkableRadius, *mesh, kPathQueueIterations))
        return;
    if ((heightmaps != nullptr && !heightmaps->empty()) || (first->header->userId & 1))
    {
        if (m_HeightQuery == nullptr)
            m_HeightQuery = std::make_unique<HeightMeshQuery>();
        // Needs the crowd's query, so it comes after Init. The manager owns the height query; the
        // crowd gets a plain pointer.
        m_HeightQuery->Init(m_Crowd->GetQuery(), heightmaps, first->header->walkableClimb);
        m_Crowd->SetHeightQuery(m_HeightQuery.get());
    }
    // Wipes the state links gave this mesh earlier; they have to apply it again after this call to
    // have an effect.
    mesh->ResetOffMeshConnections();
    // Set n takes row n - 1: set 1 samples with 5, 2, 1 and set 4 with 7, 3, 3.
    for (int set = 1; set < NavMeshCrowd::kObstacleAvoidanceSets; ++set)
    {
        dtObstacleAvoidanceParams params = m_Crowd->GetObstacleAvoidanceParams(0);
        params.adaptiveDivs = kAvoidanceSets[set - 1].divisions;
        params.adaptiveRings = kAvoidanceSets[set - 1].rings;
        params.adaptiveDepth = kAvoidanceSets[set - 1].depth;
        m_Crowd->SetObstacleAvoidanceParams(set, params);
    }
}

void NavMeshManager::UpdateLayerCost(int index, float cost)
{
    if (m_Crowd == nullptr || index < 0 || index >= kNavMeshLayerCount)
        return;
    // Agents that already have this cost keep their path; the others plan again.
    for (int i = 0; i < m_Crowd->GetCapacity(); ++i)
        if (CrowdAgent* agent = m_Crowd->GetAgent(i); agent != nullptr && !(agent->filter.costs[index] == cost))
        {
            agent->filter.costs[index] = cost;
            m_Crowd->ReplanMoveTarget(i);
        }
}

void NavMeshManager::Update(float deltaTime)
{
    if (m_Crowd == nullptr || m_Crowd->GetQuery() == nullptr || deltaTime == 0.0F)
        return;
    m_Crowd->Update(deltaTime);
    // The crowd and its capacity are read again on each pass, since an owner's callback may change
    // them.
    for (int i = 0; m_Crowd != nullptr && i < m_Crowd->GetCapacity(); ++i)
        if (CrowdAgent* agent = m_Crowd->GetAgent(i))
            if (auto* client = static_cast<NavMeshCrowdClient*>(agent->params.userData))
                client->UpdateFromCrowd(deltaTime);
}
