/*
 * Answers the navigation calls of scripts by finding the scene's mesh, layers or a path's native
 * record and passing the work on. Queries without a usable mesh fill in a miss instead of failing.
 * A managed path owns a heap record through its record pointer: InitNavMeshPathForScript makes it,
 * the path and agent calls read or fill it, and DestroyNavMeshPathForScript frees it.
 */
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/NavMeshBindings.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshAgent.h"
#include "Runtime/NavMesh/NavMeshLayers.h"
#include "Runtime/NavMesh/NavMeshSettings.h"
#include "math/MathConstants.h"
#include <limits>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

namespace
{
    // The scene's mesh when it carries usable data.
    const NavMesh* SceneNavMesh()
    {
        // Settings, mesh and query can each be absent, and all three cases give null, so callers
        // have one test for a scene that cannot be queried.
        const NavMeshSettings* settings = GetNavMeshSettingsPtr();
        const NavMesh* mesh = settings != nullptr ? settings->GetNavMesh() : nullptr;
        return mesh != nullptr && mesh->GetQuery() != nullptr ? mesh : nullptr;
    }

    // A miss without a mesh keeps the mask the caller's record had.
    void Miss(NavMeshHit& hit, const Vector3f& position, float distance)
    {
        hit.position = position;
        hit.normal = Vector3f();
        hit.distance = distance;
        hit.hit = 0;
    }

    // Callers test the result for null as well, so none of them goes on to use a missing record
    // after the raise.
    NavMeshPath* PathRecord(MonoObject* path)
    {
        auto* record = static_cast<NavMeshPath*>(GetManagedRecordPointer(path));
        if (record == nullptr)
            RaiseNullReferenceException();
        return record;
    }
}

bool SamplePositionForScript(const Vector3f& source, NavMeshHit& hit, float maxDistance, int allowedMask)
{
    if (const NavMesh* mesh = SceneNavMesh())
        return mesh->SamplePosition(source, maxDistance, uint32_t(allowedMask), hit);
    Miss(hit, Vector3f(kInfinity, kInfinity, kInfinity), kInfinity);
    return false;
}

bool FindClosestEdgeForScript(const Vector3f& source, NavMeshHit& hit, int passableMask)
{
    if (const NavMesh* mesh = SceneNavMesh())
        return mesh->FindClosestEdge(source, uint32_t(passableMask), hit);
    Miss(hit, Vector3f(kInfinity, kInfinity, kInfinity), kInfinity);
    return false;
}

bool RaycastNavMeshForScript(const Vector3f& source, const Vector3f& target, NavMeshHit& hit, int passableMask)
{
    if (const NavMesh* mesh = SceneNavMesh())
        return mesh->Raycast(source, target, uint32_t(passableMask), hit);
    // Without a mesh the ray counts as reaching its target: from (0,0,0) to (3,0,4) the hit holds
    // the target and distance 5.
    Miss(hit, target, Magnitude(target - source));
    return false;
}

bool CalculatePathForScript(const Vector3f& source, const Vector3f& target, int passableMask, MonoObject* path)
{
    // Looked up before the mesh, so a destroyed path raises even in a scene without one. When a
    // position is unusable the record keeps its earlier contents.
    NavMeshPath* record = PathRecord(path);
    const NavMesh* mesh = SceneNavMesh();
    if (record == nullptr || mesh == nullptr || !IsUsableNavMeshPosition(source) || !IsUsableNavMeshPosition(target))
        return false;
    NavMeshQueryFilter filter;
    filter.includeMask = uint32_t(passableMask);
    return mesh->CalculatePath(source, target, filter, *record) > 0;
}

int NavMeshLayerFromNameForScript(const std::string& name)
{
    const NavMeshLayers* layers = GetNavMeshLayersPtr();
    return layers != nullptr ? layers->GetNavMeshLayerFromName(name) : -1;
}

float GetNavMeshLayerCostForScript(int layer)
{
    const NavMeshLayers* layers = GetNavMeshLayersPtr();
    return layers != nullptr ? layers->GetLayerCost(unsigned(layer)) : 0.0F;
}

void SetNavMeshLayerCostForScript(int layer, float cost)
{
    if (NavMeshLayers* layers = GetNavMeshLayersPtr())
        layers->SetLayerCost(unsigned(layer), cost);
}

void InitNavMeshPathForScript(MonoObject* path)
{
    // A second call keeps the existing record; replacing it would leak the first and lose its
    // path.
    if (GetManagedRecordPointer(path) == nullptr)
        SetManagedRecordPointer(path, new NavMeshPath());
}

void DestroyNavMeshPathForScript(MonoObject* path)
{
    delete static_cast<NavMeshPath*>(GetManagedRecordPointer(path));
    SetManagedRecordPointer(path, nullptr);
}

MonoObject* NavMeshPathCornersForScript(const NavMeshPath& path)
{
    // Room for the start and the end beside a corner per polygon, on the stack.
    Vector3f corners[kNavMeshMaxPathPolygons + 2];
    const NavMesh* mesh = SceneNavMesh();
    // polygonCount must not exceed kNavMeshMaxPathPolygons, or the capacity passed here would be
    // larger than the stack array. A path of 3 polygons asks for at most 5 corners; an empty path
    // or a missing mesh gives an array of length 0, not null.
    const int count =
        mesh != nullptr && path.polygonCount > 0 ? mesh->CalculateCorners(path, corners, path.polygonCount + 2) : 0;
    MonoArray* array = mono_array_new(mono_domain_get(), GetCommonClass(kCommonVector3), uintptr_t(count));
    for (int i = 0; i < count; ++i)
        mono_array_set(array, Vector3f, uintptr_t(i), corners[i]);
    return reinterpret_cast<MonoObject*>(array);
}

bool SetAgentPathForScript(NavMeshAgent& agent, MonoObject* path)
{
    // False means either that the record is gone, which has raised, or that the agent refused the
    // path.
    const NavMeshPath* record = PathRecord(path);
    return record != nullptr && agent.SetPath(*record);
}

void CopyAgentPathForScript(const NavMeshAgent& agent, MonoObject* path)
{
    if (NavMeshPath* record = PathRecord(path))
        agent.CopyPathTo(*record);
}

bool CalculateAgentPathForScript(const NavMeshAgent& agent, const Vector3f& target, MonoObject* path)
{
    NavMeshPath* record = PathRecord(path);
    return record != nullptr && agent.CalculatePath(target, *record) > 0;
}
