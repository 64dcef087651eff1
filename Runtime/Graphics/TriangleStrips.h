#pragma once
#include <cstdint>
#include <vector>

// Triangle strips: in s0 … sN-1 triangle k is (sk, sk+1, sk+2), degenerate when two indices are
// equal; expanded, an odd triangle swaps its first two indices so the whole strip keeps one winding.

// The non-degenerate triangles of the strip.
int CountTrianglesInStrip(const uint16_t* strip, int count);
// Writes the strip's non-degenerate triangles as a list; out holds 3 x CountTrianglesInStrip entries.
void Destripify(const uint16_t* strip, int count, uint16_t* out);
void Destripify(const uint16_t* strip, int count, uint32_t* out);
// Appends the strip's triangles, as 32-bit indices, after out's entries.
void AppendTrianglesFromStrip(const uint16_t* strip, int count, std::vector<uint32_t>& out);

// One strip that expands to the count / 3 listed triangles with their winding, joined from greedy
// strips over the triangles' shared edges by degenerate triangles; the choices are fixed, so equal
// input gives equal strips. False, with out untouched, when an edge is shared by more than two
// triangles. Costs about (strips) x (triangles): meant for sub-meshes and terrain patches.
bool ConvertTrianglesToStrip(const uint32_t* indices, int count, std::vector<uint32_t>& out);
