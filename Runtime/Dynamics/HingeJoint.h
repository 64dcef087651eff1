#pragma once
#include "Runtime/Dynamics/Joint.h"
#include "Runtime/Dynamics/JointRecords.h"

// Rotation about one axis, with an optional limit pair, spring and motor.
class HingeJoint : public Joint
{
    REGISTER_DERIVED_CLASS(HingeJoint, Joint, kHingeJointClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    HingeJoint(MemoryLabel memoryLabel, ObjectCreationMode mode)
        : Joint(memoryLabel, mode), m_UseLimits(false), m_UseMotor(false), m_UseSpring(false)
    {
    }
    void Create() override;

    const JointLimits& GetLimits() const { return m_Limits; }
    void SetLimits(const JointLimits& limits);
    const JointSpring& GetSpring() const { return m_Spring; }
    void SetSpring(const JointSpring& spring);
    const JointMotor& GetMotor() const { return m_Motor; }
    void SetMotor(const JointMotor& motor);
    bool GetUseLimits() const { return m_UseLimits; }
    void SetUseLimits(bool use);
    bool GetUseMotor() const { return m_UseMotor; }
    void SetUseMotor(bool use);
    bool GetUseSpring() const { return m_UseSpring; }
    void SetUseSpring(bool use);
    // Degrees and degrees per second; 0 without a kit joint.
    float GetAngle() const;
    float GetVelocity() const;

protected:
    ~HingeJoint() override {}

private:
    // The stored records and switches, as the kit takes them.
    void FillDesc(physicskit::JointDesc& desc) const;
    void Refresh();

    JointLimits m_Limits;
    JointSpring m_Spring;
    JointMotor m_Motor;
    bool m_UseLimits;
    bool m_UseMotor;
    bool m_UseSpring;
};
