/*
 * Keeps a wheel shape in the physics kit in step with stored suspension, mass and tire settings.
 * CreateShape needs a rigid body and builds the wheel from MakeWheelDesc; later edits go through
 * ChangeWheel, which rebuilds that description and wakes the body. Motor torque, brake torque and
 * steer angle have no field here: they live in the shape, so ChangeWheel carries them over, and
 * creating the shape anew drops them. Contact and axle speed are read straight from the shape.
 */
#include "Runtime/Dynamics/WheelCollider.h"
#include "Platform/PhysicsKit/Actor.h"
#include "Runtime/Dynamics/JointRecords.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Serialize/MathTransfer.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"
#include "math/MathConstants.h"
#include <algorithm>
#include <cmath>

namespace
{
    const float kWheelWakeCounter = 0.39999998F;
    // The physics manager's second scene material: friction off.
    const uint16_t kFrictionlessMaterial = 2;

    physicskit::TireFunctionDesc ToKit(const WheelFrictionCurve& curve)
    {
        // Filled by position, so the order of these five values has to match the members of
        // TireFunctionDesc.
        return physicskit::TireFunctionDesc { curve.extremumSlip, curve.extremumValue, curve.asymptoteSlip,
                                              curve.asymptoteValue, curve.stiffnessFactor };
    }
}

template<class TransferFunction>
void WheelFrictionCurve::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(extremumSlip, "extremumSlip", kMetaSimpleEditor);
    transfer.Transfer(extremumValue, "extremumValue", kMetaSimpleEditor);
    transfer.Transfer(asymptoteSlip, "asymptoteSlip", kMetaSimpleEditor);
    transfer.Transfer(asymptoteValue, "asymptoteValue", kMetaSimpleEditor);
    transfer.Transfer(stiffnessFactor, "stiffnessFactor", kMetaSimpleEditor);
}

IMPLEMENT_CLASS(WheelCollider)
IMPLEMENT_OBJECT_SERIALIZE(WheelCollider)

// The collider base's material and trigger flag are not stored for this class; its enabled flag
// comes last.
template<class TransferFunction>
void WheelCollider::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    transfer.Transfer(m_Center, "m_Center");
    transfer.Transfer(m_Radius, "m_Radius", kMetaSimpleEditor);
    transfer.Transfer(m_SuspensionDistance, "m_SuspensionDistance", kMetaSimpleEditor);
    transfer.Transfer(m_SuspensionSpring, "m_SuspensionSpring", kMetaSimpleEditor);
    transfer.Transfer(m_Mass, "m_Mass", kMetaSimpleEditor);
    transfer.Transfer(m_ForwardFriction, "m_ForwardFriction");
    transfer.Transfer(m_SidewaysFriction, "m_SidewaysFriction");
    TransferEnabled(transfer);
}

WheelCollider::WheelCollider(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : Collider(memoryLabel, mode), m_Radius(1.0F), m_SuspensionDistance(0.1F), m_Mass(1.0F)
{
    // The damper and target position keep the defaults of JointSpring.
    m_SuspensionSpring.spring = 1.0F;
}

void WheelCollider::Reset()
{
    Super::Reset();
    m_Center = Vector3f();
    m_Radius = 1.0F;
    m_SuspensionDistance = 0.1F;
    // Replaced as a whole first, so that a damper or target position set earlier is cleared too.
    m_SuspensionSpring = JointSpring();
    m_SuspensionSpring.spring = 1.0F;
    m_Mass = 1.0F;
    m_ForwardFriction = m_SidewaysFriction = WheelFrictionCurve();
}

void WheelCollider::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    // Loaded values bypass the setters, so a live shape gets its pose, wheel settings and radius
    // here. The torques and steer angle survive, because ChangeWheel reads them back from the
    // shape.
    if (m_Shape != nullptr)
    {
        TransformChanged(kPositionChanged | kRotationChanged);
        ChangeWheel([](physicskit::WheelDesc&) {});
        ScaleChanged();
    }
    Super::AwakeAfterLoad(mode);
}

