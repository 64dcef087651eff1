/*
 * Validates a serialized set of Detour tiles, builds a dtNavMesh from it, and keeps the per-layer
 * flags and off-mesh link states that later queries depend on. Create runs the parser first, and
 * the mesh is built only from bytes that passed it. Each layer in use then gets one polygon flag
 * bit, which PrepareFilter combines into a Detour filter from the caller's layer masks. Changes to
 * a link are written to its polygon's flags or area as well as to its OffMeshState, so Detour's
 * searches see them through a prepared filter. Touch advances a change counter, which lets holders
 * of older paths notice that the mesh changed.
 */
#include "Runtime/NavMesh/NavMeshData.h"
#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
    const uint32_t kTileSetMagic = 0x4D534554; // "TESM"
    const uint32_t kTileSetVersion = 1;
    // Ten 4-byte fields: magic, version, tile count, three origin coordinates, tile width, tile
    // height, maximum tiles and maximum polygons per tile.
    const size_t kSetHeaderSize = 40;
    // The tile's reference and its size in bytes, 4 bytes each; the tile's data follows directly.
    const size_t kTileEntryHeaderSize = 8;
    // The top bit of a polygon's 16 flag bits marks a deactivated link. That leaves bits 0 to 14
    // for layers, hence the limit of 15 below.
    const uint16_t kDeactivatedFlag = 0x8000;
    const int kMaxLayerFlags = 15;
    // Detour's 32-bit references keep at least 10 bits of salt.
    const int kReferenceBits = 22;

    // Copies the bytes because a field may start at an address that is not aligned for its type.
    // The value is taken in the machine's own byte order.
    uint32_t ReadU32(const uint8_t* p)
    {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }

    float ReadFloat(const uint8_t* p)
    {
        float v;
        std::memcpy(&v, p, 4);
        return v;
    }

    // The smallest number of bits that can index v items: 1 gives 0, 4 gives 2, 5 gives 3. The
    // shift is done in 64 bits so that values above 2^31 still end the loop, at 32.
    int Log2Ceiling(uint32_t v)
    {
        int bits = 0;
        while (bits < 32 && (uint64_t(1) << bits) < v)
            ++bits;
        return bits;
    }

    // Queries walk every grid cell their box covers, so the tiles' bounds may cover only so many.
    const double kMaxGridCells = 65536.0;

    // Detour's choice of the nearest polygon, measured from the point asked about rather than from
    // the centre of the box searched: over a polygon only the height beyond the climb counts.
    class NearestPolygonSearch : public dtPolyQuery
    {
    public:
        // A ref of 0 means nothing was found; the largest float as the best distance lets the
        // first measurable polygon win.
        NearestPolygonSearch(const dtNavMeshQuery& query, const Vector3f& point)
            : ref(0), m_Query(query), m_Point(point), m_Best(FLT_MAX)
        {
        }

        // Detour may deliver the polygons in several batches, so the best distance is kept in the
        // object between calls.
        void process(const dtMeshTile* tile, dtPoly**, dtPolyRef* refs, int count) override
        {
            for (int i = 0; i < count; ++i)
            {
                Vector3f closest;
                bool over = false;
                if (dtStatusFailed(m_Query.closestPointOnPoly(refs[i], &m_Point.x, &closest.x, &over)))
                    continue;
                const Vector3f diff = m_Point - closest;
                float d;
                if (over)
                {
                    // With a climb of 0.5, a point 0.3 above the polygon scores 0 and one 2.5
                    // above it scores 4. Distances are squared to compare with the sideways case.
                    d = std::fabs(diff.y) - tile->header->walkableClimb;
                    d = d > 0.0F ? d * d : 0.0F;
                }
                else
                    d = SqrMagnitude(diff);
                // A strict comparison: among equal scores, such as several polygons within the
                // climb, the first one delivered stays.
                if (d < m_Best)
                {
                    m_Best = d;
                    ref = refs[i];
                    nearest = closest;
                }
            }
        }

        dtPolyRef ref;
        // Written only together with ref, so read it only when ref is not 0.
        Vector3f nearest;

    private:
        const dtNavMeshQuery& m_Query;
        Vector3f m_Point;
        float m_Best;
    };

    // A view into the buffer being parsed: data points at the caller's bytes, which must outlive
    // the entry. Create copies them before handing them to the mesh.
    struct TileEntry
    {
        uint32_t reference;
        const uint8_t* data;
        uint32_t size;
    };

    struct TileSet
    {
        dtNavMeshParams params;
        std::vector<TileEntry> tiles;
    };

    // Rounds up to a multiple of 4, so 5 becomes 8 and 8 stays 8. Detour pads each tile section
    // this way.
    int64_t Align4(int64_t v) { return (v + 3) & ~int64_t(3); }

    // Coordinates and sizes within the range Detour can square without overflowing.
    bool AllFinite(const float* v, int64_t count)
    {
        for (int64_t i = 0; i < count; ++i)
            if (!(std::fabs(v[i]) <= kNavMeshFarthestCoordinate))
                return false;
        return true;
    }

    // The sections of a tile in Detour's order, as its header's counts place them.
    struct TileLayout
    {
        // Byte offsets from the tile's start; end is the size the whole tile must have.
        int64_t verts, polys, links, detailMeshes, detailVerts, detailTris, bvTree, offMeshCons, end;
    };

    // Works in 64 bits, so large 32-bit counts cannot wrap around to a small, plausible size. The
    // counts must already be known not to be negative.
    TileLayout LayoutOf(const dtMeshHeader& h)
    {
        TileLayout l;
        l.verts = Align4(sizeof(dtMeshHeader));
        l.polys = l.verts + Align4(int64_t(sizeof(float)) * 3 * h.vertCount);
        l.links = l.polys + Align4(int64_t(sizeof(dtPoly)) * h.polyCount);
        l.detailMeshes = l.links + Align4(int64_t(sizeof(dtLink)) * h.maxLinkCount);
        l.detailVerts = l.detailMeshes + Align4(int64_t(sizeof(dtPolyDetail)) * h.detailMeshCount);
        l.detailTris = l.detailVerts + Align4(int64_t(sizeof(float)) * 3 * h.detailVertCount);
        l.bvTree = l.detailTris + Align4(int64_t(4) * h.detailTriCount);
        l.offMeshCons = l.bvTree + Align4(int64_t(sizeof(dtBVNode)) * h.bvNodeCount);
        l.end = l.offMeshCons + Align4(int64_t(sizeof(dtOffMeshConnection)) * h.offMeshConCount);
        return l;
    }

    // Copies a section into properly aligned storage, since a tile may start at any byte of the
    // buffer. It checks no bounds itself: the layout must have been matched against the tile's
    // size first.
    template<class T>
    std::vector<T> CopySection(const uint8_t* tile, int64_t offset, int count)
    {
        std::vector<T> out(static_cast<size_t>(count));
        if (count > 0)
            std::memcpy(out.data(), tile + offset, sizeof(T) * size_t(count));
        return out;
    }

    // Every count and index of one tile inside what its header declares, so that no Detour query
    // reads outside the tile.
    bool IsValidTile(const uint8_t* tile, uint32_t size, const dtNavMeshParams& params)
    {
        if (size < sizeof(dtMeshHeader))
            return false;
        dtMeshHeader h;
        std::memcpy(&h, tile, sizeof h);
        if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION)
            return false;
        // Negative counts are refused before the layout is computed, as they could cancel out in
        // the sum and move sections outside the tile.
        for (int count : { h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount,
                           h.detailTriCount, h.bvNodeCount, h.offMeshConCount, h.offMeshBase })
            if (count < 0)
                return false;
        // Off-mesh polygons come last, one per connection: with 10 ground polygons and 2 links,
        // offMeshBase is 10 and polyCount 12. At least one link slot is required because Detour
        // terminates its free list at the last slot when the tile is added.
        if (h.polyCount > params.maxPolys || h.maxLinkCount < 1 ||
            h.offMeshBase + int64_t(h.offMeshConCount) != h.polyCount)
            return false;
        const float sizes[] = { h.bvQuantFactor, h.walkableHeight, h.walkableRadius, h.walkableClimb };
        if (!AllFinite(h.bmin, 3) || !AllFinite(h.bmax, 3) || !AllFinite(sizes, 4) || !(h.bmin[0] <= h.bmax[0]) ||
            !(h.bmin[1] <= h.bmax[1]) || !(h.bmin[2] <= h.bmax[2]))
            return false;
        const TileLayout l = LayoutOf(h);
        // An exact match, not just a large enough size. With all counts non-negative, this puts
        // every section inside the tile, and the copies below rely on it.
        if (l.end != int64_t(size))
            return false;

        const std::vector<float> verts = CopySection<float>(tile, l.verts, h.vertCount * 3);
        if (!AllFinite(verts.data(), int64_t(verts.size())))
            return false;
        const std::vector<dtPoly> polys = CopySection<dtPoly>(tile, l.polys, h.polyCount);
        const std::vector<dtPolyDetail> details = CopySection<dtPolyDetail>(tile, l.detailMeshes, h.detailMeshCount);
        const std::vector<float> detailVerts = CopySection<float>(tile, l.detailVerts, h.detailVertCount * 3);
        if (!AllFinite(detailVerts.data(), int64_t(detailVerts.size())))
            return false;
        const std::vector<uint8_t> detailTris = CopySection<uint8_t>(tile, l.detailTris, h.detailTriCount * 4);
        for (int i = 0; i < h.polyCount; ++i)
        {
            const dtPoly& p = polys[size_t(i)];
            const bool offMesh = p.getType() == DT_POLYTYPE_OFFMESH_CONNECTION;
            // A polygon's type must agree with its place before or after offMeshBase. Areas from
            // kNavMeshLayerCount upwards are reserved for the cost override slots, so stored tiles
            // may not use them.
            if (p.getType() > DT_POLYTYPE_OFFMESH_CONNECTION || offMesh != (i >= h.offMeshBase) ||
                p.getArea() >= kNavMeshLayerCount)
                return false;
            if (offMesh ? p.vertCount != 2 : (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON))
                return false;
            for (int j = 0; j < p.vertCount; ++j)
            {
                if (p.verts[j] >= h.vertCount)
                    return false;
                // Neighbours are stored as index plus one, with 0 for none, so the largest valid
                // value equals offMeshBase. Values with DT_EXT_LINK describe a tile border instead
                // of a polygon in this tile.
                const unsigned short nei = p.neis[j];
                if (!offMesh && nei != 0 && !(nei & DT_EXT_LINK) && nei > h.offMeshBase)
                    return false;
            }
            if (offMesh)
            {
                if (p.neis[0] != 0 || p.neis[1] != 0)
                    return false;
                continue;
            }
            // Detail meshes are found by polygon index, so every ground polygon needs its own
            // entry.
            if (i >= h.detailMeshCount)
                return false;
            const dtPolyDetail& d = details[size_t(i)];
            if (d.triCount == 0 || int64_t(d.vertBase) + d.vertCount > h.detailVertCount ||
                int64_t(d.triBase) + d.triCount > h.detailTriCount)
                return false;
            bool hasBoundary = false;
            for (int t = 0; t < d.triCount; ++t)
            {
                const uint8_t* tri = &detailTris[(size_t(d.triBase) + size_t(t)) * 4];
                for (int k = 0; k < 3; ++k)
                {
                    // Indices below the polygon's vertex count name its own corners, the rest
                    // detail vertices. In a polygon of 5 corners, index 6 means detail vertex
                    // vertBase + 1.
                    if (tri[k] >= p.vertCount && int64_t(d.vertBase) + (tri[k] - p.vertCount) >= h.detailVertCount)
                        return false;
                    hasBoundary = hasBoundary || (dtGetDetailTriEdgeFlags(tri[3], k) & DT_DETAIL_EDGE_BOUNDARY);
                }
            }
            // The closest point outside a polygon lies on one of its boundary edges.
            if (!hasBoundary)
                return false;
        }
        // Ray casts walk from polygon to polygon and stop only where the ray leaves the mesh: they
        // end because each convex polygon, wound as Detour expects, hands the ray on through an
        // edge it shares with the polygon beyond, which points back.
        for (int i = 0; i < h.offMeshBase; ++i)
        {
            const dtPoly& p = polys[size_t(i)];
            float area = 0.0F;
            for (int j = 0; j < p.vertCount; ++j)
            {
                const float* a = &verts[size_t(p.verts[j]) * 3];
                const float* b = &verts[size_t(p.verts[(j + 1) % p.vertCount]) * 3];
                const float* c = &verts[size_t(p.verts[(j + 2) % p.vertCount]) * 3];
                // The sign tells which way the corner turns. Zero is accepted for corners on a
                // straight line; the summed area below still refuses a polygon that is entirely
                // flat.
                const float turn = dtTriArea2D(a, b, c);
                if (turn < 0.0F)
                    return false;
                area += turn;
                const unsigned short nei = p.neis[j];
                if (nei == 0 || (nei & DT_EXT_LINK))
                    continue;
                // In range because the first pass bounded every neighbour index; this loop must
                // stay after it.
                const dtPoly& q = polys[size_t(nei - 1)];
                bool pointsBack = false;
                // The two polygons walk their shared edge in opposite directions. If polygon 3 has
                // the edge from vertex 7 to 8, its neighbour needs an edge from 8 to 7 whose
                // stored neighbour is 4.
                for (int k = 0; k < q.vertCount && !pointsBack; ++k)
                    pointsBack = q.neis[k] == i + 1 && q.verts[k] == p.verts[(j + 1) % p.vertCount] &&
                                 q.verts[(k + 1) % q.vertCount] == p.verts[j];
                if (!pointsBack)
                    return false;
            }
            if (!(area > 0.0F))
                return false;
        }
        const std::vector<dtBVNode> nodes = CopySection<dtBVNode>(tile, l.bvTree, h.bvNodeCount);
        for (int i = 0; i < h.bvNodeCount; ++i)
        {
            // A non-negative value is a leaf's polygon index. A negative one is how many nodes to
            // skip when the box misses: node 2 holding -5 leads to node 7, which may be at most
            // the node count, the end of the walk. INT32_MIN is refused because Detour negates the
            // value as an int.
            const int index = nodes[size_t(i)].i;
            if (index >= 0 ? index >= h.offMeshBase : (index == INT32_MIN || int64_t(i) - index > h.bvNodeCount))
                return false;
        }
        const std::vector<dtOffMeshConnection> cons =
            CopySection<dtOffMeshConnection>(tile, l.offMeshCons, h.offMeshConCount);
        for (int i = 0; i < h.offMeshConCount; ++i)
        {
            const dtOffMeshConnection& c = cons[size_t(i)];
            // Connection i must belong to off-mesh polygon i. The six coordinates are the link's
            // two end points.
            if (c.poly != h.offMeshBase + i || !AllFinite(c.pos, 6) || !AllFinite(&c.rad, 1))
                return false;
        }
        return true;
    }

    // Reads the set header, then each tile with its entry header, and succeeds only if the last
    // tile ends exactly at the end of the data. On failure the output may be partly filled and
    // must be dropped.
    bool ParseTileSet(const uint8_t* data, size_t size, TileSet& out)
    {
        if (data == nullptr || size < kSetHeaderSize || ReadU32(data) != kTileSetMagic ||
            ReadU32(data + 4) != kTileSetVersion)
            return false;
        const uint32_t tileCount = ReadU32(data + 8);
        dtNavMeshParams& params = out.params;
        for (int i = 0; i < 3; ++i)
            params.orig[i] = ReadFloat(data + 12 + 4 * i);
        params.tileWidth = ReadFloat(data + 24);
        params.tileHeight = ReadFloat(data + 28);
        params.maxTiles = int(ReadU32(data + 32));
        params.maxPolys = int(ReadU32(data + 36));
        // Maximums too large for an int arrive negative and fail the tests against 1. Both
        // maximums must be positive before they are turned into bit counts.
        if (!AllFinite(params.orig, 3) || !(params.tileWidth > 0.0F && params.tileWidth <= FLT_MAX) ||
            !(params.tileHeight > 0.0F && params.tileHeight <= FLT_MAX) || params.maxTiles < 1 || params.maxPolys < 1 ||
            uint32_t(params.maxTiles) < tileCount)
            return false;
        // A reference packs salt, tile index and polygon index into 32 bits. With 100 tiles and
        // 1000 polygons, the indices take 7 and 10 bits, which leaves 15 for salt.
        const int tileBits = Log2Ceiling(uint32_t(params.maxTiles));
        const int polyBits = Log2Ceiling(uint32_t(params.maxPolys));
        if (tileBits + polyBits > kReferenceBits)
            return false;
        size_t offset = kSetHeaderSize;
        for (uint32_t t = 0; t < tileCount; ++t)
        {
            // The offset never exceeds the size here, so the subtraction cannot wrap. Comparing
            // with what remains also avoids adding an unchecked entry size to the offset.
            if (size - offset < kTileEntryHeaderSize)
                return false;
            TileEntry entry;
            entry.reference = ReadU32(data + offset);
            entry.size = ReadU32(data + offset + 4);
            offset += kTileEntryHeaderSize;
            if (entry.size > size - offset)
                return false;
            entry.data = data + offset;
            offset += entry.size;
            // A stored reference names a free slot of this mesh's layout: no polygon bits, a tile
            // index below the maximum, salt within its bits.
            if (entry.reference != 0)
            {
                // With 10 polygon bits and 7 tile bits, 0x20C00 splits into polygon 0, tile 3 and
                // salt 1. The salt must then be below 2^15; Detour uses no more than 31 salt bits,
                // hence the cap.
                const uint32_t polyMask = (1u << polyBits) - 1;
                const uint32_t tileIndex = (entry.reference >> polyBits) & ((1u << tileBits) - 1);
                const uint32_t salt = entry.reference >> (polyBits + tileBits);
                if ((entry.reference & polyMask) != 0 || tileIndex >= uint32_t(params.maxTiles) || salt == 0 ||
                    salt >= (uint64_t(1) << std::min(31, 32 - polyBits - tileBits)))
                    return false;
            }
            if (!IsValidTile(entry.data, entry.size, params))
                return false;
            out.tiles.push_back(entry);
        }
        return offset == size;
    }
}

