/*
 * Turns small polygon layouts into the bytes of a one-tile navigation mesh set. MakeLayout picks a
 * hand-written Layout or has MakeCourtyard generate one; Build converts it to the integer arrays
 * Detour reads, has Detour create the tile, and puts a header in front of the tile data. Neighbour
 * indices are passed on as the layout gives them, so a change to one polygon needs the matching
 * change in the polygons beside it. No state is kept between calls.
 */
#include "Runtime/TestSupport/NavMesh/NavMeshFixtures.h"
#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <cstring>
#include <stdexcept>

namespace
{
    // Equals Detour's own limit, DT_VERTS_PER_POLYGON; dtCreateNavMeshData refuses a larger nvp.
    const int kVertsPerPolygon = 6;
    // Pads unused corner slots, which is where Detour stops reading a polygon, and marks an edge
    // with no polygon across it.
    const unsigned short kNone = 0xFFFF;
    const float kCellSize = 0.5F;

    struct Polygon
    {
        std::vector<unsigned short> verts;
        std::vector<unsigned short> neighbours;
        // Handed to Detour as the polygon's area.
        unsigned char layer;
    };

    struct Layout
    {
        std::vector<float> points; // x, z pairs in world units, on the 0.5 grid
        std::vector<Polygon> polygons;
        std::vector<float> links; // start and end, 6 floats each
    };

    // Appends the four bytes of v in the machine's own byte order.
    void Put(std::vector<uint8_t>& out, uint32_t v)
    {
        out.resize(out.size() + 4);
        std::memcpy(out.data() + out.size() - 4, &v, 4);
    }

    void PutFloat(std::vector<uint8_t>& out, float f)
    {
        // Copying the bits keeps the float's exact representation; a cast would convert 100.0 to
        // the integer 100.
        uint32_t v;
        std::memcpy(&v, &f, 4);
        Put(out, v);
    }

