#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

// A Texture2D of a scene description may be a sprite atlas packed from named cells under "atlas":
//     { "id": 30, "class": "Texture2D", "atlas": { "width": 128, "padding": 1, "cells": [
//         { "name": "gem-0", "generate": "disc", "width": 24, "height": 24, "cells": 1,
//           "colors": [[255, 80, 40, 0], [255, 220, 120, 255]] }, … ] },
//       "fields": { "m_Name": "HUD Atlas" } }
// Each cell is a picture of GeneratedTextures.h ("name" beside its keys); the cells lie on shelves
// (ShelfPacking.h), in the order given, of an RGBA32 texture without mip maps, "width" texels wide
// (a power of two from 16 to 4096) with "padding" (0 to 16, 1 when left out) clear texels between
// them; with "extrude" (0 to 8, 0 when left out) each cell is ringed by that many texels repeating
// its edge, inside the padding, so that filtered sampling at its edge stays within its colours. The
// "atlas" key is replaced by the picture's fields. A bitmap font whose "texture" is the atlas
// (FontDescription.h) is baked here: its page is packed after the cells, and the font's glyphs
// are placed where the page landed; faces and text files are found from folder.
//
// A script component whose state animations show cells of an atlas names the atlas under
// "atlasFrames":
//     { "id": 31, "class": "MonoBehaviour", "atlasFrames": 30, "fields": { "m_Script": 32,
//       "states": [{ "name": "spin", "frameTextureIds": ["gem-0", "gem-1"], "framerate": 8 }] } }
// Every state of its "states" then gets one frame record per name of its "frameTextureIds": the
// cell's UV rectangle (from the texture's bottom-left corner) and the placement of a whole quad.
// The key is dropped. False, with a message naming the object (and the cell or state), on any error.
bool ExpandAtlasDescriptions(nlohmann::json& scene, const std::string& folder, std::string& error);
