#pragma once
#include "Platform/PhysicsKit/Cloth.h"
#include "Platform/PhysicsKit/Joint.h"

namespace physicskit
{
    class Actor;
    class Shape;

    // Surface values that shapes share by index; owned by its scene. The setters take what
    // MaterialDesc::IsValid takes and are not checked again here.
    class Material
    {
    public:
        virtual uint16_t getMaterialIndex() const = 0;
        virtual void loadFromDesc(const MaterialDesc& desc) = 0;
        virtual void saveToDesc(MaterialDesc& desc) const = 0;
        virtual void setDynamicFriction(float value) = 0;
        virtual void setStaticFriction(float value) = 0;
        virtual void setRestitution(float value) = 0;
        virtual void setDynamicFrictionV(float value) = 0;
        virtual void setStaticFrictionV(float value) = 0;
        virtual void setDirOfAnisotropy(const Vector3f& direction) = 0;
        virtual void setFlags(uint32_t flags) = 0;
        virtual uint32_t getFlags() const = 0;
        virtual void setFrictionCombineMode(CombineMode mode) = 0;
        virtual void setRestitutionCombineMode(CombineMode mode) = 0;

    protected:
        virtual ~Material() {}
    };

    // Shape groups are 0..31; active-group masks select groups by bit. Owned by its SDK, called from
    // one thread at a time (the engine's main thread); what it creates is its own and lives until
    // released or until the scene goes. The report objects are the caller's and must outlive the
    // scene or be set back to null. Lengths in world units, times in seconds.
    class Scene
    {
    public:
        // World units a second squared; not checked: the vector is finite.
        virtual void setGravity(const Vector3f& gravity) = 0;
        virtual Vector3f getGravity() const = 0;
        // Each simulate call advances by its whole step, up to maxTimeStep (a step that is not finite
        // and above 0 is ignored); the iterations are each body's own (Actor::setSolverIterationCount).
        virtual void setTiming(float maxTimeStep, uint32_t maxIterations) = 0;
        // Groups above 31 are ignored (and never collide).
        virtual void setGroupCollisionFlag(uint16_t group1, uint16_t group2, bool enable) = 0;
        virtual bool getGroupCollisionFlag(uint16_t group1, uint16_t group2) const = 0;
        // Actor groups 0..31 (others ignored); a contact pair reports the events in the OR of the two
        // groups' masks.
        virtual void setActorGroupPairFlags(uint16_t group1, uint16_t group2, uint32_t flags) = 0;
        // Flag 1 makes the two shapes ignore each other.
        virtual void setShapePairFlags(Shape& shape1, Shape& shape2, uint32_t flags) = 0;

        // Index 0 is the default material and is never released. Null for a description IsValid
        // refuses; a released index is given out again.
        virtual Material* createMaterial(const MaterialDesc& desc) = 0;
        // The default material, or one of another scene, is ignored.
        virtual void releaseMaterial(Material& material) = 0;
        // Null for an index no live material has.
        virtual Material* getMaterialFromIndex(uint16_t index) = 0;

        // Null for a description that IsValid refuses.
        virtual Actor* createActor(const ActorDesc& desc) = 0;
        // Its shapes go with it; the joints on it stop acting, and cloth lets go of it. An actor of
        // another scene is ignored.
        virtual void releaseActor(Actor& actor) = 0;
        virtual uint32_t getNbActors() const = 0;
        virtual uint32_t getNbStaticShapes() const = 0;
        virtual uint32_t getNbJoints() const = 0;
        // Null for a description that IsValid refuses.
        virtual Joint* createJoint(const JointDesc& desc) = 0;
        virtual void releaseJoint(Joint& joint) = 0;
        // Null for a description that IsValid refuses. The cloth steps with the scene and writes its
        // receive buffers in fetchResults.
        virtual Cloth* createCloth(const ClothDesc& desc) = 0;
        virtual void releaseCloth(Cloth& cloth) = 0;
        virtual uint32_t getNbCloths() const = 0;

        virtual void setUserContactReport(UserContactReport* report) = 0;
        virtual UserContactReport* getUserContactReport() const = 0;
        virtual void setUserTriggerReport(UserTriggerReport* report) = 0;
        virtual UserTriggerReport* getUserTriggerReport() const = 0;
        virtual void setUserNotify(UserNotify* notify) = 0;
        virtual UserNotify* getUserNotify() const = 0;

        // Runs the step on the calling thread; a step of 0 only updates contacts. A negative or NaN
        // step is refused (false, with an error reported).
        virtual bool simulate(float elapsedTime) = 0;
        // Nothing: simulate has run the step already.
        virtual void flushStream() = 0;
        // Delivers the reports of the last step through the installed report objects, and writes the
        // cloths' receive buffers; false when no step has run since the last call. A report may not
        // release what it is told about.
        virtual bool fetchResults() = 0;

        // Queries take an active-group mask; shapes whose group bit is clear are not seen. The ray's
        // direction is a unit vector.
        virtual bool raycastAnyShape(const Ray& ray, uint32_t groups, float maxDistance) = 0;
        // The nearest shape hit, or null (hit then untouched).
        virtual Shape* raycastClosestShape(const Ray& ray, uint32_t groups, RaycastHit& hit, float maxDistance) = 0;
        // Hands the report each hit, in no promised order, until it answers false; returns the hits.
        virtual uint32_t raycastAllShapes(const Ray& ray, UserRaycastReport& report, uint32_t groups,
                                          float maxDistance) = 0;
        // Candidates by bounds only; the report re-tests them exactly if it needs to.
        virtual uint32_t overlapSphereShapes(const Sphere& sphere, UserEntityReport& report, uint32_t groups) = 0;
        // As Actor::linearSweep, for a capsule that belongs to no actor.
        virtual uint32_t linearCapsuleSweep(const Capsule& capsule, const Vector3f& motion, uint32_t flags,
                                            uint32_t maxHits, SweepQueryHit* hits, uint32_t groups) = 0;
        virtual bool checkOverlapSphere(const Sphere& sphere, uint32_t groups) = 0;
        virtual bool checkOverlapCapsule(const Capsule& capsule, uint32_t groups) = 0;

    protected:
        virtual ~Scene() {}
    };
} // namespace physicskit
