#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Graphics/DrawMesh.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include <algorithm>
#include <limits>

struct MeshRenderer::ScaledMesh
{
    Matrix4x4f scale;
    Mesh* mesh = nullptr;
};

namespace
{
    MeshRenderer& Self(Object* receiver) { return *static_cast<MeshRenderer*>(receiver); }

    void OnTransformChanged(Object* receiver, int, MessageData& data)
    {
        if (data.intValue & kScaleChanged)
            Self(receiver).ScaleChanged();
        Self(receiver).TransformChanged();
    }
    void OnDidModifyBounds(Object* receiver, int, MessageData&) { Self(receiver).MeshBoundsChanged(); }
    void OnDidDeleteMesh(Object* receiver, int, MessageData&) { Self(receiver).MeshDeleted(); }
    void OnDidModifyMesh(Object* receiver, int, MessageData&) { Self(receiver).MeshChanged(); }

    // An index past the last sub-mesh draws the last one.
    uint32_t ClampedSubMesh(const Mesh& mesh, int subset)
    {
        return std::min(uint32_t(std::max(subset, 0)), mesh.GetSubMeshCount() - 1);
    }
}

IMPLEMENT_CLASS(MeshRenderer)

MeshRenderer::MeshRenderer(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : Renderer(kRendererMesh, memoryLabel, mode), m_MeshNode(this)
{
}

MeshRenderer::~MeshRenderer()
{
    DestroyScaledMesh();
    m_MeshNode.RemoveFromList();
}

void MeshRenderer::InitializeClass()
{
    GameObject::RegisterMessageHandler(kClassID, kTransformChanged, &OnTransformChanged, kMessageInt);
    GameObject::RegisterMessageHandler(kClassID, kDidModifyBounds, &OnDidModifyBounds);
    GameObject::RegisterMessageHandler(kClassID, kDidDeleteMesh, &OnDidDeleteMesh);
    GameObject::RegisterMessageHandler(kClassID, kDidModifyMesh, &OnDidModifyMesh);
    BatchRenderer::SetRenderMultipleFunction(&MeshRenderer::RenderMultiple);
}

void MeshRenderer::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    if (MeshFilter* filter = QueryComponent<MeshFilter>(); filter != nullptr && m_Mesh.GetInstanceID() == 0)
        m_Mesh = filter->GetSharedMesh();
    UpdateCachedMesh();
}

Mesh* MeshRenderer::GetSharedMesh() const { return m_Mesh; }

void MeshRenderer::SetSharedMesh(Mesh* mesh)
{
    m_Mesh = mesh;
    UpdateCachedMesh();
}

void MeshRenderer::UpdateCachedMesh()
{
    Mesh* mesh = m_Mesh;
    if (mesh == m_CachedMesh)
        return;
    m_CachedMesh = mesh;
    m_ScaledMeshDirty = true;
    m_MeshModified = true;
    m_TransformDirty = true;
    SetBoundsDirty();
    m_MeshNode.RemoveFromList();
    if (mesh != nullptr)
        mesh->AddObjectUser(m_MeshNode);
}

void MeshRenderer::MeshChanged()
{
    m_MeshModified = true;
    m_ScaledMeshDirty = true;
    m_TransformDirty = true;
    SetBoundsDirty();
}

void MeshRenderer::MeshBoundsChanged()
{
    m_TransformDirty = true;
    SetBoundsDirty();
}

void MeshRenderer::DestroyScaledMesh()
{
    if (!m_Scaled)
        return;
    if (m_Scaled->mesh != nullptr)
        Object::DestroyAndUnregister(m_Scaled->mesh);
    m_Scaled.reset();
}

Mesh* MeshRenderer::GetMeshUsedForRendering()
{
    if (m_CachedMesh == nullptr)
        return nullptr;
    // A combined mesh already carries its renderers' scales: a copy scaled before batching would
    // draw the old mesh.
    if (!m_SubsetIndices.empty())
    {
        DestroyScaledMesh();
        return m_CachedMesh;
    }
    if (!m_ScaledMeshDirty)
        return m_Scaled ? m_Scaled->mesh : m_CachedMesh;
    m_ScaledMeshDirty = false;
    Matrix4x4f matrix, scale;
    float uniformScale = 1;
    const int type = GetRenderingTransform().GetLocalToWorldAndScaleMatrix(matrix, scale, uniformScale);
    if ((type & kScaleNonUniform) == 0)
    {
        DestroyScaledMesh();
        m_MeshModified = false;
        return m_CachedMesh;
    }
    if (m_Scaled && CompareApproximately(m_Scaled->scale, scale, 1.0e-5F) && !m_MeshModified)
        return m_Scaled->mesh;
    if (!m_Scaled)
    {
        m_Scaled = std::make_unique<ScaledMesh>();
        m_Scaled->mesh = static_cast<Mesh*>(Object::Produce(kMeshClassID));
        m_Scaled->mesh->Reset();
        m_Scaled->mesh->AwakeAfterLoad(kAwakeAfterCopy);
        m_Scaled->mesh->SetHideFlags(13);
    }
    m_MeshModified = false;
    m_Scaled->scale = scale;
    m_Scaled->mesh->CopyTransformed(*m_CachedMesh, scale);
    return m_Scaled->mesh;
}

