#pragma once
#include <string>

class Mesh;
typedef struct _MonoObject MonoObject;

// The natives of the managed Mesh beyond plain forwards: the channels and index lists as managed
// arrays, and the combine records scripts pass.

// The per-vertex channels a script reads and writes as arrays, in the managed element types.
enum ScriptMeshChannel
{
    kScriptMeshVertices,
    kScriptMeshNormals,
    kScriptMeshTangents,
    kScriptMeshUv,
    kScriptMeshUv2,
    kScriptMeshColors,
    kScriptMeshColors32,
    kScriptMeshBoneWeights,
    kScriptMeshBindposes,
};

// A new empty engine mesh bound to the managed one.
void CreateMeshForScript(MonoObject* managed);

// A new array with a copy of the channel, empty when the mesh lacks it.
MonoObject* GetMeshChannelForScript(const Mesh& mesh, ScriptMeshChannel channel);
// Null or empty arrays leave the channel as it is; the mesh's own checks log bad lengths.
void SetMeshChannelForScript(Mesh& mesh, ScriptMeshChannel channel, MonoObject* array);

// Every sub-mesh's triangles in order (strips unrolled), one sub-mesh's, or a strip sub-mesh's
// strip (empty for a list); a sub-mesh out of range logs and gives an empty array.
MonoObject* GetMeshTrianglesForScript(const Mesh& mesh);
MonoObject* GetSubMeshTrianglesForScript(const Mesh& mesh, int subMesh);
MonoObject* GetSubMeshStripForScript(const Mesh& mesh, int subMesh);
// flags are Mesh::SetIndices's; a null array is an empty list.
void SetMeshIndicesForScript(Mesh& mesh, MonoObject* indices, int subMesh, unsigned flags);
// The mesh becomes one sub-mesh holding the list.
void SetMeshTrianglesForScript(Mesh& mesh, MonoObject* indices);

// The CombineInstance array read field by field (dead or null meshes are skipped by the combiner).
void CombineMeshesForScript(Mesh& output, MonoObject* instances, bool mergeSubMeshes, bool useMatrices);
// Static batching's two halves over MeshSubsetCombineUtility's records, read field by field. A record
// without a live mesh refuses the whole call with a message: null for the vertices, the combined
// mesh unchanged for the indices (also when it is null or dead).
Mesh* CombineVerticesForStaticBatching(MonoObject* instances, const std::string& name);
void CombineIndicesForStaticBatching(MonoObject* instances, bool generateStrips, Mesh* combined);
