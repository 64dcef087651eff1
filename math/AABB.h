#pragma once
#include "math/Vector3.h"

class Matrix4x4f;
struct Quaternionf;

// A box by centre and half-size along each axis (the extent is expected non-negative).
class AABB
{
public:
    Vector3f m_Center;
    Vector3f m_Extent;

    constexpr AABB() {}
    constexpr AABB(const Vector3f& center, const Vector3f& extent) : m_Center(center), m_Extent(extent) {}

    const Vector3f& GetCenter() const { return m_Center; }
    const Vector3f& GetExtent() const { return m_Extent; }
    Vector3f GetMin() const { return m_Center - m_Extent; }
    Vector3f GetMax() const { return m_Center + m_Extent; }

    // Faces count as inside.
    bool IsInside(const Vector3f& point) const;
    void Encapsulate(const Vector3f& point);

    static const AABB zero;
};

// The same box by its corners; grows a box without drifting the centre.
class MinMaxAABB
{
public:
    Vector3f m_Min;
    Vector3f m_Max;

    MinMaxAABB() {}
    MinMaxAABB(const Vector3f& min, const Vector3f& max) : m_Min(min), m_Max(max) {}
    explicit MinMaxAABB(const AABB& box) : m_Min(box.GetMin()), m_Max(box.GetMax()) {}

    void Encapsulate(const Vector3f& point)
    {
        m_Min = Min(m_Min, point);
        m_Max = Max(m_Max, point);
    }
    AABB ToAABB() const { return AABB((m_Min + m_Max) * 0.5F, (m_Max - m_Min) * 0.5F); }
};

// Squared distance from the point to the box, 0 inside.
float CalculateSqrDistance(const Vector3f& point, const AABB& box);
// The nearest point of the box; a point inside is its own nearest point at distance 0.
void CalculateClosestPoint(const Vector3f& point, const AABB& box, Vector3f& outPoint, float& outSqrDistance);

// The axis-aligned boxes that enclose the box carried by a rotation then a translation, by a matrix
// (rotation, scale and translation), or into the space of a frame at position with rotation.
void TransformAABB(const AABB& box, const Vector3f& position, const Quaternionf& rotation, AABB& result);
void TransformAABB(const AABB& box, const Matrix4x4f& matrix, AABB& result);
void InverseTransformAABB(const AABB& box, const Vector3f& position, const Quaternionf& rotation, AABB& result);
