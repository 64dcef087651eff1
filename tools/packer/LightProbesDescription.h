#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

// Packs the "lightprobes" of a LightProbes object in a scene description as the set's own write
// transfer stores it, from the probes and the tetrahedra that fill the space between them:
//     { "name": "Harbour Probes", "positions": [[x, y, z], …], "ambient": [[r, g, b], …],
//       "tetrahedra": [[p0, p1, p2, p3], …] }
// Each probe lights by its ambient colour (the constant term of its coefficients), and with a
//     "sun": { "direction": [x, y, z], "color": [r, g, b], "occluders": [[x0, y0, z0, x1, y1, z1], …] }
// also by the sun's light from that direction, as the engine's spherical harmonics take a directional
// light, unless one of the boxes lies between the probe and the sun. The packer
// works out each cell's barycentric matrix and its neighbours across shared faces, and beyond each
// hull triangle an open outer cell swept along its corners' hull rays (the mean outward normal of
// the hull triangles at each corner), so points outside the hull are lit by the nearest hull
// triangle's probes. False with a message naming the key, cell or probe on any
// fault: counts that disagree, a corner that names no probe, a flat cell, or a face shared by more
// than two cells. Needs the class registry.
bool PackLightProbesDescription(const nlohmann::json& description, std::vector<uint8_t>& out, std::string& error);
