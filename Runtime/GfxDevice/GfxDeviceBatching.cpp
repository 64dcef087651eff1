/*
 * Gathers many small meshes into few draws and spreads mesh skinning over worker jobs. Each of the
 * three services is a bracket of begin, one call per mesh, and end, with its progress kept in the
 * device between calls. Static batching copies indices into a CPU array and draws them from the
 * buffer given at the end. Dynamic batching writes transformed vertices and rebased indices
 * straight into a chunk of the dynamic buffer. Skinning maps the target buffers, lets jobs fill
 * them, and unmaps them once the whole group is done.
 */
#include "Runtime/Filters/Mesh/TransformVertices.h"
#include "Runtime/GfxDevice/BatchIndices.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Utilities/LogAssert.h"
#include "math/Matrix4x4.h"
#include <algorithm>
#include <chrono>
#include <limits>

namespace
{
    const char kGfxDeviceBatchingFile[] = "Runtime/GfxDevice/GfxDeviceBatching.cpp";

    // The most a mesh's indices grow by when joined to a batch.
    const uint32_t kStitchIndices = 3;

    // A source stride of 0 means each channel is its own array, so the step is that channel's
    // size; otherwise all channels share the interleaved stride. An absent channel stays null,
    // which callers use as the mark of absence.
    const uint8_t* ChannelAt(const VertexChannelsSource& source, int channel, uint32_t vertex)
    {
        const uint8_t* base = source.channels[channel];
        if (base == nullptr)
            return nullptr;
        const uint32_t stride = source.stride != 0 ? source.stride : uint32_t(GetVertexChannelSize(channel));
        return base + size_t(vertex) * stride;
    }

    // Whether each present channel lies right after the previous present one, the layout the
    // vector form reads.
    bool IsPacked(const uint8_t* const at[kShaderChannelCount])
    {
        // Stays null until the first present channel, which therefore has nothing to be compared
        // with; absent channels leave no gap in the expected layout.
        const uint8_t* next = nullptr;
        for (int channel = 0; channel < kShaderChannelCount; ++channel)
        {
            if (at[channel] == nullptr)
                continue;
            if (next != nullptr && at[channel] != next)
                return false;
            next = at[channel] + GetVertexChannelSize(channel);
        }
        return true;
    }

    // Writes count transformed vertices at dst, packed with the channels of the source.
    void TransformInto(uint8_t* dst, const Matrix4x4f& world, const VertexChannelsSource& source, uint32_t first,
                       uint32_t count, uint32_t outStride)
    {
        const uint8_t* at[kShaderChannelCount];
        for (int channel = 0; channel < kShaderChannelCount; ++channel)
            at[channel] = ChannelAt(source, channel, first);
        // Adjacency is tested on the first vertex alone, which is enough because one shared stride
        // repeats the same layout for each vertex.
        if (source.stride != 0 && IsPacked(at))
        {
            TransformVertices(at[0], at[1], at[2], at[3], at[4], at[5], dst, world, int(count), int(source.stride));
            return;
        }
        if (source.stride != 0)
        {
            TransformVerticesGeneric(at[0], at[1], at[2], at[3], at[4], at[5], dst, world, int(count),
                                     int(source.stride));
            return;
        }
        // Each channel stored on its own: one vertex at a time.
        for (uint32_t v = 0; v < count; ++v, dst += outStride)
        {
            // Channels advance by different steps here, so the pointers are worked out anew for
            // each vertex. With a count of 1 the stride of 0 passed below is never needed to reach
            // a second vertex.
            const uint8_t* vertex[kShaderChannelCount];
            for (int channel = 0; channel < kShaderChannelCount; ++channel)
                vertex[channel] = ChannelAt(source, channel, first + v);
            TransformVerticesGeneric(vertex[0], vertex[1], vertex[2], vertex[3], vertex[4], vertex[5], dst, world, 1,
                                     0);
        }
    }
}

