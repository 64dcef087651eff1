#pragma once
#include "Platform/PhysicsKit/KitTypes.h"
#include <cmath>

// The kit refuses a description or a call whose values no body could take: its tests of a value.
namespace physicskit
{
    inline bool Finite(float x) { return std::isfinite(x); }
    inline bool Finite(const Vector3f& v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }
    inline bool Finite(const Pose& pose)
    {
        return Finite(pose.p) && Finite(pose.q.x) && Finite(pose.q.y) && Finite(pose.q.z) && Finite(pose.q.w);
    }
    inline bool NonNegative(float x) { return Finite(x) && x >= 0.0F; }
    inline bool NonNegative(const Vector3f& v) { return Finite(v) && v.x >= 0.0F && v.y >= 0.0F && v.z >= 0.0F; }
    inline bool Positive(float x) { return Finite(x) && x > 0.0F; }
}
