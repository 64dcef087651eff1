/*
 * Turns the stored limits, spring and motor of a hinge into a revolute kit joint. Create goes
 * through the base, which settles bodies and frames. The setters store a value and call Refresh,
 * which only reloads the description of a live joint.
 */
#include "Runtime/Dynamics/HingeJoint.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Serialize/MathTransfer.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include <algorithm>

IMPLEMENT_CLASS(HingeJoint)
IMPLEMENT_OBJECT_SERIALIZE(HingeJoint)

template<class TransferFunction>
void HingeJoint::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_ConnectedBody, "m_ConnectedBody", kMetaSimpleEditor);
    transfer.Transfer(m_Anchor, "m_Anchor", kMetaSimpleEditor);
    transfer.Transfer(m_Axis, "m_Axis", kMetaSimpleEditor);
    transfer.Transfer(m_UseSpring, "m_UseSpring");
    // The switch is a lone bool, so the stream is realigned before the float record that follows.
    transfer.Align();
    transfer.Transfer(m_Spring, "m_Spring");
    transfer.Transfer(m_UseMotor, "m_UseMotor");
    transfer.Align();
    transfer.Transfer(m_Motor, "m_Motor");
    transfer.Transfer(m_UseLimits, "m_UseLimits");
    transfer.Align();
    transfer.Transfer(m_Limits, "m_Limits");
    TransferBreakLimits(transfer);
}

// A low limit above the high one swaps the two halves whole.
void HingeJoint::FillDesc(physicskit::JointDesc& desc) const
{
    physicskit::JointLimitDesc low { JointRadians(m_Limits.min), m_Limits.minBounce, m_Limits.minHardness };
    physicskit::JointLimitDesc high { JointRadians(m_Limits.max), m_Limits.maxBounce, m_Limits.maxHardness };
    // With min 45 and max -10 the kit gets -10 as its low limit, with the bounce and hardness
    // stored for max. m_Limits itself keeps the values as they were set.
    if (low.value > high.value)
        std::swap(low, high);
    desc.limitLow = low;
    desc.limitHigh = high;
    desc.spring = physicskit::SpringDesc { m_Spring.spring, m_Spring.damper, JointRadians(m_Spring.targetPosition) };
    desc.motor = physicskit::MotorDesc { JointRadians(m_Motor.targetVelocity), m_Motor.force, m_Motor.freeSpin != 0 };
    // Assigned rather than merged: a description saved from the live joint still carries the old
    // flags, and a switch turned off has to clear its bit.
    desc.flags = (m_UseMotor ? physicskit::kRevoluteMotorEnabled : 0) |
                 (m_UseLimits ? physicskit::kRevoluteLimitEnabled : 0) |
                 (m_UseSpring ? physicskit::kRevoluteSpringEnabled : 0);
}

void HingeJoint::Create()
{
    physicskit::JointDesc desc = StartDesc(physicskit::kRevoluteJoint);
    FillDesc(desc);
    CreateFromDesc(desc);
}

void HingeJoint::Refresh()
{
    // Without a kit joint the new value just waits in its field until Create reads it.
    if (m_Joint == nullptr)
        return;
    physicskit::JointDesc desc = StartDesc(physicskit::kRevoluteJoint);
    FillDesc(desc);
    m_Joint->loadFromDesc(desc);
}

void HingeJoint::SetLimits(const JointLimits& limits)
{
    m_Limits = limits;
    Refresh();
}

void HingeJoint::SetSpring(const JointSpring& spring)
{
    m_Spring = spring;
    Refresh();
}

void HingeJoint::SetMotor(const JointMotor& motor)
{
    m_Motor = motor;
    Refresh();
}

void HingeJoint::SetUseLimits(bool use)
{
    m_UseLimits = use;
    Refresh();
}

void HingeJoint::SetUseMotor(bool use)
{
    m_UseMotor = use;
    Refresh();
}

void HingeJoint::SetUseSpring(bool use)
{
    m_UseSpring = use;
    Refresh();
}

float HingeJoint::GetAngle() const { return m_Joint != nullptr ? JointDegrees(m_Joint->getAngle()) : 0.0F; }

float HingeJoint::GetVelocity() const { return m_Joint != nullptr ? JointDegrees(m_Joint->getVelocity()) : 0.0F; }
