#pragma once
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemModules.h"
#include "math/Vector4.h"

class Transform;

// Bounces particles off up to six planes, each through a transform's position with its up axis as
// the normal. The planes are taken on the main thread each frame; the jobs only read them.
struct CollisionModule : ParticleSystemModuleOf<CollisionModule, "CollisionModule">
{
    static constexpr int kMaxPlanes = 6;

    int type = 0;
    PPtr<Transform> planeTransforms[kMaxPlanes];
    // Normal (unit) and distance in simulation space, the resolved ones packed at the front.
    Vector4f planes[kMaxPlanes];
    int planeCount = 0;
    float dampen = 0.0F;
    float bounce = 1.0F;
    float energyLossOnCollision = 0.0F;
    float minKillSpeed = 0.0F;

    void PreparePlanes(const ParticleSystemSettings& settings, const ParticleSystemState& state);
    // Reflects the particles of [first, end) that crossed a plane during the step of length dt and
    // calls onHit with each; kill removes a particle by moving the last one into its place and returns
    // the new count.
    template<class Hit, class Kill>
    void Update(ParticleArrays& ps, size_t first, size_t end, float dt, Hit&& onHit, Kill&& kill) const;
    void CheckConsistency();

    template<class TransferFunction>
    void TransferFields(TransferFunction& transfer)
    {
        static const char* const kNames[] = { "plane0", "plane1", "plane2", "plane3", "plane4", "plane5" };
        transfer.Transfer(type, "type");
        for (int i = 0; i < kMaxPlanes; ++i)
            transfer.Transfer(planeTransforms[i], kNames[i]);
        transfer.Transfer(dampen, "dampen");
        transfer.Transfer(bounce, "bounce");
        transfer.Transfer(energyLossOnCollision, "energyLossOnCollision");
        transfer.Transfer(minKillSpeed, "minKillSpeed");
    }
};

template<class Hit, class Kill>
void CollisionModule::Update(ParticleArrays& ps, size_t first, size_t end, float dt, Hit&& onHit, Kill&& kill) const
{
    if (type != 0)
        return;
    for (int k = 0; k < planeCount; ++k)
    {
        const Vector3f n(planes[k].x, planes[k].y, planes[k].z);
        const float d = planes[k].w;
        for (size_t i = first; i < end; ++i)
        {
            const Vector3f p = ps.position[i];
            const Vector3f v = ps.velocity[i] + ps.animatedVelocity[i];
            const Vector3f q = p - v * dt;
            const float now = Dot(n, p) + d, before = Dot(n, q) + d;
            if ((now >= 0.0F) == (before >= 0.0F))
                continue;
            const float b = std::fabs(now) / (std::fabs(now) + std::fabs(before));
            const Vector3f hit = q * b + p * (1.0F - b);
            Vector3f r = (p - hit) - n * (2.0F * Dot(n, p - hit));
            Vector3f w = v - n * (2.0F * Dot(n, v));
            r = r * (1.0F - dampen);
            w = w * (1.0F - dampen);
            r -= n * ((1.0F - bounce) * Dot(n, r));
            w -= n * ((1.0F - bounce) * Dot(n, w));
            ps.position[i] = hit + r;
            ps.velocity[i] = w - ps.animatedVelocity[i];
            ps.lifetime[i] -= energyLossOnCollision * ps.startLifetime[i];
            onHit(i);
            // NaN lifetimes die as well as negative ones.
            if (!(ps.lifetime[i] >= 0.0F) || SqrMagnitude(w) < minKillSpeed * minKillSpeed)
                end = kill(i);
        }
    }
}
