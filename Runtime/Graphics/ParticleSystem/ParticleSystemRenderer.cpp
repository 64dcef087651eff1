/*
 * Turns the particles of a system and its sub-emitters into vertices in the device's dynamic
 * buffer and draws them chunk by chunk. Render gathers the tree of systems, fills one
 * ParticleRenderParams from the object's own system and the current camera, sorts when asked, and
 * passes storages to RenderParticleStorage. That computes the per-particle values first, then
 * either has GenerateChunk write quads or calls RenderMeshParticles, which writes one transformed
 * copy of the cached mesh per particle. Mesh drawing depends on m_CachedMesh and m_CachedIndices,
 * so UpdateCachedMesh has to run after the mesh is loaded or set.
 */
#include "Runtime/Graphics/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/VertexChannels.h"
#include "Runtime/Filters/Mesh/VertexNormals.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/ParticleSystem/ParticleCurves.h"
#include "Runtime/Graphics/ParticleSystem/ParticleQuads.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSorting.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystem.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Utilities/LogAssert.h"
#include <algorithm>

namespace
{
    const char* const kParticleSystemRendererFile = "Runtime/Graphics/ParticleSystem/ParticleSystemRenderer";

    constexpr uint32_t kParticleChannels = kShaderChannelMaskVertex | kShaderChannelMaskNormal |
                                           kShaderChannelMaskColor | kShaderChannelMaskTexCoord0 |
                                           kShaderChannelMaskTangent;

    // Fills one mapped chunk with four vertices per particle and returns only when all of them are
    // written, so the caller may release the chunk at once. The header's output is ignored;
    // vertices takes its place.
    void GenerateChunk(const ParticleQuadJob& header, ParticleVertex* vertices)
    {
        if (header.count < ParticleSystemRenderer::kJobThreshold)
        {
            ParticleQuadJob job = header;
            job.output = vertices;
            GenerateParticleQuads(&job);
            return;
        }
        constexpr int kMaxJobs = 8;
        // The scheduler is given pointers into this array, so it must outlive the jobs; the wait
        // at the end guarantees that.
        ParticleQuadJob jobs[kMaxJobs];
        JobScheduler& scheduler = GetJobScheduler();
        const int group = scheduler.BeginGroup(kMaxJobs);
        int done = 0;
        for (int j = 0; j < kMaxJobs && done < header.count; ++j)
        {
            ParticleQuadJob& job = jobs[j];
            job = header;
            job.first = header.first + done;
            // The seventh job takes whatever is left, so no particle is dropped however large the
            // count. A full chunk of 5333 never gets that far: five jobs of 1024 cover 5120 and
            // the sixth takes 213.
            job.count = j == kMaxJobs - 2 ? header.count - done
                                          : std::min(ParticleSystemRenderer::kJobSize, header.count - done);
            // The first index counts from the start of the storage, but the output counts from the
            // start of this chunk, hence done without header.first. The ranges do not overlap, so
            // the jobs need no locking.
            job.output = vertices + size_t(done) * 4;
            done += job.count;
            // Without a group, or when a job is refused, the same work runs on this thread, so the
            // chunk is complete either way.
            if (group < 0 || !scheduler.SubmitJob(group, &GenerateParticleQuads, &job))
                GenerateParticleQuads(&job);
        }
        if (group >= 0)
            scheduler.WaitForGroup(group);
    }

    // The system, then the sub-emitters it draws: each set slot once, unless its system has a
    // renderer of its own (which then draws it and its sub-emitters). Slots that would lead back are
    // empty already; the depth bound keeps a deep lattice of systems finite.
    void CollectRenderTree(ParticleSystem& system, int depth, std::vector<ParticleSystem*>& tree)
    {
        // The system is added before the depth test, so one at the bound is still drawn and only
        // its sub-emitters are left out.
        tree.push_back(&system);
        if (depth >= SubModule::kSlotCount * 8)
            return;
        ParticleSystem* slots[SubModule::kSlotCount];
        for (int k = 0; k < SubModule::kSlotCount; ++k)
            slots[k] = system.GetSubEmitter(k);
        for (int k = 0; k < SubModule::kSlotCount; ++k)
        {
            ParticleSystem* sub = slots[k];
            // A system set in several slots is taken at its last one: slots A, B, A give B, then
            // A.
            if (sub == nullptr ||
                std::find(slots + k + 1, slots + SubModule::kSlotCount, sub) != slots + SubModule::kSlotCount)
                continue;
            if (sub->QueryComponent<ParticleSystemRenderer>() == nullptr)
                CollectRenderTree(*sub, depth + 1, tree);
        }
    }

