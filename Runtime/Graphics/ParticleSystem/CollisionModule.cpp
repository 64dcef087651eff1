/*
 * Turns the transforms of the collision planes into plane equations, in world space or, when the
 * system moves with its transform, in local space, and clamps the module's settings to their
 * ranges.
 */
#include "Runtime/Graphics/ParticleSystem/CollisionModule.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include <algorithm>

void CollisionModule::PreparePlanes(const ParticleSystemSettings& settings, const ParticleSystemState& state)
{
    planeCount = 0;
    for (Vector4f& plane : planes)
        plane = Vector4f(0, 0, 0, 0);
    for (const PPtr<Transform>& reference : planeTransforms)
    {
        Transform* transform = reference;
        if (transform == nullptr)
            continue;
        Vector3f normal = RotateVectorByQuat(transform->GetRotation(), Vector3f(0, 1, 0));
        Vector3f point = transform->GetPosition();
        if (settings.moveWithTransform)
        {
            normal = state.worldToLocal.MultiplyVector3(normal);
            point = state.worldToLocal.MultiplyPoint3(point);
        }
        // worldToLocal can carry scale, so the length need not be 1. The negated test also drops
        // NaN.
        const float length = Magnitude(normal);
        if (!(length > 0.0F))
            continue;
        normal = normal / length;
        // Dot(normal, q) + w is the signed distance of a point q: an upward plane through (0, 2,
        // 0) has w = -2, so y = 5 gives 3.
        planes[planeCount++] = Vector4f(normal.x, normal.y, normal.z, -Dot(normal, point));
    }
}

void CollisionModule::CheckConsistency()
{
    dampen = std::clamp(dampen, 0.0F, 2.0F);
    bounce = std::clamp(bounce, 0.0F, 2.0F);
    energyLossOnCollision = std::clamp(energyLossOnCollision, 0.0F, 1.0F);
}
