/*
 * Sets up a six-degree joint with locked position and limited twist and swing, plus an optional
 * drive towards a target rotation. FillDesc turns the stored limits and drive into a kit
 * description, which Create uses to make the joint and Refresh to reload an existing one.
 * CalculateGlobalHingeSpace also records the configuration space that ApplyTargetRotation needs to
 * express the target in the joint's frame, so it has to come first.
 */
#include "Runtime/Dynamics/CharacterJoint.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Serialize/MathTransfer.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "math/Matrix3x3.h"
#include <algorithm>

IMPLEMENT_CLASS(CharacterJoint)
IMPLEMENT_OBJECT_SERIALIZE(CharacterJoint)

template<class TransferFunction>
void CharacterJoint::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_ConnectedBody, "m_ConnectedBody", kMetaSimpleEditor);
    transfer.Transfer(m_Anchor, "m_Anchor", kMetaSimpleEditor);
    transfer.Transfer(m_Axis, "m_Axis", kMetaSimpleEditor);
    transfer.Transfer(m_SwingAxis, "m_SwingAxis");
    transfer.Transfer(m_LowTwistLimit, "m_LowTwistLimit");
    transfer.Transfer(m_HighTwistLimit, "m_HighTwistLimit");
    transfer.Transfer(m_Swing1Limit, "m_Swing1Limit");
    transfer.Transfer(m_Swing2Limit, "m_Swing2Limit");
    TransferBreakLimits(transfer);
}

