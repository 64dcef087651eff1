/*
 * Builds one-frame mesh draws that are culled like scene renderers, and manages the lists that own
 * them. The constructor works out everything up front: it classifies the matrix's scale, derives
 * the world box and fills the scene node, so nothing is recomputed later. Instances live in one
 * shared pool reached through the class's own new and delete. AddIntermediateRenderer passes
 * ownership to a list or deletes the renderer at once, so a caller must not touch it after that
 * call.
 */
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Graphics/DrawMesh.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Utilities/MemoryPool.h"
#include <algorithm>
#include <cmath>
#include <new>

namespace
{
    const float kScaleTolerance = 1e-5F;

    MemoryPool& GetPool()
    {
        // Held by a pointer that is never deleted, so no static destructor can tear the pool down
        // while renderers are still being freed at exit.
        static MemoryPool* pool =
            new MemoryPool(true, "IntermediateRenderer", int(sizeof(IntermediateRenderer)), 65536, kMemRenderer);
        return *pool;
    }

    // The scale kind of a placement given as a matrix, and the scale a uniformly scaled one has.
    int ClassifyScale(const Matrix4x4f& m, float& scale)
    {
        // Each column of the upper 3x3 part is a local axis in world space, so its length is the
        // scale along that axis.
        float lengths[3];
        for (int axis = 0; axis < 3; ++axis)
            lengths[axis] = std::sqrt(m.Get(0, axis) * m.Get(0, axis) + m.Get(1, axis) * m.Get(1, axis) +
                                      m.Get(2, axis) * m.Get(2, axis));
        scale = 1.0F;
        if (std::all_of(lengths, lengths + 3, [](float l) { return std::fabs(l - 1.0F) <= kScaleTolerance; }))
            return kScaleNone;
        const float smallest = *std::min_element(lengths, lengths + 3);
        const float largest = *std::max_element(lengths, lengths + 3);
        // The zero test guards the division. Lengths 2, 2, 2 give a ratio of 1: uniform, scale 2.
        // Lengths 1, 1, 2 give 2: non-uniform, with scale left at 1.
        if (smallest != 0.0F && largest / smallest < 1.0F + kScaleTolerance)
        {
            scale = smallest;
            return kScaleUniform;
        }
        return kScaleNonUniform;
    }

    AABB MeshBounds(const Mesh* mesh)
    {
        return mesh != nullptr ? mesh->GetBounds() : AABB(Vector3f::zero, Vector3f::zero);
    }
}

IntermediateRenderer::IntermediateRenderer(const Matrix4x4f& matrix, Mesh* mesh, PPtr<Material> material, int layer,
                                           bool castShadows, bool receiveShadows, int subMeshIndex)
    : IntermediateRenderer(matrix, mesh, material, layer, castShadows, receiveShadows, subMeshIndex, MeshBounds(mesh))
{
}

// The unsigned cast makes a negative layer huge, so -1 and 32 both become layer 0 and the shift in
// GetLayerMask stays in range.
IntermediateRenderer::IntermediateRenderer(const Matrix4x4f& matrix, Mesh* mesh, PPtr<Material> material, int layer,
                                           bool castShadows, bool receiveShadows, int subMeshIndex,
                                           const AABB& localBounds)
    : BaseRenderer(kRendererIntermediate), m_Mesh(mesh), m_Material(material),
      m_Layer(uint32_t(layer) < 32 ? layer : 0), m_SubMeshIndex(subMeshIndex)
{
    m_CastShadows = castShadows;
    m_ReceiveShadows = receiveShadows;
    // An index the mesh does not have falls back to sub-mesh 0; without a mesh the index is kept,
    // as nothing is drawn.
    if (mesh != nullptr && (subMeshIndex < 0 || subMeshIndex >= int(mesh->GetSubMeshCount())))
        m_SubMeshIndex = 0;

    TransformInfo& info = m_TransformInfo;
    info.worldMatrix = matrix;
    float scale = 1.0F;
    info.transformType = ClassifyScale(matrix, scale);
    // The scale is never 0 here, because a matrix with a zero-length axis counts as non-uniform
    // and leaves it at 1.
    info.invScale = 1.0F / scale;
    info.localAABB = localBounds;
    TransformAABB(localBounds, matrix, info.worldAABB);

    m_Node.renderer = this;
    m_Node.layer = m_Layer;
    m_Node.isIntermediate = true;
    RendererBecameVisible();
    m_TransformDirty = m_BoundsDirty = false;
}

void* IntermediateRenderer::operator new(size_t size)
{
    if (void* element = GetPool().Allocate(size))
        return element;
    // A throwing operator new must not return null, so an exhausted pool is reported this way.
    throw std::bad_alloc();
}

void IntermediateRenderer::operator delete(void* element) { GetPool().Deallocate(element); }

void IntermediateRenderer::Render(int, const ChannelAssigns& channels)
{
    if (Mesh* mesh = m_Mesh)
        DrawMeshRaw(channels, *mesh, m_SubMeshIndex);
}

void IntermediateRenderer::SetPropertyBlock(const MaterialPropertyBlock& block)
{
    // The base class is pointed at the member copy, so the caller's block may go away before the
    // draw.
    m_Properties = block;
    m_CustomProperties = &m_Properties;
}

void AddIntermediateRenderer(IntermediateRenderer* renderer, Camera* camera)
{
    if (camera != nullptr)
        camera->GetIntermediateRenderers().push_back(renderer);
    else if (Scene* scene = GetScenePtr())
        scene->GetIntermediateRenderers().push_back(renderer);
    else
        delete renderer;
}

void DeleteIntermediateRenderers(IntermediateRenderers& renderers, size_t first)
{
    for (size_t i = first; i < renderers.size(); ++i)
        delete renderers[i];
    // The minimum keeps a first index past the end from growing the list with null entries: with 3
    // renderers and first 7, the size stays 3.
    renderers.resize(std::min(first, renderers.size()));
}
