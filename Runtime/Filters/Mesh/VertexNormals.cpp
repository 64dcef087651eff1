/*
 * Builds the normals in the output channel itself: clear, add up face normals, scale to unit
 * length. The passes depend on that order, and no other memory is needed.
 */
#include "Runtime/Filters/Mesh/VertexNormals.h"

float InvSqrtOrZero(float x) { return x == 0.0F ? 0.0F : 1.0F / std::sqrt(x); }

Vector3f NormalizeOrZero(const Vector3f& v) { return v * InvSqrtOrZero(SqrMagnitude(v)); }

Vector3f NormalizeSafe(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > 0.00001F ? v / length : Vector3f::zero;
}

void CalculateNormals(const uint8_t* positions, size_t positionStride, const int32_t* triangles, int vertexCount,
                      int triangleCount, uint8_t* normals, size_t normalStride)
{
    // The sums start from whatever the output holds, so it must be cleared. A vertex that no
    // triangle uses stays zero to the end.
    for (int v = 0; v < vertexCount; ++v)
        StoreStridedVector3(normals, normalStride, v, Vector3f::zero);
    for (int t = 0; t < triangleCount; ++t)
    {
        const int32_t* tri = triangles + 3 * t;
        const Vector3f a = LoadStridedVector3(positions, positionStride, tri[0]);
        // Not normalised, because its length, twice the triangle's area, is the weight.
        const Vector3f face = Cross(LoadStridedVector3(positions, positionStride, tri[1]) - a,
                                    LoadStridedVector3(positions, positionStride, tri[2]) - a);
        for (int k = 0; k < 3; ++k)
            StoreStridedVector3(normals, normalStride, tri[k],
                                LoadStridedVector3(normals, normalStride, tri[k]) + face);
    }
    for (int v = 0; v < vertexCount; ++v)
        StoreStridedVector3(normals, normalStride, v, NormalizeOrZero(LoadStridedVector3(normals, normalStride, v)));
}
