#pragma once
#include "Runtime/Dynamics/Joint.h"
#include "Runtime/Dynamics/JointRecords.h"
#include "math/Quaternion.h"

// A ball and socket for ragdolls: translation locked, the twist about the axis held between two
// limits and the swing about the swing axis and the third axis by two more, with a rotation drive
// toward a target rotation that starts as the pose at creation.
class CharacterJoint : public Joint
{
    REGISTER_DERIVED_CLASS(CharacterJoint, Joint, kCharacterJointClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    CharacterJoint(MemoryLabel memoryLabel, ObjectCreationMode mode);
    void Reset() override;
    void CheckConsistency() override;
    void CalculateGlobalHingeSpace(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const override;
    void Create() override;
    virtual void SetSecondaryAxis(const Vector3f& axis);

    const Vector3f& GetSwingAxis() const { return m_SwingAxis; }
    const SoftJointLimit& GetLowTwistLimit() const { return m_LowTwistLimit; }
    void SetLowTwistLimit(const SoftJointLimit& limit);
    const SoftJointLimit& GetHighTwistLimit() const { return m_HighTwistLimit; }
    void SetHighTwistLimit(const SoftJointLimit& limit);
    const SoftJointLimit& GetSwing1Limit() const { return m_Swing1Limit; }
    void SetSwing1Limit(const SoftJointLimit& limit);
    const SoftJointLimit& GetSwing2Limit() const { return m_Swing2Limit; }
    void SetSwing2Limit(const SoftJointLimit& limit);
    const JointDrive& GetRotationDrive() const { return m_RotationDrive; }
    void SetRotationDrive(const JointDrive& drive);
    const Quaternionf& GetTargetRotation() const { return m_TargetRotation; }
    // Only with a kit joint; without one nothing changes.
    void SetTargetRotation(const Quaternionf& rotation);
    const Vector3f& GetTargetAngularVelocity() const { return m_TargetAngularVelocity; }
    void SetTargetAngularVelocity(const Vector3f& velocity);

protected:
    ~CharacterJoint() override {}

private:
    void FillDesc(physicskit::JointDesc& desc) const;
    // The live joint takes the stored limits and drive again.
    void Refresh();
    void ApplyTargetRotation();

    bool m_RotationDriveEnabled;
    Quaternionf m_TargetRotation;
    Vector3f m_TargetAngularVelocity;
    // The joint frame's rotation relative to the body, from the last frame computation.
    mutable Quaternionf m_ConfigurationSpace;
    Vector3f m_SwingAxis;
    JointDrive m_RotationDrive;
    SoftJointLimit m_LowTwistLimit;
    SoftJointLimit m_HighTwistLimit;
    SoftJointLimit m_Swing1Limit;
    SoftJointLimit m_Swing2Limit;
};
