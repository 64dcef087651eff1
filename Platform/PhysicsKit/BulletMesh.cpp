/*
 * Turns point and triangle lists into a flat binary form, loads that form back into meshes Bullet
 * can collide with, and tracks how long each mesh lives. The two Cook functions check the input
 * and write it; the matching create functions read the same fields in the same order through
 * CookedReader and report the step that fails. Loaded meshes belong to the SDK's lists, and
 * callers get plain pointers to them. A mesh leaves its list once it is released and its count of
 * shapes is zero, whichever comes last. CCD skeletons skip cooking and are built straight from a
 * description.
 */
#include "Platform/PhysicsKit/BulletKit.h"
#include "Platform/PhysicsKit/KitChecks.h"
#include <LinearMath/btConvexHullComputer.h>
#include <algorithm>
#include <cmath>

// The cooked formats. A triangle mesh: "ZTRM", version, vertex count, triangle count, flags, the
// points as three floats each, three 32-bit indices per triangle, and the end mark. A convex mesh:
// "ZCVX", version, vertex count, the hull's points, the end mark.
namespace physicskit
{
    namespace
    {
        const uint32_t kTriangleMark = 0x4D52545AU; // "ZTRM"
        const uint32_t kConvexMark = 0x5856435AU; // "ZCVX"
        const uint32_t kEndMark = 0x444E455AU; // "ZEND"
        const uint32_t kVersion = 1;
        // More than any mesh the engine imports; bounds what a corrupt count can make us allocate.
        const uint32_t kMaxCount = 1U << 24;

        // Points go out as they lie in memory, so the layout of Vector3f is part of the format and
        // a change to it calls for a new kVersion. At kMaxCount the size is 16,777,216 * 12 =
        // 201,326,592 bytes, which still fits in 32 bits.
        void StorePoints(Stream& stream, const Vector3f* points, uint32_t count)
        {
            stream.storeBuffer(points, count * uint32_t(sizeof(Vector3f)));
        }

        // The hull of the points; empty when they span no volume.
        btConvexHullComputer Hull(const Vector3f* points, uint32_t count)
        {
            btConvexHullComputer hull;
            if (count >= 4)
                hull.compute(&points[0].x, int(sizeof(Vector3f)), int(count), 0.0F, 0.0F);
            // A closed solid has at least four faces, as a tetrahedron does. CookConvexMesh takes
            // the emptied vertex list as its sign to refuse.
            if (hull.faces.size() < 4)
                hull.vertices.clear();
            return hull;
        }

        // Cuts each face into a fan of triangles and sums the signed tetrahedra they form with the
        // coordinate origin. For corners (0,0,0), (1,0,0), (0,1,0) and (0,0,1), the three faces
        // through the origin add nothing and the fourth gives 1/6, the volume. The sign depends on
        // which way round the faces run, so it is dropped at the end.
        float HullVolume(const btConvexHullComputer& hull)
        {
            float volume = 0.0F;
            for (int face = 0; face < hull.faces.size(); ++face)
            {
                const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[face]];
                int origin = first->getSourceVertex();
                // Starts at the face's second edge and stops at the one leading back to origin, so
                // n corners give n - 2 triangles: a quad a, b, c, d gives a-b-c and a-c-d.
                for (const btConvexHullComputer::Edge* edge = first->getNextEdgeOfFace();
                     edge->getTargetVertex() != origin; edge = edge->getNextEdgeOfFace())
                    volume += hull.vertices[origin].dot(hull.vertices[edge->getSourceVertex()].cross(
                                  hull.vertices[edge->getTargetVertex()])) /
                              6.0F;
            }
            return std::fabs(volume);
        }

        // Reads a cooked mesh's header, counts and points; the message tells what was wrong.
        struct CookedReader
        {
            const Stream& stream;
            // Null until a step fails. Each step returns whether it is still null, so callers
            // chain them with && and a failure stops later reads from running or replacing the
            // message.
            const char* error = nullptr;