    std::vector<uint8_t> Build(const Layout& layout)
    {
        std::vector<unsigned short> verts;
        for (size_t i = 0; i < layout.points.size(); i += 2)
        {
            // Detour takes vertices as whole cells from bmin: 2.5 / 0.5 gives 5. The cast
            // truncates, so a point off the grid would slide to a lower grid line.
            verts.push_back((unsigned short)(layout.points[i] / kCellSize));
            verts.push_back(0);
            verts.push_back((unsigned short)(layout.points[i + 1] / kCellSize));
        }
        std::vector<unsigned short> polys;
        std::vector<unsigned short> flags;
        std::vector<unsigned char> areas;
        for (const Polygon& p : layout.polygons)
        {
            // Each polygon takes 12 entries, six corners and then six neighbours. The door of
            // kTwoRooms becomes 4, 3, 7, 6, kNone, kNone, then 0, kNone, 2, kNone, kNone, kNone.
            for (int j = 0; j < kVertsPerPolygon; ++j)
                polys.push_back(j < int(p.verts.size()) ? p.verts[size_t(j)] : kNone);
            for (int j = 0; j < kVertsPerPolygon; ++j)
                polys.push_back(j < int(p.neighbours.size()) ? p.neighbours[size_t(j)] : kNone);
            // A default dtQueryFilter passes only polygons with some flag set, so 0 would hide the
            // polygon from queries.
            flags.push_back(1);
            areas.push_back(p.layer);
        }
        // Without links this is 0 and the arrays below stay empty.
        const int linkCount = int(layout.links.size() / 6);
        std::vector<float> radii(size_t(linkCount), 0.5F);
        std::vector<unsigned short> linkFlags(size_t(linkCount), 1);
        std::vector<unsigned char> linkAreas(size_t(linkCount), 2);
        std::vector<unsigned char> linkDirs(size_t(linkCount), DT_OFFMESH_CON_BIDIR);
        std::vector<unsigned int> linkKinds(size_t(linkCount), 2);

        dtNavMeshCreateParams params;
        // Fields not set below stay zero. With no detail mesh given, Detour triangulates the
        // polygons itself.
        std::memset(&params, 0, sizeof params);
        params.verts = verts.data();
        params.vertCount = int(verts.size() / 3);
        params.polys = polys.data();
        params.polyFlags = flags.data();
        params.polyAreas = areas.data();
        params.polyCount = int(layout.polygons.size());
        params.nvp = kVertsPerPolygon;
        params.offMeshConVerts = layout.links.data();
        params.offMeshConRad = radii.data();
        params.offMeshConFlags = linkFlags.data();
        params.offMeshConAreas = linkAreas.data();
        params.offMeshConDir = linkDirs.data();
        params.offMeshConUserID = linkKinds.data();
        params.offMeshConCount = linkCount;
        params.walkableHeight = 2.0F;
        params.walkableRadius = 0.5F;
        params.walkableClimb = 0.4F;
        // The bounds come from the points alone and start at 0, so layouts must keep to
        // non-negative coordinates. Detour stores a link only if its start lies inside these
        // bounds.
        float maxX = 0.0F, maxZ = 0.0F;
        for (size_t i = 0; i < layout.points.size(); i += 2)
        {
            maxX = std::max(maxX, layout.points[i]);
            maxZ = std::max(maxZ, layout.points[i + 1]);
        }
        params.bmin[0] = params.bmin[1] = params.bmin[2] = 0.0F;
        params.bmax[0] = maxX;
        params.bmax[1] = 1.0F;
        params.bmax[2] = maxZ;
        params.cs = kCellSize;
        params.ch = 0.1F;
        params.buildBvTree = true;
        params.userId = 0;

        unsigned char* data = nullptr;
        int size = 0;
        if (!dtCreateNavMeshData(&params, &data, &size))
            throw std::runtime_error("Detour refused a fixture");
        std::vector<uint8_t> out;
        // The header is ten 4-byte values, 40 bytes in all, which is where kFixtureTileEntryOffset
        // points.
        Put(out, 0x4D534554);
        Put(out, 1);
        Put(out, 1);
        for (int i = 0; i < 3; ++i)
            PutFloat(out, 0.0F);
        PutFloat(out, 100.0F);
        PutFloat(out, 100.0F);
        Put(out, 1);
        // Room for the tile's polygons in the references, 64 at least.
        uint32_t maxPolygons = 64;
        // Doubling keeps the limit a power of two, which fits a whole number of reference bits:
        // the courtyard's 1,498 polygons give 2048.
        while (maxPolygons < layout.polygons.size())
            maxPolygons *= 2;
        Put(out, maxPolygons);
        // The tile's own entry, a zero and the data size, fills bytes 40 to 47, so the data starts
        // at kFixtureTileDataOffset.
        Put(out, 0);
        Put(out, uint32_t(size));
        out.insert(out.end(), data, data + size);
        // Detour allocated the data with its own allocator, so it goes back through dtFree once
        // copied.
        dtFree(data);
        return out;
    }

    // Generates the yard in two passes over the cells: the first numbers the open ones, the second
    // fills in corners and neighbours from those numbers.
    Layout MakeCourtyard()
    {
        const int kSize = 40;
        const auto open = [](int x, int z) {
            if (x < 0 || z < 0 || x >= kSize || z >= kSize)
                return false;
            // The wall row is decided before the pillar rule; its openings are the cells x = 5 and
            // x = 30.
            if (z == 20)
                return x == 5 || x == 30;
            return !(x % 5 == 2 && z % 5 == 2);
        };
        // Matches the order in which the points are pushed below, x outermost, with 41 points to a
        // column: (5, 3) is 5 * 41 + 3 = 208.
        const auto point = [](int x, int z) { return (unsigned short)(x * (kSize + 1) + z); };
        std::vector<int> index(size_t(kSize * kSize), -1);
        Layout layout;
        for (int x = 0; x <= kSize; ++x)
            for (int z = 0; z <= kSize; ++z)
            {
                layout.points.push_back(float(x));
                layout.points.push_back(float(z));
            }
        // Every open cell needs its number before neighbours are looked up, because the cells to
        // the east and north come later in the order.
        for (int x = 0; x < kSize; ++x)
            for (int z = 0; z < kSize; ++z)
                if (open(x, z))
                    index[size_t(x * kSize + z)] = int(layout.polygons.size()), layout.polygons.push_back({});
        for (int x = 0; x < kSize; ++x)
            for (int z = 0; z < kSize; ++z)
                if (open(x, z))
                {
                    // The open test comes first, as it also rejects cells outside the yard, for
                    // which index has no entry.
                    const auto across = [&](int ax, int az) {
                        return open(ax, az) ? (unsigned short)index[size_t(ax * kSize + az)] : kNone;
                    };
                    // West, north, east, south edges, as the points run.
                    layout.polygons[size_t(index[size_t(x * kSize + z)])] = {
                        { point(x, z), point(x, z + 1), point(x + 1, z + 1), point(x + 1, z) },
                        { across(x - 1, z), across(x, z + 1), across(x + 1, z), across(x, z - 1) },
                        0
                    };
                }
        return layout;
    }

