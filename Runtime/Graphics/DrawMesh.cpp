/*
 * Draws one submesh of a mesh, or all of them for index -1, from the buffer the mesh supplies for
 * the channels in use; a mesh without submeshes, vertices or a buffer draws nothing.
 */
#include "Runtime/Graphics/DrawMesh.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/VBO.h"
#include <algorithm>

namespace
{
    void DrawSubMesh(const ChannelAssigns& channels, VBO& vbo, const SubMesh& subMesh)
    {
        vbo.DrawVBO(channels, subMesh.firstByte, subMesh.indexCount, subMesh.isTriStrip != 0, subMesh.firstVertex,
                    subMesh.vertexCount);
    }
}

void DrawMeshRaw(const ChannelAssigns& channels, Mesh& mesh, int subMeshIndex)
{
    const int subMeshes = int(mesh.GetSubMeshCount());
    if (subMeshes == 0 || subMeshIndex < -1)
        return;
    uint32_t missing = 0;
    VBO* vbo = mesh.GetSharedVBO(channels.GetSourceMap(), missing);
    if (vbo == nullptr || mesh.GetVertexCount() == 0)
        return;
    if (subMeshIndex == -1)
    {
        for (int i = 0; i < subMeshes; ++i)
            DrawSubMesh(channels, *vbo, mesh.GetSubMesh(uint32_t(i)));
        return;
    }
    // An index past the end draws the last submesh: with three submeshes, 5 becomes 2.
    DrawSubMesh(channels, *vbo, mesh.GetSubMesh(uint32_t(std::min(subMeshIndex, subMeshes - 1))));
}
