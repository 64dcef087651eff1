#pragma once
#include "Platform/PhysicsKit/KitTypes.h"

// Collision meshes: cooked from points and triangles into a stream, then created in the SDK from it.
namespace physicskit
{
    // The caller's byte stream, which the kit reads and writes from the calling thread only. Values
    // travel in native byte order with their natural sizes; a read past the end is the stream's to
    // answer (the kit checks what it reads and refuses a mesh it cannot make whole).
    class Stream
    {
    public:
        virtual ~Stream() {}
        virtual uint8_t readByte() const = 0;
        virtual uint16_t readWord() const = 0;
        virtual uint32_t readDword() const = 0;
        virtual float readFloat() const = 0;
        virtual double readDouble() const = 0;
        // False, with nothing copied, when fewer than size bytes are left.
        virtual bool readBuffer(void* buffer, uint32_t size) const = 0;
        virtual Stream& storeByte(uint8_t value) = 0;
        virtual Stream& storeWord(uint16_t value) = 0;
        virtual Stream& storeDword(uint32_t value) = 0;
        virtual Stream& storeFloat(float value) = 0;
        virtual Stream& storeDouble(double value) = 0;
        virtual Stream& storeBuffer(const void* buffer, uint32_t size) = 0;
    };

    enum MeshFlag
    {
        kMeshFlipNormals = 1,
    };

    // Flags of a mesh shape.
    enum MeshShapeFlag
    {
        kMeshSmoothSphereCollisions = 1,
    };

    struct TriangleMeshDesc
    {
        uint32_t numVertices = 0;
        const Vector3f* points = nullptr;
        uint32_t numTriangles = 0;
        const uint32_t* triangles = nullptr; // three indices each
        uint32_t flags = 0;
    };

    struct ConvexMeshDesc
    {
        uint32_t numVertices = 0;
        const Vector3f* points = nullptr;
    };

    // Writes the cooked mesh at the stream's position; false, with nothing written, for a description
    // without triangles or with an index beyond the points. The points are read during the call only.
    bool CookTriangleMesh(const TriangleMeshDesc& desc, Stream& stream);
    // The hull of the points; false for fewer than four points or a flat or non-finite set.
    bool CookConvexMesh(const ConvexMeshDesc& desc, Stream& stream);

    // Made and owned by the SDK (createTriangleMesh, createConvexMesh); see there for their lifetime.
    class TriangleMesh
    {
    public:
        virtual uint32_t getNbVertices() const = 0;
        virtual uint32_t getNbTriangles() const = 0;
        // The shapes that use the mesh.
        virtual uint32_t getReferenceCount() const = 0;

    protected:
        virtual ~TriangleMesh() {}
    };

    class ConvexMesh
    {
    public:
        virtual uint32_t getNbVertices() const = 0;
        virtual float getVolume() const = 0;
        // The shapes that use the mesh.
        virtual uint32_t getReferenceCount() const = 0;

    protected:
        virtual ~ConvexMesh() {}
    };

    // A small closed mesh inside a shape, in the shape's frame, that stands for the shape in continuous
    // collision: a body moving farther in a step than the sphere its skeleton's bounds hold is put
    // back to where that sphere first meets a shape it collides with.
    class CCDSkeleton
    {
    public:
        virtual uint32_t getNbVertices() const = 0;

    protected:
        virtual ~CCDSkeleton() {}
    };
} // namespace physicskit
