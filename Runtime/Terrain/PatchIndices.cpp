/*
 * Builds the index lists that let terrain patches of different detail meet without cracks.
 * BuildPatchTriangles composes a patch from a regular grid, a one-cell border strip along each
 * stitched edge, and corner pieces from a fixed table. The grid shrinks by one cell at every
 * stitched edge, and the strips and corners fill exactly that gap, so a change to one part must be
 * matched in the others. GetPatchIndices turns the result into a triangle strip and keeps it per
 * mask.
 */
#include "Runtime/Terrain/PatchIndices.h"
#include "Runtime/Graphics/TriangleStrips.h"
#include <array>
#include <cstddef>

namespace
{
    // A set bit means that the edge keeps all its vertices; a clear bit means that it is stitched.
    enum
    {
        kMinusX = 1,
        kPlusX = 2,
        kPlusZ = 4,
        kMinusZ = 8,
    };

    struct Point
    {
        int i, j;
    };
    struct Triangle
    {
        Point a, b, c;
    };

    void Emit(std::vector<uint32_t>& out, const Triangle& t)
    {
        // Vertex (1, 15) becomes 1 * 17 + 15 = 32; the highest, (16, 16), is 288.
        for (const Point& p : { t.a, t.b, t.c })
            out.push_back(uint32_t(p.i * 17 + p.j));
    }

    // Per corner: its x-side and z-side edge bits, and its triangles when the x side is full and the z
    // side stitched, when the x side is stitched and the z side full, and when both are stitched.
    struct Corner
    {
        int xBit, zBit;
        std::vector<Triangle> xFull, zFull, bothStitched;
    };

    // The pieces fill what the border strips leave open, the two cells at each end of an edge.
    // With both sides stitched that is an L of three cells, covered by four triangles that avoid
    // the odd edge vertices, such as (0, 15) and (1, 16) in the first corner. With one side full,
    // the grid already reaches that side and only two cells remain.
    const std::array<Corner, 4>& Corners()
    {
        static const std::array<Corner, 4> corners = { {
            { kMinusX,
              kPlusZ,
              { { { 0, 16 }, { 1, 15 }, { 0, 15 } },
                { { 1, 15 }, { 2, 16 }, { 2, 15 } },
                { { 2, 16 }, { 1, 15 }, { 0, 16 } } },
              { { { 1, 15 }, { 1, 14 }, { 0, 14 } },
                { { 0, 16 }, { 1, 15 }, { 0, 14 } },
                { { 1, 15 }, { 0, 16 }, { 1, 16 } } },
              { { { 0, 14 }, { 1, 15 }, { 1, 14 } },
                { { 1, 15 }, { 2, 16 }, { 2, 15 } },
                { { 0, 16 }, { 1, 15 }, { 0, 14 } },
                { { 2, 16 }, { 1, 15 }, { 0, 16 } } } },
            { kPlusX,
              kPlusZ,
              { { { 15, 15 }, { 16, 16 }, { 16, 15 } },
                { { 14, 16 }, { 15, 15 }, { 14, 15 } },
                { { 15, 15 }, { 14, 16 }, { 16, 16 } } },
              { { { 15, 14 }, { 15, 15 }, { 16, 14 } },
                { { 15, 15 }, { 16, 16 }, { 16, 14 } },
                { { 16, 16 }, { 15, 15 }, { 15, 16 } } },
              { { { 15, 15 }, { 16, 14 }, { 15, 14 } },
                { { 14, 16 }, { 15, 15 }, { 14, 15 } },
                { { 15, 15 }, { 16, 16 }, { 16, 14 } },
                { { 15, 15 }, { 14, 16 }, { 16, 16 } } } },
            { kMinusX,
              kMinusZ,
              { { { 1, 1 }, { 0, 0 }, { 0, 1 } }, { { 2, 0 }, { 1, 1 }, { 2, 1 } }, { { 1, 1 }, { 2, 0 }, { 0, 0 } } },
              { { { 1, 2 }, { 1, 1 }, { 0, 2 } }, { { 1, 1 }, { 0, 0 }, { 0, 2 } }, { { 0, 0 }, { 1, 1 }, { 1, 0 } } },
              { { { 1, 1 }, { 0, 2 }, { 1, 2 } },
                { { 2, 0 }, { 1, 1 }, { 2, 1 } },
                { { 1, 1 }, { 0, 0 }, { 0, 2 } },
                { { 1, 1 }, { 2, 0 }, { 0, 0 } } } },
            { kPlusX,
              kMinusZ,
              { { { 16, 0 }, { 15, 1 }, { 16, 1 } },
                { { 15, 1 }, { 14, 0 }, { 14, 1 } },
                { { 14, 0 }, { 15, 1 }, { 16, 0 } } },
              { { { 15, 1 }, { 15, 2 }, { 16, 2 } },
                { { 16, 0 }, { 15, 1 }, { 16, 2 } },
                { { 15, 1 }, { 16, 0 }, { 15, 0 } } },
              { { { 16, 2 }, { 15, 1 }, { 15, 2 } },
                { { 15, 1 }, { 14, 0 }, { 14, 1 } },
                { { 16, 0 }, { 15, 1 }, { 16, 2 } },
                { { 14, 0 }, { 15, 1 }, { 16, 0 } } } },
        } };
        return corners;
    }
}

