/*
 * Keeps a collider's physics shape in step with its component: built when the collider is enabled
 * and active, re-posed or rebuilt as the transform changes, and released on deactivation or
 * destruction. A subclass's CreateShape fills in the dimensions and hands them to
 * CreateShapeFromDescription, which puts the shape on the nearest active rigid body's actor or on
 * a static actor of its own. The actor's userData tells the two cases apart everywhere: it holds
 * the Rigidbody, or null for a static actor. The old shape must be released before a new one is
 * made, because m_Shape is simply overwritten.
 */
#include "Runtime/Dynamics/Collider.h"
#include "Platform/PhysicsKit/Actor.h"
#include "Platform/PhysicsKit/PhysicsSDK.h"
#include "Platform/PhysicsKit/Scene.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"
#include <cmath>

namespace
{
    const char* const kColliderFile = "Runtime/Dynamics/Collider";
    const char* const kCouldNotCreateActor =
        "Could not create actor. Maybe you are using too many colliders or rigidbodies in your scene?";

    bool Finite(const physicskit::Pose& pose)
    {
        return std::isfinite(pose.p.x) && std::isfinite(pose.p.y) && std::isfinite(pose.p.z) &&
               std::isfinite(pose.q.x) && std::isfinite(pose.q.y) && std::isfinite(pose.q.z) && std::isfinite(pose.q.w);
    }

    // The layer doubles as the shape's collision group, just as at creation, so a layer change
    // needs no rebuild.
    void OnColliderLayersChanged(Object* receiver, int, MessageData&)
    {
        Collider& collider = *static_cast<Collider*>(receiver);
        if (collider.GetShape() != nullptr)
            collider.GetShape()->setGroup(uint16_t(collider.GetGameObject().GetLayer()));
    }

    void OnForceRecreateCollider(Object* receiver, int, MessageData&)
    {
        static_cast<Collider*>(receiver)->CreateShape(nullptr);
    }

    // The handler is registered with kMessageInt, so intValue carries the mask of transform change
    // bits.
    void OnColliderTransformChanged(Object* receiver, int, MessageData& data)
    {
        static_cast<Collider*>(receiver)->TransformChanged(data.intValue);
    }
}

physicskit::Pose WorldPoseOf(const Transform& transform)
{
    physicskit::Pose pose;
    transform.GetPositionAndRotation(pose.p, pose.q);
    return pose;
}

IMPLEMENT_ABSTRACT_CLASS(Collider)
IMPLEMENT_OBJECT_SERIALIZE(Collider)

template<class TransferFunction>
void Collider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Material, "m_Material", kMetaSimpleEditor);
    transfer.Transfer(m_IsTrigger, "m_IsTrigger", kMetaSimpleEditor);
    TransferEnabled(transfer);
}

Collider::Collider(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : Component(memoryLabel, mode), m_Shape(nullptr), m_IsTrigger(false), m_Enabled(true)
{
}

// In a destructor the virtual call resolves to Collider's own ReleaseShape, since the subclass
// part is already gone.
Collider::~Collider() { ReleaseShape(); }

void Collider::InitializeClass()
{
    GameObject::RegisterMessageHandler(kColliderClassID, kLayersChanged, &OnColliderLayersChanged);
    GameObject::RegisterMessageHandler(kColliderClassID, kForceRecreateCollider, &OnForceRecreateCollider);
    GameObject::RegisterMessageHandler(kColliderClassID, kTransformChanged, &OnColliderTransformChanged, kMessageInt);
}

Transform& Collider::GetTransform() const { return *QueryComponent<Transform>(); }

void Collider::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    if (!CanHaveShape())
    {
        ReleaseShape();
        return;
    }
    // Loading writes the fields directly, past the setters, so a shape that already exists gets
    // its material and trigger flags pushed again.
    if (m_Shape != nullptr)
    {
        SetMaterial(m_Material);
        SetIsTrigger(m_IsTrigger);
    }
    CreateShapeIfNeeded();
}

void Collider::Deactivate(DeactivateOperation operation)
{
    ReleaseShape();
    Super::Deactivate(operation);
}

