/*
 * Steers a crowd of agents over a Detour navigation mesh, one slot per agent. Calls such as
 * RequestMoveTarget, SetPath and ResetMoveTarget mostly just change an agent's target state;
 * Update then does the work in fixed stages: repair paths, search, gather neighbours and walls,
 * find corners, pick a velocity, integrate, part overlapping agents and pull them back onto the
 * mesh. The corridor holds the path and its end positions, and agent.position is copied back from
 * it after a move. Agents on an off-mesh link leave the walking stages until the crossing ends.
 * One query object, one path queue and one proximity grid serve the whole crowd.
 */
#include "Runtime/NavMesh/NavMeshCrowd.h"
#include "Runtime/NavMesh/HeightMeshQuery.h"
#include "Runtime/NavMesh/NavMeshData.h"
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourProximityGrid.h>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
    // Corridors, the path queue and the merge buffer m_PathResult share this length, so a path
    // built in the buffer fits the corridor that receives it.
    const int kMaxPathResult = 256;
    // Nodes for the query used inside the update, where a path search is cut short after
    // kQuickSearchIterations. Whole paths are searched in the queue, which has the larger pool
    // below.
    const int kQuerySearchNodes = 512;
    const int kPathQueueSearchNodes = 4096;
    const int kQuickSearchIterations = 20;
    const int kQuickPathResult = 32;
    // Upper limit on agents handed to the path queue in one update; the rest stay in
    // kCrowdTargetWaitingForQueue and compete again in the next one.
    const int kMaxQueuedRequests = 8;
    // Counted in corridor polygons: how far ahead a path is checked, and how short a path that
    // misses its target must get before it is searched again.
    const int kCheckLookAhead = 10;
    const float kTargetReplanDelay = 1.0F;
    const float kTopologyOptimizationTime = 0.5F;
    const int kCollisionIterations = 4;
    const float kCollisionResolveFactor = 0.7F;
    const int kObstacleCircles = 6;
    const int kObstacleSegments = 8;

    // Query and steering ranges, in agent radii.
    float CollisionQueryRange(const CrowdAgentParams& p) { return p.radius * 12.0F; }
    float PathOptimizationRange(const CrowdAgentParams& p) { return p.radius * 30.0F; }
    const float kSeparationWeight = 2.0F;

    // A slot keeps its object, and so the filter a pending path request points at, for its life.
    std::unique_ptr<CrowdAgent> NewSlot()
    {
        auto slot = std::make_unique<CrowdAgent>();
        return slot->corridor.init(kMaxPathResult) ? std::move(slot) : nullptr;
    }

    // Clears movement and target state so that a reused slot carries nothing over from its last
    // agent. Parameters, filter, corridor, boundary and the active flag are left to AddAgent,
    // which sets them right after.
    void Restart(CrowdAgent& agent)
    {
        agent.state = kCrowdAgentInvalid;
        agent.partial = agent.stopped = false;
        agent.topologyOptimizationTime = 0.0F;
        agent.neighbourCount = 0;
        agent.desiredSpeed = 0.0F;
        for (float* v : { agent.position, agent.displacement, agent.desiredVelocity, agent.avoidedVelocity,
                          agent.velocity, agent.targetPosition })
            dtVset(v, 0, 0, 0);
        agent.cornerCount = 0;
        agent.targetState = kCrowdTargetNone;
        agent.targetRef = 0;
        agent.targetQueueRef = DT_PATHQ_INVALID;
        agent.targetReplan = false;
        agent.targetReplanTime = 0.0F;
        agent.pathTimeStamp = 0;
        agent.crossing = CrowdAgent::OffMeshCrossing();
    }

    // Maps t to 0..1 between t0 and t1, which must differ. UpdateCrossings meets this because a
    // crossing of zero duration ends before it is interpolated. For example, Tween(0.3, 0.2, 0.6)
    // gives 0.25.
    float Tween(float t, float t0, float t1) { return std::clamp((t - t0) / (t1 - t0), 0.0F, 1.0F); }
}

NavMeshCrowd::NavMeshCrowd()
    : m_Mesh(nullptr), m_Query(nullptr), m_HeightQuery(nullptr), m_Grid(nullptr), m_Avoidance(nullptr),
      m_MaxAgentRadius(0.0F), m_PlacementExtents {}, m_PathIterations(0)
{
    dtObstacleAvoidanceParams defaults;
    defaults.velBias = 0.4F;
    defaults.weightDesVel = 2.0F;
    defaults.weightCurVel = 0.75F;
    defaults.weightSide = 0.75F;
    defaults.weightToi = 2.5F;
    defaults.horizTime = 2.5F;
    defaults.gridSize = 33;
    defaults.adaptiveDivs = 7;
    defaults.adaptiveRings = 2;
    defaults.adaptiveDepth = 5;
    // The sets all start out alike, so any obstacleAvoidanceType gives usable settings before
    // SetObstacleAvoidanceParams has been called.
    for (dtObstacleAvoidanceParams& params : m_AvoidanceParams)
        params = defaults;
}

NavMeshCrowd::~NavMeshCrowd() { Clear(); }

// Frees what the crowd owns and only drops the mesh and height query pointers, which it borrows.
// Init begins with this call, so a height query set before Init is lost. With m_Query null,
// AddAgent and Update return at once.
void NavMeshCrowd::Clear()
{
    m_Agents.clear();
    m_PathQueue.reset();
    dtFreeProximityGrid(m_Grid);
    m_Grid = nullptr;
    dtFreeObstacleAvoidanceQuery(m_Avoidance);
    m_Avoidance = nullptr;
    dtFreeNavMeshQuery(m_Query);
    m_Query = nullptr;
    m_Mesh = nullptr;
    m_HeightQuery = nullptr;
}