// The counter starts at 1 because 0 stands for a path not planned yet, as in a crowd agent's
// pathTimeStamp.
NavMeshData::NavMeshData()
    : m_Mesh(nullptr), m_ChangeCounter(1), m_BoundsMin(),
      m_BoundsMax(), m_LayerFlags {}, m_OverrideCosts {}, m_OverrideUsers {}
{
}

NavMeshData::~NavMeshData() { dtFreeNavMesh(m_Mesh); }

// Checks the format alone. Create can still refuse a set that passes, for example when it uses too
// many layers or spans too many grid cells.
bool NavMeshData::IsValidTileSet(const uint8_t* data, size_t size)
{
    TileSet set;
    return ParseTileSet(data, size, set);
}

// Returns null on any failure. The partly built object is then destroyed on the way out, which
// frees the mesh and the tiles already added to it.
std::unique_ptr<NavMeshData> NavMeshData::Create(const uint8_t* data, size_t size)
{
    TileSet set;
    if (!ParseTileSet(data, size, set))
        return nullptr;
    std::unique_ptr<NavMeshData> result(new NavMeshData());
    result->m_Mesh = dtAllocNavMesh();
    if (result->m_Mesh == nullptr || dtStatusFailed(result->m_Mesh->init(&set.params)))
        return nullptr;
    for (const TileEntry& entry : set.tiles)
    {
        // The tile needs memory from Detour's own allocator, because DT_TILE_FREE_DATA makes the
        // mesh release it with dtFree. The mesh takes ownership only if addTile succeeds, so a
        // failed copy is freed here.
        unsigned char* copy = static_cast<unsigned char*>(dtAlloc(entry.size, DT_ALLOC_PERM));
        if (copy == nullptr)
            return nullptr;
        std::memcpy(copy, entry.data, entry.size);
        // A stored reference that is not 0 puts the tile back into the same slot with the same
        // salt, so polygon references keep their values; with 0 Detour picks a free slot.
        if (dtStatusFailed(result->m_Mesh->addTile(copy, int(entry.size), DT_TILE_FREE_DATA, entry.reference, nullptr)))
        {
            dtFree(copy);
            return nullptr;
        }
    }

    dtNavMesh& mesh = *result->m_Mesh;
    const dtNavMesh& constMesh = mesh;
    const float infinity = std::numeric_limits<float>::infinity();
    // Inverted bounds, so the first tile sets both ends. Without tiles the minimum stays above the
    // maximum, and FindNearestPolygon then finds nothing.
    result->m_BoundsMin = Vector3f(infinity, infinity, infinity);
    result->m_BoundsMax = -result->m_BoundsMin;
    for (int t = 0; t < mesh.getMaxTiles(); ++t)
        if (const dtMeshHeader* header = constMesh.getTile(t)->header)
        {
            result->m_BoundsMin = Min(result->m_BoundsMin, Vector3f(header->bmin[0], header->bmin[1], header->bmin[2]));
            result->m_BoundsMax = Max(result->m_BoundsMax, Vector3f(header->bmax[0], header->bmax[1], header->bmax[2]));
        }
    if (result->m_BoundsMin.x <= result->m_BoundsMax.x)
    {
        // Counts the tile columns the bounds touch: with an origin of 0 and a width of 10, bounds
        // from 5 to 25 touch columns 0 to 2, so 3. Doubles keep the count from overflowing when
        // tiles are tiny.
        const double columns = std::floor((double(result->m_BoundsMax.x) - set.params.orig[0]) / set.params.tileWidth) -
                               std::floor((double(result->m_BoundsMin.x) - set.params.orig[0]) / set.params.tileWidth) +
                               1.0;
        const double rows = std::floor((double(result->m_BoundsMax.z) - set.params.orig[2]) / set.params.tileHeight) -
                            std::floor((double(result->m_BoundsMin.z) - set.params.orig[2]) / set.params.tileHeight) +
                            1.0;
        if (!(columns * rows <= kMaxGridCells))
            return nullptr;
    }
    // Flags go only to layers that occur in the mesh, because a polygon has fewer flag bits than
    // there may be layers.
    uint32_t layersInUse = 0;
    for (int t = 0; t < mesh.getMaxTiles(); ++t)
        if (const dtMeshTile* tile = constMesh.getTile(t); tile->header != nullptr)
            for (int i = 0; i < tile->header->polyCount; ++i)
                layersInUse |= 1u << tile->polys[i].getArea();
    int nextFlag = 0;
    for (int layer = 0; layer < kNavMeshLayerCount; ++layer)
        if (layersInUse & (1u << layer))
        {
            // Reached when a sixteenth layer is in use; its bit would be the one that marks
            // deactivated links.
            if (nextFlag == kMaxLayerFlags)
                return nullptr;
            // Bits are dealt out in layer order: if layers 0, 3 and 7 occur, they get flags 1, 2
            // and 4. Unused layers keep 0.
            result->m_LayerFlags[size_t(layer)] = uint16_t(1u << nextFlag++);
        }
    for (int t = 0; t < mesh.getMaxTiles(); ++t)
    {
        const dtMeshTile* tile = constMesh.getTile(t);
        if (tile->header == nullptr)
            continue;
        const dtPolyRef base = mesh.getPolyRefBase(tile);
        for (int i = 0; i < tile->header->polyCount; ++i)
        {
            const dtPoly& poly = tile->polys[i];
            // Replaces whatever flags the tile was stored with, so the filters of PrepareFilter
            // match this mesh's own bits.
            mesh.setPolyFlags(base | dtPolyRef(i), result->m_LayerFlags[poly.getArea()]);
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION)
                result->m_OffMesh[base | dtPolyRef(i)] =
                    OffMeshState { kOffMeshActivated, 0, -1.0F, poly.getArea(), -1 };
        }
    }
    return result;
}

