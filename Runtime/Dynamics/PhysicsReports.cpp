/*
 * Copies what the kit reports into queues owned by the physics manager and sends no message
 * itself, because the kit is still reporting. Components are found through the userData of shapes,
 * actors and joints.
 */
#include "Runtime/Dynamics/PhysicsReports.h"
#include "Platform/PhysicsKit/Actor.h"
#include "Runtime/Dynamics/Joint.h"

namespace
{
    Collider* ColliderOf(const physicskit::Shape* shape)
    {
        return shape != nullptr ? static_cast<Collider*>(shape->userData) : nullptr;
    }

    // An actor may carry several shapes; the first one's collider speaks for the whole side.
    Collider* FirstCollider(const physicskit::Actor& actor)
    {
        return actor.getNbShapes() > 0 ? ColliderOf(actor.getShapes()[0]) : nullptr;
    }

    // Anything not dynamic counts as standing still.
    Vector3f VelocityOf(const physicskit::Actor& actor)
    {
        return actor.isDynamic() ? actor.getLinearVelocity() : Vector3f();
    }
}

void TriggerMessage::onTrigger(physicskit::Shape& triggerShape, physicskit::Shape& otherShape, uint32_t status)
{
    m_Queue.push_back(TriggerRecord { status, ColliderOf(&triggerShape), ColliderOf(&otherShape) });
}

void ContactMessage::onContactNotify(const physicskit::ContactPair& pair, uint32_t events)
{
    // Added empty and filled in place, which avoids copying the points vector.
    m_Queue.emplace_back();
    Collision& record = m_Queue.back();
    record.events = events;
    record.flipped = 0;
    for (int side = 0; side < 2; ++side)
    {
        record.rigidbodies[side] = static_cast<Rigidbody*>(pair.actors[side]->userData);
        record.colliders[side] = FirstCollider(*pair.actors[side]);
    }
    record.normalForce = pair.sumNormalForce;
    record.frictionForce = pair.sumFrictionForce;
    // Side 0 minus side 1: 3 along x against a static actor stays 3.
    record.relativeVelocity = VelocityOf(*pair.actors[0]) - VelocityOf(*pair.actors[1]);
    for (const physicskit::ContactPoint& point : *pair.points)
        record.points.push_back(
            ContactPointRecord { ColliderOf(point.shape0), ColliderOf(point.shape1), point.point, point.normal });
}

bool BrokenJointMessage::onJointBreak(float breakingImpulse, physicskit::Joint& brokenJoint)
{
    Joint* joint = static_cast<Joint*>(brokenJoint.userData);
    if (joint == nullptr)
        return true;
    // The component lets go of the broken kit joint now, before its message is delivered.
    joint->ForgetBrokenKitJoint();
    m_Queue.push_back(JointBreakRecord { breakingImpulse, joint->GetInstanceID() });
    return true;
}