// Borrows the mesh, which must outlive the crowd or the next Clear. Any failed allocation goes
// back through Clear, so the crowd ends up either fully built or empty, never half ready.
bool NavMeshCrowd::Init(int capacity, float maxAgentRadius, NavMeshData& mesh, int pathIterations)
{
    Clear();
    m_Mesh = &mesh;
    m_MaxAgentRadius = maxAgentRadius;
    // Search box for putting a position on the mesh. A largest radius of 0.5 gives extents of 1.0
    // along x and z and 0.75 in height.
    m_PlacementExtents[0] = m_PlacementExtents[2] = maxAgentRadius * 2.0F;
    m_PlacementExtents[1] = maxAgentRadius * 1.5F;
    m_PathIterations = pathIterations;
    m_PathResult.resize(kMaxPathResult);
    m_Query = dtAllocNavMeshQuery();
    m_PathQueue = std::make_unique<dtPathQueue>();
    m_Avoidance = dtAllocObstacleAvoidanceQuery();
    if (m_Query == nullptr || dtStatusFailed(m_Query->init(&mesh.GetDetourMesh(), kQuerySearchNodes)) ||
        !m_PathQueue->init(kMaxPathResult, kPathQueueSearchNodes, &mesh.GetDetourMesh()) || m_Avoidance == nullptr ||
        !m_Avoidance->init(kObstacleCircles, kObstacleSegments))
    {
        Clear();
        return false;
    }
    // At least one slot is made, because AddAgent grows by doubling and twice zero would stay
    // zero.
    m_Agents.resize(size_t(std::max(capacity, 1)));
    for (auto& slot : m_Agents)
        if ((slot = NewSlot()) == nullptr)
        {
            Clear();
            return false;
        }
    if (!Grow())
    {
        Clear();
        return false;
    }
    return true;
}

// Must follow any change in the number of slots. The new grid is empty, which does no harm since
// Update refills it before it is queried.
bool NavMeshCrowd::Grow()
{
    // The proximity grid holds every agent; it is made again at each new size.
    dtFreeProximityGrid(m_Grid);
    m_Grid = dtAllocProximityGrid();
    // Four entries per agent suffice while an agent's box is no wider than a cell, as it then
    // touches at most two cells on each axis. With a largest radius of 0.5 the cell is 1.5 wide
    // and the box 1.0. The 0.1 floor keeps the cell size above zero for tiny radii.
    return m_Grid != nullptr && m_Grid->init(int(m_Agents.size()) * 4, std::max(m_MaxAgentRadius * 3.0F, 0.1F));
}

void NavMeshCrowd::SetObstacleAvoidanceParams(int set, const dtObstacleAvoidanceParams& params)
{
    if (set >= 0 && set < kObstacleAvoidanceSets)
        m_AvoidanceParams[set] = params;
}

// Gives null for an index out of range and for a free slot alike, so the public calls built on it
// ignore removed agents. An index is reused after removal, so a stale one can name a different
// agent.
CrowdAgent* NavMeshCrowd::GetAgent(int index)
{
    return index >= 0 && index < int(m_Agents.size()) && m_Agents[size_t(index)]->active ? m_Agents[size_t(index)].get()
                                                                                         : nullptr;
}

const CrowdAgent* NavMeshCrowd::GetAgent(int index) const { return const_cast<NavMeshCrowd*>(this)->GetAgent(index); }

// Returns the slot index, or -1 if no polygon lies near the position or memory runs out. The agent
// starts at the nearest point on the mesh, not at the position passed in, and has no target yet.
int NavMeshCrowd::AddAgent(const float* position, const CrowdAgentParams& params, const NavMeshQueryFilter& filter)
{
    if (m_Query == nullptr)
        return -1;
    int index = -1;
    for (size_t i = 0; i < m_Agents.size() && index < 0; ++i)
        if (!m_Agents[i]->active)
            index = int(i);
    // The position is tested with a temporary agent's filter, so a failed placement neither grows
    // the crowd nor touches a slot.
    CrowdAgent probe;
    probe.filter = filter;
    m_Mesh->PrepareFilter(filter, probe.detourFilter);
    Vector3f nearest;
    const dtPolyRef ref = m_Mesh->FindNearestPolygon(*m_Query, FromDetour(position), FromDetour(m_PlacementExtents),
                                                     probe.detourFilter, nearest);
    if (ref == 0)
        return -1;
    if (index < 0)
    {
        // The first new slot takes the agent: with 4 slots all in use, the crowd grows to 8 and
        // the agent gets index 4.
        index = int(m_Agents.size());
        const size_t grown = m_Agents.size() * 2;
        while (m_Agents.size() < grown)
        {
            m_Agents.push_back(NewSlot());
            if (m_Agents.back() == nullptr)
            {
                m_Agents.pop_back();
                return -1;
            }
        }
        if (!Grow())
            return -1;
    }
    CrowdAgent& agent = *m_Agents[size_t(index)];
    Restart(agent);
    agent.filter = filter;
    agent.detourFilter = probe.detourFilter;
    agent.params = params;
    // The corridor must start on the polygon under the agent, since path searches and wall queries
    // begin at its first polygon.
    agent.corridor.reset(ref, &nearest.x);
    agent.boundary.reset();
    dtVcopy(agent.position, &nearest.x);
    agent.state = kCrowdAgentWalking;
    agent.active = true;
    return index;
}

void NavMeshCrowd::RemoveAgent(int index)
{
    CrowdAgent* agent = GetAgent(index);
    if (agent == nullptr)
        return;
    // An agent removed in the middle of a crossing has to give the link back here, as neither
    // UpdateCrossings nor CompleteOffMeshLink will see it again.
    if (agent->state == kCrowdAgentOffMesh)
        m_Mesh->SetOffMeshOccupied(agent->crossing.polygon, false);
    agent->active = false;
}

void NavMeshCrowd::UpdateAgentParameters(int index, const CrowdAgentParams& params)
{
    if (CrowdAgent* agent = GetAgent(index))
        agent->params = params;
}

