#pragma once
#include "Runtime/Dynamics/Collider.h"

// A capsule of m_Height (caps included) and m_Radius around m_Center, along the local axis
// m_Direction (0 X, 2 Z, anything else Y).
class CapsuleCollider : public Collider
{
    REGISTER_DERIVED_CLASS(CapsuleCollider, Collider, kCapsuleColliderClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    CapsuleCollider(MemoryLabel memoryLabel, ObjectCreationMode mode);

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    AABB GetBounds() override;
    void CreateShape(Rigidbody* ignoreRigidbody) override;
    void ScaleChanged() override;
    physicskit::CCDSkeleton* CreateCCDSkeleton(float scale) override;
    physicskit::Pose GetShapeWorldPose() const override;

    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    float GetHeight() const { return m_Height; }
    void SetHeight(float height);
    int GetDirection() const { return m_Direction; }
    void SetDirection(int direction);
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    // The kit's radius and cylinder height after the lossy scale: the height takes the Y scale and the
    // radius the larger of X and Z, whatever the direction.
    void GetGlobalExtents(float& radius, float& height) const;

protected:
    ~CapsuleCollider() override {}

private:
    float m_Radius;
    float m_Height;
    int m_Direction;
    Vector3f m_Center;
};
