#pragma once
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/Renderer.h"
#include "math/AABB.h"

class Mesh;

// Draws the particles of the ParticleSystem on its game object as camera-facing quads (facing,
// stretched along the velocity, horizontal or vertical), sorted back to front when asked. The
// particle system hands it its world bounds after every update. Main thread.
class ParticleSystemRenderer : public Renderer
{
    REGISTER_DERIVED_CLASS(ParticleSystemRenderer, Renderer, kParticleSystemRendererClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    ParticleSystemRenderer(MemoryLabel memoryLabel, ObjectCreationMode mode);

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

    // Chunks of at most this many quads; from kJobThreshold quads up the chunk is cut into jobs of
    // kJobSize.
    static constexpr int kMaxChunkParticles = 5333;
    static constexpr int kJobThreshold = 1536;
    static constexpr int kJobSize = 1024;

protected:
    ~ParticleSystemRenderer() override;

private:
    int m_RenderMode = 0;
    int m_SortMode = 0;
    float m_MaxParticleSize = 0.5F;
    float m_CameraVelocityScale = 0.0F;
    float m_VelocityScale = 0.0F;
    float m_LengthScale = 2.0F;
    float m_SortingFudge = 0.0F;
    PPtr<Mesh> m_Mesh;
    AABB m_WorldBounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
};
