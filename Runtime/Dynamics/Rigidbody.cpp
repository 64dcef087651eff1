/*
 * Keeps three views of a body in step: the serialized members, the kit actor and the Transform.
 * AwakeAfterLoad drives the set-up: Create builds the actor or carries it to the other scene, the
 * setters push the members to it, and the pose is then fetched from the Transform. Setters backed
 * by a member store the value before they look for an actor, so it is there when Create runs
 * later; state with no member, such as velocity, needs the actor. Later Transform edits arrive
 * through TransformChanged, and Release undoes Create.
 */
#include "Runtime/Dynamics/Rigidbody.h"
#include "Platform/PhysicsKit/Actor.h"
#include "Platform/PhysicsKit/Scene.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Graphics/Transform/BodyVelocity.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include <algorithm>
#include <cmath>

namespace
{
    const float kMinimumMass = 1e-7F;
    // 126 is 2+4+8+16+32+64, so SetConstraints drops bit 1 and everything above 64: an input of
    // 129 becomes 0.
    const int kConstraintBits = 126;
    const int kFreezeRotationBits = 112;
    // A bit of the transform-changed mask. For a kinematic actor it leaves out the direct set in
    // TransformChanged and keeps the move.
    const int kMovedByAnimation = 16;
    const float kWakeCounter = 0.4F;

    // Registered by InitializeClass as the body velocity reader. False means the object has no
    // rigid body, and velocity is then left untouched.
    bool ReadBodyVelocity(GameObject& gameObject, Vector3f& velocity)
    {
        auto* body = static_cast<Rigidbody*>(gameObject.QueryComponentByClassID(kRigidbodyClassID));
        if (body == nullptr)
            return false;
        velocity = body->GetVelocity();
        return true;
    }

    // The cast holds because InitializeClass registers this handler for kRigidbodyClassID alone.
    void OnRigidbodyTransformChanged(Object* receiver, int, MessageData& data)
    {
        static_cast<Rigidbody*>(receiver)->TransformChanged(data.intValue);
    }

    physicskit::Pose PoseOf(const Vector3f& position, const Quaternionf& rotation)
    {
        physicskit::Pose pose;
        pose.p = position;
        pose.q = rotation;
        return pose;
    }
}

IMPLEMENT_CLASS(Rigidbody)
IMPLEMENT_OBJECT_SERIALIZE(Rigidbody)

template<class TransferFunction>
void Rigidbody::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Mass, "m_Mass", kMetaSimpleEditor);
    transfer.Transfer(m_Drag, "m_Drag", kMetaSimpleEditor);
    transfer.Transfer(m_AngularDrag, "m_AngularDrag", kMetaSimpleEditor);
    transfer.Transfer(m_UseGravity, "m_UseGravity", kMetaSimpleEditor);
    transfer.Transfer(m_IsKinematic, "m_IsKinematic");
    transfer.Transfer(m_Interpolate, "m_Interpolate");
    // Two bools and a uint8_t come before this, so the stream is brought back to alignment ahead
    // of the int.
    transfer.Align();
    transfer.Transfer(m_Constraints, "m_Constraints", kMetaBitMask | kMetaHidden);
    transfer.Transfer(m_CollisionDetection, "m_CollisionDetection");
}

