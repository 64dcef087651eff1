#include "Runtime/Filters/Misc/TextMeshGenerator.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Utilities/UTF8.h"
#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstring>

namespace
{
    const uint16_t kSpace = 32, kTab = 9, kNewline = 10;

    Font* GetDefaultFont()
    {
        static PPtr<Font> font;
        if (font.GetInstanceID() == 0)
            font = GetBuiltinResource<Font>("Arial.ttf");
        return font;
    }

    void WritePosition(uint8_t* vertices, int index, float x, float y, float z)
    {
        const float values[3] = { x, y, z };
        std::memcpy(vertices + size_t(index) * TextMeshGenerator::kVertexStride, values, sizeof(values));
    }
}

// The layout's view of the font. The code units below 256 (nearly all text) are asked of the font
// once per layout and each pair kerns only among the pairs that start with its first unit. Overrides
// on a font that cannot honour them log at each look-up, so such a layout asks the font every time.
class TextMeshGenerator::GlyphCache
{
public:
    struct Glyph
    {
        // The scaled vertex rectangle, kept as plain floats so that the table needs no clearing.
        float x, y, width, height;
        // u and v of the quad's corners in vertex order: upper left, upper right, lower right, lower left.
        float texels[8];
        float advance;
    };

    GlyphCache(Font* font, int size, int style, float scale)
        : m_Font(font), m_Kerning(font != nullptr ? &font->GetKerningValues() : nullptr), m_Size(size), m_Style(style),
          m_Scale(scale)
    {
        m_Dense = font != nullptr && (font->IsGridFont() || font->IsDynamic() ||
                                      ((size == 0 || size == font->GetFontSize()) && style == 0));
    }

    float Advance(uint16_t c)
    {
        if (m_Font == nullptr)
            return 0.0F;
        if (m_Dense && c < kDenseRange)
            return Cached(c).advance;
        return m_Font->GetCharacterWidth(c, m_Size, m_Style) * m_Scale;
    }

    const Glyph& Quad(uint16_t c)
    {
        if (m_Dense && c < kDenseRange)
            return Cached(c);
        FillQuad(m_Scratch, c);
        m_Scratch.advance = m_Font->GetCharacterWidth(c, m_Size, m_Style) * m_Scale;
        return m_Scratch;
    }

    bool HasKerning() const { return m_Kerning != nullptr && !m_Kerning->empty(); }
    // A dynamic font kerns at its own size; text of another size kerns in proportion.
    float KerningScale() const
    {
        const int fontSize = m_Font != nullptr ? m_Font->GetFontSize() : 0;
        const bool resized = m_Font != nullptr && m_Font->IsDynamic() && m_Size != 0 && fontSize != 0;
        return resized ? m_Scale * float(m_Size) / float(fontSize) : m_Scale;
    }

    const float* FindKerning(uint16_t previous, uint16_t current)
    {
        if (previous >= kDenseRange)
            return m_Kerning->Find(previous, current);
        if (!m_KerningKnown[previous])
        {
            auto range = std::equal_range(m_Kerning->begin(), m_Kerning->end(), previous, FirstLess());
            m_KerningBegin[previous] = uint32_t(range.first - m_Kerning->begin());
            m_KerningEnd[previous] = uint32_t(range.second - m_Kerning->begin());
            m_KerningKnown[previous] = true;
        }
        const auto begin = m_Kerning->begin() + m_KerningBegin[previous];
        const auto end = m_Kerning->begin() + m_KerningEnd[previous];
        if (begin == end)
            return nullptr;
        auto found = std::lower_bound(begin, end, current,
                                      [](const KerningPair& entry, uint16_t c) { return entry.first.second < c; });
        return found != end && found->first.second == current ? &found->second : nullptr;
    }

private:
    static constexpr uint16_t kDenseRange = 256;

    struct FirstLess
    {
        bool operator()(const KerningPair& entry, uint16_t first) const { return entry.first.first < first; }
        bool operator()(uint16_t first, const KerningPair& entry) const { return first < entry.first.first; }
    };

    const Glyph& Cached(uint16_t c)
    {
        Glyph& glyph = m_Glyphs[c];
        if (!m_Known[c])
        {
            FillQuad(glyph, c);
            glyph.advance = m_Font->GetCharacterWidth(c, m_Size, m_Style) * m_Scale;
            m_Known[c] = true;
        }
        return glyph;
    }

    void FillQuad(Glyph& glyph, uint16_t c)
    {
        Rectf uv;
        bool flipped;
        Rectf vert;
        m_Font->GetCharacterRenderInfo(c, m_Size, m_Style, vert, uv, flipped);
        glyph.x = vert.x * m_Scale;
        glyph.y = vert.y * m_Scale;
        glyph.width = vert.width * m_Scale;
        glyph.height = vert.height * m_Scale;
        const float u0 = uv.x, u1 = uv.x + uv.width, v0 = uv.y, v1 = uv.y + uv.height;
        // A glyph stored transposed turns its texture rectangle a quarter round.
        const float upright[8] = { u0, v1, u1, v1, u1, v0, u0, v0 };
        const float turned[8] = { u1, v0, u1, v1, u0, v1, u0, v0 };
        std::memcpy(glyph.texels, flipped ? turned : upright, sizeof(glyph.texels));
    }

