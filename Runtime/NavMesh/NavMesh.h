/*
 * Holds the baked bytes, the height maps, the loaded NavMeshData and the Detour query in one
 * object, and offers position, edge, ray and path lookups on them. The lookups are const and write
 * their details to an out parameter. Some take a bare walkable mask, others a whole
 * NavMeshQueryFilter, for callers such as agents that carry their own layer costs.
 */
#pragma once
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/NavMesh/HeightmapData.h"
#include "Runtime/NavMesh/NavMeshData.h"
#include "Runtime/NavMesh/NavMeshTypes.h"
#include <memory>
#include <vector>

class dtNavMeshQuery;

// A scene's baked navigation data and the queries scripts make on it. Without usable data every
// query answers failure, silently. Main thread only.
class NavMesh : public NamedObject
{
    REGISTER_DERIVED_CLASS(NavMesh, NamedObject, kNavMeshClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    NavMesh(MemoryLabel memoryLabel, ObjectCreationMode mode);

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    void SetMeshData(const uint8_t* data, size_t size);
    // Hands out the list itself, so a caller's change alters this object, and a reference to an
    // element dies when the vector reallocates.
    std::vector<HeightmapData>& GetHeightmaps() { return m_Heightmaps; }

    // Null until usable data was loaded.
    NavMeshData* GetNavMeshData() const { return m_Data.get(); }
    const dtNavMeshQuery* GetQuery() const { return m_Query; }
    const Vector3f& GetQueryExtents() const { return m_QueryExtents; }

    bool SamplePosition(const Vector3f& source, float maxDistance, uint32_t walkableMask, NavMeshHit& hit) const;
    bool FindClosestEdge(const Vector3f& source, uint32_t walkableMask, NavMeshHit& hit) const;
    bool FindClosestEdge(const Vector3f& source, const NavMeshQueryFilter& filter, NavMeshHit& hit) const;
    bool Raycast(const Vector3f& source, const Vector3f& target, uint32_t walkableMask, NavMeshHit& hit) const;
    bool Raycast(const Vector3f& source, const Vector3f& target, const NavMeshQueryFilter& filter,
                 NavMeshHit& hit) const;
    int CalculatePath(const Vector3f& source, const Vector3f& target, const NavMeshQueryFilter& filter,
                      NavMeshPath& path) const;
    // The caller owns the corners buffer and gives its size in capacity, as the bare pointer
    // carries none.
    int CalculateCorners(const NavMeshPath& path, Vector3f* corners, int capacity) const;

    // NavMeshData::FindNearestPolygon with the engine's filter.
    uint32_t FindNearestPolygon(const Vector3f& point, const Vector3f& halfExtents, const NavMeshQueryFilter& filter,
                                Vector3f& nearest) const;

protected:
    // Protected, so neither a stack object nor a plain delete from outside compiles.
    ~NavMesh() override;

private:
    void Release();
    void Create();

    std::vector<uint8_t> m_MeshData;
    std::vector<HeightmapData> m_Heightmaps;

    std::unique_ptr<NavMeshData> m_Data;
    dtNavMeshQuery* m_Query;
    Vector3f m_QueryExtents;
};