Rigidbody::Rigidbody(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : Component(memoryLabel, mode), m_Mass(1.0F), m_Drag(0.0F), m_AngularDrag(0.05F), m_UseGravity(true),
      m_IsKinematic(false), m_Interpolate(kNoInterpolation), m_Constraints(0), m_CollisionDetection(kDiscrete),
      m_DepthNode(this), m_Actor(nullptr), m_InMainScene(false), m_ImplicitMass(true), m_AppliedCollisionDetection(0),
      m_TransformDriven(false), m_Interpolation(nullptr)
{
}

// The colliders' shapes go with the actor and are not rebuilt, as the body they would belong to is
// going away.
Rigidbody::~Rigidbody() { Release(false); }

void Rigidbody::InitializeClass()
{
    GameObject::RegisterMessageHandler(kRigidbodyClassID, kTransformChanged, &OnRigidbodyTransformChanged, kMessageInt);
    SetBodyVelocityReader(&ReadBodyVelocity);
}

// Dereferenced unchecked: the game object must have a Transform whenever this is called.
Transform& Rigidbody::GetTransform() const { return *QueryComponent<Transform>(); }

void Rigidbody::CheckConsistency()
{
    Super::CheckConsistency();
    // Written as a negated >= so that NaN, which fails every comparison, is also replaced by the
    // minimum.
    if (!(m_Mass >= kMinimumMass))
        m_Mass = kMinimumMass;
}

void Rigidbody::Create(bool active)
{
    // Without the manager (a program that runs no physics) bodies stay without actors.
    physicskit::Scene* target = active ? PhysicsManager::GetDynamicsScene() : PhysicsManager::GetInactiveScene();
    // An actor already in the wanted scene is kept, which makes repeated calls with the same
    // argument cheap and keeps its state.
    if (target == nullptr || GetPhysicsManagerPtr() == nullptr || (m_Actor != nullptr && m_InMainScene == active))
        return;
    physicskit::BodyDesc body;
    body.solverIterationCount = uint32_t(GetPhysicsManager().GetSolverIterationCount());
    if (m_Actor != nullptr)
    {
        // Changing scenes means a new actor. The body state is saved before Release destroys the
        // old one, so the new actor starts from what the old one held and not from the members.
        m_Actor->saveBodyDesc(body);
        Release(true);
    }
    else
    {
        // The description carries no shapes to derive inertia from, so it starts at 1 on each
        // axis. UpdateMassDistribution can replace it once shapes are attached.
        body.massSpaceInertia = Vector3f(1.0F, 1.0F, 1.0F);
        body.mass = std::max(m_Mass, kMinimumMass);
        body.linearDamping = m_Drag;
        body.angularDamping = m_AngularDrag;
        // The constraint bits are the kit's own frozen-axis body flags, so they are merged in
        // without conversion; GetConstraints reads them back the same way.
        body.flags = (m_UseGravity ? 0 : physicskit::kDisableGravity) | (m_IsKinematic ? physicskit::kKinematic : 0) |
                     uint32_t(m_Constraints);
    }
    physicskit::ActorDesc desc;
    desc.globalPose = WorldPoseOf(GetTransform());
    desc.body = &body;
    // Lets code that holds only the kit actor get back to this component.
    desc.userData = this;
    m_Actor = target->createActor(desc);
    // Stays false when createActor fails, so neither the interpolation record nor the depth list
    // takes in a body without an actor.
    m_InMainScene = active && m_Actor != nullptr;
    // The group is kept on the actor, so a new one has to be given it again.
    if (m_InMainScene)
        SupportedMessagesDidChange(GetGameObject().GetSupportedMessages());
    UpdateInterpolationRecord();
}

void Rigidbody::Release(bool recreateColliders)
{
    if (m_Actor != nullptr)
    {
        // The colliders are collected first because ReleaseShape may change the actor's shape list
        // while it would be indexed.
        std::vector<Collider*> colliders;
        for (uint32_t i = 0; i < m_Actor->getNbShapes(); ++i)
            colliders.push_back(static_cast<Collider*>(m_Actor->getShapes()[i]->userData));
        for (Collider* collider : colliders)
            collider->ReleaseShape();
        // The scene is looked up before m_InMainScene is cleared below, since that flag says which
        // scene holds the actor.
        physicskit::Scene* scene =
            m_InMainScene ? PhysicsManager::GetDynamicsScene() : PhysicsManager::GetInactiveScene();
        if (scene != nullptr)
            scene->releaseActor(*m_Actor);
        m_Actor = nullptr;
        m_InMainScene = false;
        // Runs after m_Actor is cleared, so a collider that asks this body for its actor gets null
        // and not the released one. The body is passed along so that the colliders know which one
        // is letting go of them.
        if (recreateColliders)
            for (Collider* collider : colliders)
                collider->CreateShapeIfActive(this);
        delete m_Interpolation;
        m_Interpolation = nullptr;
        // Counts the stored mode as applied, so setting that same mode on the next actor does not
        // rebuild its shapes.
        m_AppliedCollisionDetection = m_CollisionDetection;
    }
    m_DepthNode.RemoveFromList();
}

void Rigidbody::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    bool active = IsActive();
    Create(active);
    // After a load from disk Create has just filled the actor from the members. In other cases the
    // actor may be older than the members, so each value is pushed again through its setter.
    if ((mode & kAwakeDidLoadFromDisk) == 0)
    {
        SetIsKinematic(m_IsKinematic);
        SetMass(m_Mass);
        SetDrag(m_Drag);
        SetAngularDrag(m_AngularDrag);
        SetUseGravity(m_UseGravity);
        SetCollisionDetectionMode(m_CollisionDetection);
        SetConstraints(m_Constraints);
    }
    UpdateInterpolationRecord();
    // Must follow SetIsKinematic, which clears m_TransformDriven; fetching the pose sets it again
    // for a kinematic actor.
    if (active)
        FetchPoseFromTransform();
    if (m_Actor != nullptr && !m_Actor->readBodyFlag(physicskit::kKinematic))
        m_TransformDriven = false;
    // On activation the hierarchy is told, parents first, to recreate its colliders. This has to
    // come after Create, so that the shapes can find the new actor.
    if (mode & kAwakeActivate)
    {
        MessageData none;
        GetTransform().WalkHierarchy(kParentsFirst, [&none](Transform& transform) {
            if (GameObject* gameObject = transform.GetGameObjectPtr())
                gameObject->SendMessageAny(kForceRecreateCollider, none);
        });
    }
    // Unlinked before it is added, so the body takes a fresh place in the depth order and is not
    // left at an old one.
    m_DepthNode.RemoveFromList();
    if (m_InMainScene)
        GetPhysicsManager().AddRigidbodyByDepth(*this);
}

