#pragma once
#include "Runtime/Filters/Mesh/VertexNormals.h"
#include "math/MathConstants.h"
#include "math/Random.h"
#include "math/Vector2.h"
#include "math/Vector3.h"
#include <algorithm>
#include <cmath>
#include <cstring>

// The particle system's draws: 23 random bits times a float a hair above 2^-23, so the largest draw
// is exactly 1.0. Shared by the modules, the shapes and their tests.
inline float Random01(RandomGenerator& r) { return float(r.Get() & 0x7FFFFFU) * 1.192093e-7F; }
inline float RandomRange01(RandomGenerator& r, float a, float b)
{
    const float u = Random01(r);
    return a * u + b * (1.0F - u);
}

// A generator seeded with the bit pattern of a particle's random value, for its second and third.
inline RandomGenerator ParticleGenerator(float randomValue)
{
    uint32_t bits;
    std::memcpy(&bits, &randomValue, sizeof(bits));
    return RandomGenerator(bits);
}

inline Vector3f RandomOnUnitSphere(RandomGenerator& r)
{
    const float z = 1.0F - 2.0F * Random01(r);
    const float angle = RandomRange01(r, 0.0F, kTwoPI);
    const float s = std::sqrt(std::max(0.0F, 1.0F - z * z));
    return Vector3f(s * std::cos(angle), s * std::sin(angle), z);
}
inline Vector3f RandomInsideUnitSphere(RandomGenerator& r)
{
    const Vector3f v = RandomOnUnitSphere(r);
    return v * std::cbrt(Random01(r));
}
inline Vector2f RandomOnUnitCircle(RandomGenerator& r)
{
    const float angle = RandomRange01(r, 0.0F, kTwoPI);
    return Vector2f(std::cos(angle), std::sin(angle));
}
inline Vector2f RandomInsideUnitCircle(RandomGenerator& r)
{
    const Vector2f c = RandomOnUnitCircle(r);
    const float length = std::sqrt(RandomRange01(r, 0.0F, 1.0F));
    return Vector2f(c.x * length, c.y * length);
}
inline Vector3f RandomBarycentric(RandomGenerator& r)
{
    float u = Random01(r), v = Random01(r);
    if (u + v > 1.0F)
    {
        u = 1.0F - u;
        v = 1.0F - v;
    }
    return Vector3f(u, v, 1.0F - u - v);
}
// a + draw mod (b - a), or downwards when b < a; a itself when they are equal.
inline int RandomIntRange(RandomGenerator& r, int a, int b) { return RandomRange(r, a, b); }
inline Vector3f RandomBarycentricOnEdge(RandomGenerator& r)
{
    Vector3f w = RandomBarycentric(r);
    const int edge = RandomIntRange(r, 0, 3);
    const float half = w[edge] * 0.5F;
    w[(edge + 1) % 3] += half;
    w[(edge + 2) % 3] += half;
    w[edge] = 0.0F;
    return w;
}
