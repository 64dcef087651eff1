#pragma once
#include "math/Matrix4x4.h"
#include <cstdint>
#include <string>
#include <vector>

class Mesh;

// One sub-mesh of a mesh (null meshes are skipped) placed by a transform.
struct CombineInstance
{
    Mesh* mesh = nullptr;
    int subMeshIndex = 0;
    Matrix4x4f transform = Matrix4x4f::identity;
};

// Static batching: a whole mesh baked into world space, with its lightmap scale u, v and offset u, v.
struct MeshInstance
{
    Mesh* mesh = nullptr;
    Matrix4x4f transform = Matrix4x4f::identity;
    float lightmapTilingOffset[4] = { 1, 1, 0, 0 };
};

// Static batching: one sub-mesh of a mesh whose vertices start at vertexOffset in the baked mesh.
struct SubMeshInstance
{
    Mesh* mesh = nullptr;
    int vertexOffset = 0;
    int subMeshIndex = 0;
    bool flipWinding = false;
};

// Replaces output with the instances' sub-meshes one after another, in one sub-mesh when merging
// or one each, transformed when useMatrices. Strips stay one strip when every input is a strip;
// otherwise everything becomes triangle lists. Refuses, with a message and output unchanged, an
// output that is also an input and a sub-mesh index out of range. Indices are 16-bit.
void CombineMeshes(const std::vector<CombineInstance>& instances, Mesh& output, bool mergeSubMeshes, bool useMatrices);
// Output becomes the instances' vertices in world space, named name; every instance has a mesh.
void CombineVertices(const std::vector<MeshInstance>& instances, const std::string& name, Mesh& output);
// Output gets one sub-mesh per instance, its indices moved by the instance's vertex offset.
void CombineIndices(const std::vector<SubMeshInstance>& instances, bool useStrips, Mesh& output);
