#pragma once
#include "Platform/PhysicsKit/KitTypes.h"

namespace physicskit
{
    class Material;

    // A primitive on an actor, placed by its local pose in the actor's frame.
    class Shape
    {
    public:
        virtual Actor& getActor() const = 0;
        virtual ShapeType getType() const = 0;
        virtual void setGroup(uint16_t group) = 0;
        virtual uint16_t getGroup() const = 0;
        // flag: one ShapeFlag value or kTriggerEnable.
        virtual void setFlag(uint32_t flag, bool value) = 0;
        virtual bool getFlag(uint32_t flag) const = 0;
        virtual void setLocalPose(const Pose& pose) = 0;
        virtual Pose getLocalPose() const = 0;
        virtual void setGlobalPose(const Pose& pose) = 0;
        virtual Pose getGlobalPose() const = 0;
        virtual void setMaterial(uint16_t materialIndex) = 0;
        virtual uint16_t getMaterial() const = 0;
        virtual Bounds getWorldBounds() const = 0;
        virtual bool raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const = 0;
        virtual bool checkOverlapSphere(const Sphere& sphere) const = 0;
        // Box half extents; sphere and capsule radius; capsule height. Each applies to its kinds only.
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
        // A wheel shape's values; ignored by the other kinds (a description IsValid refuses too).
        virtual void setWheel(const WheelDesc& wheel) = 0;
        virtual WheelDesc getWheel() const = 0;
        // Radians per second.
        virtual float getAxleSpeed() const = 0;
        // The ground shape the wheel touched in the last step, or null.
        virtual Shape* getContact(WheelContactData& contact) const = 0;
        virtual CCDSkeleton* getCCDSkeleton() const = 0;

        void* userData = nullptr;

    protected:
        virtual ~Shape() {}
    };

    // A static actor (no body) or a rigid body, dynamic or kinematic. Its frame is the global pose;
    // the centre of mass sits at its mass local pose inside that frame.
    class Actor
    {
    public:
        virtual bool isDynamic() const = 0;
        virtual uint32_t getNbShapes() const = 0;
        virtual Shape* const* getShapes() const = 0;
        virtual Shape* createShape(const ShapeDesc& desc) = 0;
        virtual void releaseShape(Shape& shape) = 0;
        virtual void setGroup(uint16_t group) = 0;
        virtual uint16_t getGroup() const = 0;
        virtual void raiseActorFlag(uint32_t flag) = 0;
        virtual void clearActorFlag(uint32_t flag) = 0;
        virtual bool readActorFlag(uint32_t flag) const = 0;
        virtual void raiseBodyFlag(uint32_t flag) = 0;
        virtual void clearBodyFlag(uint32_t flag) = 0;
        virtual bool readBodyFlag(uint32_t flag) const = 0;

        virtual void setGlobalPose(const Pose& pose) = 0;
        virtual void setGlobalPosition(const Vector3f& position) = 0;
        virtual void setGlobalOrientationQuat(const Quaternionf& rotation) = 0;
        virtual Pose getGlobalPose() const = 0;
        virtual Vector3f getGlobalPosition() const = 0;
        virtual Quaternionf getGlobalOrientationQuat() const = 0;
        // Kinematic actors reach the target by the end of the next step, with the velocity it takes.
        virtual void moveGlobalPose(const Pose& pose) = 0;
        virtual void moveGlobalPosition(const Vector3f& position) = 0;
        virtual void moveGlobalOrientationQuat(const Quaternionf& rotation) = 0;

        virtual void setMass(float mass) = 0;
        virtual float getMass() const = 0;
        virtual void setCMassOffsetLocalPosition(const Vector3f& position) = 0;
        virtual void setCMassOffsetLocalOrientation(const Quaternionf& rotation) = 0;
        virtual Vector3f getCMassLocalPosition() const = 0;
        virtual Quaternionf getCMassLocalOrientation() const = 0;
        virtual Vector3f getCMassGlobalPosition() const = 0;
        virtual void setMassSpaceInertiaTensor(const Vector3f& inertia) = 0;
        virtual Vector3f getMassSpaceInertiaTensor() const = 0;
        // Mass, centre and inertia from the shapes that are not triggers: by density when it is above
        // 0, else spread over totalMass.
        virtual bool updateMassFromShapes(float density, float totalMass) = 0;

        virtual void setLinearDamping(float damping) = 0;
        virtual float getLinearDamping() const = 0;
        virtual void setAngularDamping(float damping) = 0;
        virtual float getAngularDamping() const = 0;
        virtual void setLinearVelocity(const Vector3f& velocity) = 0;
        virtual Vector3f getLinearVelocity() const = 0;
        virtual void setAngularVelocity(const Vector3f& velocity) = 0;
        virtual Vector3f getAngularVelocity() const = 0;
        virtual void setMaxAngularVelocity(float maximum) = 0;
        virtual float getMaxAngularVelocity() const = 0;
        virtual Vector3f getPointVelocity(const Vector3f& worldPoint) const = 0;
        virtual Vector3f getLocalPointVelocity(const Vector3f& localPoint) const = 0;
        virtual void setSleepLinearVelocity(float threshold) = 0;
        virtual float getSleepLinearVelocity() const = 0;
        virtual void setSleepAngularVelocity(float threshold) = 0;
        virtual float getSleepAngularVelocity() const = 0;
        virtual void setSolverIterationCount(uint32_t count) = 0;
        virtual uint32_t getSolverIterationCount() const = 0;
        virtual void wakeUp(float wakeCounter) = 0;
        virtual void putToSleep() = 0;
        virtual bool isSleeping() const = 0;
        virtual void saveBodyDesc(BodyDesc& desc) const = 0;

        virtual void addForce(const Vector3f& force, ForceMode mode, bool wakeUp) = 0;
        virtual void addLocalForce(const Vector3f& force, ForceMode mode, bool wakeUp) = 0;
        virtual void addTorque(const Vector3f& torque, ForceMode mode, bool wakeUp) = 0;
        virtual void addLocalTorque(const Vector3f& torque, ForceMode mode, bool wakeUp) = 0;
        virtual void addForceAtPos(const Vector3f& force, const Vector3f& position, ForceMode mode, bool wakeUp) = 0;

        // Hits along motion, from where the actor's shapes are: flags of SweepFlag; hits at most.
        virtual uint32_t linearSweep(const Vector3f& motion, uint32_t flags, uint32_t maxHits, SweepQueryHit* hits) = 0;

        void* userData = nullptr;

    protected:
        virtual ~Actor() {}
    };
} // namespace physicskit