float WheelCollider::GetScaledRadius() const
{
    // A radius of 0.5 under a Y scale of -2 gives 1. Zero scale or radius gives
    // kMinimumColliderDimension.
    return std::max(std::fabs(GetTransform().GetWorldScaleLossy().y * m_Radius), kMinimumColliderDimension);
}

float WheelCollider::GetScaledSuspensionDistance() const
{
    // The default 0.1 under a Y scale of 3 gives a travel of 0.3. Zero also ends at the minimum,
    // so the travel is never 0.
    return std::max(std::fabs(GetTransform().GetWorldScaleLossy().y * m_SuspensionDistance), kMinimumColliderDimension);
}

// Covers the stored settings only. The torques and the steer angle are left as WheelDesc starts
// them, so a caller updating a live wheel has to fill them in, as ChangeWheel does.
physicskit::WheelDesc WheelCollider::MakeWheelDesc() const
{
    physicskit::WheelDesc wheel;
    wheel.suspensionTravel = GetScaledSuspensionDistance();
    wheel.suspension = physicskit::SpringDesc { m_SuspensionSpring.spring, m_SuspensionSpring.damper,
                                                m_SuspensionSpring.targetPosition };
    // SetMass already clamps, but a loaded mass does not pass through it, and a mass of 0 would
    // divide by zero here. A mass of 20 gives 0.05.
    wheel.inverseWheelMass = 1.0F / std::max(m_Mass, kMinimumColliderDimension);
    wheel.longitudalTireForceFunction = ToKit(m_ForwardFriction);
    wheel.lateralTireForceFunction = ToKit(m_SidewaysFriction);
    wheel.wheelFlags = physicskit::kWheelLateralSlipVelocity | physicskit::kWheelLongitudalSlipVelocity;
    return wheel;
}

void WheelCollider::CreateShape(Rigidbody* ignoreRigidbody)
{
    // Released before the check for a body, so a wheel that has lost its body ends without a
    // shape. The setters then only store, and the torque and steering setters do nothing.
    ReleaseShape();
    if (FindNewAttachedRigidbody(ignoreRigidbody) == nullptr)
    {
        ErrorStringAt("WheelCollider requires an attached Rigidbody to function.", "Runtime/Dynamics/WheelCollider",
                      __LINE__, GetInstanceID());
        return;
    }
    SetIsTrigger(false);
    physicskit::ShapeDesc desc(physicskit::kWheelShape);
    desc.radius = GetScaledRadius();
    desc.wheel = MakeWheelDesc();
    desc.materialIndex = kFrictionlessMaterial;
    CreateShapeFromDescription(desc, false, ignoreRigidbody);
}

// Rebuilds the description from the stored fields, takes over the torques and steer angle from the
// live wheel, and applies the change last so that it can override them. SetMotorTorque(50) on a
// steered wheel thus keeps its steer angle. An empty change just sends the stored fields again, so
// a setter has to store its value before calling this.
template<class Change>
void WheelCollider::ChangeWheel(Change&& change)
{
    if (m_Shape == nullptr)
        return;
    physicskit::WheelDesc wheel = m_Shape->getWheel();
    physicskit::WheelDesc stored = MakeWheelDesc();
    stored.motorTorque = wheel.motorTorque;
    stored.brakeTorque = wheel.brakeTorque;
    stored.steerAngle = wheel.steerAngle;
    change(stored);
    m_Shape->setWheel(stored);
    // A sleeping body is not simulated, so a new torque or spring would have no effect until
    // something else woke it.
    m_Shape->getActor().wakeUp(kWheelWakeCounter);
}

void WheelCollider::ScaleChanged()
{
    if (m_Shape == nullptr)
        return;
    // The radius belongs to the shape and not to WheelDesc, so it is set apart. ChangeWheel
    // follows because the suspension travel depends on the Y scale as well.
    m_Shape->setRadius(GetScaledRadius());
    ChangeWheel([](physicskit::WheelDesc&) {});
}