// NaN and infinities fail these comparisons as well.
bool IsUsableNavMeshPosition(const Vector3f& v)
{
    return std::fabs(v.x) <= kNavMeshFarthestCoordinate && std::fabs(v.y) <= kNavMeshFarthestCoordinate &&
           std::fabs(v.z) <= kNavMeshFarthestCoordinate;
}

// Returns 0, with nearest left as it was, when the input is unusable, the box misses the mesh or
// no polygon passes the filter.
uint32_t NavMeshData::FindNearestPolygon(const dtNavMeshQuery& query, const Vector3f& point,
                                         const Vector3f& halfExtents, const dtQueryFilter& filter,
                                         Vector3f& nearest) const
{
    if (!IsUsableNavMeshPosition(point) || !IsUsableNavMeshPosition(halfExtents) ||
        !(halfExtents.x >= 0.0F && halfExtents.y >= 0.0F && halfExtents.z >= 0.0F))
        return 0;
    // Cutting the box to the mesh's bounds limits the grid cells Detour walks, however large the
    // extents. With bounds from 0 to 100, a point at 98 and an extent of 10, the box runs from 88
    // to 100. Its centre moves to 94, which is why the search measures from the point itself.
    const Vector3f low = Max(point - halfExtents, m_BoundsMin), high = Min(point + halfExtents, m_BoundsMax);
    if (!(low.x <= high.x && low.y <= high.y && low.z <= high.z))
        return 0;
    const Vector3f center = (low + high) * 0.5F, extents = (high - low) * 0.5F;
    NearestPolygonSearch search(query, point);
    if (dtStatusFailed(query.queryPolygons(&center.x, &extents.x, &filter, &search)) || search.ref == 0)
        return 0;
    nearest = search.nearest;
    return search.ref;
}

