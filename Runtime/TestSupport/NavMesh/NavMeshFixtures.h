#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Small "TESM" tile sets built with Detour's own tile builder, one tile each, heights 0:
// - Square: one quad over x, z in [0, 10].
// - TwoRooms: rooms [0, 4] and [5, 9] by [0, 4] joined by a door x [4, 5], z [1.5, 2.5].
// - Strips: over [0, 10]², a bottom and a top strip (z < 2, z > 8, layer 0) joined by a centre
//   block x [2, 8] (layer 3) and side blocks x < 2 and x > 8 (layer 5).
// - Gap: squares [0, 4] and [6, 10] by [0, 4], and a two-way jump link (layer 2, kind 2) from
//   (3.5, 0, 2) to (6.5, 0, 2).
// - Courtyard: a 40 × 40 yard of 1 m cells (layer 0), pillars of one cell every 5 m, and across
//   z = 20 a wall with two openings (x [5, 6] and [30, 31]): 1,498 polygons that paths wind through.
enum class NavMeshFixture
{
    kSquare,
    kTwoRooms,
    kStrips,
    kGap,
    kCourtyard,
};

std::vector<uint8_t> MakeNavMeshFixture(NavMeshFixture fixture);

// Offsets into a one-tile set, for tests that damage it.
const size_t kFixtureTileEntryOffset = 40;
const size_t kFixtureTileDataOffset = 48;
