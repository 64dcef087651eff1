/*
 * Describes a sprung distance joint to the physics kit from four stored numbers. Create and
 * Refresh build the same description with StartDesc and FillDesc; Create makes the joint from it,
 * and Refresh loads it into the joint that exists. A setter stores its value and calls Refresh, so
 * a change made before there is a joint simply waits for Create.
 */
#include "Runtime/Dynamics/SpringJoint.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Serialize/MathTransfer.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include <algorithm>

IMPLEMENT_CLASS(SpringJoint)
IMPLEMENT_OBJECT_SERIALIZE(SpringJoint)

template<class TransferFunction>
void SpringJoint::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_ConnectedBody, "m_ConnectedBody", kMetaSimpleEditor);
    transfer.Transfer(m_Anchor, "m_Anchor", kMetaSimpleEditor);
    transfer.Transfer(m_Spring, "m_Spring", kMetaSimpleEditor);
    transfer.Transfer(m_Damper, "m_Damper", kMetaSimpleEditor);
    transfer.Transfer(m_MinDistance, "m_MinDistance", kMetaSimpleEditor);
    transfer.Transfer(m_MaxDistance, "m_MaxDistance", kMetaSimpleEditor);
    TransferBreakLimits(transfer);
}

SpringJoint::SpringJoint(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : Joint(memoryLabel, mode), m_MinDistance(0.0F), m_MaxDistance(0.5F), m_Spring(2.0F), m_Damper(0.2F)
{
}

void SpringJoint::Reset()
{
    Super::Reset();
    // The constructor's defaults again; the two lists have to be changed together.
    m_MinDistance = 0.0F;
    m_MaxDistance = 0.5F;
    m_Spring = 2.0F;
    m_Damper = 0.2F;
}

// The smaller distance is always the minimum, so the kit never sees a maximum below the minimum.
void SpringJoint::FillDesc(physicskit::JointDesc& desc) const
{
    desc.spring.spring = m_Spring;
    desc.spring.damper = m_Damper;
    // A stored minimum of 3 and maximum of 1 go out as 1 and 3. The fields themselves stay as set,
    // so the getters still return 3 and 1.
    desc.minDistance = std::min(m_MinDistance, m_MaxDistance);
    desc.maxDistance = std::max(m_MinDistance, m_MaxDistance);
    // Added to the flags that StartDesc may have set, and the same for all values, a spring of 0
    // included.
    desc.flags |=
        physicskit::kDistanceMaxEnabled | physicskit::kDistanceMinEnabled | physicskit::kDistanceSpringEnabled;
}

void SpringJoint::Create()
{
    physicskit::JointDesc desc = StartDesc(physicskit::kDistanceJoint);
    FillDesc(desc);
    CreateFromDesc(desc);
}

void SpringJoint::Refresh()
{
    if (m_Joint == nullptr)
        return;
    physicskit::JointDesc desc = StartDesc(physicskit::kDistanceJoint);
    FillDesc(desc);
    m_Joint->loadFromDesc(desc);
}

void SpringJoint::SetSpring(float spring)
{
    m_Spring = spring;
    Refresh();
}

void SpringJoint::SetDamper(float damper)
{
    m_Damper = damper;
    Refresh();
}

void SpringJoint::SetMinDistance(float distance)
{
    m_MinDistance = distance;
    Refresh();
}

void SpringJoint::SetMaxDistance(float distance)
{
    m_MaxDistance = distance;
    Refresh();
}
