/*
 * Answers ray, sweep and overlap questions by passing them to the kit and rewriting its hits as
 * the engine's own RaycastHit or Collider pointers. Scene queries fetch the dynamics scene on each
 * call and find nothing when it is null; body sweeps and the single-collider ray ask the kit's
 * actor or shape directly. Sweeps hand the kit one displacement vector, so the fractions it
 * reports are turned back into distances here. The list queries return references to storage that
 * the next call of the same query overwrites, so a caller copies what it must keep.
 */
#include "Runtime/Dynamics/PhysicsQueries.h"
#include "Platform/PhysicsKit/Actor.h"
#include "Platform/PhysicsKit/Scene.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include <cfloat>
#include <cmath>

namespace
{
    // Replaces an infinite sweep length. The kit receives direction times length, and infinity
    // times a zero component of the direction would be NaN.
    const float kInfiniteSweep = 1000000.0F;
    // Size of the stack arrays behind the all-hits sweeps, also passed to the kit as the limit, so
    // such a query lists at most 128 hits.
    const uint32_t kMaxSweepHits = 128;
    const uint32_t kStaticAndDynamic = physicskit::kSweepStatics | physicskit::kSweepDynamics;

    // A ray's distance travels apart from its direction and is never multiplied by it, so the
    // largest finite float can take the place of infinity.
    float RayDistance(float distance) { return std::isinf(distance) ? FLT_MAX : distance; }
    float SweepDistance(float distance) { return std::isinf(distance) ? kInfiniteSweep : distance; }

    physicskit::Ray KitRay(const Ray& ray) { return physicskit::Ray { ray.GetOrigin(), ray.GetDirection() }; }

    // Relies on userData of the hit shape holding its Collider; the cast cannot check this. The
    // distance needs no conversion, unlike a sweep's.
    RaycastHit FromKit(const physicskit::RaycastHit& hit)
    {
        return RaycastHit { hit.worldImpact,
                            hit.worldNormal,
                            hit.faceID,
                            hit.distance,
                            hit.u,
                            hit.v,
                            static_cast<Collider*>(hit.shape->userData) };
    }

    // The kit gives t as a fraction of the displacement, so length must be the very value that
    // scaled the direction. With length 20 and t 0.25 the distance becomes 5. A sweep fills no u
    // and v, so both are 0.
    RaycastHit FromSweep(const physicskit::SweepQueryHit& hit, float length)
    {
        return RaycastHit { hit.point,
                            hit.normal,
                            hit.faceID,
                            hit.t * length,
                            0.0F,
                            0.0F,
                            static_cast<Collider*>(hit.hitShape->userData) };
    }

    struct RaycastCollector : physicskit::UserRaycastReport
    {
        explicit RaycastCollector(std::vector<RaycastHit>& list) : hits(list) {}
        bool onHit(const physicskit::RaycastHit& hit) override
        {
            // Returning true for each hit keeps the query going, so the list gathers more than the
            // first one.
            hits.push_back(FromKit(hit));
            return true;
        }
        std::vector<RaycastHit>& hits;
    };

    // Keeps the candidates that really intersect the sphere.
    struct CollideShapesReport : physicskit::UserEntityReport
    {
        CollideShapesReport(const physicskit::Sphere& s, std::vector<Collider*>& list) : sphere(s), colliders(list) {}
        bool onEvent(uint32_t count, physicskit::Shape** shapes) override
        {
            // Counts from the present size, so candidates of a further call within the same query
            // are added to those already kept.
            colliders.reserve(colliders.size() + count);
            for (uint32_t i = 0; i < count; ++i)
                if (shapes[i]->checkOverlapSphere(sphere))
                    colliders.push_back(static_cast<Collider*>(shapes[i]->userData));
            return true;
        }
        physicskit::Sphere sphere;
        std::vector<Collider*>& colliders;
    };

    // Clearing first means that a count of 0 leaves an empty list, not the hits of the previous
    // call.
    void FillSweepList(std::vector<RaycastHit>& list, const physicskit::SweepQueryHit* hits, uint32_t count,
                       float length)
    {
        list.clear();
        for (uint32_t i = 0; i < count; ++i)
            list.push_back(FromSweep(hits[i], length));
    }

    // Shared by both capsule casts. Returns how many entries of hits were written; a null scene
    // also gives 0, so callers treat it as an ordinary miss.
    uint32_t SweepCapsule(const Vector3f& point1, const Vector3f& point2, float radius, const Vector3f& direction,
                          float length, int layerMask, uint32_t flags, uint32_t maxHits,
                          physicskit::SweepQueryHit* hits)
    {
        physicskit::Scene* scene = PhysicsManager::GetDynamicsScene();
        if (scene == nullptr)
            return 0;
        physicskit::Capsule capsule { point1, point2, radius };
        return scene->linearCapsuleSweep(capsule, direction * length, flags, maxHits, hits, uint32_t(layerMask));
    }
}

bool PhysicsQueries::Raycast(const Ray& ray, float distance, int layerMask, RaycastHit& hit)
{
    physicskit::Scene* scene = PhysicsManager::GetDynamicsScene();
    physicskit::RaycastHit found;
    // The scene test comes first and guards the call after it. On a miss hit keeps its old
    // contents, so callers must look at the result before reading it.
    if (scene == nullptr ||
        scene->raycastClosestShape(KitRay(ray), uint32_t(layerMask), found, RayDistance(distance)) == nullptr)
        return false;
    hit = FromKit(found);
    return true;
}

