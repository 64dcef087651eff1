#pragma once
#include <cstdint>
#include <vector>

// The triangles of a 17 × 17-vertex terrain patch (vertex (i, j), i along x and j along z, at
// i × 17 + j) for an edge mask: bit 0 −x, 1 +x, 2 +z, 3 −z set where the edge meets a patch of the
// same or a finer level at full resolution, clear where it is stitched to the next coarser level
// through its even vertices only. Every variant covers the patch exactly once, in one winding.
std::vector<uint32_t> BuildPatchTriangles(int edgeMask);

// The variant of the mask's low four bits as one 16-bit triangle strip, built once per mask for the
// life of the process. Main thread only.
const uint16_t* GetPatchIndices(int edgeMask, int& count);
