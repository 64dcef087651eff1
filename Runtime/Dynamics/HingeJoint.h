#pragma once
#include "Runtime/Dynamics/Joint.h"

// Angles in degrees; bounce and hardness as the kit's restitution and hardness.
struct JointLimits
{
    float min = 0.0F;
    float minBounce = 0.0F;
    float minHardness = 0.0F;
    float max = 0.0F;
    float maxBounce = 0.0F;
    float maxHardness = 0.0F;

    static const char* GetTypeString() { return "JointLimits"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// Target angle in degrees.
struct JointSpring
{
    float spring = 0.0F;
    float damper = 0.0F;
    float targetPosition = 0.0F;

    static const char* GetTypeString() { return "JointSpring"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// Velocity in degrees per second.
struct JointMotor
{
    float targetVelocity = 0.0F;
    float force = 0.0F;
    int32_t freeSpin = 0;

    static const char* GetTypeString() { return "JointMotor"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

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