std::vector<uint32_t> BuildPatchTriangles(int edgeMask)
{
    // Each step of k covers two border cells with three triangles. For k = 2 at the minus x edge
    // they use (0, 2) and (0, 4) but not (0, 3), which the coarser neighbour lacks. Steps 2 to 12
    // span vertices 2 to 14; the ends belong to the corners.
    std::vector<uint32_t> out;
    // Stitched edges: their odd vertices stay out, so they meet the coarser neighbour's edge.
    for (int k = 2; k <= 12; k += 2)
        if ((edgeMask & kMinusX) == 0)
        {
            Emit(out, { { 1, k }, { 0, k }, { 1, k + 1 } });
            Emit(out, { { 0, k }, { 0, k + 2 }, { 1, k + 1 } });
            Emit(out, { { 0, k + 2 }, { 1, k + 2 }, { 1, k + 1 } });
        }
    for (int k = 2; k <= 12; k += 2)
        if ((edgeMask & kPlusX) == 0)
        {
            Emit(out, { { 15, k }, { 15, k + 1 }, { 16, k } });
            Emit(out, { { 16, k }, { 15, k + 1 }, { 16, k + 2 } });
            Emit(out, { { 16, k + 2 }, { 15, k + 1 }, { 15, k + 2 } });
        }
    for (int k = 2; k <= 12; k += 2)
        if ((edgeMask & kPlusZ) == 0)
        {
            Emit(out, { { k, 16 }, { k + 1, 15 }, { k, 15 } });
            Emit(out, { { k + 1, 15 }, { k, 16 }, { k + 2, 16 } });
            Emit(out, { { k + 2, 16 }, { k + 2, 15 }, { k + 1, 15 } });
        }
    for (int k = 2; k <= 12; k += 2)
        if ((edgeMask & kMinusZ) == 0)
        {
            Emit(out, { { k, 0 }, { k, 1 }, { k + 1, 1 } });
            Emit(out, { { k + 1, 1 }, { k + 2, 0 }, { k, 0 } });
            Emit(out, { { k + 2, 0 }, { k + 1, 1 }, { k + 2, 1 } });
        }
    for (const Corner& corner : Corners())
    {
        const bool xFull = (edgeMask & corner.xBit) != 0, zFull = (edgeMask & corner.zBit) != 0;
        // With both sides full the grid below covers the corner itself, and a corner piece would
        // draw it twice.
        if (xFull && zFull)
            continue;
        for (const Triangle& t : xFull ? corner.xFull : zFull ? corner.zFull : corner.bothStitched)
            Emit(out, t);
    }
    // Mask 15 gives the whole 16 × 16 cells, 1536 indices. Mask 0 gives 14 × 14 = 196 cells here,
    // with 48 from the border strips and 12 from the corners: again 256.
    const int j0 = (edgeMask & kMinusZ) ? 0 : 1, j1 = (edgeMask & kPlusZ) ? 16 : 15;
    const int i0 = (edgeMask & kMinusX) ? 0 : 1, i1 = (edgeMask & kPlusX) ? 16 : 15;
    for (int j = j0; j < j1; ++j)
        for (int i = i0; i < i1; ++i)
        {
            const uint32_t v = uint32_t(i * 17 + j);
            // Going by index, v + 1 is the next vertex along z and v + 17 the next along x; both
            // triangles share the diagonal from v to v + 18 and wind the same way.
            out.insert(out.end(), { v, v + 1, v + 18, v, v + 18, v + 17 });
        }
    return out;
}

const uint16_t* GetPatchIndices(int edgeMask, int& count)
{
    static std::array<std::vector<uint16_t>, 16> s_Strips;
    std::vector<uint16_t>& strip = s_Strips[size_t(edgeMask & 15)];
    // An empty vector marks a mask not yet built. Once filled it is not changed again, so the
    // returned pointer stays valid for later callers.
    if (strip.empty())
    {
        const std::vector<uint32_t> triangles = BuildPatchTriangles(edgeMask & 15);
        std::vector<uint32_t> joined;
        ConvertTrianglesToStrip(triangles.data(), int(triangles.size()), joined);
        // Narrowing to 16 bits loses nothing, as no vertex index exceeds 288.
        strip.assign(joined.begin(), joined.end());
    }
    // The count is of strip indices, not triangles.
    count = int(strip.size());
    return strip.data();
}
