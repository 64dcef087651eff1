/*
 * Holds two anchor points within a distance range by giving Bullet's solver a single one-sided row
 * while a hard limit is reached. The solver first asks getInfo1 whether a row is needed and then
 * getInfo2 for its contents; both take the anchors from Measure, so they judge the same length.
 */
#include "Platform/PhysicsKit/BulletDistanceConstraint.h"
#include <cmath>

namespace physicskit
{
    namespace
    {
        void Put(btScalar* row, const btVector3& v)
        {
            row[0] = v.x();
            row[1] = v.y();
            row[2] = v.z();
        }
    }

    // Both limits start switched off, so no row is made until SetLimits turns one on.
    BulletDistanceConstraint::BulletDistanceConstraint(btRigidBody& bodyA, btRigidBody& bodyB, const btVector3& pivotA,
                                                       const btVector3& pivotB)
        : btTypedConstraint(POINT2POINT_CONSTRAINT_TYPE, bodyA, bodyB), m_PivotA(pivotA), m_PivotB(pivotB),
          m_Minimum(0.0F), m_Maximum(0.0F), m_HardMinimum(false), m_HardMaximum(false)
    {
    }

    void BulletDistanceConstraint::SetLimits(float minimum, bool hardMinimum, float maximum, bool hardMaximum)
    {
        m_Minimum = minimum;
        m_Maximum = maximum;
        m_HardMinimum = hardMinimum;
        m_HardMaximum = hardMaximum;
    }

    void BulletDistanceConstraint::Measure(btVector3& worldA, btVector3& worldB, btScalar& rate) const
    {
        worldA = m_rbA.getCenterOfMassTransform() * m_PivotA;
        worldB = m_rbB.getCenterOfMassTransform() * m_PivotB;
        btVector3 line = worldB - worldA;
        btScalar length = line.length();
        btVector3 direction = length > SIMD_EPSILON ? line / length : btVector3(0, 1, 0);
        // getVelocityInLocalPoint takes an offset from the centre of mass in world axes, hence the
        // subtraction. The rate is positive while the anchors part: with A at rest and B leaving
        // at 2 it is 2.
        rate = direction.dot(m_rbB.getVelocityInLocalPoint(worldB - m_rbB.getCenterOfMassPosition()) -
                             m_rbA.getVelocityInLocalPoint(worldA - m_rbA.getCenterOfMassPosition()));
    }

    void BulletDistanceConstraint::getInfo1(btConstraintInfo1* info)
    {
        btVector3 a, b;
        btScalar rate;
        Measure(a, b, rate);
        btScalar length = (b - a).length();
        // With hard limits 1 and 3, a length of 2 needs no row, while 3.2 or 0.9 needs one.
        bool active = (m_HardMaximum && length >= m_Maximum) || (m_HardMinimum && length <= m_Minimum);
        info->m_numConstraintRows = active ? 1 : 0;
        info->nub = active ? 5 : 6;
    }

    // Along the unit line d from A to B the row's velocity is minus the distance's rate, so an error of
    // (distance - limit) drives the distance back to the limit; a positive impulse pulls A and B
    // together, a negative one pushes them apart.
    void BulletDistanceConstraint::getInfo2(btConstraintInfo2* info)
    {
        btVector3 a, b;
        btScalar rate;
        Measure(a, b, rate);
        btVector3 line = b - a;
        btScalar length = line.length();
        btVector3 d = length > SIMD_EPSILON ? line / length : btVector3(0, 1, 0);
        btVector3 armA = a - m_rbA.getCenterOfMassPosition();
        btVector3 armB = b - m_rbB.getCenterOfMassPosition();
        Put(info->m_J1linearAxis, d);
        Put(info->m_J1angularAxis, armA.cross(d));
        Put(info->m_J2linearAxis, -d);
        Put(info->m_J2angularAxis, -armB.cross(d));
        bool stretched = m_HardMaximum && length >= m_Maximum;
        // A row exists just when a limit is reached, so if it is not the maximum it is the
        // minimum. At 60 steps per second, an erp of 0.2, a limit of 3 and a length of 3.1, the
        // error below is 60 * 0.2 * 0.1 = 1.2.
        btScalar limit = stretched ? m_Maximum : m_Minimum;
        info->m_constraintError[0] = info->fps * info->erp * (length - limit);
        // One-sided bounds let the maximum act like a rope that cannot push, and the minimum like
        // a stop that cannot pull.
        info->m_lowerLimit[0] = stretched ? 0.0F : -SIMD_INFINITY;
        info->m_upperLimit[0] = stretched ? SIMD_INFINITY : 0.0F;
    }
} // namespace physicskit
