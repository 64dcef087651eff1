#pragma once
#include "math/Quaternion.h"
#include "math/Vector3.h"
#include <cstdint>
#include <vector>

// Stands in for the device build's rigid-body SDK: the values, descriptions and callback interfaces
// the engine's physics components use. Bullet does the work; nothing of it shows outside this folder.
namespace physicskit
{
    class Actor;
    class CCDSkeleton;
    class ConvexMesh;
    class HeightField;
    class Shape;
    class TriangleMesh;

    // A rigid frame: rotation, then translation.
    struct Pose
    {
        Quaternionf q;
        Vector3f p;
    };
    Pose operator*(const Pose& a, const Pose& b);
    Pose Inverse(const Pose& pose);
    Vector3f TransformPoint(const Pose& pose, const Vector3f& point);

    // SDK parameters, numbered as the engine's settings store them.
    enum Parameter
    {
        kSkinWidth = 1,
        kDefaultSleepLinVelSquared = 2,
        kDefaultSleepAngVelSquared = 3,
        kBounceThreshold = 4,
        kMaxAngularVelocity = 7,
        kContinuousCD = 8,
        kCCDEpsilon = 73,
        kImprovedSpringSolver = 98,
        kParameterCount = 99,
    };

    enum ShapeType
    {
        kSphereShape = 1,
        kBoxShape = 2,
        kCapsuleShape = 3,
        kWheelShape = 4,
        kConvexShape = 5,
        kMeshShape = 6,
        kHeightFieldShape = 7,
    };

    enum ShapeFlag
    {
        kTriggerOnEnter = 1,
        kTriggerOnLeave = 2,
        kTriggerOnStay = 4,
        kTriggerEnable = 7,
        kDisableRaycasting = 64,
        kDynamicDynamicCCD = 8192,
    };

    enum BodyFlag
    {
        kDisableGravity = 1,
        kFrozenPosX = 2,
        kFrozenPosY = 4,
        kFrozenPosZ = 8,
        kFrozenRotX = 16,
        kFrozenRotY = 32,
        kFrozenRotZ = 64,
        kFrozen = 126,
        kKinematic = 128,
    };

    enum ActorFlag
    {
        kDisableCollision = 1,
        kForceConeFriction = 32,
    };

    enum ForceMode
    {
        kForce = 0,
        kImpulse = 1,
        kVelocityChange = 2,
        kAcceleration = 5,
    };

    // Events of a contact pair, and the notify masks of actor groups.
    enum ContactPairFlag
    {
        kNotifyOnStartTouch = 2,
        kNotifyOnEndTouch = 4,
        kNotifyOnTouch = 8,
    };

    enum CombineMode
    {
        kCombineAverage = 0,
        kCombineMin = 1,
        kCombineMultiply = 2,
        kCombineMax = 3,
    };

    enum MaterialFlag
    {
        kAnisotropic = 1,
        kDisableFriction = 16,
    };

    // Sweep flags.
    enum SweepFlag
    {
        kSweepStatics = 1,
        kSweepDynamics = 2,
        kSweepAllHits = 8,
    };

    struct MaterialDesc
    {
        float dynamicFriction = 0.0F;
        float staticFriction = 0.0F;
        float restitution = 0.0F;
        float dynamicFrictionV = 0.0F;
        float staticFrictionV = 0.0F;
        Vector3f dirOfAnisotropy = Vector3f(1.0F, 0.0F, 0.0F);
        uint32_t flags = 0;
        CombineMode frictionCombineMode = kCombineAverage;
        CombineMode restitutionCombineMode = kCombineAverage;
        // Frictions at least 0, restitution 0..1, a finite direction and known combine modes.
        bool IsValid() const;
    };

    struct SpringDesc
    {
        float spring = 0.0F;
        float damper = 0.0F;
        float targetValue = 0.0F; // a joint's angle in radians; a wheel's share of its travel
    };

    // A tire's force against its slip: rising to the extremum, falling to the asymptote, level after;
    // scaled by the stiffness factor.
    struct TireFunctionDesc
    {
        float extremumSlip = 1.0F;
        float extremumValue = 0.02F;
        float asymptoteSlip = 2.0F;
        float asymptoteValue = 0.01F;
        float stiffnessFactor = 1000000.0F;
        // 0 < extremum slip < asymptote slip, both values above 0, a finite factor of at least 0.
        bool IsValid() const;
        float Evaluate(float slip) const;
    };

    enum WheelShapeFlag
    {
        kWheelLateralSlipVelocity = 2,
        kWheelLongitudalSlipVelocity = 4,
    };

    // A wheel hangs from its shape's origin down the shape's local -Y, up to the suspension travel
    // below it (no travel: the suspension is fully compressed). It rolls along local +Z turned by
    // the steer angle about local Y.
    struct WheelDesc
    {
        float suspensionTravel = 1.0F;
        SpringDesc suspension;
        float inverseWheelMass = 1.0F;
        TireFunctionDesc longitudalTireForceFunction;
        TireFunctionDesc lateralTireForceFunction;
        uint32_t wheelFlags = 0;
        float motorTorque = 0.0F;
        float brakeTorque = 0.0F;
        float steerAngle = 0.0F; // radians
        // Every value finite; travel, spring and damper at least 0, the inverse mass above 0, and both
        // tire functions valid.
        bool IsValid() const;
    };

    // Where a wheel touches the ground, from the last step.
    struct WheelContactData
    {
        Vector3f contactPoint;
        Vector3f contactNormal;
        Vector3f longitudalDirection;
        Vector3f lateralDirection;
        float contactForce = 0.0F;
        float longitudalSlip = 0.0F;
        float lateralSlip = 0.0F;
    };

