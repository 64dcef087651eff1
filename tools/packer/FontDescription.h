#pragma once
#include "tools/packer/GlyphBaking.h"
#include <nlohmann/json_fwd.hpp>
#include <string>

// A Font object of a scene description may name a face to bake under "font":
//     { "id": 10102, "class": "Font", "font": { "face": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
//       "size": 16, "texture": 10103 }, "fields": { "m_Name": "Arial", "m_DefaultMaterial": 10100 } }
// FreeType renders the printable ASCII and Latin-1 characters at that pixel size (4 to 128) into an
// alpha texture of 256 texels' width with one texel of padding around each glyph, which becomes the
// fields of the Texture2D object "texture" names; the font gets a character rectangle per glyph
// (its vertex rectangle hangs from the line's top, one unit per pixel), advances, the line height
// and the face's pair kerning, sorted by (first, second) unit. The "font" key is replaced by those
// fields. With "dynamic": true nothing is baked: the font becomes a dynamic one carrying the face
// file, its size, line height and family name, and its texture an empty 256 × 256 alpha one, which
// the font's glyph cache fills at run time.
// False, with a message naming the object, on any error.
//
// A TextAsset of the sprite kit may be a bitmap font baked the same way under "bmfont":
//     { "id": 20, "class": "TextAsset", "bmfont": { "face": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
//       "size": 18, "texture": 21, "characters": [[32, 126]] }, "fields": { "m_Name": "HUD Sans" } }
// Its text becomes the font in the AngelCode BMFont text format (info, common, chars, char,
// kernings and kerning lines; whole pixels, offsets from the line's top, kerning amounts rounded and
// those that round to 0 left out) and its one page the RGBA texture of "texture": white, the
// coverage in alpha. "characters" lists ascending ranges of codes within 0 to 65,535; "charactersOf"
// names a UTF-8 text file whose characters from the space up are baked too (a language's texts);
// printable ASCII and Latin-1 when neither is given. Characters the face lacks are left out; the
// face may be a collection, whose first face is used.
// When "texture" is a sprite atlas (AtlasDescription.h), the font is left to the atlas, which packs
// its page as one of its cells: text and sprites then share one texture and draw in one batch.
bool ExpandFontDescriptions(nlohmann::json& scene, const std::string& folder, std::string& error);

// A bitmap font's page before it has a place: its glyphs and the RGBA texels of the page.
struct BitmapFontPage
{
    BakedFace baked;
    int size = 0;
    std::vector<uint8_t> rgba; // white, the coverage in alpha; rows from the bottom
};

// Bakes the "bmfont" description of a TextAsset object onto a page width texels wide; false with
// the description's fault.
bool BakeBitmapFont(const nlohmann::json& object, nlohmann::json& objects, const std::string& folder, int width,
                    BitmapFontPage& page, std::string& error);

// Gives the font its text, its glyphs at (x, y) texels from the top-left corner of a page
// width × height texels, and drops its "bmfont".
void PlaceBitmapFont(nlohmann::json& object, const BitmapFontPage& page, int x, int y, int width, int height);
