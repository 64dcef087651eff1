#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

// Objects of a scene description that describe their heights under "terrain" get the height-map
// record the engine would compute from them:
//     { "id": 1000, "class": "TerrainData", "fields": { "m_Name": "Meadow", "m_SplatDatabase": { … } },
//       "terrain": { "resolution": 65, "size": [x, y, z], "base": 0.2,
//                    "waves": [{ "amplitude": 0.1, "frequency": [fu, fv], "phase": 0 }, …] } }
// The normalised height of grid point (u, v), both 0 … 1 across the terrain, is base plus each
// wave's amplitude × sin(2π (fu u + fv v) + phase), clamped to 0 … 1. The resolution, 33 … 1025, is
// taken down to 16 · 2^n + 1 as the height map takes it; the size's parts are positive. The "terrain"
// key is replaced by the "m_Heightmap" field, which may not be given as well. An optional "details":
//     { "resolution": 64, "perPatch": 8, "layers": [{ "count": 3, "base": 0.5, "waves": […] }, …] }
// paints detail layer k (prototype k of the record's "m_DetailDatabase", which the fields give) with
// count × the clamped wave sum at each cell's centre, rounded, and writes the detail record's patch
// grid: "resolution" cells a side in patches of "perPatch". An optional "trees":
//     { "count": 200, "prototypes": 2, "seed": 3, "minHeight": 0.1, "scale": [0.8, 1.2] }
// scatters the record's tree instances where the ground is at least minHeight (normalised), tree i
// of prototype i % prototypes, standing on the ground. When every detail prototype is a quad of its
// own "prototypeTexture" and the fields name no "m_PreloadTextureAtlasData", those textures are named
// there, for the atlas packed while the level loads. False, with a message
// naming the object and key, on any fault.
bool ExpandTerrainDescriptions(nlohmann::json& scene, std::string& error);
