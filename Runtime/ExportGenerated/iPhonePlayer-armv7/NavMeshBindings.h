#pragma once
#include "Runtime/NavMesh/NavMeshTypes.h"
#include <string>

typedef struct _MonoObject MonoObject;
class NavMeshAgent;

// The natives of the managed navigation classes beyond plain forwards: the scene mesh's queries,
// which answer a scene without one as a miss, the paths scripts own, and the agent's operations on
// them. A path whose record is gone raises as a destroyed object does. Main thread only.

bool SamplePositionForScript(const Vector3f& source, NavMeshHit& hit, float maxDistance, int allowedMask);
bool FindClosestEdgeForScript(const Vector3f& source, NavMeshHit& hit, int passableMask);
bool RaycastNavMeshForScript(const Vector3f& source, const Vector3f& target, NavMeshHit& hit, int passableMask);
bool CalculatePathForScript(const Vector3f& source, const Vector3f& target, int passableMask, MonoObject* path);

int NavMeshLayerFromNameForScript(const std::string& name);
float GetNavMeshLayerCostForScript(int layer);
void SetNavMeshLayerCostForScript(int layer, float cost);

void InitNavMeshPathForScript(MonoObject* path);
// Frees the record and forgets it, so a second call frees nothing.
void DestroyNavMeshPathForScript(MonoObject* path);
MonoObject* NavMeshPathCornersForScript(const NavMeshPath& path);

bool SetAgentPathForScript(NavMeshAgent& agent, MonoObject* path);
void CopyAgentPathForScript(const NavMeshAgent& agent, MonoObject* path);
bool CalculateAgentPathForScript(const NavMeshAgent& agent, const Vector3f& target, MonoObject* path);
