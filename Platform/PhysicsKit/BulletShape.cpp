/*
 * Keeps one shape of an actor in step with the Bullet objects that stand for it. The geometry is
 * built from the shape's stored values; a trigger puts it in a collision object of its own, while
 * changes to other shapes go through the actor's compound, and m_Trigger being set tells the two
 * apart. Setters store the new value first, then rebuild the geometry or refresh its holder. Ray
 * and overlap queries test m_Geometry alone, at the pose from GetGeometryGlobalPose, so the
 * actor's other shapes don't affect them. Bullet keeps bare pointers to these objects, which is
 * why the order of swaps and removals matters.
 */
#include "Platform/PhysicsKit/BulletKit.h"
#include "Platform/PhysicsKit/KitChecks.h"
#include "math/MathConstants.h"
#include <algorithm>
#include <cmath>

namespace physicskit
{
    namespace
    {
        // Bullet keeps a box's margin inside its extents; a thin box keeps a thinner one.
        const float kBoxMargin = 0.04F;

        // The closest hit, and the triangle it struck on a mesh.
        struct TriangleRayResult : btCollisionWorld::ClosestRayResultCallback
        {
            using ClosestRayResultCallback::ClosestRayResultCallback;
            // The face must be noted before the base call, which lowers m_closestHitFraction to
            // this hit's fraction; afterwards the comparison could no longer succeed. Hits without
            // shape info, or with a negative part, give face 0.
            btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
            {
                if (result.m_hitFraction < m_closestHitFraction)
                    face = result.m_localShapeInfo != nullptr && result.m_localShapeInfo->m_shapePart >= 0
                               ? uint32_t(result.m_localShapeInfo->m_triangleIndex)
                               : 0;
                return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
            }
            uint32_t face = 0;
        };

