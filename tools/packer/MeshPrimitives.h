#pragma once
#include "math/Vector3.h"
#include <cstdint>
#include <string>
#include <vector>

// The arrays of a mesh as the packer builds it: one entry per vertex (four floats per tangent, two
// per uv), three indices per triangle.
struct MeshArrays
{
    std::vector<Vector3f> positions;
    std::vector<Vector3f> normals;
    std::vector<float> tangents;
    std::vector<float> uv;
    std::vector<uint32_t> triangles;
};

// The segments round the round shapes unless a description asks for fewer or more (a small or far
// shape needs far fewer): a multiple of 4, so that a capsule's rings split into two equal halves.
constexpr int kPrimitiveSegments = 48, kFewestPrimitiveSegments = 8, kMostPrimitiveSegments = 96;

// The built-in shapes, centred on the origin, counter-clockwise seen from outside, normals and
// tangents exact: a tangent points along increasing u, and normal × tangent along increasing v (w = 1): "cube" of side 1; "sphere" of radius
// 0.5 in half as many rings as segments; "capsule" of radius 0.5 and height 2 along y; "cylinder" of radius 0.5 and height 2 along y,
// with flat caps; "plane" of 10 × 10
// facing +y in 10 × 10 cells. False for any other name.
bool MakePrimitive(const std::string& name, MeshArrays& out, int segments = kPrimitiveSegments);

// Whether the shape is round, made of segments.
bool IsRoundPrimitive(const std::string& name);
