#pragma once
#include "Platform/PhysicsKit/KitTypes.h"

namespace physicskit
{
    enum ClothFlag
    {
        kClothPressure = 0x1,
        kClothStatic = 0x2,
        kClothDisableCollision = 0x4,
        kClothSelfCollision = 0x8,
        kClothGravity = 0x20,
        kClothBending = 0x40,
        kClothDamping = 0x100,
        kClothCollisionTwoWay = 0x200,
        kClothTearable = 0x1000,
    };

    enum ClothAttachmentFlag
    {
        kClothAttachmentTwoWay = 1,
        kClothAttachmentTearable = 2,
    };

    // Vertices are 16-bit indexed.
    const uint32_t kMaxClothVertices = 65535;

    // The wake counter a cloth gets when nothing else is asked: 20 steps of 0.02 s.
    const float kDefaultWakeCounter = 20.0F * 0.02F;
    // A cloth falls asleep once every free vertex moves slower than this (metres a second), unless its
    // description asks another.
    const float kClothSleepVelocity = 0.15F;

    // Where the kit writes each step's result: the simulated positions and normals, the triangles and,
    // for torn vertices, the vertex each came from. The buffers belong to the caller and must outlive
    // the cloth; the counters receive how many entries were written.
    struct ClothReceiveBuffers
    {
        Vector3f* positions = nullptr;
        Vector3f* normals = nullptr;
        uint32_t maxVertices = 0;
        uint32_t* numVertices = nullptr;
        uint16_t* indices = nullptr;
        uint32_t maxIndices = 0;
        uint32_t* numIndices = nullptr;
        uint16_t* parentIndices = nullptr;
        uint32_t maxParentIndices = 0;
        uint32_t* numParentIndices = nullptr;
    };

    // A triangle mesh simulated as a soft body in world space. Vertices are 16-bit indexed, so a cloth
    // holds at most 65,535 of them.
    struct ClothDesc
    {
        std::vector<Vector3f> points;
        std::vector<uint16_t> triangles;
        ClothReceiveBuffers receiveBuffers;
        float thickness = 0.01F;
        float selfCollisionThickness = 0.01F;
        float density = 1.0F;
        float bendingStiffness = 1.0F;
        float stretchingStiffness = 1.0F;
        float dampingCoefficient = 0.5F;
        float friction = 0.5F;
        float pressure = 1.0F;
        float tearFactor = 1.5F;
        float collisionResponseCoefficient = 0.2F;
        float attachmentResponseCoefficient = 0.2F;
        float attachmentTearFactor = 1.5F;
        // Negative: the kit's sleep velocity; 0: the cloth never falls asleep by itself.
        float sleepLinearVelocity = -1.0F;
        Vector3f externalAcceleration;
        uint32_t solverIterations = 5;
        uint32_t flags = kClothGravity;
        uint16_t collisionGroup = 0;
        void* userData = nullptr;

        bool IsValid() const;
    };

    // Approximations of the soft body: the stretching stiffness is the links' stiffness, bending adds
    // links across each pair of triangles, pressure holds a closed mesh's volume, friction is the
    // rigid-contact friction, and attachments hold the vertices inside a convex shape: exactly to a
    // body that is not simulated or is attached one way, through Bullet's anchors to a simulated one
    // attached both ways. Rigid contacts push a simulated body back only with the two-way collision flag
    // (a body touched one way keeps the velocity the rigid step gave it); the collision and attachment
    // responses themselves are kept but not used. Self collision keeps vertices a self-collision
    // thickness apart, vertex against vertex (a vertex may slip through a triangle wider than that).
    // Tearing splits an end of a link stretched past the tear factor across the pull, the new vertex
    // (free, even when the old one is held) behind the old ones with its parent in the parent buffer;
    // a tearable attachment lets a vertex go once a link from it stretches past the attachment tear
    // factor. A cloth whose vertices all move slower than the sleep velocity for its wake counter's
    // time falls asleep by itself, unless a body that is not static holds it or its external
    // acceleration changed meanwhile; a sleeping cloth wakes only when asked (a body moving under it
    // does not wake it).
    //
    // Owned by its scene (or, for the skinned solver, by its maker), called from the thread that steps
    // it. Each setter takes the range ClothDesc::IsValid takes for its field (stiffnesses, damping,
    // friction and the attachment response 0..1, the stretching stiffness above 0, thicknesses and
    // pressure at least 0, tear factors at least 1, the external acceleration in world units a
    // second squared); the kit does not check it again here, so the caller clamps first, as the
    // engine's cloth components do.
    class Cloth
    {
    public:
        virtual void setBendingStiffness(float value) = 0;
        virtual float getBendingStiffness() const = 0;
        virtual void setStretchingStiffness(float value) = 0;
        virtual float getStretchingStiffness() const = 0;
        virtual void setDampingCoefficient(float value) = 0;
        virtual float getDampingCoefficient() const = 0;
        virtual void setThickness(float value) = 0;
        virtual float getThickness() const = 0;
        virtual void setSelfCollisionThickness(float value) = 0;
        virtual float getSelfCollisionThickness() const = 0;
        virtual void setFriction(float value) = 0;
        virtual float getFriction() const = 0;
        virtual float getDensity() const = 0;
        virtual void setPressure(float value) = 0;
        virtual float getPressure() const = 0;
        virtual void setCollisionResponseCoefficient(float value) = 0;
        virtual float getCollisionResponseCoefficient() const = 0;
        virtual void setTearFactor(float value) = 0;
        virtual float getTearFactor() const = 0;
        virtual void setAttachmentTearFactor(float value) = 0;
        virtual float getAttachmentTearFactor() const = 0;
        virtual void setAttachmentResponseCoefficient(float value) = 0;
        virtual float getAttachmentResponseCoefficient() const = 0;
        virtual void setExternalAcceleration(const Vector3f& acceleration) = 0;
        virtual Vector3f getExternalAcceleration() const = 0;
        // ClothFlag values.
        virtual void setFlags(uint32_t flags) = 0;
        virtual uint32_t getFlags() const = 0;
        // 0..31, the scene's collision groups.
        virtual void setGroup(uint16_t group) = 0;
        virtual uint16_t getGroup() const = 0;

        // Holds every vertex within the shape (its thickness included) to the shape's actor, with
        // ClothAttachmentFlag values; the hold goes when the shape's actor is released.
        virtual void attachToShape(const Shape& shape, uint32_t attachmentFlags) = 0;
        virtual void detachFromShape(const Shape& shape) = 0;
        // Holds one vertex at a point of the world until it is freed; a vertex index past the
        // particles is ignored.
        virtual void attachVertexToGlobalPosition(uint32_t vertex, const Vector3f& position) = 0;
        // Frees a vertex held at a world point (not one held by a shape).
        virtual void freeVertex(uint32_t vertex) = 0;
        // Pushes the vertices within radius of the position (all of them for a radius of 0 or less).
        virtual void addDirectedForceAtPos(const Vector3f& position, const Vector3f& force, float radius,
                                           ForceMode mode) = 0;

        virtual void wakeUp(float wakeCounterValue = kDefaultWakeCounter) = 0;
        virtual void putToSleep() = 0;
        virtual bool isSleeping() const = 0;
        // The vertices now, torn ones included.
        virtual uint32_t getNumberOfParticles() const = 0;
        // The description's, never read by the kit.
        virtual void* getUserData() const = 0;

    protected:
        virtual ~Cloth() {}
    };
} // namespace physicskit
