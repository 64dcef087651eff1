/*
 * Turns the stored mesh bytes into live Detour data with a query object, and answers position,
 * edge, ray and path requests on them. AwakeAfterLoad builds both through Create, and Release
 * takes them down again. Requests first snap their points to a polygon through FindNearestPolygon,
 * then run the Detour call with a filter prepared by the same data. CalculatePath leaves polygons
 * and snapped end points in a NavMeshPath, from which CalculateCorners later makes the corner
 * points.
 */
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshLayers.h"
#include "Runtime/NavMesh/NavMeshManager.h"
#include "Runtime/NavMesh/NavMeshSettings.h"
#include "Runtime/NavMesh/OffMeshLink.h"
#include "Runtime/Serialize/MathTransfer.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"
#include "math/MathConstants.h"
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace
{
    const char* const kNavMeshFile = "Runtime/NavMesh/NavMesh";
    const int kSearchNodes = 2048;
    // CalculatePath makes a single update call, so this cap has to cover a whole search.
    const int kPathSearchIterations = 65535;

    bool IsFinite(const Vector3f& v) { return IsUsableNavMeshPosition(v); }

    NavMeshQueryFilter FilterOfMask(uint32_t walkableMask)
    {
        NavMeshQueryFilter filter;
        filter.includeMask = walkableMask;
        return filter;
    }

    // The infinite position and distance keep a miss from being taken for a point at the origin.
    NavMeshHit Missed()
    {
        return NavMeshHit { Vector3f(kInfinity, kInfinity, kInfinity), Vector3f(), kInfinity, 0, 0 };
    }
}

IMPLEMENT_CLASS(NavMesh)
IMPLEMENT_OBJECT_SERIALIZE(NavMesh)

template<class TransferFunction>
void NavMesh::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_MeshData, "m_MeshData");
    // The byte array can have any length, so the stream is padded before the next field. Reading
    // and writing share this order.
    transfer.Align();
    transfer.Transfer(m_Heightmaps, "m_Heightmaps");
}

NavMesh::NavMesh(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : NamedObject(memoryLabel, mode), m_Query(nullptr), m_QueryExtents(1.0F, 1.0F, 1.0F)
{
}

NavMesh::~NavMesh() { Release(); }

// The order matters: the manager is told while the data still exists, and the query goes before
// the data because it points into the Detour mesh held there. Also works on a half-built or empty
// mesh, as Create relies on when it fails.
void NavMesh::Release()
{
    if (NavMeshManager* manager = GetNavMeshManagerPtr(); manager != nullptr && m_Data != nullptr)
        manager->NavMeshDestroyed(m_Data.get());
    dtFreeNavMeshQuery(m_Query);
    m_Query = nullptr;
    m_Data.reset();
}

// Replaces only the stored bytes. The live data and query stay as they were until AwakeAfterLoad
// runs Create.
void NavMesh::SetMeshData(const uint8_t* data, size_t size) { m_MeshData.assign(data, data + size); }

void NavMesh::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    Create();
    // Loaded with the scene that names it, the mesh may wake after the scene's settings did, which
    // found it without data; the level's managers only take their slots after the whole level woke.
    NavMeshManager* manager = GetNavMeshManagerPtr();
    if (m_Data == nullptr || manager == nullptr)
        return;
    std::vector<Object*> settings;
    Object::FindAllDerivedObjectPointers(kNavMeshSettingsClassID, &settings, false);
    for (const Object* object : settings)
        if (static_cast<const NavMeshSettings*>(object)->GetNavMesh() == this)
        {
            // The manager gets plain pointers to the data and to this object's heightmap list,
            // which is why Release must notify it. One settings object naming this mesh is enough;
            // going on would repeat both calls.
            manager->SetNavMesh(m_Data.get(), &m_Heightmaps);
            OffMeshLink::ApplyAllTo(*m_Data);
            return;
        }
}