// Only records the wish; the search runs in the next Update. The old corridor stays in place until
// then, and a path request still in the queue is forgotten by dropping its handle.
bool NavMeshCrowd::RequestMoveTarget(int index, dtPolyRef ref, const float* position)
{
    CrowdAgent* agent = GetAgent(index);
    if (agent == nullptr || ref == 0)
        return false;
    agent->targetRef = ref;
    dtVcopy(agent->targetPosition, position);
    agent->targetQueueRef = DT_PATHQ_INVALID;
    agent->targetReplan = false;
    agent->targetState = kCrowdTargetRequesting;
    return true;
}

// Asks again for the target the agent already has. The targetReplan flag lets the quick search end
// on a polygon of the present corridor, where a fresh request searches without regard to the old
// path.
bool NavMeshCrowd::ReplanMoveTarget(int index)
{
    CrowdAgent* agent = GetAgent(index);
    if (agent == nullptr || agent->targetRef == 0)
        return false;
    agent->targetQueueRef = DT_PATHQ_INVALID;
    agent->targetReplan = true;
    agent->targetState = kCrowdTargetRequesting;
    return true;
}

bool NavMeshCrowd::AdjustMoveTarget(int index, dtPolyRef ref, const float* position)
{
    CrowdAgent* agent = GetAgent(index);
    if (agent == nullptr || ref == 0)
        return false;
    // A valid corridor follows the moved target; anything else asks again.
    if (agent->targetState != kCrowdTargetValid)
        return RequestMoveTarget(index, ref, position);
    // The corridor slides its end along the mesh surface and may stop short of the requested
    // point, so the target and its polygon are read back from the corridor instead of being taken
    // from the arguments.
    agent->corridor.moveTargetPosition(position, m_Query, &agent->detourFilter);
    dtVcopy(agent->targetPosition, agent->corridor.getTarget());
    agent->targetRef = agent->corridor.getLastPoly();
    return true;
}

void NavMeshCrowd::ResetMoveTarget(int index)
{
    CrowdAgent* agent = GetAgent(index);
    if (agent == nullptr)
        return;
    agent->targetRef = 0;
    dtVset(agent->targetPosition, 0, 0, 0);
    dtVset(agent->desiredVelocity, 0, 0, 0);
    agent->targetQueueRef = DT_PATHQ_INVALID;
    agent->targetReplan = false;
    agent->targetState = kCrowdTargetNone;
    // The corridor shrinks to the polygon under the agent, with its target at the agent's own
    // position, so no remnant of the old path is left to follow.
    agent->corridor.reset(agent->corridor.getFirstPoly(), agent->position);
    agent->partial = false;
    agent->cornerCount = 0;
}

// Installs a path found elsewhere and skips the search stages. The path should start on the
// agent's current polygon, since the corridor keeps its own start position. Paths longer than
// kMaxPathResult are cut.
bool NavMeshCrowd::SetPath(int index, const dtPolyRef* polygons, int count, const float* target, bool partial)
{
    CrowdAgent* agent = GetAgent(index);
    if (agent == nullptr || count <= 0)
        return false;
    // The corridor keeps its position, the agent's; Detour's fixPathStart would blank the path's
    // second polygon.
    agent->corridor.setCorridor(target, polygons, std::min(count, kMaxPathResult));
    agent->pathTimeStamp = m_Mesh->GetChangeCounter();
    agent->boundary.reset();
    agent->partial = partial;
    // The target polygon is the path's own last one, even for a partial path, so the check in
    // CheckPathValidity for a path that ends short of its target does not fire for it.
    agent->targetRef = agent->corridor.getLastPoly();
    dtVcopy(agent->targetPosition, target);
    agent->targetQueueRef = DT_PATHQ_INVALID;
    agent->targetReplan = false;
    agent->targetReplanTime = 0.0F;
    agent->targetState = kCrowdTargetValid;
    return true;
}

// Teleports the agent to the nearest mesh point. The old corridor no longer starts under it, so an
// agent with a live target searches again from the new place; one without a target, or whose
// target failed, just stands there.
bool NavMeshCrowd::SetAgentPosition(int index, const float* position)
{
    CrowdAgent* agent = GetAgent(index);
    if (agent == nullptr)
        return false;
    Vector3f nearest;
    const dtPolyRef ref = m_Mesh->FindNearestPolygon(*m_Query, FromDetour(position), FromDetour(m_PlacementExtents),
                                                     agent->detourFilter, nearest);
    if (ref == 0)
        return false;
    agent->corridor.reset(ref, &nearest.x);
    agent->boundary.reset();
    agent->partial = false;
    dtVcopy(agent->position, &nearest.x);
    if (agent->targetState != kCrowdTargetNone && agent->targetState != kCrowdTargetFailed)
        ReplanMoveTarget(index);
    return true;
}

// Moves a walking agent along the surface towards the position. The result is read back from the
// corridor, so a move that would leave the mesh ends at its edge and the agent's position and
// corridor stay in step.
bool NavMeshCrowd::MoveAgent(int index, const float* position)
{
    CrowdAgent* agent = GetAgent(index);
    if (agent == nullptr || agent->state != kCrowdAgentWalking || !IsUsableNavMeshPosition(FromDetour(position)))
        return false;
    const bool moved = agent->corridor.movePosition(position, m_Query, &agent->detourFilter);
    dtVcopy(agent->position, agent->corridor.getPos());
    RefineHeight(*agent);
    return moved;
}

// Ends a crossing that was not advanced by UpdateCrossings, which skips agents whose crossing is
// not active. Without this call such an agent stays in kCrowdAgentOffMesh, takes no part in
// walking and keeps the link occupied.
void NavMeshCrowd::CompleteOffMeshLink(int index)
{
    CrowdAgent* agent = GetAgent(index);
    if (agent == nullptr || agent->state != kCrowdAgentOffMesh)
        return;
    m_Mesh->SetOffMeshOccupied(agent->crossing.polygon, false);
    agent->crossing.active = false;
    agent->state = kCrowdAgentWalking;
    dtVset(agent->desiredVelocity, 0, 0, 0);
    // The script carried the agent; the corridor picks it up where it stands.
    agent->corridor.movePosition(agent->position, m_Query, &agent->detourFilter);
    dtVcopy(agent->position, agent->corridor.getPos());
}

