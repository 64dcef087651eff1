/*
 * Cooks a mesh's geometry into physics kit streams and makes from them one convex and one triangle
 * mesh, which are kept and shared. A request goes through GetShared, which extracts, welds, cooks
 * and creates on first use. A threaded load splits that path: PrecookStreams leaves cooked streams
 * behind and AwakeAfterLoad turns them into kit meshes. The SDK and its generation count are
 * shared by all instances, and an entry made under an earlier generation counts as empty.
 */
#include "Runtime/Filters/Mesh/CollisionMeshData.h"
#include "Platform/PhysicsKit/PhysicsSDK.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Dynamics/MemoryStream.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Misc/WeldVertices.h"
#include "math/Matrix4x4.h"
#include <numeric>

namespace
{
    physicskit::PhysicsSDK* s_SDK = nullptr;
    // Counts the SDKs installed, so that a kit mesh knows whether the SDK it was made in still lives.
    uint32_t s_Generation = 0;

    // Either bit makes CookMesh apply the matrix. The 1 that GetShared passes has neither (1 & 6 =
    // 0), so the shared meshes keep the mesh's own coordinates.
    const int kTransformScaled = 2 | 4;
    const int kTransformMirrored = 8;
    const int kUsageConvex = 2;
    const int kUsageTriangles = 4;
    // The awake mode's bit of a threaded load, whose streams become kit meshes.
    const int kAwakeIntegratesStreams = 2;

    // Fills just the member that convex selects; without an SDK both stay null.
    CookedCollisionMesh CreateFromStream(const physicskit::Stream& stream, bool convex)
    {
        CookedCollisionMesh created;
        if (s_SDK == nullptr)
            return created;
        if (convex)
            created.convex = s_SDK->createConvexMesh(stream);
        else
            created.triangles = s_SDK->createTriangleMesh(stream);
        return created;
    }
}

CollisionMeshData::CollisionMeshData() : m_Stale(false) {}

CollisionMeshData::~CollisionMeshData() { Cleanup(); }

// Installing null counts as a change as well, so kit meshes made before a shutdown are not taken
// for live ones after the next start.
void CollisionMeshData::SetPhysicsSDK(physicskit::PhysicsSDK* sdk)
{
    s_SDK = sdk;
    ++s_Generation;
}

physicskit::PhysicsSDK* CollisionMeshData::GetPhysicsSDK() { return s_SDK; }

// Gives welded points, the triangles indexing them, and for each mesh vertex the index of its
// point. The outputs are cleared first, so they are empty when a mesh without vertices returns
// false.
bool CollisionMeshData::ExtractCollisionData(const Mesh& mesh, std::vector<Vector3f>& points,
                                             std::vector<uint32_t>& triangles, std::vector<uint32_t>& remap)
{
    points.clear();
    triangles.clear();
    remap.clear();
    if (mesh.GetVertexCount() == 0 || mesh.GetVertexPositions() == nullptr)
        return false;
    mesh.GetVertices(points);
    Mesh::TemporaryIndexContainer list;
    mesh.GetTriangles(list);
    triangles.assign(list.begin(), list.end());
    if (!WeldVertices(points, triangles, remap))
    {
        // Nothing merged: every vertex is its own point.
        remap.resize(points.size());
        std::iota(remap.begin(), remap.end(), 0u);
    }
    return true;
}

bool CollisionMeshData::CookMesh(const Mesh& mesh, bool convex, const Matrix4x4f& matrix, int transformFlags,
                                 physicskit::Stream& stream)
{
    std::vector<Vector3f> points;
    std::vector<uint32_t> triangles, remap;
    if (!ExtractCollisionData(mesh, points, triangles, remap))
        return false;
    // Scaling comes after welding, so which vertices merge does not depend on the scale.
    if (transformFlags & kTransformScaled)
        for (Vector3f& point : points)
            point = matrix.MultiplyPoint3(point);
    // The cooker wants more than one triangle; the same one twice encloses nothing more.
    if (triangles.size() == 3)
        triangles.insert(triangles.end(), triangles.begin(), triangles.end());
    // A convex mesh is cooked from the points alone; triangles and the mirrored flag play no part.
    if (convex)
        return physicskit::CookConvexMesh(physicskit::ConvexMeshDesc { uint32_t(points.size()), points.data() },
                                          stream);
    physicskit::TriangleMeshDesc desc;
    desc.numVertices = uint32_t(points.size());
    desc.points = points.data();
    desc.numTriangles = uint32_t(triangles.size() / 3);
    desc.triangles = triangles.data();
    // Mirroring reverses the winding of the triangles, so the cooker flips the normals to keep
    // them facing outwards.
    desc.flags = (transformFlags & kTransformMirrored) ? physicskit::kMeshFlipNormals : 0;
    return physicskit::CookTriangleMesh(desc, stream);
}

