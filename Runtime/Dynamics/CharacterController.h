#pragma once
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Utilities/LinkedList.h"

namespace physicskit
{
    class Controller;
}

// Moves its game object as an upright capsule that slides along walls, climbs steps up to
// m_StepOffset and stops at slopes steeper than m_SlopeLimit degrees, without being a rigid body.
// Its shape is the kit controller's. Collision flags: 1 sides, 2 above, 4 below.
class CharacterController : public Collider
{
    REGISTER_DERIVED_CLASS(CharacterController, Collider, kCharacterControllerClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    CharacterController(MemoryLabel memoryLabel, ObjectCreationMode mode);
    // The controller manager lives from physics start-up to shut-down.
    static void CreateControllerManager();
    static void DestroyControllerManager();
    // Once a frame: every transform takes its controller's position.
    static void UpdateControllers();

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    AABB GetBounds() override;
    void CreateShape(Rigidbody* ignoreRigidbody) override;
    void ScaleChanged() override;
    void ReleaseShape() override;
    void TransformChanged(int mask) override;

    int Move(const Vector3f& displacement);
    // Walks at speed (its y unused) under gravity; in the air the last grounded speed goes on.
    bool SimpleMove(const Vector3f& speed);
    bool IsGrounded() const { return (m_CollisionFlags & 4) != 0; }
    const Vector3f& GetVelocity() const { return m_Velocity; }
    int GetCollisionFlags() const { return m_CollisionFlags; }

    float GetHeight() const { return m_Height; }
    void SetHeight(float height);
    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    float GetSlopeLimit() const { return m_SlopeLimit; }
    void SetSlopeLimit(float degrees);
    float GetStepOffset() const { return m_StepOffset; }
    void SetStepOffset(float offset);
    bool GetDetectCollisions() const { return m_DetectCollisions; }
    void SetDetectCollisions(bool detect);
    float GetSkinWidth() const { return m_SkinWidth; }
    float GetMinMoveDistance() const { return m_MinMoveDistance; }
    // The kit's capsule after the lossy scale: radius and cylinder height.
    void GetGlobalExtents(float& radius, float& height) const;
    Vector3f GetWorldCenterPosition() const;

protected:
    ~CharacterController() override;

private:
    // Sends "OnControllerColliderHit" for each hit of the move just made; false when a handler
    // disabled or deactivated the controller, which ends the move there.
    bool DeliverHits();
    // Puts the transform where the capsule's centre lands on position.
    void PlaceTransform(const Vector3f& position);

    float m_Height;
    float m_Radius;
    float m_SlopeLimit;
    float m_StepOffset;
    float m_SkinWidth;
    float m_MinMoveDistance;
    Vector3f m_Center;
    physicskit::Controller* m_Controller;
    bool m_DetectCollisions;
    // Set while the controller itself moves its transform.
    bool m_PlacingTransform;
    float m_VerticalSpeed;
    Vector3f m_Velocity;
    Vector3f m_LastSimpleVelocity;
    int m_CollisionFlags;
    ListNode<CharacterController> m_Node;
};
