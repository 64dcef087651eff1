/*
 * Drives one agent of the shared NavMeshCrowd for a game object. AddToManager joins the crowd at
 * the transform's navigation position and keeps the index it gets; while m_CrowdIndex is -1, calls
 * that need the agent fail, do nothing or answer with a fallback. Scripts request targets or paths
 * from the crowd, and UpdateFromCrowd then reads the agent back, decides on stopping and
 * replanning, and writes position and heading to the transform. Transform changes from elsewhere
 * go the other way, through TransformChanged into the crowd, and m_WritingTransform keeps the two
 * directions apart.
 */
#include "Runtime/NavMesh/NavMeshAgent.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageIdentifierList.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Filters/Mesh/GameObjectBounds.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshCrowd.h"
#include "Runtime/NavMesh/NavMeshData.h"
#include "Runtime/NavMesh/NavMeshLayers.h"
#include "Runtime/NavMesh/NavMeshSettings.h"
#include "Runtime/NavMesh/OffMeshLink.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"
#include "math/MathConstants.h"
#include "math/Quaternion.h"
#include <DetourCommon.h>
#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
    const char* const kNavMeshAgentFile = "Runtime/NavMesh/NavMeshAgent";
    // Distinct from 0, which SetDestination takes from the polygon search as "nothing found".
    const uint32_t kNoTarget = 0xFFFFFFFFu;
    const float kMaxSpeed = 1e15F;
    const float kMinimumSize = 0.00001F;
    const float kPi = 3.14159265358979F;

    // The cast is unchecked; it holds because InitializeClass registers this handler for
    // kNavMeshAgentClassID.
    void OnNavMeshAgentTransformChanged(Object* receiver, int, MessageData& data)
    {
        static_cast<NavMeshAgent*>(receiver)->TransformChanged(data.intValue);
    }

    bool IsFinitePosition(const Vector3f& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

    // Null also when a manager exists but has no query yet, so a non-null crowd implies a loaded
    // mesh query.
    NavMeshCrowd* GetCrowd()
    {
        NavMeshManager* manager = GetNavMeshManagerPtr();
        return manager != nullptr && manager->GetNavMeshQuery() != nullptr ? manager->GetCrowd() : nullptr;
    }
}

IMPLEMENT_CLASS(NavMeshAgent)
IMPLEMENT_OBJECT_SERIALIZE(NavMeshAgent)

template<class TransferFunction>
void NavMeshAgent::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_Speed, "m_Speed");
    transfer.Transfer(m_Acceleration, "m_Acceleration");
    transfer.Transfer(m_AngularSpeed, "m_AngularSpeed");
    transfer.Transfer(m_StoppingDistance, "m_StoppingDistance");
    transfer.Transfer(m_AutoTraverseOffMeshLink, "m_AutoTraverseOffMeshLink");
    transfer.Transfer(m_AutoRepath, "m_AutoRepath");
    // The two bools before this leave the stream off a four-byte boundary, so it is padded here.
    // Moving a field across this point changes the binary layout.
    transfer.Align();
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_BaseOffset, "m_BaseOffset");
    transfer.Transfer(m_WalkableMask, "m_WalkableMask");
    transfer.Transfer(m_ObstacleAvoidanceType, "m_ObstacleAvoidanceType");
}

void NavMeshAgent::InitializeClass()
{
    GameObject::RegisterMessageHandler(kNavMeshAgentClassID, kTransformChanged, &OnNavMeshAgentTransformChanged,
                                       kMessageInt);
}

