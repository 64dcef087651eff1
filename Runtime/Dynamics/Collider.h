#pragma once
#include "Platform/PhysicsKit/KitTypes.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "math/AABB.h"
#include "math/Vector2.h"

namespace physicskit
{
    class CCDSkeleton;
    class Shape;
}
class PhysicMaterial;
class Rigidbody;
class Transform;

// The base of every collider: owns the kit shape, which lives on the nearest enabled rigid body's
// actor up the hierarchy, or else on a static actor of its own. Main thread only.
class Collider : public Component
{
    REGISTER_DERIVED_CLASS(Collider, Component, kColliderClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    // Joins the transform's change bits: the shape moved inside its rigid body.
    static const int kOffsetChanged = int(1U << 31);

    Collider(MemoryLabel memoryLabel, ObjectCreationMode mode);
    static void InitializeClass();

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void SupportedMessagesDidChange(int mask) override;
    void Deactivate(DeactivateOperation operation) override;

    // Virtual operations of the collider family, in slot order.
    virtual void SetEnabled(bool enabled);
    virtual AABB GetBounds();
    virtual void CreateShape(Rigidbody* ignoreRigidbody) = 0;
    virtual void ScaleChanged() = 0;
    virtual void ReleaseShape();
    virtual void RecreateShape();
    // Re-poses the shape after its transform (or bit kOffsetChanged: its offset) changed.
    virtual void TransformChanged(int mask);
    // Where the shape stands in the world: the transform's position and rotation, moved by what the
    // subclass adds (a centre, an axis).
    virtual physicskit::Pose GetShapeWorldPose() const;
    // The stand-in for continuous collision, in the shape's frame, of the unscaled dimensions times
    // scale; the SDK's until ReleaseShape. Null: the kind has none.
    virtual physicskit::CCDSkeleton* CreateCCDSkeleton(float scale);
    // The texture coordinate of channel 0 or 1 at a ray hit on this collider's triangle face with
    // the weights (u, v) of its second and third corners: (0, 0) for kinds without a surface map.
    virtual Vector2f HitTextureCoord(uint32_t face, const Vector2f& uv, const Vector3f& point, int channel) const;

    bool GetEnabled() const { return m_Enabled; }
    bool GetIsTrigger() const { return m_IsTrigger; }
    void SetIsTrigger(bool trigger);
    PhysicMaterial* GetMaterial() const;
    void SetMaterial(PhysicMaterial* material);
    int GetMaterialIndex() const;
    physicskit::Shape* GetShape() const { return m_Shape; }

    Rigidbody* GetAttachedRigidbody() const;
    Rigidbody* FindNewAttachedRigidbody(Rigidbody* ignoreRigidbody) const;
    physicskit::Shape* CreateShapeIfNeeded();
    void CreateShapeIfActive(Rigidbody* ignoreRigidbody);
    void UpdateAttachedRigidbodyMass();
    // The shape's frame relative to another transform; false (and an error) when it is not finite.
    bool GetRelativePose(const Transform& other, physicskit::Pose& pose) const;
    void SetPoseFromTransform();
    void ClosestPointOnBounds(const Vector3f& point, Vector3f& closest, float& sqrDistance);
    Transform& GetTransform() const;

protected:
    ~Collider() override;
    // The common creation step, after a subclass released any old shape and filled in its dimensions.
    void CreateShapeFromDescription(physicskit::ShapeDesc& desc, bool setMaterial, Rigidbody* ignoreRigidbody);
    bool CanHaveShape() const { return m_Enabled && IsActive(); }
    // The world pose of a point given in the transform's local space, with the transform's rotation.
    physicskit::Pose WorldPoseWithOffset(const Vector3f& localPoint) const;
    // A skeleton from points and triangles (three indices each) in the SDK, or null without one.
    static physicskit::CCDSkeleton* MakeCCDSkeleton(const Vector3f* points, uint32_t pointCount,
                                                    const uint32_t* triangles, uint32_t triangleCount);

    // For the kinds that store the enabled flag apart from the base's fields.
    template<class TransferFunction>
    void TransferEnabled(TransferFunction& transfer)
    {
        transfer.Transfer(m_Enabled, "m_Enabled", kMetaToggleHidden);
        transfer.Align();
    }

    physicskit::Shape* m_Shape;

private:
    PPtr<PhysicMaterial> m_Material;
    bool m_IsTrigger;
    bool m_Enabled;
};

// A rigid frame from a transform's world position and rotation.
physicskit::Pose WorldPoseOf(const Transform& transform);
