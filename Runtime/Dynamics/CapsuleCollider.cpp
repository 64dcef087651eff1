/*
 * Keeps a physics capsule in step with a radius, height, axis and centre stored in local units.
 * GetGlobalExtents turns the two sizes into the scaled radius and cylinder height used for
 * creation, rescaling and bounds, and GetShapeWorldPose adds the centre offset and the turn to the
 * chosen axis. The setters store their value first, so that a shape created later picks it up.
 */
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Platform/PhysicsKit/Actor.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Serialize/MathTransfer.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "math/MathConstants.h"
#include <algorithm>
#include <cmath>

namespace
{

    // Turns the kit's capsule axis (local Y) onto the chosen one.
    Quaternionf AxisRotation(int direction)
    {
        // Case 0 sends Y to -X, case 2 sends Y to Z and the default sends Y to -Y. A capsule looks
        // the same with its ends swapped, so the sign makes no difference.
        switch (direction)
        {
        case 0: return AxisAngleToQuaternion(Vector3f(0, 0, 1), kPI * 0.5F);
        case 2: return AxisAngleToQuaternion(Vector3f(1, 0, 0), kPI * 0.5F);
        default: return AxisAngleToQuaternion(Vector3f(1, 0, 0), kPI);
        }
    }
}

IMPLEMENT_CLASS(CapsuleCollider)
IMPLEMENT_OBJECT_SERIALIZE(CapsuleCollider)

template<class TransferFunction>
void CapsuleCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Radius, "m_Radius", kMetaSimpleEditor);
    transfer.Transfer(m_Height, "m_Height", kMetaSimpleEditor);
    transfer.Transfer(m_Direction, "m_Direction");
    transfer.Transfer(m_Center, "m_Center");
}

CapsuleCollider::CapsuleCollider(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : Collider(memoryLabel, mode), m_Radius(0.5F), m_Height(1.0F), m_Direction(1)
{
}

void CapsuleCollider::Reset()
{
    Super::Reset();
    m_Radius = 0.5F;
    m_Height = 1.0F;
    m_Direction = 1;
    m_Center = Vector3f();
}

void CapsuleCollider::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    // A shape made before the load still has the old values; the setters bring it up to date.
    if (m_Shape != nullptr)
    {
        SetRadius(m_Radius);
        SetHeight(m_Height);
        SetCenter(m_Center);
        SetDirection(m_Direction);
    }
    Super::AwakeAfterLoad(mode);
}

void CapsuleCollider::GetGlobalExtents(float& radius, float& height) const
{
    Vector3f scale = Abs(GetTransform().GetWorldScaleLossy());
    float total = std::max(std::fabs(m_Height * scale.y), kMinimumColliderDimension);
    float r = m_Radius * std::max(scale.x, scale.z);
    // The stored height includes both caps, the kit's does not: height 2 and radius 0.5 at unit
    // scale give 2 - 1 = 1. The default capsule gives 1 - 1 = 0, which is raised to the minimum,
    // as is a negative result.
    height = std::max(total - 2.0F * r, kMinimumColliderDimension);
    radius = std::max(r, kMinimumColliderDimension);
}

physicskit::Pose CapsuleCollider::GetShapeWorldPose() const
{
    physicskit::Pose pose = WorldPoseWithOffset(m_Center);
    // Multiplied on the right, the axis turn applies in local space before the transform's own
    // rotation; the other order would turn about world axes.
    pose.q = pose.q * AxisRotation(m_Direction);
    return pose;
}

AABB CapsuleCollider::GetBounds()
{
    if (m_Shape == nullptr)
        return Super::GetBounds();
    float radius, height;
    GetGlobalExtents(radius, height);
    physicskit::Pose pose = GetShapeWorldPose();
    Vector3f top = physicskit::TransformPoint(pose, Vector3f(0, height * 0.5F, 0));
    Vector3f bottom = physicskit::TransformPoint(pose, Vector3f(0, -height * 0.5F, 0));
    Vector3f grow(radius, radius, radius);
    // The box spans the two cap centres, grown by the radius: an upright capsule of cylinder
    // height 1 and radius 0.5 gets half extents (0.5, 1, 0.5).
    Vector3f min = Min(top, bottom) - grow, max = Max(top, bottom) + grow;
    return AABB((min + max) * 0.5F, (max - min) * 0.5F);
}

void CapsuleCollider::CreateShape(Rigidbody* ignoreRigidbody)
{
    ReleaseShape();
    physicskit::ShapeDesc desc(physicskit::kCapsuleShape);
    GetGlobalExtents(desc.radius, desc.height);
    CreateShapeFromDescription(desc, true, ignoreRigidbody);
}

// Two squares of the scaled radius at the cylinder's ends and a point beyond each, along the shape's Y.
physicskit::CCDSkeleton* CapsuleCollider::CreateCCDSkeleton(float scale)
{
    const float r = scale * m_Radius;
    const float d = scale * m_Height * 0.5F;
    const Vector3f points[] = {
        Vector3f(0, -r - d, 0), Vector3f(-r, -d, 0), Vector3f(0, -d, -r), Vector3f(r, -d, 0), Vector3f(0, -d, r),
        Vector3f(-r, d, 0),     Vector3f(0, d, -r),  Vector3f(r, d, 0),   Vector3f(0, d, r),  Vector3f(0, r + d, 0),
    };
    const uint32_t triangles[] = { 0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 1, 5, 6, 1, 6, 2, 2, 6, 7, 2, 7, 3,
                                   3, 7, 8, 3, 8, 4, 4, 8, 5, 4, 5, 1, 9, 6, 5, 9, 7, 6, 9, 8, 7, 9, 5, 8 };
    // The 48 indices make 16 triangles over the 10 points; the counts must follow the arrays.
    return MakeCCDSkeleton(points, 10, triangles, 16);
}

void CapsuleCollider::ScaleChanged()
{
    if (m_Shape == nullptr)
        return;
    float radius, height;
    GetGlobalExtents(radius, height);
    m_Shape->setRadius(radius);
    m_Shape->setHeight(height);
}

void CapsuleCollider::SetRadius(float radius)
{
    m_Radius = radius;
    if (m_Shape == nullptr)
        return;
    // Sets both dimensions, since a new radius also changes the cylinder height.
    ScaleChanged();
    UpdateAttachedRigidbodyMass();
}

void CapsuleCollider::SetHeight(float height)
{
    m_Height = height;
    if (m_Shape == nullptr)
        return;
    ScaleChanged();
    UpdateAttachedRigidbodyMass();
}

void CapsuleCollider::SetDirection(int direction)
{
    m_Direction = direction;
    // The axis is part of the pose alone, so the dimensions need no update.
    TransformChanged(kOffsetChanged);
}

void CapsuleCollider::SetCenter(const Vector3f& center)
{
    m_Center = center;
    if (m_Shape != nullptr)
        TransformChanged(kPositionChanged | kRotationChanged | kOffsetChanged);
}