// The infinite m_Angle means "read the heading from the transform first". Reset fills the
// serialized settings; the initializers cover the runtime state, which is not serialized.
NavMeshAgent::NavMeshAgent(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : Behaviour(memoryLabel, mode), m_CrowdIndex(-1), m_TargetRef(kNoTarget),
      m_Destination(kInfinity, kInfinity, kInfinity), m_Angle(kInfinity), m_UpdatePosition(true),
      m_UpdateRotation(true), m_InStoppingDistance(false), m_StoppedByScript(false), m_WritingTransform(false)
{
    Reset();
}

// Leaves the crowd first, because the crowd holds a pointer to this object in the agent's
// userData.
NavMeshAgent::~NavMeshAgent() { RemoveFromManager(); }

void NavMeshAgent::Reset()
{
    Super::Reset();
    m_Radius = 0.5F;
    m_Speed = 3.5F;
    m_Acceleration = 8.0F;
    m_AngularSpeed = 120.0F;
    m_StoppingDistance = 0.0F;
    m_AutoTraverseOffMeshLink = true;
    m_AutoRepath = true;
    m_Height = 2.0F;
    m_BaseOffset = 0.0F;
    m_WalkableMask = 0xFFFFFFFFu;
    m_ObstacleAvoidanceType = 4;
}

// Sizes the agent from the object's local bounds, using their upper corner relative to the pivot.
// Bounds centred on the pivot with extent (0.4, 1, 0.3) give radius 0.4, height 2 and base offset
// 1, which puts the navigation position at the bottom of the shape.
void NavMeshAgent::SmartReset()
{
    Super::SmartReset();
    AABB bounds;
    if (GetGameObjectPtr() != nullptr && CalculateLocalBounds(GetGameObject(), bounds))
    {
        const Vector3f top = bounds.GetCenter() + bounds.GetExtent();
        m_Radius = std::max(top.x, top.z);
        m_Height = 2.0F * top.y;
        m_BaseOffset = top.y;
    }
    else
    {
        m_Radius = 0.5F;
        m_Height = 2.0F;
        m_BaseOffset = 0.0F;
    }
}

void NavMeshAgent::CheckConsistency()
{
    Super::CheckConsistency();
    // A NaN speed stays as given; the crowd is handed 0 for it.
    if (!std::isnan(m_Speed))
        m_Speed = std::clamp(m_Speed, 0.0F, kMaxSpeed);
    // Written as a >= test so that NaN, which fails every comparison, becomes 0 along with the
    // negative values.
    for (float* value : { &m_StoppingDistance, &m_Acceleration, &m_AngularSpeed })
        *value = *value >= 0.0F ? *value : 0.0F;
    m_Height = std::max(m_Height, kMinimumSize);
    m_Radius = std::max(m_Radius, kMinimumSize);
}

void NavMeshAgent::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    UpdateActiveAgentParameters();
}

Transform& NavMeshAgent::GetTransform() const { return *QueryComponent<Transform>(); }

// Null both outside the crowd and when the crowd itself is gone. Fetched anew by each caller
// rather than stored, as only the index is kept.
CrowdAgent* NavMeshAgent::GetCrowdAgent() const
{
    NavMeshCrowd* crowd = m_CrowdIndex != -1 ? GetCrowd() : nullptr;
    return crowd != nullptr ? crowd->GetAgent(m_CrowdIndex) : nullptr;
}

// Tests the index alone and logs an error naming the operation, so it suits script calls; queries
// that may run at any time test GetCrowdAgent for null instead and stay silent.
bool NavMeshAgent::RequireCrowd(const char* operation) const
{
    if (m_CrowdIndex != -1)
        return true;
    ErrorStringAt(std::string("\"") + operation +
                      "\" can only be called on an active agent that has been placed on a NavMesh.",
                  kNavMeshAgentFile, __LINE__, GetInstanceID());
    return false;
}

// Compares the data pointers, because polygon references from the agent's corridor mean something
// only in the data they came from.
const NavMesh* NavMeshAgent::GetCrowdNavMesh() const
{
    const NavMeshCrowd* crowd = GetCrowd();
    const NavMeshSettings* settings = GetNavMeshSettingsPtr();
    const NavMesh* mesh = settings != nullptr ? settings->GetNavMesh() : nullptr;
    return crowd != nullptr && mesh != nullptr && mesh->GetNavMeshData() == crowd->GetMesh() ? mesh : nullptr;
}

// Dereferences the agent unchecked, so the caller must have passed RequireCrowd first.
int NavMeshAgent::GetCurrentPolygonMask() const
{
    const CrowdAgent& agent = *GetCrowdAgent();
    const uint32_t polygon = agent.state == kCrowdAgentOffMesh ? agent.crossing.polygon : agent.corridor.getFirstPoly();
    return polygon != 0 ? GetCrowd()->GetMesh()->GetPolygonMask(polygon) : 0xFFFF;
}

void NavMeshAgent::FillParams(CrowdAgentParams& params) const
{
    const Vector3f scale = GetTransform().GetWorldScaleLossy();
    const auto finiteOrZero = [](float v) { return std::isfinite(v) ? v : 0.0F; };
    // The wider horizontal scale wins, so the round agent covers the stretched object: radius 0.5
    // under scale (2, 1, 3) becomes 1.5. Absolute values keep a mirrored object from getting a
    // negative size, and NaN or infinity reaches the crowd as 0.
    params.radius = finiteOrZero(std::max(m_Radius * std::max(std::fabs(scale.x), std::fabs(scale.z)), kMinimumSize));
    params.height = finiteOrZero(std::max(std::fabs(scale.y) * m_Height, kMinimumSize));
    params.maxAcceleration = finiteOrZero(m_Acceleration);
    params.maxSpeed = finiteOrZero(m_Speed);
    params.updateFlags = kCrowdSeparation | kCrowdOptimizeVisibility | kCrowdOptimizeTopology;
    if (m_ObstacleAvoidanceType != 0)
        params.updateFlags |= kCrowdObstacleAvoidance;
    if (m_AutoTraverseOffMeshLink)
        params.updateFlags |= kCrowdAutoTraverseOffMesh;
    params.obstacleAvoidanceType = m_ObstacleAvoidanceType;
    // Cast to the client base before it turns into a void pointer: with two base classes that base
    // can lie at another address than the agent itself, so whoever reads userData must cast it
    // back to NavMeshCrowdClient. The const_cast is needed because this method is const.
    params.userData = static_cast<NavMeshCrowdClient*>(const_cast<NavMeshAgent*>(this));
}

