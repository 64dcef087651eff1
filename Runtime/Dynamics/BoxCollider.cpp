/*
 * Keeps a physics box in step with a size and centre stored in local units. The size reaches the
 * shape as scaled half extents from GetGlobalExtents, while the centre acts through the world
 * pose. The setters store their value first and touch the shape if there is one; otherwise
 * CreateShape reads the stored values later.
 */
#include "Runtime/Dynamics/BoxCollider.h"
#include "Platform/PhysicsKit/Actor.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Serialize/MathTransfer.h"
#include "Runtime/Serialize/TransferFunctions.h"

IMPLEMENT_CLASS(BoxCollider)
IMPLEMENT_OBJECT_SERIALIZE(BoxCollider)

template<class TransferFunction>
void BoxCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Size, "m_Size", kMetaSimpleEditor);
    transfer.Transfer(m_Center, "m_Center");
}

BoxCollider::BoxCollider(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : Collider(memoryLabel, mode), m_Size(1.0F, 1.0F, 1.0F)
{
}

void BoxCollider::Reset()
{
    Super::Reset();
    m_Size = Vector3f(1.0F, 1.0F, 1.0F);
    m_Center = Vector3f();
}

void BoxCollider::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    // A shape that already exists still has the old values, so the loaded ones go through the
    // setters. Without one there is nothing to update.
    if (m_Shape != nullptr)
    {
        SetSize(m_Size);
        SetCenter(m_Center);
    }
    Super::AwakeAfterLoad(mode);
}

Vector3f BoxCollider::GetGlobalExtents() const
{
    // Size (2, 1, 4) under scale (-1, 3, 0.5) gives (-2, 3, 2), halved and made positive: (1, 1.5,
    // 1). A mirrored transform thus never yields negative extents.
    return Abs(Scale(GetTransform().GetWorldScaleLossy(), m_Size) * 0.5F);
}

void BoxCollider::CreateShape(Rigidbody* ignoreRigidbody)
{
    // Releasing first lets a repeated call replace the shape.
    ReleaseShape();
    physicskit::ShapeDesc desc(physicskit::kBoxShape);
    desc.dimensions = GetGlobalExtents();
    CreateShapeFromDescription(desc, true, ignoreRigidbody);
}

// The corners of the scaled half size: bit 0 of the index picks +z, bit 1 +y and bit 2 -x.
physicskit::CCDSkeleton* BoxCollider::CreateCCDSkeleton(float scale)
{
    const Vector3f h = m_Size * (scale * 0.5F);
    const Vector3f points[] = {
        Vector3f(h.x, -h.y, -h.z),  Vector3f(h.x, -h.y, h.z),  Vector3f(h.x, h.y, -h.z),  Vector3f(h.x, h.y, h.z),
        Vector3f(-h.x, -h.y, -h.z), Vector3f(-h.x, -h.y, h.z), Vector3f(-h.x, h.y, -h.z), Vector3f(-h.x, h.y, h.z),
    };
    const uint32_t triangles[] = { 0, 1, 3, 0, 3, 2, 3, 7, 6, 3, 6, 2, 1, 5, 7, 1, 7, 3,
                                   4, 6, 7, 4, 7, 5, 1, 0, 4, 5, 1, 4, 4, 0, 2, 4, 2, 6 };
    // The 36 indices make the 12 triangles passed here; both counts must follow the arrays.
    return MakeCCDSkeleton(points, 8, triangles, 12);
}

void BoxCollider::ScaleChanged()
{
    if (m_Shape != nullptr)
        m_Shape->setDimensions(GetGlobalExtents());
}

void BoxCollider::SetSize(const Vector3f& size)
{
    m_Size = size;
    if (m_Shape == nullptr)
        return;
    m_Shape->setDimensions(GetGlobalExtents());
    // Comes after the new dimensions are set, so the body's mass update finds the resized shape.
    UpdateAttachedRigidbodyMass();
}

void BoxCollider::SetCenter(const Vector3f& center)
{
    m_Center = center;
    if (m_Shape != nullptr)
        TransformChanged(kPositionChanged | kRotationChanged | kOffsetChanged);
}
