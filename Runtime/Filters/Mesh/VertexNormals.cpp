#include "Runtime/Filters/Mesh/VertexNormals.h"
#include <cstring>

float InvSqrtOrZero(float x) { return x == 0.0F ? 0.0F : 1.0F / std::sqrt(x); }

Vector3f NormalizeOrZero(const Vector3f& v) { return v * InvSqrtOrZero(SqrMagnitude(v)); }

Vector3f NormalizeSafe(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > 0.00001F ? v / length : Vector3f::zero;
}

namespace
{
    Vector3f Load(const uint8_t* base, size_t stride, int index)
    {
        Vector3f v;
        std::memcpy(&v, base + stride * size_t(index), sizeof(v));
        return v;
    }
    void Store(uint8_t* base, size_t stride, int index, const Vector3f& v)
    {
        std::memcpy(base + stride * size_t(index), &v, sizeof(v));
    }
}

void CalculateNormals(const uint8_t* positions, size_t positionStride, const int32_t* triangles, int vertexCount,
                      int triangleCount, uint8_t* normals, size_t normalStride)
{
    for (int v = 0; v < vertexCount; ++v)
        Store(normals, normalStride, v, Vector3f::zero);
    for (int t = 0; t < triangleCount; ++t)
    {
        const int32_t* tri = triangles + 3 * t;
        const Vector3f a = Load(positions, positionStride, tri[0]);
        const Vector3f face =
            Cross(Load(positions, positionStride, tri[1]) - a, Load(positions, positionStride, tri[2]) - a);
        for (int k = 0; k < 3; ++k)
            Store(normals, normalStride, tri[k], Load(normals, normalStride, tri[k]) + face);
    }
    for (int v = 0; v < vertexCount; ++v)
        Store(normals, normalStride, v, NormalizeOrZero(Load(normals, normalStride, v)));
}
