/*
 * Holds the settings of a joint whose six motions are configured one by one, together with the
 * setters that carry changes to the live joint. Setters built on Store assign the field and then
 * reload the joint's description through UpdateDesc. The flags that alter how the joint is built
 * go through Rebuild instead, and the targets are sent on their own. Getters return the stored
 * settings, not the state of the live joint.
 */
#pragma once
#include "Runtime/Dynamics/Joint.h"
#include "Runtime/Dynamics/JointRecords.h"
#include "math/Quaternion.h"

// Each of the six motions locked, limited or free, with soft limits, six drives toward target
// positions, rotations and velocities, projection, axes given in world space on request and the
// two bodies swapped on request. Motions: 0 locked, 1 limited, 2 free; any other stored value acts as
// the nearest of these.
class ConfigurableJoint : public Joint
{
    REGISTER_DERIVED_CLASS(ConfigurableJoint, Joint, kConfigurableJointClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    ConfigurableJoint(MemoryLabel memoryLabel, ObjectCreationMode mode);
    void Reset() override;
    void CalculateGlobalHingeSpace(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const override;
    void Create() override;
    virtual void SetSecondaryAxis(const Vector3f& axis);
    const Vector3f& GetSecondaryAxis() const { return m_SecondaryAxis; }

    // Indexes m_Motions: three linear motions, then three angular ones. kMotionCount sizes the
    // array and bounds SetMotion, so it must stay last.
    enum MotionAxis
    {
        kXMotion,
        kYMotion,
        kZMotion,
        kAngularXMotion,
        kAngularYMotion,
        kAngularZMotion,
        kMotionCount,
    };
    // Indexes m_Drives. The YZ drive comes before the X drive here, so use the names and not
    // numbers.
    enum DriveIndex
    {
        kXDrive,
        kYDrive,
        kZDrive,
        kAngularYZDrive,
        kAngularXDrive,
        kSlerpDrive,
        kDriveCount,
    };

    // The axis must be 0 to 5. The raw value comes back: a stored 7 is returned as 7, although the
    // joint treats it as free.
    int GetMotion(int axis) const { return m_Motions[axis]; }
    void SetMotion(int axis, int motion);
    const SoftJointLimit& GetLinearLimit() const { return m_LinearLimit; }
    void SetLinearLimit(const SoftJointLimit& limit) { Store(m_LinearLimit, limit); }
    const SoftJointLimit& GetLowAngularXLimit() const { return m_LowAngularXLimit; }
    void SetLowAngularXLimit(const SoftJointLimit& limit) { Store(m_LowAngularXLimit, limit); }
    const SoftJointLimit& GetHighAngularXLimit() const { return m_HighAngularXLimit; }
    void SetHighAngularXLimit(const SoftJointLimit& limit) { Store(m_HighAngularXLimit, limit); }
    const SoftJointLimit& GetAngularYLimit() const { return m_AngularYLimit; }
    void SetAngularYLimit(const SoftJointLimit& limit) { Store(m_AngularYLimit, limit); }
    const SoftJointLimit& GetAngularZLimit() const { return m_AngularZLimit; }
    void SetAngularZLimit(const SoftJointLimit& limit) { Store(m_AngularZLimit, limit); }
    // The index must be 0 to 5, and the reference shows later changes to that drive.
    const JointDrive& GetDrive(int index) const { return m_Drives[index]; }
    void SetDrive(int index, const JointDrive& drive);
    int GetProjectionMode() const { return m_ProjectionMode; }
    void SetProjectionMode(int mode) { Store(m_ProjectionMode, mode); }
    float GetProjectionDistance() const { return m_ProjectionDistance; }
    void SetProjectionDistance(float distance) { Store(m_ProjectionDistance, distance); }
    float GetProjectionAngle() const { return m_ProjectionAngle; }
    void SetProjectionAngle(float degrees) { Store(m_ProjectionAngle, degrees); }
    int GetRotationDriveMode() const { return m_RotationDriveMode; }
    // Only zero or nonzero matters to the joint; nonzero selects the slerp drive.
    void SetRotationDriveMode(int mode) { Store(m_RotationDriveMode, mode); }
    bool GetConfiguredInWorldSpace() const { return m_ConfiguredInWorldSpace; }
    void SetConfiguredInWorldSpace(bool worldSpace);
    bool GetSwapBodies() const { return m_SwapBodies; }
    void SetSwapBodies(bool swap);
    const Vector3f& GetTargetPosition() const { return m_TargetPosition; }
    void SetTargetPosition(const Vector3f& position);
    const Quaternionf& GetTargetRotation() const { return m_TargetRotation; }
    void SetTargetRotation(const Quaternionf& rotation);
    const Vector3f& GetTargetVelocity() const { return m_TargetVelocity; }
    void SetTargetVelocity(const Vector3f& velocity);
    const Vector3f& GetTargetAngularVelocity() const { return m_TargetAngularVelocity; }
    void SetTargetAngularVelocity(const Vector3f& velocity);

protected:
    ~ConfigurableJoint() override {}

private:
    // The field is assigned before UpdateDesc, which reads the members again. Each call reloads
    // the whole description, so setting several values costs one reload apiece.
    template<class T>
    void Store(T& field, const T& value)
    {
        field = value;
        UpdateDesc();
    }
    void ApplyToDesc(physicskit::JointDesc& desc) const;
    // The live joint, unless broken, takes every stored value again.
    void UpdateDesc();
    // For settings that a reload cannot change: drops the joint and, if the component is active,
    // creates it anew.
    void Rebuild();

    int m_Motions[kMotionCount];
    SoftJointLimit m_LinearLimit;
    // The two ends of the twist range about the x axis.
    SoftJointLimit m_LowAngularXLimit;
    SoftJointLimit m_HighAngularXLimit;
    SoftJointLimit m_AngularYLimit;
    SoftJointLimit m_AngularZLimit;
    JointDrive m_Drives[kDriveCount];
    int m_ProjectionMode;
    float m_ProjectionDistance;
    // In degrees.
    float m_ProjectionAngle;
    int m_RotationDriveMode;
    // Applies to the main and secondary axes, not to the anchor.
    bool m_ConfiguredInWorldSpace;
    bool m_SwapBodies;
    Vector3f m_TargetPosition;
    Quaternionf m_TargetRotation;
    Vector3f m_TargetVelocity;
    Vector3f m_TargetAngularVelocity;
    // Need not be perpendicular to the main axis; CalculateGlobalHingeSpace straightens it.
    Vector3f m_SecondaryAxis;
};