// Skips 0 when the counter wraps, so a valid stamp never looks like a path that was not planned.
void NavMeshData::Touch()
{
    ++m_ChangeCounter;
    if (m_ChangeCounter == 0)
        m_ChangeCounter = 1;
}

// Negative costs become 0 and infinity becomes FLT_MAX. NaN is handled first because clamp would
// pass it through.
float NavMeshData::SanitizedCost(float cost)
{
    if (std::isnan(cost))
        return FLT_MAX;
    return std::clamp(cost, 0.0F, FLT_MAX);
}

// Area costs come in two halves: the filter's own costs for the layers, then the mesh's shared
// override costs. The result is a snapshot, so it has to be prepared again after an override
// changes. Deactivated links are excluded whatever the masks say.
void NavMeshData::PrepareFilter(const NavMeshQueryFilter& filter, dtQueryFilter& out) const
{
    uint16_t include = 0, exclude = kDeactivatedFlag;
    for (int layer = 0; layer < kNavMeshLayerCount; ++layer)
    {
        out.setAreaCost(layer, SanitizedCost(filter.costs[layer]));
        out.setAreaCost(kNavMeshLayerCount + layer, m_OverrideCosts[size_t(layer)]);
        if (filter.includeMask & (1u << layer))
            include |= m_LayerFlags[size_t(layer)];
        if (filter.excludeMask & (1u << layer))
            exclude |= m_LayerFlags[size_t(layer)];
    }
    out.setIncludeFlags(include);
    out.setExcludeFlags(exclude);
}

