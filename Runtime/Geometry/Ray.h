#pragma once
#include "math/Vector3.h"

// An origin and a direction, which need not be unit length.
class Ray
{
public:
    Vector3f origin;
    Vector3f direction;

    Ray() {}
    Ray(const Vector3f& inOrigin, const Vector3f& inDirection) : origin(inOrigin), direction(inDirection) {}

    Vector3f GetPoint(float t) const { return origin + direction * t; }
};