// Cooks a mesh for the given transform without storing it in an entry. Both members are null if
// there is no SDK or cooking fails.
CookedCollisionMesh CollisionMeshData::CookAndCreate(const Mesh& mesh, bool convex, const Matrix4x4f& matrix,
                                                     int transformFlags)
{
    if (s_SDK == nullptr)
        return CookedCollisionMesh();
    MemoryStream stream(nullptr, 0);
    if (!CookMesh(mesh, convex, matrix, transformFlags, stream))
        return CookedCollisionMesh();
    return CreateFromStream(stream, convex);
}

// More than a query: a kit mesh from an earlier SDK is forgotten here, without a release, since
// its pointers mean nothing to the present one. An entry made at generation 1 is dropped once the
// count reads 2.
bool CollisionMeshData::HasKitMesh(Entry& entry)
{
    if (!entry.kitMesh.IsNull() && entry.generation != s_Generation)
        entry.kitMesh = CookedCollisionMesh();
    return !entry.kitMesh.IsNull();
}

// Returns the kept kit mesh or cooks it now. A failed cook leaves the entry null, so the next call
// tries again.
CookedCollisionMesh CollisionMeshData::GetShared(const Mesh& mesh, bool convex)
{
    Entry& entry = convex ? m_Convex : m_Triangles;
    if (!HasKitMesh(entry))
    {
        // A stream left by a load that was never woken with bit 2 is cooked anew instead.
        entry.stream.reset();
        entry.kitMesh = CookAndCreate(mesh, convex, Matrix4x4f().SetIdentity(), 1);
        entry.generation = s_Generation;
    }
    return entry.kitMesh;
}

physicskit::ConvexMesh* CollisionMeshData::GetSharedConvexMesh(const Mesh& mesh)
{
    return GetShared(mesh, true).convex;
}

physicskit::TriangleMesh* CollisionMeshData::GetSharedTriangleMesh(const Mesh& mesh)
{
    return GetShared(mesh, false).triangles;
}

// Cooks ahead for the shapes the usage flags name, both for a value of 6. It never touches s_SDK;
// making the kit meshes is left to AwakeAfterLoad.
void CollisionMeshData::PrecookStreams(const Mesh& mesh)
{
    const int usage = mesh.GetMeshUsageFlags();
    for (bool convex : { false, true })
    {
        if ((usage & (convex ? kUsageConvex : kUsageTriangles)) == 0)
            continue;
        auto stream = std::make_unique<MemoryStream>(nullptr, 0);
        if (CookMesh(mesh, convex, Matrix4x4f().SetIdentity(), 1, *stream))
            (convex ? m_Convex : m_Triangles).stream = std::move(stream);
    }
}

void CollisionMeshData::AwakeAfterLoad(int mode)
{
    // Worked out before the streams are integrated below, while it still tells what existed when
    // the call came.
    const bool exists = HasKitMesh(m_Convex) || HasKitMesh(m_Triangles) || m_Convex.stream || m_Triangles.stream;
    if (exists && (mode & kAwakeDidLoadFromDisk) == 0)
        m_Stale = true;
    if ((mode & kAwakeIntegratesStreams) == 0)
        return;
    for (bool convex : { false, true })
    {
        Entry& entry = convex ? m_Convex : m_Triangles;
        if (entry.stream == nullptr)
            continue;
        // A live kit mesh wins over the stream, which is dropped either way. If creation fails,
        // GetShared cooks from the mesh later.
        if (!HasKitMesh(entry))
        {
            entry.kitMesh = CreateFromStream(*entry.stream, convex);
            entry.generation = s_Generation;
        }
        entry.stream.reset();
    }
}

void CollisionMeshData::MarkStale()
{
    // With nothing cooked yet there is nothing to outdate: the first request reads the geometry as
    // it then is.
    if (HasKitMesh(m_Convex) || HasKitMesh(m_Triangles) || m_Convex.stream || m_Triangles.stream)
        m_Stale = true;
}

// Hands kit meshes back only to the SDK that made them; with that one gone, the pointers are
// merely cleared. The entry ends empty, so releasing it twice does no harm.
void CollisionMeshData::Release(Entry& entry)
{
    if (HasKitMesh(entry) && s_SDK != nullptr)
    {
        if (entry.kitMesh.triangles != nullptr)
            s_SDK->releaseTriangleMesh(*entry.kitMesh.triangles);
        if (entry.kitMesh.convex != nullptr)
            s_SDK->releaseConvexMesh(*entry.kitMesh.convex);
    }
    entry.kitMesh = CookedCollisionMesh();
    entry.stream.reset();
}

// Pointers handed out by the shared getters end here, so shapes must have let go of them before.
void CollisionMeshData::Cleanup()
{
    Release(m_Convex);
    Release(m_Triangles);
}
