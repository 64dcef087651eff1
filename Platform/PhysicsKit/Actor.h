#pragma once
#include "Platform/PhysicsKit/KitTypes.h"

namespace physicskit
{
    class Material;

    // A primitive on an actor, placed by its local pose in the actor's frame. Owned by its actor:
    // valid until Actor::releaseShape or the actor's release. Like every kit object, called from
    // the thread that steps its scene. Lengths are in world units, angles in radians.
    class Shape
    {
    public:
        virtual Actor& getActor() const = 0;
        virtual ShapeType getType() const = 0;
        // 0..31, the scene's collision groups.
        virtual void setGroup(uint16_t group) = 0;
        virtual uint16_t getGroup() const = 0;
        // flag: one ShapeFlag value or kTriggerEnable. A trigger leaves the body's contacts and
        // reports overlaps instead.
        virtual void setFlag(uint32_t flag, bool value) = 0;
        virtual bool getFlag(uint32_t flag) const = 0;
        // Not checked: the pose is finite, its rotation a unit quaternion.
        virtual void setLocalPose(const Pose& pose) = 0;
        virtual Pose getLocalPose() const = 0;
        // Moves the shape within its actor so that it lands there; the actor stays.
        virtual void setGlobalPose(const Pose& pose) = 0;
        virtual Pose getGlobalPose() const = 0;
        // An index of the scene's materials (Scene::createMaterial); 0 is the default.
        virtual void setMaterial(uint16_t materialIndex) = 0;
        virtual uint16_t getMaterial() const = 0;
        // World axis-aligned bounds.
        virtual Bounds getWorldBounds() const = 0;
        // This shape alone, whatever its group; false when the ray misses it within maxDistance.
        virtual bool raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const = 0;
        virtual bool checkOverlapSphere(const Sphere& sphere) const = 0;
        // Box half extents; sphere and capsule radius; capsule height. Each applies to its kinds only,
        // and a value that is not finite and above 0 is ignored.
        virtual void setDimensions(const Vector3f& halfExtents) = 0;
        virtual Vector3f getDimensions() const = 0;
        virtual void setRadius(float radius) = 0;
        virtual float getRadius() const = 0;
        virtual void setHeight(float height) = 0;
        virtual float getHeight() const = 0;
        // The mesh of a mesh or convex shape (null for the other kinds) and its MeshShapeFlag values.
        virtual TriangleMesh* getTriangleMesh() const = 0;
        virtual ConvexMesh* getConvexMesh() const = 0;
        virtual uint32_t getMeshFlags() const = 0;
        // A wheel shape's values; ignored by the other kinds, and when IsValid refuses them.
        virtual void setWheel(const WheelDesc& wheel) = 0;
        virtual WheelDesc getWheel() const = 0;
        // Radians per second.
        virtual float getAxleSpeed() const = 0;
        // The ground shape the wheel touched in the last step, or null.
        virtual Shape* getContact(WheelContactData& contact) const = 0;
        // The skeleton its description named, or null; the SDK owns it.
        virtual CCDSkeleton* getCCDSkeleton() const = 0;

        // The caller's; the kit never reads it.
        void* userData = nullptr;

    protected:
        virtual ~Shape() {}
    };

    // A static actor (no body) or a rigid body, dynamic or kinematic. Its frame is the global pose;
    // the centre of mass sits at its mass local pose inside that frame. Owned by its scene: valid
    // until Scene::releaseActor or the scene's release. The calls that only a moving body can take
    // (mass, velocities, forces) do nothing on a static actor, and a value they are given that is
    // not finite (or is negative where the comment says so) is ignored: the actor keeps what it had.
    // Units: world units, seconds, radians and the mass unit of the densities given.
    class Actor
    {
    public:
        virtual bool isDynamic() const = 0;
        virtual uint32_t getNbShapes() const = 0;
        // getNbShapes entries, valid until a shape is created or released.
        virtual Shape* const* getShapes() const = 0;
        // Null for a description IsValid refuses; the actor owns the shape.
        virtual Shape* createShape(const ShapeDesc& desc) = 0;
        // A shape of another actor is ignored.
        virtual void releaseShape(Shape& shape) = 0;
        // 0..31, the scene's actor groups (setActorGroupPairFlags).
        virtual void setGroup(uint16_t group) = 0;
        virtual uint16_t getGroup() const = 0;
        virtual void raiseActorFlag(uint32_t flag) = 0;
        virtual void clearActorFlag(uint32_t flag) = 0;
        virtual bool readActorFlag(uint32_t flag) const = 0;
        virtual void raiseBodyFlag(uint32_t flag) = 0;
        virtual void clearBodyFlag(uint32_t flag) = 0;
        virtual bool readBodyFlag(uint32_t flag) const = 0;

