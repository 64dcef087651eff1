#pragma once
#include "Platform/PhysicsKit/KitTypes.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Utilities/LinkedList.h"

namespace physicskit
{
    class Actor;
}
struct InterpolationRecord;
class Transform;

// Makes a game object a dynamic or kinematic body: one kit actor, in the main scene while the game
// object is active and in the inactive scene while it is not. The colliders below it, up to the next
// rigid body, put their shapes on that actor. Main thread only.
class Rigidbody : public Component
{
    REGISTER_DERIVED_CLASS(Rigidbody, Component, kRigidbodyClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    enum Interpolation
    {
        kNoInterpolation = 0,
        kInterpolate = 1,
        kExtrapolate = 2,
    };
    enum CollisionDetectionMode
    {
        kDiscrete = 0,
        kContinuous = 1,
        kContinuousDynamic = 2,
    };

    Rigidbody(MemoryLabel memoryLabel, ObjectCreationMode mode);
    static void InitializeClass();

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void SupportedMessagesDidChange(int mask) override;
    void Deactivate(DeactivateOperation operation) override;

    void Create(bool active);
    void Release(bool recreateColliders);
    void UpdateMassDistribution();
    void FetchPoseFromTransform();
    void UpdateInterpolationRecord();
    physicskit::Actor* GetActor() const { return m_Actor; }
    bool IsInMainScene() const { return m_InMainScene; }
    bool IsTransformDriven() const { return m_TransformDriven; }
    InterpolationRecord* GetInterpolation() const { return m_Interpolation; }
    int GetInterpolationMode() const { return m_Interpolate; }
    ListNode<Rigidbody>& GetDepthNode() { return m_DepthNode; }
    Transform& GetTransform() const;

    float GetMass() const;
    void SetMass(float mass);
    float GetDrag() const { return m_Drag; }
    void SetDrag(float drag);
    float GetAngularDrag() const { return m_AngularDrag; }
    void SetAngularDrag(float drag);
    bool GetUseGravity() const;
    void SetUseGravity(bool use);
    bool GetIsKinematic() const;
    void SetIsKinematic(bool kinematic);
    void SetInterpolation(int mode);
    int GetConstraints() const;
    void SetConstraints(int constraints);
    bool GetFreezeRotation() const;
    void SetFreezeRotation(bool freeze);
    int GetCollisionDetectionMode() const { return m_CollisionDetection; }
    void SetCollisionDetectionMode(int mode);
    bool GetDetectCollisions() const;
    void SetDetectCollisions(bool detect);
    Vector3f GetVelocity() const;
    void SetVelocity(const Vector3f& velocity);
    Vector3f GetAngularVelocity() const;
    void SetAngularVelocity(const Vector3f& velocity);
    Vector3f GetCenterOfMass() const;
    void SetCenterOfMass(const Vector3f& center);
    Vector3f GetWorldCenterOfMass() const;
    Vector3f GetInertiaTensor() const;
    void SetInertiaTensor(const Vector3f& inertia);
    // The orientation of the inertia tensor's principal axes in the body's space.
    Quaternionf GetInertiaTensorRotation() const;
    void SetInertiaTensorRotation(const Quaternionf& rotation);
    // Mass, centre and inertia from the colliders' shapes at that density.
    void SetDensity(float density);
    // The body's own settings; without an actor the setters do nothing and the getters answer 0.
    float GetMaxAngularVelocity() const;
    void SetMaxAngularVelocity(float maximum);
    float GetSleepVelocity() const;
    void SetSleepVelocity(float threshold);
    float GetSleepAngularVelocity() const;
    void SetSleepAngularVelocity(float threshold);
    int GetSolverIterationCount() const;
    void SetSolverIterationCount(int count);
    // Answers true while the actor's forced-cone-friction flag is clear, and without an actor.
    bool GetUseConeFriction() const;
    void SetUseConeFriction(bool use);
    Vector3f GetPosition() const;
    void SetPosition(const Vector3f& position);
    Quaternionf GetRotation() const;
    void SetRotation(const Quaternionf& rotation);
    void MovePosition(const Vector3f& position);
    void MoveRotation(const Quaternionf& rotation);
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();
    void AddForce(const Vector3f& force, int mode);
    void AddRelativeForce(const Vector3f& force, int mode);
    void AddTorque(const Vector3f& torque, int mode);
    void AddRelativeTorque(const Vector3f& torque, int mode);
    void AddForceAtPosition(const Vector3f& force, const Vector3f& position, int mode);
    void AddExplosionForce(float force, const Vector3f& position, float radius, float upwardsModifier, int mode);
    Vector3f GetPointVelocity(const Vector3f& worldPoint) const;
    Vector3f GetRelativePointVelocity(const Vector3f& localPoint) const;
    void ClosestPointOnBounds(const Vector3f& point, Vector3f& closest, float& sqrDistance) const;

    // The "OnTransformChanged" handler.
    void TransformChanged(int mask);

protected:
    ~Rigidbody() override;

private:
    void DisableInterpolation();
    bool IsKinematicActor() const;

    float m_Mass;
    float m_Drag;
    float m_AngularDrag;
    bool m_UseGravity;
    bool m_IsKinematic;
    uint8_t m_Interpolate;
    int m_Constraints;
    int m_CollisionDetection;

    ListNode<Rigidbody> m_DepthNode;
    physicskit::Actor* m_Actor;
    bool m_InMainScene;
    bool m_ImplicitMass;
    int m_AppliedCollisionDetection;
    bool m_TransformDriven;
    InterpolationRecord* m_Interpolation;
};
