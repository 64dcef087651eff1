#pragma once
#include "math/Vector3.h"
#include <cstdint>
#include <vector>

// Merges vertices whose positions compare equal as floats, before a mesh is cooked for collision.
// outRemap receives, for every vertex, the unique vertex it became (unique vertices keep their
// first order). When some vertices merged, positions shrinks to the unique ones, every index is
// rewritten through outRemap, and the result is true. When every vertex is unique, or when an
// index does not name one of the vertices (reported), the result is false and only outRemap may
// have changed. Allocates a table of about two words per vertex; any thread.
bool WeldVertices(std::vector<Vector3f>& positions, std::vector<uint32_t>& indices, std::vector<uint32_t>& outRemap);