            bool Header(uint32_t mark)
            {
                if (stream.readDword() != mark || stream.readDword() != kVersion)
                    error = "Cooked mesh data refused: it is not a mesh of this kind or version.";
                return error == nullptr;
            }
            // Must pass before the count is used, because the point and index arrays are sized by
            // it before their data is read.
            bool Count(uint32_t& count, uint32_t minimum)
            {
                count = stream.readDword();
                if (count < minimum || count > kMaxCount)
                    error = "Cooked mesh data refused: a vertex or triangle count is out of range.";
                return error == nullptr;
            }
            bool Points(std::vector<Vector3f>& points, uint32_t count)
            {
                points.resize(count);
                if (!Buffer(points.data(), count * uint32_t(sizeof(Vector3f))))
                    return false;
                if (!std::all_of(points.begin(), points.end(), [](const Vector3f& p) { return Finite(p); }))
                    error = "Cooked mesh data refused: a point is not finite.";
                return error == nullptr;
            }
            bool Buffer(void* data, uint32_t size)
            {
                if (!stream.readBuffer(data, size))
                    error = "Cooked mesh data refused: it is shorter than its counts say.";
                return error == nullptr;
            }
            bool End()
            {
                if (stream.readDword() != kEndMark)
                    error = "Cooked mesh data refused: its sizes do not match its counts.";
                return error == nullptr;
            }
        };
    }

    bool CookTriangleMesh(const TriangleMeshDesc& desc, Stream& stream)
    {
        // All checks come before the first write, so a refusal leaves the stream as it was. The
        // cap on numTriangles also keeps the product below in range: 3 * 16,777,216 = 50,331,648.
        if (desc.points == nullptr || desc.triangles == nullptr || desc.numVertices < 3 || desc.numTriangles == 0 ||
            desc.numVertices > kMaxCount || desc.numTriangles > kMaxCount)
            return false;
        uint32_t indexCount = desc.numTriangles * 3;
        if (std::any_of(desc.triangles, desc.triangles + indexCount,
                        [&](uint32_t index) { return index >= desc.numVertices; }) ||
            !std::all_of(desc.points, desc.points + desc.numVertices, [](const Vector3f& p) { return Finite(p); }))
            return false;
        stream.storeDword(kTriangleMark).storeDword(kVersion);
        stream.storeDword(desc.numVertices).storeDword(desc.numTriangles).storeDword(desc.flags);
        StorePoints(stream, desc.points, desc.numVertices);
        stream.storeBuffer(desc.triangles, indexCount * uint32_t(sizeof(uint32_t)));
        stream.storeDword(kEndMark);
        return true;
    }

    bool CookConvexMesh(const ConvexMeshDesc& desc, Stream& stream)
    {
        if (desc.points == nullptr || desc.numVertices > kMaxCount ||
            !std::all_of(desc.points, desc.points + desc.numVertices, [](const Vector3f& p) { return Finite(p); }))
            return false;
        btConvexHullComputer hull = Hull(desc.points, desc.numVertices);
        if (hull.vertices.size() == 0)
            return false;
        // Only the hull's corners are written: a cube's eight corners plus its centre are cooked
        // as eight points.
        std::vector<Vector3f> points;
        for (int i = 0; i < hull.vertices.size(); ++i)
            points.push_back(FromBt(hull.vertices[i]));
        stream.storeDword(kConvexMark).storeDword(kVersion).storeDword(uint32_t(points.size()));
        StorePoints(stream, points.data(), uint32_t(points.size()));
        stream.storeDword(kEndMark);
        return true;
    }

    // Faces are numbered as loaded, after any flip of normals. With 12 indices, face 3 needs 3 * 3
    // + 3 = 12 and passes; face 4 needs 15 and is refused, leaving corners untouched.
    bool BulletTriangleMesh::GetTriangle(uint32_t face, Vector3f corners[3]) const
    {
        if (3 * size_t(face) + 3 > m_Indices.size())
            return false;
        for (size_t k = 0; k < 3; ++k)
            corners[k] = m_Points[size_t(m_Indices[3 * size_t(face) + k])];
        return true;
    }

    BulletTriangleMesh::BulletTriangleMesh(std::vector<Vector3f> points, std::vector<int> indices)
        : m_Points(std::move(points)), m_Indices(std::move(indices))
    {
        // Bullet's array keeps pointers into the two vectors, not copies, and the tree keeps a
        // pointer to the array. The vectors must not be resized while the mesh lives, and there
        // must be at least one point.
        m_Array = std::make_unique<btTriangleIndexVertexArray>(int(m_Indices.size() / 3), m_Indices.data(),
                                                               int(3 * sizeof(int)), int(m_Points.size()),
                                                               &m_Points[0].x, int(sizeof(Vector3f)));
        m_Tree = std::make_unique<btBvhTriangleMeshShape>(m_Array.get(), true);
    }

    BulletTriangleMesh::~BulletTriangleMesh() = default;

    // The parameter has been moved from when the volume is worked out, so the hull is built from
    // m_Points. That needs m_Points declared ahead of m_Volume, since members are initialised in
    // declaration order.
    BulletConvexMesh::BulletConvexMesh(std::vector<Vector3f> points)
        : m_Points(std::move(points)), m_Volume(HullVolume(Hull(m_Points.data(), uint32_t(m_Points.size()))))
    {
    }

    // Reduces the points to a sphere: the centre of their bounding box, with half its shortest
    // side as radius. A 4 by 2 by 1 box gives 0.5. The list must not be empty, which
    // createCCDSkeleton checks first.
    BulletCCDSkeleton::BulletCCDSkeleton(const std::vector<Vector3f>& points) : m_VertexCount(uint32_t(points.size()))
    {
        Vector3f low = points[0], high = points[0];
        for (const Vector3f& p : points)
        {
            low = Vector3f(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
            high = Vector3f(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
        }
        m_Centre = (low + high) * 0.5F;
        m_Radius = std::min({ high.x - low.x, high.y - low.y, high.z - low.z }) * 0.5F;
    }

    TriangleMesh* BulletSDK::createTriangleMesh(const Stream& stream)
    {
        CookedReader reader { stream };
        uint32_t vertexCount = 0, triangleCount = 0;
        std::vector<Vector3f> points;
        if (reader.Header(kTriangleMark) && reader.Count(vertexCount, 3) && reader.Count(triangleCount, 1))
        {
            // The flags lie between the counts and the points, so they must be read here although
            // they are used last.
            uint32_t flags = stream.readDword();
            std::vector<int> indices(size_t(triangleCount) * 3);
            if (reader.Points(points, vertexCount) &&
                reader.Buffer(indices.data(), uint32_t(indices.size() * sizeof(int))) && reader.End())
            {
                // Indices are stored unsigned but held as int for Bullet. The cast back makes a
                // negative one compare as very large, so it is refused too.
                if (std::any_of(indices.begin(), indices.end(),
                                [&](int index) { return uint32_t(index) >= vertexCount; }))
                    reader.error = "Cooked mesh data refused: a triangle index is beyond its vertex count.";
                else
                {
                    // Swapping two corners reverses the winding: (0, 1, 2) becomes (0, 2, 1). This
                    // must come before the constructor, which builds the tree over these indices.
                    if (flags & kMeshFlipNormals)
                        for (size_t i = 0; i < indices.size(); i += 3)
                            std::swap(indices[i + 1], indices[i + 2]);
                    m_TriangleMeshes.push_back(
                        std::make_unique<BulletTriangleMesh>(std::move(points), std::move(indices)));
                    return m_TriangleMeshes.back().get();
                }
            }
        }
        ReportError(1, reader.error, __FILE__, __LINE__);
        return nullptr;
    }

    ConvexMesh* BulletSDK::createConvexMesh(const Stream& stream)
    {
        CookedReader reader { stream };
        uint32_t vertexCount = 0;
        std::vector<Vector3f> points;
        if (reader.Header(kConvexMark) && reader.Count(vertexCount, 4) && reader.Points(points, vertexCount) &&
            reader.End())
        {
            // The constructor works out the volume, so the mesh is listed first and taken off
            // again if the volume is not above zero.
            m_ConvexMeshes.push_back(std::make_unique<BulletConvexMesh>(std::move(points)));
            if (m_ConvexMeshes.back()->getVolume() > 0.0F)
                return m_ConvexMeshes.back().get();
            m_ConvexMeshes.pop_back();
            reader.error = "Cooked mesh data refused: its hull spans no volume.";
        }
        ReportError(1, reader.error, __FILE__, __LINE__);
        return nullptr;
    }

    CCDSkeleton* BulletSDK::createCCDSkeleton(const TriangleMeshDesc& desc)
    {
        const char* error = nullptr;
        // The pointers are tested first because the later branches read through them. A null
        // triangles is accepted when numTriangles is 0, as the index scan then covers an empty
        // range.
        if (desc.numVertices == 0 || desc.points == nullptr || (desc.numTriangles != 0 && desc.triangles == nullptr))
            error = "createCCDSkeleton: the mesh has no points";
        else if (!std::all_of(desc.points, desc.points + desc.numVertices, [](const Vector3f& p) {
                     return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
                 }))
            error = "createCCDSkeleton: a point is not finite";
        else if (std::any_of(desc.triangles, desc.triangles + size_t(desc.numTriangles) * 3,
                             [&](uint32_t index) { return index >= desc.numVertices; }))
            error = "createCCDSkeleton: a triangle index is beyond the points";
        if (error != nullptr)
        {
            ReportError(1, error, __FILE__, __LINE__);
            return nullptr;
        }
        m_CCDSkeletons.push_back(
            std::make_unique<BulletCCDSkeleton>(std::vector<Vector3f>(desc.points, desc.points + desc.numVertices)));
        return m_CCDSkeletons.back().get();
    }

    void BulletSDK::releaseCCDSkeleton(CCDSkeleton& skeleton)
    {
        std::erase_if(m_CCDSkeletons,
                      [&](const std::unique_ptr<BulletCCDSkeleton>& kept) { return kept.get() == &skeleton; });
    }

    // Marks the mesh and destroys it only if no shape holds it. With two shapes it stays;
    // LetGoOfMesh takes the count to 1, then to 0, and calls here again to erase it.
    void BulletSDK::releaseTriangleMesh(TriangleMesh& mesh)
    {
        BulletTriangleMesh& kept = static_cast<BulletTriangleMesh&>(mesh);
        kept.use.released = true;
        if (kept.use.shapes == 0)
            std::erase_if(m_TriangleMeshes,
                          [&](const std::unique_ptr<BulletTriangleMesh>& m) { return m.get() == &kept; });
    }

    void BulletSDK::releaseConvexMesh(ConvexMesh& mesh)
    {
        BulletConvexMesh& kept = static_cast<BulletConvexMesh&>(mesh);
        kept.use.released = true;
        if (kept.use.shapes == 0)
            std::erase_if(m_ConvexMeshes, [&](const std::unique_ptr<BulletConvexMesh>& m) { return m.get() == &kept; });
    }

    // Leaves out meshes that are released but still held by shapes, so the result can be lower
    // than the list's size.
    uint32_t BulletSDK::getNbTriangleMeshes() const
    {
        return uint32_t(std::count_if(m_TriangleMeshes.begin(), m_TriangleMeshes.end(),
                                      [](const std::unique_ptr<BulletTriangleMesh>& m) { return !m->use.released; }));
    }

    uint32_t BulletSDK::getNbConvexMeshes() const
    {
        return uint32_t(std::count_if(m_ConvexMeshes.begin(), m_ConvexMeshes.end(),
                                      [](const std::unique_ptr<BulletConvexMesh>& m) { return !m->use.released; }));
    }

    // Either pointer may be null. Each hold needs one matching LetGoOfMesh, or the count stays
    // above zero and a released mesh remains listed.
    void BulletSDK::HoldMesh(TriangleMesh* triangles, ConvexMesh* convex)
    {
        if (triangles != nullptr)
            ++static_cast<BulletTriangleMesh*>(triangles)->use.shapes;
        if (convex != nullptr)
            ++static_cast<BulletConvexMesh*>(convex)->use.shapes;
    }

    void BulletSDK::LetGoOfMesh(TriangleMesh* triangles, ConvexMesh* convex)
    {
        // The count drops whether or not the mesh was released; one that reaches zero unreleased
        // stays listed and can be held again.
        if (triangles != nullptr && --static_cast<BulletTriangleMesh*>(triangles)->use.shapes == 0 &&
            static_cast<BulletTriangleMesh*>(triangles)->use.released)
            releaseTriangleMesh(*triangles);
        if (convex != nullptr && --static_cast<BulletConvexMesh*>(convex)->use.shapes == 0 &&
            static_cast<BulletConvexMesh*>(convex)->use.released)
            releaseConvexMesh(*convex);
    }
} // namespace physicskit