// Brings the Detour filters up to date before the other stages of Update, which hand them to their
// queries.
void NavMeshCrowd::PrepareFilters()
{
    for (auto& agent : m_Agents)
        if (agent->active)
            m_Mesh->PrepareFilter(agent->filter, agent->detourFilter);
}

// Replaces the height on the navigation polygon by the height query's, if there is one and it has
// an answer; otherwise the height stays as it was. The corridor must already be moved, because its
// first polygon is the one looked up.
void NavMeshCrowd::RefineHeight(CrowdAgent& agent)
{
    float height = agent.position[1];
    if (m_HeightQuery != nullptr && m_HeightQuery->GetHeight(agent.corridor.getFirstPoly(), agent.position, &height))
        agent.position[1] = height;
}

// Finds walking agents whose start, target or path no longer holds and sends them back to
// requesting. It runs before UpdateMoveRequests so that a broken path is searched again in the
// same update.
void NavMeshCrowd::CheckPathValidity(float dt)
{
    for (size_t i = 0; i < m_Agents.size(); ++i)
    {
        CrowdAgent& agent = *m_Agents[i];
        if (!agent.active || agent.state != kCrowdAgentWalking)
            continue;
        // Serves two purposes: the delay between new searches for a path that falls short, and the
        // waiting time by which UpdateMoveRequests orders the queue.
        agent.targetReplanTime += dt;
        bool replan = false;
        if (!m_Query->isValidPolyRef(agent.corridor.getFirstPoly(), &agent.detourFilter))
        {
            Vector3f nearest;
            const dtPolyRef ref =
                m_Mesh->FindNearestPolygon(*m_Query, FromDetour(agent.position), FromDetour(m_PlacementExtents),
                                           agent.detourFilter, nearest);
            // With no mesh near it the agent becomes invalid, and the walking stages of Update
            // pass it over.
            if (ref == 0)
            {
                agent.corridor.reset(0, agent.position);
                agent.partial = false;
                agent.boundary.reset();
                agent.state = kCrowdAgentInvalid;
                continue;
            }
            agent.corridor.fixPathStart(ref, &nearest.x);
            agent.boundary.reset();
            dtVcopy(agent.position, &nearest.x);
            // The repaired start no longer joins up with the rest of the path, so a new search has
            // to follow.
            replan = true;
        }
        if (agent.targetState == kCrowdTargetNone)
            continue;
        // A failed target is not looked up again, though a broken start or corridor below still
        // puts the agent back to requesting.
        if (agent.targetState != kCrowdTargetFailed)
        {
            if (!m_Query->isValidPolyRef(agent.targetRef, &agent.detourFilter))
            {
                Vector3f nearest;
                agent.targetRef =
                    m_Mesh->FindNearestPolygon(*m_Query, FromDetour(agent.targetPosition),
                                               FromDetour(m_PlacementExtents), agent.detourFilter, nearest);
                if (agent.targetRef != 0)
                    dtVcopy(agent.targetPosition, &nearest.x);
                replan = true;
            }
            // The target's surroundings are gone from the mesh, so the agent gives the target up
            // and the replan below is skipped.
            if (agent.targetRef == 0)
            {
                agent.corridor.reset(agent.corridor.getFirstPoly(), agent.position);
                agent.partial = false;
                agent.targetState = kCrowdTargetNone;
            }
        }
        if (!agent.corridor.isValid(kCheckLookAhead, m_Query, &agent.detourFilter))
            replan = true;
        // The path ends short of the target and the agent is nearing its end. With more than a
        // second passed and fewer than 10 polygons left it searches again, so it need not first
        // walk to the end and stop there.
        if (agent.targetState == kCrowdTargetValid && agent.targetReplanTime > kTargetReplanDelay &&
            agent.corridor.getPathCount() < kCheckLookAhead && agent.corridor.getLastPoly() != agent.targetRef)
            replan = true;
        if (replan && agent.targetState != kCrowdTargetNone)
            ReplanMoveTarget(int(i));
    }
}

