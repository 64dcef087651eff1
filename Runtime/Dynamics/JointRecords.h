#pragma once
#include "Platform/PhysicsKit/Joint.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "math/MathConstants.h"
#include <utility>
#include <cfloat>
#include <cstdint>

// Angles of the joint components are in degrees; the kit takes radians.
inline float JointRadians(float degrees) { return degrees / 360.0F * 2.0F * kPI; }
inline float JointDegrees(float radians) { return radians * 0.5F / kPI * 360.0F; }

// Angles in degrees; bounce and hardness as the kit's restitution and hardness.
struct JointLimits
{
    float min = 0.0F;
    float minBounce = 0.0F;
    float minHardness = 0.0F;
    float max = 0.0F;
    float maxBounce = 0.0F;
    float maxHardness = 0.0F;

    static const char* GetTypeString() { return "JointLimits"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(min, "min", kMetaSimpleEditor);
        transfer.Transfer(max, "max", kMetaSimpleEditor);
        transfer.Transfer(minBounce, "minBounce", kMetaSimpleEditor);
        transfer.Transfer(maxBounce, "maxBounce", kMetaSimpleEditor);
    }
};

// Target angle in degrees.
struct JointSpring
{
    float spring = 0.0F;
    float damper = 0.0F;
    float targetPosition = 0.0F;

    static const char* GetTypeString() { return "JointSpring"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(spring, "spring", kMetaSimpleEditor);
        transfer.Transfer(damper, "damper", kMetaSimpleEditor);
        transfer.Transfer(targetPosition, "targetPosition", kMetaSimpleEditor);
    }
};

// Velocity in degrees per second.
struct JointMotor
{
    float targetVelocity = 0.0F;
    float force = 0.0F;
    int32_t freeSpin = 0;

    static const char* GetTypeString() { return "JointMotor"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(targetVelocity, "targetVelocity", kMetaSimpleEditor);
        transfer.Transfer(force, "force");
        transfer.Transfer(freeSpin, "freeSpin", kMetaToggle);
    }
};

// limit: an angle in degrees for a twist or swing limit, a distance for a linear one.
struct SoftJointLimit
{
    float limit = 0.0F;
    float bounciness = 0.0F;
    float spring = 0.0F;
    float damper = 0.0F;

    static const char* GetTypeString() { return "SoftJointLimit"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(limit, "limit", kMetaSimpleEditor);
        transfer.Transfer(bounciness, "bounciness", kMetaSimpleEditor);
        transfer.Transfer(spring, "spring", kMetaSimpleEditor);
        transfer.Transfer(damper, "damper", kMetaSimpleEditor);
    }
    physicskit::JointLimitSoftDesc ToKit(bool angle) const
    {
        return physicskit::JointLimitSoftDesc { angle ? JointRadians(limit) : limit, bounciness, spring, damper };
    }
};

// mode: bit 1 drives toward the target position or rotation, bit 2 toward the target velocity.
struct JointDrive
{
    int32_t mode = 0;
    float positionSpring = 0.0F;
    float positionDamper = 0.0F;
    float maximumForce = FLT_MAX;

    static const char* GetTypeString() { return "JointDrive"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(mode, "mode", kMetaSimpleEditor);
        transfer.Transfer(positionSpring, "positionSpring", kMetaSimpleEditor);
        transfer.Transfer(positionDamper, "positionDamper", kMetaSimpleEditor);
        transfer.Transfer(maximumForce, "maximumForce", kMetaSimpleEditor);
    }
    physicskit::JointDriveDesc ToKit(uint32_t driveType) const
    {
        return physicskit::JointDriveDesc { driveType, positionSpring, positionDamper, maximumForce };
    }
};

// A twist pair whose low limit lies above its high one is exchanged whole.
inline void SetTwistLimits(physicskit::JointDesc& desc, const SoftJointLimit& low, const SoftJointLimit& high)
{
    desc.twistLimitLow = low.ToKit(true);
    desc.twistLimitHigh = high.ToKit(true);
    if (desc.twistLimitLow.value > desc.twistLimitHigh.value)
        std::swap(desc.twistLimitLow, desc.twistLimitHigh);
}
