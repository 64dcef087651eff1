/*
 * Keeps a sphere shape in the physics kit in step with a stored local radius and centre.
 * CreateShape, ScaleChanged and SetRadius all hand the shape the result of GetGlobalRadius, while
 * a new centre is announced through TransformChanged. Without a shape the setters just store their
 * value, and the next CreateShape starts from it.
 */
#include "Runtime/Dynamics/SphereCollider.h"
#include "Platform/PhysicsKit/Actor.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Serialize/MathTransfer.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "math/MathConstants.h"
#include <algorithm>
#include <cmath>

IMPLEMENT_CLASS(SphereCollider)
IMPLEMENT_OBJECT_SERIALIZE(SphereCollider)

template<class TransferFunction>
void SphereCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Radius, "m_Radius", kMetaSimpleEditor);
    transfer.Transfer(m_Center, "m_Center");
}

SphereCollider::SphereCollider(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : Collider(memoryLabel, mode), m_Radius(0.5F)
{
}

void SphereCollider::Reset()
{
    Super::Reset();
    m_Radius = 0.5F;
    m_Center = Vector3f();
}

void SphereCollider::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    // Loading writes the fields without the setters, so a shape that already exists is brought up
    // to date by setting each field to its own value.
    if (m_Shape != nullptr)
    {
        SetRadius(m_Radius);
        SetCenter(m_Center);
    }
    Super::AwakeAfterLoad(mode);
}

float SphereCollider::GetGlobalRadius() const
{
    // Radius 0.5 under scale (1, -3, 2) gives 0.5 * 3 = 1.5. A zero scale or radius gives
    // kMinimumColliderDimension.
    Vector3f scale = Abs(GetTransform().GetWorldScaleLossy());
    return std::max(std::fabs(m_Radius * std::max(scale.x, std::max(scale.y, scale.z))), kMinimumColliderDimension);
}

AABB SphereCollider::GetBounds()
{
    if (m_Shape == nullptr)
        return Super::GetBounds();
    float radius = GetGlobalRadius();
    return AABB(GetTransform().TransformPoint(m_Center), Vector3f(radius, radius, radius));
}

void SphereCollider::CreateShape(Rigidbody* ignoreRigidbody)
{
    ReleaseShape();
    physicskit::ShapeDesc desc(physicskit::kSphereShape);
    desc.radius = GetGlobalRadius();
    CreateShapeFromDescription(desc, true, ignoreRigidbody);
}

// An octahedron of the scaled radius.
physicskit::CCDSkeleton* SphereCollider::CreateCCDSkeleton(float scale)
{
    const float r = scale * m_Radius;
    const Vector3f points[] = { Vector3f(0, -r, 0), Vector3f(-r, 0, 0), Vector3f(0, 0, -r),
                                Vector3f(r, 0, 0),  Vector3f(0, 0, r),  Vector3f(0, r, 0) };
    // Point 0 is the bottom, 5 the top and 1 to 4 the ring. The lower four triangles run round the
    // ring one way and the upper four the other, which keeps the winding consistent: 0, 1, 2 meets
    // 5, 2, 1.
    const uint32_t triangles[] = { 0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 5, 2, 1, 5, 3, 2, 5, 4, 3, 5, 1, 4 };
    return MakeCCDSkeleton(points, 6, triangles, 8);
}

void SphereCollider::ScaleChanged()
{
    if (m_Shape != nullptr)
        m_Shape->setRadius(GetGlobalRadius());
}

void SphereCollider::SetRadius(float radius)
{
    m_Radius = radius;
    if (m_Shape == nullptr)
        return;
    m_Shape->setRadius(GetGlobalRadius());
    UpdateAttachedRigidbodyMass();
}

void SphereCollider::SetCenter(const Vector3f& center)
{
    m_Center = center;
    if (m_Shape != nullptr)
        TransformChanged(kPositionChanged | kRotationChanged | kOffsetChanged);
}