void Rigidbody::Reset()
{
    Super::Reset();
    // With an actor the defaults go through the setters so that the actor follows; without one the
    // members are enough, as Create reads them later.
    if (m_Actor != nullptr)
    {
        SetMass(1.0F);
        SetAngularDrag(0.05F);
        SetDrag(0.0F);
        SetConstraints(0);
        SetIsKinematic(false);
        SetUseGravity(true);
        SetCollisionDetectionMode(kDiscrete);
    }
    else
    {
        m_Mass = 1.0F;
        m_AngularDrag = 0.05F;
        m_Drag = 0.0F;
        m_Constraints = 0;
        m_IsKinematic = false;
        m_UseGravity = true;
        m_CollisionDetection = m_AppliedCollisionDetection = kDiscrete;
    }
    m_Interpolate = kNoInterpolation;
}

void Rigidbody::SupportedMessagesDidChange(int mask)
{
    // The group is worked out from the messages the game object handles, so it must be refreshed
    // when that mask changes.
    if (m_Actor != nullptr)
        m_Actor->setGroup(NotifyGroupOf(mask));
}

void Rigidbody::Deactivate(DeactivateOperation operation)
{
    // An object about to be destroyed skips the move to the inactive scene; the destructor
    // releases the actor.
    if (operation != kWillDestroyGameObjectDeactivate)
        Create(false);
    // Needed on its own for the destroy case, where Create and its Release did not run.
    m_DepthNode.RemoveFromList();
    Super::Deactivate(operation);
}

void Rigidbody::UpdateMassDistribution()
{
    // Once the centre of mass or inertia has been set by hand, m_ImplicitMass is false and the
    // shapes no longer decide them.
    if (!m_ImplicitMass || m_Actor == nullptr)
        return;
    for (uint32_t i = 0; i < m_Actor->getNbShapes(); ++i)
    {
        const physicskit::Shape& shape = *m_Actor->getShapes()[i];
        const Collider* collider = static_cast<const Collider*>(shape.userData);
        // Triggers and raycast colliders do not count as solid, so they cannot start the
        // calculation from shapes.
        if (shape.getFlag(physicskit::kTriggerEnable) ||
            (collider != nullptr && collider->GetClassID() == kRaycastColliderClassID))
            continue;
        // Density 0 with a total mass has the kit spread m_Mass over the shapes; SetDensity passes
        // the opposite pair. One call serves the whole actor, so the first solid shape ends the
        // search.
        m_Actor->updateMassFromShapes(0.0F, m_Mass);
        return;
    }
    // With no solid shape the mass sits at the body's origin with unit inertia: a mass of 5 and a
    // single trigger give mass 5, offset (0, 0, 0) and inertia (1, 1, 1).
    m_Actor->setMass(m_Mass);
    m_Actor->setCMassOffsetLocalPosition(Vector3f());
    m_Actor->setMassSpaceInertiaTensor(Vector3f(1.0F, 1.0F, 1.0F));
}

