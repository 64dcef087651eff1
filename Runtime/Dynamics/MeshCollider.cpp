#include "Runtime/Dynamics/MeshCollider.h"
#include "Platform/PhysicsKit/Actor.h"
#include "Platform/PhysicsKit/PhysicsSDK.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Filters/Mesh/CollisionMeshData.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "math/Matrix4x4.h"
#include <vector>

namespace
{
    void OnMeshColliderMeshDeleted(Object* receiver, int, MessageData&)
    {
        static_cast<MeshCollider*>(receiver)->ReleaseShape();
    }
}

IMPLEMENT_CLASS(MeshCollider)
IMPLEMENT_OBJECT_SERIALIZE(MeshCollider)

template<class TransferFunction>
void MeshCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_SmoothSphereCollisions, "m_SmoothSphereCollisions");
    transfer.Transfer(m_Convex, "m_Convex");
    transfer.Align();
    transfer.Transfer(m_Mesh, "m_Mesh");
}

MeshCollider::MeshCollider(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : Collider(memoryLabel, mode), m_SmoothSphereCollisions(false), m_Convex(false), m_ShapeMeshID(0),
      m_TriangleMesh(nullptr), m_ConvexMesh(nullptr), m_SharedPhysicsMesh(false), m_MeshNode(this)
{
}

MeshCollider::~MeshCollider() { ReleaseShape(); }

void MeshCollider::InitializeClass()
{
    GameObject::RegisterMessageHandler(kMeshColliderClassID, kDidDeleteMesh, &OnMeshColliderMeshDeleted);
}

void MeshCollider::Reset()
{
    Super::Reset();
    m_SmoothSphereCollisions = false;
    m_Convex = false;
}

void MeshCollider::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    if (m_Shape != nullptr)
    {
        bool convex = m_Shape->getType() == physicskit::kConvexShape;
        bool smooth = (m_Shape->getMeshFlags() & physicskit::kMeshSmoothSphereCollisions) != 0;
        if (convex != m_Convex || smooth != m_SmoothSphereCollisions)
            CreateShape(nullptr);
        SetSharedMesh(m_Mesh);
    }
    Super::AwakeAfterLoad(mode);
}

Mesh* MeshCollider::GetSharedMesh() const { return m_Mesh; }

Vector2f MeshCollider::HitTextureCoord(uint32_t face, const Vector2f& uv, const Vector3f&, int channel) const
{
    const Mesh* mesh = m_Mesh;
    uint32_t corners[3];
    if (mesh == nullptr || !mesh->GetTriangle(face, corners))
        return Vector2f();
    const uint32_t channels = mesh->GetAvailableChannels();
    const bool second = channel == 1 && (channels & (1U << kShaderChannelTexCoord1)) != 0;
    if (!second && (channels & (1U << kShaderChannelTexCoord0)) == 0)
        return Vector2f();
    std::vector<float> coords;
    mesh->GetUv(second ? 1 : 0, coords);
    const auto corner = [&coords](uint32_t vertex) {
        return 2 * size_t(vertex) + 1 < coords.size() ? Vector2f(coords[2 * vertex], coords[2 * vertex + 1])
                                                      : Vector2f();
    };
    const Vector2f a = corner(corners[0]), b = corner(corners[1]), c = corner(corners[2]);
    const float w = 1.0F - uv.x - uv.y;
    return Vector2f(b.x * uv.x + c.x * uv.y + a.x * w, b.y * uv.x + c.y * uv.y + a.y * w);
}

void MeshCollider::SetSharedMesh(Mesh* mesh)
{
    if (mesh != nullptr && mesh->GetInstanceID() == m_ShapeMeshID)
        return;
    m_Mesh = mesh;
    if (IsActive())
        CreateShape(nullptr);
}

void MeshCollider::SetConvex(bool convex)
{
    m_Convex = convex;
    if (m_Shape != nullptr)
        CreateShape(nullptr);
}

void MeshCollider::SetSmoothSphereCollisions(bool smooth)
{
    m_SmoothSphereCollisions = smooth;
    if (m_Shape != nullptr)
        CreateShape(nullptr);
}

void MeshCollider::CreateShape(Rigidbody* ignoreRigidbody)
{
    ReleaseShape();
    Mesh* mesh = m_Mesh;
    m_ShapeMeshID = mesh != nullptr ? mesh->GetInstanceID() : 0;
    if (mesh == nullptr || mesh->GetVertexCount() == 0 || mesh->GetTotalTriangleCount() == 0 || !TakeKitMesh(*mesh))
        return;
    mesh->AddObjectUser(m_MeshNode);
    CreateShapeFromMesh(ignoreRigidbody);
    if (m_Shape == nullptr)
        ReleaseKitMesh();
}

// The shape stands at the transform without its scale, so a private mesh's points carry the scale.
bool MeshCollider::TakeKitMesh(Mesh& mesh)
{
    Matrix4x4f world, scale;
    const int kind = GetTransform().GetLocalToWorldMatrix(world);
    CollisionMeshData& data = mesh.GetCollisionMeshData();
    m_SharedPhysicsMesh = (kind & (kScaleUniform | kScaleNonUniform)) == 0 && !data.IsStale();
    if (m_SharedPhysicsMesh)
    {
        if (m_Convex)
            m_ConvexMesh = data.GetSharedConvexMesh(mesh);
        else
            m_TriangleMesh = data.GetSharedTriangleMesh(mesh);
    }
    else
    {
        GetTransform().GetWorldScaleMatrix(scale);
        const CookedCollisionMesh cooked = CollisionMeshData::CookAndCreate(mesh, m_Convex, scale, kind);
        m_ConvexMesh = cooked.convex;
        m_TriangleMesh = cooked.triangles;
    }
    return m_ConvexMesh != nullptr || m_TriangleMesh != nullptr;
}

void MeshCollider::CreateShapeFromMesh(Rigidbody* ignoreRigidbody)
{
    physicskit::ShapeDesc desc(m_ConvexMesh != nullptr ? physicskit::kConvexShape : physicskit::kMeshShape);
    desc.convexMesh = m_ConvexMesh;
    desc.triangleMesh = m_TriangleMesh;
    desc.meshFlags = m_SmoothSphereCollisions ? physicskit::kMeshSmoothSphereCollisions : 0;
    CreateShapeFromDescription(desc, true, ignoreRigidbody);
}

void MeshCollider::ReleaseShape()
{
    m_MeshNode.RemoveFromList();
    Super::ReleaseShape();
    ReleaseKitMesh();
}

void MeshCollider::ReleaseKitMesh()
{
    physicskit::PhysicsSDK* sdk = m_SharedPhysicsMesh ? nullptr : PhysicsManager::GetPhysicsSDK();
    if (sdk != nullptr && m_TriangleMesh != nullptr)
        sdk->releaseTriangleMesh(*m_TriangleMesh);
    if (sdk != nullptr && m_ConvexMesh != nullptr)
        sdk->releaseConvexMesh(*m_ConvexMesh);
    m_TriangleMesh = nullptr;
    m_ConvexMesh = nullptr;
}

// The cooked mesh stays; only the shape is made again.
void MeshCollider::RecreateShape()
{
    if (m_Shape == nullptr)
        return;
    Super::ReleaseShape();
    CreateShapeFromMesh(nullptr);
}
