/*
 * Declares a behaviour that stores two forces and two torques, one of each pair relative to the
 * body, and takes part in fixed updates while its node is linked.
 */
#pragma once
#include "Runtime/GameCode/Behaviour.h"
#include "math/Vector3.h"

// Pushes its game object's rigid body with four fixed vectors on every fixed step.
class ConstantForce : public Behaviour
{
    REGISTER_DERIVED_CLASS(ConstantForce, Behaviour, kConstantForceClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    ConstantForce(MemoryLabel memoryLabel, ObjectCreationMode mode);

    void Reset() override;
    void FixedUpdate() override;
    void AddToManager() override;
    // Unlinks the same node that AddToManager added, which ends the fixed updates.
    void RemoveFromManager() override { m_FixedUpdateNode.RemoveFromList(); }

    const Vector3f& GetForce() const { return m_Force; }
    // Just stores the value; FixedUpdate picks it up on its next run.
    void SetForce(const Vector3f& force) { m_Force = force; }
    const Vector3f& GetRelativeForce() const { return m_RelativeForce; }
    void SetRelativeForce(const Vector3f& force) { m_RelativeForce = force; }
    const Vector3f& GetTorque() const { return m_Torque; }
    void SetTorque(const Vector3f& torque) { m_Torque = torque; }
    const Vector3f& GetRelativeTorque() const { return m_RelativeTorque; }
    void SetRelativeTorque(const Vector3f& torque) { m_RelativeTorque = torque; }

protected:
    ~ConstantForce() override {}

private:
    Vector3f m_Force;
    Vector3f m_RelativeForce;
    Vector3f m_Torque;
    Vector3f m_RelativeTorque;
    // A member of the component, so joining the list needs no separate node object.
    BehaviourListNode m_FixedUpdateNode;
};
