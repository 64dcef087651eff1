/*
 * Builds a thin kit capsule for a ray and keeps it matching the collider's centre, length and Y
 * scale. CreateShape reads the stored values when the shape is made; afterwards the setters and
 * AwakeAfterLoad store new values and push them to m_Shape if there is one. Length reaches the
 * shape twice, as the height from GetScaledLength and as an offset in GetShapeWorldPose, so a new
 * length needs both updates.
 */
#include "Runtime/Dynamics/RaycastCollider.h"
#include "Platform/PhysicsKit/Actor.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Serialize/MathTransfer.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "math/MathConstants.h"
#include <algorithm>
#include <cmath>

namespace
{
    // A trigger needs some girth to be entered.
    const float kTriggerRadius = 0.05F;
}

IMPLEMENT_CLASS(RaycastCollider)
IMPLEMENT_OBJECT_SERIALIZE(RaycastCollider)

template<class TransferFunction>
void RaycastCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Center, "m_Center", kMetaSimpleEditor);
    transfer.Transfer(m_Length, "m_Length", kMetaSimpleEditor);
}

RaycastCollider::RaycastCollider(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : Collider(memoryLabel, mode), m_Length(1.0F)
{
}

void RaycastCollider::Reset()
{
    Super::Reset();
    m_Center = Vector3f();
    m_Length = 1.0F;
}

void RaycastCollider::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    if (m_Shape != nullptr)
    {
        SetLength(m_Length);
        TransformChanged(kPositionChanged | kRotationChanged | kOffsetChanged);
    }
    Super::AwakeAfterLoad(mode);
}

float RaycastCollider::GetScaledLength() const
{
    // The absolute value keeps a mirrored scale usable: Y scale -2 with length 3 gives a height of
    // 6.
    return std::max(std::fabs(GetTransform().GetWorldScaleLossy().y * m_Length), kMinimumColliderDimension);
}

// The capsule's axis, the kit's local Y, turned half round to point down the collider's.
physicskit::Pose RaycastCollider::GetShapeWorldPose() const
{
    // The capsule is placed by its middle, half a length below the centre: centre (0, 1, 0) with
    // length 2 gives offset (0, 0, 0).
    physicskit::Pose pose = WorldPoseWithOffset(m_Center - Vector3f(0, m_Length * 0.5F, 0));
    pose.q = pose.q * AxisAngleToQuaternion(Vector3f(1, 0, 0), kPI);
    return pose;
}

void RaycastCollider::CreateShape(Rigidbody* ignoreRigidbody)
{
    ReleaseShape();
    physicskit::ShapeDesc desc(physicskit::kCapsuleShape);
    desc.radius = GetIsTrigger() ? kTriggerRadius : kMinimumColliderDimension;
    desc.height = GetScaledLength();
    CreateShapeFromDescription(desc, true, ignoreRigidbody);
}

void RaycastCollider::ScaleChanged()
{
    if (m_Shape != nullptr)
        m_Shape->setHeight(GetScaledLength());
}

void RaycastCollider::SetLength(float length)
{
    m_Length = length;
    ScaleChanged();
    // The middle depends on the length, so the shape must move as well as resize.
    if (m_Shape != nullptr)
        TransformChanged(kPositionChanged | kOffsetChanged);
}

void RaycastCollider::SetCenter(const Vector3f& center)
{
    m_Center = center;
    if (m_Shape != nullptr)
        TransformChanged(kPositionChanged | kRotationChanged | kOffsetChanged);
}
