/*
 * Draws a game object's mesh and merges neighbouring instances of a render pass into fewer draw
 * calls. Mesh changes just set dirty flags; GetMeshUsedForRendering settles them when a mesh is
 * next needed, choosing between the shared mesh and a private copy with a non-uniform scale baked
 * in. RenderMultiple first describes each instance in a RunEntry, then cuts the list into runs of
 * consecutive compatible entries. A run of two or more goes to static or dynamic batching and the
 * rest are drawn one by one, in the order given.
 */
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Graphics/DrawMesh.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Misc/BuildSettings.h"
#include <algorithm>
#include <limits>
#include <vector>

// A mesh with a non-uniform scale baked in, together with the scale it was baked with, which shows
// whether a later scale needs a new bake.
struct MeshRenderer::ScaledMesh
{
    Matrix4x4f scale;
    Mesh* mesh = nullptr;
};

namespace
{
    MeshRenderer& Self(Object* receiver) { return *static_cast<MeshRenderer*>(receiver); }

    void OnMeshRendererTransformChanged(Object* receiver, int, MessageData& data)
    {
        if (data.intValue & kScaleChanged)
            Self(receiver).ScaleChanged();
        Self(receiver).TransformChanged();
    }
    void OnDidModifyBounds(Object* receiver, int, MessageData&) { Self(receiver).MeshBoundsChanged(); }
    void OnMeshRendererDidDeleteMesh(Object* receiver, int, MessageData&) { Self(receiver).MeshDeleted(); }
    void OnMeshRendererDidModifyMesh(Object* receiver, int, MessageData&) { Self(receiver).MeshChanged(); }

    // An index past the last sub-mesh draws the last one.
    uint32_t ClampedSubMesh(const Mesh& mesh, int subset)
    {
        // A negative subset becomes 0; with three sub-meshes, 5 becomes 2. The mesh must have at
        // least one sub-mesh, since 0 - 1 wraps to the largest uint32_t and clamps nothing; the
        // callers here test for that first.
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
    // The mesh's list of users links to this node, which has to leave it before the renderer's
    // memory goes.
    m_MeshNode.RemoveFromList();
}

void MeshRenderer::InitializeClass()
{
    GameObject::RegisterMessageHandler(kClassID, kTransformChanged, &OnMeshRendererTransformChanged, kMessageInt);
    GameObject::RegisterMessageHandler(kClassID, kDidModifyBounds, &OnDidModifyBounds);
    GameObject::RegisterMessageHandler(kClassID, kDidDeleteMesh, &OnMeshRendererDidDeleteMesh);
    GameObject::RegisterMessageHandler(kClassID, kDidModifyMesh, &OnMeshRendererDidModifyMesh);
    BatchRenderer::SetRenderMultipleFunction(&MeshRenderer::RenderMultiple);
}

void MeshRenderer::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // Tests the stored id and not the pointer: a reference that names a mesh is kept even if that
    // mesh cannot be found, and the filter fills in just a reference that was never set.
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

// Brings the raw pointer used for drawing in line with m_Mesh. Setting the same mesh again costs
// nothing and leaves the flags alone; edits to its contents arrive through MeshChanged instead.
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
    // The node leaves the old mesh's list before joining the new one's, so the renderer hears from
    // one mesh at a time, and from none when the mesh is null.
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

// Leaves the scaled copy alone, unlike MeshChanged, because new bounds alone do not call for
// baking the vertices again.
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

// Returns null, the shared mesh or the scaled copy. The renderer owns the copy and may rebuild or
// destroy it in a later call, so the pointer should not be kept across changes of scale or mesh.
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
    // With nothing dirty the last decision stands: a copy exists if the last check found a
    // non-uniform scale, otherwise the shared mesh is drawn.
    if (!m_ScaledMeshDirty)
        return m_Scaled ? m_Scaled->mesh : m_CachedMesh;
    m_ScaledMeshDirty = false;
    Matrix4x4f matrix, scale;
    float uniformScale = 1;
    const int type = GetRenderingTransform().GetLocalToWorldAndScaleMatrix(matrix, scale, uniformScale);
    // The world matrix can carry a uniform scale by itself, so a copy made for an earlier
    // non-uniform scale is released.
    if ((type & kScaleNonUniform) == 0)
    {
        DestroyScaledMesh();
        m_MeshModified = false;
        return m_CachedMesh;
    }
    // m_ScaledMeshDirty merely asks for this check; m_MeshModified says that the source vertices
    // changed. The copy is reused only if neither the scale, within the tolerance, nor the source
    // differs: going from (2, 1, 1) to (2, 1.5, 1) bakes again.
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
    // Outside a static batch the whole mesh belongs to this renderer. A combined mesh also holds
    // other renderers' geometry, so there the box is built from the sub-meshes that this
    // renderer's materials draw.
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

// Renderers batched into the same combined mesh return the same id and can therefore share a
// static run; 0 means not in a static batch.
int MeshRenderer::GetStaticBatchIndex() const
{
    return !m_SubsetIndices.empty() && m_CachedMesh != nullptr ? m_CachedMesh->GetInstanceID() : 0;
}

namespace
{
    // What decides which run an entry joins: its combined mesh (0 outside a static batch), the mesh
    // and sub-mesh it draws, their buffer for the pass and the channels the mesh lacks of the pass's.
    struct RunEntry
    {
        // Null for a renderer of another class or one with nothing to draw. sub and vbo are then
        // null too, which keeps the entry out of both kinds of batch and leaves it to
        // RenderInstance.
        Mesh* mesh = nullptr;
        const SubMesh* sub = nullptr;
        VBO* vbo = nullptr;
        int key = 0;
        uint32_t missing = 0;
        bool strip = false;
    };