// Works in two steps. A short search right away gives the agent something to walk on in this
// update; if that does not reach the target, the path queue searches the remainder over later
// updates, and the result is joined to the end of the corridor.
void NavMeshCrowd::UpdateMoveRequests()
{
    std::vector<CrowdAgent*> queue;
    for (auto& slot : m_Agents)
    {
        CrowdAgent& agent = *slot;
        if (!agent.active || agent.state == kCrowdAgentInvalid || agent.targetState == kCrowdTargetNone)
            continue;
        if (agent.targetState == kCrowdTargetRequesting)
        {
            // This points into the corridor's own buffer, so the quick path is built in a separate
            // array and handed to setCorridor when done.
            const dtPolyRef* path = agent.corridor.getPath();
            const int pathCount = agent.corridor.getPathCount();
            dtPolyRef quick[kQuickPathResult];
            int quickCount = 0;
            float quickTarget[3];
            // The sliced search lives in the shared m_Query, so it must be finalized for one agent
            // before the next one starts.
            m_Query->initSlicedFindPath(path[0], agent.targetRef, agent.position, agent.targetPosition,
                                        &agent.detourFilter);
            m_Query->updateSlicedFindPath(kQuickSearchIterations, nullptr);
            const dtStatus status =
                agent.targetReplan
                    ? m_Query->finalizeSlicedFindPathPartial(path, pathCount, quick, &quickCount, kQuickPathResult)
                    : m_Query->finalizeSlicedFindPath(quick, &quickCount, kQuickPathResult);
            if (!dtStatusFailed(status) && quickCount > 0)
            {
                // The search stopped short, so the corridor's target becomes the point of the last
                // polygon nearest the real target. The agent heads the right way while the queue
                // works.
                if (quick[quickCount - 1] != agent.targetRef)
                {
                    if (dtStatusFailed(m_Query->closestPointOnPoly(quick[quickCount - 1], agent.targetPosition,
                                                                   quickTarget, nullptr)))
                        quickCount = 0;
                }
                else
                    dtVcopy(quickTarget, agent.targetPosition);
            }
            else
                quickCount = 0;
            // No usable path: the corridor holds just the current polygon and the agent's
            // position, which gives the queued search a valid place to start.
            if (quickCount == 0)
            {
                dtVcopy(quickTarget, agent.position);
                quick[0] = path[0];
                quickCount = 1;
            }
            agent.corridor.setCorridor(quickTarget, quick, quickCount);
            agent.pathTimeStamp = m_Mesh->GetChangeCounter();
            agent.boundary.reset();
            agent.partial = false;
            if (quick[quickCount - 1] == agent.targetRef)
            {
                agent.targetState = kCrowdTargetValid;
                agent.targetReplanTime = 0.0F;
            }
            else
                agent.targetState = kCrowdTargetWaitingForQueue;
        }
        // Takes in agents that reached this state just above as well as those left over from
        // earlier updates.
        if (agent.targetState == kCrowdTargetWaitingForQueue)
            queue.push_back(&agent);
    }
    // The longest waiting first.
    std::stable_sort(queue.begin(), queue.end(), [](const CrowdAgent* a, const CrowdAgent* b) {
        // The waiting time grows in CheckPathValidity while an agent walks, so one cut off by the
        // limit below moves forward in later updates and is not passed over for good.
        return a->targetReplanTime > b->targetReplanTime;
    });
    if (queue.size() > size_t(kMaxQueuedRequests))
        queue.resize(size_t(kMaxQueuedRequests));
    for (CrowdAgent* agent : queue)
    {
        // The search starts at the corridor's end, not at the agent, who may walk on meanwhile
        // without spoiling the result. If the queue has no room the handle is invalid and the
        // agent stays in line.
        agent->targetQueueRef =
            m_PathQueue->request(agent->corridor.getLastPoly(), agent->targetRef, agent->corridor.getTarget(),
                                 agent->targetPosition, &agent->detourFilter);
        if (agent->targetQueueRef != DT_PATHQ_INVALID)
            agent->targetState = kCrowdTargetWaitingForPath;
    }
    // The iteration budget is shared by the pending requests, so more agents waiting means longer
    // waits, not a longer update.
    m_PathQueue->update(m_PathIterations);

    for (auto& slot : m_Agents)
    {
        CrowdAgent& agent = *slot;
        if (!agent.active || agent.targetState != kCrowdTargetWaitingForPath)
            continue;
        dtStatus status = m_PathQueue->getRequestStatus(agent.targetQueueRef);
        if (dtStatusFailed(status))
        {
            agent.targetQueueRef = DT_PATHQ_INVALID;
            // The request failed, but while a target polygon is known the agent starts over with a
            // quick search in the next update.
            agent.targetState = agent.targetRef != 0 ? kCrowdTargetRequesting : kCrowdTargetFailed;
            agent.targetReplanTime = 0.0F;
            continue;
        }
        if (!dtStatusSucceed(status))
            continue;
        const dtPolyRef* path = agent.corridor.getPath();
        const int pathCount = agent.corridor.getPathCount();
        float target[3];
        dtVcopy(target, agent.targetPosition);
        dtPolyRef* result = m_PathResult.data();
        int resultCount = 0;
        status = m_PathQueue->getPathResult(agent.targetQueueRef, result, &resultCount, kMaxPathResult);
        // Fetching the result releases the queue's entry, so the handle must not be used again.
        agent.targetQueueRef = DT_PATHQ_INVALID;
        bool valid = !dtStatusFailed(status) && resultCount > 0;
        agent.partial = dtStatusDetail(status, DT_PARTIAL_RESULT);
        // The request started where the corridor ended; the walked part goes in front.
        if (valid && path[pathCount - 1] != result[0])
            valid = false;
        if (valid)
        {
            if (pathCount > 1)
            {
                // The shared polygon appears once in the joined path: corridor A, B, C and result
                // C, D, E become A, B, C, D, E. The result moves up by pathCount - 1 places and is
                // first cut to fit, here to 254 of 256 entries.
                resultCount = std::min(resultCount, kMaxPathResult - (pathCount - 1));
                std::memmove(result + pathCount - 1, result, sizeof(dtPolyRef) * size_t(resultCount));
                std::memcpy(result, path, sizeof(dtPolyRef) * size_t(pathCount - 1));
                resultCount += pathCount - 1;
                // Removes detours where the path steps into a polygon and straight back. A, B, C,
                // B, D has B on both sides of C, so two entries go and A, B, D remains. Stepping j
                // back lets a detour uncovered by the removal be found too.
                for (int j = 1; j + 1 < resultCount; ++j)
                    if (result[j - 1] == result[j + 1])
                    {
                        std::memmove(result + (j - 1), result + (j + 1),
                                     sizeof(dtPolyRef) * size_t(resultCount - (j + 1)));
                        resultCount -= 2;
                        j = std::max(j - 2, 0);
                    }
            }
            // A path that ends elsewhere gets its target clamped onto its last polygon. Only the
            // corridor sees that point; agent.targetPosition keeps the real goal for later
            // searches.
            if (result[resultCount - 1] != agent.targetRef)
            {
                float nearest[3];
                if (dtStatusSucceed(m_Query->closestPointOnPoly(result[resultCount - 1], target, nearest, nullptr)))
                    dtVcopy(target, nearest);
                else
                    valid = false;
            }
        }
        if (valid)
        {
            agent.corridor.setCorridor(target, result, resultCount);
            agent.pathTimeStamp = m_Mesh->GetChangeCounter();
            agent.boundary.reset();
            agent.targetState = kCrowdTargetValid;
        }
        else
            agent.targetState = kCrowdTargetFailed;
        agent.targetReplanTime = 0.0F;
    }
}

