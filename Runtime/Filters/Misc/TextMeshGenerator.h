#pragma once
#include "Runtime/Utilities/dynamic_array.h"
#include "math/AABB.h"
#include <cstdint>
#include <string>

class Font;

// Lays out UTF-16 text with a font as quads: four vertices (x, y, z, u, v as float32, 20 bytes) per
// code unit and six 16-bit indices per drawn glyph, lines running downwards from the anchored block
// origin, one unit per font unit times the scale. A short-lived object the caller sets up, generates
// from into buffers of its own (4 vertices and 6 indices per code unit) and drops.
class TextMeshGenerator
{
public:
    static constexpr int kVertexStride = 20;

    TextMeshGenerator();

    // Null is the built-in font "Arial.ttf".
    void SetFont(Font* font);
    Font* GetFont() const;
    // Invalid UTF-8 gives an empty text.
    void SetText(const std::string& utf8);
    void SetText(const uint16_t* text, size_t length);
    const dynamic_array<uint16_t>& GetText() const { return m_Text; }
    // Anchors outside 0-8 and alignments outside 0-2 count as 0.
    void SetAnchor(int anchor) { m_Anchor = anchor >= 0 && anchor <= 8 ? int16_t(anchor) : int16_t(0); }
    void SetAlignment(int alignment)
    {
        m_Alignment = alignment >= 0 && alignment <= 2 ? int16_t(alignment) : int16_t(0);
    }
    void SetZOffset(float z) { m_ZOffset = z; }
    void SetScale(float scale) { m_Scale = scale; }
    void SetLineSpacing(float spacing) { m_LineSpacing = spacing; }
    // In scaled units; a width that is not positive leaves a tab's pen where it is.
    void SetTabWidth(float width) { m_TabWidth = width; }
    void SetPixelSnapping(bool snap) { m_PixelSnapping = snap; }
    void SetFontSize(int size) { m_FontSize = size; }
    void SetFontStyle(int style) { m_FontStyle = style; }
    // Lines longer than a positive width break after their last space or tab, or before the glyph
    // that passes it when a word alone is wider; 0 never wraps.
    void SetWrapWidth(float width) { m_WrapWidth = width; }

    bool CacheFont();
    float GetLineHeight() const;
    // The scaled width of the line from start (trailing spaces and tabs do not count) and the index
    // the next line starts at: after the newline that ends it, or where it wraps.
    float MeasureLine(size_t start, size_t& next) const;
    float GetNextTabStop(float x) const;
    AABB GetBounds();
    // Writes into vertices (kVertexStride bytes each) and indices; returns the box of the block.
    AABB Generate(uint8_t* vertices, uint16_t* indices, int& vertexCount, int& indexCount);

private:
    class GlyphCache;
    struct Block
    {
        float width, height, x0, y0;
    };
    struct Line
    {
        size_t next;
        float width;
    };
    // Lists each line's width and where the next one starts when lines is not null.
    Block MeasureBlock(GlyphCache& glyphs, dynamic_array<Line>* lines) const;
    // The block of lines that wide, placed by the anchor.
    Block PlaceBlock(float width, size_t lineCount) const;
    AABB BlockBox(const Block& block) const;
    size_t CountLines() const;
    float MeasureLine(size_t start, size_t& next, GlyphCache& glyphs) const;

    dynamic_array<uint16_t> m_Text;
    Font* m_Font = nullptr;
    float m_ZOffset = 0;
    float m_Scale = 1;
    float m_LineSpacing = 0;
    float m_TabWidth = 0;
    float m_WrapWidth = 0;
    int m_FontSize = 0;
    int m_FontStyle = 0;
    int16_t m_Alignment = 0;
    int16_t m_Anchor = 0;
    bool m_PixelSnapping = false;
};