    RunEntry RunEntryOf(const BatchInstance& instance, const ChannelAssigns& channels)
    {
        RunEntry entry;
        MeshRenderer* renderer = dynamic_cast<MeshRenderer*>(instance.renderer);
        if (renderer == nullptr)
            return entry;
        entry.key = renderer->GetStaticBatchIndex();
        entry.mesh = renderer->GetMeshUsedForRendering();
        if (entry.mesh == nullptr || entry.mesh->GetSubMeshCount() == 0)
        {
            entry.mesh = nullptr;
            return entry;
        }
        entry.sub = &entry.mesh->GetSubMesh(ClampedSubMesh(*entry.mesh, instance.subsetIndex));
        entry.strip = entry.sub->isTriStrip != 0;
        entry.vbo = entry.mesh->GetSharedVBO(channels.GetSourceMap(), entry.missing);
        return entry;
    }

    // Dynamic batching's limits: channel-vertices a mesh may bring and indices a batch may hold.
    const uint32_t kMaxDynamicChannelVertices = 900;
    const uint32_t kMaxDynamicBatchIndices = 32000;

    bool IsDynamicBatchingEnabled()
    {
        BuildSettings* settings = GetBuildSettingsPtr();
        // Without build settings, dynamic batching is on.
        return settings == nullptr || settings->GetEnableDynamicBatching();
    }

    // The mesh's channels as the device reads them: one common stride, or each channel in a stream of
    // its own; false for other layouts, which the device cannot read.
    bool DescribeVertices(const Mesh& mesh, VertexChannelsSource& source)
    {
        const VertexData& data = mesh.GetVertexData();
        source = VertexChannelsSource();
        bool common = true, tight = true;
        uint32_t stride = 0;
        for (int channel = 0; channel < kShaderChannelCount; ++channel)
        {
            if (!data.HasChannel(channel))
                continue;
            const uint32_t own = uint32_t(data.GetChannelStride(channel));
            // Two interleaved channels that both step by 24 bytes share a stride. Separate streams
            // of 12 and 8 bytes do not, but each step equals its element size, so they count as
            // tight and the stride is reported as 0.
            common = common && (stride == 0 || own == stride);
            tight = tight && own == uint32_t(GetVertexChannelSize(channel));
            stride = own;
            source.channels[channel] = data.GetChannelBegin(channel);
        }
        source.stride = common ? stride : 0;
        return common || tight;
    }