// Common end of the setters: corrects the stored values first, then hands them to the crowd if the
// agent is in it. Outside the crowd only the correction happens, and AddToManager passes the
// values on later.
void NavMeshAgent::UpdateActiveAgentParameters()
{
    CheckConsistency();
    if (CrowdAgent* agent = GetCrowdAgent())
    {
        CrowdAgentParams params;
        FillParams(params);
        GetCrowd()->UpdateAgentParameters(m_CrowdIndex, params);
        agent->filter.includeMask = m_WalkableMask;
    }
}

// Goes from the transform's pivot to the point on the mesh, and PlaceTransform goes back. With
// offset 1, vertical scale 2 and no rotation, a pivot at height 5 gives 3 here, and PlaceTransform
// turns 3 into 5 again. Both must use the same scaled and rotated offset, or the object would
// drift with each round trip.
Vector3f NavMeshAgent::GetNavigationPosition() const
{
    const Transform& transform = GetTransform();
    const Vector3f scale = transform.GetWorldScaleLossy();
    return transform.GetPosition() +
           RotateVectorByQuat(transform.GetRotation(), Vector3f(0.0F, -m_BaseOffset * scale.y, 0.0F));
}

void NavMeshAgent::PlaceTransform(const Vector3f& crowdPosition)
{
    Transform& transform = GetTransform();
    if (m_BaseOffset == 0.0F)
    {
        transform.SetPosition(crowdPosition);
        return;
    }
    const Vector3f scale = transform.GetWorldScaleLossy();
    transform.SetPosition(crowdPosition +
                          RotateVectorByQuat(transform.GetRotation(), Vector3f(0.0F, m_BaseOffset * scale.y, 0.0F)));
}

void NavMeshAgent::AddToManager()
{
    // Joining twice would lose the first index and leave its agent in the crowd for good.
    if (!IsWorldPlaying() || m_CrowdIndex != -1)
        return;
    NavMeshCrowd* crowd = GetCrowd();
    if (crowd == nullptr)
    {
        ErrorStringAt("Failed to create agent because there is no valid NavMesh", kNavMeshAgentFile, __LINE__,
                      GetInstanceID());
        return;
    }
    CheckConsistency();
    CrowdAgentParams params;
    FillParams(params);
    NavMeshQueryFilter filter;
    filter.includeMask = m_WalkableMask;
    CopyLayerCosts(filter);
    const Vector3f position = GetNavigationPosition();
    const int index = crowd->AddAgent(&position.x, params, filter);
    if (index < 0)
    {
        ErrorStringAt("Failed to create agent because it is not close enough to the NavMesh", kNavMeshAgentFile,
                      __LINE__, GetInstanceID());
        return;
    }
    m_CrowdIndex = index;
    const CrowdAgent& agent = *crowd->GetAgent(index);
    // Starts with the agent's own polygon and position as the target, so a first SetDestination on
    // this same polygon only adjusts the target instead of requesting a new one. HasPath still
    // answers false until there are corners or a second polygon.
    m_TargetRef = agent.corridor.getFirstPoly();
    m_Destination = FromDetour(agent.corridor.getPos());
    m_Angle = kInfinity;
}

// Harmless to repeat, since the index is cleared even when the crowd is already gone. The
// destructor, the component's removal and the crowd's RemoveFromCrowd all end up here.
void NavMeshAgent::RemoveFromManager()
{
    if (m_CrowdIndex == -1)
        return;
    if (NavMeshCrowd* crowd = GetCrowd())
        crowd->RemoveAgent(m_CrowdIndex);
    m_CrowdIndex = -1;
    m_TargetRef = kNoTarget;
}

