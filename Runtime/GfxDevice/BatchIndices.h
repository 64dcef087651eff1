#pragma once
#include <cstdint>

// Index copies of the batches. Strips are joined by a degenerate pair (the last index written,
// then the new strip's first), and a strip of odd length gets its last index once more so that the
// next one starts with the same winding.

// Appends the n indices of src at dst + count and advances count; up to n + 3 are written.
void AppendIndices(uint16_t* dst, uint32_t& count, const uint16_t* src, uint32_t n, bool strip);
// Writes the n indices of src at dst, each moved from a mesh whose vertices start at firstVertex
// to the batch's vertices starting at base (16-bit arithmetic). With a strip and base above 0 the
// index before dst is the last one of the batch so far. Returns the number written, up to n + 3.
uint32_t RebaseIndices(uint16_t* dst, const uint16_t* src, uint32_t n, uint32_t firstVertex, uint32_t base, bool strip);
