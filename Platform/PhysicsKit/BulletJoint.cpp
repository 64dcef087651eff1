/*
 * Turns a joint description into a Bullet constraint and keeps the two in step. BulletJoint::Build
 * makes the constraint from m_Desc alone, so changes of description or drive are stored there
 * first and then built anew. PrepareStep belongs before a simulation step: it sets the breaking
 * threshold and applies the motor and spring effects Bullet's constraints do not cover. TakeBreak
 * belongs after it and turns a constraint that was disabled in the meantime into a broken joint.
 * Unbinding and breaking both end the simulating state, after which nothing is built again.
 */
#include "Platform/PhysicsKit/BulletDistanceConstraint.h"
#include "Platform/PhysicsKit/BulletKit.h"
#include "Platform/PhysicsKit/KitChecks.h"
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <cmath>

namespace physicskit
{
    namespace
    {
        // Bullet's hinge limit: the share of the range that is soft, the error correction and the
        // bounce-back.
        const float kLimitSoftness = 0.9F, kLimitBias = 0.3F;

        // The joint frame on one side, at the anchor: a hinge turns about z, so z runs along the axis
        // and x along the normal; a D6 joint twists about x, so x runs along the axis and y along the
        // normal. For an actor the frame is in its mass frame, which is Bullet's body frame.
        btTransform Frame(const JointDesc& desc, int side)
        {
            Vector3f axis = Normalize(desc.localAxis[side]);
            // Makes the normal perpendicular to the axis: axis (0, 0, 1) with normal (1, 0, 1)
            // gives (1, 0, 0). A zero normal or one parallel to the axis leaves nothing, and a
            // perpendicular is picked instead.
            Vector3f normal = desc.localNormal[side] - axis * Dot(axis, desc.localNormal[side]);
            normal = SqrMagnitude(normal) > 1e-10F ? Normalize(normal) : OrthoNormalVectorFast(axis);
            Vector3f third = Cross(axis, normal);
            // btMatrix3x3 takes its values row by row, so the vectors end up as columns. Both
            // orders are right-handed, as a rotation needs.
            btMatrix3x3 basis =
                desc.type == kD6Joint
                    ? btMatrix3x3(axis.x, normal.x, third.x, axis.y, normal.y, third.y, axis.z, normal.z, third.z)
                    : btMatrix3x3(normal.x, third.x, axis.x, normal.y, third.y, axis.y, normal.z, third.z, axis.z);
            btTransform frame(basis, ToBt(desc.localAnchor[side]));
            if (Actor* actor = desc.actors[side])
            {
                Pose mass;
                mass.p = actor->getCMassLocalPosition();
                mass.q = actor->getCMassLocalOrientation();
                // Moves the frame from the actor's origin to its centre of mass: an anchor at x =
                // 2 with the centre at x = 0.5 and no rotation ends up at 1.5.
                frame = ToBt(Inverse(mass)) * frame;
            }
            return frame;
        }

        btRigidBody& BodyOf(Actor* actor)
        {
            // A null actor stands for the world, which Bullet represents by one shared body
            // without mass.
            return actor != nullptr ? static_cast<BulletActor*>(actor)->GetBody() : btTypedConstraint::getFixedBody();
        }

        // Bullet's six-degree limits: lower above upper leaves a motion free, equal ones lock it.
        void MotionRange(D6Motion motion, float low, float high, float& lower, float& upper)
        {
            switch (motion)
            {
            case kMotionLocked: lower = upper = 0.0F; break;
            case kMotionLimited:
                lower = low;
                upper = high;
                break;
            case kMotionFree:
                lower = 1.0F;
                upper = -1.0F;
                break;
            }
        }

        // Degrees of freedom in Bullet's order: x, y, z, then the rotations about x (twist), y (swing 1)
        // and z (swing 2).
        void ApplyDrive(btGeneric6DofSpring2Constraint& joint, int index, const JointDriveDesc& drive, float target,
                        float velocity)
        {
            bool position = (drive.driveType & kDrivePosition) != 0, speed = (drive.driveType & kDriveVelocity) != 0;
            joint.enableSpring(index, position);
            if (position)
            {
                joint.setStiffness(index, drive.spring);
                joint.setDamping(index, drive.damping);
                joint.setEquilibriumPoint(index, target);
            }
            joint.enableMotor(index, speed);
            if (speed)
            {
                joint.setTargetVelocity(index, velocity);
                // The force limit caps the velocity motor; the position spring does not get it.
                joint.setMaxMotorForce(index, drive.forceLimit);
            }
        }