    // The limit weighs vertices by the pass's channels: with 3 channels a sub-mesh may span 300
    // vertices, with 5 channels 180. A mesh from a static batch, or one that lacks a channel the
    // pass reads, does not qualify.
    bool FitsDynamicBatch(const RunEntry& entry, uint32_t channelCount)
    {
        VertexChannelsSource source;
        return entry.vbo != nullptr && entry.key == 0 && entry.missing == 0 &&
               channelCount * entry.sub->vertexCount <= kMaxDynamicChannelVertices &&
               DescribeVertices(*entry.mesh, source);
    }

    // The entries after first that join its static run.
    size_t EndOfStaticRun(const BatchInstance* instances, const RunEntry* entries, size_t first, size_t count)
    {
        const RunEntry& run = entries[first];
        // The first sub-mesh is charged one index beyond its own and each later one three: three
        // sub-meshes of 36 indices come to 37 + 39 + 39 = 115.
        uint32_t budget = run.sub->indexCount + 1;
        size_t end = first + 1;
        for (; end < count; ++end)
        {
            const RunEntry& other = entries[end];
            // The first mismatch ends the run; nothing further on is pulled forward, so the
            // drawing order stays as given.
            if (other.vbo == nullptr || other.vbo != run.vbo || other.key != run.key || other.strip != run.strip ||
                other.missing != run.missing || instances[end].transformType != instances[first].transformType ||
                budget + other.sub->indexCount + 3 > GfxDevice::GetMaxStaticBatchIndices())
                break;
            budget += other.sub->indexCount + 3;
        }
        return end;
    }

    void DrawStaticRun(const BatchInstance* instances, size_t first, size_t end, const RunEntry& run,
                       const ChannelAssigns& channels)
    {
        GfxDevice& device = GetGfxDevice();
        const IndexBufferData indices { run.mesh->GetIndexBuffer(), run.mesh->GetIndexCount() };
        device.BeginStaticBatching(channels, run.strip);
        for (size_t i = first; i < end; ++i)
        {
            const SubMesh& sub = run.mesh->GetSubMesh(ClampedSubMesh(*run.mesh, instances[i].subsetIndex));
            device.StaticBatchMesh(sub.firstVertex, sub.vertexCount, indices, sub.firstByte, sub.indexCount);
        }
        // One matrix serves the whole run, because the vertices of a combined mesh already carry
        // their renderers' placement.
        device.EndStaticBatching(*run.vbo, instances[first].world.GetPtr(), instances[first].transformType);
    }

    // The entries after first that join its dynamic run, with the run's vertex and index totals. The run
    // also stops before its vertices pass what 16-bit indices reach.
    size_t EndOfDynamicRun(const BatchInstance* instances, const RunEntry* entries, size_t first, size_t count,
                           uint32_t channelCount, uint32_t& vertices, uint32_t& budget)
    {
        // The first entry is taken as it is, so the caller must already have checked it with
        // FitsDynamicBatch and against the index limit.
        const RunEntry& run = entries[first];
        vertices = run.sub->vertexCount;
        budget = run.sub->indexCount + 1;
        size_t end = first + 1;
        for (; end < count; ++end)
        {
            const RunEntry& other = entries[end];
            // The mesh may differ from entry to entry, but the batch has a single vertex layout,
            // so the available channels must be identical.
            if (other.mesh == nullptr || other.mesh->GetAvailableChannels() != run.mesh->GetAvailableChannels() ||
                !FitsDynamicBatch(other, channelCount) || other.strip != run.strip ||
                instances[end].transformType != instances[first].transformType ||
                budget + other.sub->indexCount + 3 > kMaxDynamicBatchIndices ||
                vertices + other.sub->vertexCount > Mesh::kMaxVertexCount)
                break;
            budget += other.sub->indexCount + 3;
            vertices += other.sub->vertexCount;
        }
        return end;
    }

