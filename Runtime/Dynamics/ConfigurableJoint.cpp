/*
 * Turns the stored motions, limits, drives and targets into a six-degree-of-freedom joint
 * description and keeps the live joint in line with them. Create and UpdateDesc share the same two
 * steps, StartDesc and then ApplyToDesc, so a fresh joint and an updated one get the same values.
 * Changes reach the joint by three routes: most setters reload the full description, the
 * world-space and swap flags rebuild the joint, and the four target setters push their single
 * value straight to it. The fields are stored first in each route, so they remain the source for
 * the next Create.
 */
#include "Runtime/Dynamics/ConfigurableJoint.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Serialize/MathTransfer.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include <algorithm>

IMPLEMENT_CLASS(ConfigurableJoint)
IMPLEMENT_OBJECT_SERIALIZE(ConfigurableJoint)

template<class TransferFunction>
void ConfigurableJoint::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_ConnectedBody, "m_ConnectedBody", kMetaSimpleEditor);
    transfer.Transfer(m_Anchor, "m_Anchor", kMetaSimpleEditor);
    transfer.Transfer(m_Axis, "m_Axis", kMetaSimpleEditor);
    transfer.Transfer(m_SecondaryAxis, "m_SecondaryAxis");
    // Each array entry is stored under its own name, so the enum's order does not affect the names
    // in the data.
    transfer.Transfer(m_Motions[kXMotion], "m_XMotion");
    transfer.Transfer(m_Motions[kYMotion], "m_YMotion");
    transfer.Transfer(m_Motions[kZMotion], "m_ZMotion");
    transfer.Transfer(m_Motions[kAngularXMotion], "m_AngularXMotion");
    transfer.Transfer(m_Motions[kAngularYMotion], "m_AngularYMotion");
    transfer.Transfer(m_Motions[kAngularZMotion], "m_AngularZMotion");
    transfer.Transfer(m_LinearLimit, "m_LinearLimit");
    transfer.Transfer(m_LowAngularXLimit, "m_LowAngularXLimit");
    transfer.Transfer(m_HighAngularXLimit, "m_HighAngularXLimit");
    transfer.Transfer(m_AngularYLimit, "m_AngularYLimit");
    transfer.Transfer(m_AngularZLimit, "m_AngularZLimit");
    transfer.Transfer(m_TargetPosition, "m_TargetPosition");
    transfer.Transfer(m_TargetVelocity, "m_TargetVelocity");
    transfer.Transfer(m_Drives[kXDrive], "m_XDrive");
    transfer.Transfer(m_Drives[kYDrive], "m_YDrive");
    transfer.Transfer(m_Drives[kZDrive], "m_ZDrive");
    transfer.Transfer(m_TargetRotation, "m_TargetRotation");
    transfer.Transfer(m_TargetAngularVelocity, "m_TargetAngularVelocity");
    transfer.Transfer(m_RotationDriveMode, "m_RotationDriveMode");
    transfer.Transfer(m_Drives[kAngularXDrive], "m_AngularXDrive");
    transfer.Transfer(m_Drives[kAngularYZDrive], "m_AngularYZDrive");
    transfer.Transfer(m_Drives[kSlerpDrive], "m_SlerpDrive");
    transfer.Transfer(m_ProjectionMode, "m_ProjectionMode");
    transfer.Transfer(m_ProjectionDistance, "m_ProjectionDistance");
    transfer.Transfer(m_ProjectionAngle, "m_ProjectionAngle");
    transfer.Transfer(m_ConfiguredInWorldSpace, "m_ConfiguredInWorldSpace");
    transfer.Transfer(m_SwapBodies, "m_SwapBodies");
    // Realigns the stream after the two bools, before the break limits follow.
    transfer.Align();
    TransferBreakLimits(transfer);
}