        // Bullet can report points that are still a little apart. Its distance is negative for
        // penetration and 0 for bare touching, so -0.01 and 0 count as contact and 0.01 does not.
        struct AnyContact : btCollisionWorld::ContactResultCallback
        {
            bool touched = false;
            btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                                     const btCollisionObjectWrapper*, int, int) override
            {
                if (point.getDistance() <= 0.0F)
                    touched = true;
                return 0.0F;
            }
        };
    }

    // Mesh, hull and height field pointers are kept only when the type matches, so the rest stay
    // null whatever the descriptor held. The height field's scale is packed as height, row, column
    // in x, y, z, the order in which RebuildGeometry unpacks it.
    BulletShape::BulletShape(BulletActor& actor, const ShapeDesc& desc)
        : m_Actor(actor), m_Type(desc.type), m_Dimensions(desc.dimensions), m_Radius(desc.radius),
          m_Height(desc.height), m_TriangleMesh(desc.type == kMeshShape ? desc.triangleMesh : nullptr),
          m_ConvexMesh(desc.type == kConvexShape ? desc.convexMesh : nullptr), m_MeshFlags(desc.meshFlags),
          m_HeightField(desc.type == kHeightFieldShape ? static_cast<BulletHeightField*>(desc.heightField) : nullptr),
          m_HeightFieldScale(desc.heightScale, desc.rowScale, desc.columnScale), m_Wheel(desc.wheel), m_AxleSpeed(0.0F),
          m_ContactShape(nullptr), m_LocalPose(desc.localPose), m_Flags(desc.flags), m_Group(desc.group),
          m_Material(desc.materialIndex), m_CCDSkeleton(static_cast<BulletCCDSkeleton*>(desc.ccdSkeleton))
    {
        userData = desc.userData;
        // The meshes are held before the geometry is built on them, and the geometry must exist
        // before a trigger object can point to it.
        BulletSDK::HoldMesh(m_TriangleMesh, m_ConvexMesh);
        RebuildGeometry();
        UpdateTriggerObject();
    }

    // The geometry goes before the mesh whose tree it reads.
    BulletShape::~BulletShape()
    {
        // The world points to the trigger object and that object to the geometry, so they are
        // taken down from the outside in.
        RemoveTriggerFromWorld();
        m_Trigger.reset();
        m_Geometry.reset();
        m_Actor.GetScene().GetSDK().LetGoOfMesh(m_TriangleMesh, m_ConvexMesh);
    }

    Actor& BulletShape::getActor() const { return m_Actor; }

    CCDSkeleton* BulletShape::getCCDSkeleton() const { return m_CCDSkeleton; }

    // Builds new geometry from the current fields, then swaps it in and tells whichever holder had
    // the old one. Callers must therefore store the changed dimension before calling.
    void BulletShape::RebuildGeometry()
    {
        std::unique_ptr<btCollisionShape> geometry;
        switch (m_Type)
        {
        case kBoxShape: {
            auto box = std::make_unique<btBoxShape>(ToBt(m_Dimensions));
            float smallest = std::min(m_Dimensions.x, std::min(m_Dimensions.y, m_Dimensions.z));
            // Half extents of 1, 0.5 and 0.02 give a margin of 0.005; from a smallest half extent
            // of 0.16 upwards the full 0.04 applies.
            box->setMargin(std::min(kBoxMargin, smallest * 0.25F));
            geometry = std::move(box);
            break;
        }
        // A wheel's sphere serves its bounds and rays; it takes no part in collisions.
        case kSphereShape:
        case kWheelShape: geometry = std::make_unique<btSphereShape>(m_Radius); break;
        // Bullet's capsule height is the distance between the centres of its two end spheres,
        // along Y: radius 0.5 and height 1 stand 2 tall in all.
        case kCapsuleShape: geometry = std::make_unique<btCapsuleShape>(m_Radius, m_Height); break;
        case kConvexShape: {
            const std::vector<Vector3f>& points = static_cast<BulletConvexMesh*>(m_ConvexMesh)->GetPoints();
            // The hull reads the points as packed floats, one Vector3f apart, and copies them.
            // There must be at least one point, as the address of the first is taken. Unlike a
            // box's, a hull's margin lies outside its points, hence the smaller 0.01.
            auto hull = std::make_unique<btConvexHullShape>(&points[0].x, int(points.size()), int(sizeof(Vector3f)));
            hull->setMargin(kBoxMargin * 0.25F);
            geometry = std::move(hull);
            break;
        }
        // The mesh's tree is shared by every shape that uses it.
        case kMeshShape:
            // The unit scale changes no size: the wrapper gives each shape an object of its own,
            // so the user pointer set below doesn't land on the shared tree.
            geometry = std::make_unique<btScaledBvhTriangleMeshShape>(
                &static_cast<BulletTriangleMesh*>(m_TriangleMesh)->GetTree(), btVector3(1, 1, 1));
            break;
        case kHeightFieldShape:
            geometry = m_HeightField->MakeGeometry(m_HeightFieldScale.x, m_HeightFieldScale.y, m_HeightFieldScale.z,
                                                   m_GeometryOffset);
            break;
        }
        // A new shape type needs its own case above, since the geometry is used from here on
        // without a null check.
        geometry->setUserPointer(this);
        // The old geometry stays alive until the compound or trigger no longer holds it.
        std::unique_ptr<btCollisionShape> old = std::move(m_Geometry);
        m_Geometry = std::move(geometry);
        // On the first build, from the constructor, nothing holds any geometry yet, so there is no
        // holder to update.
        if (old == nullptr)
            return;
        if (m_Trigger != nullptr)
        {
            // The new geometry may have another size, so the trigger's box in the broadphase is
            // refreshed along with it.
            m_Trigger->setCollisionShape(m_Geometry.get());
            SyncTriggerPose();
        }
        else
            m_Actor.RebuildCompound();
    }

    // Brings the trigger object in line with the flags: creates it, removes it, or does nothing
    // when the two already agree, so repeated calls do no harm.
    void BulletShape::UpdateTriggerObject()
    {
        if (IsTrigger() == (m_Trigger != nullptr))
            return;
        if (!IsTrigger())
        {
            RemoveTriggerFromWorld();
            return;
        }
        m_Trigger = std::make_unique<btCollisionObject>();
        m_Trigger->setCollisionShape(m_Geometry.get());
        m_Trigger->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
        m_Trigger->setUserPointer(this);
        m_Trigger->setUserIndex(kTriggerObject);
        // Bullet skips pairs in which both objects are asleep; a trigger that never sleeps still
        // meets bodies that do.
        m_Trigger->setActivationState(DISABLE_DEACTIVATION);
        // The pose is set before the object is added, because the world computes its broadphase
        // box from the transform on insertion.
        m_Trigger->setWorldTransform(ToBt(GetGeometryGlobalPose()));
        m_Actor.GetScene().GetWorld().addCollisionObject(m_Trigger.get());
    }

    // Does nothing when there is no trigger object, so the destructor can call it for a shape of
    // any kind. The world must drop its pointer before the object is freed.
    void BulletShape::RemoveTriggerFromWorld()
    {
        if (m_Trigger == nullptr)
            return;
        m_Actor.GetScene().GetWorld().removeCollisionObject(m_Trigger.get());
        m_Trigger.reset();
    }

    // The trigger is not part of the body and doesn't follow it by itself. Setting the transform
    // alone would leave the broadphase box at the old place, so the box is updated too.
    void BulletShape::SyncTriggerPose()
    {
        if (m_Trigger == nullptr)
            return;
        m_Trigger->setWorldTransform(ToBt(GetGeometryGlobalPose()));
        m_Actor.GetScene().GetWorld().updateSingleAabb(m_Trigger.get());
    }

    const btCollisionObject& BulletShape::GetCollisionObject() const
    {
        return m_Trigger != nullptr ? *m_Trigger : static_cast<const btCollisionObject&>(m_Actor.GetBody());
    }

    void BulletShape::RefilterPairs()
    {
        m_Actor.GetScene().RefilterPairs(m_Trigger != nullptr ? *m_Trigger
                                                              : static_cast<btCollisionObject&>(m_Actor.GetBody()));
    }

    // The group filters the body's pairs through its first solid shape, a trigger's through its own.
    void BulletShape::setGroup(uint16_t group)
    {
        if (group == m_Group)
            return;
        m_Group = group;
        RefilterPairs();
    }

    void BulletShape::setFlag(uint32_t flag, bool value)
    {
        bool wasTrigger = IsTrigger();
        // The flag may hold several bits: clearing 4 in 5 leaves 1, setting 2 in 5 gives 7. Only a
        // change of the trigger state needs the work further down.
        m_Flags = value ? (m_Flags | flag) : (m_Flags & ~flag);
        if (wasTrigger == IsTrigger())
            return;
        m_Actor.GetScene().ForgetShape(*this);
        UpdateTriggerObject();
        // The compound is rebuilt last, once m_Trigger already shows which side the shape is on.
        m_Actor.RebuildCompound();
    }

    void BulletShape::setLocalPose(const Pose& pose)
    {
        m_LocalPose = pose;
        if (m_Trigger != nullptr)
            SyncTriggerPose();
        else
            m_Actor.RebuildCompound();
    }

    // Solves getGlobalPose for the local pose: with an unrotated actor at x = 10, a wanted x = 12
    // is stored as 2. The shape then moves on with its actor.
    void BulletShape::setGlobalPose(const Pose& pose) { setLocalPose(Inverse(m_Actor.getGlobalPose()) * pose); }

    Pose BulletShape::getGlobalPose() const { return m_Actor.getGlobalPose() * m_LocalPose; }

    Bounds BulletShape::getWorldBounds() const
    {
        btVector3 min, max;
        m_Geometry->getAabb(ToBt(GetGeometryGlobalPose()), min, max);
        return Bounds { FromBt(min), FromBt(max) };
    }

    // Bullet finds a box on a ray by a convex cast, which can err by a fair part of the box: a wide
    // flat box came out a fifth of a unit before its plane where the ray crossed its middle, in front
    // of the smaller box lying there. Where the cast found a box, its slabs say where the ray meets it.
    bool BulletShape::ExactBoxHit(const Ray& ray, float length, float& distance, Vector3f& normal) const
    {
        // In the box's own frame its faces line up with the axes. A pose has no scale, so
        // distances found there hold in the world as well.
        const Pose pose = GetGeometryGlobalPose();
        const Pose inverse = Inverse(pose);
        const Vector3f origin = TransformPoint(inverse, ray.orig);
        const Vector3f direction = RotateVectorByQuat(inverse.q, ray.dir);
        // The stretch of the ray inside all slabs seen so far; it starts as the whole ray and each
        // axis can only shorten it.
        float enter = 0.0F, leave = length;
        Vector3f face(0, 0, 0);
        for (int axis = 0; axis < 3; ++axis)
        {
            const float half = m_Dimensions[axis];
            // A ray parallel to a slab would divide by zero. It lies between the two planes for
            // its whole length or misses the box.
            if (direction[axis] == 0.0F)
            {
                if (origin[axis] < -half || origin[axis] > half)
                    return false;
                continue;
            }
            // With half extent 1, a ray from -5 heading +1 enters at 4 and leaves at 6. From 5
            // heading -1 the two come out as 6 and 4, so they are swapped and the entry face is
            // the positive one.
            float in = (-half - origin[axis]) / direction[axis], out = (half - origin[axis]) / direction[axis];
            float side = -1.0F;
            if (in > out)
            {
                std::swap(in, out);
                side = 1.0F;
            }
            // The ray is inside the box only once it has entered every slab, so the latest entry
            // gives both the distance and the face.
            if (in > enter)
            {
                enter = in;
                face = Vector3f(0, 0, 0);
                face[axis] = side;
            }
            leave = std::min(leave, out);
            if (enter > leave)
                return false;
        }
        // Written only on success: after a false return raycast keeps the distance and normal of
        // Bullet's cast.
        distance = enter;
        // A ray that starts inside meets no face: its own direction stands in.
        normal = enter > 0.0F ? RotateVectorByQuat(pose.q, face) : -ray.dir;
        return true;
    }

    bool BulletShape::raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const
    {
        Bounds bounds = getWorldBounds();
        // No point of the bounds lies farther away than this, so a huge maxDistance is cut to a
        // length at which the hit fraction stays precise. Bounds from (4,-1,-1) to (6,1,1) seen
        // from the origin give about 6.16 + 1 = 7.16.
        float reach = Magnitude(Max(Abs(bounds.min - ray.orig), Abs(bounds.max - ray.orig))) + 1.0F;
        float length = std::min(maxDistance, reach);
        // Written as a negation so that a NaN length is turned away along with zero and negative
        // ones.
        if (!(length > 0.0F))
            return false;
        btVector3 from = ToBt(ray.orig), to = ToBt(ray.orig + ray.dir * length);
        TriangleRayResult result(from, to);
        // The geometry and its pose are passed apart from the collision object, so a shape within
        // a compound is tested alone and not with its siblings.
        btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                        btTransform(btQuaternion::getIdentity(), to),
                                        const_cast<btCollisionObject*>(&GetCollisionObject()), m_Geometry.get(),
                                        ToBt(GetGeometryGlobalPose()), result);
        if (!result.hasHit())
            return false;
        hit.shape = const_cast<BulletShape*>(this);
        hit.distance = result.m_closestHitFraction * length;
        hit.worldNormal = FromBt(result.m_hitNormalWorld.normalized());
        if (m_Type == kBoxShape)
            ExactBoxHit(ray, length, hit.distance, hit.worldNormal);
        // Computed after the box correction, so that the impact point agrees with the final
        // distance.
        hit.worldImpact = ray.orig + ray.dir * hit.distance;
        hit.faceID = result.face;
        TriangleWeights(hit.faceID, hit.worldImpact, hit.u, hit.v);
        return true;
    }

    void BulletShape::TriangleWeights(uint32_t face, const Vector3f& worldPoint, float& u, float& v) const
    {
        // Zeroed first, so that each early return below leaves defined weights.
        u = v = 0.0F;
        Vector3f corners[3];
        if (m_Type != kMeshShape || m_TriangleMesh == nullptr ||
            !static_cast<const BulletTriangleMesh*>(m_TriangleMesh)->GetTriangle(face, corners))
            return;
        const Pose pose = GetGeometryGlobalPose();
        const Vector3f a = TransformPoint(pose, corners[0]);
        const Vector3f e1 = TransformPoint(pose, corners[1]) - a, e2 = TransformPoint(pose, corners[2]) - a;
        // Solves p = u * e1 + v * e2 by dot products; corner 0 has the remaining weight 1 - u - v.
        // For e1 = (2,0,0), e2 = (0,2,0) and p = (1,0.5,0) the denominator is 16, u = 8/16 = 0.5
        // and v = 4/16 = 0.25.
        const Vector3f p = worldPoint - a;
        const float d11 = Dot(e1, e1), d12 = Dot(e1, e2), d22 = Dot(e2, e2);
        const float denominator = d11 * d22 - d12 * d12;
        // The denominator is the square of twice the triangle's area, so a sliver or collapsed
        // triangle, or a NaN, keeps both weights at 0.
        if (!(std::fabs(denominator) > 1e-12F))
            return;
        const float p1 = Dot(p, e1), p2 = Dot(p, e2);
        u = (d22 * p1 - d12 * p2) / denominator;
        v = (d11 * p2 - d12 * p1) / denominator;
    }

    bool BulletShape::checkOverlapSphere(const Sphere& sphere) const
    {
        btSphereShape probeShape(sphere.radius);
        // Both objects are temporary and never join the world. The second one carries just this
        // shape's geometry, so the rest of the body can't answer for it.
        btCollisionObject probe, self;
        probe.setCollisionShape(&probeShape);
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(sphere.center)));
        self.setCollisionShape(m_Geometry.get());
        self.setWorldTransform(ToBt(GetGeometryGlobalPose()));
        AnyContact result;
        m_Actor.GetScene().GetWorld().contactPairTest(&probe, &self, result);
        return result.touched;
    }

    void BulletShape::setDimensions(const Vector3f& halfExtents)
    {
        // A wrong type or a size that isn't positive is ignored without a report, and the old
        // dimensions stay; setRadius and setHeight do the same.
        if (m_Type != kBoxShape || !Positive(halfExtents.x) || !Positive(halfExtents.y) || !Positive(halfExtents.z))
            return;
        m_Dimensions = halfExtents;
        RebuildGeometry();
    }

    void BulletShape::setRadius(float radius)
    {
        if ((m_Type != kSphereShape && m_Type != kCapsuleShape && m_Type != kWheelShape) || !Positive(radius))
            return;
        m_Radius = radius;
        RebuildGeometry();
    }

    void BulletShape::setHeight(float height)
    {
        if (m_Type != kCapsuleShape || !Positive(height))
            return;
        m_Height = height;
        RebuildGeometry();
    }

    float BulletShape::GetVolume() const
    {
        // The two round ends of a capsule make one whole sphere, so it serves both cases: radius 1
        // and height 2 give 4.19 + 6.28 = 10.47. The box's factor 8 comes from half extents: 1, 2
        // and 3 give 48.
        float sphere = 4.0F / 3.0F * kPI * m_Radius * m_Radius * m_Radius;
        switch (m_Type)
        {
        case kBoxShape: return 8.0F * m_Dimensions.x * m_Dimensions.y * m_Dimensions.z;
        case kSphereShape: return sphere;
        case kCapsuleShape: return sphere + kPI * m_Radius * m_Radius * m_Height;
        case kConvexShape: return m_ConvexMesh->getVolume();
        case kMeshShape:
        case kHeightFieldShape:
        case kWheelShape: return 0.0F;
        }
        return 0.0F;
    }
} // namespace physicskit
