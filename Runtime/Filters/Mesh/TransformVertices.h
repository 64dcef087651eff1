#pragma once

class Matrix4x4f;

// Transforms count vertices of an interleaved source for dynamic batching and writes them packed
// at dst in the order position, normal, colour, uv, second uv, tangent, holding only the channels
// whose source pointer is not null. All source pointers advance by stride. Positions take the
// whole affine part, normals and tangents the 3x3 part (not renormalised), tangent w and the
// other channels are copied. A normal, when present, must lie right after the position.
void TransformVertices(const void* positions, const void* normals, const void* colors, const void* uv, const void* uv2,
                       const void* tangents, void* dst, const Matrix4x4f& matrix, int count, int stride);
// The scalar form, for any layout.
void TransformVerticesGeneric(const void* positions, const void* normals, const void* colors, const void* uv,
                              const void* uv2, const void* tangents, void* dst, const Matrix4x4f& matrix, int count,
                              int stride);
