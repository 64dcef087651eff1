#pragma once
// Included only by the kit's own sources.
#include <btBulletDynamicsCommon.h>

namespace physicskit
{
    // Keeps the distance between a point on each body within [minimum, maximum] with one row along
    // the line between them. A side whose limit is soft (held by a spring instead) or off adds no row.
    class BulletDistanceConstraint final : public btTypedConstraint
    {
    public:
        BulletDistanceConstraint(btRigidBody& bodyA, btRigidBody& bodyB, const btVector3& pivotA,
                                 const btVector3& pivotB);
        void SetLimits(float minimum, bool hardMinimum, float maximum, bool hardMaximum);
        // World anchors, and the rate at which their distance grows.
        void Measure(btVector3& worldA, btVector3& worldB, btScalar& rate) const;

        void getInfo1(btConstraintInfo1* info) override;
        void getInfo2(btConstraintInfo2* info) override;
        void setParam(int, btScalar, int) override {}
        btScalar getParam(int, int) const override { return 0.0F; }

    private:
        btVector3 m_PivotA;
        btVector3 m_PivotB;
        float m_Minimum;
        float m_Maximum;
        bool m_HardMinimum;
        bool m_HardMaximum;
    };
} // namespace physicskit
