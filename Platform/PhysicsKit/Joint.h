#pragma once
#include "Platform/PhysicsKit/KitTypes.h"
#include <cfloat>

namespace physicskit
{
    enum JointType
    {
        kRevoluteJoint = 1,
        kFixedJoint = 2,
    };

    // Flags of a revolute joint.
    enum RevoluteJointFlag
    {
        kRevoluteLimitEnabled = 1,
        kRevoluteMotorEnabled = 2,
        kRevoluteSpringEnabled = 4,
    };

    enum JointState
    {
        kJointUnbound = 0,
        kJointSimulating = 1,
        kJointBroken = 2,
    };

    struct JointLimitDesc
    {
        float value = 0.0F; // radians
        float restitution = 0.0F;
        float hardness = 1.0F;
    };

    struct SpringDesc
    {
        float spring = 0.0F;
        float damper = 0.0F;
        float targetValue = 0.0F; // radians
    };

    struct MotorDesc
    {
        float velTarget = 0.0F; // radians per second
        float maxForce = 0.0F;
        bool freeSpin = false;
    };

    // Ties actor 0 to actor 1, or to the world when actor 1 is null. Anchors, axes and normals are in
    // each actor's frame (in the world for a null actor).
    struct JointDesc
    {
        explicit JointDesc(JointType kind) : type(kind) {}
        JointType type;
        Actor* actors[2] = { nullptr, nullptr };
        Vector3f localAnchor[2];
        Vector3f localAxis[2] = { Vector3f(1, 0, 0), Vector3f(1, 0, 0) };
        Vector3f localNormal[2] = { Vector3f(0, 1, 0), Vector3f(0, 1, 0) };
        float maxForce = FLT_MAX;
        float maxTorque = FLT_MAX;
        void* userData = nullptr;
        uint32_t flags = 0;
        JointLimitDesc limitLow;
        JointLimitDesc limitHigh;
        SpringDesc spring;
        MotorDesc motor;
        bool IsValid() const;
    };

    class Joint
    {
    public:
        virtual JointType getType() const = 0;
        virtual JointState getState() const = 0;
        virtual void saveToDesc(JointDesc& desc) const = 0;
        // Actors cannot change on a live joint: a description with other actors is refused (false).
        virtual bool loadFromDesc(const JointDesc& desc) = 0;
        virtual void setBreakable(float maxForce, float maxTorque) = 0;
        // A revolute joint's angle about its axis, and its speed.
        virtual float getAngle() const = 0;
        virtual float getVelocity() const = 0;

        void* userData = nullptr;

    protected:
        virtual ~Joint() {}
    };

    class UserNotify
    {
    public:
        virtual ~UserNotify() {}
        // Runs inside fetchResults; true lets the scene release the joint once the report returns.
        virtual bool onJointBreak(float breakingImpulse, Joint& brokenJoint) = 0;
    };
} // namespace physicskit
