/*
 * Declares a collider that stores a box in local units and derives its physics dimensions and pose
 * from them.
 */
#pragma once
#include "Runtime/Dynamics/Collider.h"

// A box of m_Size around m_Center, in the transform's local space.
class BoxCollider : public Collider
{
    REGISTER_DERIVED_CLASS(BoxCollider, Collider, kBoxColliderClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    BoxCollider(MemoryLabel memoryLabel, ObjectCreationMode mode);

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    void CreateShape(Rigidbody* ignoreRigidbody) override;
    void ScaleChanged() override;
    physicskit::CCDSkeleton* CreateCCDSkeleton(float scale) override;
    // The centre enters through the pose, so moving it leaves the shape's dimensions alone.
    physicskit::Pose GetShapeWorldPose() const override { return WorldPoseWithOffset(m_Center); }

    const Vector3f& GetSize() const { return m_Size; }
    void SetSize(const Vector3f& size);
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    // Half extents after the transform's lossy scale.
    Vector3f GetGlobalExtents() const;

protected:
    ~BoxCollider() override {}

private:
    // Full edge lengths; the shape receives half of them, scaled.
    Vector3f m_Size;
    Vector3f m_Center;
};
