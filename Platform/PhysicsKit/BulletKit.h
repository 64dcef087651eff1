#pragma once
// The kit's objects over Bullet; included only by the kit's own sources.
#include "Platform/PhysicsKit/Actor.h"
#include "Platform/PhysicsKit/Cloth.h"
#include "Platform/PhysicsKit/PhysicsSDK.h"
#include "Platform/PhysicsKit/Scene.h"
#include <BulletSoftBody/btSoftBody.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <btBulletDynamicsCommon.h>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace physicskit
{
    inline btVector3 ToBt(const Vector3f& v) { return btVector3(v.x, v.y, v.z); }
    inline Vector3f FromBt(const btVector3& v) { return Vector3f(v.x(), v.y(), v.z()); }
    inline btQuaternion ToBt(const Quaternionf& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
    inline Quaternionf FromBt(const btQuaternion& q) { return Quaternionf(q.x(), q.y(), q.z(), q.w()); }
    inline btTransform ToBt(const Pose& pose) { return btTransform(ToBt(pose.q), ToBt(pose.p)); }
    inline Pose FromBt(const btTransform& t)
    {
        Pose pose;
        pose.q = FromBt(t.getRotation());
        pose.p = FromBt(t.getOrigin());
        return pose;
    }

    class BulletActor;
    class BulletCCDSkeleton;
    class BulletHeightField;
    class BulletJoint;
    class BulletScene;
    class BulletSDK;

    // What a Bullet collision object stands for: an actor's body (its non-trigger shapes as one
    // compound) or one trigger shape on its own.
    enum CollisionObjectKind
    {
        kActorObject = 1,
        kTriggerObject = 2,
        kClothObject = 3,
    };

    class BulletShape final : public Shape
    {
    public:
        BulletShape(BulletActor& actor, const ShapeDesc& desc);
        ~BulletShape() override;

        Actor& getActor() const override;
        ShapeType getType() const override { return m_Type; }
        void setGroup(uint16_t group) override;
        uint16_t getGroup() const override { return m_Group; }
        void setFlag(uint32_t flag, bool value) override;
        bool getFlag(uint32_t flag) const override { return (m_Flags & flag) != 0; }
        void setLocalPose(const Pose& pose) override;
        Pose getLocalPose() const override { return m_LocalPose; }
        void setGlobalPose(const Pose& pose) override;
        Pose getGlobalPose() const override;
        void setMaterial(uint16_t materialIndex) override { m_Material = materialIndex; }
        uint16_t getMaterial() const override { return m_Material; }
        Bounds getWorldBounds() const override;
        bool raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
        // A box's hit by a ray within length, exact: its distance and the normal of the face entered.
        bool ExactBoxHit(const Ray& ray, float length, float& distance, Vector3f& normal) const;
        bool checkOverlapSphere(const Sphere& sphere) const override;
        void setDimensions(const Vector3f& halfExtents) override;
        Vector3f getDimensions() const override { return m_Dimensions; }
        void setRadius(float radius) override;
        float getRadius() const override { return m_Radius; }
        void setHeight(float height) override;
        float getHeight() const override { return m_Height; }
        TriangleMesh* getTriangleMesh() const override { return m_TriangleMesh; }
        ConvexMesh* getConvexMesh() const override { return m_ConvexMesh; }
        uint32_t getMeshFlags() const override { return m_MeshFlags; }
        void setWheel(const WheelDesc& wheel) override;
        WheelDesc getWheel() const override { return m_Wheel; }
        float getAxleSpeed() const override { return m_AxleSpeed; }
        Shape* getContact(WheelContactData& contact) const override;
        CCDSkeleton* getCCDSkeleton() const override;

        bool IsTrigger() const { return (m_Flags & kTriggerEnable) != 0; }
        // A part of the actor's body: neither a trigger nor a wheel, which only casts a ray.
        bool IsSolid() const { return !IsTrigger() && m_Type != kWheelShape; }
        // A wheel's suspension and tire forces for the coming step.
        void StepWheel(float step);
        BulletActor& GetBulletActor() const { return m_Actor; }
        const BulletCCDSkeleton* GetCCDSkeleton() const { return m_CCDSkeleton; }
        btCollisionShape& GetGeometry() const { return *m_Geometry; }
        btCollisionObject* GetTriggerObject() const { return m_Trigger.get(); }
        // Where this shape is in the world: the trigger's own object, or the actor's body and the
        // child index in its compound.
        const btCollisionObject& GetCollisionObject() const;
        // The shape's pairs meet anew under the scene's filter.
        void RefilterPairs();
        // Where the Bullet geometry stands: the shape's frame moved by the geometry's own offset (a
        // height field's centring), in the actor's frame and in the world.
        Pose GetGeometryLocalPose() const { return m_LocalPose * m_GeometryOffset; }
        Pose GetGeometryGlobalPose() const { return getGlobalPose() * m_GeometryOffset; }
        float GetVolume() const;
        // Solid shapes of triangles: a contact or hit reports a triangle, not a child of the actor.
        bool IsTriangleShape() const { return m_Type == kMeshShape || m_Type == kHeightFieldShape; }
        // The weights of a mesh triangle's second and third corners at a world point on it; 0 and 0
        // for the other kinds, a face outside the mesh or a triangle without area.
        void TriangleWeights(uint32_t face, const Vector3f& worldPoint, float& u, float& v) const;
        // A trigger's object follows the actor.
        void SyncTriggerPose();
        void RemoveTriggerFromWorld();

    private:
        void RebuildGeometry();
        void UpdateTriggerObject();

        BulletActor& m_Actor;
        ShapeType m_Type;
        Vector3f m_Dimensions;
        float m_Radius;
        float m_Height;
        TriangleMesh* m_TriangleMesh;
        ConvexMesh* m_ConvexMesh;
        uint32_t m_MeshFlags;
        BulletHeightField* m_HeightField;
        Vector3f m_HeightFieldScale; // height, row and column scales
        Pose m_GeometryOffset;
        WheelDesc m_Wheel;
        float m_AxleSpeed;
        Shape* m_ContactShape;
        WheelContactData m_Contact;
        Pose m_LocalPose;
        uint32_t m_Flags;
        uint16_t m_Group;
        uint16_t m_Material;
        BulletCCDSkeleton* m_CCDSkeleton;
        std::unique_ptr<btCollisionShape> m_Geometry;
        std::unique_ptr<btCollisionObject> m_Trigger;
    };

    // A cooked mesh's use by shapes: released while in use, it is freed with its last shape.
    struct MeshUse
    {
        uint32_t shapes = 0;
        bool released = false;
    };

    class BulletTriangleMesh final : public TriangleMesh
    {
    public:
        // Indices already checked against the points.
        BulletTriangleMesh(std::vector<Vector3f> points, std::vector<int> indices);
        ~BulletTriangleMesh() override;
        uint32_t getNbVertices() const override { return uint32_t(m_Points.size()); }
        uint32_t getNbTriangles() const override { return uint32_t(m_Indices.size() / 3); }
        uint32_t getReferenceCount() const override { return use.shapes; }
        btBvhTriangleMeshShape& GetTree() const { return *m_Tree; }
        // The face's three corners in the mesh's frame; false for a face outside it.
        bool GetTriangle(uint32_t face, Vector3f corners[3]) const;
        MeshUse use;

    private:
        std::vector<Vector3f> m_Points;
        std::vector<int> m_Indices;
        std::unique_ptr<btTriangleIndexVertexArray> m_Array;
        std::unique_ptr<btBvhTriangleMeshShape> m_Tree;
    };

    class BulletCCDSkeleton final : public CCDSkeleton
    {
    public:
        // At least one point, all finite.
        explicit BulletCCDSkeleton(const std::vector<Vector3f>& points);
        uint32_t getNbVertices() const override { return m_VertexCount; }
        // The sphere swept for the skeleton: the largest about the centre of its bounds that they
        // hold, in the shape's frame. A flat skeleton has radius 0 and is never swept.
        const Vector3f& GetCentre() const { return m_Centre; }
        float GetRadius() const { return m_Radius; }

    private:
        uint32_t m_VertexCount;
        Vector3f m_Centre;
        float m_Radius;
    };

    // The heights in Bullet's order: sample (row, column) at column × rows + row, so that rows run
    // along local x and columns along local z.
    struct HeightGrid
    {
        uint32_t rows = 0;
        uint32_t columns = 0;
        std::vector<int16_t> heights;
    };

    class BulletHeightField final : public HeightField
    {
    public:
        // The description already checked.
        explicit BulletHeightField(const HeightFieldDesc& desc);
        uint32_t getNbRows() const override { return m_Grid->rows; }
        uint32_t getNbColumns() const override { return m_Grid->columns; }
        HeightFieldSample getSample(uint32_t row, uint32_t column) const override;
        bool loadFromDesc(const HeightFieldDesc& desc) override;
        bool modifySamples(uint32_t startRow, uint32_t startColumn, uint32_t rows, uint32_t columns,
                           const void* samples, uint32_t rowStride) override;
        // A shape's geometry over the current grid, which it keeps alive, and where it stands in the
        // shape's frame.
        std::unique_ptr<btCollisionShape> MakeGeometry(float heightScale, float rowScale, float columnScale,
                                                       Pose& offset) const;

    private:
        void WriteBlock(uint32_t startRow, uint32_t startColumn, uint32_t rows, uint32_t columns, const void* samples,
                        size_t sampleStride, size_t rowStride);

        std::shared_ptr<HeightGrid> m_Grid;
        std::vector<uint16_t> m_Materials; // both triangles' indices of each sample, in Bullet's order
    };

    class BulletConvexMesh final : public ConvexMesh
    {
    public:
        explicit BulletConvexMesh(std::vector<Vector3f> points);
        uint32_t getNbVertices() const override { return uint32_t(m_Points.size()); }
        float getVolume() const override { return m_Volume; }
        uint32_t getReferenceCount() const override { return use.shapes; }
        const std::vector<Vector3f>& GetPoints() const { return m_Points; }
        MeshUse use;

    private:
        std::vector<Vector3f> m_Points;
        float m_Volume;
    };

    class BulletActor final : public Actor
    {
    public:
        BulletActor(BulletScene& scene, const ActorDesc& desc);
        ~BulletActor() override;

        bool isDynamic() const override { return m_Dynamic; }
        uint32_t getNbShapes() const override { return uint32_t(m_ShapeList.size()); }
        Shape* const* getShapes() const override { return m_ShapeList.data(); }
        Shape* createShape(const ShapeDesc& desc) override;
        void releaseShape(Shape& shape) override;
        void setGroup(uint16_t group) override { m_Group = group; }
        uint16_t getGroup() const override { return m_Group; }
        void raiseActorFlag(uint32_t flag) override { SetActorFlags(m_ActorFlags | flag); }
        void clearActorFlag(uint32_t flag) override { SetActorFlags(m_ActorFlags & ~flag); }
        bool readActorFlag(uint32_t flag) const override { return (m_ActorFlags & flag) != 0; }
        void raiseBodyFlag(uint32_t flag) override { SetBodyFlags(m_BodyFlags | flag); }
        void clearBodyFlag(uint32_t flag) override { SetBodyFlags(m_BodyFlags & ~flag); }
        bool readBodyFlag(uint32_t flag) const override { return (m_BodyFlags & flag) != 0; }

        void setGlobalPose(const Pose& pose) override;
        void setGlobalPosition(const Vector3f& position) override;
        void setGlobalOrientationQuat(const Quaternionf& rotation) override;
        Pose getGlobalPose() const override;
        Vector3f getGlobalPosition() const override { return getGlobalPose().p; }
        Quaternionf getGlobalOrientationQuat() const override { return getGlobalPose().q; }
        void moveGlobalPose(const Pose& pose) override;
        void moveGlobalPosition(const Vector3f& position) override;
        void moveGlobalOrientationQuat(const Quaternionf& rotation) override;

        void setMass(float mass) override;
        float getMass() const override { return m_Dynamic ? m_Mass : 0.0F; }
        void setCMassOffsetLocalPosition(const Vector3f& position) override;
        void setCMassOffsetLocalOrientation(const Quaternionf& rotation) override;
        Vector3f getCMassLocalPosition() const override { return m_MassLocal.p; }
        Quaternionf getCMassLocalOrientation() const override { return m_MassLocal.q; }
        Vector3f getCMassGlobalPosition() const override;
        void setMassSpaceInertiaTensor(const Vector3f& inertia) override;
        Vector3f getMassSpaceInertiaTensor() const override { return m_Inertia; }
        bool updateMassFromShapes(float density, float totalMass) override;

        void setLinearDamping(float damping) override;
        float getLinearDamping() const override { return m_LinearDamping; }
        void setAngularDamping(float damping) override;
        float getAngularDamping() const override { return m_AngularDamping; }
        void setLinearVelocity(const Vector3f& velocity) override;
        Vector3f getLinearVelocity() const override;
        void setAngularVelocity(const Vector3f& velocity) override;
        Vector3f getAngularVelocity() const override;
        void setMaxAngularVelocity(float maximum) override;
        float getMaxAngularVelocity() const override { return m_MaxAngularVelocity; }
        Vector3f getPointVelocity(const Vector3f& worldPoint) const override;
        Vector3f getLocalPointVelocity(const Vector3f& localPoint) const override;
        void setSleepLinearVelocity(float threshold) override;
        float getSleepLinearVelocity() const override { return m_Body->getLinearSleepingThreshold(); }
        void setSleepAngularVelocity(float threshold) override;
        float getSleepAngularVelocity() const override { return m_Body->getAngularSleepingThreshold(); }
        void setSolverIterationCount(uint32_t count) override { m_SolverIterations = count; }
        uint32_t getSolverIterationCount() const override { return m_SolverIterations; }
        void wakeUp(float wakeCounter) override;
        void putToSleep() override;
        bool isSleeping() const override;
        void saveBodyDesc(BodyDesc& desc) const override;

        void addForce(const Vector3f& force, ForceMode mode, bool wakeUp) override;
        void addLocalForce(const Vector3f& force, ForceMode mode, bool wakeUp) override;
        void addTorque(const Vector3f& torque, ForceMode mode, bool wakeUp) override;
        void addLocalTorque(const Vector3f& torque, ForceMode mode, bool wakeUp) override;
        void addForceAtPos(const Vector3f& force, const Vector3f& position, ForceMode mode, bool wakeUp) override;
        uint32_t linearSweep(const Vector3f& motion, uint32_t flags, uint32_t maxHits, SweepQueryHit* hits) override;

        BulletScene& GetScene() const { return m_Scene; }
        btRigidBody& GetBody() const { return *m_Body; }
        bool IsKinematic() const { return m_Dynamic && (m_BodyFlags & kKinematic) != 0; }
        bool IsMoving() const { return m_Dynamic && (m_BodyFlags & kKinematic) == 0; }
        // The shape behind a child of the compound (any index names the one shape of a body without
        // one), or behind a contact or hit's part and index.
        BulletShape* ShapeOfChild(int childIndex) const;
        BulletShape* ShapeOfPart(int partId, int index) const;
        // Re-lays the body's geometry after a shape's geometry, pose or trigger state changed.
        void RebuildCompound();
        void PrepareStep();
        void ApplyDamping(float step);
        void StepWheels(float step);
        // Puts back along the step what its skeletons' sweeps stop, then applies the step's limits.
        void FinishStep();
        void SyncTriggers();
        // The body's and its triggers' pairs meet anew under the scene's filter.
        void RefilterPairs();

    private:
        void SweepSkeletons();
        void SetBodyFlags(uint32_t flags);
        void SetActorFlags(uint32_t flags);
        void ApplyMassToBody();
        void Reinsert();
        btVector3 WorldInertiaTimes(const btVector3& v) const;
        void ApplyImpulse(const btVector3& impulse, const btVector3* relativePosition);

        BulletScene& m_Scene;
        bool m_Dynamic;
        uint32_t m_BodyFlags;
        uint32_t m_ActorFlags;
        uint16_t m_Group;
        float m_Mass;
        Vector3f m_Inertia;
        Pose m_MassLocal;
        float m_MaxAngularVelocity;
        // The SDK's damping coefficients; Bullet's own damping stays 0.
        float m_LinearDamping;
        float m_AngularDamping;
        uint32_t m_SolverIterations;
        bool m_HasTarget;
        Pose m_Target;
        btTransform m_StepStart;
        std::vector<std::unique_ptr<BulletShape>> m_Shapes;
        std::vector<Shape*> m_ShapeList;
        std::unique_ptr<btCompoundShape> m_Compound;
        // The one solid shape whose geometry the body collides with itself, when it has no other and
        // stands at the centre of mass; null while the body uses the compound.
        BulletShape* m_DirectShape;
        // What a step does for the actor besides Bullet's own, from its shapes: wheels to drive,
        // skeletons to sweep, triggers to carry along.
        bool m_HasWheels;
        bool m_HasSkeletons;
        bool m_HasTriggers;
        std::unique_ptr<btRigidBody> m_Body;
    };

    class BulletMaterial final : public Material
    {
    public:
        BulletMaterial(uint16_t index, const MaterialDesc& desc) : m_Index(index), m_Desc(desc) {}
        uint16_t getMaterialIndex() const override { return m_Index; }
        void loadFromDesc(const MaterialDesc& desc) override { m_Desc = desc; }
        void saveToDesc(MaterialDesc& desc) const override { desc = m_Desc; }
        void setDynamicFriction(float value) override { m_Desc.dynamicFriction = value; }
        void setStaticFriction(float value) override { m_Desc.staticFriction = value; }
        void setRestitution(float value) override { m_Desc.restitution = value; }
        void setDynamicFrictionV(float value) override { m_Desc.dynamicFrictionV = value; }
        void setStaticFrictionV(float value) override { m_Desc.staticFrictionV = value; }
        void setDirOfAnisotropy(const Vector3f& direction) override { m_Desc.dirOfAnisotropy = direction; }
        void setFlags(uint32_t flags) override { m_Desc.flags = flags; }
        uint32_t getFlags() const override { return m_Desc.flags; }
        void setFrictionCombineMode(CombineMode mode) override { m_Desc.frictionCombineMode = mode; }
        void setRestitutionCombineMode(CombineMode mode) override { m_Desc.restitutionCombineMode = mode; }
        const MaterialDesc& GetDesc() const { return m_Desc; }

    private:
        uint16_t m_Index;
        MaterialDesc m_Desc;
    };

    // A revolute joint is a Bullet hinge (its axis is the frames' z), a fixed joint a fixed constraint,
    // a distance joint a one-row constraint of the kit's own, a D6 joint Bullet's six-degree spring
    // constraint (its linear limit is a box rather than a sphere, its slerp drive three angular ones).
    class BulletJoint final : public Joint
    {
    public:
        BulletJoint(BulletScene& scene, const JointDesc& desc);
        ~BulletJoint() override;
        JointType getType() const override { return m_Desc.type; }
        JointState getState() const override { return m_State; }
        void saveToDesc(JointDesc& desc) const override { desc = m_Desc; }
        bool loadFromDesc(const JointDesc& desc) override;
        void setBreakable(float maxForce, float maxTorque) override;
        float getAngle() const override;
        float getVelocity() const override;
        void setDrivePosition(const Vector3f& position) override;
        void setDriveOrientation(const Quaternionf& orientation) override;
        void setDriveLinearVelocity(const Vector3f& velocity) override;
        void setDriveAngularVelocity(const Vector3f& velocity) override;

        bool Involves(const Actor& actor) const { return m_Desc.actors[0] == &actor || m_Desc.actors[1] == &actor; }
        // An actor of the joint goes away: the joint stays, holding nothing.
        void Unbind();
        void PrepareStep(float step);
        // True once, in the step the solver broke it.
        bool TakeBreak();
        float GetBreakingImpulse() const { return m_BreakingImpulse; }

    private:
        void Build();
        void RemoveConstraint();
        void PullSpring(float step);
        void RefreshDrives();

        BulletScene& m_Scene;
        JointDesc m_Desc;
        JointState m_State;
        float m_BreakingImpulse;
        std::unique_ptr<btTypedConstraint> m_Constraint;
    };

    class BulletCloth final : public Cloth
    {
    public:
        BulletCloth(BulletScene& scene, const ClothDesc& desc);
        ~BulletCloth() override;

        void setBendingStiffness(float value) override;
        float getBendingStiffness() const override { return m_Desc.bendingStiffness; }
        void setStretchingStiffness(float value) override;
        float getStretchingStiffness() const override { return m_Desc.stretchingStiffness; }
        void setDampingCoefficient(float value) override;
        float getDampingCoefficient() const override { return m_Desc.dampingCoefficient; }
        void setThickness(float value) override;
        float getThickness() const override { return m_Desc.thickness; }
        void setSelfCollisionThickness(float value) override;
        float getSelfCollisionThickness() const override { return m_Desc.selfCollisionThickness; }
        void setFriction(float value) override;
        float getFriction() const override { return m_Desc.friction; }
        float getDensity() const override { return m_Desc.density; }
        void setPressure(float value) override;
        float getPressure() const override { return m_Desc.pressure; }
        void setCollisionResponseCoefficient(float value) override;
        float getCollisionResponseCoefficient() const override { return m_Desc.collisionResponseCoefficient; }
        void setTearFactor(float value) override;
        float getTearFactor() const override { return m_Desc.tearFactor; }
        void setAttachmentTearFactor(float value) override;
        float getAttachmentTearFactor() const override { return m_Desc.attachmentTearFactor; }
        void setAttachmentResponseCoefficient(float value) override;
        float getAttachmentResponseCoefficient() const override { return m_Desc.attachmentResponseCoefficient; }
        void setExternalAcceleration(const Vector3f& acceleration) override;
        Vector3f getExternalAcceleration() const override { return m_Desc.externalAcceleration; }
        void setFlags(uint32_t flags) override;
        uint32_t getFlags() const override { return m_Desc.flags; }
        void setGroup(uint16_t group) override;
        uint16_t getGroup() const override { return m_Desc.collisionGroup; }
        void attachToShape(const Shape& shape, uint32_t attachmentFlags) override;
        void detachFromShape(const Shape& shape) override;
        void attachVertexToGlobalPosition(uint32_t vertex, const Vector3f& position) override;
        void freeVertex(uint32_t vertex) override;
        void addDirectedForceAtPos(const Vector3f& position, const Vector3f& force, float radius,
                                   ForceMode mode) override;
        void wakeUp(float wakeCounterValue) override;
        void putToSleep() override;
        bool isSleeping() const override { return m_Sleeping; }
        uint32_t getNumberOfParticles() const override { return uint32_t(m_Body->m_nodes.size()); }
        void* getUserData() const override { return m_Desc.userData; }

        // Steps only while awake and not static.
        bool IsSimulated() const { return !m_Sleeping && (m_Desc.flags & kClothStatic) == 0; }
        bool CollidesWith(uint16_t group) const;
        // The step's accelerations other than the world's gravity, as forces on the nodes.
        void PrepareStep();
        // After the world's step: pushes apart vertices that came too close, then tears overstretched links.
        void FinishStep();
        // Copies the result into the receive buffers.
        void WriteResults() const;
        // After the results of a step of that length: a cloth whose free vertices all moved slower than
        // the sleep velocity for its wake counter's time falls asleep; faster motion winds the counter
        // back. A cloth held by a body that is not static stays awake, so that it follows the body.
        void SleepWhenStill(float step);
        // Frees the anchors to an actor that goes away.
        void ForgetActor(const BulletActor& actor);
        // The simulated bodies the cloth's vertices touch this step.
        void CollectTouchedBodies(std::set<btRigidBody*>& bodies) const;

    private:
        void ApplySettings();
        // Bullet takes the present shape as the rest shape whenever a mass or material changes; the links
        // keep the lengths of the description (a torn vertex has its parent's rest place).
        void RefreshConstants();
        void CollideWithItself();
        void Tear();
        // Splits a vertex across the crack that runs through it at right angles to the pull, giving the
        // triangles on the pull's side to a new vertex; false when every triangle lies on one side.
        bool Split(int node, const btVector3& pull);
        void SetInWorld(bool inWorld);
        void RemoveAnchors(const std::function<bool(int anchor)>& remove);
        // A vertex held exactly: at a point of the world (no body), or at a point of a body that is not
        // simulated, following it. It keeps its mass to get back when freed.
        struct VertexPin
        {
            int node;
            btScalar mass;
            const btRigidBody* body;
            const Shape* shape;
            btVector3 local;
            bool tearable;
        };
        // Where one of the soft body's anchors came from.
        struct AnchorSource
        {
            const Shape* shape;
            bool tearable;
        };
        void Pin(int node, const btRigidBody* body, const Shape* shape, bool tearable);
        void RemovePins(const std::function<bool(const VertexPin& pin)>& remove);
        void TearAttachments();

        BulletScene& m_Scene;
        ClothDesc m_Desc;
        std::unique_ptr<btSoftBody> m_Body;
        btSoftBody::Material* m_BendingMaterial;
        int m_StretchLinks;
        // Per vertex: the vertex it was torn from (itself when never torn) and its place at rest.
        std::vector<uint16_t> m_Parents;
        std::vector<btVector3> m_RestPositions;
        // Index for index with the soft body's anchors.
        std::vector<AnchorSource> m_AnchorSources;
        std::vector<VertexPin> m_Pins;
        bool m_Sleeping;
        bool m_InWorld;
        float m_WakeCounter;
    };

    // A scene's Bullet world. Its collision configuration fills the contact pools up front, so a scene
    // makes it only when it first holds something.
    struct BulletWorld
    {
        explicit BulletWorld(const btDefaultCollisionConstructionInfo& info);
        btSoftBodyRigidBodyCollisionConfiguration configuration;
        btCollisionDispatcher dispatcher;
        btDbvtBroadphase broadphase;
        btSequentialImpulseConstraintSolver solver;
        btSoftRigidDynamicsWorld world;
    };

    class BulletScene final : public Scene
    {
    public:
        BulletScene(BulletSDK& sdk, const SceneDesc& desc);
        ~BulletScene() override;

        void setGravity(const Vector3f& gravity) override;
        Vector3f getGravity() const override;
        void setTiming(float maxTimeStep, uint32_t maxIterations) override;
        void setGroupCollisionFlag(uint16_t group1, uint16_t group2, bool enable) override;
        bool getGroupCollisionFlag(uint16_t group1, uint16_t group2) const override;
        void setActorGroupPairFlags(uint16_t group1, uint16_t group2, uint32_t flags) override;
        void setShapePairFlags(Shape& shape1, Shape& shape2, uint32_t flags) override;
        Material* createMaterial(const MaterialDesc& desc) override;
        void releaseMaterial(Material& material) override;
        Material* getMaterialFromIndex(uint16_t index) override;
        Actor* createActor(const ActorDesc& desc) override;
        void releaseActor(Actor& actor) override;
        uint32_t getNbActors() const override { return uint32_t(m_Actors.size()); }
        uint32_t getNbStaticShapes() const override;
        uint32_t getNbJoints() const override { return uint32_t(m_Joints.size()); }
        Joint* createJoint(const JointDesc& desc) override;
        void releaseJoint(Joint& joint) override;
        Cloth* createCloth(const ClothDesc& desc) override;
        void releaseCloth(Cloth& cloth) override;
        uint32_t getNbCloths() const override { return uint32_t(m_Cloths.size()); }
        void setUserNotify(UserNotify* notify) override { m_Notify = notify; }
        UserNotify* getUserNotify() const override { return m_Notify; }
        void setUserContactReport(UserContactReport* report) override { m_ContactReport = report; }
        UserContactReport* getUserContactReport() const override { return m_ContactReport; }
        void setUserTriggerReport(UserTriggerReport* report) override { m_TriggerReport = report; }
        UserTriggerReport* getUserTriggerReport() const override { return m_TriggerReport; }
        bool simulate(float elapsedTime) override;
        void flushStream() override {}
        bool fetchResults() override;

        bool raycastAnyShape(const Ray& ray, uint32_t groups, float maxDistance) override;
        Shape* raycastClosestShape(const Ray& ray, uint32_t groups, RaycastHit& hit, float maxDistance) override;
        uint32_t raycastAllShapes(const Ray& ray, UserRaycastReport& report, uint32_t groups,
                                  float maxDistance) override;
        uint32_t overlapSphereShapes(const Sphere& sphere, UserEntityReport& report, uint32_t groups) override;
        uint32_t linearCapsuleSweep(const Capsule& capsule, const Vector3f& motion, uint32_t flags, uint32_t maxHits,
                                    SweepQueryHit* hits, uint32_t groups) override;
        bool checkOverlapSphere(const Sphere& sphere, uint32_t groups) override;
        bool checkOverlapCapsule(const Capsule& capsule, uint32_t groups) override;

        BulletSDK& GetSDK() const { return m_SDK; }
        // Made on first use: by whatever adds an object, as queries and steps of an empty scene need none.
        btSoftRigidDynamicsWorld& GetWorld();
        const MaterialDesc& GetMaterialDesc(uint16_t index) const;
        bool ShouldCollide(const btCollisionObject& a, const btCollisionObject& b) const;
        // The filter decides a pair when it first meets in the broadphase, not at every step: whatever
        // it reads changes through these, which drop the object's pairs and let them meet again.
        void RefilterPairs(btCollisionObject& object);
        bool GroupsCollide(uint16_t a, uint16_t b) const { return (m_GroupCollision[a & 31] >> (b & 31)) & 1U; }
        // Forgets the contacts and trigger overlaps of a shape or actor that goes away, unreported.
        void ForgetShape(const BulletShape& shape);
        void ForgetActor(const BulletActor& actor);
        // A convex shape swept from `from` by `motion` against the shapes of the given groups. Shapes
        // it overlaps at the start are hits at t = 0 whose normal faces the move, unless contactNormals
        // asks for the contact's own normal (facing the swept shape).
        uint32_t SweepConvex(const btConvexShape& shape, const btTransform& from, const Vector3f& motion,
                             uint32_t flags, uint32_t maxHits, SweepQueryHit* hits, uint32_t groups,
                             const BulletActor* ignore, bool contactNormals = false);
        // How far along from start to end (0 to 1) a sphere of the actor first meets a shape the actor
        // collides with: statics and kinematic bodies, and dynamic bodies when asked; 1 for none.
        float SweepSkeletonSphere(const BulletActor& actor, float radius, const btVector3& start, const btVector3& end,
                                  bool dynamics) const;
        void ApplyParameters();

    private:
        struct PairFilter : btOverlapFilterCallback
        {
            BulletScene* scene = nullptr;
            bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
        };
        struct Touch
        {
            BulletActor* actors[2];
            Vector3f normalImpulse;
            Vector3f frictionImpulse;
            std::vector<ContactPoint> points;
        };
        typedef std::pair<const void*, const void*> Key;

        static btDefaultCollisionConstructionInfo ConstructionInfo(uint32_t pooledContacts);
        void CollectReports(float step);
        void ReportContacts(std::map<Key, Touch>& now, float step);
        void ReportTriggers(std::set<std::pair<BulletShape*, BulletShape*>>& now);
        void ReportJointBreaks();
        float Reach(const Vector3f& origin, float maxDistance) const;
        template<class Visit>
        void OverlapConvex(const btConvexShape& shape, const btTransform& pose, uint32_t groups, Visit&& visit);

        void RefilterChangedGroups();

        BulletSDK& m_SDK;
        uint32_t m_PooledContacts;
        Vector3f m_Gravity;
        std::unique_ptr<BulletWorld> m_World;
        PairFilter m_Filter;
        uint32_t m_GroupCollision[32];
        // The group table changed since the last step: every pair meets anew once before it.
        bool m_GroupsChanged;
        uint32_t m_ActorPairFlags[32][32];
        std::set<Key> m_IgnoredShapePairs;
        std::vector<std::unique_ptr<BulletMaterial>> m_Materials;
        std::vector<std::unique_ptr<BulletActor>> m_Actors;
        std::vector<std::unique_ptr<BulletJoint>> m_Joints;
        std::vector<std::unique_ptr<BulletCloth>> m_Cloths;
        std::map<Key, Touch> m_Touching;
        std::set<std::pair<BulletShape*, BulletShape*>> m_Overlapping;
        UserContactReport* m_ContactReport;
        UserTriggerReport* m_TriggerReport;
        UserNotify* m_Notify;
        float m_MaxTimeStep;
        bool m_ResultsPending;
        float m_PendingStep;
        // Bodies that only one-way cloth touched in this step, with their velocities before its solve.
        struct HeldVelocity
        {
            btRigidBody* body;
            btVector3 linear;
            btVector3 angular;
        };
        std::vector<HeldVelocity> m_OneWayBodies;
        static void AfterRigidStep(btDynamicsWorld* world, btScalar step);
    };

    class BulletSDK final : public PhysicsSDK
    {
    public:
        BulletSDK(UserAllocator* allocator, UserOutputStream* output);
        ~BulletSDK() override;
        void setParameter(Parameter parameter, float value) override;
        float getParameter(Parameter parameter) const override;
        Scene* createScene(const SceneDesc& desc) override;
        void releaseScene(Scene& scene) override;
        uint32_t getNbScenes() const override { return uint32_t(m_Scenes.size()); }
        TriangleMesh* createTriangleMesh(const Stream& stream) override;
        void releaseTriangleMesh(TriangleMesh& mesh) override;
        ConvexMesh* createConvexMesh(const Stream& stream) override;
        void releaseConvexMesh(ConvexMesh& mesh) override;
        uint32_t getNbTriangleMeshes() const override;
        uint32_t getNbConvexMeshes() const override;
        CCDSkeleton* createCCDSkeleton(const TriangleMeshDesc& desc) override;
        void releaseCCDSkeleton(CCDSkeleton& skeleton) override;
        HeightField* createHeightField(const HeightFieldDesc& desc) override;
        void releaseHeightField(HeightField& heightField) override;
        void release() override;
        void ReportError(int code, const char* message, const char* file, int line) const;
        // A shape's hold on its cooked mesh; the last let go frees a released mesh.
        static void HoldMesh(TriangleMesh* triangles, ConvexMesh* convex);
        void LetGoOfMesh(TriangleMesh* triangles, ConvexMesh* convex);

    private:
        UserOutputStream* m_Output;
        float m_Parameters[kParameterCount];
        std::vector<std::unique_ptr<BulletScene>> m_Scenes;
        std::vector<std::unique_ptr<BulletTriangleMesh>> m_TriangleMeshes;
        std::vector<std::unique_ptr<BulletConvexMesh>> m_ConvexMeshes;
        std::vector<std::unique_ptr<BulletCCDSkeleton>> m_CCDSkeletons;
        std::vector<std::unique_ptr<BulletHeightField>> m_HeightFields;
    };
} // namespace physicskit