    Font* m_Font;
    const KerningValues* m_Kerning;
    int m_Size, m_Style;
    float m_Scale;
    bool m_Dense;
    Glyph m_Scratch {};
    std::bitset<kDenseRange> m_Known, m_KerningKnown;
    Glyph m_Glyphs[kDenseRange];
    uint32_t m_KerningBegin[kDenseRange], m_KerningEnd[kDenseRange];
};

TextMeshGenerator::TextMeshGenerator() : m_Text(kMemFont) {}

void TextMeshGenerator::SetFont(Font* font) { m_Font = font != nullptr ? font : GetDefaultFont(); }

Font* TextMeshGenerator::GetFont() const { return m_Font != nullptr ? m_Font : GetDefaultFont(); }

void TextMeshGenerator::SetText(const std::string& utf8)
{
    if (!ConvertUTF8toUTF16(utf8, m_Text))
        m_Text.clear();
}

void TextMeshGenerator::SetText(const uint16_t* text, size_t length)
{
    if (!m_Text.resize_uninitialized(length))
    {
        m_Text.clear();
        return;
    }
    if (length > 0)
        std::memcpy(m_Text.data(), text, length * sizeof(uint16_t));
}

bool TextMeshGenerator::CacheFont()
{
    Font* font = GetFont();
    return font == nullptr || font->CacheFontForText(m_Text.data(), int(m_Text.size()), m_FontSize, m_FontStyle);
}

float TextMeshGenerator::GetLineHeight() const
{
    const Font* font = GetFont();
    return font != nullptr ? m_Scale * m_LineSpacing * font->GetLineSpacing(m_FontSize) : 0.0F;
}

float TextMeshGenerator::GetNextTabStop(float x) const
{
    // A zero, negative or NaN width has no next stop: the pen stays.
    if (!(m_TabWidth > 0.0F))
        return x;
    float q = x / m_TabWidth;
    if (q < 0)
        q -= 0.99999994F;
    if (!(std::fabs(q) < 2147483520.0F))
        return x;
    return m_TabWidth * float(int(q) + 1);
}

float TextMeshGenerator::MeasureLine(size_t start, size_t& next) const
{
    GlyphCache glyphs(GetFont(), m_FontSize, m_FontStyle, m_Scale);
    return MeasureLine(start, next, glyphs);
}

float TextMeshGenerator::MeasureLine(size_t start, size_t& next, GlyphCache& glyphs) const
{
    const size_t length = m_Text.size();
    auto advance = [&glyphs](uint16_t c) { return glyphs.Advance(c); };
    const bool wraps = m_WrapWidth > 0.0F;
    // Whitespace counts only once a glyph follows it on the line; a tab reaches the next stop
    // counted from the line start. A wrapped line ends at its last whitespace, which it keeps
    // without counting it.
    float width = 0, pending = 0, widthAtBreak = 0;
    size_t breakAt = start;
    size_t i = start;
    for (; i < length && m_Text[i] != kNewline; ++i)
    {
        const uint16_t c = m_Text[i];
        if (c == kSpace || c == kTab)
        {
            pending = c == kSpace ? pending + advance(c) : GetNextTabStop(width + pending) - width;
            breakAt = i + 1;
            widthAtBreak = width;
            continue;
        }
        const float a = advance(c);
        // A glyph alone on its line stays there however wide it is, so every line holds one.
        if (wraps && i > start && width + pending + a > m_WrapWidth)
        {
            next = breakAt > start ? breakAt : i;
            return breakAt > start ? widthAtBreak : width;
        }
        width += pending + a;
        pending = 0;
    }
    next = i + 1;
    return width;
}

TextMeshGenerator::Block TextMeshGenerator::MeasureBlock(GlyphCache& glyphs, dynamic_array<Line>* lines) const
{
    Block block { 0, 0, 0, 0 };
    int count = 0;
    for (size_t i = 0; i < m_Text.size();)
    {
        Line line;
        line.width = MeasureLine(i, line.next, glyphs);
        block.width = std::max(block.width, line.width);
        if (lines != nullptr)
            lines->push_back(line);
        i = line.next;
        ++count;
    }
    block.height = GetLineHeight() * float(count);
    const int column = m_Anchor % 3, row = m_Anchor / 3;
    block.x0 = column == 0 ? 0.0F : column == 1 ? -block.width / 2 : -block.width;
    block.y0 = row == 0 ? 0.0F : row == 1 ? block.height / 2 : block.height;
    return block;
}