    // Points are numbered in the order given; polygons list their points so that edge j runs from
    // point j to point j + 1, and name the polygon across each edge.
    Layout MakeLayout(NavMeshFixture fixture)
    {
        // Where polygons meet along part of a side, that side carries extra points so the shared
        // edge matches whole. In kTwoRooms, edge 3 of room 0 runs from point 3 to 4 and names
        // polygon 1, whose edge 0 runs back from 4 to 3 and names 0.
        switch (fixture)
        {
        case NavMeshFixture::kSquare:
            return { { 0, 0, 0, 10, 10, 10, 10, 0 }, { { { 0, 1, 2, 3 }, { kNone, kNone, kNone, kNone }, 0 } }, {} };
        case NavMeshFixture::kTwoRooms:
            return { { 0, 0, 0, 4, 4, 4, 4, 2.5F, 4, 1.5F, 4, 0, 5, 1.5F, 5, 2.5F, 5, 0, 5, 4, 9, 4, 9, 0 },
                     { { { 0, 1, 2, 3, 4, 5 }, { kNone, kNone, kNone, 1, kNone, kNone }, 0 },
                       { { 4, 3, 7, 6 }, { 0, kNone, 2, kNone }, 0 },
                       { { 8, 6, 7, 9, 10, 11 }, { kNone, 1, kNone, kNone, kNone, kNone }, 0 } },
                     {} };
        case NavMeshFixture::kStrips:
            return { { 0, 0, 0, 2, 2, 2, 8, 2, 10, 2, 10, 0, 0, 8, 2, 8, 8, 8, 10, 8, 0, 10, 10, 10 },
                     { { { 0, 1, 2, 3, 4, 5 }, { kNone, 2, 3, 4, kNone, kNone }, 0 },
                       { { 6, 10, 11, 9, 8, 7 }, { kNone, kNone, kNone, 4, 3, 2 }, 0 },
                       { { 1, 6, 7, 2 }, { kNone, 1, 3, 0 }, 5 },
                       { { 2, 7, 8, 3 }, { 2, 1, 4, 0 }, 3 },
                       { { 3, 8, 9, 4 }, { 3, 1, kNone, 0 }, 5 } },
                     {} };
        case NavMeshFixture::kCourtyard: return MakeCourtyard();
        case NavMeshFixture::kGap:
            // The squares name no neighbours, so the link is the only way from one to the other.
            return { { 0, 0, 0, 4, 4, 4, 4, 0, 6, 0, 6, 4, 10, 4, 10, 0 },
                     { { { 0, 1, 2, 3 }, { kNone, kNone, kNone, kNone }, 0 },
                       { { 4, 5, 6, 7 }, { kNone, kNone, kNone, kNone }, 0 } },
                     { 3.5F, 0, 2, 6.5F, 0, 2 } };
        }
        // Reached only by a value outside the enumeration.
        throw std::logic_error("unknown fixture");
    }
}

std::vector<uint8_t> MakeNavMeshFixture(NavMeshFixture fixture) { return Build(MakeLayout(fixture)); }
