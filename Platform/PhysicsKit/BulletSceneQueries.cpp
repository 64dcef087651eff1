/*
 * Answers ray, overlap and sweep questions about the scene. Bullet finds the candidates;
 * collectors passed to it map each hit back to a BulletShape, filter it by group mask and flags,
 * and steer how far Bullet goes on looking. OverlapConvex places a temporary object in the world
 * and serves the overlap checks and the start of SweepConvex, which adds the hits ahead and sorts
 * all by their place along the path. Without a world the queries find nothing, and each needs that
 * check before it touches m_World.
 */
#include "Platform/PhysicsKit/BulletKit.h"
#include <algorithm>
#include <functional>
#include <cmath>

namespace physicskit
{
    namespace
    {
        // A trigger object is a single shape, so part and index matter only for an actor. Cloth
        // gives null, which keeps it out of the results.
        BulletShape* ShapeAt(const btCollisionObject& object, int partId, int index)
        {
            if (object.getUserIndex() == kTriggerObject)
                return static_cast<BulletShape*>(object.getUserPointer());
            if (object.getUserIndex() == kActorObject)
                return static_cast<BulletActor*>(object.getUserPointer())->ShapeOfPart(partId, index);
            return nullptr;
        }

        // Bullet names a compound's child by its index, a mesh's triangle by its part and index.
        BulletShape* ShapeAt(const btCollisionObject& object, const btCollisionWorld::LocalShapeInfo* info)
        {
            // Bullet passes no info when the object is one plain shape; part -1 and index 0 then
            // name the first child.
            return info != nullptr ? ShapeAt(object, info->m_shapePart, info->m_triangleIndex) : ShapeAt(object, -1, 0);
        }

        uint32_t FaceOf(const btCollisionWorld::LocalShapeInfo* info)
        {
            // Only a mesh hit has a part of 0 or more. Part 0 with index 17 is face 17, while part
            // -1 with index 2 is a compound's third child and gives face 0.
            return info != nullptr && info->m_shapePart >= 0 ? uint32_t(info->m_triangleIndex) : 0;
        }

        bool InGroups(const BulletShape& shape, uint32_t groups)
        {
            // Bit n of the mask stands for group n, so group 5 passes a mask of 0x20. The & 31
            // keeps the shift within the width of the mask.
            return ((groups >> (shape.getGroup() & 31)) & 1U) != 0;
        }

        // Every shape the ray crosses, filtered per shape: the broadphase only knows whole actors.
        struct RayCollector : btCollisionWorld::RayResultCallback
        {
            // The mode decides how a hit changes the rest of the cast: kClosest shortens the ray,
            // kAny ends it, kAll leaves its length alone.
            enum Mode
            {
                kClosest,
                kAny,
                kAll,
            };
            RayCollector(Mode mode, const Ray& ray, float length, uint32_t groups, UserRaycastReport* report)
                : mode(mode), ray(ray), length(length), groups(groups), report(report)
            {
            }
            bool needsCollision(btBroadphaseProxy*) const override { return true; }
            btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
            {
                BulletShape* shape = ShapeAt(*result.m_collisionObject, result.m_localShapeInfo);
                // Returning the fraction unchanged makes Bullet go on as if the shape were not
                // there, so a filtered shape does not hide what lies behind it. After `stopped`,
                // further hits are passed over the same way.
                if (shape == nullptr || !InGroups(*shape, groups) || shape->getFlag(kDisableRaycasting) || stopped)
                    return m_closestHitFraction;
                RaycastHit found;
                found.shape = shape;
                found.distance = result.m_hitFraction * length;
                // Bullet gives some normals in the object's own space; these are turned by its
                // rotation only, as a direction has no position.
                btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                                      : result.m_collisionObject->getWorldTransform().getBasis() *
                                                            result.m_hitNormalLocal;
                found.worldNormal = FromBt(normal.normalized());
                // Bullet's cast finds the box, and where the ray meets it is worked out exactly. A box
                // the cast found stays found: dropping those its slabs missed left story stage 1's
                // goblins unable to bring a character down. The closest hit so far is not narrowed
                // by the cast's estimate.
                bool box = shape->getType() == kBoxShape;
                if (box)
                    shape->ExactBoxHit(ray, length, found.distance, found.worldNormal);
                // Worked out after the box correction, which may have changed the distance; the
                // weights below use this point in turn.
                found.worldImpact = ray.orig + ray.dir * found.distance;
                found.faceID = FaceOf(result.m_localShapeInfo);
                shape->TriangleWeights(found.faceID, found.worldImpact, found.u, found.v);
                // Needed because a box does not shorten the ray. After a box at 4, a mesh at 5
                // still arrives here and must not replace it.
                if (mode == kClosest && count > 0 && found.distance >= hit.distance)
                    return m_closestHitFraction;
                ++count;
                switch (mode)
                {
                case kClosest:
                    hit = found;
                    m_collisionObject = result.m_collisionObject;
                    if (!box)
                        m_closestHitFraction = result.m_hitFraction;
                    return m_closestHitFraction;
                case kAny:
                    // Setting the object makes Bullet's hasHit true, and a fraction of 0 ends the
                    // search, as nothing can be nearer.
                    m_collisionObject = result.m_collisionObject;
                    stopped = true;
                    m_closestHitFraction = 0.0F;
                    return 0.0F;
                // The hit was counted before the listener was asked, so the one that stops the
                // query is part of the returned number.
                case kAll: stopped = !report->onHit(found); return m_closestHitFraction;
                }
                return m_closestHitFraction;
            }