        std::unique_ptr<btTypedConstraint> MakeD6(btRigidBody& body0, btRigidBody& body1, const JointDesc& desc)
        {
            auto joint = std::make_unique<btGeneric6DofSpring2Constraint>(body0, body1, Frame(desc, 0), Frame(desc, 1));
            float lower[3], upper[3];
            const D6Motion linear[3] = { desc.xMotion, desc.yMotion, desc.zMotion };
            for (int i = 0; i < 3; ++i)
                MotionRange(linear[i], -desc.linearLimit.value, desc.linearLimit.value, lower[i], upper[i]);
            // The linear limits have to be handed over here, since the same arrays are filled
            // again for the angles below.
            joint->setLinearLowerLimit(btVector3(lower[0], lower[1], lower[2]));
            joint->setLinearUpperLimit(btVector3(upper[0], upper[1], upper[2]));
            MotionRange(desc.twistMotion, desc.twistLimitLow.value, desc.twistLimitHigh.value, lower[0], upper[0]);
            MotionRange(desc.swing1Motion, -desc.swing1Limit.value, desc.swing1Limit.value, lower[1], upper[1]);
            MotionRange(desc.swing2Motion, -desc.swing2Limit.value, desc.swing2Limit.value, lower[2], upper[2]);
            joint->setAngularLowerLimit(btVector3(lower[0], lower[1], lower[2]));
            joint->setAngularUpperLimit(btVector3(upper[0], upper[1], upper[2]));
            // The twist has two limits but Bullet takes one bounce per axis, so the high limit's
            // restitution serves both ends.
            const JointLimitSoftDesc* angular[3] = { &desc.twistLimitHigh, &desc.swing1Limit, &desc.swing2Limit };
            for (int i = 0; i < 3; ++i)
                joint->setBounce(3 + i, angular[i]->restitution);
            const JointDriveDesc* drives[6] = { &desc.xDrive,     &desc.yDrive,     &desc.zDrive,
                                                &desc.twistDrive, &desc.swingDrive, &desc.swingDrive };
            bool slerp = (desc.flags & kD6SlerpDrive) != 0;
            btVector3 euler;
            // getEulerZYX gives the z angle first, so the arguments are reversed to put the angles
            // about x, y and z at 0, 1 and 2. That matches the constraint's axes 3, 4 and 5.
            btMatrix3x3(ToBt(desc.driveOrientation)).getEulerZYX(euler[2], euler[1], euler[0]);
            for (int i = 0; i < 6; ++i)
            {
                float target = i < 3 ? desc.drivePosition[i] : euler[i - 3];
                float velocity = i < 3 ? desc.driveLinearVelocity[i] : desc.driveAngularVelocity[i - 3];
                // With the slerp flag one drive replaces the twist and swing drives on the three
                // rotations; the linear axes keep their own.
                ApplyDrive(*joint, i, i >= 3 && slerp ? desc.slerpDrive : *drives[i], target, velocity);
            }
            return joint;
        }
    }

