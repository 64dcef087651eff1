/*
 * Drives a kit capsule controller for a game object and copies its resulting position back to the
 * transform. CreateShape builds the controller through a shared manager and adds this object to a
 * list, and ReleaseShape undoes both, so being in the list means having a live controller. Move
 * passes a displacement to the kit, delivers the hits to handlers, then stores flags, velocity and
 * position; SimpleMove adds gravity on top of it. UpdateControllers places the listed transforms
 * at their filtered positions. The manager must exist before a shape can be created.
 */
#include "Runtime/Dynamics/CharacterController.h"
#include "Platform/PhysicsKit/Actor.h"
#include "Platform/PhysicsKit/Controller.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/ControllerHitReport.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Serialize/MathTransfer.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"
#include "math/MathConstants.h"
#include <algorithm>
#include <cmath>

namespace
{
    // IsGrounded in the header tests the literal 4, which must stay the same bit as this one.
    const int kGrounded = physicskit::kCollisionDown;

    physicskit::ControllerManager* s_Manager = nullptr;
    // One report serves the controllers of all instances, so a move's hits have to be taken before
    // another controller moves.
    ControllerHitReport s_HitReport;
    List<CharacterController>& Controllers()
    {
        // Never destroyed: a player shut down from an exit handler still walks it, whichever static
        // was made first.
        static List<CharacterController>& controllers = *new List<CharacterController>;
        return controllers;
    }
}

IMPLEMENT_CLASS(CharacterController)
IMPLEMENT_OBJECT_SERIALIZE(CharacterController)

// The collider base's material, trigger and enabled fields are not stored for this class.
template<class TransferFunction>
void CharacterController::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Height, "m_Height", kMetaSimpleEditor);
    transfer.Transfer(m_Radius, "m_Radius", kMetaSimpleEditor);
    transfer.Transfer(m_SlopeLimit, "m_SlopeLimit", kMetaSimpleEditor);
    transfer.Transfer(m_StepOffset, "m_StepOffset", kMetaSimpleEditor);
    transfer.Transfer(m_SkinWidth, "m_SkinWidth", kMetaSimpleEditor);
    transfer.Transfer(m_MinMoveDistance, "m_MinMoveDistance");
    transfer.Transfer(m_Center, "m_Center");
}

CharacterController::CharacterController(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : Collider(memoryLabel, mode), m_Height(2.0F), m_Radius(0.3F), m_SlopeLimit(45.0F), m_StepOffset(0.3F),
      m_SkinWidth(0.08F), m_MinMoveDistance(0.0F), m_Controller(nullptr), m_DetectCollisions(true),
      m_PlacingTransform(false), m_VerticalSpeed(0.0F), m_CollisionFlags(0), m_Node(this)
{
}

// In a destructor this call runs this class's ReleaseShape, never an override of a derived class.
CharacterController::~CharacterController() { ReleaseShape(); }

void CharacterController::CreateControllerManager()
{
    if (s_Manager == nullptr)
        s_Manager = physicskit::CreateControllerManager();
}

void CharacterController::DestroyControllerManager()
{
    // The manager releases the controllers that are left.
    for (ListNode<CharacterController>& node : Controllers())
    {
        // Cleared before the manager goes, so that a later ReleaseShape, from the destructor for
        // instance, returns early and does not go through a null s_Manager.
        node.GetData()->m_Controller = nullptr;
        node.GetData()->m_Shape = nullptr;
    }
    Controllers().clear();
    if (s_Manager != nullptr)
        physicskit::ReleaseControllerManager(*s_Manager);
    s_Manager = nullptr;
}

void CharacterController::Reset()
{
    Super::Reset();
    m_Height = 2.0F;
    m_Radius = 0.3F;
    m_SlopeLimit = 45.0F;
    m_StepOffset = 0.3F;
    m_SkinWidth = 0.08F;
    m_MinMoveDistance = 0.0F;
    m_Center = Vector3f();
}

void CharacterController::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    // Builds the controller anew, so it takes on the loaded values; an inactive object gets none
    // here.
    if (IsActive())
        CreateShape(nullptr);
    Super::AwakeAfterLoad(mode);
}

void CharacterController::GetGlobalExtents(float& radius, float& height) const
{
    Vector3f scale = GetTransform().GetWorldScaleLossy();
    float total = std::max(std::fabs(m_Height * scale.y), kMinimumColliderDimension);
    float r = m_Radius * std::max(std::fabs(scale.x), std::fabs(scale.z));
    // The kit wants the cylinder without its caps: the default height 2 and radius 0.3 at unit
    // scale give 2 - 0.6 = 1.4. Caps longer than the total would give a negative height, so the
    // minimum takes over.
    height = std::max(total - 2.0F * r, kMinimumColliderDimension);
    radius = std::max(r, kMinimumColliderDimension);
}