bool Rigidbody::IsKinematicActor() const { return m_Actor != nullptr && m_Actor->readBodyFlag(physicskit::kKinematic); }

void Rigidbody::FetchPoseFromTransform()
{
    if (m_Actor == nullptr)
        return;
    physicskit::Pose pose = WorldPoseOf(GetTransform());
    m_Actor->setGlobalPose(pose);
    if (IsKinematicActor())
    {
        // The move target is set to the same pose, so a target left from an earlier move does not
        // pull the body away from it.
        m_Actor->moveGlobalPose(pose);
        m_TransformDriven = true;
    }
}

void Rigidbody::UpdateInterpolationRecord()
{
    // A record exists only while a mode is chosen and the actor is in the main scene. One that is
    // already there is kept, so calling this again is harmless.
    if (m_Interpolate != kNoInterpolation && m_InMainScene)
    {
        if (m_Interpolation == nullptr)
        {
            m_Interpolation = new InterpolationRecord(this);
            GetPhysicsManager().AddInterpolation(*m_Interpolation);
        }
        return;
    }
    delete m_Interpolation;
    m_Interpolation = nullptr;
}

void Rigidbody::DisableInterpolation()
{
    // The record is marked and not deleted, so the chosen interpolation mode stays as it is.
    if (m_Interpolation != nullptr)
        m_Interpolation->disabled = true;
}

void Rigidbody::TransformChanged(int mask)
{
    if (m_Actor == nullptr)
        return;
    bool kinematic = IsKinematicActor();
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // While the manager has transform messages switched off, an awake dynamic body ignores the
    // change. Kinematic and sleeping bodies still follow their Transform.
    if (manager != nullptr && !manager->IsTransformMessageEnabled() && !kinematic && !m_Actor->isSleeping())
        return;
    Transform& transform = GetTransform();
    Vector3f position;
    Quaternionf rotation;
    transform.GetPositionAndRotation(position, rotation);
    // At most one of the three cases holds. Scale counts as both, so position with scale sets the
    // whole pose, rotation alone sets only the orientation, and a mask with none of the three bits
    // returns below.
    bool both = ((mask & kPositionChanged) && (mask & kRotationChanged)) || (mask & kScaleChanged);
    bool rotationOnly = !both && (mask & kRotationChanged);
    bool positionOnly = !both && !rotationOnly && (mask & kPositionChanged);
    if (!both && !rotationOnly && !positionOnly)
        return;
    // A kinematic actor moved by animation skips the direct set and gets only the move call below;
    // other kinematic changes get both.
    if (!kinematic || (mask & kMovedByAnimation) == 0)
    {
        if (both)
            m_Actor->setGlobalPose(PoseOf(position, rotation));
        else if (rotationOnly)
            m_Actor->setGlobalOrientationQuat(rotation);
        else
            m_Actor->setGlobalPosition(position);
    }
    if (kinematic)
    {
        if (both)
            m_Actor->moveGlobalPose(PoseOf(position, rotation));
        else if (rotationOnly)
            m_Actor->moveGlobalOrientationQuat(rotation);
        else
            m_Actor->moveGlobalPosition(position);
        // Records that the latest target came from the Transform. SetPosition, MovePosition and
        // their rotation counterparts clear it when the target comes from them.
        m_TransformDriven = true;
    }
    else
        DisableInterpolation();
}

// The actor's value wins because SetDensity changes its mass without touching m_Mass.
float Rigidbody::GetMass() const { return m_Actor != nullptr ? m_Actor->getMass() : m_Mass; }

