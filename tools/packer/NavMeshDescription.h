#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

// Packs the "navmesh" of a NavMesh object in a scene description as the asset's own write transfer
// stores it, its data a tile set that tools/navbake wrote:
//     { "name": "Harbour", "file": "<path of the tile set>" }
// False with a message when the file cannot be read or is not a tile set the engine would load.
// Needs the class registry.
bool PackNavMeshDescription(const nlohmann::json& description, std::vector<uint8_t>& out, std::string& error);