            Mode mode;
            Ray ray;
            float length;
            uint32_t groups;
            // Set only for kAll, the one mode that calls it.
            UserRaycastReport* report;
            RaycastHit hit;
            uint32_t count = 0;
            bool stopped = false;
        };

        // Passes each contact point between the probe and a scene shape to `visit`. A shape that
        // meets the probe at several points is visited several times.
        struct ContactVisitor : btCollisionWorld::ContactResultCallback
        {
            const btCollisionObject* probe = nullptr;
            std::function<void(BulletShape&, const btManifoldPoint&)> visit;
            bool needsCollision(btBroadphaseProxy*) const override { return true; }
            btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int part0,
                                     int index0, const btCollisionObjectWrapper* wrapper1, int part1,
                                     int index1) override
            {
                // A positive distance is a gap: Bullet also makes points for shapes that are near
                // but do not meet yet.
                if (point.getDistance() > 0.0F)
                    return 0.0F;
                // Bullet may put the probe on either side, so the part and index must be taken
                // from the side that is not the probe.
                bool probeFirst = wrapper0->getCollisionObject() == probe;
                const btCollisionObject& other = *(probeFirst ? wrapper1 : wrapper0)->getCollisionObject();
                if (BulletShape* shape = ShapeAt(other, probeFirst ? part1 : part0, probeFirst ? index1 : index0))
                    visit(*shape, point);
                return 0.0F;
            }
        };

        // Gathers sweep hits, either all of them or just the nearest. `accept` is asked first, so
        // a refused shape does not shorten the sweep.
        struct SweepCollector : btCollisionWorld::ConvexResultCallback
        {
            std::function<bool(BulletShape&)> accept;
            bool allHits = false;
            std::vector<SweepQueryHit> hits;
            bool needsCollision(btBroadphaseProxy*) const override { return true; }
            btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override
            {
                BulletShape* shape = ShapeAt(*result.m_hitCollisionObject, result.m_localShapeInfo);
                if (shape == nullptr || !accept(*shape))
                    return m_closestHitFraction;
                btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                                      : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                            result.m_hitNormalLocal;
                SweepQueryHit hit;
                hit.t = result.m_hitFraction;
                hit.hitShape = shape;
                hit.point = FromBt(result.m_hitPointLocal);
                hit.normal = FromBt(normal.normalized());
                hit.faceID = FaceOf(result.m_localShapeInfo);
                if (allHits)
                    hits.push_back(hit);
                else if (hits.empty() || hit.t < hits[0].t)
                    hits.assign(1, hit);
                // Shortening the sweep lets Bullet skip what lies further away. With allHits it
                // would lose the later hits, so the fraction stays as it is.
                if (!allHits)
                    m_closestHitFraction = result.m_hitFraction;
                return m_closestHitFraction;
            }
        };

