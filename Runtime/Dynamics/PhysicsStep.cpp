/*
 * Runs a fixed step in order: remember where interpolated bodies start, simulate, copy the kit's
 * poses to the transforms, then send the messages queued during fetchResults. Between steps
 * Interpolate changes only the transforms, and ResetInterpolations puts the kit's poses back
 * before the next fixed updates. The actors keep the simulated poses throughout, so transform
 * messages are off while poses are written, or the colliders would react to the manager's own
 * changes.
 */
#include "Platform/PhysicsKit/Actor.h"
#include "Platform/PhysicsKit/Scene.h"
#include "Runtime/Dynamics/CharacterController.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/Joint.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include <algorithm>
#include <cmath>

// The fixed step and what runs around it: interpolation between steps, the paused step and the
// messages of the kit's reports.
namespace
{
    const float kSmallAngularVelocity = 0.00001F;

    // Builds the rotation made in the given time, using half the angle as quaternions require. At
    // speed 2 for 0.02 seconds half is 0.02, a turn of 0.04 radians. Very small speeds return
    // early, which also avoids dividing by zero.
    Quaternionf TurnBy(const Vector3f& angularVelocity, float seconds)
    {
        float speed = Magnitude(angularVelocity);
        if (speed <= kSmallAngularVelocity)
            return Quaternionf();
        float half = speed * seconds * 0.5F;
        Vector3f axis = angularVelocity / speed * std::sin(half);
        return Normalize(Quaternionf(axis.x, axis.y, axis.z, std::cos(half)));
    }

    // Any status other than enter or leave is taken as stay.
    const MessageIdentifier& TriggerMessageFor(uint32_t status)
    {
        if (status == physicskit::kTriggerOnEnter)
            return kTriggerEnter;
        return status == physicskit::kTriggerOnLeave ? kTriggerExit : kTriggerStay;
    }

    // A side of a contact goes to its rigid body, or its collider when it has none.
    void SendToSide(Collision& record, int side, const MessageIdentifier& message)
    {
        // Both sides share one record, so this must be set before each send for the receiver to
        // know which side it is.
        record.flipped = uint8_t(side);
        MessageData data = MessageData::Pointer(kMessageCollision, &record);
        if (Rigidbody* body = record.rigidbodies[side])
            body->SendMessageAny(message, data);
        else if (Collider* collider = record.colliders[side])
            collider->SendMessageAny(message, data);
    }
}

void PhysicsManager::FixedUpdate()
{
    physicskit::Scene* scene = GetDynamicsScene();
    if (scene == nullptr)
        return;
    // Has to run before simulate, while the actors still hold the previous step's result. Bodies
    // in other modes need no stored pose, but their records are enabled again too.
    for (List<InterpolationRecord>::iterator it = m_InterpolatedBodies.begin(); it != m_InterpolatedBodies.end(); ++it)
    {
        InterpolationRecord& record = *it->GetData();
        record.disabled = false;
        if (record.rigidbody->GetInterpolationMode() == Rigidbody::kInterpolate)
        {
            record.position = record.rigidbody->GetActor()->getGlobalPosition();
            record.rotation = record.rigidbody->GetActor()->getGlobalOrientationQuat();
        }
    }
    scene->simulate(GetTimeManager().GetFixedDeltaTime());
    scene->flushStream();
    scene->fetchResults();
    // Written before any message goes out, so handlers see the transforms of this step.
    WriteBackPoses();
    // Handlers may destroy objects while the queues still hold plain pointers to colliders and
    // bodies, so immediate destruction stays off until the queues are empty.
    Object::SetDisableImmediateDestruction(true);
    DeliverTriggers();
    DeliverContacts();
    DeliverJointBreaks();
    Object::SetDisableImmediateDestruction(false);
}

void PhysicsManager::WriteBackPoses()
{
    SetTransformMessageEnabled(false);
    // Goes through the depths upwards. A child written before its parent would be carried away
    // from its simulated pose by the parent's later write.
    for (List<Rigidbody>& list : m_DepthLists)
        for (List<Rigidbody>::iterator it = list.begin(); it != list.end(); ++it)
        {
            Rigidbody& body = *it->GetData();
            physicskit::Actor* actor = body.GetActor();
            if (actor == nullptr || actor->isSleeping() || body.IsTransformDriven())
                continue;
            physicskit::Pose pose = actor->getGlobalPose();
            body.GetTransform().SetPositionAndRotation(pose.p, pose.q);
        }
    SetTransformMessageEnabled(true);
}

void PhysicsManager::DeliverTriggers()
{
    for (TriggerRecord& record : m_Triggers)
    {
        if (record.trigger == nullptr || record.other == nullptr)
            continue;
        const MessageIdentifier& message = TriggerMessageFor(record.status);
        // Each side is told about the other's collider. The trigger's collider gets its message
        // itself, while the other side's goes to the attached rigid body if there is one.
        MessageData toTrigger = MessageData::Pointer(kMessageCollider, record.other);
        record.trigger->SendMessageAny(message, toTrigger);
        MessageData toOther = MessageData::Pointer(kMessageCollider, record.trigger);
        if (Rigidbody* body = record.other->GetAttachedRigidbody())
            body->SendMessageAny(message, toOther);
        else
            record.other->SendMessageAny(message, toOther);
    }
    m_Triggers.clear();
}