const std::vector<RaycastHit>& PhysicsQueries::RaycastAll(const Ray& ray, float distance, int layerMask)
{
    // Static, so the returned reference outlives the call and the memory is reused by later ones.
    static std::vector<RaycastHit> hits;
    hits.clear();
    if (physicskit::Scene* scene = PhysicsManager::GetDynamicsScene())
    {
        RaycastCollector collector(hits);
        scene->raycastAllShapes(KitRay(ray), collector, uint32_t(layerMask), RayDistance(distance));
    }
    return hits;
}

bool PhysicsQueries::CapsuleCast(const Vector3f& point1, const Vector3f& point2, float radius,
                                 const Vector3f& direction, float distance, int layerMask, RaycastHit& hit)
{
    // Computed once and used twice, to scale the direction and to turn the fraction into a
    // distance; the two uses must agree.
    float length = SweepDistance(distance);
    physicskit::SweepQueryHit found;
    // Room for one hit is enough, because the flags leave out kSweepAllHits.
    if (SweepCapsule(point1, point2, radius, direction, length, layerMask, kStaticAndDynamic, 1, &found) == 0)
        return false;
    hit = FromSweep(found, length);
    return true;
}

const std::vector<RaycastHit>& PhysicsQueries::CapsuleCastAll(const Vector3f& point1, const Vector3f& point2,
                                                              float radius, const Vector3f& direction, float distance,
                                                              int layerMask)
{
    static std::vector<RaycastHit> list;
    float length = SweepDistance(distance);
    physicskit::SweepQueryHit hits[kMaxSweepHits];
    uint32_t count = SweepCapsule(point1, point2, radius, direction, length, layerMask,
                                  kStaticAndDynamic | physicskit::kSweepAllHits, kMaxSweepHits, hits);
    FillSweepList(list, hits, count, length);
    return list;
}

bool PhysicsQueries::CheckSphere(const Vector3f& center, float radius, int layerMask)
{
    physicskit::Scene* scene = PhysicsManager::GetDynamicsScene();
    return scene != nullptr && scene->checkOverlapSphere(physicskit::Sphere { center, radius }, uint32_t(layerMask));
}

bool PhysicsQueries::CheckCapsule(const Vector3f& start, const Vector3f& end, float radius, int layerMask)
{
    physicskit::Scene* scene = PhysicsManager::GetDynamicsScene();
    return scene != nullptr &&
           scene->checkOverlapCapsule(physicskit::Capsule { start, end, radius }, uint32_t(layerMask));
}

const std::vector<Collider*>& PhysicsQueries::OverlapSphere(const Vector3f& center, float radius, int layerMask)
{
    // Returned when there is no manager to lend its list; nothing is ever added to it.
    static std::vector<Collider*> none;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager == nullptr)
        return none;
    std::vector<Collider*>& colliders = manager->GetColliderResults();
    // Cleared before the scene is looked up, so without a scene the caller gets an empty list and
    // not an earlier query's colliders.
    colliders.clear();
    if (physicskit::Scene* scene = PhysicsManager::GetDynamicsScene())
    {
        physicskit::Sphere sphere { center, radius };
        CollideShapesReport report(sphere, colliders);
        scene->overlapSphereShapes(sphere, report, uint32_t(layerMask));
    }
    return colliders;
}

// Sweeps the body's own actor from where the kit has it. No layer mask is passed, unlike in the
// capsule casts. A body without an actor hits nothing.
bool PhysicsQueries::SweepTest(Rigidbody& body, const Vector3f& direction, float distance, RaycastHit& hit)
{
    if (body.GetActor() == nullptr)
        return false;
    float length = SweepDistance(distance);
    physicskit::SweepQueryHit found;
    if (body.GetActor()->linearSweep(direction * length, kStaticAndDynamic, 1, &found) == 0)
        return false;
    hit = FromSweep(found, length);
    return true;
}

const std::vector<RaycastHit>& PhysicsQueries::SweepTestAll(Rigidbody& body, const Vector3f& direction, float distance)
{
    static std::vector<RaycastHit> list;
    // Needed ahead of the early return, which would otherwise hand out the hits of another body's
    // sweep.
    list.clear();
    if (body.GetActor() == nullptr)
        return list;
    float length = SweepDistance(distance);
    physicskit::SweepQueryHit hits[kMaxSweepHits];
    uint32_t count = body.GetActor()->linearSweep(direction * length, kStaticAndDynamic | physicskit::kSweepAllHits,
                                                  kMaxSweepHits, hits);
    FillSweepList(list, hits, count, length);
    return list;
}

// Tests this one shape alone, so neither the scene nor a layer mask takes part. A collider without
// a shape is a miss.
bool PhysicsQueries::ColliderRaycast(Collider& collider, const Ray& ray, float distance, RaycastHit& hit)
{
    physicskit::RaycastHit found;
    if (collider.GetShape() == nullptr || !collider.GetShape()->raycast(KitRay(ray), RayDistance(distance), found))
        return false;
    hit = FromKit(found);
    return true;
}
