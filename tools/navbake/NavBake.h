#pragma once
#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

// Bakes a scene description's walkable meshes into a "TESM" v1 tile set with Recast: one tile over
// their bounds, a detail height mesh, and an off-mesh connection for every OffMeshLink of the scene
// between the world positions of its m_Start and m_End. The bake description says what walks:
//     { "scene": <scene description, relative to the bake description>,
//       "walkable": [{ "gameObject": <id>, "layer": <navigation layer, 1 = obstacle> }, …],
//       "agent": { "radius": 0.5, "height": 2, "climb": 0.4, "slope": 45 },
//       "cellSize": 0.1, "cellHeight": 0.05 }
// A walkable object's geometry is its mesh filter's mesh, a built-in shape or its own vertices and
// triangles, placed by its transform and every father's. The same input gives the same bytes.
struct NavBakeResult
{
    std::vector<uint8_t> tileSet;
    // The connection polygon baked for each OffMeshLink, by the link's identifier in the scene.
    std::map<int32_t, uint32_t> linkPolygons;
};

// False with a message naming what is wrong: the description, a reference, a mesh, or Recast's refusal.
bool BakeNavMesh(const nlohmann::json& bake, const nlohmann::json& scene, NavBakeResult& result, std::string& error);
// The scene description with each baked link's m_DtPolyRef set.
void WriteBackLinkPolygons(nlohmann::json& scene, const NavBakeResult& result);
