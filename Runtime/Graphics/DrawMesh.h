#pragma once

class ChannelAssigns;
class Mesh;

// Draws one sub-mesh of the mesh with whatever pass is set up: an index past the last draws the last,
// -1 draws every sub-mesh in order, any other negative index draws nothing, and so does a mesh
// without vertices, indices or sub-meshes.
void DrawMeshRaw(const ChannelAssigns& channels, Mesh& mesh, int subMeshIndex);