Vector3f CharacterController::GetWorldCenterPosition() const { return GetTransform().TransformPoint(m_Center); }

void CharacterController::CreateShape(Rigidbody*)
{
    physicskit::Scene* scene = PhysicsManager::GetDynamicsScene();
    // Returns before ReleaseShape, so an existing controller stays as it is.
    if (s_Manager == nullptr || scene == nullptr)
        return;
    physicskit::CapsuleControllerDesc desc;
    // The kit takes the cosine of the limit: 45 degrees gives about 0.707. Beyond 90 degrees the
    // cosine is negative, as with 120 and -0.5, and becomes 0.
    desc.slopeLimit = std::max(std::cos(m_SlopeLimit / 180.0F * kPI), 0.0F);
    desc.skinWidth = m_SkinWidth;
    desc.stepOffset = m_StepOffset;
    GetGlobalExtents(desc.radius, desc.height);
    desc.position = GetWorldCenterPosition();
    desc.group = uint16_t(GetGameObject().GetLayer());
    desc.callback = &s_HitReport;
    desc.userData = this;
    // The old controller goes before the new one is made, and its node leaves the list, ready for
    // the push_back below. If creation then fails, the object is left with no controller and out
    // of the list.
    ReleaseShape();
    m_Controller = s_Manager->createController(*scene, desc);
    if (m_Controller == nullptr)
    {
        ErrorStringAt(
            "This collider has some illegal parameters. Choose 'Reset' in the component popup menu to fix it.",
            "Runtime/Dynamics/CharacterController", __LINE__, GetInstanceID());
        return;
    }
    m_Shape = m_Controller->getActor()->getShapes()[0];
    m_Shape->userData = this;
    // A fresh controller knows nothing of an earlier SetDetectCollisions, so the stored choice is
    // applied again.
    m_Controller->setCollision(m_DetectCollisions);
    Controllers().push_back(m_Node);
}

void CharacterController::ReleaseShape()
{
    if (m_Controller == nullptr)
        return;
    s_Manager->releaseController(*m_Controller);
    m_Controller = nullptr;
    m_Shape = nullptr;
    // UpdateControllers uses m_Controller of each listed object without a null check, so the node
    // must not outlive the controller.
    m_Node.RemoveFromList();
}

void CharacterController::ScaleChanged()
{
    if (m_Controller == nullptr)
        return;
    float radius, height;
    GetGlobalExtents(radius, height);
    m_Controller->setRadius(radius);
    m_Controller->setHeight(height);
}

void CharacterController::TransformChanged(int mask)
{
    // While PlaceTransform runs, the change comes from the controller itself; passing it on would
    // set the controller's position again and wipe the fall speed.
    if (m_PlacingTransform || m_Controller == nullptr)
        return;
    if (mask & kScaleChanged)
        ScaleChanged();
    if (mask & kPositionChanged)
    {
        m_Controller->setPosition(GetWorldCenterPosition());
        // A transform moved from outside counts as a fresh placement, so the speed of an earlier
        // fall does not carry over.
        m_VerticalSpeed = 0.0F;
    }
}

AABB CharacterController::GetBounds()
{
    if (m_Shape == nullptr)
        return Super::GetBounds();
    Vector3f scale = Abs(GetTransform().GetWorldScaleLossy());
    float extent =
        std::max(std::fabs(m_Radius * std::max(scale.x, std::max(scale.y, scale.z))), kMinimumColliderDimension);
    return AABB(GetWorldCenterPosition(), Vector3f(extent, extent, extent));
}

void CharacterController::PlaceTransform(const Vector3f& position)
{
    Transform& transform = GetTransform();
    m_PlacingTransform = true;
    // Subtracts the world offset from the transform to the capsule's centre: with an offset of (0,
    // 1, 0), a centre bound for (3, 5, 0) puts the transform at (3, 4, 0).
    transform.SetPosition(position - (GetWorldCenterPosition() - transform.GetPosition()));
    m_PlacingTransform = false;
}

