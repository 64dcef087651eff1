#pragma once
#include "Runtime/Dynamics/Joint.h"

// Keeps the two anchors between m_MinDistance and m_MaxDistance; outside them a spring of m_Spring
// with damper m_Damper pulls them back (a spring of 0 makes the limits hard).
class SpringJoint : public Joint
{
    REGISTER_DERIVED_CLASS(SpringJoint, Joint, kSpringJointClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    SpringJoint(MemoryLabel memoryLabel, ObjectCreationMode mode);
    void Reset() override;
    void Create() override;

    float GetSpring() const { return m_Spring; }
    void SetSpring(float spring);
    float GetDamper() const { return m_Damper; }
    void SetDamper(float damper);
    float GetMinDistance() const { return m_MinDistance; }
    void SetMinDistance(float distance);
    float GetMaxDistance() const { return m_MaxDistance; }
    void SetMaxDistance(float distance);

protected:
    ~SpringJoint() override {}

private:
    void FillDesc(physicskit::JointDesc& desc) const;
    void Refresh();

    float m_MinDistance;
    float m_MaxDistance;
    float m_Spring;
    float m_Damper;
};