        // Teleports, dropping a kinematic target. Not checked: the pose is finite, its rotation a
        // unit quaternion.
        virtual void setGlobalPose(const Pose& pose) = 0;
        virtual void setGlobalPosition(const Vector3f& position) = 0;
        virtual void setGlobalOrientationQuat(const Quaternionf& rotation) = 0;
        virtual Pose getGlobalPose() const = 0;
        virtual Vector3f getGlobalPosition() const = 0;
        virtual Quaternionf getGlobalOrientationQuat() const = 0;
        // Kinematic actors reach the target by the end of the next step, with the velocity it takes;
        // ignored by the others.
        virtual void moveGlobalPose(const Pose& pose) = 0;
        virtual void moveGlobalPosition(const Vector3f& position) = 0;
        virtual void moveGlobalOrientationQuat(const Quaternionf& rotation) = 0;

        // Above 0; else ignored.
        virtual void setMass(float mass) = 0;
        virtual float getMass() const = 0;
        // The centre of mass in the actor's frame; the actor's frame stays where it is.
        virtual void setCMassOffsetLocalPosition(const Vector3f& position) = 0;
        // Normalised; a quaternion too short to normalise is the identity.
        virtual void setCMassOffsetLocalOrientation(const Quaternionf& rotation) = 0;
        virtual Vector3f getCMassLocalPosition() const = 0;
        virtual Quaternionf getCMassLocalOrientation() const = 0;
        virtual Vector3f getCMassGlobalPosition() const = 0;
        // The diagonal in the mass frame, each at least 0 (0: no turn about that axis).
        virtual void setMassSpaceInertiaTensor(const Vector3f& inertia) = 0;
        virtual Vector3f getMassSpaceInertiaTensor() const = 0;
        // Mass, centre and inertia from the shapes that are not triggers: by density when it is above
        // 0, else spread over totalMass. False, nothing changed, for a static actor, a negative or
        // non-finite value, or both 0.
        virtual bool updateMassFromShapes(float density, float totalMass) = 0;

        // Dampings: per second, at least 0; the velocity loses damping × step of itself each step.
        virtual void setLinearDamping(float damping) = 0;
        virtual float getLinearDamping() const = 0;
        virtual void setAngularDamping(float damping) = 0;
        virtual float getAngularDamping() const = 0;
        virtual void setLinearVelocity(const Vector3f& velocity) = 0;
        virtual Vector3f getLinearVelocity() const = 0;
        virtual void setAngularVelocity(const Vector3f& velocity) = 0;
        virtual Vector3f getAngularVelocity() const = 0;
        // Radians per second, at least 0.
        virtual void setMaxAngularVelocity(float maximum) = 0;
        virtual float getMaxAngularVelocity() const = 0;
        virtual Vector3f getPointVelocity(const Vector3f& worldPoint) const = 0;
        virtual Vector3f getLocalPointVelocity(const Vector3f& localPoint) const = 0;
        // Speeds below which the body may sleep; a negative one is taken as 0.
        virtual void setSleepLinearVelocity(float threshold) = 0;
        virtual float getSleepLinearVelocity() const = 0;
        virtual void setSleepAngularVelocity(float threshold) = 0;
        virtual float getSleepAngularVelocity() const = 0;
        virtual void setSolverIterationCount(uint32_t count) = 0;
        virtual uint32_t getSolverIterationCount() const = 0;
        // The counter is not kept: a woken body sleeps again when its speeds fall below the thresholds.
        virtual void wakeUp(float wakeCounter) = 0;
        // Ignored by kinematic actors.
        virtual void putToSleep() = 0;
        virtual bool isSleeping() const = 0;
        virtual void saveBodyDesc(BodyDesc& desc) const = 0;

        // World (add…) or actor-frame (addLocal…) vectors, in the ForceMode's unit; ignored by
        // static and kinematic actors, and when a vector is not finite.
        virtual void addForce(const Vector3f& force, ForceMode mode, bool wakeUp) = 0;
        virtual void addLocalForce(const Vector3f& force, ForceMode mode, bool wakeUp) = 0;
        virtual void addTorque(const Vector3f& torque, ForceMode mode, bool wakeUp) = 0;
        virtual void addLocalTorque(const Vector3f& torque, ForceMode mode, bool wakeUp) = 0;
        virtual void addForceAtPos(const Vector3f& force, const Vector3f& position, ForceMode mode, bool wakeUp) = 0;

        // Hits along motion, from where the actor's shapes are: flags of SweepFlag. Writes the
        // nearest first, all of them with kSweepAllHits (else the nearest), at most maxHits into
        // hits (which holds that many); returns how many it wrote.
        virtual uint32_t linearSweep(const Vector3f& motion, uint32_t flags, uint32_t maxHits, SweepQueryHit* hits) = 0;

        // The caller's; the kit never reads it.
        void* userData = nullptr;

    protected:
        virtual ~Actor() {}
    };
} // namespace physicskit
