#pragma once
#include "math/Vector3.h"

// The points p with Dot(normal, p) + distance >= 0 lie on its inner side. Four floats, so arrays of
// planes are contiguous; a frustum is six. The normal is used as it is, not normalised.
class Plane
{
public:
    Vector3f normal;
    float distance = 0.0F;

    Plane() {}
    Plane(const Vector3f& inNormal, float inDistance) : normal(inNormal), distance(inDistance) {}

    float GetDistanceToPoint(const Vector3f& p) const { return Dot(normal, p) + distance; }
};
