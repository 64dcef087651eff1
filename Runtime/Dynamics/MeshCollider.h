#pragma once
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Utilities/LinkedList.h"

namespace physicskit
{
    class ConvexMesh;
    class TriangleMesh;
}
class Mesh;

// A collider whose shape is a mesh: its triangles, or their convex hull. Without a scale it uses the
// mesh's shared cooked mesh; scaled, or on a mesh changed since that was cooked, it cooks a private
// kit mesh with the scale baked in, which it owns for as long as its shape lives.
class MeshCollider : public Collider
{
    REGISTER_DERIVED_CLASS(MeshCollider, Collider, kMeshColliderClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    MeshCollider(MemoryLabel memoryLabel, ObjectCreationMode mode);
    static void InitializeClass();

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    void CreateShape(Rigidbody* ignoreRigidbody) override;
    // A new scale is baked into a new cooked mesh.
    void ScaleChanged() override { CreateShape(nullptr); }
    void ReleaseShape() override;
    void RecreateShape() override;
    // From the shared mesh's triangle; channel 1 is the second UV set, or the first without one.
    Vector2f HitTextureCoord(uint32_t face, const Vector2f& uv, const Vector3f& point, int channel) const override;

    Mesh* GetSharedMesh() const;
    void SetSharedMesh(Mesh* mesh);
    bool GetConvex() const { return m_Convex; }
    void SetConvex(bool convex);
    bool GetSmoothSphereCollisions() const { return m_SmoothSphereCollisions; }
    void SetSmoothSphereCollisions(bool smooth);

protected:
    ~MeshCollider() override;

private:
    // The shared kit mesh, or a private one cooked in the transform's scale.
    bool TakeKitMesh(Mesh& mesh);
    void CreateShapeFromMesh(Rigidbody* ignoreRigidbody);
    void ReleaseKitMesh();

    bool m_SmoothSphereCollisions;
    bool m_Convex;
    PPtr<Mesh> m_Mesh;
    int m_ShapeMeshID;
    physicskit::TriangleMesh* m_TriangleMesh;
    physicskit::ConvexMesh* m_ConvexMesh;
    bool m_SharedPhysicsMesh;
    ListNode<Object> m_MeshNode;
};
