#pragma once
#include <cstdint>
#include <vector>

// Triangle strips: in a strip s0 … sN−1, triangle k is (sk, sk+1, sk+2), degenerate when two of its
// indices are equal; expanded to a list, odd triangles swap their first two indices so that the
// whole strip keeps one winding.

int CountTrianglesInStrip(const uint16_t* strip, int count);
// out holds 3 × CountTrianglesInStrip (strip, count) entries.
void Destripify(const uint16_t* strip, int count, uint16_t* out);
void Destripify(const uint16_t* strip, int count, uint32_t* out);
// Appends the expansion after out's entries.
void AppendTrianglesFromStrip(const uint16_t* strip, int count, std::vector<uint32_t>& out);

// One strip through count / 3 triangles, greedy over their adjacency, the separate strips joined by
// degenerate triangles; its exact sequence is part of what callers store. False, with out
// untouched, without triangles or when an edge is shared by more than two triangles.
bool ConvertTrianglesToStrip(const uint32_t* indices, int count, std::vector<uint32_t>& out);
