#pragma once
#include "math/Ray.h"
#include <cstdint>
#include <vector>

class Collider;
class Rigidbody;

// A hit, laid out as the script-side hit structure.
struct RaycastHit
{
    Vector3f point;
    Vector3f normal;
    uint32_t faceIndex;
    float distance;
    float u;
    float v;
    Collider* collider;
};

// Queries against the main scene, filtered by a layer mask. Directions are unit length (the script
// bindings normalize them). Each list belongs to its query and is refilled by its next call.
struct PhysicsQueries
{
    static bool Raycast(const Ray& ray, float distance, int layerMask, RaycastHit& hit);
    static const std::vector<RaycastHit>& RaycastAll(const Ray& ray, float distance, int layerMask);
    static bool CapsuleCast(const Vector3f& point1, const Vector3f& point2, float radius, const Vector3f& direction,
                            float distance, int layerMask, RaycastHit& hit);
    static const std::vector<RaycastHit>& CapsuleCastAll(const Vector3f& point1, const Vector3f& point2, float radius,
                                                         const Vector3f& direction, float distance, int layerMask);
    static bool CheckSphere(const Vector3f& center, float radius, int layerMask);
    static bool CheckCapsule(const Vector3f& start, const Vector3f& end, float radius, int layerMask);
    // The colliders whose shapes really intersect the sphere: the physics manager's list.
    static const std::vector<Collider*>& OverlapSphere(const Vector3f& center, float radius, int layerMask);
    static bool SweepTest(Rigidbody& body, const Vector3f& direction, float distance, RaycastHit& hit);
    static const std::vector<RaycastHit>& SweepTestAll(Rigidbody& body, const Vector3f& direction, float distance);
    static bool ColliderRaycast(Collider& collider, const Ray& ray, float distance, RaycastHit& hit);
};
