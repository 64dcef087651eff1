#pragma once
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/NavMesh/NavMeshManager.h"
#include "Runtime/NavMesh/NavMeshTypes.h"

class NavMesh;
class Transform;
struct CrowdAgent;
struct CrowdAgentParams;

// Walks its game object over the scene's navigation mesh as one agent of the crowd, while enabled
// on an active object in a playing world; after each crowd update it decides about arrival and
// planning again and writes the crowd's position and a turned heading back to its transform.
// Main thread only.
class NavMeshAgent : public Behaviour, public NavMeshCrowdClient
{
    REGISTER_DERIVED_CLASS(NavMeshAgent, Behaviour, kNavMeshAgentClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    NavMeshAgent(MemoryLabel memoryLabel, ObjectCreationMode mode);
    static void InitializeClass();

    void Reset() override;
    void SmartReset() override;
    void CheckConsistency() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    bool IsInCrowd() const { return m_CrowdIndex != -1; }
    bool SetDestination(const Vector3f& target);
    Vector3f GetDestination() const;
    void ResetPath();
    bool SetPath(const NavMeshPath& path);
    void CopyPathTo(NavMeshPath& path) const;
    void Stop(bool stopUpdates);
    void Resume();
    void Move(const Vector3f& offset);
    float GetRemainingDistance() const;
    int GetPathStatus() const;
    bool HasPath() const;
    bool IsPathPending() const;
    bool IsPathStale() const;
    bool IsOnOffMeshLink() const;
    void CompleteOffMeshLink();
    void ActivateCurrentOffMeshLink(bool activated);
    OffMeshLinkData GetCurrentOffMeshLinkData() const;
    bool SamplePathPosition(uint32_t layerMask, float maxDistance, NavMeshHit& hit) const;
    bool Raycast(const Vector3f& target, NavMeshHit& hit) const;
    bool FindClosestEdge(NavMeshHit& hit) const;
    int CalculatePath(const Vector3f& target, NavMeshPath& path) const;
    float GetLayerCost(unsigned layer) const;
    void SetLayerCost(unsigned layer, float cost);

    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    float GetHeight() const { return m_Height; }
    void SetHeight(float height);
    float GetSpeed() const { return m_Speed; }
    void SetSpeed(float speed);
    float GetAcceleration() const { return m_Acceleration; }
    void SetAcceleration(float acceleration);
    float GetAngularSpeed() const { return m_AngularSpeed; }
    void SetAngularSpeed(float degreesPerSecond);
    float GetStoppingDistance() const { return m_StoppingDistance; }
    void SetStoppingDistance(float distance) { m_StoppingDistance = distance; }
    float GetBaseOffset() const { return m_BaseOffset; }
    void SetBaseOffset(float offset);
    uint32_t GetWalkableMask() const { return m_WalkableMask; }
    void SetWalkableMask(uint32_t mask);
    bool GetUpdatePosition() const { return m_UpdatePosition; }
    void SetUpdatePosition(bool update);
    bool GetUpdateRotation() const { return m_UpdateRotation; }
    bool GetAutoTraverseOffMeshLink() const { return m_AutoTraverseOffMeshLink; }
    void SetAutoTraverseOffMeshLink(bool traverse);
    bool GetAutoRepath() const { return m_AutoRepath; }
    void SetAutoRepath(bool repath) { m_AutoRepath = repath; }
    int GetObstacleAvoidanceType() const { return m_ObstacleAvoidanceType; }
    void SetObstacleAvoidanceType(int type);
    void SetUpdateRotation(bool update);
    Vector3f GetVelocity() const;
    void SetVelocity(const Vector3f& velocity);
    Vector3f GetDesiredVelocity() const;
    Vector3f GetNextPosition() const;
    void SetNextPosition(const Vector3f& position);
    Vector3f GetSteeringTarget() const;
    Vector3f GetPathEndPosition() const;

    void UpdateFromCrowd(float deltaTime) override;
    void RemoveFromCrowd() override { RemoveFromManager(); }
    void TransformChanged(int mask);

    Transform& GetTransform() const;

protected:
    ~NavMeshAgent() override;

private:
    CrowdAgent* GetCrowdAgent() const;
    bool RequireCrowd(const char* operation) const;
    // The scene's mesh asset whose data the crowd runs on; null when the crowd runs on another.
    const NavMesh* GetCrowdNavMesh() const;
    // The layer bit of the polygon the agent stands on (its link's while crossing one); 0xFFFF
    // without one.
    int GetCurrentPolygonMask() const;
    void FillParams(CrowdAgentParams& params) const;
    void UpdateActiveAgentParameters();
    Vector3f GetNavigationPosition() const;
    void PlaceTransform(const Vector3f& crowdPosition);
    void UpdateRotation(const Vector3f& desiredVelocity, float deltaTime);

    float m_Radius;
    float m_Speed;
    float m_Acceleration;
    float m_AngularSpeed;
    float m_StoppingDistance;
    bool m_AutoTraverseOffMeshLink;
    bool m_AutoRepath;
    float m_Height;
    float m_BaseOffset;
    uint32_t m_WalkableMask;
    int m_ObstacleAvoidanceType;

    int m_CrowdIndex;
    uint32_t m_TargetRef;
    Vector3f m_Destination;
    float m_Angle;
    bool m_UpdatePosition;
    bool m_UpdateRotation;
    bool m_InStoppingDistance;
    bool m_StoppedByScript;
    // Set while the agent moves its own transform, whose change it must not hear as an outside move.
    bool m_WritingTransform;
};
