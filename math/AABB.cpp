/*
 * Tests, grows, measures and transforms boxes held as a centre and half-size. Both distance
 * queries share ClampOffset, which works relative to the centre. The three transforms each move
 * the centre themselves, then leave the new half-size to CarryBox.
 */
#include "math/AABB.h"
#include "math/Matrix3x3.h"
#include "math/Matrix4x4.h"
#include "math/Quaternion.h"

// Initialised at compile time, so static initialisers in other files can already read it.
constinit const AABB AABB::zero(Vector3f(0.0F, 0.0F, 0.0F), Vector3f(0.0F, 0.0F, 0.0F));

bool AABB::IsInside(const Vector3f& point) const
{
    const Vector3f min = GetMin();
    const Vector3f max = GetMax();
    // Only a coordinate beside the box rules it out, so a NaN coordinate rules nothing out.
    for (int i = 0; i < 3; ++i)
        if (point[i] < min[i] || point[i] > max[i])
            return false;
    return true;
}

void AABB::Encapsulate(const Vector3f& point)
{
    // Growing one side moves the centre too. On one axis, centre 0 and extent 1 with the point 3
    // give corners -1 and 3, hence centre 1 and extent 2.
    MinMaxAABB corners(*this);
    corners.Encapsulate(point);
    *this = corners.ToAABB();
}

namespace
{
    // The offset from the centre clamped into the box, and the squared distance it was moved.
    float ClampOffset(const Vector3f& point, const AABB& box, Vector3f& offset)
    {
        offset = point - box.m_Center;
        float sqrDistance = 0.0F;
        for (int i = 0; i < 3; ++i)
        {
            // With e = 1, an offset of 3 adds 2 * 2 = 4 to the distance and becomes 1; an offset
            // within -1..1 adds nothing.
            const float e = box.m_Extent[i];
            if (offset[i] < -e)
            {
                const float d = offset[i] + e;
                sqrDistance += d * d;
                offset[i] = -e;
            }
            else if (offset[i] > e)
            {
                const float d = offset[i] - e;
                sqrDistance += d * d;
                offset[i] = e;
            }
        }
        return sqrDistance;
    }

    // Centre and extent by value: result may be the box they came from.
    void CarryBox(const Matrix3x3f& m, Vector3f center, Vector3f extent, AABB& result)
    {
        result.m_Center = center;
        // Absolute values pick the farthest corner along each axis. A box of extent 1 turned 45
        // degrees about z gets 0.707 + 0.707 = 1.414 in x and y.
        for (int row = 0; row < 3; ++row)
            result.m_Extent[row] = std::fabs(m.Get(row, 0) * extent.x) + std::fabs(m.Get(row, 1) * extent.y) +
                                   std::fabs(m.Get(row, 2) * extent.z);
    }
}

float CalculateSqrDistance(const Vector3f& point, const AABB& box)
{
    Vector3f offset;
    return ClampOffset(point, box, offset);
}

void CalculateClosestPoint(const Vector3f& point, const AABB& box, Vector3f& outPoint, float& outSqrDistance)
{
    Vector3f offset;
    outSqrDistance = ClampOffset(point, box, offset);
    // An inside point is returned as it came, without the rounding of subtracting and re-adding
    // the centre.
    outPoint = outSqrDistance != 0.0F ? box.m_Center + offset : point;
}

void TransformAABB(const AABB& box, const Vector3f& position, const Quaternionf& rotation, AABB& result)
{
    Matrix3x3f m;
    QuaternionToMatrix(rotation, m);
    CarryBox(m, m.MultiplyPoint3(box.m_Center) + position, box.m_Extent, result);
}

void TransformAABB(const AABB& box, const Matrix4x4f& matrix, AABB& result)
{
    CarryBox(Matrix3x3f(matrix), matrix.MultiplyPoint3(box.m_Center), box.m_Extent, result);
}

void InverseTransformAABB(const AABB& box, const Vector3f& position, const Quaternionf& rotation, AABB& result)
{
    Matrix3x3f m;
    QuaternionToMatrix(Inverse(rotation), m);
    // Undoes the steps in reverse: position off first, then the inverse rotation. The result still
    // encloses, so a round trip can grow the box.
    CarryBox(m, m.MultiplyPoint3(box.m_Center - position), box.m_Extent, result);
}
