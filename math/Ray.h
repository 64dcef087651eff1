#pragma once
#include "math/Vector3.h"

// A half-line; the direction is expected to be normalized.
struct Ray
{
    Vector3f m_Origin;
    Vector3f m_Direction;

    Ray() {}
    Ray(const Vector3f& origin, const Vector3f& direction) : m_Origin(origin), m_Direction(direction) {}

    Vector3f GetPoint(float distance) const { return m_Origin + m_Direction * distance; }
};