void Rigidbody::SetMass(float mass)
{
    m_Mass = mass;
    if (m_Actor == nullptr)
        return;
    // Implicit mass also refreshes centre and inertia for the new value; otherwise only the mass
    // changes and the values set by hand stay.
    if (m_ImplicitMass)
        UpdateMassDistribution();
    else
        m_Actor->setMass(mass);
}

void Rigidbody::SetDrag(float drag)
{
    m_Drag = drag;
    if (m_Actor != nullptr)
        m_Actor->setLinearDamping(drag);
}

void Rigidbody::SetAngularDrag(float drag)
{
    m_AngularDrag = drag;
    if (m_Actor != nullptr)
        m_Actor->setAngularDamping(drag);
}

bool Rigidbody::GetUseGravity() const
{
    return m_Actor != nullptr ? !m_Actor->readBodyFlag(physicskit::kDisableGravity) : m_UseGravity;
}

void Rigidbody::SetUseGravity(bool use)
{
    m_UseGravity = use;
    if (m_Actor == nullptr)
        return;
    if (use)
    {
        m_Actor->clearBodyFlag(physicskit::kDisableGravity);
        // A sleeping body would stay where it is, so it is woken for gravity to act on it.
        m_Actor->wakeUp(kWakeCounter);
    }
    else
        m_Actor->raiseBodyFlag(physicskit::kDisableGravity);
}

bool Rigidbody::GetIsKinematic() const { return m_Actor != nullptr ? IsKinematicActor() : m_IsKinematic; }

void Rigidbody::SetIsKinematic(bool kinematic)
{
    m_IsKinematic = kinematic;
    if (m_Actor != nullptr)
    {
        if (kinematic)
            m_Actor->raiseBodyFlag(physicskit::kKinematic);
        else
            m_Actor->clearBodyFlag(physicskit::kKinematic);
    }
    UpdateInterpolationRecord();
    // A change of kind drops the old claim on the pose; the next Transform change or fetch sets it
    // again for a kinematic body.
    m_TransformDriven = false;
}

void Rigidbody::SetInterpolation(int mode)
{
    m_Interpolate = uint8_t(mode);
    UpdateInterpolationRecord();
}

int Rigidbody::GetConstraints() const
{
    if (m_Actor == nullptr)
        return m_Constraints;
    int constraints = 0;
    // Doubling the bit visits each frozen-axis flag once, from the first position axis to the last
    // rotation axis.
    for (int bit = physicskit::kFrozenPosX; bit <= physicskit::kFrozenRotZ; bit <<= 1)
        if (m_Actor->readBodyFlag(uint32_t(bit)))
            constraints |= bit;
    return constraints;
}

void Rigidbody::SetConstraints(int constraints)
{
    m_Constraints = constraints & kConstraintBits;
    if (m_Actor == nullptr)
        return;
    // Raising flags does not lower others, so all the frozen bits are cleared before the wanted
    // ones are set.
    m_Actor->clearBodyFlag(physicskit::kFrozen);
    m_Actor->raiseBodyFlag(uint32_t(m_Constraints));
}

// True only when all three rotation bits are set: 48 holds just two of them, and 48 & 112 is 48,
// not 112.
bool Rigidbody::GetFreezeRotation() const { return (GetConstraints() & kFreezeRotationBits) == kFreezeRotationBits; }

void Rigidbody::SetFreezeRotation(bool freeze)
{
    // Starting from the current constraints keeps the frozen positions: 2 becomes 114 when
    // freezing and goes back to 2 when unfreezing.
    SetConstraints(freeze ? (GetConstraints() | kFreezeRotationBits) : (GetConstraints() & ~kFreezeRotationBits));
}

void Rigidbody::SetCollisionDetectionMode(int mode)
{
    // Compared with the applied mode and not the stored one, because loading may have changed
    // m_CollisionDetection already and the shapes would then miss the new mode.
    if (mode == m_AppliedCollisionDetection)
        return;
    m_CollisionDetection = m_AppliedCollisionDetection = mode;
    if (m_Actor == nullptr)
        return;
    std::vector<Collider*> colliders;
    for (uint32_t i = 0; i < m_Actor->getNbShapes(); ++i)
        colliders.push_back(static_cast<Collider*>(m_Actor->getShapes()[i]->userData));
    // The mode takes effect as shapes are made, so each collider rebuilds its own. The copied list
    // keeps the walk independent of the actor's changing shapes.
    for (Collider* collider : colliders)
        collider->RecreateShape();
}