// Snaps the target to the nearest polygon the agent's filter allows and stores the snapped point.
// On a failure the former target and destination stay as they were. Success lifts a stop made by
// script, but not the frozen transform updates of Stop(true), which need Resume.
bool NavMeshAgent::SetDestination(const Vector3f& target)
{
    if (!RequireCrowd("SetDestination") || !IsFinitePosition(target))
        return false;
    NavMeshCrowd& crowd = *GetCrowd();
    CrowdAgent& agent = *crowd.GetAgent(m_CrowdIndex);
    Vector3f nearest;
    const uint32_t ref =
        crowd.GetMesh()->FindNearestPolygon(*crowd.GetQuery(), target, FromDetour(crowd.GetPlacementExtents()),
                                            agent.detourFilter, nearest);
    if (ref == 0)
        return false;
    // A target on the polygon already aimed at merely shifts the end point; another polygon, or
    // none so far, needs a new request.
    if (m_TargetRef == kNoTarget || m_TargetRef != ref)
    {
        if (!crowd.RequestMoveTarget(m_CrowdIndex, ref, &nearest.x))
            return false;
        m_TargetRef = ref;
    }
    else if (!crowd.AdjustMoveTarget(m_CrowdIndex, ref, &nearest.x))
        return false;
    m_Destination = nearest;
    m_StoppedByScript = false;
    return true;
}

// The stored request answers while planning is under way or no path exists, because the corridor's
// target does not yet stand for it then.
Vector3f NavMeshAgent::GetDestination() const
{
    const CrowdAgent* agent = GetCrowdAgent();
    if (agent == nullptr || !HasPath() || IsPathPending())
        return m_Destination;
    return FromDetour(agent->corridor.getTarget());
}

void NavMeshAgent::ResetPath()
{
    if (!RequireCrowd("ResetPath"))
        return;
    GetCrowd()->ResetMoveTarget(m_CrowdIndex);
    m_InStoppingDistance = m_StoppedByScript = false;
    // Makes HasPath false at once and forces the next SetDestination into a full request.
    // m_Destination is kept, and the replanning in UpdateFromCrowd relies on that.
    m_TargetRef = kNoTarget;
}

bool NavMeshAgent::SetPath(const NavMeshPath& path)
{
    if (m_CrowdIndex == -1)
        return false;
    ResetPath();
    // An invalid or empty path counts as success: it just clears the current one.
    if (path.status == kPathInvalid || path.polygonCount <= 0)
        return true;
    GetCrowd()->SetPath(m_CrowdIndex, path.polygons, path.polygonCount, &path.targetPosition.x,
                        path.status == kPathPartial);
    return true;
}

void NavMeshAgent::CopyPathTo(NavMeshPath& path) const
{
    const CrowdAgent* agent = GetCrowdAgent();
    if (agent == nullptr)
    {
        path.polygonCount = 0;
        path.status = kPathInvalid;
        return;
    }
    // Capped at the size of the fixed polygon array in NavMeshPath, which a longer corridor would
    // overrun.
    path.polygonCount = std::min(agent->corridor.getPathCount(), kNavMeshMaxPathPolygons);
    std::copy(agent->corridor.getPath(), agent->corridor.getPath() + path.polygonCount, path.polygons);
    path.sourcePosition = FromDetour(agent->corridor.getPos());
    path.targetPosition = FromDetour(agent->corridor.getTarget());
    path.status = GetPathStatus();
}

// The stop flag reaches the crowd through agent->stopped in the next UpdateFromCrowd, and the path
// is kept for Resume. With stopUpdates the wanted velocity is cleared at once and the transform is
// no longer written.
void NavMeshAgent::Stop(bool stopUpdates)
{
    if (!RequireCrowd("Stop"))
        return;
    m_StoppedByScript = true;
    if (stopUpdates)
    {
        dtVset(GetCrowdAgent()->desiredVelocity, 0, 0, 0);
        m_UpdatePosition = m_UpdateRotation = false;
    }
}

void NavMeshAgent::Resume()
{
    if (!RequireCrowd("Resume"))
        return;
    m_StoppedByScript = false;
    // Goes through the setters instead of setting the flags, since they bring the crowd position
    // and the stored heading in line with a transform that may have moved meanwhile.
    if (!m_UpdatePosition)
        SetUpdatePosition(true);
    if (!m_UpdateRotation)
        SetUpdateRotation(true);
}

void NavMeshAgent::Move(const Vector3f& offset)
{
    if (!RequireCrowd("Move") || !IsFinitePosition(offset))
        return;
    const Vector3f target = FromDetour(GetCrowdAgent()->position) + offset;
    GetCrowd()->MoveAgent(m_CrowdIndex, &target.x);
    if (m_UpdatePosition)
    {
        m_WritingTransform = true;
        // Reads the position back rather than using target, so the transform follows wherever the
        // crowd really put the agent.
        PlaceTransform(FromDetour(GetCrowdAgent()->position));
        m_WritingTransform = false;
    }
}