// Lets one agent per update, the one longest overdue, run the costly local search for a shorter
// path. The others' timers keep running, so agents that come due together are served over
// successive updates.
void NavMeshCrowd::UpdateTopologyOptimization(float dt)
{
    CrowdAgent* due = nullptr;
    for (auto& slot : m_Agents)
    {
        CrowdAgent& agent = *slot;
        if (!agent.active || agent.state != kCrowdAgentWalking || agent.targetState == kCrowdTargetNone ||
            !(agent.params.updateFlags & kCrowdOptimizeTopology))
            continue;
        agent.topologyOptimizationTime += dt;
        if (agent.topologyOptimizationTime >= kTopologyOptimizationTime &&
            (due == nullptr || agent.topologyOptimizationTime > due->topologyOptimizationTime))
            due = &agent;
    }
    if (due != nullptr)
    {
        due->corridor.optimizePathTopology(m_Query, &due->detourFilter);
        due->topologyOptimizationTime = 0.0F;
    }
}

// Fills agent.neighbours from the grid, so Update must have refilled the grid first. The list
// feeds separation, avoidance and collisions, and holds slot indices.
void NavMeshCrowd::FindNeighbours(CrowdAgent& agent, int index)
{
    const float range = CollisionQueryRange(agent.params);
    unsigned short ids[32];
    const int count = m_Grid->queryItems(agent.position[0] - range, agent.position[2] - range,
                                         agent.position[0] + range, agent.position[2] + range, ids, 32);
    float distances[CrowdAgent::kMaxNeighbours];
    agent.neighbourCount = 0;
    for (int i = 0; i < count; ++i)
    {
        if (ids[i] == index)
            continue;
        const CrowdAgent& other = *m_Agents[ids[i]];
        float diff[3];
        dtVsub(diff, agent.position, other.position);
        // Agents on different floors are ignored: two agents 2.0 tall count as neighbours only
        // while their heights differ by less than 2.0.
        if (std::fabs(diff[1]) >= (agent.params.height + other.params.height) * 0.5F)
            continue;
        diff[1] = 0.0F;
        const float distance = dtVlenSqr(diff);
        if (distance > range * range)
            continue;
        // Kept sorted by distance, nearest first.
        int at = agent.neighbourCount;
        while (at > 0 && distances[at - 1] > distance)
            --at;
        // A full list whose entries are all at least as near leaves no place for this one.
        // Otherwise the farther entries shift down and, if the list was full, the farthest drops
        // out: squared distances 1, 4, 9 with a new 2 become 1, 2, 4, 9.
        if (at >= CrowdAgent::kMaxNeighbours)
            continue;
        const int last = std::min(agent.neighbourCount, CrowdAgent::kMaxNeighbours - 1);
        for (int k = last; k > at; --k)
        {
            agent.neighbours[k] = agent.neighbours[k - 1];
            distances[k] = distances[k - 1];
        }
        agent.neighbours[at] = ids[i];
        distances[at] = distance;
        agent.neighbourCount = std::min(agent.neighbourCount + 1, CrowdAgent::kMaxNeighbours);
    }
}

// Gives the distance for slowing down at the end of the path. While the last known corner is not
// the path's end the full range is returned, so the agent does not brake at ordinary corners.
float NavMeshCrowd::DistanceToGoal(const CrowdAgent& agent, float range) const
{
    if (agent.cornerCount == 0)
        return range;
    if (agent.cornerFlags[agent.cornerCount - 1] & DT_STRAIGHTPATH_END)
        return std::min(dtVdist2D(agent.position, &agent.cornerVerts[(agent.cornerCount - 1) * 3]), range);
    return range;
}

void NavMeshCrowd::StartCrossing(CrowdAgent& agent)
{
    if (agent.cornerCount == 0 || !(agent.cornerFlags[agent.cornerCount - 1] & DT_STRAIGHTPATH_OFFMESH_CONNECTION))
        return;
    const float trigger = agent.params.radius * 2.25F;
    if (dtVdist2DSqr(agent.position, &agent.cornerVerts[(agent.cornerCount - 1) * 3]) >= trigger * trigger)
        return;
    dtPolyRef refs[2];
    CrowdAgent::OffMeshCrossing& crossing = agent.crossing;
    if (!agent.corridor.moveOverOffmeshConnection(agent.cornerPolys[agent.cornerCount - 1], refs,
                                                  crossing.startPosition, crossing.endPosition, m_Query))
        return;
    dtVcopy(crossing.initialPosition, agent.position);
    crossing.polygon = refs[1];
    // Without kCrowdAutoTraverseOffMesh the crossing stays inactive: UpdateCrossings leaves the
    // agent alone and CompleteOffMeshLink has to end it.
    crossing.active = (agent.params.updateFlags & kCrowdAutoTraverseOffMesh) != 0;
    crossing.time = 0.0F;
    // A link 4 units long at a maximum speed of 2 takes 1 second. A maximum speed of zero gives a
    // zero duration, so an active crossing ends at its first step.
    crossing.duration = agent.params.maxSpeed > 0.0F
                            ? dtVdist2D(crossing.startPosition, crossing.endPosition) / agent.params.maxSpeed * 0.5F
                            : 0.0F;
    m_Mesh->SetOffMeshOccupied(crossing.polygon, true);
    agent.state = kCrowdAgentOffMesh;
    agent.cornerCount = 0;
    agent.neighbourCount = 0;
}

