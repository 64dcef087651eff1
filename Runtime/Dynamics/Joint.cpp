/*
 * Ties a game object's rigid body to another body or to the world through one kit joint. A derived
 * Create gets a description from StartDesc, fills in its own fields and passes it to
 * CreateFromDesc, which settles actors and frames and then builds the joint or reloads the live
 * one. Descriptions are worked on with the own body in slot 0; m_SidesSwapped tells when the live
 * joint has it in slot 1.
 */
#include "Runtime/Dynamics/Joint.h"
#include "Platform/PhysicsKit/Scene.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Serialize/MathTransfer.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include <cfloat>
#include <cmath>
#include <utility>

namespace
{
    // Positive infinity, the default break limit, becomes the largest finite float; other values
    // pass unchanged.
    float KitLimit(float limit) { return std::isinf(limit) && limit > 0.0F ? FLT_MAX : limit; }

    // Applying it twice restores the description, which UpdateFrames relies on.
    void SwapSides(physicskit::JointDesc& desc)
    {
        std::swap(desc.actors[0], desc.actors[1]);
        std::swap(desc.localAnchor[0], desc.localAnchor[1]);
        std::swap(desc.localAxis[0], desc.localAxis[1]);
        std::swap(desc.localNormal[0], desc.localNormal[1]);
    }

    // Undoes position and rotation only, so the result stays in world units. With the transform at
    // (1,0,0), unrotated and scaled by 2, the point (3,0,0) gives (2,0,0), not (1,0,0).
    Vector3f InverseTransformPointNoScale(const Transform& transform, const Vector3f& point)
    {
        return RotateVectorByQuat(Inverse(transform.GetRotation()), point - transform.GetPosition());
    }
}

IMPLEMENT_ABSTRACT_CLASS(Joint)
IMPLEMENT_OBJECT_SERIALIZE(Joint)

template<class TransferFunction>
void Joint::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

Joint::Joint(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : Component(memoryLabel, mode), m_Joint(nullptr), m_Axis(1.0F, 0.0F, 0.0F), m_BreakForce(INFINITY),
      m_BreakTorque(INFINITY), m_DidSetupAxes(false), m_SidesSwapped(false)
{
}

Joint::~Joint() { Cleanup(); }

void Joint::Cleanup()
{
    if (m_Joint == nullptr)
        return;
    // The scene may already be gone; the pointer is dropped either way.
    if (physicskit::Scene* scene = PhysicsManager::GetDynamicsScene())
        scene->releaseJoint(*m_Joint);
    m_Joint = nullptr;
}

void Joint::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    if (IsActive())
        Create();
    else
        Cleanup();
}

void Joint::Deactivate(DeactivateOperation operation)
{
    Cleanup();
    Super::Deactivate(operation);
}

void Joint::CheckConsistency()
{
    Super::CheckConsistency();
    Rigidbody* connected = m_ConnectedBody;
    // A joint cannot tie a body to itself, so such a reference is cleared and the joint holds to
    // the world.
    if (connected != nullptr && connected == QueryComponent<Rigidbody>())
        m_ConnectedBody = nullptr;
}

void Joint::Reset()
{
    Super::Reset();
    m_Anchor = Vector3f();
    m_Axis = Vector3f(1.0F, 0.0F, 0.0F);
}

Rigidbody* Joint::GetConnectedBody() const { return m_ConnectedBody; }

void Joint::SetConnectedBody(Rigidbody* body)
{
    m_ConnectedBody = body;
    if (IsActive())
        Create();
}

void Joint::SetBreakForce(float force)
{
    m_BreakForce = force;
    // The kit takes both limits in one call, so the unchanged one is sent along.
    if (m_Joint != nullptr)
        m_Joint->setBreakable(KitLimit(force), KitLimit(m_BreakTorque));
}

void Joint::SetBreakTorque(float torque)
{
    m_BreakTorque = torque;
    if (m_Joint != nullptr)
        m_Joint->setBreakable(KitLimit(m_BreakForce), KitLimit(torque));
}

void Joint::SetAxis(const Vector3f& axis)
{
    m_Axis = axis;
    UpdateFrames(kAxes);
}

void Joint::SetAnchor(const Vector3f& anchor)
{
    m_Anchor = anchor;
    UpdateFrames(kAnchors);
}

void Joint::UpdateFrames(int parts)
{
    if (!IsActive() || m_Joint == nullptr)
        return;
    physicskit::JointDesc desc = StartDesc(m_Joint->getType());
    // A swapped joint saves its description swapped. It is turned own side first for the
    // computation and turned back before loading, or each frame would land on the wrong body.
    if (m_SidesSwapped)
        SwapSides(desc);
    ComputeLocalAnchorsAndAxes(desc, parts);
    if (m_SidesSwapped)
        SwapSides(desc);
    m_Joint->loadFromDesc(desc);
}