float NavMeshAgent::GetRemainingDistance() const
{
    if (!RequireCrowd("GetRemainingDistance"))
        return kInfinity;
    const CrowdAgent& agent = *GetCrowdAgent();
    if (agent.cornerCount > 0)
    {
        // The corner list may cover only the first stretch of the path. Its last entry is the goal
        // only with the end flag set; otherwise the distance is reported as infinite, which keeps
        // the arrival and replanning tests in UpdateFromCrowd from firing early. With three
        // corners the last one starts at cornerVerts[6].
        if (agent.cornerFlags[agent.cornerCount - 1] & DT_STRAIGHTPATH_END)
            return dtVdist(agent.position, &agent.cornerVerts[(agent.cornerCount - 1) * 3]);
        return kInfinity;
    }
    if (agent.corridor.getPathCount() == 1)
        return dtVdist(agent.position, agent.corridor.getTarget());
    return kInfinity;
}

int NavMeshAgent::GetPathStatus() const
{
    const CrowdAgent* agent = GetCrowdAgent();
    if (agent == nullptr || agent->corridor.getPathCount() == 0 || agent->state == kCrowdAgentInvalid)
        return kPathInvalid;
    return agent->partial ? kPathPartial : kPathComplete;
}

// A single polygon without corners is no path: that is the state right after joining the crowd.
bool NavMeshAgent::HasPath() const
{
    const CrowdAgent* agent = GetCrowdAgent();
    return agent != nullptr && m_TargetRef != kNoTarget &&
           (agent->cornerCount > 0 || agent->corridor.getPathCount() > 1);
}

bool NavMeshAgent::IsPathPending() const
{
    const CrowdAgent* agent = GetCrowdAgent();
    return agent != nullptr &&
           (agent->targetState == kCrowdTargetRequesting || agent->targetState == kCrowdTargetWaitingForQueue ||
            agent->targetState == kCrowdTargetWaitingForPath);
}

// A stamp of 0 counts as stale; otherwise the path is stale once the mesh's change counter has
// moved on from the stamped value.
bool NavMeshAgent::IsPathStale() const
{
    const CrowdAgent* agent = GetCrowdAgent();
    return agent != nullptr &&
           (agent->pathTimeStamp == 0 || agent->pathTimeStamp != GetCrowd()->GetMesh()->GetChangeCounter());
}

bool NavMeshAgent::IsOnOffMeshLink() const
{
    const CrowdAgent* agent = GetCrowdAgent();
    return agent != nullptr && agent->state == kCrowdAgentOffMesh;
}

void NavMeshAgent::CompleteOffMeshLink()
{
    if (RequireCrowd("CompleteOffMeshLink"))
        GetCrowd()->CompleteOffMeshLink(m_CrowdIndex);
}

void NavMeshAgent::ActivateCurrentOffMeshLink(bool activated)
{
    if (!IsOnOffMeshLink())
        return;
    const uint32_t polygon = GetCrowdAgent()->crossing.polygon;
    // A link owned by an OffMeshLink component is switched through that component; for one without
    // such an owner the scene's settings keep the state.
    if (OffMeshLink* link = dynamic_instanceID_cast<OffMeshLink>(GetCrowd()->GetMesh()->GetOffMeshOwner(polygon)))
        link->SetActivated(activated);
    else if (NavMeshSettings* settings = GetNavMeshSettingsPtr())
        settings->SetOffMeshActivated(polygon, activated);
}

OffMeshLinkData NavMeshAgent::GetCurrentOffMeshLinkData() const
{
    OffMeshLinkData data {};
    if (!IsOnOffMeshLink())
        return data;
    const CrowdAgent& agent = *GetCrowdAgent();
    const NavMeshData& mesh = *GetCrowd()->GetMesh();
    data.valid = 1;
    data.activated = mesh.GetOffMeshFlags(agent.crossing.polygon) & NavMeshData::kOffMeshActivated;
    data.instanceID = mesh.GetOffMeshOwner(agent.crossing.polygon);
    data.linkType = mesh.GetOffMeshLinkType(agent.crossing.polygon);
    data.startPosition = FromDetour(agent.crossing.startPosition);
    data.endPosition = FromDetour(agent.crossing.endPosition);
    return data;
}