// Computes the velocity the agent would like, before obstacles are considered: towards the first
// corner, plus a push away from neighbours if separation is on. Needs the corners and neighbours
// gathered earlier in Update.
void NavMeshCrowd::Steer(CrowdAgent& agent)
{
    float desired[3] = { 0, 0, 0 };
    // Without a target an agent wants to stand: the others step round it and only their collisions
    // move it, where separation would have it flee from every agent in its query range.
    if (agent.targetState == kCrowdTargetNone)
    {
        agent.desiredSpeed = 0.0F;
        dtVcopy(agent.desiredVelocity, desired);
        return;
    }
    if (!agent.stopped && agent.cornerCount > 0)
    {
        float direction[3];
        dtVsub(direction, &agent.cornerVerts[0], agent.position);
        direction[1] = 0.0F;
        dtVnormalize(direction);
        const float slowDownRadius = agent.params.radius * 2.0F;
        // Speed falls off linearly over the last two radii. With radius 0.5 the agent slows from
        // 1.0 away, and at 0.25 from the goal it wants a quarter of its maximum speed.
        const float speedScale = DistanceToGoal(agent, slowDownRadius) / slowDownRadius;
        agent.desiredSpeed = agent.params.maxSpeed;
        dtVscale(desired, direction, agent.desiredSpeed * speedScale);
    }
    else
        agent.desiredSpeed = agent.stopped ? 0.0F : agent.params.maxSpeed;

    if ((agent.params.updateFlags & kCrowdSeparation) && !agent.stopped)
    {
        const float separationDistance = CollisionQueryRange(agent.params);
        const float inverse = 1.0F / separationDistance;
        float displacement[3] = { 0, 0, 0 };
        float weights = 0.0F;
        for (int i = 0; i < agent.neighbourCount; ++i)
        {
            const CrowdAgent& other = *m_Agents[size_t(agent.neighbours[i])];
            float diff[3];
            dtVsub(diff, agent.position, other.position);
            diff[1] = 0.0F;
            const float distanceSqr = dtVlenSqr(diff);
            if (distanceSqr < 0.00001F || distanceSqr > separationDistance * separationDistance)
                continue;
            const float distance = std::sqrt(distanceSqr);
            // The push fades with the square of the distance. With radius 0.5 the range is 6, so a
            // neighbour 3 away weighs 2 * (1 - 0.25) = 1.5. Dividing by the distance below turns
            // diff into a unit direction.
            const float weight = kSeparationWeight * (1.0F - dtSqr(distance * inverse));
            dtVmad(displacement, displacement, diff, weight / distance);
            weights += 1.0F;
        }
        if (weights > 0.0001F)
        {
            dtVmad(desired, desired, displacement, 1.0F / weights);
            const float speedSqr = dtVlenSqr(desired), desiredSqr = dtSqr(agent.desiredSpeed);
            if (speedSqr > desiredSqr)
                dtVscale(desired, desired, desiredSqr / speedSqr);
        }
    }
    dtVcopy(agent.desiredVelocity, desired);
}

// Turns the desired velocity into one that avoids neighbours and walls, or copies it when
// avoidance is off. The avoidance query is shared, so it is reset before this agent's obstacles go
// in.
void NavMeshCrowd::PlanVelocity(CrowdAgent& agent)
{
    if (!(agent.params.updateFlags & kCrowdObstacleAvoidance))
    {
        dtVcopy(agent.avoidedVelocity, agent.desiredVelocity);
        return;
    }
    m_Avoidance->reset();
    for (int i = 0; i < agent.neighbourCount; ++i)
    {
        const CrowdAgent& other = *m_Agents[size_t(agent.neighbours[i])];
        m_Avoidance->addCircle(other.position, other.params.radius, other.velocity, other.desiredVelocity);
    }
    for (int j = 0; j < agent.boundary.getSegmentCount(); ++j)
    {
        const float* s = agent.boundary.getSegment(j);
        // Uses only the wall segments that have the agent on their inner side; one seen from
        // behind would block it for nothing.
        if (dtTriArea2D(agent.position, s, s + 3) < 0.0F)
            continue;
        m_Avoidance->addSegment(s, s + 3);
    }
    // The type comes from the caller, so it is clamped to a valid index into the parameter sets.
    const int set = std::clamp(agent.params.obstacleAvoidanceType, 0, kObstacleAvoidanceSets - 1);
    m_Avoidance->sampleVelocityAdaptive(agent.position, agent.params.radius, agent.desiredSpeed, agent.velocity,
                                        agent.desiredVelocity, agent.avoidedVelocity, &m_AvoidanceParams[set]);
}

// Pushes overlapping agents apart in several small rounds. Each round first works out the
// displacements from unchanged positions and then applies them, so the result does not depend on
// slot order. Agents on a link push walkers but are not pushed.
void NavMeshCrowd::ResolveCollisions()
{
    for (int iteration = 0; iteration < kCollisionIterations; ++iteration)
    {
        for (size_t i = 0; i < m_Agents.size(); ++i)
        {
            CrowdAgent& agent = *m_Agents[i];
            if (!agent.active || agent.state != kCrowdAgentWalking)
                continue;
            dtVset(agent.displacement, 0, 0, 0);
            float weights = 0.0F;
            for (int n = 0; n < agent.neighbourCount; ++n)
            {
                const CrowdAgent& other = *m_Agents[size_t(agent.neighbours[n])];
                float diff[3];
                dtVsub(diff, agent.position, other.position);
                diff[1] = 0.0F;
                float distance = dtVlenSqr(diff);
                const float reach = agent.params.radius + other.params.radius;
                if (distance > reach * reach)
                    continue;
                distance = std::sqrt(distance);
                float penetration = reach - distance;
                if (distance < 0.0001F)
                {
                    // On top of each other: part along the agents' own headings.
                    if (int(i) > agent.neighbours[n])
                        dtVset(diff, -agent.desiredVelocity[2], 0, agent.desiredVelocity[0]);
                    else
                        dtVset(diff, agent.desiredVelocity[2], 0, -agent.desiredVelocity[0]);
                    penetration = 0.01F;
                }
                else
                    penetration = (1.0F / distance) * (penetration * 0.5F) * kCollisionResolveFactor;
                dtVmad(agent.displacement, agent.displacement, diff, penetration);
                weights += 1.0F;
            }
            // Averaging over the contacts keeps an agent in a dense group from being thrown out by
            // the sum of many pushes.
            if (weights > 0.0001F)
                dtVscale(agent.displacement, agent.displacement, 1.0F / weights);
        }
        for (auto& slot : m_Agents)
            if (slot->active && slot->state == kCrowdAgentWalking)
                dtVadd(slot->position, slot->position, slot->displacement);
    }
}