// Asks the link state first, since the area of a link with a cost override is a slot number and
// not its layer. Returns -1 when Detour does not know the polygon.
int NavMeshData::GetPolygonLayer(uint32_t polygon) const
{
    if (const OffMeshState* state = FindOffMesh(polygon))
        return state->layer;
    unsigned char area = 0;
    if (dtStatusFailed(m_Mesh->getPolyArea(polygon, &area)))
        return -1;
    return area;
}

bool NavMeshData::PassesFilter(uint32_t polygon, const dtQueryFilter& filter) const
{
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    // Detour's own test is inline in its library, out of reach: the same flag test.
    return dtStatusSucceed(m_Mesh->getTileAndPolyByRef(polygon, &tile, &poly)) &&
           (poly->flags & filter.getIncludeFlags()) != 0 && (poly->flags & filter.getExcludeFlags()) == 0;
}

// Layer 3 gives 8; an unknown polygon gives 0, which matches no layer.
int NavMeshData::GetPolygonMask(uint32_t polygon) const
{
    const int layer = GetPolygonLayer(polygon);
    return layer < 0 ? 0 : int(1u << layer);
}

NavMeshData::OffMeshState* NavMeshData::FindOffMesh(uint32_t polygon)
{
    auto it = m_OffMesh.find(polygon);
    return it == m_OffMesh.end() ? nullptr : &it->second;
}

