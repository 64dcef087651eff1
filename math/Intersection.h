#pragma once

class AABB;
struct Ray;

// Slab test, axis by axis. On a hit, outEnter gets the entry distance, negative when the origin lies
// inside the box; it is left alone on a miss. NaN never counts as a hit.
bool IntersectRayAABB(const Ray& ray, const AABB& box, float* outEnter);
