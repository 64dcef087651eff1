#include "Runtime/Graphics/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/VertexChannels.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/ParticleSystem/ParticleQuads.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSorting.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystem.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Threads/JobScheduler.h"
#include <algorithm>

namespace
{
    constexpr uint32_t kParticleChannels = kShaderChannelMaskVertex | kShaderChannelMaskNormal |
                                           kShaderChannelMaskColor | kShaderChannelMaskTexCoord0 |
                                           kShaderChannelMaskTangent;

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
        ParticleQuadJob jobs[kMaxJobs];
        JobScheduler& scheduler = GetJobScheduler();
        const int group = scheduler.BeginGroup(kMaxJobs);
        int done = 0;
        for (int j = 0; j < kMaxJobs && done < header.count; ++j)
        {
            ParticleQuadJob& job = jobs[j];
            job = header;
            job.first = header.first + done;
            job.count = j == kMaxJobs - 2 ? header.count - done
                                          : std::min(ParticleSystemRenderer::kJobSize, header.count - done);
            job.output = vertices + size_t(done) * 4;
            done += job.count;
            if (group < 0 || !scheduler.SubmitJob(group, &GenerateParticleQuads, &job))
                GenerateParticleQuads(&job);
        }
        if (group >= 0)
            scheduler.WaitForGroup(group);
    }
}

IMPLEMENT_CLASS(ParticleSystemRenderer)
IMPLEMENT_OBJECT_SERIALIZE(ParticleSystemRenderer)

ParticleSystemRenderer::ParticleSystemRenderer(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : Renderer(kRendererParticle, memoryLabel, mode)
{
}

ParticleSystemRenderer::~ParticleSystemRenderer() = default;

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
}

void ParticleSystemRenderer::CheckConsistency()
{
    Super::CheckConsistency();
    if (!(m_MaxParticleSize > 0.0F))
        m_MaxParticleSize = 0.0F;
}

void ParticleSystemRenderer::SetWorldBounds(const AABB& bounds)
{
    m_WorldBounds = bounds;
    SetBoundsDirty();
    if (IsInScene())
        QueueSceneUpdate(true);
}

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
    if (system == nullptr || system->GetParticleCount() == 0 || m_RenderMode == kRenderMesh)
        return;
    GfxDevice& device = GetGfxDevice();
    ParticleRenderParams params;
    params.view = Matrix4x4f(device.GetViewMatrix());
    params.world = system->IsWorldSpace() ? Matrix4x4f::identity : system->GetState().localToWorld;
    ParticleArrays& particles = system->GetParticleArrays();
    if (m_SortMode == kSortByDistance)
    {
        Matrix4x4f viewWorld = params.view;
        viewWorld *= params.world;
        SortParticles(viewWorld, particles, kSortByDistance);
    }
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

    ParticleRenderValues values;
    system->ComputeRenderValues(particles, values);
    DynamicVBO& vbo = device.GetDynamicVBO();
    const int total = int(particles.count());
    for (int first = 0; first < total;)
    {
        const int chunk = std::min(total - first, kMaxChunkParticles);
        void* vertices = nullptr;
        if (!vbo.GetChunk(kParticleChannels, uint32_t(chunk) * 4, 0, kDynamicQuads, &vertices, nullptr))
            break;
        const ParticleQuadJob header { &params, &particles, &values, first, chunk, nullptr };
        GenerateChunk(header, static_cast<ParticleVertex*>(vertices));
        vbo.ReleaseChunk(uint32_t(chunk) * 4, 0);
        device.SetViewMatrix(Matrix4x4f::identity.GetPtr());
        vbo.DrawChunk(channels);
        device.SetViewMatrix(params.view.GetPtr());
        first += chunk;
    }
}