// Moves agents over links without steering: the first 15 percent of the time goes from where they
// stood to the link's start, the rest to its end. At landing the link is released and walking
// resumes with the next update.
void NavMeshCrowd::UpdateCrossings(float dt)
{
    for (auto& slot : m_Agents)
    {
        CrowdAgent& agent = *slot;
        if (!agent.active || agent.state != kCrowdAgentOffMesh || !agent.crossing.active)
            continue;
        CrowdAgent::OffMeshCrossing& crossing = agent.crossing;
        crossing.time += dt;
        if (crossing.time > crossing.duration)
        {
            dtVcopy(agent.position, crossing.endPosition);
            crossing.active = false;
            agent.state = kCrowdAgentWalking;
            m_Mesh->SetOffMeshOccupied(crossing.polygon, false);
            continue;
        }
        const float approach = crossing.duration * 0.15F;
        if (crossing.time < approach)
            dtVlerp(agent.position, crossing.initialPosition, crossing.startPosition,
                    Tween(crossing.time, 0.0F, approach));
        else
            dtVlerp(agent.position, crossing.startPosition, crossing.endPosition,
                    Tween(crossing.time, approach, crossing.duration));
        dtVset(agent.velocity, 0, 0, 0);
        dtVset(agent.desiredVelocity, 0, 0, 0);
    }
}

void NavMeshCrowd::Update(float dt)
{
    // The negated test also turns away a dt that is not a number, which would otherwise spread
    // into the positions.
    if (m_Query == nullptr || m_Grid == nullptr || !(dt > 0.0F))
        return;
    PrepareFilters();
    CheckPathValidity(dt);
    UpdateMoveRequests();
    UpdateTopologyOptimization(dt);

    // The grid is rebuilt from current positions and includes agents on links, so walkers still
    // see them as neighbours.
    m_Grid->clear();
    for (size_t i = 0; i < m_Agents.size(); ++i)
    {
        const CrowdAgent& agent = *m_Agents[i];
        if (!agent.active)
            continue;
        const float r = agent.params.radius;
        m_Grid->addItem((unsigned short)i, agent.position[0] - r, agent.position[2] - r, agent.position[0] + r,
                        agent.position[2] + r);
    }
    for (size_t i = 0; i < m_Agents.size(); ++i)
    {
        CrowdAgent& agent = *m_Agents[i];
        if (!agent.active || agent.state != kCrowdAgentWalking)
            continue;
        const float range = CollisionQueryRange(agent.params);
        // Walls are gathered again after a move of more than a quarter of the range, 1.5 for a
        // radius of 0.5, or when a polygon they came from has gone. A reset boundary has a far-off
        // centre, so it is rebuilt here as well.
        if (dtVdist2DSqr(agent.position, agent.boundary.getCenter()) > dtSqr(range * 0.25F) ||
            !agent.boundary.isValid(m_Query, &agent.detourFilter))
            agent.boundary.update(agent.corridor.getFirstPoly(), agent.position, range, m_Query, &agent.detourFilter);
        FindNeighbours(agent, int(i));
    }
    for (auto& slot : m_Agents)
    {
        CrowdAgent& agent = *slot;
        if (!agent.active || agent.state != kCrowdAgentWalking || agent.targetState == kCrowdTargetNone)
        {
            // Corners left from an earlier target would otherwise still be there for an agent that
            // now has none.
            if (agent.active && agent.state == kCrowdAgentWalking)
                agent.cornerCount = 0;
            continue;
        }
        agent.cornerCount = agent.corridor.findCorners(agent.cornerVerts, agent.cornerFlags, agent.cornerPolys,
                                                       CrowdAgent::kMaxCorners, m_Query, &agent.detourFilter);
        if ((agent.params.updateFlags & kCrowdOptimizeVisibility) && agent.cornerCount > 0)
        {
            // Aims the shortcut at the second corner if there is one, because the first is already
            // in a straight line from the agent.
            const float* target = &agent.cornerVerts[std::min(1, agent.cornerCount - 1) * 3];
            agent.corridor.optimizePathVisibility(target, PathOptimizationRange(agent.params), m_Query,
                                                  &agent.detourFilter);
        }
        StartCrossing(agent);
    }
    // Positions and velocities stay untouched until this loop is done, so agents plan against
    // where their neighbours are now, not where some have already moved.
    for (auto& slot : m_Agents)
        if (slot->active && slot->state == kCrowdAgentWalking)
        {
            Steer(*slot);
            PlanVelocity(*slot);
        }
    for (auto& slot : m_Agents)
    {
        CrowdAgent& agent = *slot;
        if (!agent.active || agent.state != kCrowdAgentWalking)
            continue;
        float change[3];
        dtVsub(change, agent.avoidedVelocity, agent.velocity);
        const float length = dtVlen(change), maxChange = agent.params.maxAcceleration * dt;
        // Limits the change in velocity, not the velocity: with an acceleration of 8 and a step of
        // 0.1, a wanted change of 2 is cut to 0.8.
        if (length > maxChange)
            dtVscale(change, change, maxChange / length);
        dtVadd(agent.velocity, agent.velocity, change);
        if (dtVlen(agent.velocity) > 0.0001F)
            dtVmad(agent.position, agent.position, agent.velocity, dt);
        else
            dtVset(agent.velocity, 0, 0, 0);
    }
    ResolveCollisions();
    for (auto& slot : m_Agents)
    {
        CrowdAgent& agent = *slot;
        if (!agent.active || agent.state != kCrowdAgentWalking)
            continue;
        // Integration and collisions move agents without regard to the mesh. The corridor follows
        // along the surface, updates its first polygons and gives back a position on the mesh,
        // which RefineHeight then adjusts.
        agent.corridor.movePosition(agent.position, m_Query, &agent.detourFilter);
        dtVcopy(agent.position, agent.corridor.getPos());
        RefineHeight(agent);
        if (agent.targetState == kCrowdTargetNone)
        {
            // Being pushed about would otherwise stretch the corridor of an agent that has nowhere
            // to go; it is kept to the polygon underfoot.
            agent.corridor.reset(agent.corridor.getFirstPoly(), agent.position);
            agent.partial = false;
        }
    }
    UpdateCrossings(dt);
}
