#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

// Packs the "lightprobes" of a LightProbes object in a scene description as the set's own write
// transfer stores it, from the probes and the tetrahedra that fill the space between them:
//     { "name": "Harbour Probes", "positions": [[x, y, z], …], "ambient": [[r, g, b], …],
//       "tetrahedra": [[p0, p1, p2, p3], …] }
// Each probe lights by its ambient colour alone (the constant term of its coefficients). The packer
// works out each cell's barycentric matrix and its neighbours across shared faces, and beyond each
// hull triangle an open outer cell swept along its corners' hull rays (the mean outward normal of
// the hull triangles at each corner), so points outside the hull are lit by the nearest hull
// triangle's probes. False with a message naming the key, cell or probe on any
// fault: counts that disagree, a corner that names no probe, a flat cell, or a face shared by more
// than two cells. Needs the class registry.
bool PackLightProbesDescription(const nlohmann::json& description, std::vector<uint8_t>& out, std::string& error);
