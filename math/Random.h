#pragma once
#include "math/Quaternion.h"
#include "math/Vector2.h"
#include "math/Vector3.h"
#include <cstdint>

// The engine's pseudo-random generator: xorshift over 128 bits of state. Each user keeps its own
// instance and seed; an instance is not locked.
class RandomGenerator
{
public:
    explicit RandomGenerator(uint32_t seed = 0) { SetSeed(seed); }

    void SetSeed(uint32_t seed)
    {
        x = seed;
        y = x * 1812433253U + 1U;
        z = y * 1812433253U + 1U;
        w = z * 1812433253U + 1U;
    }

    uint32_t Get()
    {
        uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return w;
    }

    // 0 to 1 with both ends included: 23 random bits times 1/8388607 rounded to a float.
    float GetFloat() { return float(Get() & 0x7FFFFFU) * (1.0F / 8388607.0F); }

    // a when the draw is 1, b when it is 0.
    float GetRange(float a, float b)
    {
        float f = GetFloat();
        return a * f + b * (1.0F - f);
    }

    uint32_t x, y, z, w;
};

// Each axis in -extents..extents, drawn in the order x, y, z.
inline Vector3f RandomVector(RandomGenerator& generator, const Vector3f& extents)
{
    float vx = generator.GetRange(-extents.x, extents.x);
    float vy = generator.GetRange(-extents.y, extents.y);
    float vz = generator.GetRange(-extents.z, extents.z);
    return Vector3f(vx, vy, vz);
}

// Min to max - 1 when min < max and max down to min + 1 when max < min (the draw taken modulo the
// distance on unsigned words, so any two ints work); min itself, with no draw, when they are equal.
int32_t RandomRange(RandomGenerator& generator, int32_t min, int32_t max);
// z from the first draw, the angle about z from the second.
Vector3f RandomUnitVector(RandomGenerator& generator);
// A unit vector scaled by the cube root of a third draw.
Vector3f RandomPointInsideUnitSphere(RandomGenerator& generator);
// The angle from the first draw, the distance from the centre from the square root of the second.
Vector2f RandomPointInsideUnitCircle(RandomGenerator& generator);
// Four draws in -1..1 normalised, w made non-negative; the identity when they are nearly all zero.
Quaternionf RandomQuaternion(RandomGenerator& generator);