const NavMeshData::OffMeshState* NavMeshData::FindOffMesh(uint32_t polygon) const
{
    auto it = m_OffMesh.find(polygon);
    return it == m_OffMesh.end() ? nullptr : &it->second;
}

bool NavMeshData::IsOffMeshConnection(uint32_t polygon) const { return FindOffMesh(polygon) != nullptr; }

int NavMeshData::GetOffMeshFlags(uint32_t polygon) const
{
    const OffMeshState* state = FindOffMesh(polygon);
    return state != nullptr ? state->flags : 0;
}

int NavMeshData::GetOffMeshOwner(uint32_t polygon) const
{
    const OffMeshState* state = FindOffMesh(polygon);
    return state != nullptr && (state->flags & kOffMeshHasOwner) ? state->owner : 0;
}

// The type is the userId stored with the connection in the tile data; 0 also stands for a polygon
// that is not a link.
int NavMeshData::GetOffMeshLinkType(uint32_t polygon) const
{
    const dtOffMeshConnection* con =
        FindOffMesh(polygon) != nullptr ? m_Mesh->getOffMeshConnectionByRef(polygon) : nullptr;
    return con != nullptr ? int(con->userId) : 0;
}

void NavMeshData::SetOffMeshActivated(uint32_t polygon, bool activated)
{
    OffMeshState* state = FindOffMesh(polygon);
    if (state == nullptr)
        return;
    state->flags = activated ? state->flags | kOffMeshActivated : state->flags & ~kOffMeshActivated;
    const uint16_t layerFlag = m_LayerFlags[size_t(state->layer)];
    // The layer flag stays set beside the deactivated bit. Prepared filters reject the link
    // through their exclude flags, and activating it again only needs the layer flag written back.
    m_Mesh->setPolyFlags(polygon, activated ? layerFlag : uint16_t(layerFlag | kDeactivatedFlag));
    Touch();
}

