#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A face rendered by FreeType at a pixel size into one coverage texture, for the engine's fonts and
// the sprite kit's bitmap fonts alike: the glyphs on shelves (ShelfPacking.h), their metrics, the
// line's metrics and the face's pair kerning.
struct BakedGlyph
{
    int character;
    int left, top; // the bitmap's offset from the pen: right, and up from the baseline
    int width, height; // texels
    int x, y; // the bitmap's top-left corner in the texture, from its top-left corner
    float advance; // pixels
};

struct KerningPair
{
    int first, second;
    float amount; // pixels
};

struct BakedFace
{
    std::string familyName;
    float ascender = 0, lineHeight = 0; // pixels
    int width = 0, height = 0;
    std::vector<BakedGlyph> glyphs; // in the order of the characters asked for
    std::vector<uint8_t> coverage; // width × height, rows from the bottom, as textures keep them
    std::vector<KerningPair> kerning; // non-zero pairs, sorted by (first, second) in that order
};

// Characters the face lacks are left out. The texture is textureWidth texels wide and at most 4096
// high. False with a message naming the face on any error.
bool BakeGlyphs(const std::string& facePath, int size, const std::vector<int>& characters, int textureWidth,
                int padding, BakedFace& face, std::string& error);