    // The first vertices of a mesh as every copy of it starts, with the stand-ins for the channels
    // it lacks: no normal or tangent, uv (0, 0), opaque white.
    struct MeshParticleSource
    {
        std::vector<Vector3f> position, normal;
        std::vector<float> tangent, uv;
        std::vector<ColorRGBA32> color;

        MeshParticleSource(const Mesh& mesh, size_t count)
        {
            mesh.GetVertices(position);
            mesh.GetNormals(normal);
            mesh.GetTangents(tangent);
            mesh.GetUv(0, uv);
            mesh.GetColors32(color);
            // Each channel is cut or padded to exactly count vertices, so the copy loop can index
            // all of them without checks. Tangents hold four floats per vertex and uvs two.
            position.resize(count);
            normal.resize(count, Vector3f(0, 0, 0));
            tangent.resize(count * 4, 0.0F);
            uv.resize(count * 2, 0.0F);
            color.resize(count, ColorRGBA32(255, 255, 255, 255));
        }
    };

    // One copy of the mesh: positions by m, normals and tangents by the rotation part of n.
    void WriteMeshParticleVertices(const MeshParticleSource& mesh, size_t count, const Matrix4x4f& m,
                                   const Matrix4x4f& n, const ColorRGBA32& color, ParticleVertex* out)
    {
        for (size_t v = 0; v < count; ++v)
        {
            ParticleVertex& o = out[v];
            o.position = m.MultiplyPoint3(mesh.position[v]);
            o.normal = n.MultiplyVector3(mesh.normal[v]);
            o.color = MultiplyColor32(color, mesh.color[v]);
            o.uv[0] = mesh.uv[2 * v];
            o.uv[1] = mesh.uv[2 * v + 1];
            const float* t = &mesh.tangent[4 * v];
            // Only the direction is rotated; the fourth component is copied unchanged, since it is
            // a sign and not part of the vector.
            const Vector3f direction = n.MultiplyVector3(Vector3f(t[0], t[1], t[2]));
            o.tangent[0] = direction.x;
            o.tangent[1] = direction.y;
            o.tangent[2] = direction.z;
            o.tangent[3] = t[3];
        }
    }
}

IMPLEMENT_CLASS(ParticleSystemRenderer)
IMPLEMENT_OBJECT_SERIALIZE(ParticleSystemRenderer)

ParticleSystemRenderer::ParticleSystemRenderer(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : Renderer(kRendererParticle, memoryLabel, mode)
{
}

ParticleSystemRenderer::~ParticleSystemRenderer() = default;

// The cached mesh, its indices and the world bounds are not stored: AwakeAfterLoad rebuilds the
// first two, and SetWorldBounds supplies the last.
template<class TransferFunction>
void ParticleSystemRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_RenderMode, "m_RenderMode");
    transfer.Transfer(m_MaxParticleSize, "m_MaxParticleSize");
    transfer.Transfer(m_CameraVelocityScale, "m_CameraVelocityScale");
    transfer.Transfer(m_VelocityScale, "m_VelocityScale");
    transfer.Transfer(m_LengthScale, "m_LengthScale");
    transfer.Transfer(m_SortingFudge, "m_SortingFudge");
    transfer.Transfer(m_SortMode, "m_SortMode");
    transfer.Transfer(m_Mesh, "m_Mesh");
}

void ParticleSystemRenderer::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    UpdateCachedMesh();
}

