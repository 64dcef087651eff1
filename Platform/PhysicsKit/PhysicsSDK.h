#pragma once
#include "Platform/PhysicsKit/Cooking.h"
#include "Platform/PhysicsKit/HeightField.h"

namespace physicskit
{
    class Scene;

    struct SceneDesc
    {
        Vector3f gravity;
        // The contacts the scene keeps ready, each pool slot set up when the scene first holds
        // something; more are allocated one by one. A scene that is never stepped needs only a few.
        uint32_t pooledContacts = 4096;
    };

    // The root object: parameters shared by all scenes, and the scenes. Main thread only.
    class PhysicsSDK
    {
    public:
        virtual void setParameter(Parameter parameter, float value) = 0;
        virtual float getParameter(Parameter parameter) const = 0;
        virtual Scene* createScene(const SceneDesc& desc) = 0;
        virtual void releaseScene(Scene& scene) = 0;
        virtual uint32_t getNbScenes() const = 0;
        // From a cooked stream, read from its current position; null, with an error reported, for
        // data that is not a whole, consistent cooked mesh. A released mesh that shapes still use
        // lives on, uncounted, until the last of them is released.
        virtual TriangleMesh* createTriangleMesh(const Stream& stream) = 0;
        virtual void releaseTriangleMesh(TriangleMesh& mesh) = 0;
        virtual ConvexMesh* createConvexMesh(const Stream& stream) = 0;
        virtual void releaseConvexMesh(ConvexMesh& mesh) = 0;
        // The meshes created and not yet released.
        virtual uint32_t getNbTriangleMeshes() const = 0;
        virtual uint32_t getNbConvexMeshes() const = 0;
        // From points and triangles in a shape's frame; null, with an error reported, for a mesh
        // without points, with a point that is not finite or an index beyond the points. A skeleton
        // outlives the shapes that use it.
        virtual CCDSkeleton* createCCDSkeleton(const TriangleMeshDesc& desc) = 0;
        virtual void releaseCCDSkeleton(CCDSkeleton& skeleton) = 0;
        // Null, with an error reported, for a description IsValid refuses. A height field outlives
        // the shapes that use it.
        virtual HeightField* createHeightField(const HeightFieldDesc& desc) = 0;
        virtual void releaseHeightField(HeightField& heightField) = 0;
        // Releases every scene left, then the SDK itself.
        virtual void release() = 0;

    protected:
        virtual ~PhysicsSDK() {}
    };

    // One SDK at a time; null while another lives. Blocks come from the allocator until release.
    PhysicsSDK* CreatePhysicsSDK(UserAllocator* allocator, UserOutputStream* output);
} // namespace physicskit