// Occupation is kept in the link's state alone: polygon flags and area stay the same, so path
// searches do not see it.
void NavMeshData::SetOffMeshOccupied(uint32_t polygon, bool occupied)
{
    if (OffMeshState* state = FindOffMesh(polygon))
        state->flags = occupied ? state->flags | kOffMeshOccupied : state->flags & ~kOffMeshOccupied;
}

// An owner of 0 means none and clears the flag that GetOffMeshOwner tests.
void NavMeshData::SetOffMeshOwner(uint32_t polygon, int instanceID)
{
    if (OffMeshState* state = FindOffMesh(polygon))
    {
        state->owner = instanceID;
        state->flags = instanceID != 0 ? state->flags | kOffMeshHasOwner : state->flags & ~kOffMeshHasOwner;
    }
}

// Gives up the link's share of its slot and restores the layer as the polygon's area. Does nothing
// without a slot, so the user count drops once per claim. A slot's cost stays in place until a new
// override claims it.
void NavMeshData::ReleaseOverrideArea(uint32_t polygon, OffMeshState& state)
{
    if (state.overrideSlot < 0)
        return;
    --m_OverrideUsers[size_t(state.overrideSlot)];
    state.overrideSlot = -1;
    m_Mesh->setPolyArea(polygon, uint8_t(state.layer));
}

