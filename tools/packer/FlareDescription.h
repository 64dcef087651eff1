#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

// A Flare object of a scene description may have its atlas drawn under "flare":
//     { "id": 40, "class": "Flare", "flare": { "texture": 41, "size": 64 },
//       "fields": { "m_Name": "Sun", "m_Elements": [ … ], "m_UseFog": false } }
// The packer draws the eleven grey images of atlas layout 1 into an RGB24 texture of size × 2·size
// texels (every cell square), which becomes the fields of the Texture2D object "texture" names: image
// 0 a glow, 1 a ring, 2 a glow with streaks, 3 to 10 a disc, a soft spot, a hexagon and a thin ring,
// then the same at half strength. The flare gets that texture and layout 1; its elements stay as
// given. The size is a power of two from 16 to 1024. The "flare" key is replaced by those fields.
// False, with a message naming the object, on any error.
bool ExpandFlareDescriptions(nlohmann::json& scene, std::string& error);