void Collider::SupportedMessagesDidChange(int mask)
{
    // On a rigid body's actor this collider is just one of possibly several shapes, so the notify
    // group is set here for its own static actor alone.
    if (m_Shape == nullptr || m_Shape->getActor().userData != nullptr)
        return;
    m_Shape->getActor().setGroup(NotifyGroupOf(mask));
}

void Collider::SetEnabled(bool enabled)
{
    if (m_Enabled == enabled)
        return;
    // The flag must change before CreateShapeIfNeeded, which tests it through CanHaveShape: after
    // disabling, the release stands and nothing is built.
    m_Enabled = enabled;
    ReleaseShape();
    CreateShapeIfNeeded();
}

AABB Collider::GetBounds()
{
    // Without a shape the bounds shrink to a zero-sized box at the transform's position.
    if (m_Shape == nullptr)
        return AABB(GetTransform().GetPosition(), Vector3f());
    physicskit::Bounds bounds = m_Shape->getWorldBounds();
    // AABB takes a centre and half sizes: min.x 1 and max.x 5 give centre 3 and extent 2.
    return AABB((bounds.min + bounds.max) * 0.5F, (bounds.max - bounds.min) * 0.5F);
}

void Collider::ReleaseShape()
{
    if (m_Shape == nullptr)
        return;
    // The skeleton and the actor are read through the shape, so both must be fetched before the
    // shape is released.
    physicskit::CCDSkeleton* skeleton = m_Shape->getCCDSkeleton();
    physicskit::Actor& actor = m_Shape->getActor();
    // A rigid body's actor loses just this shape and lives on, while a static actor exists for
    // this collider alone and goes as a whole.
    if (actor.userData != nullptr)
        actor.releaseShape(*m_Shape);
    else if (physicskit::Scene* scene = PhysicsManager::GetDynamicsScene())
        scene->releaseActor(actor);
    // The skeleton goes back to the SDK after the shape that refers to it is gone.
    if (skeleton != nullptr)
        if (physicskit::PhysicsSDK* sdk = PhysicsManager::GetPhysicsSDK())
            sdk->releaseCCDSkeleton(*skeleton);
    m_Shape = nullptr;
}

void Collider::RecreateShape()
{
    // A collider without a shape stays without one, so a disabled or inactive one does not gain a
    // shape here.
    if (m_Shape == nullptr)
        return;
    ReleaseShape();
    CreateShape(nullptr);
}

physicskit::Pose Collider::GetShapeWorldPose() const { return WorldPoseOf(GetTransform()); }

physicskit::CCDSkeleton* Collider::CreateCCDSkeleton(float) { return nullptr; }

Vector2f Collider::HitTextureCoord(uint32_t, const Vector2f&, const Vector3f&, int) const { return Vector2f(); }

physicskit::CCDSkeleton* Collider::MakeCCDSkeleton(const Vector3f* points, uint32_t pointCount,
                                                   const uint32_t* triangles, uint32_t triangleCount)
{
    physicskit::PhysicsSDK* sdk = PhysicsManager::GetPhysicsSDK();
    if (sdk == nullptr)
        return nullptr;
    physicskit::TriangleMeshDesc desc;
    desc.numVertices = pointCount;
    desc.points = points;
    desc.numTriangles = triangleCount;
    desc.triangles = triangles;
    return sdk->createCCDSkeleton(desc);
}

physicskit::Pose Collider::WorldPoseWithOffset(const Vector3f& localPoint) const
{
    physicskit::Pose pose = WorldPoseOf(GetTransform());
    // Only the position is replaced; the rotation stays the transform's own.
    pose.p = GetTransform().TransformPoint(localPoint);
    return pose;
}

// Expresses the shape's world pose in the other transform's frame. With no rotations, a body at x
// = 10 and a shape at x = 12 give a local x of 2. On failure the output is left untouched, and
// callers skip the step that needed it.
bool Collider::GetRelativePose(const Transform& other, physicskit::Pose& pose) const
{
    physicskit::Pose relative = physicskit::Inverse(WorldPoseOf(other)) * GetShapeWorldPose();
    if (!Finite(relative))
    {
        ErrorStringAt("Invalid parameter because it was infinity or nan.", kColliderFile, __LINE__);
        return false;
    }
    pose = relative;
    return true;
}

void Collider::SetPoseFromTransform()
{
    if (m_Shape != nullptr)
        m_Shape->setGlobalPose(GetShapeWorldPose());
}

