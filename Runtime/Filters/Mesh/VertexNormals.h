#pragma once
#include "math/Vector3.h"
#include <cstddef>
#include <cstdint>
#include <cstring>

// The vector at index of a channel of stride bytes, read and written a component at a time: a
// vector copied whole goes through the stack, and reading its parts back from there stalls a loop
// over vertices on every vertex.
inline Vector3f LoadStridedVector3(const uint8_t* begin, size_t stride, size_t index)
{
    const uint8_t* at = begin + stride * index;
    float x, y, z;
    std::memcpy(&x, at, sizeof(x));
    std::memcpy(&y, at + sizeof(x), sizeof(y));
    std::memcpy(&z, at + 2 * sizeof(x), sizeof(z));
    return Vector3f(x, y, z);
}

inline void StoreStridedVector3(uint8_t* begin, size_t stride, size_t index, const Vector3f& v)
{
    uint8_t* at = begin + stride * index;
    std::memcpy(at, &v.x, sizeof(v.x));
    std::memcpy(at + sizeof(v.x), &v.y, sizeof(v.y));
    std::memcpy(at + 2 * sizeof(v.x), &v.z, sizeof(v.z));
}

// 1 / sqrt(x), and 0 for 0.
float InvSqrtOrZero(float x);
// Unit length; the zero vector stays zero.
Vector3f NormalizeOrZero(const Vector3f& v);
// Unit length, or the zero vector for lengths at or below 0.00001.
Vector3f NormalizeSafe(const Vector3f& v);

// Smooth normals of vertexCount vertices: each vertex sums the unnormalised face normals
// (b - a) x (c - a) of the triangles that use it, so larger triangles weigh more. Strides in bytes;
// every index must be below vertexCount. Allocates nothing; safe on any thread.
void CalculateNormals(const uint8_t* positions, size_t positionStride, const int32_t* triangles, int vertexCount,
                      int triangleCount, uint8_t* normals, size_t normalStride);
