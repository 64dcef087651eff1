/*
 * Applies four stored vectors to the rigid body on the same object at each fixed update, through a
 * list node registered with the fixed behaviour manager.
 */
#include "Runtime/Dynamics/ConstantForce.h"
#include "Platform/PhysicsKit/KitTypes.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/Serialize/MathTransfer.h"
#include "Runtime/Serialize/TransferFunctions.h"

IMPLEMENT_CLASS(ConstantForce)
IMPLEMENT_OBJECT_SERIALIZE(ConstantForce)

template<class TransferFunction>
void ConstantForce::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Force, "m_Force");
    transfer.Transfer(m_RelativeForce, "m_RelativeForce");
    transfer.Transfer(m_Torque, "m_Torque");
    transfer.Transfer(m_RelativeTorque, "m_RelativeTorque");
}

// The node carries this component into the manager's list; AddToManager links it and
// RemoveFromManager unlinks it.
ConstantForce::ConstantForce(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : Behaviour(memoryLabel, mode), m_FixedUpdateNode(this)
{
}

void ConstantForce::Reset()
{
    Super::Reset();
    m_Force = m_RelativeForce = m_Torque = m_RelativeTorque = Vector3f();
}

void ConstantForce::AddToManager() { GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, 0); }

void ConstantForce::FixedUpdate()
{
    // Looked up on every step rather than kept, so no pointer to a removed body is held; without a
    // body the step does nothing.
    Rigidbody* body = QueryComponent<Rigidbody>();
    if (body == nullptr)
        return;
    body->AddForce(m_Force, physicskit::kForce);
    body->AddRelativeForce(m_RelativeForce, physicskit::kForce);
    body->AddTorque(m_Torque, physicskit::kForce);
    body->AddRelativeTorque(m_RelativeTorque, physicskit::kForce);
}