    bool JointDesc::IsValid() const
    {
        // Either side may be the world, but one side is a dynamic actor.
        bool dynamic =
            (actors[0] != nullptr && actors[0]->isDynamic()) || (actors[1] != nullptr && actors[1]->isDynamic());
        // Equal actors cover both a joint of an actor with itself and one from world to world. The
        // negated comparisons also refuse NaN, while an infinite force passes.
        if (actors[0] == actors[1] || !dynamic || !(maxForce >= 0.0F) || !(maxTorque >= 0.0F))
            return false;
        for (int side = 0; side < 2; ++side)
            if (!Finite(localAnchor[side]) || !Finite(localAxis[side]) || !Finite(localNormal[side]) ||
                SqrMagnitude(localAxis[side]) < 1e-10F)
                return false;
        // The order of the two distances matters just when both limits are enabled.
        if (type == kDistanceJoint)
            return NonNegative(minDistance) && NonNegative(maxDistance) && NonNegative(spring.spring) &&
                   NonNegative(spring.damper) &&
                   ((flags & (kDistanceMaxEnabled | kDistanceMinEnabled)) !=
                        (kDistanceMaxEnabled | kDistanceMinEnabled) ||
                    maxDistance >= minDistance);
        if (type == kD6Joint)
            return NonNegative(linearLimit.value) && NonNegative(swing1Limit.value) && NonNegative(swing2Limit.value) &&
                   std::isfinite(twistLimitLow.value) && std::isfinite(twistLimitHigh.value);
        return type == kRevoluteJoint || type == kFixedJoint;
    }

    BulletJoint::BulletJoint(BulletScene& scene, const JointDesc& desc)
        : m_Scene(scene), m_Desc(desc), m_State(kJointSimulating), m_BreakingImpulse(0.0F)
    {
        userData = desc.userData;
        Build();
    }

    BulletJoint::~BulletJoint() { RemoveConstraint(); }

    void BulletJoint::RemoveConstraint()
    {
        if (m_Constraint == nullptr)
            return;
        // The world holds a bare pointer to the constraint, so it has to let go before the
        // constraint is destroyed.
        m_Scene.GetWorld().removeConstraint(m_Constraint.get());
        m_Constraint.reset();
    }

    void BulletJoint::Build()
    {
        RemoveConstraint();
        btRigidBody& body0 = BodyOf(m_Desc.actors[0]);
        btRigidBody& body1 = BodyOf(m_Desc.actors[1]);
        if (m_Desc.type == kRevoluteJoint)
        {
            auto hinge = std::make_unique<btHingeConstraint>(body0, body1, Frame(m_Desc, 0), Frame(m_Desc, 1));
            if (m_Desc.flags & kRevoluteLimitEnabled)
                hinge->setLimit(m_Desc.limitLow.value, m_Desc.limitHigh.value, kLimitSoftness, kLimitBias,
                                1.0F - std::fmax(m_Desc.limitLow.restitution, m_Desc.limitHigh.restitution));
            m_Constraint = std::move(hinge);
        }
        else if (m_Desc.type == kDistanceJoint)
        {
            // A distance joint needs the anchors alone; taken from Frame they are relative to the
            // centres of mass, as Measure expects.
            auto distance = std::make_unique<BulletDistanceConstraint>(body0, body1, Frame(m_Desc, 0).getOrigin(),
                                                                       Frame(m_Desc, 1).getOrigin());
            // PullSpring tests the same condition. The two have to agree, or a limit would be held
            // twice or not at all: with the spring flag set but a spring of 0, the limits stay
            // hard.
            bool soft = (m_Desc.flags & kDistanceSpringEnabled) != 0 && m_Desc.spring.spring > 0.0F;
            distance->SetLimits(m_Desc.minDistance, !soft && (m_Desc.flags & kDistanceMinEnabled) != 0,
                                m_Desc.maxDistance, !soft && (m_Desc.flags & kDistanceMaxEnabled) != 0);
            m_Constraint = std::move(distance);
        }
        else if (m_Desc.type == kD6Joint)
            m_Constraint = MakeD6(body0, body1, m_Desc);
        else
            m_Constraint = std::make_unique<btFixedConstraint>(body0, body1, Frame(m_Desc, 0), Frame(m_Desc, 1));
        // Sleeping bodies would not react to a new or changed constraint until something else woke
        // them.
        body0.activate(true);
        body1.activate(true);
        // The true switches off collision between the two jointed bodies.
        m_Scene.GetWorld().addConstraint(m_Constraint.get(), true);
    }

    bool BulletJoint::loadFromDesc(const JointDesc& desc)
    {
        // Type and actors are fixed for the life of the joint, and a broken or unbound one cannot
        // be revived this way. A refusal changes nothing.
        if (!desc.IsValid() || desc.type != m_Desc.type || desc.actors[0] != m_Desc.actors[0] ||
            desc.actors[1] != m_Desc.actors[1] || m_State != kJointSimulating)
            return false;
        m_Desc = desc;
        userData = desc.userData;
        Build();
        return true;
    }