void Joint::CalculateGlobalHingeSpace(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const
{
    const Transform& transform = *QueryComponent<Transform>();
    // An axis too short to normalize falls back to X.
    Vector3f localAxis = SqrMagnitude(m_Axis) < 1e-5F ? Vector3f(1.0F, 0.0F, 0.0F) : m_Axis;
    // Anchor (0,1,0) with axis (1,0,0) gives the normal (0,0,1). An anchor at the origin or along
    // the axis gives zero, and a perpendicular vector is picked below instead.
    Vector3f localNormal = Cross(-m_Anchor, localAxis);
    anchor = transform.TransformPoint(m_Anchor);
    localAxis = Normalize(localAxis);
    // Removing the part along the axis needs the axis at unit length, hence the normalization just
    // before.
    localNormal = localNormal - localAxis * Dot(localAxis, localNormal);
    localNormal = SqrMagnitude(localNormal) > 1e-10F ? Normalize(localNormal) : OrthoNormalVectorFast(localAxis);
    axis = transform.TransformDirection(localAxis);
    normal = transform.TransformDirection(localNormal);
}

void Joint::ComputeLocalAnchorsAndAxes(physicskit::JointDesc& desc, int parts) const
{
    Vector3f anchor, axis, normal;
    CalculateGlobalHingeSpace(anchor, axis, normal);
    const Transform* sides[2] = { QueryComponent<Transform>(), nullptr };
    if (Rigidbody* connected = GetConnectedBody())
        sides[1] = connected->QueryComponent<Transform>();
    // Both sides describe the same world anchor and axes, each in its own space; a side without a
    // transform keeps the world values.
    for (int side = 0; side < 2; ++side)
    {
        const Transform* transform = sides[side];
        if (parts & kAnchors)
            desc.localAnchor[side] = transform != nullptr ? InverseTransformPointNoScale(*transform, anchor) : anchor;
        if (parts & kAxes)
        {
            desc.localAxis[side] = transform != nullptr ? transform->InverseTransformDirection(axis) : axis;
            desc.localNormal[side] = transform != nullptr ? transform->InverseTransformDirection(normal) : normal;
        }
    }
}

physicskit::JointDesc Joint::StartDesc(physicskit::JointType type) const
{
    physicskit::JointDesc desc(type);
    // Only a simulating joint is saved; otherwise the description starts with its defaults.
    if (m_Joint != nullptr && m_Joint->getState() == physicskit::kJointSimulating)
        m_Joint->saveToDesc(desc);
    return desc;
}

// A change of either actor releases the kit joint: the kit cannot move a joint to other actors.
bool Joint::SetupJointDescBase(physicskit::JointDesc& desc)
{
    desc.maxForce = KitLimit(m_BreakForce);
    desc.maxTorque = KitLimit(m_BreakTorque);
    desc.userData = this;
    Rigidbody* own = QueryComponent<Rigidbody>();
    if (own == nullptr)
    {
        Cleanup();
        return false;
    }
    // The body must have its actor, posed as the transform is now, before actors are compared and
    // frames computed.
    own->Create(true);
    own->FetchPoseFromTransform();
    // Must be taken before the slot is overwritten on the next line.
    bool changed = desc.actors[0] != own->GetActor();
    desc.actors[0] = own->GetActor();
    Rigidbody* connected = GetConnectedBody();
    physicskit::Actor* other = nullptr;
    if (connected != nullptr && connected->IsActive())
    {
        connected->Create(true);
        connected->FetchPoseFromTransform();
        other = connected->GetActor();
    }
    if (desc.actors[1] != other || changed)
    {
        desc.actors[1] = other;
        Cleanup();
    }
    // Cleanup above nulls m_Joint, so new actors always get new frames. A live joint that kept its
    // actors also keeps its saved frames, and bodies that have moved since are not taken as the
    // new rest pose.
    if (!m_DidSetupAxes || m_Joint == nullptr)
    {
        ComputeLocalAnchorsAndAxes(desc, kAxes | kAnchors);
        m_DidSetupAxes = true;
    }
    return desc.actors[0] != nullptr;
}

void Joint::CreateFromDesc(physicskit::JointDesc& desc, bool swapBodies)
{
    physicskit::Scene* scene = PhysicsManager::GetDynamicsScene();
    if (scene == nullptr)
        return;
    // SetupJointDescBase expects the own body in slot 0. Left swapped, the actors would seem
    // changed and the live joint would be released needlessly.
    if (m_Joint != nullptr && m_SidesSwapped)
        SwapSides(desc);
    if (!SetupJointDescBase(desc))
        return;
    if (swapBodies)
        SwapSides(desc);
    // Tested only now, because SetupJointDescBase may have released the joint.
    if (m_Joint != nullptr)
        m_Joint->loadFromDesc(desc);
    else
        m_Joint = scene->createJoint(desc);
    // Set last, since the test above needs the value of the previous build.
    m_SidesSwapped = swapBodies;
}