void ParticleSystemRenderer::Reset()
{
    Super::Reset();
    m_RenderMode = kRenderBillboard;
    m_SortMode = kSortNone;
    m_MaxParticleSize = 0.5F;
    m_CameraVelocityScale = 0.0F;
    m_VelocityScale = 0.0F;
    m_LengthScale = 2.0F;
    m_SortingFudge = 0.0F;
    m_Mesh = PPtr<Mesh>();
}

void ParticleSystemRenderer::CheckConsistency()
{
    Super::CheckConsistency();
    // Written as a negated comparison so that NaN, which fails every comparison, also becomes 0.
    if (!(m_MaxParticleSize > 0.0F))
        m_MaxParticleSize = 0.0F;
}

// This is the assigned mesh, which is not necessarily drawn: one with several sub-meshes is
// returned here but never cached.
Mesh* ParticleSystemRenderer::GetMesh() const { return m_Mesh; }

void ParticleSystemRenderer::SetMesh(Mesh* mesh)
{
    m_Mesh = mesh;
    UpdateCachedMesh();
}

void ParticleSystemRenderer::UpdateCachedMesh()
{
    // The cache is emptied before the mesh is examined, so an unsuitable mesh leaves nothing of
    // the previous one and mesh particles draw nothing. Clearing the flag lets the next oversized
    // mesh be reported again.
    m_CachedMesh = PPtr<Mesh>();
    m_CachedIndices.clear();
    m_WarnedMeshSize = false;
    const Mesh* mesh = m_Mesh;
    if (mesh == nullptr || mesh->GetSubMeshCount() != 1)
        return;
    m_CachedMesh = mesh;
    Mesh::TemporaryIndexContainer triangles;
    mesh->GetTriangles(triangles, 0);
    // Drops an incomplete last triangle: of 8 indices the first 6 are kept.
    m_CachedIndices.assign(triangles.begin(), triangles.end() - std::ptrdiff_t(triangles.size() % 3));
}

void ParticleSystemRenderer::SetWorldBounds(const AABB& bounds)
{
    m_WorldBounds = bounds;
    SetBoundsDirty();
    if (IsInScene())
        QueueSceneUpdate(true);
}

// Converts the world box to the transform's frame by undoing its position and rotation; scale is
// not undone. The result encloses the turned box, so it can be larger than the original.
void ParticleSystemRenderer::UpdateLocalAABB()
{
    Vector3f position;
    Quaternionf rotation;
    GetRenderingTransform().GetPositionAndRotation(position, rotation);
    const Quaternionf inverse = Inverse(rotation);
    Matrix3x3f m;
    QuaternionToMatrix(inverse, m);
    Vector3f extent;
    for (int row = 0; row < 3; ++row)
        extent[row] = std::fabs(m.Get(row, 0)) * m_WorldBounds.m_Extent.x +
                      std::fabs(m.Get(row, 1)) * m_WorldBounds.m_Extent.y +
                      std::fabs(m.Get(row, 2)) * m_WorldBounds.m_Extent.z;
    m_TransformInfo.localAABB = AABB(RotateVectorByQuat(inverse, m_WorldBounds.m_Center - position), extent);
}