uint64_t GetStatsTicks()
{
    // The clock's starting point is arbitrary, so only differences between two readings mean
    // anything.
    return uint64_t(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

int32_t GfxDevice::GetPrimitiveCount(int32_t indexCount, bool strip)
{
    // A strip of 5 indices gives 3 triangles, and one of 0 or 1 is clamped to 0 instead of going
    // negative. A list of 7 gives 2, the leftover index being ignored.
    return strip ? std::max(indexCount - 2, 0) : indexCount / 3;
}

void GfxDevice::BeginStaticBatching(const ChannelAssigns& channels, bool strip)
{
    StaticBatch& batch = m_StaticBatch;
    batch.indices.resize(GetMaxStaticBatchIndices());
    batch.startTicks = GetStatsTicks();
    batch.channels = channels;
    batch.indexCount = batch.vertexCount = batch.objectCount = 0;
    batch.endVertex = 0;
    // Starting at the largest value, with the end at 0, lets the first mesh set both bounds
    // through min and max.
    batch.firstVertex = std::numeric_limits<uint32_t>::max();
    batch.strip = strip;
    batch.active = true;
}

void GfxDevice::StaticBatchMesh(uint32_t firstVertex, uint32_t vertexCount, const IndexBufferData& indices,
                                uint32_t firstIndexByte, uint32_t indexCount)
{
    StaticBatch& batch = m_StaticBatch;
    // Held in 64 bits so that the sums in the check below cannot wrap round and pass. A refused
    // mesh leaves the batch as it was, and the others are still drawn.
    const uint64_t firstIndex = firstIndexByte / sizeof(uint16_t);
    if (!batch.active || indices.indices == nullptr || firstIndexByte % sizeof(uint16_t) != 0 ||
        firstIndex + indexCount > indices.count ||
        uint64_t(batch.indexCount) + indexCount + kStitchIndices > GetMaxStaticBatchIndices())
    {
        ErrorStringAt("Mesh indices outside their buffer or beyond what a static batch holds", kGfxDeviceBatchingFile,
                      __LINE__);
        return;
    }
    batch.vertexCount += vertexCount;
    batch.firstVertex = std::min(batch.firstVertex, firstVertex);
    // The bounds cover gaps between meshes: vertices 100 to 149 and 300 to 319 give a range of 220
    // from 100, while vertexCount is 70.
    batch.endVertex = std::max(batch.endVertex, firstVertex + vertexCount);
    // The indices go in without rebasing, since all meshes of the batch already index the same
    // vertex buffer.
    AppendIndices(batch.indices.data(), batch.indexCount, indices.indices + firstIndex, indexCount, batch.strip);
    ++batch.objectCount;
}

void GfxDevice::EndStaticBatching(VBO& vbo, const float world[16], uint32_t transformType)
{
    StaticBatch& batch = m_StaticBatch;
    if (!batch.active)
        return;
    // Closed before the empty check, so a batch that took no mesh also ends, leaving the world
    // matrix and statistics untouched.
    batch.active = false;
    if (batch.indexCount == 0)
        return;
    SetWorldMatrixAndType(world, transformType);
    vbo.DrawCustomIndexed(batch.channels, batch.indices.data(), batch.indexCount, batch.strip, batch.firstVertex,
                          batch.endVertex - batch.firstVertex);
    m_Stats.AddBatch(GetPrimitiveCount(int32_t(batch.indexCount), batch.strip), int32_t(batch.vertexCount),
                     int32_t(batch.objectCount), GetStatsTicks() - batch.startTicks);
}

void GfxDevice::BeginDynamicBatching(const ChannelAssigns& channels, uint32_t availableChannels, uint32_t maxVertices,
                                     uint32_t maxIndices, bool strip)
{
    DynamicBatch& batch = m_DynamicBatch;
    batch.startTicks = GetStatsTicks();
    batch.channels = channels;
    // The masked set decides the stride, the chunk's layout and the test each mesh must pass, so
    // all three agree.
    batch.availableChannels = availableChannels & kShaderChannelsAll;
    batch.strip = strip;
    batch.maxVertices = maxVertices;
    batch.maxIndices = maxIndices;
    batch.vertexCount = batch.indexCount = batch.objectCount = 0;
    batch.stride = GetVertexSizeOfChannels(batch.availableChannels);
    void* vertices = nullptr;
    void* indices = nullptr;
    // On failure the batch still opens, but its meshes are dropped without a message and the end
    // draws nothing.
    batch.chunk =
        GetDynamicVBO().GetChunk(batch.availableChannels, maxVertices, maxIndices,
                                 strip ? kDynamicIndexedTriangleStrip : kDynamicTriangles, &vertices, &indices);
    batch.vertexCursor = static_cast<uint8_t*>(vertices);
    batch.indexCursor = static_cast<uint16_t*>(indices);
    batch.active = true;
}

void GfxDevice::DynamicBatchMesh(const Matrix4x4f& world, const VertexChannelsSource& vertices, uint32_t firstVertex,
                                 uint32_t vertexCount, const IndexBufferData& indices, uint32_t firstIndexByte,
                                 uint32_t indexCount)
{
    DynamicBatch& batch = m_DynamicBatch;
    if (!batch.active || !batch.chunk)
        return;
    // One bit per channel the mesh has: channels 0 and 2 give 5.
    uint32_t present = 0;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
        present |= vertices.channels[channel] != nullptr ? 1u << channel : 0u;
    const uint64_t firstIndex = firstIndexByte / sizeof(uint16_t);
    // The chunk's layout holds exactly the batch's channels, which every mesh must bring.
    if (present != batch.availableChannels || indices.indices == nullptr || firstIndexByte % sizeof(uint16_t) != 0 ||
        firstIndex + indexCount > indices.count || uint64_t(batch.vertexCount) + vertexCount > batch.maxVertices ||
        uint64_t(batch.indexCount) + indexCount + kStitchIndices > batch.maxIndices)
    {
        ErrorStringAt(
            "Mesh channels unlike the dynamic batch's, indices outside their buffer, or beyond the batch's room",
            kGfxDeviceBatchingFile, __LINE__);
        return;
    }
    // Needs the vertex count from before this mesh: with firstVertex 100 and 40 vertices already
    // in the batch, source vertex 105 lands in slot 45. The cursor and count then advance by what
    // was written, which can exceed indexCount when strips are joined.
    const uint32_t written = RebaseIndices(batch.indexCursor, indices.indices + firstIndex, indexCount, firstVertex,
                                           batch.vertexCount, batch.strip);
    TransformInto(batch.vertexCursor, world, vertices, firstVertex, vertexCount, batch.stride);
    batch.indexCursor += written;
    batch.vertexCursor += size_t(vertexCount) * batch.stride;
    batch.indexCount += written;
    batch.vertexCount += vertexCount;
    ++batch.objectCount;
}

void GfxDevice::EndDynamicBatching(uint32_t transformType)
{
    DynamicBatch& batch = m_DynamicBatch;
    if (!batch.active)
        return;
    batch.active = false;
    if (!batch.chunk)
        return;
    DynamicVBO& dynamic = GetDynamicVBO();
    // The chunk was reserved for the maximum; this hands over the counts really used, before the
    // draw.
    dynamic.ReleaseChunk(batch.vertexCount, batch.indexCount);
    // The vertices were already moved to world space on the CPU, so a real world matrix would
    // transform them twice.
    SetWorldMatrixAndType(Matrix4x4f::identity.GetPtr(), transformType);
    dynamic.DrawChunk(batch.channels);
    m_Stats.AddBatch(GetPrimitiveCount(int32_t(batch.indexCount), batch.strip), int32_t(batch.vertexCount),
                     int32_t(batch.objectCount), GetStatsTicks() - batch.startTicks);
}

void GfxDevice::BeginSkinning(int32_t count)
{
    // A negative count becomes 0, and then each SkinMesh call is refused.
    const int32_t jobs = std::max(count, 0);
    m_SkinGroup = GetJobScheduler().BeginGroup(jobs);
    m_SkinJobs.clear();
    m_SkinJobLimit = size_t(jobs);
    m_SkinJobs.reserve(m_SkinJobLimit);
    m_Skinning = true;
}

bool GfxDevice::SkinMesh(const SkinningRequest& request, VBO* target)
{
    VertexStreamSource stream;
    // Mapping is tried last, so a request refused for the other reasons leaves its target
    // unmapped.
    if (!m_Skinning || m_SkinJobs.size() >= m_SkinJobLimit || (target != nullptr && !target->MapVertexStream(stream)))
    {
        SkinningRequest refused = request;
        SkinningRequest::ReleaseBoneMatrices(refused);
        return false;
    }
    // The job is given a pointer into this element, so the limit checked above must hold: growth
    // past the reserved room would move requests under running workers.
    m_SkinJobs.push_back({ request, target });
    SkinJob& job = m_SkinJobs.back();
    // Without a target the request keeps the output pointer its caller set.
    if (target != nullptr)
        job.request.outVertices = stream.channels[kShaderChannelVertex];
    // Without a group of its own (all taken, logged) the job runs here and now.
    if (m_SkinGroup < 0 || !GetJobScheduler().SubmitJob(m_SkinGroup, SkinMeshJob, &job.request))
        SkinMeshJob(&job.request);
    return true;
}

void GfxDevice::EndSkinning()
{
    if (!m_Skinning)
        return;
    // Must come before the loop, because workers may still be writing to the mapped streams and
    // reading the bone matrices. Jobs that ran in place are in the list too and get the same
    // cleanup.
    if (m_SkinGroup >= 0)
        GetJobScheduler().WaitForGroup(m_SkinGroup);
    for (SkinJob& job : m_SkinJobs)
    {
        if (job.target != nullptr)
            job.target->UnmapVertexStream();
        SkinningRequest::ReleaseBoneMatrices(job.request);
    }
    m_SkinJobs.clear();
    m_SkinGroup = -1;
    m_Skinning = false;
}