// Detour looks up costs by area, so a link gets its own cost by moving to an area above the
// layers. Links with equal costs share one slot: two links at cost 5 use one slot with two users.
// A negative cost or NaN only removes the override.
void NavMeshData::SetOffMeshCostOverride(uint32_t polygon, float cost)
{
    OffMeshState* state = FindOffMesh(polygon);
    if (state == nullptr)
        return;
    // Released before the search, so the slot this link held can be claimed again when it was the
    // only user.
    ReleaseOverrideArea(polygon, *state);
    state->cost = -1.0F;
    state->flags &= ~kOffMeshHasCostOverride;
    if (cost >= 0.0F)
    {
        const float stored = SanitizedCost(cost);
        int slot = -1;
        // Looks for a slot in use with the same cost before taking a free one, which keeps the few
        // slots for distinct costs. Both sides were sanitized, so exact equality is enough.
        for (int i = 0; i < kNavMeshLayerCount && slot < 0; ++i)
            if (m_OverrideUsers[size_t(i)] > 0 && m_OverrideCosts[size_t(i)] == stored)
                slot = i;
        for (int i = 0; i < kNavMeshLayerCount && slot < 0; ++i)
            if (m_OverrideUsers[size_t(i)] == 0)
                slot = i;
        // More distinct overrides than areas: the link keeps its layer's cost.
        if (slot >= 0)
        {
            m_OverrideCosts[size_t(slot)] = stored;
            ++m_OverrideUsers[size_t(slot)];
            state->overrideSlot = slot;
            state->cost = stored;
            state->flags |= kOffMeshHasCostOverride;
            m_Mesh->setPolyArea(polygon, uint8_t(kNavMeshLayerCount + slot));
        }
    }
    Touch();
}

void NavMeshData::ResetOffMeshConnections()
{
    for (auto& [polygon, state] : m_OffMesh)
    {
        ReleaseOverrideArea(polygon, state);
        // The layer is the one field carried over; the polygon's flags are then rewritten from it,
        // which also clears the deactivated bit.
        state = OffMeshState { kOffMeshActivated, 0, -1.0F, state.layer, -1 };
        m_Mesh->setPolyFlags(polygon, m_LayerFlags[size_t(state.layer)]);
    }
}