bool Rigidbody::GetDetectCollisions() const
{
    return m_Actor == nullptr || !m_Actor->readActorFlag(physicskit::kDisableCollision);
}

void Rigidbody::SetDetectCollisions(bool detect)
{
    // The switch is held only as an actor flag, so without an actor there is nothing to store it
    // in.
    if (m_Actor == nullptr)
        return;
    if (detect)
        m_Actor->clearActorFlag(physicskit::kDisableCollision);
    else
        m_Actor->raiseActorFlag(physicskit::kDisableCollision);
}

Vector3f Rigidbody::GetVelocity() const { return m_Actor != nullptr ? m_Actor->getLinearVelocity() : Vector3f(); }

void Rigidbody::SetVelocity(const Vector3f& velocity)
{
    if (m_Actor != nullptr)
        m_Actor->setLinearVelocity(velocity);
}

Vector3f Rigidbody::GetAngularVelocity() const
{
    return m_Actor != nullptr ? m_Actor->getAngularVelocity() : Vector3f();
}

void Rigidbody::SetAngularVelocity(const Vector3f& velocity)
{
    if (m_Actor != nullptr)
        m_Actor->setAngularVelocity(velocity);
}

Vector3f Rigidbody::GetCenterOfMass() const
{
    return m_Actor != nullptr ? m_Actor->getCMassLocalPosition() : Vector3f();
}

void Rigidbody::SetCenterOfMass(const Vector3f& center)
{
    if (m_Actor == nullptr)
        return;
    m_Actor->setCMassOffsetLocalPosition(center);
    // From here on SetMass and UpdateMassDistribution leave this centre alone. The flag is not
    // turned on again for the life of the component.
    m_ImplicitMass = false;
}

Vector3f Rigidbody::GetWorldCenterOfMass() const
{
    return m_Actor != nullptr ? m_Actor->getCMassGlobalPosition() : Vector3f();
}

Vector3f Rigidbody::GetInertiaTensor() const
{
    return m_Actor != nullptr ? m_Actor->getMassSpaceInertiaTensor() : Vector3f();
}

void Rigidbody::SetInertiaTensor(const Vector3f& inertia)
{
    if (m_Actor == nullptr)
        return;
    m_Actor->setMassSpaceInertiaTensor(inertia);
    m_ImplicitMass = false;
}

Quaternionf Rigidbody::GetInertiaTensorRotation() const
{
    return m_Actor != nullptr ? m_Actor->getCMassLocalOrientation() : Quaternionf::identity;
}

void Rigidbody::SetInertiaTensorRotation(const Quaternionf& rotation)
{
    if (m_Actor == nullptr)
        return;
    m_Actor->setCMassOffsetLocalOrientation(rotation);
    m_ImplicitMass = false;
}

void Rigidbody::SetDensity(float density)
{
    // A total mass of 0 leaves the kit to derive the mass from the density. m_Mass and
    // m_ImplicitMass stay as they were, so a later UpdateMassDistribution goes back to m_Mass.
    if (m_Actor != nullptr)
        m_Actor->updateMassFromShapes(density, 0.0F);
}

float Rigidbody::GetMaxAngularVelocity() const { return m_Actor != nullptr ? m_Actor->getMaxAngularVelocity() : 0.0F; }

void Rigidbody::SetMaxAngularVelocity(float maximum)
{
    if (m_Actor != nullptr)
        m_Actor->setMaxAngularVelocity(maximum);
}

float Rigidbody::GetSleepVelocity() const { return m_Actor != nullptr ? m_Actor->getSleepLinearVelocity() : 0.0F; }

void Rigidbody::SetSleepVelocity(float threshold)
{
    if (m_Actor != nullptr)
        m_Actor->setSleepLinearVelocity(threshold);
}