void PhysicsManager::DeliverContacts()
{
    static const struct
    {
        uint32_t event;
        const MessageIdentifier* message;
    } kEvents[] = { { physicskit::kNotifyOnStartTouch, &kCollisionEnter },
                    { physicskit::kNotifyOnEndTouch, &kCollisionExit },
                    { physicskit::kNotifyOnTouch, &kCollisionStay } };
    // One record can carry several events, sent in the table's order. Events 10, which is 2 + 8,
    // sends enter to both sides and then stay to both.
    for (Collision& record : m_Contacts)
        for (const auto& event : kEvents)
            if (record.events & event.event)
            {
                SendToSide(record, 0, *event.message);
                SendToSide(record, 1, *event.message);
            }
    m_Contacts.clear();
}

// The broken joint's component goes right after its message, also on an inactive game object.
void PhysicsManager::DeliverJointBreaks()
{
    for (const JointBreakRecord& record : m_JointBreaks)
    {
        Joint* joint = dynamic_object_cast<Joint>(FindLoadedObjectByInstanceID(record.joint));
        if (joint != nullptr && joint->IsActive())
        {
            MessageData impulse = MessageData::Float(record.impulse);
            joint->GetGameObject().SendMessageAny(kJointBreak, impulse);
        }
        // Looked up a second time because the message's handlers may have destroyed the joint,
        // leaving the first pointer stale.
        joint = dynamic_object_cast<Joint>(FindLoadedObjectByInstanceID(record.joint));
        if (joint != nullptr && joint->GetGameObjectPtr() != nullptr)
        {
            // Lifted for this one call and set again at once, since the handlers of the remaining
            // records still need the protection.
            Object::SetDisableImmediateDestruction(false);
            DestroyObjectImmediately(joint);
            Object::SetDisableImmediateDestruction(true);
        }
    }
    m_JointBreaks.clear();
}

void PhysicsManager::Interpolate()
{
    if (GetDynamicsScene() == nullptr)
        return;
    const TimeManager& time = GetTimeManager();
    float dt = float(time.GetCurTime()) - float(time.GetFixedTime());
    // The fraction of a step passed since the last one. With a step of 0.02 and dt 0.005, t is
    // 0.25, a quarter of the way from the stored pose to the actor's; the shown pose thus trails
    // the simulation.
    float t = std::clamp(dt / time.GetFixedDeltaTime(), 0.0F, 1.0F);
    SetTransformMessageEnabled(false);
    for (List<InterpolationRecord>::iterator it = m_InterpolatedBodies.begin(); it != m_InterpolatedBodies.end(); ++it)
    {
        InterpolationRecord& record = *it->GetData();
        physicskit::Actor* actor = record.rigidbody->GetActor();
        // A teleported body would otherwise be drawn sliding from its old place.
        if (record.disabled || actor == nullptr || actor->isSleeping())
            continue;
        Vector3f position = actor->getGlobalPosition();
        Quaternionf rotation = actor->getGlobalOrientationQuat();
        if (record.rigidbody->GetInterpolationMode() == Rigidbody::kInterpolate)
        {
            position = Lerp(record.position, position, t);
            rotation = Slerp(record.rotation, rotation, t);
        }
        else
        {
            // Extrapolates from the latest pose with the current velocities: 10 units a second and
            // dt 0.005 moves it 0.05 ahead.
            position = position + actor->getLinearVelocity() * dt;
            rotation = TurnBy(actor->getAngularVelocity(), dt) * rotation;
        }
        record.rigidbody->GetTransform().SetPositionAndRotation(position, rotation);
    }
    SetTransformMessageEnabled(true);
}

// Undoes what Interpolate showed, so that fixed updates start from simulated poses. Sleeping
// bodies are passed over in both.
void PhysicsManager::ResetInterpolations()
{
    for (List<InterpolationRecord>::iterator it = m_InterpolatedBodies.begin(); it != m_InterpolatedBodies.end(); ++it)
    {
        Rigidbody& body = *it->GetData()->rigidbody;
        physicskit::Actor* actor = body.GetActor();
        if (actor == nullptr || actor->isSleeping())
            continue;
        physicskit::Pose pose = actor->getGlobalPose();
        body.GetTransform().SetPositionAndRotationSilently(pose.p, pose.q);
    }
}

void PhysicsManager::SimulatePaused()
{
    physicskit::Scene* scene = GetDynamicsScene();
    if (scene == nullptr)
        return;
    // A step of zero length advances no time, so no poses are written back afterwards.
    scene->simulate(0.0F);
    scene->flushStream();
    scene->fetchResults();
}

// Once a frame, after the scripts' updates: the character controllers' transforms follow them.
void PhysicsManager::FrameUpdate() { CharacterController::UpdateControllers(); }
