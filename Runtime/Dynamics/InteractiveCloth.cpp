/*
 * Keeps a kit cloth in step with the component's mesh and settings. Create builds the cloth from
 * the stored fields and then attaches the listed colliders. The setters store a value first and
 * then either pass it to the live cloth or, where the kit object has to change, rebuild it through
 * Create. FixedUpdate and ProcessMeshForRenderer both watch for tearing, which turns pressure off
 * until the next Create.
 */
#include "Runtime/Dynamics/InteractiveCloth.h"
#include "Platform/PhysicsKit/Scene.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include <cmath>

IMPLEMENT_CLASS(InteractiveCloth)
IMPLEMENT_OBJECT_SERIALIZE(InteractiveCloth)

template<class TransferFunction>
void InteractiveCloth::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Mesh, "m_Mesh");
    transfer.Transfer(m_Friction, "m_Friction");
    transfer.Transfer(m_Density, "m_Density");
    transfer.Transfer(m_Pressure, "m_Pressure");
    transfer.Transfer(m_CollisionResponse, "m_CollisionResponse");
    transfer.Transfer(m_AttachmentTearFactor, "m_AttachmentTearFactor");
    transfer.Transfer(m_AttachmentResponse, "m_AttachmentResponse");
    transfer.Transfer(m_TearFactor, "m_TearFactor");
    transfer.Transfer(m_AttachedColliders, "m_AttachedColliders");
}

InteractiveCloth::InteractiveCloth(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : Cloth(memoryLabel, mode), m_IsTeared(false), m_FixedUpdateNode(this)
{
    // The numeric settings get their first values here, not in the initializer list, so a new one
    // needs a line in Reset.
    InteractiveCloth::Reset();
}

void InteractiveCloth::Reset()
{
    Super::Reset();
    m_Friction = 0.5F;
    m_Density = 1.0F;
    m_Pressure = 0.0F;
    m_CollisionResponse = 0.0F;
    m_TearFactor = 0.0F;
    m_AttachmentTearFactor = 0.5F;
    m_AttachmentResponse = 0.2F;
}

void InteractiveCloth::AddToManager() { GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, 0); }

void InteractiveCloth::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    // A live cloth takes newly loaded fields through the setters. The mesh goes first, since a
    // changed one rebuilds the cloth from all the fields and leaves the later setters little to
    // do.
    if (m_Cloth != nullptr)
    {
        SetMesh(m_Mesh);
        SetFriction(m_Friction);
        SetPressure(m_Pressure);
        SetCollisionResponse(m_CollisionResponse);
        SetAttachmentTearFactor(m_AttachmentTearFactor);
        SetAttachmentResponse(m_AttachmentResponse);
        SetTearFactor(m_TearFactor);
        SetDensity(m_Density);
    }
    Super::AwakeAfterLoad(mode);
}

void InteractiveCloth::FixedUpdate()
{
    UpdateAcceleration();
    if (m_Cloth != nullptr)
        CheckTearing();
}

void InteractiveCloth::ProcessMeshForRenderer()
{
    CheckTearing();
    Super::ProcessMeshForRenderer();
}

void InteractiveCloth::SuspendSimulation()
{
    Super::SuspendSimulation();
    // Suspended cloth stays in the scene but neither moves nor collides. ResumeSimulation clears
    // the same two flags, so change both together.
    SetKitFlag(physicskit::kClothStatic | physicskit::kClothDisableCollision, true);
}

void InteractiveCloth::ResumeSimulation()
{
    Super::ResumeSimulation();
    SetKitFlag(physicskit::kClothStatic | physicskit::kClothDisableCollision, false);
}

void InteractiveCloth::CheckTearing()
{
    // More vertices from physics than the component counts means that tearing has split some: 100
    // against 100 is whole, 101 against 100 is torn.
    if (m_NumVerticesFromPhysics <= GetNumVertices())
        return;
    m_IsTeared = true;
    SetKitFlag(physicskit::kClothPressure, false);
}

void InteractiveCloth::SetFriction(float value)
{
    Store(m_Friction, UnitRange(value));
    if (m_Cloth != nullptr)
        m_Cloth->setFriction(m_Friction);
}

void InteractiveCloth::SetDensity(float value)
{
    Store(m_Density, Positive(value));
    // Density reaches the kit only through the creation description, so a change costs a full
    // rebuild. Comparing with the live cloth avoids one when the value is the same, as after a
    // load that did not touch it.
    if (m_Cloth != nullptr && m_Cloth->getDensity() != m_Density)
        Create();
}

void InteractiveCloth::SetPressure(float value)
{
    Store(m_Pressure, NotNegative(value));
    if (m_Cloth == nullptr)
        return;
    // A torn cloth stores the new pressure but is not inflated by it; the value takes effect when
    // Create clears m_IsTeared.
    const bool inflated = m_Pressure > 0.0F && !m_IsTeared;
    if (inflated)
        m_Cloth->setPressure(m_Pressure);
    SetKitFlag(physicskit::kClothPressure, inflated);
}

void InteractiveCloth::SetCollisionResponse(float value)
{
    Store(m_CollisionResponse, NotNegative(value));
    if (m_Cloth == nullptr)
        return;
    // Zero is expressed by clearing the two-way flag, and the coefficient is then left as it was.
    if (m_CollisionResponse > 0.0F)
        m_Cloth->setCollisionResponseCoefficient(m_CollisionResponse);
    SetKitFlag(physicskit::kClothCollisionTwoWay, m_CollisionResponse > 0.0F);
}

