#pragma once
#include "Runtime/Dynamics/Collider.h"

// A sphere of m_Radius around m_Center, in the transform's local space.
class SphereCollider : public Collider
{
    REGISTER_DERIVED_CLASS(SphereCollider, Collider, kSphereColliderClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    SphereCollider(MemoryLabel memoryLabel, ObjectCreationMode mode);

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    AABB GetBounds() override;
    void CreateShape(Rigidbody* ignoreRigidbody) override;
    void ScaleChanged() override;
    physicskit::CCDSkeleton* CreateCCDSkeleton(float scale) override;
    physicskit::Pose GetShapeWorldPose() const override { return WorldPoseWithOffset(m_Center); }

    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    // The radius after the largest axis of the transform's lossy scale, at least 0.00001.
    float GetGlobalRadius() const;

protected:
    ~SphereCollider() override {}

private:
    float m_Radius;
    Vector3f m_Center;
};
