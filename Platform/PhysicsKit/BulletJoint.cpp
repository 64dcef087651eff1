#include "Platform/PhysicsKit/BulletKit.h"
#include <cmath>

namespace physicskit
{
    namespace
    {
        const int kHingeAxis = 3; // the first angular axis of the constraint
        const float kFreeLow = 1.0F, kFreeHigh = -1.0F; // a lower limit above the upper frees the axis

        bool Finite(const Vector3f& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

        // The joint frame on one side: x along the axis, y along the normal, at the anchor; for an actor
        // in its mass frame, which is Bullet's body frame.
        btTransform Frame(const JointDesc& desc, int side)
        {
            Vector3f axis = Normalize(desc.localAxis[side]);
            Vector3f normal = desc.localNormal[side] - axis * Dot(axis, desc.localNormal[side]);
            normal = SqrMagnitude(normal) > 1e-10F ? Normalize(normal) : OrthoNormalVectorFast(axis);
            Vector3f third = Cross(axis, normal);
            btMatrix3x3 basis(axis.x, normal.x, third.x, axis.y, normal.y, third.y, axis.z, normal.z, third.z);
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
        m_Constraint =
            std::make_unique<btGeneric6DofSpring2Constraint>(BodyOf(m_Desc.actors[0]), BodyOf(m_Desc.actors[1]),
                                                             Frame(m_Desc, 0), Frame(m_Desc, 1), RO_XYZ);
        btGeneric6DofSpring2Constraint& c = *m_Constraint;
        c.setLinearLowerLimit(btVector3(0, 0, 0));
        c.setLinearUpperLimit(btVector3(0, 0, 0));
        c.setAngularLowerLimit(btVector3(0, 0, 0));
        c.setAngularUpperLimit(btVector3(0, 0, 0));
        if (m_Desc.type == kRevoluteJoint)
        {
            bool limited = (m_Desc.flags & kRevoluteLimitEnabled) != 0;
            c.setLimit(kHingeAxis, limited ? m_Desc.limitLow.value : kFreeLow,
                       limited ? m_Desc.limitHigh.value : kFreeHigh);
            c.setBounce(kHingeAxis, std::fmax(m_Desc.limitLow.restitution, m_Desc.limitHigh.restitution));
            bool sprung = (m_Desc.flags & kRevoluteSpringEnabled) != 0;
            c.enableSpring(kHingeAxis, sprung);
            if (sprung)
            {
                c.setStiffness(kHingeAxis, m_Desc.spring.spring);
                c.setDamping(kHingeAxis, m_Desc.spring.damper);
                c.setEquilibriumPoint(kHingeAxis, m_Desc.spring.targetValue);
            }
            bool driven = (m_Desc.flags & kRevoluteMotorEnabled) != 0;
            c.enableMotor(kHingeAxis, driven);
            if (driven)
            {
                c.setTargetVelocity(kHingeAxis, m_Desc.motor.velTarget);
                c.setMaxMotorForce(kHingeAxis, m_Desc.motor.maxForce);
            }
        }
        for (int side = 0; side < 2; ++side)
            if (m_Desc.actors[side] != nullptr)
                BodyOf(m_Desc.actors[side]).activate(true);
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
        if (m_Constraint == nullptr)
            return 0.0F;
        m_Constraint->calculateTransforms();
        return m_Constraint->getAngle(0);
    }

    float BulletJoint::getVelocity() const
    {
        if (m_Constraint == nullptr)
            return 0.0F;
        m_Constraint->calculateTransforms();
        btVector3 axis = m_Constraint->getAxis(0);
        btVector3 relative =
            BodyOf(m_Desc.actors[1]).getAngularVelocity() - BodyOf(m_Desc.actors[0]).getAngularVelocity();
        return relative.dot(axis);
    }
} // namespace physicskit
