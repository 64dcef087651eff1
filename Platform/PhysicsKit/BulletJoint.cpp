#include "Platform/PhysicsKit/BulletKit.h"
#include <cmath>

namespace physicskit
{
    namespace
    {
        // Bullet's hinge limit: the share of the range that is soft, the error correction and the
        // bounce-back.
        const float kLimitSoftness = 0.9F, kLimitBias = 0.3F;

        bool Finite(const Vector3f& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

        // The joint frame on one side: z along the axis, x along the normal, at the anchor; for an actor
        // in its mass frame, which is Bullet's body frame.
        btTransform Frame(const JointDesc& desc, int side)
        {
            Vector3f axis = Normalize(desc.localAxis[side]);
            Vector3f normal = desc.localNormal[side] - axis * Dot(axis, desc.localNormal[side]);
            normal = SqrMagnitude(normal) > 1e-10F ? Normalize(normal) : OrthoNormalVectorFast(axis);
            Vector3f third = Cross(axis, normal);
            btMatrix3x3 basis(normal.x, third.x, axis.x, normal.y, third.y, axis.y, normal.z, third.z, axis.z);
            btTransform frame(basis, ToBt(desc.localAnchor[side]));
            if (Actor* actor = desc.actors[side])
            {
                Pose mass;
                mass.p = actor->getCMassLocalPosition();
                mass.q = actor->getCMassLocalOrientation();
                frame = ToBt(Inverse(mass)) * frame;
            }
            return frame;
        }

        btRigidBody& BodyOf(Actor* actor)
        {
            return actor != nullptr ? static_cast<BulletActor*>(actor)->GetBody() : btTypedConstraint::getFixedBody();
        }
    }

    bool JointDesc::IsValid() const
    {
        if (actors[0] == nullptr || actors[0] == actors[1] || !actors[0]->isDynamic() || !(maxForce >= 0.0F) ||
            !(maxTorque >= 0.0F))
            return false;
        for (int side = 0; side < 2; ++side)
            if (!Finite(localAnchor[side]) || !Finite(localAxis[side]) || !Finite(localNormal[side]) ||
                SqrMagnitude(localAxis[side]) < 1e-10F)
                return false;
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
        else
            m_Constraint = std::make_unique<btFixedConstraint>(body0, body1, Frame(m_Desc, 0), Frame(m_Desc, 1));
        body0.activate(true);
        body1.activate(true);
        m_Scene.GetWorld().addConstraint(m_Constraint.get(), true);
    }

    bool BulletJoint::loadFromDesc(const JointDesc& desc)
    {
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
        if (maxForce >= 0.0F && maxTorque >= 0.0F)
        {
            m_Desc.maxForce = maxForce;
            m_Desc.maxTorque = maxTorque;
        }
    }

    void BulletJoint::Unbind()
    {
        RemoveConstraint();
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
        m_Constraint->setBreakingImpulseThreshold(limit >= FLT_MAX || step <= 0.0F ? SIMD_INFINITY : limit * step);
        if (m_Desc.type != kRevoluteJoint)
            return;
        // The motor drives toward its speed with at most its force over the step.
        btHingeConstraint& hinge = static_cast<btHingeConstraint&>(*m_Constraint);
        hinge.enableAngularMotor((m_Desc.flags & kRevoluteMotorEnabled) != 0, m_Desc.motor.velTarget,
                                 m_Desc.motor.maxForce * step);
        // Bullet's hinge has no spring: its torque is applied to the two bodies for the step.
        if ((m_Desc.flags & kRevoluteSpringEnabled) == 0)
            return;
        float torque =
            -m_Desc.spring.spring * (getAngle() - m_Desc.spring.targetValue) - m_Desc.spring.damper * getVelocity();
        btVector3 axis =
            hinge.getRigidBodyA().getWorldTransform().getBasis() * hinge.getAFrame().getBasis().getColumn(2);
        hinge.getRigidBodyA().applyTorque(axis * torque);
        hinge.getRigidBodyB().applyTorque(-axis * torque);
        hinge.getRigidBodyA().activate();
    }

    bool BulletJoint::TakeBreak()
    {
        if (m_Constraint == nullptr || m_State != kJointSimulating || m_Constraint->isEnabled())
            return false;
        m_BreakingImpulse = m_Constraint->getBreakingImpulseThreshold();
        RemoveConstraint();
        m_State = kJointBroken;
        return true;
    }

    float BulletJoint::getAngle() const
    {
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
        btVector3 relative = hinge.getRigidBodyA().getAngularVelocity() - hinge.getRigidBodyB().getAngularVelocity();
        return relative.dot(axis);
    }
} // namespace physicskit
