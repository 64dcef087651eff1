#pragma once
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
