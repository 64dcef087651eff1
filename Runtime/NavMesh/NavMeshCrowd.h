#pragma once
#include "Runtime/NavMesh/NavMeshTypes.h"
#include <DetourLocalBoundary.h>
#include <DetourNavMeshQuery.h>
#include <DetourObstacleAvoidance.h>
#include <DetourPathCorridor.h>
#include <DetourPathQueue.h>
#include <memory>
#include <vector>

class dtProximityGrid;
class HeightMeshQuery;
class NavMeshData;

// Steering flags of a crowd agent.
enum CrowdUpdateFlags
{
    kCrowdObstacleAvoidance = 2,
    kCrowdSeparation = 4,
    kCrowdOptimizeVisibility = 8,
    kCrowdOptimizeTopology = 16,
    // The crowd crosses off-mesh links by itself; otherwise an agent waits on the link until it is
    // told the crossing is complete.
    kCrowdAutoTraverseOffMesh = 32,
};

enum NavMeshCrowdAgentState
{
    kCrowdAgentInvalid = 0,
    kCrowdAgentWalking = 1,
    kCrowdAgentOffMesh = 2,
};

enum CrowdTargetState
{
    kCrowdTargetNone,
    kCrowdTargetFailed,
    kCrowdTargetValid,
    kCrowdTargetRequesting,
    kCrowdTargetWaitingForQueue,
    kCrowdTargetWaitingForPath,
};

struct CrowdAgentParams
{
    float radius = 0.5F;
    float height = 2.0F;
    float maxAcceleration = 8.0F;
    float maxSpeed = 3.5F;
    int updateFlags = kCrowdSeparation | kCrowdOptimizeVisibility | kCrowdOptimizeTopology;
    int obstacleAvoidanceType = 0;
    void* userData = nullptr;
};

// One agent's steering state. Positions are world positions on the mesh; the three velocities are
// what steering asked for (desired), what obstacle avoidance chose from it (avoided) and what was
// integrated (current).
struct CrowdAgent
{
    static constexpr int kMaxNeighbours = 6;
    static constexpr int kMaxCorners = 4;

    bool active = false;
    int state = kCrowdAgentInvalid;
    bool partial = false;
    // The engine's stop switch: steering asks for no motion while it is set.
    bool stopped = false;
    dtPathCorridor corridor;
    dtLocalBoundary boundary;
    float topologyOptimizationTime = 0.0F;
    int neighbours[kMaxNeighbours];
    int neighbourCount = 0;
    float desiredSpeed = 0.0F;
    float position[3] = {};
    float displacement[3] = {};
    float desiredVelocity[3] = {};
    float avoidedVelocity[3] = {};
    float velocity[3] = {};
    CrowdAgentParams params;
    NavMeshQueryFilter filter;
    dtQueryFilter detourFilter;
    float cornerVerts[kMaxCorners * 3];
    unsigned char cornerFlags[kMaxCorners];
    dtPolyRef cornerPolys[kMaxCorners];
    int cornerCount = 0;

    int targetState = kCrowdTargetNone;
    dtPolyRef targetRef = 0;
    float targetPosition[3] = {};
    dtPathQueueRef targetQueueRef = DT_PATHQ_INVALID;
    bool targetReplan = false;
    float targetReplanTime = 0.0F;
    // The mesh's change counter when the corridor was last planned; 0 before.
    int pathTimeStamp = 0;

    // The crossing of an off-mesh link.
    struct OffMeshCrossing
    {
        bool active = false;
        dtPolyRef polygon = 0;
        float initialPosition[3] = {};
        float startPosition[3] = {};
        float endPosition[3] = {};
        float time = 0.0F;
        float duration = 0.0F;
    } crossing;
};

// The engine's crowd over Detour's corridor, boundary, avoidance and proximity pieces: steering,
// avoidance and path requests as Detour's own crowd does them, with an agent stop switch, off-mesh
// crossings that wait for the caller when not automatic, paths handed in whole, and room for agents
// that doubles when full. Main thread only.
class NavMeshCrowd
{
public:
    static constexpr int kObstacleAvoidanceSets = 5;

    NavMeshCrowd();
    ~NavMeshCrowd();
    NavMeshCrowd(const NavMeshCrowd&) = delete;
    NavMeshCrowd& operator=(const NavMeshCrowd&) = delete;

    // pathIterations: the path queue's search iterations per update.
    bool Init(int capacity, float maxAgentRadius, NavMeshData& mesh, int pathIterations);
    // Releases the agents, the buffers and the query object; Init may follow.
    void Clear();

    const dtNavMeshQuery* GetQuery() const { return m_Query; }
    dtNavMeshQuery* GetQuery() { return m_Query; }
    NavMeshData* GetMesh() const { return m_Mesh; }
    void SetHeightQuery(const HeightMeshQuery* query) { m_HeightQuery = query; }
    const float* GetPlacementExtents() const { return m_PlacementExtents; }

    int GetCapacity() const { return int(m_Agents.size()); }
    CrowdAgent* GetAgent(int index);
    const CrowdAgent* GetAgent(int index) const;
    // −1 when no polygon lies near the position.
    int AddAgent(const float* position, const CrowdAgentParams& params, const NavMeshQueryFilter& filter);
    void RemoveAgent(int index);
    void UpdateAgentParameters(int index, const CrowdAgentParams& params);

    bool RequestMoveTarget(int index, dtPolyRef ref, const float* position);
    bool AdjustMoveTarget(int index, dtPolyRef ref, const float* position);
    bool ReplanMoveTarget(int index);
    void ResetMoveTarget(int index);
    // The corridor becomes the given polygons toward the target.
    bool SetPath(int index, const dtPolyRef* polygons, int count, const float* target, bool partial);
    // Places the agent at a position on the mesh at once, keeping its move target.
    bool SetAgentPosition(int index, const float* position);
    // Moves the agent along the surface toward a position.
    bool MoveAgent(int index, const float* position);
    void CompleteOffMeshLink(int index);

    const dtObstacleAvoidanceParams& GetObstacleAvoidanceParams(int set) const { return m_AvoidanceParams[set]; }
    void SetObstacleAvoidanceParams(int set, const dtObstacleAvoidanceParams& params);

    void Update(float dt);

private:
    void PrepareFilters();
    void CheckPathValidity(float dt);
    void UpdateMoveRequests();
    void UpdateTopologyOptimization(float dt);
    void FindNeighbours(CrowdAgent& agent, int index);
    void StartCrossing(CrowdAgent& agent);
    void Steer(CrowdAgent& agent);
    void PlanVelocity(CrowdAgent& agent);
    void ResolveCollisions();
    void UpdateCrossings(float dt);
    float DistanceToGoal(const CrowdAgent& agent, float range) const;
    void RefineHeight(CrowdAgent& agent);
    bool Grow();

    NavMeshData* m_Mesh;
    dtNavMeshQuery* m_Query;
    const HeightMeshQuery* m_HeightQuery;
    std::vector<std::unique_ptr<CrowdAgent>> m_Agents;
    std::unique_ptr<dtPathQueue> m_PathQueue;
    dtProximityGrid* m_Grid;
    dtObstacleAvoidanceQuery* m_Avoidance;
    dtObstacleAvoidanceParams m_AvoidanceParams[kObstacleAvoidanceSets];
    float m_MaxAgentRadius;
    float m_PlacementExtents[3];
    int m_PathIterations;
    std::vector<dtPolyRef> m_PathResult;
};
