#include "Runtime/Filters/Mesh/CollisionMeshData.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Misc/WeldVertices.h"
#include <numeric>

bool CollisionMeshData::ExtractCollisionData(const Mesh& mesh, std::vector<Vector3f>& points,
                                             std::vector<uint32_t>& triangles, std::vector<uint32_t>& remap)
{
    points.clear();
    triangles.clear();
    remap.clear();
    if (mesh.GetVertexCount() == 0 || mesh.GetVertexPositions() == nullptr)
        return false;
    mesh.GetVertices(points);
    Mesh::TemporaryIndexContainer list;
    mesh.GetTriangles(list);
    triangles.assign(list.begin(), list.end());
    if (!WeldVertices(points, triangles, remap))
    {
        // Nothing merged: every vertex is its own point.
        remap.resize(points.size());
        std::iota(remap.begin(), remap.end(), 0u);
    }
    return true;
}
