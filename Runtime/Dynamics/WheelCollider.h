#pragma once
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/JointRecords.h"

// A tire's force against its slip, as the kit takes it.
struct WheelFrictionCurve
{
    float extremumSlip = 1.0F;
    float extremumValue = 20000.0F;
    float asymptoteSlip = 2.0F;
    float asymptoteValue = 10000.0F;
    float stiffnessFactor = 1.0F;

    static const char* GetTypeString() { return "WheelFrictionCurve"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
    bool operator==(const WheelFrictionCurve&) const = default;
};

// What the wheel stands on.
struct WheelHit
{
    Vector3f point;
    Vector3f normal;
    Vector3f forwardDir;
    Vector3f sidewaysDir;
    float force = 0.0F;
    float forwardSlip = 0.0F;
    float sidewaysSlip = 0.0F;
    Collider* collider = nullptr;
};

// A ray-cast wheel on the attached rigid body: a spring-damper suspension hanging from m_Center
// down the transform's -Y, and a tire. Only the Y scale enters its radius and travel.
class WheelCollider : public Collider
{
    REGISTER_DERIVED_CLASS(WheelCollider, Collider, kWheelColliderClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    WheelCollider(MemoryLabel memoryLabel, ObjectCreationMode mode);

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    void CreateShape(Rigidbody* ignoreRigidbody) override;
    void ScaleChanged() override;
    void TransformChanged(int mask) override;
    physicskit::Pose GetShapeWorldPose() const override { return WorldPoseWithOffset(m_Center); }

    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    float GetSuspensionDistance() const { return m_SuspensionDistance; }
    void SetSuspensionDistance(float distance);
    const JointSpring& GetSuspensionSpring() const { return m_SuspensionSpring; }
    void SetSuspensionSpring(const JointSpring& spring);
    float GetMass() const { return m_Mass; }
    void SetMass(float mass);
    const WheelFrictionCurve& GetForwardFriction() const { return m_ForwardFriction; }
    void SetForwardFriction(const WheelFrictionCurve& curve);
    const WheelFrictionCurve& GetSidewaysFriction() const { return m_SidewaysFriction; }
    void SetSidewaysFriction(const WheelFrictionCurve& curve);
    // Held by the shape only: 0 and lost without one.
    float GetMotorTorque() const;
    void SetMotorTorque(float torque);
    float GetBrakeTorque() const;
    void SetBrakeTorque(float torque);
    // Degrees.
    float GetSteerAngle() const;
    void SetSteerAngle(float degrees);
    bool IsGrounded() const;
    float GetRpm() const;
    bool GetGroundHit(WheelHit& hit) const;
    float GetScaledRadius() const;
    float GetScaledSuspensionDistance() const;

protected:
    ~WheelCollider() override {}

private:
    physicskit::WheelDesc MakeWheelDesc() const;
    // Every change that reaches the shape goes through here and wakes the body.
    template<class Change>
    void ChangeWheel(Change&& change);

    Vector3f m_Center;
    float m_Radius;
    float m_SuspensionDistance;
    JointSpring m_SuspensionSpring;
    float m_Mass;
    WheelFrictionCurve m_ForwardFriction;
    WheelFrictionCurve m_SidewaysFriction;
};