void ParticleSystemRenderer::Render(int, const ChannelAssigns& channels)
{
    ParticleSystem* system = QueryComponent<ParticleSystem>();
    if (system == nullptr)
        return;
    std::vector<ParticleSystem*> tree;
    CollectRenderTree(*system, 0, tree);
    // RenderMeshParticles reads axisOfRotation for every particle, so each storage in the tree
    // must carry it before anything is drawn or appended.
    if (m_RenderMode == kRenderMesh)
        for (ParticleSystem* s : tree)
            s->GetParticleArrays().SetUsesAxisOfRotation();
    ParticleArrays& particles = system->GetParticleArrays();
    if (particles.count() == 0)
        return;
    GfxDevice& device = GetGfxDevice();
    ParticleRenderParams params;
    params.view = Matrix4x4f(device.GetViewMatrix());
    params.world = system->IsWorldSpace() ? Matrix4x4f::identity : system->GetState().localToWorld;
    // Sorted by distance, the sub-emitters' particles join the system's in one storage drawn in one
    // order; else the system's own storage keeps the sorted order.
    ParticleArrays combined;
    bool useCombined = false;
    if (m_SortMode == kSortByDistance)
    {
        // The sort works on particle positions as stored, so it needs view times world to measure
        // them from the camera.
        Matrix4x4f viewWorld = params.view;
        viewWorld *= params.world;
        size_t total = 0;
        for (const ParticleSystem* s : tree)
            total += s->GetParticleArrays().count();
        // The copy is made only when a sub-emitter actually has particles; otherwise the system's
        // own storage is sorted in place.
        useCombined = total > particles.count();
        if (useCombined)
        {
            // Set before appending, so that the combined storage has room for the axes it
            // receives.
            if (m_RenderMode == kRenderMesh)
                combined.SetUsesAxisOfRotation();
            for (const ParticleSystem* s : tree)
                combined.AppendFrom(s->GetParticleArrays());
        }
        SortParticles(viewWorld, useCombined ? combined : particles, kSortByDistance);
    }
    // Without a current camera these four params keep their defaults.
    if (Camera* camera = GetRenderManager().GetCurrentCamera())
    {
        params.cameraVelocity = camera->GetVelocity();
        params.farViewWidth = camera->GetFarPlaneWorldWidth();
        params.farClip = camera->GetFar();
        params.orthographic = camera->GetOrthographic();
    }
    params.renderMode = m_RenderMode;
    params.columns = system->GetState().uvTilesX;
    params.rows = system->GetState().uvTilesY;
    params.maxParticleSize = m_MaxParticleSize;
    params.cameraVelocityScale = m_CameraVelocityScale;
    params.lengthScale = m_LengthScale;
    params.velocityScale = m_VelocityScale;

    if (useCombined)
    {
        // The combined storage holds particles of several systems, but its render values come from
        // this object's system alone.
        RenderParticleStorage(*system, params, combined, channels);
        return;
    }
    for (const ParticleSystem* s : tree)
        if (s->GetParticleArrays().count() > 0)
            RenderParticleStorage(*s, params, s->GetParticleArrays(), channels);
}

void ParticleSystemRenderer::RenderParticleStorage(const ParticleSystem& system, const ParticleRenderParams& params,
                                                   const ParticleArrays& particles, const ChannelAssigns& channels)
{
    ParticleRenderValues values;
    // Computed once for the whole storage, so chunks and jobs index the values with the same
    // particle index as the storage itself.
    system.ComputeRenderValues(particles, values);
    if (m_RenderMode == kRenderMesh)
    {
        RenderMeshParticles(params, particles, values, channels);
        return;
    }
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    const int total = int(particles.count());
    for (int first = 0; first < total;)
    {
        // For example, 12000 particles are drawn as chunks of 5333, 5333 and 1334.
        const int chunk = std::min(total - first, kMaxChunkParticles);
        void* vertices = nullptr;
        // When the buffer gives no chunk, the particles not yet drawn are left out of this call.
        if (!vbo.GetChunk(kParticleChannels, uint32_t(chunk) * 4, 0, kDynamicQuads, &vertices, nullptr))
            break;
        const ParticleQuadJob header { &params, &particles, &values, first, chunk, nullptr };
        GenerateChunk(header, static_cast<ParticleVertex*>(vertices));
        vbo.ReleaseChunk(uint32_t(chunk) * 4, 0);
        // The quads are drawn with an identity view because their vertices are already in view
        // space. The camera's view is put back after each draw, so later chunks and other drawing
        // find it unchanged.
        device.SetViewMatrix(Matrix4x4f::identity.GetPtr());
        vbo.DrawChunk(channels);
        device.SetViewMatrix(params.view.GetPtr());
        first += chunk;
    }
}

