#pragma once
#include "math/Vector3.h"
#include <cstdint>
#include <memory>
#include <vector>

class Matrix4x4f;
class Mesh;
class MemoryStream;
namespace physicskit
{
    class ConvexMesh;
    class PhysicsSDK;
    class Stream;
    class TriangleMesh;
}

// A kit mesh cooked from a mesh: the one of the kind asked for is set.
struct CookedCollisionMesh
{
    physicskit::TriangleMesh* triangles = nullptr;
    physicskit::ConvexMesh* convex = nullptr;
    bool IsNull() const { return triangles == nullptr && convex == nullptr; }
};

// The geometry a mesh hands to collision cooking and cloth, and the cooked kit meshes the mesh's
// colliders share: made on the first request, or from streams cooked on the loading thread, and
// kept until the mesh goes. Once the mesh's positions or indices change under them they are stale:
// they stay as they were, and colliders cook private meshes instead. Main thread, but for
// PrecookStreams.
class CollisionMeshData
{
public:
    CollisionMeshData();
    ~CollisionMeshData();
    CollisionMeshData(const CollisionMeshData&) = delete;
    CollisionMeshData& operator=(const CollisionMeshData&) = delete;

    // The SDK that cooked meshes are created in; null while there is none. Meshes created in an
    // SDK that is gone are forgotten, not released.
    static void SetPhysicsSDK(physicskit::PhysicsSDK* sdk);
    static physicskit::PhysicsSDK* GetPhysicsSDK();

    // points: the positions, with vertices at bit-for-bit equal positions merged; triangles: three
    // indices into points per triangle, from every sub-mesh in order (strips as lists, their
    // degenerate windows skipped); remap: for every vertex of the mesh, the point it became. False,
    // with the outputs empty, for a mesh without vertices.
    static bool ExtractCollisionData(const Mesh& mesh, std::vector<Vector3f>& points, std::vector<uint32_t>& triangles,
                                     std::vector<uint32_t>& remap);
    // transformFlags are a transform's kind bits: with a scale (2 or 4) the points are moved by the
    // matrix, mirrored (8) the triangles turn inside out. False when there is nothing to cook.
    static bool CookMesh(const Mesh& mesh, bool convex, const Matrix4x4f& matrix, int transformFlags,
                         physicskit::Stream& stream);
    // A new kit mesh the caller owns; null without an SDK or when cooking fails.
    static CookedCollisionMesh CookAndCreate(const Mesh& mesh, bool convex, const Matrix4x4f& matrix,
                                             int transformFlags);

    // The shared untransformed meshes, made on the first call; null stays null and is tried again.
    physicskit::ConvexMesh* GetSharedConvexMesh(const Mesh& mesh);
    physicskit::TriangleMesh* GetSharedTriangleMesh(const Mesh& mesh);
    // The loading thread's step: cooks the streams the mesh's usage flags ask for (2 convex,
    // 4 triangles).
    void PrecookStreams(const Mesh& mesh);
    // The main thread's step after a load: without mode bit 1 what exists is stale; with bit 2
    // the streams become kit meshes.
    void AwakeAfterLoad(int mode);
    void MarkStale();
    bool IsStale() const { return m_Stale; }
    // Releases the shared meshes and drops the streams.
    void Cleanup();

private:
    // One kind's entry: a kit mesh, or the stream it will be made from.
    struct Entry
    {
        CookedCollisionMesh kitMesh;
        uint32_t generation = 0;
        std::unique_ptr<MemoryStream> stream;
    };

    // Forgets a kit mesh of an SDK that is gone, and says whether one is left.
    static bool HasKitMesh(Entry& entry);
    CookedCollisionMesh GetShared(const Mesh& mesh, bool convex);
    static void Release(Entry& entry);

    Entry m_Convex;
    Entry m_Triangles;
    bool m_Stale;
};
