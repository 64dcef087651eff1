#pragma once
#include "Runtime/NavMesh/NavMeshTypes.h"
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

class dtNavMesh;
// Detour squares distances in floats: beyond this a point's distances would overflow and leave its
// nearest-point searches without an answer, which Detour does not check.
const float kNavMeshFarthestCoordinate = 1e18F;
bool IsUsableNavMeshPosition(const Vector3f& v);

class dtNavMeshQuery;
class dtQueryFilter;

// A Detour mesh built from a "TESM" tile set, with what the engine keeps beside it: the 16 polygon
// flag bits Detour filters by, given one to each layer in use and one to deactivated links; the
// state of every off-mesh connection; and a change counter that moves with that state, so paths
// can tell they are stale. Detour's filter cannot be extended here, so a link's cost override
// moves it into one of the 32 areas above the layers, whose costs carry the overrides.
// Main thread only.
class NavMeshData
{
public:
    enum OffMeshFlags
    {
        kOffMeshActivated = 1,
        kOffMeshOccupied = 2,
        kOffMeshHasOwner = 4,
        kOffMeshHasCostOverride = 8,
    };

    // The set is checked whole before any tile reaches Detour; null when it is refused.
    static std::unique_ptr<NavMeshData> Create(const uint8_t* data, size_t size);
    // The same check alone: whether Detour may be handed the set.
    static bool IsValidTileSet(const uint8_t* data, size_t size);
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    dtNavMesh& GetDetourMesh() const { return *m_Mesh; }
    // Wraps from −1 to 1, never 0, which stands for "never computed".
    int GetChangeCounter() const { return m_ChangeCounter; }

    // Detour's filter for the engine's: layer masks through the flag table, costs per area.
    void PrepareFilter(const NavMeshQueryFilter& filter, dtQueryFilter& out) const;
    // The walkable-mask bits of a polygon: 1 << its layer; 0 for a reference that is not one.
    int GetPolygonMask(uint32_t polygon) const;
    int GetPolygonLayer(uint32_t polygon) const;
    // Whether Detour's filter lets a query enter the polygon; false for a reference that is not one.
    bool PassesFilter(uint32_t polygon, const dtQueryFilter& filter) const;

    // Detour's nearest polygon to a point within a box of the given half sizes, measured from the
    // point, searched only where the box meets the mesh's bounds: no size or position makes Detour
    // walk its tile grid far. 0 when none (or for a point or size out of range).
    uint32_t FindNearestPolygon(const dtNavMeshQuery& query, const Vector3f& point, const Vector3f& halfExtents,
                                const dtQueryFilter& filter, Vector3f& nearest) const;

    bool IsOffMeshConnection(uint32_t polygon) const;
    // The OffMeshFlags of a connection; 0 for anything else.
    int GetOffMeshFlags(uint32_t polygon) const;
    int GetOffMeshOwner(uint32_t polygon) const;
    int GetOffMeshLinkType(uint32_t polygon) const;
    void SetOffMeshActivated(uint32_t polygon, bool activated);
    void SetOffMeshOccupied(uint32_t polygon, bool occupied);
    void SetOffMeshCostOverride(uint32_t polygon, float cost);
    void SetOffMeshOwner(uint32_t polygon, int instanceID);
    // Every connection activated, free, without owner or override.
    void ResetOffMeshConnections();

    static float SanitizedCost(float cost);

private:
    struct OffMeshState
    {
        int flags;
        int owner;
        float cost;
        int layer;
        // Index into the override areas, −1 when the link costs as its layer.
        int overrideSlot;
    };

    NavMeshData();
    void Touch();
    OffMeshState* FindOffMesh(uint32_t polygon);
    const OffMeshState* FindOffMesh(uint32_t polygon) const;
    void ReleaseOverrideArea(uint32_t polygon, OffMeshState& state);

    dtNavMesh* m_Mesh;
    int m_ChangeCounter;
    // The union of the tiles' bounds.
    Vector3f m_BoundsMin, m_BoundsMax;
    // Flag bit of each layer; 0 for a layer no polygon has.
    std::array<uint16_t, kNavMeshLayerCount> m_LayerFlags;
    std::unordered_map<uint32_t, OffMeshState> m_OffMesh;
    // Areas kNavMeshLayerCount + i: the cost and how many links use it (0 = free).
    std::array<float, kNavMeshLayerCount> m_OverrideCosts;
    std::array<int, kNavMeshLayerCount> m_OverrideUsers;
};