// Reports the body the shape sits on now, whereas FindNewAttachedRigidbody searches the hierarchy
// for the one it should sit on. TransformChanged compares the two.
Rigidbody* Collider::GetAttachedRigidbody() const
{
    return m_Shape != nullptr ? static_cast<Rigidbody*>(m_Shape->getActor().userData) : nullptr;
}

// The walk starts at the collider's own object, so a body there wins over one on a parent. An
// inactive or ignored body does not end the search: with an inactive body on the child and an
// active one on the parent, the parent's is returned.
Rigidbody* Collider::FindNewAttachedRigidbody(Rigidbody* ignoreRigidbody) const
{
    for (Transform* transform = &GetTransform(); transform != nullptr; transform = transform->GetParent())
    {
        Rigidbody* body = transform->QueryComponent<Rigidbody>();
        if (body != nullptr && body->IsActive() && body != ignoreRigidbody)
            return body;
    }
    return nullptr;
}

PhysicMaterial* Collider::GetMaterial() const { return m_Material; }

void Collider::SetMaterial(PhysicMaterial* material)
{
    m_Material = material;
    if (m_Shape != nullptr)
        m_Shape->setMaterial(uint16_t(GetMaterialIndex()));
}

int Collider::GetMaterialIndex() const
{
    PhysicMaterial* material = m_Material;
    // A missing material or a negative index falls back to index 0, so the casts to uint16_t never
    // see a negative number.
    return material != nullptr && material->GetMaterialIndex() >= 0 ? material->GetMaterialIndex() : 0;
}

void Collider::SetIsTrigger(bool trigger)
{
    m_IsTrigger = trigger;
    if (m_Shape == nullptr)
        return;
    m_Shape->setFlag(physicskit::kTriggerEnable, trigger);
    // Raycasts skip the shape only if it is a trigger and the manager's setting says rays do not
    // hit triggers; turning the trigger off clears the flag again.
    m_Shape->setFlag(physicskit::kDisableRaycasting, trigger && !GetPhysicsManager().GetRaycastsHitTriggers());
    UpdateAttachedRigidbodyMass();
}

// Failures leave m_Shape null, provided the caller released the old shape first, so callers must
// be ready for a collider without a shape.
void Collider::CreateShapeFromDescription(physicskit::ShapeDesc& desc, bool setMaterial, Rigidbody* ignoreRigidbody)
{
    physicskit::Scene* scene = PhysicsManager::GetDynamicsScene();
    if (scene == nullptr || GetPhysicsManagerPtr() == nullptr)
        return;
    if (m_IsTrigger)
    {
        desc.flags |= physicskit::kTriggerEnable;
        if (!GetPhysicsManager().GetRaycastsHitTriggers())
            desc.flags |= physicskit::kDisableRaycasting;
    }
    Rigidbody* body = FindNewAttachedRigidbody(ignoreRigidbody);
    // Leads from the kit shape back to this collider.
    desc.userData = this;
    if (setMaterial)
        desc.materialIndex = uint16_t(GetMaterialIndex());
    desc.group = uint16_t(GetGameObject().GetLayer());
    // Checked before an actor or a skeleton is made, so this exit has nothing to undo.
    if (!desc.IsValid())
    {
        ErrorStringAt(
            "This collider has some illegal parameters. Choose 'Reset' in the component popup menu to fix it.",
            kColliderFile, __LINE__, GetInstanceID());
        return;
    }
    if (body == nullptr)
    {
        // Born where it stands: the broadphase's tree of static shapes is not rebalanced by moves.
        physicskit::ActorDesc actorDesc;
        actorDesc.globalPose = GetShapeWorldPose();
        actorDesc.shapes.push_back(desc);
        physicskit::Actor* actor = scene->createActor(actorDesc);
        if (actor == nullptr)
        {
            ErrorStringAt(kCouldNotCreateActor, kColliderFile, __LINE__, GetInstanceID());
            return;
        }
        // Exactly one shape description was pushed, so the first shape is this collider's.
        m_Shape = actor->getShapes()[0];
        SetPoseFromTransform();
        // Must follow the assignment of m_Shape, as the call reaches the new actor through it.
        SupportedMessagesDidChange(GetGameObject().GetSupportedMessages());
        return;
    }
    // Every mode but discrete asks for a skeleton, but only kContinuousDynamic adds the flag for
    // dynamic against dynamic. The skeleton may be null for kinds that have none.
    if (body->GetCollisionDetectionMode() != Rigidbody::kDiscrete)
    {
        if (body->GetCollisionDetectionMode() == Rigidbody::kContinuousDynamic)
            desc.flags |= physicskit::kDynamicDynamicCCD;
        desc.ccdSkeleton = CreateCCDSkeleton(0.5F);
    }
    // A skeleton no shape took goes back to the SDK.
    auto dropSkeleton = [&desc] {
        if (desc.ccdSkeleton != nullptr)
            PhysicsManager::GetPhysicsSDK()->releaseCCDSkeleton(*desc.ccdSkeleton);
    };
    // The body has to set up its actor before GetActor is asked for it.
    body->Create(true);
    physicskit::Actor* actor = body->GetActor();
    if (actor == nullptr)
    {
        dropSkeleton();
        ErrorStringAt(kCouldNotCreateActor, kColliderFile, __LINE__, GetInstanceID());
        return;
    }
    if (!GetRelativePose(body->GetTransform(), desc.localPose))
    {
        dropSkeleton();
        return;
    }
    m_Shape = actor->createShape(desc);
    if (m_Shape == nullptr)
        dropSkeleton();
    // The actor's mass data is worked out again from its shapes with the body's own mass; a
    // trigger leaves it as it was.
    if (m_Shape != nullptr && !m_IsTrigger)
        actor->updateMassFromShapes(0.0F, body->GetMass());
}

