#pragma once
#include "Runtime/Dynamics/Collider.h"

// A ray that collides: a thin capsule of m_Length pointing down the local Y from m_Center.
class RaycastCollider : public Collider
{
    REGISTER_DERIVED_CLASS(RaycastCollider, Collider, kRaycastColliderClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    RaycastCollider(MemoryLabel memoryLabel, ObjectCreationMode mode);

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    void CreateShape(Rigidbody* ignoreRigidbody) override;
    void ScaleChanged() override;
    physicskit::Pose GetShapeWorldPose() const override;

    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    float GetLength() const { return m_Length; }
    void SetLength(float length);
    // |Y scale × length|, at least 0.00001.
    float GetScaledLength() const;

protected:
    ~RaycastCollider() override {}

private:
    Vector3f m_Center;
    float m_Length;
};
