#pragma once
#include "math/Vector3.h"
#include <cstdint>
#include <vector>

class Mesh;

// The geometry a mesh hands to collision cooking and cloth.
class CollisionMeshData
{
public:
    // points: the positions, with vertices at bit-for-bit equal positions merged; triangles: three
    // indices into points per triangle, from every sub-mesh in order (strips as lists, their
    // degenerate windows skipped); remap: for every vertex of the mesh, the point it became. False,
    // with the outputs empty, for a mesh without vertices.
    static bool ExtractCollisionData(const Mesh& mesh, std::vector<Vector3f>& points, std::vector<uint32_t>& triangles,
                                     std::vector<uint32_t>& remap);
};
