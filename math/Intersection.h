#pragma once

class AABB;
class Ray;

// Slab test, axis by axis. On a hit, outEnter gets the entry distance, negative when the origin lies
// inside the box, and outExit the exit distance; both are left alone on a miss. NaN never counts as a hit.
bool IntersectRayAABB(const Ray& ray, const AABB& box, float* outEnter, float* outExit);
bool IntersectRayAABB(const Ray& ray, const AABB& box, float* outEnter);
