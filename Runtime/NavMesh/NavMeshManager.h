#pragma once
#include "Runtime/NavMesh/HeightMeshQuery.h"
#include "Runtime/NavMesh/NavMeshCrowd.h"
#include <memory>
#include <vector>

class NavMeshData;

// What the crowd asks of whoever owns one of its agents (the user data of the agent's parameters).
class NavMeshCrowdClient
{
public:
    // After each crowd update, in agent order.
    virtual void UpdateFromCrowd(float deltaTime) = 0;
    // The crowd's mesh goes away: the owner leaves the crowd.
    virtual void RemoveFromCrowd() = 0;

protected:
    ~NavMeshCrowdClient() {}
};

// The one crowd of the running scene on its navigation mesh, the mesh's height refinement and the
// frame's crowd update. Lives from class initialisation to shut-down. Main thread only.
class NavMeshManager
{
public:
    static constexpr int kInitialCapacity = 4;
    static constexpr int kPathQueueIterations = 100;

    // Null mesh: the crowd is emptied.
    void SetNavMesh(NavMeshData* mesh, const std::vector<HeightmapData>* heightmaps);
    void NavMeshDestroyed(const NavMeshData* mesh);
    void UpdateLayerCost(int index, float cost);
    void Update(float deltaTime);

    NavMeshCrowd* GetCrowd() const { return m_Crowd.get(); }
    // Null without a usable mesh.
    dtNavMeshQuery* GetNavMeshQuery() const { return m_Crowd != nullptr ? m_Crowd->GetQuery() : nullptr; }
    NavMeshData* GetNavMesh() const
    {
        return m_Crowd != nullptr && m_Crowd->GetQuery() != nullptr ? m_Crowd->GetMesh() : nullptr;
    }

private:
    void ReleaseAgents();

    std::unique_ptr<NavMeshCrowd> m_Crowd;
    std::unique_ptr<HeightMeshQuery> m_HeightQuery;
};

NavMeshManager* GetNavMeshManagerPtr();
void CreateNavMeshManager();
void DestroyNavMeshManager();
