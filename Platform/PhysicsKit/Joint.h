#pragma once
#include "Platform/PhysicsKit/KitTypes.h"
#include <cfloat>

namespace physicskit
{
    enum JointType
    {
        kRevoluteJoint = 1,
        kFixedJoint = 2,
        kDistanceJoint = 3,
        kD6Joint = 4,
    };

    // Flags of a distance joint: which limits hold, and whether a spring makes them soft.
    enum DistanceJointFlag
    {
        kDistanceMaxEnabled = 1,
        kDistanceMinEnabled = 2,
        kDistanceSpringEnabled = 4,
    };

    // What a D6 joint lets each of its six motions do.
    enum D6Motion
    {
        kMotionLocked = 0,
        kMotionLimited = 1,
        kMotionFree = 2,
    };

    enum D6JointFlag
    {
        kD6SlerpDrive = 1,
    };

    // Bits of a D6 drive's type.
    enum D6DriveType
    {
        kDrivePosition = 1,
        kDriveVelocity = 2,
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

    struct MotorDesc
    {
        float velTarget = 0.0F; // radians per second
        float maxForce = 0.0F;
        bool freeSpin = false;
    };

    // value: an angle in radians, or a distance for the linear limit.
    struct JointLimitSoftDesc
    {
        float value = 0.0F;
        float restitution = 0.0F;
        float spring = 0.0F;
        float damping = 0.0F;
    };

    struct JointDriveDesc
    {
        uint32_t driveType = 0;
        float spring = 0.0F;
        float damping = 0.0F;
        float forceLimit = FLT_MAX;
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
        // Distance joint: the anchors' distance is kept between these; the spring of `spring` acts
        // outside them.
        float minDistance = 0.0F;
        float maxDistance = 0.0F;
        // D6 joint, in the frame of axis (twist, x), normal (swing 1, y) and their cross product.
        D6Motion xMotion = kMotionFree, yMotion = kMotionFree, zMotion = kMotionFree;
        D6Motion twistMotion = kMotionFree, swing1Motion = kMotionFree, swing2Motion = kMotionFree;
        JointLimitSoftDesc linearLimit;
        JointLimitSoftDesc swing1Limit;
        JointLimitSoftDesc swing2Limit;
        JointLimitSoftDesc twistLimitLow;
        JointLimitSoftDesc twistLimitHigh;
        JointDriveDesc xDrive, yDrive, zDrive;
        JointDriveDesc swingDrive, twistDrive, slerpDrive;
        Vector3f drivePosition;
        Quaternionf driveOrientation;
        Vector3f driveLinearVelocity;
        Vector3f driveAngularVelocity;
        uint32_t projectionMode = 0;
        float projectionDistance = 0.1F;
        float projectionAngle = 0.0872F;
        bool IsValid() const;
    };

    // Owned by its scene until Scene::releaseJoint; called from the thread that steps the scene. A
    // joint whose actor is released becomes unbound and acts no more; a broken one stays broken.
    class Joint
    {
    public:
        virtual JointType getType() const = 0;
        virtual JointState getState() const = 0;
        virtual void saveToDesc(JointDesc& desc) const = 0;
        // Refused (false, nothing changed) for a description IsValid refuses, of another type or
        // other actors, or for a joint no longer simulating.
        virtual bool loadFromDesc(const JointDesc& desc) = 0;
        // The force (mass × world units a second squared) and torque past which it breaks; a
        // negative one is ignored.
        virtual void setBreakable(float maxForce, float maxTorque) = 0;
        // A revolute joint's angle about its axis (radians), and its speed (radians a second); 0 for
        // the other types and an unbound joint.
        virtual float getAngle() const = 0;
        virtual float getVelocity() const = 0;
        // A D6 joint's drive targets; not checked: the values are finite.
        virtual void setDrivePosition(const Vector3f& position) = 0;
        virtual void setDriveOrientation(const Quaternionf& orientation) = 0;
        virtual void setDriveLinearVelocity(const Vector3f& velocity) = 0;
        virtual void setDriveAngularVelocity(const Vector3f& velocity) = 0;

        // The caller's; the kit never reads it.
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
