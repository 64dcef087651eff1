/*
 * Builds the vertex and index arrays of the built-in mesh shapes. MakePrimitive empties the output
 * and hands it to one maker. Each maker appends its vertices row by row through AddVertex and then
 * lets AddGridTriangles join the rows, so a part's first vertex index has to be taken before its
 * vertices go in. Sphere, capsule and cylinder are profiles of rings that MakeRevolution sweeps
 * round the y axis.
 */
#include "tools/packer/MeshPrimitives.h"
#include "math/MathConstants.h"
#include <cmath>

namespace
{
    void AddVertex(MeshArrays& out, const Vector3f& p, const Vector3f& n, const Vector3f& t, float u, float v)
    {
        out.positions.push_back(p);
        out.normals.push_back(n);
        // The fourth tangent component is 1 because in each maker normal × tangent points along
        // growing v; a maker that ran v the other way would need -1 here.
        out.tangents.insert(out.tangents.end(), { t.x, t.y, t.z, 1.0F });
        out.uv.insert(out.uv.end(), { u, v });
    }

    // Two counter-clockwise triangles per quad between consecutive rows of a (rows + 1) × (columns + 1) grid starting at vertex first.
    void AddGridTriangles(MeshArrays& out, uint32_t first, int rows, int columns)
    {
        // A row holds one vertex more than it has cells. In the plane's 11-vertex rows, the cell
        // at row 1, column 2 has a = 13 and b = 24, giving triangles 13, 14, 24 and 14, 25, 24.
        // They face outward only if columns run along u, rows along v, and u × v is the outward
        // normal.
        const uint32_t stride = uint32_t(columns + 1);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
            {
                const uint32_t a = first + uint32_t(r) * stride + uint32_t(c), b = a + stride;
                out.triangles.insert(out.triangles.end(), { a, a + 1, b, a + 1, b + 1, b });
            }
    }

    // Gives each face four vertices of its own, 24 in all with 12 triangles, since a shared corner
    // could hold just one normal.
    void MakeCube(MeshArrays& out)
    {
        // Each face by its normal and its u and v axes (u × v = normal).
        const Vector3f faces[6][3] = {
            { { 1, 0, 0 }, { 0, 0, -1 }, { 0, 1, 0 } }, { { -1, 0, 0 }, { 0, 0, 1 }, { 0, 1, 0 } },
            { { 0, 1, 0 }, { 1, 0, 0 }, { 0, 0, -1 } }, { { 0, -1, 0 }, { 1, 0, 0 }, { 0, 0, 1 } },
            { { 0, 0, 1 }, { 1, 0, 0 }, { 0, 1, 0 } },  { { 0, 0, -1 }, { -1, 0, 0 }, { 0, 1, 0 } }
        };
        for (const auto& face : faces)
        {
            const uint32_t first = uint32_t(out.positions.size());
            for (int k = 0; k < 4; ++k)
            {
                // Counts the corners in the order AddGridTriangles expects, u first and then v:
                // (0, 0), (1, 0), (0, 1), (1, 1). The first corner of the +x face lands on (0.5,
                // -0.5, 0.5).
                const float u = float(k % 2), v = float(k / 2);
                AddVertex(out, face[0] * 0.5F + face[1] * (u - 0.5F) + face[2] * (v - 0.5F), face[0], face[1], u, v);
            }
            AddGridTriangles(out, first, 1, 1);
        }
    }

    // A surface of revolution around y: rings of (radius, height, normal angle from +y) from top to bottom.
    struct Ring
    {
        float radius, height, theta;
    };

    // Needs at least two rings and one segment, as both counts are divided by. The last vertex of
    // a ring repeats the first one's place with u = 1 instead of 0, so the texture does not run
    // backwards across the seam.
    void MakeRevolution(MeshArrays& out, const std::vector<Ring>& rings, int segments)
    {
        const uint32_t first = uint32_t(out.positions.size());
        for (size_t r = 0; r < rings.size(); ++r)
            for (int s = 0; s <= segments; ++s)
            {
                const float phi = kTwoPI * float(s) / float(segments);
                const Vector3f around(std::cos(phi), 0, std::sin(phi));
                const Vector3f normal = Vector3f(around.x * std::sin(rings[r].theta), std::cos(rings[r].theta),
                                                 around.z * std::sin(rings[r].theta));
                AddVertex(out, Vector3f(around.x * rings[r].radius, rings[r].height, around.z * rings[r].radius),
                          normal, Vector3f(-std::sin(phi), 0, std::cos(phi)), float(s) / float(segments),
                          float(r) / float(rings.size() - 1));
            }
        AddGridTriangles(out, first, int(rings.size()) - 1, segments);
    }

    // With 24 rings a capsule gets 26 profile entries: the equator, r = 12, goes in once at
    // +halfLength and again at -halfLength, and the quads between the two form the straight side.
    // This needs an even ring count, because an odd one has no r on the equator.
    void MakeSphere(MeshArrays& out, float radius, float halfLength, int rings, int segments)
    {
        // The upper hemisphere, then the lower one, shifted apart by the cylinder's half length.
        std::vector<Ring> profile;
        for (int r = 0; r <= rings; ++r)
        {
            const float theta = kPI * float(r) / float(rings);
            const float shift = halfLength == 0.0F ? 0.0F : (2 * r <= rings ? halfLength : -halfLength);
            profile.push_back({ radius * std::sin(theta), radius * std::cos(theta) + shift, theta });
            if (halfLength != 0.0F && 2 * r == rings)
                profile.push_back({ radius, -halfLength, theta });
        }
        MakeRevolution(out, profile, segments);
    }

    // Side, top cap and bottom cap, each with its own normals so the edges stay sharp.
    void MakeCylinder(MeshArrays& out, int segments)
    {
        const float up = 0.0F, side = kPI / 2, down = kPI;
        MakeRevolution(out, { { 0.5F, 1, side }, { 0.5F, -1, side } }, segments);
        MakeRevolution(out, { { 0, 1, up }, { 0.5F, 1, up } }, segments);
        // Runs from rim to centre, the reverse of the top cap, so that its triangles face down.
        MakeRevolution(out, { { 0.5F, -1, down }, { 0, -1, down } }, segments);
    }

    void MakePlane(MeshArrays& out)
    {
        const int cells = 10;
        for (int r = 0; r <= cells; ++r)
            for (int c = 0; c <= cells; ++c)
                AddVertex(out, Vector3f(float(c) - 5.0F, 0, 5.0F - float(r)), Vector3f(0, 1, 0), Vector3f(1, 0, 0),
                          float(c) / cells, float(r) / cells);
        AddGridTriangles(out, 0, cells, cells);
    }
}

bool IsRoundPrimitive(const std::string& name) { return name == "sphere" || name == "capsule" || name == "cylinder"; }

bool MakePrimitive(const std::string& name, MeshArrays& out, int segments)
{
    // Clearing first leaves the arrays empty for an unknown name, and lets MakePlane number its
    // vertices from 0. The cube and the plane ignore segments.
    out = MeshArrays();
    if (name == "cube")
        MakeCube(out);
    else if (name == "sphere")
        MakeSphere(out, 0.5F, 0.0F, segments / 2, segments);
    else if (name == "capsule")
        MakeSphere(out, 0.5F, 0.5F, segments / 2, segments);
    else if (name == "cylinder")
        MakeCylinder(out, segments);
    else if (name == "plane")
        MakePlane(out);
    else
        return false;
    return true;
}
