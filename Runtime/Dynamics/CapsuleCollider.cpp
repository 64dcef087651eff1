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
    height = std::max(total - 2.0F * r, kMinimumColliderDimension);
    radius = std::max(r, kMinimumColliderDimension);
}

physicskit::Pose CapsuleCollider::GetShapeWorldPose() const
{
    physicskit::Pose pose = WorldPoseWithOffset(m_Center);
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
    TransformChanged(kOffsetChanged);
}

void CapsuleCollider::SetCenter(const Vector3f& center)
{
    m_Center = center;
    if (m_Shape != nullptr)
        TransformChanged(kPositionChanged | kRotationChanged | kOffsetChanged);
}