// Walks the current corners from the corridor position for at most maxDistance. Returns true if a
// polygon outside the mask blocks the way, with the distance measured along the path, and false if
// the walk ends freely.
bool NavMeshAgent::SamplePathPosition(uint32_t layerMask, float maxDistance, NavMeshHit& hit) const
{
    if (!RequireCrowd("SamplePathPosition"))
        return false;
    const CrowdAgent& agent = *GetCrowdAgent();
    const int currentMask = GetCurrentPolygonMask();
    // The negated comparison also catches a NaN distance.
    if (agent.cornerCount == 0 || !(maxDistance > 0.0F))
    {
        hit = NavMeshHit { FromDetour(agent.position), Vector3f(), 0.0F, currentMask, 0 };
        return false;
    }
    NavMeshQueryFilter filter = agent.filter;
    // The mask can only narrow what the agent may walk on, never widen it.
    filter.includeMask &= layerMask;
    const NavMeshData& data = *GetCrowd()->GetMesh();
    dtQueryFilter detourFilter;
    data.PrepareFilter(filter, detourFilter);
    const Vector3f start = FromDetour(agent.corridor.getPos());
    // Standing on an excluded polygon already counts as blocked, at distance 0.
    if (!data.PassesFilter(agent.corridor.getFirstPoly(), detourFilter))
    {
        hit = NavMeshHit { start, Vector3f(), 0.0F, currentMask, 1 };
        return true;
    }
    const NavMesh* mesh = GetCrowdNavMesh();
    float walked = 0.0F;
    Vector3f from = start;
    for (int i = 0; i < agent.cornerCount; ++i)
    {
        const Vector3f to = FromDetour(&agent.cornerVerts[i * 3]);
        // A hit beyond the limit is ignored, so the code below can still end the walk inside this
        // leg.
        if (mesh != nullptr && mesh->Raycast(from, to, filter, hit) && walked + hit.distance <= maxDistance)
        {
            hit.distance += walked;
            return true;
        }
        const float length = Magnitude(to - from);
        if (walked + length >= maxDistance)
        {
            // Detour leaves the end corner without a polygon: it lies on the corridor's last.
            const uint32_t polygon = agent.cornerPolys[i] != 0 ? agent.cornerPolys[i] : agent.corridor.getLastPoly();
            // With legs of 3 and 4 and maxDistance 5, the first leg leaves walked at 3, and the
            // second gives (5 - 3) / 4 = 0.5, its midpoint.
            const float along = length > 0.0F ? (maxDistance - walked) / length : 0.0F;
            hit = NavMeshHit { from + along * (to - from), Vector3f(), maxDistance, data.GetPolygonMask(polygon), 0 };
            return false;
        }
        walked += length;
        from = to;
    }
    return false;
}

// Starts at the corridor position and uses the agent's own filter, so its mask and layer costs
// apply. Without a matching mesh it returns false and leaves hit untouched.
bool NavMeshAgent::Raycast(const Vector3f& target, NavMeshHit& hit) const
{
    if (!RequireCrowd("Raycast"))
        return false;
    const NavMesh* mesh = GetCrowdNavMesh();
    return mesh != nullptr &&
           mesh->Raycast(FromDetour(GetCrowdAgent()->corridor.getPos()), target, GetCrowdAgent()->filter, hit);
}

bool NavMeshAgent::FindClosestEdge(NavMeshHit& hit) const
{
    if (!RequireCrowd("DistanceToEdge"))
        return false;
    const NavMesh* mesh = GetCrowdNavMesh();
    return mesh != nullptr &&
           mesh->FindClosestEdge(FromDetour(GetCrowdAgent()->corridor.getPos()), GetCrowdAgent()->filter, hit);
}

int NavMeshAgent::CalculatePath(const Vector3f& target, NavMeshPath& path) const
{
    if (!RequireCrowd("CalculatePolygonPath"))
        return 0;
    const NavMesh* mesh = GetCrowdNavMesh();
    return mesh != nullptr && IsFinitePosition(target)
               ? mesh->CalculatePath(FromDetour(GetCrowdAgent()->corridor.getPos()), target, GetCrowdAgent()->filter,
                                     path)
               : 0;
}

float NavMeshAgent::GetLayerCost(unsigned layer) const
{
    if (!RequireCrowd("GetLayerCost"))
        return 0.0F;
    if (layer >= unsigned(kNavMeshLayerCount))
    {
        ErrorStringAt("Index out of bounds", kNavMeshAgentFile, __LINE__, GetInstanceID());
        return 0.0F;
    }
    return GetCrowdAgent()->filter.costs[layer];
}

// Changes the crowd agent's filter only. No member keeps the cost, so it is lost when the agent
// leaves the crowd, and AddToManager starts again from CopyLayerCosts.
void NavMeshAgent::SetLayerCost(unsigned layer, float cost)
{
    if (!RequireCrowd("SetLayerCost"))
        return;
    if (layer >= unsigned(kNavMeshLayerCount))
    {
        ErrorStringAt("Index out of bounds", kNavMeshAgentFile, __LINE__, GetInstanceID());
        return;
    }
    GetCrowdAgent()->filter.costs[layer] = cost;
}

void NavMeshAgent::SetRadius(float radius)
{
    m_Radius = radius;
    UpdateActiveAgentParameters();
}