ConfigurableJoint::ConfigurableJoint(MemoryLabel memoryLabel, ObjectCreationMode mode) : Joint(memoryLabel, mode)
{
    // Called from a constructor, this runs ConfigurableJoint's own Reset, even for an object of a
    // derived class.
    Reset();
}

void ConfigurableJoint::Reset()
{
    Super::Reset();
    // With all six motions free, a new joint restrains nothing until a motion is limited or
    // locked.
    for (int& motion : m_Motions)
        motion = physicskit::kMotionFree;
    m_LinearLimit = m_LowAngularXLimit = m_HighAngularXLimit = m_AngularYLimit = m_AngularZLimit = SoftJointLimit();
    for (JointDrive& drive : m_Drives)
        drive = JointDrive();
    m_ProjectionMode = 0;
    m_ProjectionDistance = 0.1F;
    m_ProjectionAngle = 5.0F;
    m_RotationDriveMode = 0;
    m_ConfiguredInWorldSpace = false;
    m_SwapBodies = false;
    m_TargetPosition = m_TargetVelocity = m_TargetAngularVelocity = Vector3f();
    m_TargetRotation = Quaternionf();
    m_SecondaryAxis = Vector3f(0.0F, 1.0F, 0.0F);
}

// Yields the joint's frame in world space: the anchor, a unit main axis and a normal perpendicular
// to it.
void ConfigurableJoint::CalculateGlobalHingeSpace(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const
{
    const Transform& transform = *QueryComponent<Transform>();
    // An axis shorter than about 0.003 has no usable direction and becomes the x axis: (0.003, 0,
    // 0) has squared length 0.000009 and is replaced, while (0.01, 0, 0) with 0.0001 is kept.
    axis = SqrMagnitude(m_Axis) < 1e-5F ? Vector3f(1.0F, 0.0F, 0.0F) : m_Axis;
    normal = m_SecondaryAxis;
    // The main axis keeps its direction and the secondary one gives way: (1, 0, 0) with (1, 1, 0)
    // gives the normal (0, 1, 0).
    OrthoNormalize(&axis, &normal);
    anchor = transform.TransformPoint(m_Anchor);
    // World-space configuration concerns the axes only; the anchor above is local to the transform
    // either way.
    if (m_ConfiguredInWorldSpace)
        return;
    axis = transform.TransformDirection(axis);
    normal = transform.TransformDirection(normal);
}

void ConfigurableJoint::ApplyToDesc(physicskit::JointDesc& desc) const
{
    // Stored motions are not checked when set or loaded, so they are clamped here: 7 acts as free
    // and -1 as locked.
    auto motion = [this](int axis) {
        return physicskit::D6Motion(
            std::clamp<int>(m_Motions[axis], physicskit::kMotionLocked, physicskit::kMotionFree));
    };
    desc.xMotion = motion(kXMotion);
    desc.yMotion = motion(kYMotion);
    desc.zMotion = motion(kZMotion);
    // The kit's twist is the rotation about the joint's x axis, and its two swings are those about
    // y and z. The limits and drives below follow the same mapping.
    desc.twistMotion = motion(kAngularXMotion);
    desc.swing1Motion = motion(kAngularYMotion);
    desc.swing2Motion = motion(kAngularZMotion);
    // The linear limit passes false and the angular ones true, as one is a distance and the others
    // are angles.
    desc.linearLimit = m_LinearLimit.ToKit(false);
    desc.swing1Limit = m_AngularYLimit.ToKit(true);
    desc.swing2Limit = m_AngularZLimit.ToKit(true);
    // Twist alone has separate low and high limits; each swing has a single one.
    SetTwistLimits(desc, m_LowAngularXLimit, m_HighAngularXLimit);
    auto drive = [this](int index) { return m_Drives[index].ToKit(uint32_t(m_Drives[index].mode)); };
    desc.xDrive = drive(kXDrive);
    desc.yDrive = drive(kYDrive);
    desc.zDrive = drive(kZDrive);
    desc.swingDrive = drive(kAngularYZDrive);
    desc.twistDrive = drive(kAngularXDrive);
    desc.slerpDrive = drive(kSlerpDrive);
    desc.projectionMode = uint32_t(m_ProjectionMode);
    desc.projectionDistance = m_ProjectionDistance;
    // Kept in degrees and converted here: the default of 5 becomes about 0.087 radians.
    desc.projectionAngle = JointRadians(m_ProjectionAngle);
    // Any mode other than 0 selects the slerp drive; the swing and twist drives are still filled
    // in.
    desc.flags = m_RotationDriveMode != 0 ? physicskit::kD6SlerpDrive : 0;
    desc.driveAngularVelocity = m_TargetAngularVelocity;
    desc.driveOrientation = m_TargetRotation;
    desc.driveLinearVelocity = m_TargetVelocity;
    desc.drivePosition = m_TargetPosition;
}

void ConfigurableJoint::Create()
{
    physicskit::JointDesc desc = StartDesc(physicskit::kD6Joint);
    ApplyToDesc(desc);
    CreateFromDesc(desc, m_SwapBodies);
}

void ConfigurableJoint::UpdateDesc()
{
    // Without a joint the stored values simply wait for the next Create; a broken joint is left as
    // it is.
    if (m_Joint == nullptr || m_Joint->getState() == physicskit::kJointBroken)
        return;
    physicskit::JointDesc desc = StartDesc(physicskit::kD6Joint);
    ApplyToDesc(desc);
    m_Joint->loadFromDesc(desc);
}

void ConfigurableJoint::Rebuild()
{
    // The old joint goes first, and an inactive component then stays without one until it is
    // created again.
    Cleanup();
    if (IsActive())
        Create();
}

void ConfigurableJoint::SetSecondaryAxis(const Vector3f& axis)
{
    m_SecondaryAxis = axis;
    // Passes the unchanged main axis through the base's setter, so a change of either axis takes
    // the same path. The secondary axis must be stored before, because CalculateGlobalHingeSpace
    // reads it.
    Super::SetAxis(m_Axis);
}

void ConfigurableJoint::SetMotion(int axis, int motion)
{
    // An index outside 0 to 5 is ignored; the motion value itself is stored as given.
    if (axis >= 0 && axis < kMotionCount)
        Store(m_Motions[axis], motion);
}

void ConfigurableJoint::SetDrive(int index, const JointDrive& drive)
{
    if (index >= 0 && index < kDriveCount)
        Store(m_Drives[index], drive);
}

void ConfigurableJoint::SetConfiguredInWorldSpace(bool worldSpace)
{
    m_ConfiguredInWorldSpace = worldSpace;
    Rebuild();
}

void ConfigurableJoint::SetSwapBodies(bool swap)
{
    // The swap is an argument of CreateFromDesc and not part of ApplyToDesc, so reloading the
    // description would not apply it.
    m_SwapBodies = swap;
    Rebuild();
}

void ConfigurableJoint::SetTargetPosition(const Vector3f& position)
{
    // Stored as well as pushed, so a later reload or rebuild does not bring back the old target.
    m_TargetPosition = position;
    if (m_Joint != nullptr)
        m_Joint->setDrivePosition(position);
}

void ConfigurableJoint::SetTargetRotation(const Quaternionf& rotation)
{
    m_TargetRotation = rotation;
    if (m_Joint != nullptr)
        m_Joint->setDriveOrientation(rotation);
}

void ConfigurableJoint::SetTargetVelocity(const Vector3f& velocity)
{
    m_TargetVelocity = velocity;
    if (m_Joint != nullptr)
        m_Joint->setDriveLinearVelocity(velocity);
}

void ConfigurableJoint::SetTargetAngularVelocity(const Vector3f& velocity)
{
    m_TargetAngularVelocity = velocity;
    if (m_Joint != nullptr)
        m_Joint->setDriveAngularVelocity(velocity);
}
