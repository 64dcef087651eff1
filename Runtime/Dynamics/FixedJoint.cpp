/*
 * Serializes a fixed joint and builds its kit joint. It adds nothing to the description, so
 * CreateFromDesc supplies all the bodies, frames and break limits.
 */
#include "Runtime/Dynamics/FixedJoint.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Serialize/MathTransfer.h"
#include "Runtime/Serialize/TransferFunctions.h"

IMPLEMENT_CLASS(FixedJoint)
IMPLEMENT_OBJECT_SERIALIZE(FixedJoint)

template<class TransferFunction>
void FixedJoint::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_ConnectedBody, "m_ConnectedBody", kMetaSimpleEditor);
    TransferBreakLimits(transfer);
}

void FixedJoint::Create()
{
    physicskit::JointDesc desc = StartDesc(physicskit::kFixedJoint);
    CreateFromDesc(desc);
}
