#pragma once
#include "Platform/PhysicsKit/Joint.h"
#include "Runtime/Utilities/LinkedList.h"
#include <cstdint>
#include <vector>

class Collider;
class Rigidbody;

// One trigger report, kept until the step's messages go out.
struct TriggerRecord
{
    uint32_t status; // the kit's kTriggerOnEnter, kTriggerOnLeave or kTriggerOnStay
    Collider* trigger;
    Collider* other;
};

struct ContactPointRecord
{
    Collider* thisCollider; // the pair's first shape's collider
    Collider* otherCollider; // null when the kit marks that shape released
    Vector3f point;
    Vector3f normal;
};

// The data of the collision messages.
struct Collision
{
    uint32_t events; // the kit's pair events: 2 start touch, 4 end touch, 8 touch
    uint8_t flipped; // 0 while delivered to side A, 1 to side B
    Rigidbody* rigidbodies[2];
    Collider* colliders[2];
    Vector3f normalForce;
    Vector3f frictionForce;
    Vector3f relativeVelocity;
    std::vector<ContactPointRecord> points;
};

struct JointBreakRecord
{
    float impulse;
    int joint; // the joint component's instance ID: its message may destroy anything
};

// The pose of an interpolated body before the last fixed step.
struct InterpolationRecord
{
    explicit InterpolationRecord(Rigidbody* body) : node(this), rigidbody(body) {}
    ListNode<InterpolationRecord> node;
    Vector3f position;
    Quaternionf rotation;
    Rigidbody* rigidbody;
    bool disabled = true; // teleported since the last step
};

// Fill the step's queues while the kit reports, inside fetchResults.
class TriggerMessage : public physicskit::UserTriggerReport
{
public:
    explicit TriggerMessage(std::vector<TriggerRecord>& queue) : m_Queue(queue) {}
    void onTrigger(physicskit::Shape& triggerShape, physicskit::Shape& otherShape, uint32_t status) override;

private:
    std::vector<TriggerRecord>& m_Queue;
};

class ContactMessage : public physicskit::UserContactReport
{
public:
    explicit ContactMessage(std::vector<Collision>& queue) : m_Queue(queue) {}
    void onContactNotify(const physicskit::ContactPair& pair, uint32_t events) override;

private:
    std::vector<Collision>& m_Queue;
};

class BrokenJointMessage : public physicskit::UserNotify
{
public:
    explicit BrokenJointMessage(std::vector<JointBreakRecord>& queue) : m_Queue(queue) {}
    bool onJointBreak(float breakingImpulse, physicskit::Joint& brokenJoint) override;

private:
    std::vector<JointBreakRecord>& m_Queue;
};