void NavMeshAgent::SetHeight(float height)
{
    m_Height = height;
    UpdateActiveAgentParameters();
}

void NavMeshAgent::SetSpeed(float speed)
{
    // Negative speeds pass here and are raised to 0 by CheckConsistency in the next call: -3 is
    // stored as -3, then becomes 0.
    m_Speed = std::isnan(speed) ? speed : std::clamp(speed, -kMaxSpeed, kMaxSpeed);
    UpdateActiveAgentParameters();
}

void NavMeshAgent::SetAcceleration(float acceleration)
{
    m_Acceleration = acceleration;
    UpdateActiveAgentParameters();
}

void NavMeshAgent::SetAngularSpeed(float degreesPerSecond)
{
    m_AngularSpeed = degreesPerSecond;
    UpdateActiveAgentParameters();
}

void NavMeshAgent::SetAutoTraverseOffMeshLink(bool traverse)
{
    m_AutoTraverseOffMeshLink = traverse;
    UpdateActiveAgentParameters();
}

void NavMeshAgent::SetObstacleAvoidanceType(int type)
{
    m_ObstacleAvoidanceType = type;
    UpdateActiveAgentParameters();
}

void NavMeshAgent::SetBaseOffset(float offset)
{
    m_BaseOffset = offset;
    // Moves the object right away, since the agent's crowd position stays the same while the
    // pivot's height above it changes.
    if (const CrowdAgent* agent = GetCrowdAgent(); agent != nullptr && m_UpdatePosition)
    {
        m_WritingTransform = true;
        PlaceTransform(FromDetour(agent->position));
        m_WritingTransform = false;
    }
}

void NavMeshAgent::SetWalkableMask(uint32_t mask)
{
    if (mask == m_WalkableMask)
        return;
    m_WalkableMask = mask;
    if (CrowdAgent* agent = GetCrowdAgent())
    {
        // Must precede the replanning, which would otherwise search with the former mask. A
        // partial path is replanned too, as the new mask may open the rest of the way.
        agent->filter.includeMask = mask;
        if (HasPath() || agent->partial)
            GetCrowd()->ReplanMoveTarget(m_CrowdIndex);
    }
    UpdateActiveAgentParameters();
}

void NavMeshAgent::SetUpdatePosition(bool update)
{
    // While updates were off, the crowd agent and the transform may have parted. Switching them on
    // moves the agent to the transform; otherwise the next update would pull the object to the
    // agent's position.
    if (update && !m_UpdatePosition && m_CrowdIndex != -1)
    {
        const Vector3f position = GetNavigationPosition();
        GetCrowd()->SetAgentPosition(m_CrowdIndex, &position.x);
    }
    m_UpdatePosition = update;
}

void NavMeshAgent::SetUpdateRotation(bool update)
{
    m_UpdateRotation = update;
    if (update)
        m_Angle = QuaternionToEuler(GetTransform().GetRotation()).y;
}

Vector3f NavMeshAgent::GetVelocity() const
{
    const CrowdAgent* agent = GetCrowdAgent();
    return agent != nullptr ? FromDetour(agent->velocity) : Vector3f();
}

// Writes the wanted velocity, the one UpdateFromCrowd turns the heading towards; GetVelocity reads
// a different field.
void NavMeshAgent::SetVelocity(const Vector3f& velocity)
{
    if (CrowdAgent* agent = GetCrowdAgent(); agent != nullptr && IsFinitePosition(velocity))
        dtVcopy(agent->desiredVelocity, &velocity.x);
}

Vector3f NavMeshAgent::GetDesiredVelocity() const
{
    const CrowdAgent* agent = GetCrowdAgent();
    return agent != nullptr ? FromDetour(agent->avoidedVelocity) : Vector3f();
}

// Adds the base offset to the crowd position, so the result compares directly with the transform's
// position even while position updates are off.
Vector3f NavMeshAgent::GetNextPosition() const
{
    const CrowdAgent* agent = GetCrowdAgent();
    if (agent == nullptr)
        return GetTransform().GetPosition();
    const Transform& transform = GetTransform();
    return FromDetour(agent->position) +
           RotateVectorByQuat(transform.GetRotation(),
                              Vector3f(0.0F, m_BaseOffset * transform.GetWorldScaleLossy().y, 0.0F));
}

void NavMeshAgent::SetNextPosition(const Vector3f& position)
{
    if (m_CrowdIndex == -1 || !IsFinitePosition(position))
        return;
    const Vector3f target(position.x, position.y - m_BaseOffset, position.z);
    GetCrowd()->MoveAgent(m_CrowdIndex, &target.x);
}

