#pragma once
#include "math/Vector3.h"
#include <cstddef>
#include <cstdint>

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
