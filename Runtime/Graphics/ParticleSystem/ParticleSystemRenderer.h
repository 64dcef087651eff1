#pragma once
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/Renderer.h"
#include "math/AABB.h"
#include <cstdint>
#include <vector>

class Mesh;
class ParticleSystem;
struct ParticleArrays;
struct ParticleRenderParams;
struct ParticleRenderValues;

// Draws the particles of the ParticleSystem on its game object, and of its sub-emitters that have no
// renderer of their own, as camera-facing quads (facing, stretched along the velocity, horizontal or
// vertical) or as copies of a mesh, sorted back to front when asked. The particle system hands it its
// world bounds after every update. Main thread.
class ParticleSystemRenderer : public Renderer
{
    REGISTER_DERIVED_CLASS(ParticleSystemRenderer, Renderer, kParticleSystemRendererClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    ParticleSystemRenderer(MemoryLabel memoryLabel, ObjectCreationMode mode);

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    void CheckConsistency() override;
    void UpdateLocalAABB() override;
    void Render(int subsetIndex, const ChannelAssigns& channels) override;
    float GetSortingFudge() const override { return m_SortingFudge; }

    void SetWorldBounds(const AABB& bounds);
    const AABB& GetWorldBounds() const { return m_WorldBounds; }

    int GetRenderMode() const { return m_RenderMode; }
    void SetRenderMode(int mode) { m_RenderMode = mode; }
    int GetSortMode() const { return m_SortMode; }
    void SetSortMode(int mode) { m_SortMode = mode; }
    float GetMaxParticleSize() const { return m_MaxParticleSize; }
    void SetMaxParticleSize(float value) { m_MaxParticleSize = value; }
    float GetCameraVelocityScale() const { return m_CameraVelocityScale; }
    void SetCameraVelocityScale(float value) { m_CameraVelocityScale = value; }
    float GetVelocityScale() const { return m_VelocityScale; }
    void SetVelocityScale(float value) { m_VelocityScale = value; }
    float GetLengthScale() const { return m_LengthScale; }
    void SetLengthScale(float value) { m_LengthScale = value; }
    Mesh* GetMesh() const;
    // Stores the mesh and takes it again for mesh particles.
    void SetMesh(Mesh* mesh);
    // Mesh particles use the mesh only when it has exactly one sub-mesh, whose triangles (a strip
    // turned into a list) are copied here; a mesh edited later keeps these until the next call.
    void UpdateCachedMesh();

    // Chunks of at most this many quads; from kJobThreshold quads up the chunk is cut into jobs of
    // kJobSize.
    static constexpr int kMaxChunkParticles = 5333;
    static constexpr int kJobThreshold = 1536;
    static constexpr int kJobSize = 1024;
    // A mesh chunk stays below these, so that 16-bit indices reach every vertex; a mesh of more than
    // half of either draws nothing.
    static constexpr int kMaxMeshChunkVertices = 65536;
    static constexpr int kMaxMeshChunkIndices = 32000;

protected:
    ~ParticleSystemRenderer() override;

private:
    // Draws one storage; the system gives the render values' modules.
    void RenderParticleStorage(const ParticleSystem& system, const ParticleRenderParams& params,
                               const ParticleArrays& particles, const ChannelAssigns& channels);
    void RenderMeshParticles(const ParticleRenderParams& params, const ParticleArrays& particles,
                             const ParticleRenderValues& values, const ChannelAssigns& channels);

    int m_RenderMode = 0;
    int m_SortMode = 0;
    float m_MaxParticleSize = 0.5F;
    float m_CameraVelocityScale = 0.0F;
    float m_VelocityScale = 0.0F;
    float m_LengthScale = 2.0F;
    float m_SortingFudge = 0.0F;
    PPtr<Mesh> m_Mesh;
    PPtr<Mesh> m_CachedMesh;
    std::vector<uint16_t> m_CachedIndices;
    // The mesh too large for a chunk was reported once.
    bool m_WarnedMeshSize = false;
    AABB m_WorldBounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
};