void NavMesh::Create()
{
    // Waking a second time starts from nothing, so the earlier data and query are not leaked.
    // Empty bytes then leave the mesh without data and without an error.
    Release();
    if (m_MeshData.empty())
        return;
    m_Data = NavMeshData::Create(m_MeshData.data(), m_MeshData.size());
    m_Query = m_Data != nullptr ? dtAllocNavMeshQuery() : nullptr;
    // A failed data creation also arrives here, since it leaves the query null.
    if (m_Query == nullptr || dtStatusFailed(m_Query->init(&m_Data->GetDetourMesh(), kSearchNodes)))
    {
        ErrorStringAt("Creating NavMesh failed", kNavMeshFile, __LINE__, GetInstanceID());
        Release();
        return;
    }
    const dtNavMesh& mesh = m_Data->GetDetourMesh();
    const dtMeshTile* first = mesh.getTile(0);
    // These are half extents: a radius of 0.5 and a height of 2 search a box 1 wide and 4 tall
    // around the point. The first tile speaks for the whole mesh.
    m_QueryExtents =
        first != nullptr && first->header != nullptr
            ? Vector3f(first->header->walkableRadius, first->header->walkableHeight, first->header->walkableRadius)
            : Vector3f(1.0F, 1.0F, 1.0F);
}

// Gives 0 when there is no polygon and also when there is no query. Callers depend on this: a
// nonzero result tells them that m_Query and m_Data can be used.
uint32_t NavMesh::FindNearestPolygon(const Vector3f& point, const Vector3f& halfExtents,
                                     const NavMeshQueryFilter& filter, Vector3f& nearest) const
{
    if (m_Query == nullptr)
        return 0;
    dtQueryFilter detourFilter;
    m_Data->PrepareFilter(filter, detourFilter);
    return m_Data->FindNearestPolygon(*m_Query, point, halfExtents, detourFilter, nearest);
}

bool NavMesh::SamplePosition(const Vector3f& source, float maxDistance, uint32_t walkableMask, NavMeshHit& hit) const
{
    if (m_Query == nullptr)
        return false;
    Vector3f nearest;
    // The comparison fails for NaN as well as for distances beyond the limit, and both end as a
    // miss.
    const uint32_t ref = std::fabs(maxDistance) <= kNavMeshFarthestCoordinate
                             ? FindNearestPolygon(source, Vector3f(maxDistance, maxDistance, maxDistance),
                                                  FilterOfMask(walkableMask), nearest)
                             : 0;
    const float distance = ref != 0 ? Magnitude(nearest - source) : kInfinity;
    // The search box reaches farther at its corners than maxDistance. With a limit of 5, a point 4
    // away on both x and z lies in the box but at distance 5.66, so it is refused.
    if (ref == 0 || !(distance <= maxDistance))
    {
        hit = Missed();
        return false;
    }
    hit = NavMeshHit { nearest, Vector3f(), distance, m_Data->GetPolygonMask(ref), 1 };
    return true;
}

bool NavMesh::FindClosestEdge(const Vector3f& source, uint32_t walkableMask, NavMeshHit& hit) const
{
    return FindClosestEdge(source, FilterOfMask(walkableMask), hit);
}

bool NavMesh::FindClosestEdge(const Vector3f& source, const NavMeshQueryFilter& filter, NavMeshHit& hit) const
{
    Vector3f nearest;
    const uint32_t ref = FindNearestPolygon(source, m_QueryExtents, filter, nearest);
    // The hit is left untouched when no polygon is near the source.
    if (ref == 0)
        return false;
    hit.distance = kInfinity;
    dtQueryFilter detourFilter;
    m_Data->PrepareFilter(filter, detourFilter);
    float distance = 0.0F;
    const bool found = dtStatusSucceed(m_Query->findDistanceToWall(ref, &nearest.x, FLT_MAX, &detourFilter, &distance,
                                                                   &hit.position.x, &hit.normal.x));
    hit.mask = m_Data->GetPolygonMask(ref);
    hit.hit = found ? 1 : 0;
    // Measured from the caller's source, whereas Detour measures from the snapped point. On flat
    // ground, a source 1 above the mesh and 3 from the edge gets 3.16 instead of 3.
    hit.distance = Magnitude(hit.position - source);
    return found;
}

bool NavMesh::Raycast(const Vector3f& source, const Vector3f& target, uint32_t walkableMask, NavMeshHit& hit) const
{
    return Raycast(source, target, FilterOfMask(walkableMask), hit);
}

