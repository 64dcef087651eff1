#include "Runtime/Graphics/ParticleSystem/ShapeModule.h"
#include "Runtime/Graphics/ParticleSystem/ParticleRandom.h"
#include "math/MathConstants.h"
#include <algorithm>
#include <cmath>

bool ShapeModule::Sample(Vector3f& p, Vector3f& d)
{
    switch (type)
    {
    case kSphere:
    case kHemisphere: p = RandomInsideUnitSphere(random) * radius; break;
    case kSphereShell:
    case kHemisphereShell: p = RandomOnUnitSphere(random) * radius; break;
    case kCone: {
        const Vector2f c1 = RandomInsideUnitCircle(random);
        const Vector2f c2 = RandomInsideUnitCircle(random);
        const float a = angle / 360.0F * kTwoPI;
        p = Vector3f(c1.x * radius, c1.y * radius, 0.0F);
        d = Vector3f(c2.x * std::sin(a), c2.y * std::sin(a), std::cos(a));
        return true;
    }
    case kBox:
        p = Vector3f(RandomRange01(random, -boxX * 0.5F, boxX * 0.5F), RandomRange01(random, -boxY * 0.5F, boxY * 0.5F),
                     RandomRange01(random, -boxZ * 0.5F, boxZ * 0.5F));
        d = Vector3f(0, 0, 1);
        return true;
    default:
        // Mesh placement is not built: new particles stay at the emitter, as without a mesh.
        return false;
    }
    if (type == kHemisphere || type == kHemisphereShell)
        p.z = std::fabs(p.z);
    d = p;
    return true;
}

void ShapeModule::Start(const ParticleSystemState& state, ParticleArrays& ps, const Matrix4x4f& m, size_t first)
{
    const Vector3f origin = m.GetPosition();
    for (size_t i = first; i < ps.count(); ++i)
    {
        Vector3f p, d;
        if (!Sample(p, d))
            continue;
        if (randomDirection)
            d = RandomOnUnitSphere(random);
        d = NormalizeOrZero(d);
        const float speed = Magnitude(ps.velocity[i]);
        ps.velocity[i] = m.MultiplyVector3(d * speed);
        const Vector3f rotated = m.MultiplyPoint3(p) - origin;
        ps.position[i] = Scale(ps.position[i] + rotated, state.emitterScale);
        if (ps.usesAxisOfRotation)
        {
            Vector3f axis = Cross(-d, Vector3f(0, 0, 1));
            if (SqrMagnitude(axis) <= 0.01F)
                axis = Cross(-rotated, Vector3f(0, 0, 1));
            if (SqrMagnitude(axis) <= 0.01F)
                axis = Vector3f(0, 1, 0);
            ps.axisOfRotation[i] = Normalize(axis);
        }
    }
}

void ShapeModule::CheckConsistency()
{
    type = std::clamp(type, 0, int(kMesh));
    if (type <= kHemisphereShell)
        radius = std::max(radius, 0.01F);
    else if (type == kCone)
    {
        angle = std::clamp(angle, 0.0F, 90.0F);
        radius = std::max(radius, 0.0F);
    }
    else if (type == kBox)
    {
        boxX = std::max(boxX, 0.0F);
        boxY = std::max(boxY, 0.0F);
        boxZ = std::max(boxZ, 0.0F);
    }
    else
        placementMode = std::clamp(placementMode, 0, 2);
}
