#pragma once
#include "math/Rect.h"
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One rendered glyph: one byte of coverage per texel, rows from the glyph's top, pitch in bytes;
// vert is where it sits relative to the pen as Font's records hold it. data is null for a glyph
// without ink (a space), whose advance still counts. The data lives until the next render.
struct GlyphBitmap
{
    const uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
    Rectf vert;
    float advance = 0;
};

// The faces one dynamic font renders from.
class FontFaces
{
public:
    virtual ~FontFaces() = default;
    virtual bool HasCharacter(int character) = 0;
    // size in pixels; style bit 1 bold, bit 2 italic. False leaves out empty.
    virtual bool RenderGlyph(int character, int size, int style, GlyphBitmap& out) = 0;
    // Extra advance in pixels between left and the following right at size; 0 when they do not kern.
    virtual float GetKerning(int left, int right, int size) = 0;
    // The baseline's distance from a line's top and the distance between lines, in pixels at size;
    // false when the faces cannot tell.
    virtual bool GetLineMetrics(int size, float& ascender, float& lineHeight)
    {
        (void)size, (void)ascender, (void)lineHeight;
        return false;
    }
};

// Opens the faces of dynamic fonts. With none installed a dynamic font has no face and never gains
// a glyph. Main thread.
class FontRasterizer
{
public:
    virtual ~FontRasterizer() = default;
    // Null when no face can be read from the font file or the names.
    virtual std::unique_ptr<FontFaces> OpenFaces(const std::vector<char>& fontData,
                                                 const std::vector<std::string>& names) = 0;
};

// Null uninstalls.
void SetFontRasterizer(FontRasterizer* rasterizer);
FontRasterizer* GetFontRasterizer();