bool NavMesh::Raycast(const Vector3f& source, const Vector3f& target, const NavMeshQueryFilter& filter,
                      NavMeshHit& hit) const
{
    Vector3f start;
    // The target is never snapped, so it needs its own check before it reaches Detour.
    const uint32_t ref = IsFinite(target) ? FindNearestPolygon(source, m_QueryExtents, filter, start) : 0;
    if (ref == 0)
        return false;
    dtQueryFilter detourFilter;
    m_Data->PrepareFilter(filter, detourFilter);
    float t = 0.0F;
    Vector3f normal;
    dtPolyRef visited[kNavMeshMaxPathPolygons];
    int visitedCount = 0;
    if (dtStatusFailed(m_Query->raycast(ref, &start.x, &target.x, &detourFilter, &t, &normal.x, visited, &visitedCount,
                                        kNavMeshMaxPathPolygons)))
        return false;
    // Detour reports a t past 1 when nothing stops the ray. False thus means either a clear line,
    // with the hit filled in and its flag 0, or a failure, with the hit unchanged.
    if (t >= 1.0F)
    {
        hit = NavMeshHit { target, normal, Magnitude(target - source), 0, 0 };
        return false;
    }
    // The point lies on the straight line from the snapped start, so its height is not taken from
    // the surface. Going from x 2 to x 10 with t 0.25 stops at x 4.
    const Vector3f position = start + t * (target - start);
    // The last polygon visited is the one in which the ray stopped.
    const int mask = visitedCount > 0 ? m_Data->GetPolygonMask(visited[visitedCount - 1]) : 0;
    hit = NavMeshHit { position, normal, Magnitude(position - source), mask, 1 };
    return true;
}

int NavMesh::CalculatePath(const Vector3f& source, const Vector3f& target, const NavMeshQueryFilter& filter,
                           NavMeshPath& path) const
{
    Vector3f targetPoint, sourcePoint;
    const uint32_t targetRef = FindNearestPolygon(target, m_QueryExtents, filter, targetPoint);
    // Returning here or for the source leaves the path as the caller passed it; a failed search
    // further down does overwrite it.
    if (targetRef == 0)
        return 0;
    const uint32_t sourceRef = FindNearestPolygon(source, m_QueryExtents, filter, sourcePoint);
    if (sourceRef == 0)
        return 0;
    // The layer costs go into a copy because the caller's filter is const. They matter only to the
    // search, so the lookups above use the filter as given.
    NavMeshQueryFilter costed = filter;
    CopyLayerCosts(costed);
    dtQueryFilter detourFilter;
    m_Data->PrepareFilter(costed, detourFilter);

    int count = 0;
    dtStatus status = m_Query->initSlicedFindPath(sourceRef, targetRef, &sourcePoint.x, &targetPoint.x, &detourFilter);
    // Each stage runs only if the one before did not fail, and the last status decides the
    // outcome.
    if (!dtStatusFailed(status))
        status = m_Query->updateSlicedFindPath(kPathSearchIterations, nullptr);
    if (!dtStatusFailed(status))
        status = m_Query->finalizeSlicedFindPath(path.polygons, &count, kNavMeshMaxPathPolygons);
    // Records which state of the data the polygon references were taken from.
    path.timeStamp = m_Data->GetChangeCounter();
    path.sourcePosition = sourcePoint;
    path.targetPosition = targetPoint;
    if (dtStatusFailed(status))
    {
        path.polygonCount = 0;
        path.status = kPathInvalid;
        return 0;
    }
    path.polygonCount = count;
    // A search that cannot reach the target ends at another polygon: 5, 9, 12 for target 20 is
    // partial.
    path.status = count > 0 && path.polygons[count - 1] != targetRef ? kPathPartial : kPathComplete;
    return count;
}

int NavMesh::CalculateCorners(const NavMeshPath& path, Vector3f* corners, int capacity) const
{
    if (m_Query == nullptr || path.polygonCount <= 0 || capacity <= 0)
        return 0;
    int count = 0;
    const dtStatus status =
        m_Query->findStraightPath(&path.sourcePosition.x, &path.targetPosition.x, path.polygons, path.polygonCount,
                                  &corners[0].x, nullptr, nullptr, &count, capacity);
    // The exact comparison also turns down a success carrying a detail flag, such as
    // DT_PARTIAL_RESULT or DT_BUFFER_TOO_SMALL, so the caller gets 0 even if some corners were
    // written.
    return status == DT_SUCCESS ? count : 0;
}