CharacterJoint::CharacterJoint(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : Joint(memoryLabel, mode), m_RotationDriveEnabled(false), m_SwingAxis(0.0F, 1.0F, 0.0F)
{
    // Within the constructor this runs CharacterJoint's own Reset, so the default limits and drive
    // are written in one place.
    Reset();
}

void CharacterJoint::Reset()
{
    Super::Reset();
    m_RotationDrive = JointDrive();
    m_RotationDrive.positionSpring = 50.0F;
    m_RotationDrive.positionDamper = 5.0F;
    m_RotationDrive.maximumForce = 20.0F;
    m_LowTwistLimit = SoftJointLimit();
    m_LowTwistLimit.limit = -20.0F;
    m_HighTwistLimit = SoftJointLimit();
    m_HighTwistLimit.limit = 70.0F;
    m_Swing1Limit = SoftJointLimit();
    m_Swing1Limit.limit = 40.0F;
    // Keeps the limit that SoftJointLimit starts with, unlike the other three.
    m_Swing2Limit = SoftJointLimit();
}

void CharacterJoint::CheckConsistency()
{
    Super::CheckConsistency();
    // Twist limits are signed angles and may lie on either side of zero; swing limits are sizes
    // and start at 0. A twist of -200 becomes -180, a swing of -10 becomes 0.
    m_LowTwistLimit.limit = std::clamp(m_LowTwistLimit.limit, -180.0F, 180.0F);
    m_HighTwistLimit.limit = std::clamp(m_HighTwistLimit.limit, -180.0F, 180.0F);
    m_Swing1Limit.limit = std::clamp(m_Swing1Limit.limit, 0.0F, 180.0F);
    m_Swing2Limit.limit = std::clamp(m_Swing2Limit.limit, 0.0F, 180.0F);
}

void CharacterJoint::CalculateGlobalHingeSpace(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const
{
    const Transform& transform = *QueryComponent<Transform>();
    // An axis shorter than about 0.003 has no usable direction, so local X stands in for it.
    Vector3f localAxis = SqrMagnitude(m_Axis) < 1e-5F ? Vector3f(1.0F, 0.0F, 0.0F) : m_Axis;
    Vector3f localNormal = m_SwingAxis;
    // The axis keeps its direction and the swing axis is bent to be perpendicular to it, as the
    // frame below needs.
    OrthoNormalize(&localAxis, &localNormal);
    anchor = transform.TransformPoint(m_Anchor);
    axis = transform.TransformDirection(localAxis);
    normal = transform.TransformDirection(localNormal);
    Matrix3x3f frame;
    frame.SetAxes(axis, normal, Cross(axis, normal));
    Quaternionf rotation;
    MatrixToQuaternion(frame, rotation);
    // Written even though the method is const. For an unrotated transform with axis X and normal Y
    // the frame is the identity, and so is this value.
    m_ConfigurationSpace = rotation * Conjugate(transform.GetRotation());
}

void CharacterJoint::FillDesc(physicskit::JointDesc& desc) const
{
    desc.xMotion = desc.yMotion = desc.zMotion = physicskit::kMotionLocked;
    SetTwistLimits(desc, m_LowTwistLimit, m_HighTwistLimit);
    desc.swing1Limit = m_Swing1Limit.ToKit(true);
    desc.swing2Limit = m_Swing2Limit.ToKit(true);
    desc.swing1Motion = desc.swing2Motion = desc.twistMotion = physicskit::kMotionLimited;
    desc.flags = physicskit::kD6SlerpDrive;
    // The three drives get the same settings; the argument 1 or 0 switches them on or off with
    // m_RotationDriveEnabled.
    desc.swingDrive = desc.twistDrive = desc.slerpDrive = m_RotationDrive.ToKit(m_RotationDriveEnabled ? 1 : 0);
    desc.driveAngularVelocity = m_TargetAngularVelocity;
}

void CharacterJoint::Create()
{
    physicskit::JointDesc desc = StartDesc(physicskit::kD6Joint);
    FillDesc(desc);
    CreateFromDesc(desc);
    // Must follow the creation, since SetTargetRotation ignores calls without a joint. The target
    // starts at the current rotation.
    SetTargetRotation(QueryComponent<Transform>()->GetRotation());
}

void CharacterJoint::Refresh()
{
    // The setters store their value before calling this, so without a joint nothing is lost:
    // Create fills its description from the same fields.
    if (m_Joint == nullptr)
        return;
    physicskit::JointDesc desc = StartDesc(physicskit::kD6Joint);
    FillDesc(desc);
    m_Joint->loadFromDesc(desc);
}

// The swing axis is the joint frame's normal: it goes through the base's axis update.
void CharacterJoint::SetSecondaryAxis(const Vector3f& axis)
{
    m_SwingAxis = axis;
    Super::SetAxis(m_Axis);
}

void CharacterJoint::SetLowTwistLimit(const SoftJointLimit& limit)
{
    m_LowTwistLimit = limit;
    Refresh();
}

void CharacterJoint::SetHighTwistLimit(const SoftJointLimit& limit)
{
    m_HighTwistLimit = limit;
    Refresh();
}

void CharacterJoint::SetSwing1Limit(const SoftJointLimit& limit)
{
    m_Swing1Limit = limit;
    Refresh();
}

void CharacterJoint::SetSwing2Limit(const SoftJointLimit& limit)
{
    m_Swing2Limit = limit;
    Refresh();
}

void CharacterJoint::SetRotationDrive(const JointDrive& drive)
{
    m_RotationDrive = drive;
    Refresh();
}

void CharacterJoint::SetTargetRotation(const Quaternionf& rotation)
{
    if (m_Joint == nullptr)
        return;
    // Normalized because ApplyTargetRotation uses the conjugate as the inverse, which holds only
    // for unit quaternions.
    m_TargetRotation = NormalizeSafe(rotation);
    ApplyTargetRotation();
}

void CharacterJoint::ApplyTargetRotation()
{
    if (m_Joint != nullptr)
        m_Joint->setDriveOrientation(m_ConfigurationSpace * Conjugate(m_TargetRotation) *
                                     Conjugate(m_ConfigurationSpace));
}

void CharacterJoint::SetTargetAngularVelocity(const Vector3f& velocity)
{
    // Kept even without a joint, as FillDesc passes it on at creation.
    m_TargetAngularVelocity = velocity;
    if (m_Joint != nullptr)
        m_Joint->setDriveAngularVelocity(velocity);
}