    void BulletJoint::setBreakable(float maxForce, float maxTorque)
    {
        // Negative values and NaN fail the test and keep the old limits. New ones take effect at
        // the next PrepareStep, without a rebuild.
        if (maxForce >= 0.0F && maxTorque >= 0.0F)
        {
            m_Desc.maxForce = maxForce;
            m_Desc.maxTorque = maxTorque;
        }
    }

    void BulletJoint::Unbind()
    {
        RemoveConstraint();
        // With the actors forgotten, a later Build would tie the world to itself; the state set
        // below makes loadFromDesc and RefreshDrives refuse before that.
        m_Desc.actors[0] = m_Desc.actors[1] = nullptr;
        m_State = kJointUnbound;
    }

    // Bullet breaks a constraint when one of its rows needs an impulse above the threshold: the limit
    // per step is the smaller of the force and torque limits times the step.
    void BulletJoint::PrepareStep(float step)
    {
        if (m_Constraint == nullptr)
            return;
        float limit = std::fmin(m_Desc.maxForce, m_Desc.maxTorque);
        // With a force limit of 600, a torque limit of 900 and a step of 1/60, the threshold is
        // 600 / 60 = 10. An empty step gets no limit, as a threshold of 0 would break the joint at
        // once.
        m_Constraint->setBreakingImpulseThreshold(limit >= FLT_MAX || step <= 0.0F ? SIMD_INFINITY : limit * step);
        // Has to follow the line above, because PullSpring may replace the threshold with the
        // impulse that broke the joint.
        if (m_Desc.type == kDistanceJoint)
            PullSpring(step);
        if (m_Desc.type != kRevoluteJoint)
            return;
        // The motor drives toward its speed with at most its force over the step.
        btHingeConstraint& hinge = static_cast<btHingeConstraint&>(*m_Constraint);
        // Bullet's hinge motor takes a largest impulse, hence the force times the step.
        hinge.enableAngularMotor((m_Desc.flags & kRevoluteMotorEnabled) != 0, m_Desc.motor.velTarget,
                                 m_Desc.motor.maxForce * step);
        // Bullet's hinge has no spring: its torque is applied to the two bodies for the step.
        if ((m_Desc.flags & kRevoluteSpringEnabled) == 0)
            return;
        // With a spring of 10, a target of 0.5, an angle of 0.7, a damper of 2 and a speed of 1,
        // the torque is -10 * 0.2 - 2 * 1 = -4.
        float torque =
            -m_Desc.spring.spring * (getAngle() - m_Desc.spring.targetValue) - m_Desc.spring.damper * getVelocity();
        btVector3 axis =
            hinge.getRigidBodyA().getWorldTransform().getBasis() * hinge.getAFrame().getBasis().getColumn(2);
        // Equal and opposite torques leave the pair's total angular momentum unchanged.
        hinge.getRigidBodyA().applyTorque(axis * torque);
        hinge.getRigidBodyB().applyTorque(-axis * torque);
        hinge.getRigidBodyA().activate();
    }