    void DrawDynamicRun(const BatchInstance* instances, const RunEntry* entries, size_t first, size_t end,
                        const ChannelAssigns& channels, uint32_t vertices, uint32_t budget)
    {
        GfxDevice& device = GetGfxDevice();
        const RunEntry& run = entries[first];
        // vertices and budget are the totals from EndOfDynamicRun and must cover all that the loop
        // below adds.
        device.BeginDynamicBatching(channels, run.mesh->GetAvailableChannels(), vertices, budget, run.strip);
        for (size_t i = first; i < end; ++i)
        {
            const RunEntry& entry = entries[i];
            VertexChannelsSource source;
            // The result needs no check: FitsDynamicBatch has already accepted the layout of each
            // entry in the run.
            DescribeVertices(*entry.mesh, source);
            const IndexBufferData indices { entry.mesh->GetIndexBuffer(), entry.mesh->GetIndexCount() };
            device.DynamicBatchMesh(instances[i].world, source, entry.sub->firstVertex, entry.sub->vertexCount, indices,
                                    entry.sub->firstByte, entry.sub->indexCount);
        }
        // The vertices carry their scale now; the device renormalises the normals instead. The LOD
        // fade beside the inverse scale stays for the draws after the batch.
        uint32_t type = instances[first].transformType;
        // Swaps the uniform flag for the non-uniform one and keeps the other bits; a type without
        // the uniform flag passes unchanged.
        if ((type & kScaleUniform) != 0)
            type = (type & ~uint32_t(kScaleUniform)) | kScaleNonUniform;
        float* scale = device.GetBuiltinParamValues().GetVector(kShaderVecScale);
        float saved[4];
        std::copy(scale, scale + 4, saved);
        device.SetInverseScale(1.0F);
        device.EndDynamicBatching(type);
        // Restored after EndDynamicBatching, so that the batch itself still goes out with an
        // inverse scale of 1.
        std::copy(saved, saved + 4, scale);
    }
}

void MeshRenderer::RenderMultiple(const BatchInstance* instances, size_t count, const ChannelAssigns& channels)
{
    const bool dynamicBatching = IsDynamicBatchingEnabled();
    // Counts the channels the pass reads, not those a mesh has; the dynamic vertex limit is
    // weighed by this number.
    const uint32_t channelCount = uint32_t(__builtin_popcount(channels.GetSourceMap()));
    // Kept from call to call, so a warm loop allocates nothing; main thread only.
    static std::vector<RunEntry>* scratch = new std::vector<RunEntry>();
    std::vector<RunEntry>& entries = *scratch;
    // Drops the last call's entries but keeps their memory. All entries are added before the loop
    // below takes references to them, since growing the vector would leave those dangling.
    entries.clear();
    for (size_t i = 0; i < count; ++i)
        entries.push_back(RunEntryOf(instances[i], channels));
    size_t first = 0;
    while (first < count)
    {
        const RunEntry& run = entries[first];
        size_t end = first + 1;
        if (run.vbo != nullptr && run.key != 0)
        {
            end = EndOfStaticRun(instances, entries.data(), first, count);
            // A run of one gains nothing from batching and falls through to the plain loop, as
            // does a longer run whose mesh has no indices.
            if (end - first >= 2 && run.mesh->GetIndexCount() != 0)
            {
                DrawStaticRun(instances, first, end, run, channels);
                first = end;
                continue;
            }
        }
        else if (dynamicBatching && run.mesh != nullptr && FitsDynamicBatch(run, channelCount) &&
                 run.sub->indexCount + 1 <= kMaxDynamicBatchIndices)
        {
            uint32_t vertices = 0, budget = 0;
            end = EndOfDynamicRun(instances, entries.data(), first, count, channelCount, vertices, budget);
            if (end - first >= 2)
            {
                DrawDynamicRun(instances, entries.data(), first, end, channels, vertices, budget);
                first = end;
                continue;
            }
        }
        // Draws the entries no batch took. end is at least first + 1, so each pass of the outer
        // loop moves on even when nothing could be merged.
        for (size_t i = first; i < end; ++i)
            RenderInstance(instances[i], channels);
        first = end;
    }
}