void WheelCollider::TransformChanged(int mask)
{
    Super::TransformChanged(mask);
    if (m_Shape != nullptr)
        m_Shape->getActor().wakeUp(kWheelWakeCounter);
}

void WheelCollider::SetCenter(const Vector3f& center)
{
    m_Center = center;
    if (m_Shape != nullptr)
        TransformChanged(kPositionChanged | kRotationChanged);
}

void WheelCollider::SetRadius(float radius)
{
    m_Radius = radius;
    ScaleChanged();
}

void WheelCollider::SetSuspensionDistance(float distance)
{
    m_SuspensionDistance = distance;
    ChangeWheel([](physicskit::WheelDesc&) {});
}

void WheelCollider::SetSuspensionSpring(const JointSpring& spring)
{
    m_SuspensionSpring = spring;
    ChangeWheel([](physicskit::WheelDesc&) {});
}

void WheelCollider::SetMass(float mass)
{
    // Clamped in the field too, so GetMass returns the mass that the wheel really uses.
    m_Mass = std::max(mass, kMinimumColliderDimension);
    ChangeWheel([](physicskit::WheelDesc&) {});
}

void WheelCollider::SetForwardFriction(const WheelFrictionCurve& curve)
{
    m_ForwardFriction = curve;
    ChangeWheel([](physicskit::WheelDesc&) {});
}

void WheelCollider::SetSidewaysFriction(const WheelFrictionCurve& curve)
{
    m_SidewaysFriction = curve;
    ChangeWheel([](physicskit::WheelDesc&) {});
}

float WheelCollider::GetMotorTorque() const { return m_Shape != nullptr ? m_Shape->getWheel().motorTorque : 0.0F; }

void WheelCollider::SetMotorTorque(float torque)
{
    ChangeWheel([torque](physicskit::WheelDesc& wheel) { wheel.motorTorque = torque; });
}

float WheelCollider::GetBrakeTorque() const { return m_Shape != nullptr ? m_Shape->getWheel().brakeTorque : 0.0F; }

void WheelCollider::SetBrakeTorque(float torque)
{
    ChangeWheel([torque](physicskit::WheelDesc& wheel) { wheel.brakeTorque = torque; });
}

float WheelCollider::GetSteerAngle() const
{
    // The shape holds the angle in radians; SetSteerAngle converts the other way.
    return m_Shape != nullptr ? JointDegrees(m_Shape->getWheel().steerAngle) : 0.0F;
}

void WheelCollider::SetSteerAngle(float degrees)
{
    ChangeWheel([degrees](physicskit::WheelDesc& wheel) { wheel.steerAngle = JointRadians(degrees); });
}

bool WheelCollider::IsGrounded() const
{
    // Needed only as an output argument; the returned shape alone tells whether the wheel touches
    // anything.
    physicskit::WheelContactData contact;
    return m_Shape != nullptr && m_Shape->getContact(contact) != nullptr;
}

// Radians per second over a full turn, times 60: an axle speed of 62.831855 is 10 turns a second,
// or 600 rpm.
float WheelCollider::GetRpm() const { return m_Shape != nullptr ? m_Shape->getAxleSpeed() / 6.2831855F * 60.0F : 0.0F; }

bool WheelCollider::GetGroundHit(WheelHit& hit) const
{
    physicskit::WheelContactData contact;
    physicskit::Shape* ground = m_Shape != nullptr ? m_Shape->getContact(contact) : nullptr;
    // The caller's hit is left untouched when there is no ground or no shape.
    if (ground == nullptr)
        return false;
    // Filled by position in the member order of WheelHit. The cast relies on userData of the
    // ground's shape holding a Collider pointer.
    hit = WheelHit { contact.contactPoint,        contact.contactNormal,
                     contact.longitudalDirection, contact.lateralDirection,
                     contact.contactForce,        contact.longitudalSlip,
                     contact.lateralSlip,         static_cast<Collider*>(ground->userData) };
    return true;
}