physicskit::Shape* Collider::CreateShapeIfNeeded()
{
    if (m_Shape == nullptr && CanHaveShape())
        CreateShape(nullptr);
    return m_Shape;
}

// Does not look for an existing shape, unlike CreateShapeIfNeeded; the subclass's CreateShape has
// to release it.
void Collider::CreateShapeIfActive(Rigidbody* ignoreRigidbody)
{
    if (CanHaveShape())
        CreateShape(ignoreRigidbody);
}

void Collider::UpdateAttachedRigidbodyMass()
{
    if (Rigidbody* body = GetAttachedRigidbody())
        body->UpdateMassDistribution();
}

void Collider::TransformChanged(int mask)
{
    // The manager can mute transform messages; a missing manager does not count as muting.
    if (PhysicsManager* manager = GetPhysicsManagerPtr(); manager != nullptr && !manager->IsTransformMessageEnabled())
        return;
    // A new parent forces a rebuild only if it changes which body the shape belongs to, since a
    // shape cannot stay on the old body's actor.
    if (m_Shape != nullptr && (mask & kParentChanged) != 0 &&
        FindNewAttachedRigidbody(nullptr) != GetAttachedRigidbody())
        RecreateShape();
    // Tested again because RecreateShape may have ended without a shape.
    if (m_Shape == nullptr)
        return;
    if (Rigidbody* body = GetAttachedRigidbody())
    {
        physicskit::Pose pose;
        if (GetRelativePose(body->GetTransform(), pose))
            m_Shape->setLocalPose(pose);
        // A collider on the body's own object moves along with it, so a plain move leaves the mass
        // distribution alone. One on a child object has shifted relative to the body, and a scale
        // or offset change alters the distribution in both cases.
        if (&body->GetGameObject() != &GetGameObject() || (mask & (kScaleChanged | kOffsetChanged)) != 0)
            UpdateAttachedRigidbodyMass();
    }
    else
        SetPoseFromTransform();
    if (mask & kScaleChanged)
        ScaleChanged();
}

void Collider::ClosestPointOnBounds(const Vector3f& point, Vector3f& closest, float& sqrDistance)
{
    if (m_Shape == nullptr)
    {
        closest = GetTransform().GetPosition();
        sqrDistance = SqrMagnitude(point - closest);
        return;
    }
    physicskit::Bounds bounds = m_Shape->getWorldBounds();
    // Clamps each axis on its own. With bounds from 0 to 2 in x, a point at x = 5 gives 2 and adds
    // 9 to the squared distance; a point inside is its own closest point, at distance 0.
    closest = Min(Max(point, bounds.min), bounds.max);
    sqrDistance = SqrMagnitude(point - closest);
}