float Rigidbody::GetSleepAngularVelocity() const
{
    return m_Actor != nullptr ? m_Actor->getSleepAngularVelocity() : 0.0F;
}

void Rigidbody::SetSleepAngularVelocity(float threshold)
{
    if (m_Actor != nullptr)
        m_Actor->setSleepAngularVelocity(threshold);
}

int Rigidbody::GetSolverIterationCount() const
{
    return m_Actor != nullptr ? int(m_Actor->getSolverIterationCount()) : 0;
}

// Held to 1..255: the step runs the largest count of its bodies, so a wild value would stall it.
void Rigidbody::SetSolverIterationCount(int count)
{
    if (m_Actor != nullptr)
        m_Actor->setSolverIterationCount(uint32_t(std::clamp(count, 1, 255)));
}

bool Rigidbody::GetUseConeFriction() const
{
    return m_Actor == nullptr || !m_Actor->readActorFlag(physicskit::kForceConeFriction);
}

void Rigidbody::SetUseConeFriction(bool use)
{
    if (m_Actor == nullptr)
        return;
    if (use)
        m_Actor->clearActorFlag(physicskit::kForceConeFriction);
    else
        m_Actor->raiseActorFlag(physicskit::kForceConeFriction);
}

Vector3f Rigidbody::GetPosition() const { return m_Actor != nullptr ? m_Actor->getGlobalPosition() : Vector3f(); }

void Rigidbody::SetPosition(const Vector3f& position)
{
    if (m_Actor == nullptr)
        return;
    if (IsKinematicActor())
    {
        // Position and target are both set, so the body jumps at once and has no older target left
        // to travel to. MovePosition sets the target alone.
        m_Actor->setGlobalPosition(position);
        m_Actor->moveGlobalPosition(position);
        m_TransformDriven = false;
        return;
    }
    // A jump is not to be smoothed, so the interpolation record is disabled first. MovePosition
    // leaves it running for a dynamic body.
    DisableInterpolation();
    m_Actor->setGlobalPosition(position);
}

Quaternionf Rigidbody::GetRotation() const
{
    return m_Actor != nullptr ? m_Actor->getGlobalOrientationQuat() : Quaternionf();
}

void Rigidbody::SetRotation(const Quaternionf& rotation)
{
    if (m_Actor == nullptr)
        return;
    if (IsKinematicActor())
    {
        m_Actor->setGlobalOrientationQuat(rotation);
        m_Actor->moveGlobalOrientationQuat(rotation);
        m_TransformDriven = false;
        return;
    }
    DisableInterpolation();
    m_Actor->setGlobalOrientationQuat(rotation);
}

void Rigidbody::MovePosition(const Vector3f& position)
{
    if (m_Actor == nullptr)
        return;
    if (IsKinematicActor())
    {
        m_Actor->moveGlobalPosition(position);
        m_TransformDriven = false;
    }
    else
        m_Actor->setGlobalPosition(position);
}

void Rigidbody::MoveRotation(const Quaternionf& rotation)
{
    if (m_Actor == nullptr)
        return;
    if (IsKinematicActor())
    {
        m_Actor->moveGlobalOrientationQuat(rotation);
        m_TransformDriven = false;
    }
    else
        m_Actor->setGlobalOrientationQuat(rotation);
}

// A body without an actor counts as asleep, since nothing simulates it.
bool Rigidbody::IsSleeping() const { return m_Actor == nullptr || m_Actor->isSleeping(); }

void Rigidbody::Sleep()
{
    if (m_Actor != nullptr)
        m_Actor->putToSleep();
}

void Rigidbody::WakeUp()
{
    if (m_Actor != nullptr)
        m_Actor->wakeUp(kWakeCounter);
}

void Rigidbody::AddForce(const Vector3f& force, int mode)
{
    // Forces are dropped for a kinematic body. The mode is cast unchecked here and in the methods
    // below, so its numbers must match the kit's ForceMode.
    if (m_Actor != nullptr && !IsKinematicActor())
        m_Actor->addForce(force, physicskit::ForceMode(mode), true);
}

void Rigidbody::AddRelativeForce(const Vector3f& force, int mode)
{
    if (m_Actor != nullptr && !IsKinematicActor())
        m_Actor->addLocalForce(force, physicskit::ForceMode(mode), true);
}