// The next corner to walk to, or the end of the corridor when no corners are known.
Vector3f NavMeshAgent::GetSteeringTarget() const
{
    const CrowdAgent* agent = GetCrowdAgent();
    if (agent == nullptr)
        return GetTransform().GetPosition();
    return agent->cornerCount > 0 ? FromDetour(agent->cornerVerts) : FromDetour(agent->corridor.getTarget());
}

Vector3f NavMeshAgent::GetPathEndPosition() const
{
    // Outside the crowd the path ends where the agent stands.
    const CrowdAgent* agent = GetCrowdAgent();
    return agent != nullptr ? FromDetour(agent->corridor.getTarget()) : GetTransform().GetPosition();
}

void NavMeshAgent::TransformChanged(int mask)
{
    // Without this test the position just taken from the crowd would be sent straight back to it,
    // and the heading just written would be discarded.
    if (m_WritingTransform || m_CrowdIndex == -1)
        return;
    // The bits are tested one by one, as a single message can carry several: mask 3 both resends
    // the position and drops the stored heading.
    if (mask & 1)
    {
        const Vector3f position = GetNavigationPosition();
        GetCrowd()->SetAgentPosition(m_CrowdIndex, &position.x);
    }
    if (mask & 2)
        m_Angle = kInfinity;
    if (mask & 8)
        UpdateActiveAgentParameters();
}

// Turns the stored heading, in radians about the vertical axis with 0 facing +z, towards the
// direction of v. The rotation is rebuilt from that angle alone, so any pitch or roll is lost,
// even when the agent is too slow to turn.
void NavMeshAgent::UpdateRotation(const Vector3f& v, float deltaTime)
{
    Transform& transform = GetTransform();
    if (m_Angle == kInfinity)
        m_Angle = QuaternionToEuler(transform.GetRotation()).y;
    const float speedSqr = v.x * v.x + v.z * v.z;
    if (speedSqr > 0.001F)
    {
        float delta = std::atan2(v.x, v.z) - m_Angle;
        // Brings the difference into the half-open range from -pi to pi so the agent turns the
        // short way: from 170 to -170 degrees the raw -340 becomes 20. An exact half turn goes in
        // the positive direction.
        delta = std::remainder(delta, 2.0F * kPi);
        if (delta <= -kPi)
            delta += 2.0F * kPi;
        // The rate shrinks with the remaining angle, which eases the turn out, and is capped by
        // m_AngularSpeed. At 120 degrees per second the cap is about 2.09 rad/s: a quarter turn at
        // speed 3 asks for 1.57 * 4 = 6.28 and is capped, while 0.1 rad asks for only 0.4. The min
        // below stops a long frame from overshooting.
        const float rate = std::min(std::fabs(delta) * (std::sqrt(speedSqr) + 1.0F), m_AngularSpeed * kPi / 180.0F);
        m_Angle += std::copysign(std::min(std::fabs(delta), deltaTime * rate), delta);
    }
    transform.SetRotationUnnormalized(AxisAngleToQuaternion(Vector3f(0.0F, 1.0F, 0.0F), m_Angle));
}

void NavMeshAgent::UpdateFromCrowd(float deltaTime)
{
    CrowdAgent* agent = GetCrowdAgent();
    if (agent == nullptr)
        return;
    const float remaining = GetRemainingDistance();
    // The comparison is strict, so a stopping distance of 0 never triggers it.
    m_InStoppingDistance = remaining < m_StoppingDistance && HasPath();
    agent->stopped = m_StoppedByScript || m_InStoppingDistance;
    if (m_AutoRepath)
    {
        const bool invalid = agent->corridor.getPathCount() == 0 || agent->state == kCrowdAgentInvalid;
        // Plans again when the path is unusable, or when the agent has come to the end of a
        // partial path and the mesh has changed since, so the rest may now be reachable. Crossing
        // a link is left undisturbed.
        if (invalid || (!IsOnOffMeshLink() && agent->partial && IsPathStale() && remaining <= agent->params.radius))
        {
            // A copy, because SetDestination takes a reference and overwrites m_Destination
            // itself.
            const Vector3f destination = m_Destination;
            ResetPath();
            SetDestination(destination);
            agent = GetCrowdAgent();
        }
    }
    // ResetPath above has cleared m_InStoppingDistance, so a target requested in this same update
    // survives. A path still being planned is spared as well, since the measured distance belongs
    // to the former one.
    if (m_InStoppingDistance && !IsPathPending())
        ResetPath();
    m_WritingTransform = true;
    if (m_UpdatePosition)
        PlaceTransform(FromDetour(agent->position));
    if (m_UpdateRotation)
        UpdateRotation(FromDetour(agent->desiredVelocity), deltaTime);
    m_WritingTransform = false;
}
