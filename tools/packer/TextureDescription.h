#pragma once
#include <nlohmann/json_fwd.hpp>
#include <cstdint>
#include <string>
#include <vector>

// Objects of a scene description that name a PNG file under "texture" get their pixels from it:
//     { "id": 5, "class": "Texture2D", "texture": { "png": "bricks.png", "format": "RGB24", "mipmaps": true },
//       "fields": { "m_Name": "bricks", "m_TextureSettings": { "m_FilterMode": 2 } } }
// In place of "png", a "generate" pattern of GeneratedTextures.h makes the pixels. The path is
// relative to folder. The format is one of the uncompressed ones ("Alpha8", "ARGB4444", "RGB24",
// "RGBA32", "ARGB32", "RGB565", "BGRA32"; "ARGB32" when left out, as PNG loading gives) or "DXT1" or
// "ETC_RGB4", compressed by TextureCompression.h; mip maps are built by averaging, as the engine
// rebuilds them (before compression). The size, format, mip, image and
// data fields come from the picture and may not be given as fields too. The "texture" key is
// replaced by those fields. False, with a message naming the object, on any error.
bool ExpandTextureDescriptions(nlohmann::json& scene, const std::string& folder, std::string& error);

// Gives a Texture2D's fields one image of the size and format and its bytes (with its mip chain when
// mipmaps); false when a field the picture decides is given already.
bool SetPictureFields(nlohmann::json& fields, int width, int height, int format, bool mipmaps,
                      const std::vector<uint8_t>& data, std::string& error);