void Rigidbody::AddTorque(const Vector3f& torque, int mode)
{
    if (m_Actor != nullptr && !IsKinematicActor())
        m_Actor->addTorque(torque, physicskit::ForceMode(mode), true);
}

void Rigidbody::AddRelativeTorque(const Vector3f& torque, int mode)
{
    if (m_Actor != nullptr && !IsKinematicActor())
        m_Actor->addLocalTorque(torque, physicskit::ForceMode(mode), true);
}

void Rigidbody::AddForceAtPosition(const Vector3f& force, const Vector3f& position, int mode)
{
    if (m_Actor != nullptr && !IsKinematicActor())
        m_Actor->addForceAtPos(force, position, physicskit::ForceMode(mode), true);
}

void Rigidbody::AddExplosionForce(float force, const Vector3f& position, float radius, float upwardsModifier, int mode)
{
    // Lowering the apparent source by the modifier tilts the push upwards. With the blast at the
    // origin, modifier 1 and a nearest point of (2, 0, 0), the source is (0, -1, 0) and the push
    // runs along (2, 1, 0).
    Vector3f lifted = position - Vector3f(0.0F, upwardsModifier, 0.0F);
    Vector3f closest;
    float sqrDistance;
    ClosestPointOnBounds(position, closest, sqrDistance);
    if (upwardsModifier != 0.0F)
    {
        // The second distance is thrown away: falloff depends on the real blast position, and only
        // the point and direction come from the lowered one.
        float ignored;
        ClosestPointOnBounds(lifted, closest, ignored);
    }
    // Fades linearly to 0 at the radius: squared distance 4 and radius 8 give 1 - 2/8 = 0.75. A
    // radius of 0 or less means no falloff, which also avoids dividing by zero.
    float falloff = radius <= 0.00001F ? 1.0F : 1.0F - std::clamp(std::sqrt(sqrDistance) / radius, 0.0F, 1.0F);
    Vector3f away = closest - lifted;
    float length = Magnitude(away);
    // When the source lies inside the bounds, the closest point is the source itself and there is
    // no direction to normalize, so the push goes straight up.
    Vector3f direction = length > 0.00001F ? away / length : Vector3f(0.0F, 1.0F, 0.0F);
    // Applied at the closest point and not at the centre of mass, so the blast can also spin the
    // body.
    AddForceAtPosition(direction * force * falloff, closest, mode);
}

Vector3f Rigidbody::GetPointVelocity(const Vector3f& worldPoint) const
{
    return m_Actor != nullptr ? m_Actor->getPointVelocity(worldPoint) : Vector3f();
}

Vector3f Rigidbody::GetRelativePointVelocity(const Vector3f& localPoint) const
{
    return m_Actor != nullptr ? m_Actor->getLocalPointVelocity(localPoint) : Vector3f();
}

void Rigidbody::ClosestPointOnBounds(const Vector3f& point, Vector3f& closest, float& sqrDistance) const
{
    // Without shapes the centre of mass serves as the closest point; without an actor that is the
    // zero vector.
    if (m_Actor == nullptr || m_Actor->getNbShapes() == 0)
    {
        closest = GetWorldCenterOfMass();
        sqrDistance = SqrMagnitude(point - closest);
        return;
    }
    sqrDistance = INFINITY;
    for (uint32_t i = 0; i < m_Actor->getNbShapes(); ++i)
    {
        physicskit::Bounds bounds = m_Actor->getShapes()[i]->getWorldBounds();
        // Clamping each axis gives the nearest point of the box: (5, 1, 0) against -1..1 on every
        // axis gives (1, 1, 0), squared distance 16. A point inside is its own nearest, at
        // distance 0.
        Vector3f candidate = Min(Max(point, bounds.min), bounds.max);
        float distance = SqrMagnitude(point - candidate);
        // The strict comparison keeps the first shape on a tie. Triggers are not filtered out, so
        // their bounds count too.
        if (distance < sqrDistance)
        {
            sqrDistance = distance;
            closest = candidate;
        }
    }
}