        // A capsule between two points, as Bullet's capsule stands along its local Y.
        btTransform CapsulePose(const Capsule& capsule)
        {
            // The pose lies midway between the ends, with local Y turned along the axis. For ends
            // (0, 0, 0) and (0, 0, 2) the centre is (0, 0, 1) and Y points along Z. Ends that
            // coincide have no axis, so the rotation stays the identity and the division by zero
            // is avoided.
            Vector3f axis = capsule.p1 - capsule.p0;
            float length = Magnitude(axis);
            Quaternionf rotation =
                length > 0.00001F ? FromToQuaternion(Vector3f(0, 1, 0), axis / length) : Quaternionf();
            return btTransform(ToBt(rotation), ToBt((capsule.p0 + capsule.p1) * 0.5F));
        }
    }

    // Past the bounds of everything in the scene a ray finds nothing more, so a longer one is cut there;
    // Bullet's ray tests lose precision on lengths near the largest float. A scene without a world
    // holds nothing, so there a ray reaches nowhere.
    float BulletScene::Reach(const Vector3f& origin, float maxDistance) const
    {
        if (m_World == nullptr)
            return 0.0F;
        btVector3 min, max;
        m_World->broadphase.getBroadphaseAabb(min, max);
        // Takes the larger distance to the two bounds on each axis. With bounds of -10 to 10 and
        // an origin at (4, 0, 0) this is (14, 10, 10), so the ray is cut at about 19.9 + 1 = 20.9.
        // The extra 1 keeps the far end clear of the bounds.
        Vector3f far = Max(Abs(FromBt(min) - origin), Abs(FromBt(max) - origin));
        return std::min(maxDistance, Magnitude(far) + 1.0F);
    }

    bool BulletScene::raycastAnyShape(const Ray& ray, uint32_t groups, float maxDistance)
    {
        float length = Reach(ray.orig, maxDistance);
        // Written as a negation so that a NaN length fails too. It also covers a missing world,
        // for which Reach gives 0, so m_World can be used below.
        if (!(length > 0.0F))
            return false;
        RayCollector collector(RayCollector::kAny, ray, length, groups, nullptr);
        // Distances come out as fraction times length, so ray.dir has to be a unit vector for them
        // to be in world units.
        m_World->world.rayTest(ToBt(ray.orig), ToBt(ray.orig + ray.dir * length), collector);
        return collector.count > 0;
    }

    Shape* BulletScene::raycastClosestShape(const Ray& ray, uint32_t groups, RaycastHit& hit, float maxDistance)
    {
        float length = Reach(ray.orig, maxDistance);
        if (!(length > 0.0F))
            return nullptr;
        RayCollector collector(RayCollector::kClosest, ray, length, groups, nullptr);
        m_World->world.rayTest(ToBt(ray.orig), ToBt(ray.orig + ray.dir * length), collector);
        // On a miss the caller's `hit` is left untouched; only the null result tells that nothing
        // was found.
        if (collector.count == 0)
            return nullptr;
        hit = collector.hit;
        return hit.shape;
    }

    // Hits reach the report as Bullet finds them, not sorted by distance. The return value is the
    // number of hits passed to it.
    uint32_t BulletScene::raycastAllShapes(const Ray& ray, UserRaycastReport& report, uint32_t groups,
                                           float maxDistance)
    {
        float length = Reach(ray.orig, maxDistance);
        if (!(length > 0.0F))
            return 0;
        RayCollector collector(RayCollector::kAll, ray, length, groups, &report);
        m_World->world.rayTest(ToBt(ray.orig), ToBt(ray.orig + ray.dir * length), collector);
        return collector.count;
    }

    // Visits each contact point of a shape placed in the scene. The probe is never added to the
    // world, so it leaves no trace there, and it borrows the shape, which must live until the call
    // returns.
    template<class Visit>
    void BulletScene::OverlapConvex(const btConvexShape& shape, const btTransform& pose, uint32_t groups, Visit&& visit)
    {
        if (m_World == nullptr)
            return;
        btCollisionObject probe;
        probe.setCollisionShape(const_cast<btConvexShape*>(&shape));
        probe.setWorldTransform(pose);
        ContactVisitor visitor;
        visitor.probe = &probe;
        visitor.visit = [&](BulletShape& hit, const btManifoldPoint& point) {
            if (InGroups(hit, groups))
                visit(hit, point);
        };
        m_World->world.contactTest(&probe, visitor);
    }

    // Works on boxes, not on the sphere itself: a shape is reported when its world bounds meet the
    // box around the sphere. checkOverlapSphere is the one that tests real contact.
    uint32_t BulletScene::overlapSphereShapes(const Sphere& sphere, UserEntityReport& report, uint32_t groups)
    {
        if (m_World == nullptr)
            return 0;
        struct Candidates : btBroadphaseAabbCallback
        {
            std::vector<const btCollisionObject*> objects;
            bool process(const btBroadphaseProxy* proxy) override
            {
                objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
                return true;
            }
        } candidates;
        btVector3 extent(sphere.radius, sphere.radius, sphere.radius);
        btVector3 min = ToBt(sphere.center) - extent, max = ToBt(sphere.center) + extent;
        m_World->broadphase.aabbTest(min, max, candidates);
        std::vector<Shape*> shapes;
        // The broadphase box spans all shapes of an actor, so each one is tested again by itself.
        // Of two shapes 10 apart in one actor, only the one near the sphere is reported.
        auto consider = [&](BulletShape& shape) {
            Bounds bounds = shape.getWorldBounds();
            if (InGroups(shape, groups) && TestAabbAgainstAabb2(ToBt(bounds.min), ToBt(bounds.max), min, max))
                shapes.push_back(&shape);
        };
        for (const btCollisionObject* object : candidates.objects)
        {
            if (object->getUserIndex() == kTriggerObject)
                consider(*static_cast<BulletShape*>(object->getUserPointer()));
            else if (object->getUserIndex() == kActorObject)
            {
                const BulletActor& actor = *static_cast<const BulletActor*>(object->getUserPointer());
                for (uint32_t i = 0; i < actor.getNbShapes(); ++i)
                    if (!actor.getShapes()[i]->getFlag(kTriggerEnable))
                        consider(static_cast<BulletShape&>(*actor.getShapes()[i]));
            }
        }
        // All shapes arrive in one call, and none is made when nothing was found. The array lives
        // only as long as this method, so the report has to copy what it keeps.
        if (!shapes.empty())
            report.onEvent(uint32_t(shapes.size()), shapes.data());
        return uint32_t(shapes.size());
    }

    bool BulletScene::checkOverlapSphere(const Sphere& sphere, uint32_t groups)
    {
        // Refuses zero, negative and NaN radii alike, since a NaN fails each comparison.
        if (!(sphere.radius > 0.0F))
            return false;
        btSphereShape shape(sphere.radius);
        bool found = false;
        OverlapConvex(shape, btTransform(btQuaternion::getIdentity(), ToBt(sphere.center)), groups,
                      [&](BulletShape&, const btManifoldPoint&) { found = true; });
        return found;
    }

    bool BulletScene::checkOverlapCapsule(const Capsule& capsule, uint32_t groups)
    {
        if (!(capsule.radius > 0.0F))
            return false;
        // Bullet's capsule height is the distance between the centres of its two caps, which is
        // just the length from p0 to p1.
        btCapsuleShape shape(capsule.radius, Magnitude(capsule.p1 - capsule.p0));
        bool found = false;
        OverlapConvex(shape, CapsulePose(capsule), groups, [&](BulletShape&, const btManifoldPoint&) { found = true; });
        return found;
    }

    // Moves the capsule along `motion` without turning it and fills `hits`, nearest first. No
    // actor is left out, as a caller of SweepConvex could ask.
    uint32_t BulletScene::linearCapsuleSweep(const Capsule& capsule, const Vector3f& motion, uint32_t flags,
                                             uint32_t maxHits, SweepQueryHit* hits, uint32_t groups)
    {
        if (!(capsule.radius > 0.0F))
            return 0;
        btCapsuleShape shape(capsule.radius, Magnitude(capsule.p1 - capsule.p0));
        return SweepConvex(shape, CapsulePose(capsule), motion, flags, maxHits, hits, groups, nullptr);
    }

    // Shapes that overlap the start report a hit at t = 0 (Bullet's sweeps pass them by), then the
    // sweep adds what lies ahead.
    uint32_t BulletScene::SweepConvex(const btConvexShape& shape, const btTransform& from, const Vector3f& motion,
                                      uint32_t flags, uint32_t maxHits, SweepQueryHit* hits, uint32_t groups,
                                      const BulletActor* ignore, bool contactNormals)
    {
        // With maxHits of 0 or a motion that is not finite, `hits` is not written to.
        if (m_World == nullptr || maxHits == 0 || !std::isfinite(motion.x) || !std::isfinite(motion.y) ||
            !std::isfinite(motion.z))
            return 0;
        // Kinematic actors go with kSweepDynamics here, since isDynamic is true for them. With
        // neither flag set nothing is accepted.
        auto accept = [&](BulletShape& hit) {
            const BulletActor& actor = hit.GetBulletActor();
            return &actor != ignore && InGroups(hit, groups) &&
                   (flags & (actor.isDynamic() ? kSweepDynamics : kSweepStatics)) != 0;
        };
        float length = Magnitude(motion);
        Vector3f direction = length > 0.0F ? motion / length : Vector3f(0, 0, 0);
        std::vector<SweepQueryHit> found;
        // Serves twice: it keeps a shape with several contact points to one start hit, and it
        // keeps the sweep from reporting that shape again.
        std::set<const BulletShape*> atStart;
        // The full group mask lets everything through, because `accept` already tests the groups.
        OverlapConvex(shape, from, 0xFFFFFFFFU, [&](BulletShape& hit, const btManifoldPoint& point) {
            if (!accept(hit) || !atStart.insert(&hit).second)
                return;
            SweepQueryHit start;
            start.hitShape = &hit;
            start.point = FromBt(point.getPositionWorldOnB());
            // By default a start hit faces back against the motion. For a zero motion the
            // direction is zero, and so is this normal.
            start.normal = -direction;
            if (contactNormals)
            {
                start.normal = FromBt(point.m_normalWorldOnB);
                // The probe may be either body of the contact, so the normal can point either way.
                // It is turned towards the centre of the swept shape: with the centre 1 above the
                // point, (0, -1, 0) gives a dot of -1 and becomes (0, 1, 0).
                if (Dot(start.normal, FromBt(from.getOrigin()) - start.point) < 0.0F)
                    start.normal = -start.normal;
            }
            found.push_back(start);
        });
        // A motion of zero has no path to sweep, so only the overlaps at the start are returned.
        if (length > 0.0F)
        {
            SweepCollector collector;
            collector.allHits = (flags & kSweepAllHits) != 0;
            collector.accept = [&](BulletShape& hit) { return accept(hit) && atStart.count(&hit) == 0; };
            // The rotation is the same at both ends, so the shape slides without turning.
            btTransform to(from.getRotation(), from.getOrigin() + ToBt(motion));
            m_World->world.convexSweepTest(&shape, from, to, collector);
            found.insert(found.end(), collector.hits.begin(), collector.hits.end());
        }
        // A stable sort keeps the start hits, all at t = 0, in the order they were found and ahead
        // of later ones.
        std::stable_sort(found.begin(), found.end(),
                         [](const SweepQueryHit& a, const SweepQueryHit& b) { return a.t < b.t; });
        // With 5 hits and a maxHits of 3 the nearest 3 are returned; without kSweepAllHits it is 1
        // at most, whatever maxHits says. The caller's array needs room for that many.
        uint32_t count = std::min<uint32_t>(uint32_t(found.size()), (flags & kSweepAllHits) != 0 ? maxHits : 1);
        std::copy(found.begin(), found.begin() + count, hits);
        return count;
    }
} // namespace physicskit
