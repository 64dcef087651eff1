#pragma once
#include "Platform/PhysicsKit/Joint.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"

class Rigidbody;

// The base of the joint components: ties the rigid body of its game object to a connected one, or to
// the world, through one kit joint in the main scene. Anchor and axis are in the game object's local
// space. Main thread only.
class Joint : public Component
{
    REGISTER_DERIVED_CLASS(Joint, Component, kJointClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    Joint(MemoryLabel memoryLabel, ObjectCreationMode mode);

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void Deactivate(DeactivateOperation operation) override;

    // Virtual operations of the joint family, in slot order.
    virtual void SetAxis(const Vector3f& axis);
    virtual void SetAnchor(const Vector3f& anchor);
    virtual void CalculateGlobalHingeSpace(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const;
    // Builds the kit joint, or refreshes the live one.
    virtual void Create() = 0;

    Rigidbody* GetConnectedBody() const;
    void SetConnectedBody(Rigidbody* body);
    const Vector3f& GetAnchor() const { return m_Anchor; }
    const Vector3f& GetAxis() const { return m_Axis; }
    float GetBreakForce() const { return m_BreakForce; }
    void SetBreakForce(float force);
    float GetBreakTorque() const { return m_BreakTorque; }
    void SetBreakTorque(float torque);
    physicskit::Joint* GetKitJoint() const { return m_Joint; }
    // The kit broke and releases the joint itself.
    void ForgetBrokenKitJoint() { m_Joint = nullptr; }
    void Cleanup();

protected:
    ~Joint() override;
    // Every kind's field list ends with these.
    template<class TransferFunction>
    void TransferBreakLimits(TransferFunction& transfer)
    {
        transfer.Transfer(m_BreakForce, "m_BreakForce");
        transfer.Transfer(m_BreakTorque, "m_BreakTorque");
    }
    // The kind filled its own fields into desc: the base's fields, then build or refresh. Swapping
    // puts the own body's actor in slot 1 and the connected one in slot 0, frames exchanged with them.
    void CreateFromDesc(physicskit::JointDesc& desc, bool swapBodies = false);
    // A description of the kind's type, from the live joint when there is one.
    physicskit::JointDesc StartDesc(physicskit::JointType type) const;

    physicskit::Joint* m_Joint;
    PPtr<Rigidbody> m_ConnectedBody;
    Vector3f m_Anchor;
    Vector3f m_Axis;

private:
    enum FrameParts
    {
        kAxes = 1,
        kAnchors = 2,
    };
    bool SetupJointDescBase(physicskit::JointDesc& desc);
    void ComputeLocalAnchorsAndAxes(physicskit::JointDesc& desc, int parts) const;
    void UpdateFrames(int parts);

    float m_BreakForce;
    float m_BreakTorque;
    bool m_DidSetupAxes;
    // The live joint was built with its sides swapped: its descriptions come and go swapped.
    bool m_SidesSwapped;
};