AABB TextMeshGenerator::GetBounds()
{
    CacheFont();
    GlyphCache glyphs(GetFont(), m_FontSize, m_FontStyle, m_Scale);
    const Block block = MeasureBlock(glyphs, nullptr);
    const Vector3f min(block.x0, block.y0 - block.height, m_ZOffset);
    const Vector3f max(block.x0 + block.width, block.y0, m_ZOffset);
    return AABB((min + max) * 0.5F, (max - min) * 0.5F);
}

AABB TextMeshGenerator::Generate(uint8_t* vertices, uint16_t* indices, int& vertexCount, int& indexCount)
{
    vertexCount = 0;
    indexCount = 0;
    Font* font = GetFont();
    GlyphCache glyphs(font, m_FontSize, m_FontStyle, m_Scale);
    // Each line is measured once: for the block's width and again for its alignment.
    dynamic_array<Line> lines(kMemFontTemp);
    const Block block = MeasureBlock(glyphs, &lines);
    const Vector3f min(block.x0, block.y0 - block.height, m_ZOffset);
    const Vector3f max(block.x0 + block.width, block.y0, m_ZOffset);
    const AABB box((min + max) * 0.5F, (max - min) * 0.5F);
    if (font == nullptr)
        return box;
    const bool snap = m_PixelSnapping && !font->IsGridFont();
    auto snapped = [snap](float v) { return snap ? std::floor(v + 0.5F) : v; };
    const float lineHeight = GetLineHeight();
    const float z = m_ZOffset;
    const float scale = m_Scale;
    const int alignment = m_Alignment;
    const bool kerns = glyphs.HasKerning();
    const float kerningScale = glyphs.KerningScale();
    const uint16_t* text = m_Text.data();
    const size_t length = m_Text.size();
    // Counted in locals: the vertex bytes may alias anything the caller hands in.
    int vertexAt = 0, indexAt = 0;
    size_t lineAt = 0, lineNext = 0;
    float x = block.x0, y = block.y0;
    auto writePen = [&] {
        const float px = snapped(x), py = snapped(y);
        for (int k = 0; k < 4; ++k)
            WritePosition(vertices, vertexAt + k, px, py, z);
        vertexAt += 4;
    };
    for (size_t i = 0; i < length; ++i)
    {
        const uint16_t c = text[i];
        if (i == lineNext)
        {
            // A wrapped line goes on below; after a newline the pen is there already.
            if (i > 0 && text[i - 1] != kNewline)
            {
                y -= lineHeight;
                x = block.x0;
            }
            // Lines the list could not hold are measured here.
            Line line;
            if (lineAt < lines.size())
                line = lines[lineAt++];
            else
                line.width = MeasureLine(i, line.next, glyphs);
            lineNext = line.next;
            if (alignment == 1)
                x += (block.width - line.width) * 0.5F;
            else if (alignment == 2)
                x += block.width - line.width;
        }
        if (c == kSpace)
        {
            writePen();
            x += glyphs.Advance(c);
            continue;
        }
        if (c == kTab)
        {
            x = block.x0 + GetNextTabStop(x - block.x0);
            writePen();
            continue;
        }
        if (c == kNewline)
        {
            y -= lineHeight;
            x = block.x0;
            writePen();
            continue;
        }
        // Copied out: the vertex bytes may alias the cache, which would force a reload after each store.
        const GlyphCache::Glyph glyph = glyphs.Quad(c);
        if (kerns && i > 0)
            if (const float* extra = glyphs.FindKerning(text[i - 1], c))
                x += kerningScale * *extra;
        const float left = snapped(x + glyph.x), right = snapped(x + glyph.x + glyph.width);
        const float top = snapped(y + glyph.y), bottom = snapped(y + glyph.y + glyph.height);
        const int k = vertexAt;
        const float* t = glyph.texels;
        const float quadVertices[20] = { left,  top,    z, t[0], t[1], right, top,    z, t[2], t[3],
                                         right, bottom, z, t[4], t[5], left,  bottom, z, t[6], t[7] };
        std::memcpy(vertices + size_t(k) * kVertexStride, quadVertices, sizeof(quadVertices));
        // Stored one by one: a copy from a local array stalls on reading back the halves just written.
        uint16_t* quad = indices + indexAt;
        quad[0] = uint16_t(k + 1);
        quad[1] = uint16_t(k + 2);
        quad[2] = uint16_t(k);
        quad[3] = uint16_t(k + 2);
        quad[4] = uint16_t(k + 3);
        quad[5] = uint16_t(k);
        vertexAt += 4;
        indexAt += 6;
        x += glyph.advance;
        if (snap)
            x = std::floor(x + 0.5F);
    }
    vertexCount = vertexAt;
    indexCount = indexAt;
    return box;
}