void ParticleSystemRenderer::RenderMeshParticles(const ParticleRenderParams& params, const ParticleArrays& particles,
                                                 const ParticleRenderValues& values, const ChannelAssigns& channels)
{
    const Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr || mesh->GetSubMeshCount() == 0)
        return;
    // The copies are indexed from the mesh's first vertex; indices cached before an edit that took
    // vertices away would reach past a copy.
    const SubMesh& sub = mesh->GetSubMesh(0);
    // Counts from vertex 0 through the sub-mesh's last vertex, capped at what the mesh has now.
    // The 64-bit sum cannot wrap.
    const int vc = int(std::min<uint64_t>(uint64_t(sub.firstVertex) + sub.vertexCount, mesh->GetVertexCount()));
    const int ic = int(m_CachedIndices.size());
    // The test for no indices must come before max_element, whose result could not be dereferenced
    // on an empty list.
    if (vc == 0 || ic == 0 || *std::max_element(m_CachedIndices.begin(), m_CachedIndices.end()) >= vc)
        return;
    // The number of copies that fit both limits, less one to stay strictly below them. With 24
    // vertices and 36 indices, 65536 / 24 - 1 is 2729 and 32000 / 36 - 1 is 887, so 887 copies go
    // in a chunk. A mesh of 40000 vertices gives 1 - 1 = 0 and is refused.
    const int perChunk = std::min(kMaxMeshChunkVertices / vc - 1, kMaxMeshChunkIndices / ic - 1);
    if (perChunk <= 0)
    {
        if (!m_WarnedMeshSize)
            WarningStringAt("Mesh particles cannot draw a mesh of more than 32768 vertices or 16000 indices",
                            kParticleSystemRendererFile, __LINE__, GetInstanceID());
        m_WarnedMeshSize = true;
        return;
    }
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    // The mesh is read once here and reused for every particle in every chunk.
    const MeshParticleSource source(*mesh, size_t(vc));
    const int total = int(particles.count());
    for (int first = 0; first < total;)
    {
        const int chunk = std::min(total - first, perChunk);
        void* vertexOut = nullptr;
        void* indexOut = nullptr;
        if (!vbo.GetChunk(kParticleChannels, uint32_t(chunk * vc), uint32_t(chunk * ic), kDynamicTriangles, &vertexOut,
                          &indexOut))
            break;
        auto* vertices = static_cast<ParticleVertex*>(vertexOut);
        auto* indices = static_cast<uint16_t*>(indexOut);
        for (int k = 0; k < chunk; ++k)
        {
            const size_t i = size_t(first + k);
            const Vector3f axis = NormalizeSafe(particles.axisOfRotation[i]);
            // A zero axis defines no rotation, so such a particle keeps the mesh's own
            // orientation.
            const Quaternionf q =
                axis == Vector3f(0, 0, 0) ? Quaternionf::identity : AxisAngleToQuaternion(axis, particles.rotation[i]);
            const float s = values.size[i];
            // Two matrices are built because the particle's size must scale positions but not
            // normals and tangents. The scratch trs is overwritten by the second SetTRS, so m has
            // to be finished first.
            Matrix4x4f trs, m = params.world, n = params.world;
            m *= trs.SetTRS(particles.position[i], q, Vector3f(s, s, s));
            n *= trs.SetTRS(particles.position[i], q, Vector3f(1, 1, 1));
            WriteMeshParticleVertices(source, size_t(vc), m, n, values.color[i], vertices + size_t(k) * size_t(vc));
            // Moves the mesh's indices to this particle's copy: with 24 vertices, the third copy
            // starts at 48 and index 5 becomes 53. perChunk keeps the sum within 16 bits.
            const uint16_t base = uint16_t(k * vc);
            for (int j = 0; j < ic; ++j)
                indices[size_t(k) * size_t(ic) + size_t(j)] = uint16_t(base + m_CachedIndices[size_t(j)]);
        }
        vbo.ReleaseChunk(uint32_t(chunk * vc), uint32_t(chunk * ic));
        // Unlike the quads, these vertices have only the world matrix applied, so the draw needs
        // the camera's view.
        device.SetViewMatrix(params.view.GetPtr());
        vbo.DrawChunk(channels);
        first += chunk;
    }
}