    // One description for every kind; only the type's own dimensions (or mesh) are read.
    struct ShapeDesc
    {
        explicit ShapeDesc(ShapeType kind) : type(kind) {}
        ShapeType type;
        Vector3f dimensions = Vector3f(1.0F, 1.0F, 1.0F); // box half extents
        float radius = 1.0F; // sphere and capsule
        float height = 1.0F; // capsule: cylinder length between the cap centres, along local Y
        TriangleMesh* triangleMesh = nullptr; // mesh shape
        ConvexMesh* convexMesh = nullptr; // convex shape
        uint32_t meshFlags = 0; // MeshShapeFlag values
        // Height-field shape: sample height times heightScale is the local y of a point; rows run
        // along local x rowScale apart, columns along local z columnScale apart, from the origin.
        // Its triangles take materialIndexHighBits with the sample's seven-bit index.
        HeightField* heightField = nullptr;
        float heightScale = 1.0F;
        float rowScale = 1.0F;
        float columnScale = 1.0F;
        uint16_t materialIndexHighBits = 0;
        uint16_t holeMaterial = 0; // no sample is ever made a hole
        WheelDesc wheel; // wheel shape, of radius `radius`
        Pose localPose;
        uint32_t flags = 0;
        uint16_t group = 0;
        uint16_t materialIndex = 0;
        CCDSkeleton* ccdSkeleton = nullptr; // continuous collision against statics and kinematics, and
            // with kDynamicDynamicCCD against dynamic bodies too
        void* userData = nullptr;
        // A finite local pose, a group of 0..31, and the kind's own sizes above 0 (or its mesh or
        // height field given, with scales above 0).
        bool IsValid() const;
    };

    struct BodyDesc
    {
        Pose massLocalPose;
        Vector3f massSpaceInertia;
        float mass = 0.0F;
        Vector3f linearVelocity;
        Vector3f angularVelocity;
        float linearDamping = 0.0F;
        float angularDamping = 0.05F;
        float maxAngularVelocity = -1.0F; // below 0: the SDK's parameter
        float sleepLinearVelocity = -1.0F; // below 0: the SDK's parameter
        float sleepAngularVelocity = -1.0F;
        uint32_t flags = 0;
        uint32_t solverIterationCount = 4;
        // A mass above 0, inertia at least 0, finite poses and velocities, dampings at least 0 and at
        // least one solver iteration.
        bool IsValid() const;
    };

    struct ActorDesc
    {
        std::vector<ShapeDesc> shapes;
        const BodyDesc* body = nullptr; // null: a static actor
        float density = 0.0F;
        Pose globalPose;
        void* userData = nullptr;
        uint16_t group = 0;
        // A finite pose, a density of at least 0, a group of 0..31, and a valid body and shapes.
        bool IsValid() const;
    };

    struct Ray
    {
        Vector3f orig;
        Vector3f dir; // unit length
    };

    struct Sphere
    {
        Vector3f center;
        float radius = 0.0F;
    };

    // The segment between the two cap centres, and the radius.
    struct Capsule
    {
        Vector3f p0;
        Vector3f p1;
        float radius = 0.0F;
    };

    struct Bounds
    {
        Vector3f min;
        Vector3f max;
    };

    struct RaycastHit
    {
        Shape* shape = nullptr;
        Vector3f worldImpact;
        Vector3f worldNormal;
        uint32_t faceID = 0;
        float distance = 0.0F;
        float u = 0.0F;
        float v = 0.0F;
    };

    // t is the fraction of the sweep vector; 0 for a shape that overlaps at the start.
    struct SweepQueryHit
    {
        float t = 0.0F;
        Shape* hitShape = nullptr;
        Vector3f point;
        Vector3f normal;
        uint32_t faceID = 0;
    };

    struct ContactPoint
    {
        Shape* shape0; // null when the shape was released since the pair last touched
        Shape* shape1;
        Vector3f point;
        Vector3f normal;
    };

    struct ContactPair
    {
        Actor* actors[2];
        Vector3f sumNormalForce;
        Vector3f sumFrictionForce;
        const std::vector<ContactPoint>* points;
    };

    class UserOutputStream
    {
    public:
        virtual ~UserOutputStream() {}
        virtual void reportError(int code, const char* message, const char* file, int line) = 0;
        // True lets the SDK go on.
        virtual bool reportAssertViolation(const char* message, const char* file, int line) = 0;
        virtual void print(const char* message) = 0;
    };

    // Every block the SDK takes, 16-byte aligned.
    class UserAllocator
    {
    public:
        virtual ~UserAllocator() {}
        virtual void* malloc(size_t size) = 0;
        virtual void free(void* memory) = 0;
    };

    // The three reports run inside Scene::fetchResults, on its thread.
    class UserContactReport
    {
    public:
        virtual ~UserContactReport() {}
        virtual void onContactNotify(const ContactPair& pair, uint32_t events) = 0;
    };

    class UserTriggerReport
    {
    public:
        virtual ~UserTriggerReport() {}
        // status: one of kTriggerOnEnter, kTriggerOnLeave, kTriggerOnStay.
        virtual void onTrigger(Shape& triggerShape, Shape& otherShape, uint32_t status) = 0;
    };

    class UserRaycastReport
    {
    public:
        virtual ~UserRaycastReport() {}
        // True goes on to the next hit.
        virtual bool onHit(const RaycastHit& hit) = 0;
    };

    class UserEntityReport
    {
    public:
        virtual ~UserEntityReport() {}
        // A batch of candidate shapes; true goes on.
        virtual bool onEvent(uint32_t count, Shape** shapes) = 0;
    };
} // namespace physicskit
