#pragma once
#include "Platform/PhysicsKit/Cloth.h"
#include "Platform/PhysicsKit/Joint.h"

namespace physicskit
{
    class Actor;
    class Shape;

    // Surface values that shapes share by index.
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

    // Shape groups are 0..31; active-group masks select groups by bit.
    class Scene
    {
    public:
        virtual void setGravity(const Vector3f& gravity) = 0;
        virtual Vector3f getGravity() const = 0;
        // Each simulate call advances by its whole step, up to maxTimeStep.
        virtual void setTiming(float maxTimeStep, uint32_t maxIterations) = 0;
        virtual void setGroupCollisionFlag(uint16_t group1, uint16_t group2, bool enable) = 0;
        virtual bool getGroupCollisionFlag(uint16_t group1, uint16_t group2) const = 0;
        // Actor groups 0..31; a contact pair reports the events in the OR of the two groups' masks.
        virtual void setActorGroupPairFlags(uint16_t group1, uint16_t group2, uint32_t flags) = 0;
        // Flag 1 makes the two shapes ignore each other.
        virtual void setShapePairFlags(Shape& shape1, Shape& shape2, uint32_t flags) = 0;

        // Index 0 is the default material and is never released.
        virtual Material* createMaterial(const MaterialDesc& desc) = 0;
        virtual void releaseMaterial(Material& material) = 0;
        virtual Material* getMaterialFromIndex(uint16_t index) = 0;

        // Null for a description that IsValid refuses.
        virtual Actor* createActor(const ActorDesc& desc) = 0;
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
        // step is refused (false).
        virtual bool simulate(float elapsedTime) = 0;
        virtual void flushStream() = 0;
        // Delivers the reports of the last step through the installed report objects.
        virtual bool fetchResults() = 0;

        // Queries take an active-group mask; shapes whose group bit is clear are not seen.
        virtual bool raycastAnyShape(const Ray& ray, uint32_t groups, float maxDistance) = 0;
        virtual Shape* raycastClosestShape(const Ray& ray, uint32_t groups, RaycastHit& hit, float maxDistance) = 0;
        virtual uint32_t raycastAllShapes(const Ray& ray, UserRaycastReport& report, uint32_t groups,
                                          float maxDistance) = 0;
        // Candidates by bounds only; the report re-tests them exactly if it needs to.
        virtual uint32_t overlapSphereShapes(const Sphere& sphere, UserEntityReport& report, uint32_t groups) = 0;
        virtual uint32_t linearCapsuleSweep(const Capsule& capsule, const Vector3f& motion, uint32_t flags,
                                            uint32_t maxHits, SweepQueryHit* hits, uint32_t groups) = 0;
        virtual bool checkOverlapSphere(const Sphere& sphere, uint32_t groups) = 0;
        virtual bool checkOverlapCapsule(const Capsule& capsule, uint32_t groups) = 0;

    protected:
        virtual ~Scene() {}
    };
} // namespace physicskit