void InteractiveCloth::SetTearFactor(float value)
{
    Store(m_TearFactor, NotNegative(value));
    if (m_Cloth == nullptr)
        return;
    // Tearing is switched on or off only by building the cloth anew, so crossing zero rebuilds it.
    // Going from 0 to 0.5 calls Create, while 0.5 to 0.8 just sends 1.8 to the live cloth.
    if ((m_TearFactor > 0.0F) != ((m_Cloth->getFlags() & physicskit::kClothTearable) != 0))
        Create();
    else if (m_TearFactor > 0.0F)
        m_Cloth->setTearFactor(m_TearFactor + 1.0F);
}

void InteractiveCloth::SetAttachmentTearFactor(float value)
{
    Store(m_AttachmentTearFactor, NotNegative(value));
    if (m_Cloth != nullptr && m_AttachmentTearFactor > 0.0F)
        m_Cloth->setAttachmentTearFactor(m_AttachmentTearFactor + 1.0F);
}

void InteractiveCloth::SetAttachmentResponse(float value)
{
    Store(m_AttachmentResponse, UnitRange(value));
    if (m_Cloth != nullptr)
        m_Cloth->setAttachmentResponseCoefficient(m_AttachmentResponse);
}

Mesh* InteractiveCloth::GetMesh() const { return m_Mesh; }

void InteractiveCloth::SetMesh(Mesh* mesh)
{
    // Compared with the mesh of the last build, not with m_Mesh: AwakeAfterLoad passes m_Mesh
    // itself, and a comparison with that field would never see a change.
    if (PPtr<Mesh>(mesh) == m_CachedMesh)
        return;
    m_Mesh = mesh;
    Create();
}

void InteractiveCloth::AttachToCollider(Collider* collider, bool tearable, bool twoWayInteraction)
{
    if (m_Cloth == nullptr || collider == nullptr)
        return;
    if (physicskit::Shape* shape = collider->CreateShapeIfNeeded())
    {
        m_Cloth->attachToShape(*shape, (twoWayInteraction ? uint32_t(physicskit::kClothAttachmentTwoWay) : 0U) |
                                           (tearable ? uint32_t(physicskit::kClothAttachmentTearable) : 0U));
        MarkWakeUp();
    }
}

void InteractiveCloth::DetachFromCollider(Collider* collider)
{
    // Uses the existing shape only, so that detaching does not create one the way attaching may.
    if (m_Cloth == nullptr || collider == nullptr || !collider->IsActive() || collider->GetShape() == nullptr)
        return;
    m_Cloth->detachFromShape(*collider->GetShape());
    MarkWakeUp();
}

void InteractiveCloth::AddForceAtPosition(const Vector3f& force, const Vector3f& position, float radius, int mode)
{
    if (m_Cloth == nullptr)
        return;
    // A suspended cloth is not woken, though the force is still passed on.
    if (!IsSuspended())
        m_Cloth->wakeUp(physicskit::kDefaultWakeCounter);
    m_Cloth->addDirectedForceAtPos(position, force, radius, physicskit::ForceMode(mode));
}

void InteractiveCloth::Create()
{
    Cleanup();
    // Recorded before the null test, so that a cleared mesh counts as handled and SetMesh does not
    // repeat the work.
    m_CachedMesh = m_Mesh;
    if (static_cast<Mesh*>(m_Mesh) == nullptr)
        return;
    // The new cloth starts whole, so pressure may apply again.
    m_IsTeared = false;
    if (!SetupMeshData(true, false, m_TearFactor > 0.0F ? 2 : 1))
        return;
    physicskit::ClothDesc desc;
    FillClothDesc(desc);
    desc.density = m_Density;
    desc.friction = m_Friction;
    desc.pressure = m_Pressure;
    desc.collisionResponseCoefficient = m_CollisionResponse;
    desc.attachmentResponseCoefficient = m_AttachmentResponse;
    // The stored factors start at 0 and the kit's at 1, so a stored 0.5 is sent as 1.5.
    desc.attachmentTearFactor = m_AttachmentTearFactor + 1.0F;
    if (m_TearFactor > 0.0F)
        desc.tearFactor = m_TearFactor + 1.0F;
    if (m_Pressure > 0.0F)
        desc.flags |= physicskit::kClothPressure;
    if (m_CollisionResponse > 0.0F)
        desc.flags |= physicskit::kClothCollisionTwoWay;
    if (m_TearFactor > 0.0F)
        desc.flags |= physicskit::kClothTearable;
    m_ClothScene = PhysicsManager::GetDynamicsScene();
    if (m_ClothScene == nullptr)
        return;
    m_Cloth = m_ClothScene->createCloth(desc);
    if (m_Cloth == nullptr)
        return;
    // Attachments belong to the kit cloth and were lost with the old one, so each build makes them
    // again. This must follow createCloth, because AttachToCollider does nothing without m_Cloth.
    for (const ClothAttachment& attachment : m_AttachedColliders)
        AttachToCollider(attachment.m_Collider, attachment.m_Tearable, attachment.m_TwoWayInteraction);
}