    // A spring distance joint's limits are soft: outside them the spring and damper pull the anchors
    // back with a force applied for the step, and a force above the joint's limit breaks it.
    void BulletJoint::PullSpring(float step)
    {
        if ((m_Desc.flags & kDistanceSpringEnabled) == 0 || !(m_Desc.spring.spring > 0.0F))
            return;
        btVector3 a, b;
        btScalar rate;
        static_cast<BulletDistanceConstraint&>(*m_Constraint).Measure(a, b, rate);
        btScalar length = (b - a).length();
        // Signed: a length of 3.5 against a maximum of 3 gives 0.5, and 0.8 against a minimum of 1
        // gives -0.2. Between the limits it stays 0 and the damper rests too.
        float excess = 0.0F;
        if ((m_Desc.flags & kDistanceMaxEnabled) != 0 && length > m_Desc.maxDistance)
            excess = length - m_Desc.maxDistance;
        else if ((m_Desc.flags & kDistanceMinEnabled) != 0 && length < m_Desc.minDistance)
            excess = length - m_Desc.minDistance;
        if (excess == 0.0F || length <= SIMD_EPSILON)
            return;
        // A positive force pulls the anchors together. With a spring of 100, an excess of 0.5, a
        // damper of 5 and a rate of 2 it is 50 + 10 = 60.
        float force = m_Desc.spring.spring * excess + m_Desc.spring.damper * rate;
        if (std::fabs(force) > m_Desc.maxForce && step > 0.0F)
        {
            // Imitates Bullet's own break, which disables the constraint, so TakeBreak needs no
            // second path. The threshold carries the impulse to it: a force of 60 over 1/60 is
            // stored as 1. No force is applied in this step.
            m_Constraint->setBreakingImpulseThreshold(std::fabs(force) * step);
            m_Constraint->setEnabled(false);
            return;
        }
        btVector3 pull = (b - a) / length * force;
        btRigidBody& bodyA = m_Constraint->getRigidBodyA();
        btRigidBody& bodyB = m_Constraint->getRigidBodyB();
        // The second argument is the arm from the centre of mass, so a pull away from the centre
        // also turns the body.
        bodyA.applyForce(pull, a - bodyA.getCenterOfMassPosition());
        bodyB.applyForce(-pull, b - bodyB.getCenterOfMassPosition());
        bodyA.activate();
        bodyB.activate();
    }

    void BulletJoint::setDrivePosition(const Vector3f& position)
    {
        m_Desc.drivePosition = position;
        RefreshDrives();
    }

    void BulletJoint::setDriveOrientation(const Quaternionf& orientation)
    {
        m_Desc.driveOrientation = orientation;
        RefreshDrives();
    }

    void BulletJoint::setDriveLinearVelocity(const Vector3f& velocity)
    {
        m_Desc.driveLinearVelocity = velocity;
        RefreshDrives();
    }

    void BulletJoint::setDriveAngularVelocity(const Vector3f& velocity)
    {
        m_Desc.driveAngularVelocity = velocity;
        RefreshDrives();
    }

    void BulletJoint::RefreshDrives()
    {
        // A new drive value means a whole new constraint, which also wakes both bodies. For other
        // joint types, and after a break or unbinding, the value is stored without effect.
        if (m_Desc.type == kD6Joint && m_State == kJointSimulating)
            Build();
    }

    bool BulletJoint::TakeBreak()
    {
        // A disabled constraint is the sign of a break. The state changes below, so a break is
        // reported as true once.
        if (m_Constraint == nullptr || m_State != kJointSimulating || m_Constraint->isEnabled())
            return false;
        // Read before RemoveConstraint destroys the constraint. After a break by Bullet this is
        // the threshold set in PrepareStep; after one by PullSpring it is the impulse of the
        // spring force.
        m_BreakingImpulse = m_Constraint->getBreakingImpulseThreshold();
        RemoveConstraint();
        m_State = kJointBroken;
        return true;
    }

    float BulletJoint::getAngle() const
    {
        // Joints without a hinge, broken and unbound ones included, report 0, which cannot be told
        // from a real angle of 0.
        if (m_Constraint == nullptr || m_Desc.type != kRevoluteJoint)
            return 0.0F;
        return static_cast<btHingeConstraint&>(*m_Constraint).getHingeAngle();
    }

    float BulletJoint::getVelocity() const
    {
        if (m_Constraint == nullptr || m_Desc.type != kRevoluteJoint)
            return 0.0F;
        btHingeConstraint& hinge = static_cast<btHingeConstraint&>(*m_Constraint);
        btVector3 axis =
            hinge.getRigidBodyA().getWorldTransform().getBasis() * hinge.getAFrame().getBasis().getColumn(2);
        // Speed of A relative to B about the hinge axis: turning at 3 and 1 gives 2. It uses the
        // axis along which PrepareStep applies its torque to A, so the damper term there opposes
        // this motion.
        btVector3 relative = hinge.getRigidBodyA().getAngularVelocity() - hinge.getRigidBodyB().getAngularVelocity();
        return relative.dot(axis);
    }
} // namespace physicskit