void MeshRenderer::UpdateLocalAABB()
{
    AABB& local = m_TransformInfo.localAABB;
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr)
    {
        local = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        return;
    }
    if (m_SubsetIndices.empty() || mesh->GetSubMeshCount() == 0)
    {
        local = mesh->GetBounds();
        return;
    }
    const float infinity = std::numeric_limits<float>::infinity();
    MinMaxAABB box(Vector3f(infinity, infinity, infinity), Vector3f(-infinity, -infinity, -infinity));
    for (int i = 0; i < GetMaterialCount(); ++i)
    {
        const AABB& sub = mesh->GetSubMesh(ClampedSubMesh(*mesh, GetSubsetIndex(i))).localAABB;
        box.Encapsulate(sub.GetMin());
        box.Encapsulate(sub.GetMax());
    }
    local = box.ToAABB();
}

void MeshRenderer::Render(int subsetIndex, const ChannelAssigns& channels)
{
    Mesh* mesh = GetMeshUsedForRendering();
    if (mesh == nullptr || mesh->GetSubMeshCount() == 0)
        return;
    DrawMeshRaw(channels, *mesh, int(ClampedSubMesh(*mesh, subsetIndex)));
}

int MeshRenderer::GetStaticBatchIndex() const
{
    return !m_SubsetIndices.empty() && m_CachedMesh != nullptr ? m_CachedMesh->GetInstanceID() : 0;
}

namespace
{
    // What a static run shares: its first entry's combined mesh, buffer and topology.
    struct StaticRun
    {
        MeshRenderer* renderer = nullptr;
        Mesh* mesh = nullptr;
        VBO* vbo = nullptr;
        int key = 0;
        uint32_t missing = 0;
        bool strip = false;
    };

    StaticRun StaticRunOf(const BatchInstance& instance, const ChannelAssigns& channels)
    {
        StaticRun run;
        run.renderer = dynamic_cast<MeshRenderer*>(instance.renderer);
        if (run.renderer == nullptr || (run.key = run.renderer->GetStaticBatchIndex()) == 0)
            return run;
        run.mesh = run.renderer->GetMeshUsedForRendering();
        if (run.mesh == nullptr || run.mesh->GetSubMeshCount() == 0)
            return run;
        run.strip = run.mesh->GetSubMesh(ClampedSubMesh(*run.mesh, instance.subsetIndex)).isTriStrip != 0;
        run.vbo = run.mesh->GetSharedVBO(channels.GetSourceMap(), run.missing);
        return run;
    }
}

void MeshRenderer::RenderMultiple(const BatchInstance* instances, size_t count, const ChannelAssigns& channels)
{
    GfxDevice& device = GetGfxDevice();
    size_t first = 0;
    while (first < count)
    {
        const StaticRun run = StaticRunOf(instances[first], channels);
        size_t end = first + 1;
        if (run.vbo != nullptr)
        {
            uint32_t budget =
                run.mesh->GetSubMesh(ClampedSubMesh(*run.mesh, instances[first].subsetIndex)).indexCount + 1;
            for (; end < count; ++end)
            {
                const BatchInstance& next = instances[end];
                const StaticRun other = StaticRunOf(next, channels);
                const uint32_t indices =
                    other.vbo != nullptr
                        ? other.mesh->GetSubMesh(ClampedSubMesh(*other.mesh, next.subsetIndex)).indexCount + 3
                        : 0;
                if (other.vbo != run.vbo || other.key != run.key || other.strip != run.strip ||
                    other.missing != run.missing || next.transformType != instances[first].transformType ||
                    budget + indices > GfxDevice::GetMaxStaticBatchIndices())
                    break;
                budget += indices;
            }
        }
        if (end - first < 2 || run.mesh->GetIndexCount() == 0)
        {
            for (size_t i = first; i < end; ++i)
                RenderInstance(instances[i], channels);
            first = end;
            continue;
        }
        const IndexBufferData indices { run.mesh->GetIndexBuffer(), run.mesh->GetIndexCount() };
        device.BeginStaticBatching(channels, run.strip);
        for (size_t i = first; i < end; ++i)
        {
            const SubMesh& sub = run.mesh->GetSubMesh(ClampedSubMesh(*run.mesh, instances[i].subsetIndex));
            device.StaticBatchMesh(sub.firstVertex, sub.vertexCount, indices, sub.firstByte, sub.indexCount);
        }
        device.EndStaticBatching(*run.vbo, instances[first].world.GetPtr(), instances[first].transformType);
        first = end;
    }
}