int CharacterController::Move(const Vector3f& displacement)
{
    if (m_Controller == nullptr)
        return 0;
    Vector3f start = m_Controller->getDebugPosition();
    uint32_t flags = 0;
    m_Controller->move(displacement, GetPhysicsManager().GetLayerCollisionMask(GetGameObject().GetLayer()),
                       m_MinMoveDistance, flags);
    // A handler has ended the controller, so m_Controller can't be read any more. The flags go to
    // the caller, but the stored flags, velocity and transform keep their earlier values.
    if (!DeliverHits())
        return int(flags);
    m_CollisionFlags = int(flags);
    // Landing ends the fall; otherwise gravity would keep adding to the speed while standing. An
    // upward speed is kept.
    if ((flags & kGrounded) != 0 && m_VerticalSpeed < 0.0F)
        m_VerticalSpeed = 0.0F;
    Vector3f end = m_Controller->getDebugPosition();
    // Measured from the distance really covered, not the one asked for: 0.1 units in a 0.02 second
    // frame is a speed of 5, and a blocked move gives 0.
    m_Velocity = (end - start) * GetTimeManager().GetInvDeltaTime();
    // A move tells no one, the controller included; only the cached world matrices must go.
    Transform& transform = GetTransform();
    transform.SetPositionSilently(end - (GetWorldCenterPosition() - transform.GetPosition()));
    transform.InvalidateCacheRecursive();
    return int(flags);
}

bool CharacterController::DeliverHits()
{
    std::vector<ControllerShapeHitRecord> hits = s_HitReport.TakeHits();
    if (hits.empty())
        return true;
    ControllerColliderHitMaker* maker = GetControllerColliderHitMaker();
    // A handler may only destroy later: the hits still to come point at the colliders.
    const int previous = Object::GetDisableImmediateDestruction();
    // The earlier value is put back after the loop instead of a plain 0, so a handler that calls
    // Move itself does not lift the ban for the outer loop.
    Object::SetDisableImmediateDestruction(1);
    for (const ControllerShapeHitRecord& hit : hits)
    {
        MessageData data = MessageData::Pointer(kMessageManagedObject, maker != nullptr ? maker(*this, hit) : nullptr);
        SendMessageAny(kControllerColliderHit, data);
        // The handler just called may have released the controller; the remaining hits are then
        // dropped.
        if (m_Controller == nullptr)
            break;
    }
    Object::SetDisableImmediateDestruction(previous);
    return m_Controller != nullptr;
}

bool CharacterController::SimpleMove(const Vector3f& speed)
{
    float dt = GetTimeManager().GetDeltaTime();
    // With gravity -10 and a 0.02 second frame the speed drops by 0.2 a call, so a first step from
    // rest goes down 0.004.
    m_VerticalSpeed += dt * GetPhysicsManager().GetGravity().y;
    Vector3f velocity;
    // Tests the flags of the previous move. Only on the ground does the caller steer, and that
    // velocity is kept for the air.
    if (IsGrounded())
    {
        velocity = Vector3f(speed.x, m_VerticalSpeed, speed.z);
        m_LastSimpleVelocity = velocity;
    }
    else
        velocity = Vector3f(m_LastSimpleVelocity.x, m_VerticalSpeed, m_LastSimpleVelocity.z);
    Move(velocity * dt);
    return IsGrounded();
}

void CharacterController::UpdateControllers()
{
    if (s_Manager == nullptr)
        return;
    // Must run before the loop, which reads the filtered positions.
    s_Manager->updateControllers();
    for (ListNode<CharacterController>& node : Controllers())
        node.GetData()->PlaceTransform(node.GetData()->m_Controller->getFilteredPosition());
}

void CharacterController::SetHeight(float height)
{
    m_Height = height;
    // Does nothing without a controller; CreateShape reads the stored height later.
    ScaleChanged();
}

void CharacterController::SetRadius(float radius)
{
    m_Radius = radius;
    ScaleChanged();
}

void CharacterController::SetCenter(const Vector3f& center)
{
    m_Center = center;
    if (m_Controller != nullptr)
        CreateShape(nullptr);
}

void CharacterController::SetSlopeLimit(float degrees)
{
    m_SlopeLimit = degrees;
    // The limit is handed over in the creation description, so a change means building the
    // controller again.
    if (m_Controller != nullptr)
        CreateShape(nullptr);
}

void CharacterController::SetStepOffset(float offset)
{
    m_StepOffset = offset;
    if (m_Controller != nullptr)
        m_Controller->setStepOffset(offset);
}

void CharacterController::SetDetectCollisions(bool detect)
{
    m_DetectCollisions = detect;
    if (m_Controller != nullptr)
        m_Controller->setCollision(detect);
}
