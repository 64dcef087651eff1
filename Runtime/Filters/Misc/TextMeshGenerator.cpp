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
    // Whole numbers below this add exactly and add 0.5 exactly.
    const float kWholeLimit = 2097152.0F;

    Font* GetDefaultFont()
    {
        static PPtr<Font> font;
        if (font.GetInstanceID() == 0)
            font = GetBuiltinResource<Font>("Arial.ttf");
        return font;
    }

    // Four lanes, which both compilers lower on every target: a quad is built in registers and
    // stored 16 bytes at a time, since twenty scalar stores a glyph keep the store queue full.
    typedef float Float4 __attribute__((vector_size(16)));
    typedef int32_t Int4 __attribute__((vector_size(16)));
    typedef uint16_t Index4 __attribute__((vector_size(8)));
    typedef uint16_t Index2 __attribute__((vector_size(4)));

    Float4 Splat(float v) { return Float4 {} + v; }
    Int4 Bits(Float4 v) { return (Int4)v; }
    Float4 FromBits(Int4 v) { return (Float4)v; }

    // floor(v + 0.5) in each lane, exactly: adding 2^23 of the value's sign rounds a value below
    // 2^23 to a whole number, and a larger one (or one that is not a number) is whole already.
    Float4 RoundHalfUp(Float4 v)
    {
        const Float4 t = v + 0.5F;
        const Int4 sign = Bits(t) & int32_t(0x80000000u);
        const Float4 magic = FromBits(Bits(Splat(8388608.0F)) | sign);
        Float4 r = (t + magic) - magic;
        const Int4 above = r > t;
        r = FromBits((Bits(r - 1.0F) & above) | (Bits(r) & ~above));
        const Int4 small = FromBits(Bits(t) & 0x7FFFFFFF) < 8388608.0F;
        return FromBits((Bits(r) & small) | (Bits(t) & ~small));
    }

    // Stored as floats without a view of the bytes as floats, whose alignment the caller does not promise.
    void Store(uint8_t* at, Float4 row) { std::memcpy(at, &row, sizeof(row)); }
}

// The layout's view of the font. The code units below 256 (nearly all text) are asked of the font
// once per layout and each pair kerns only among the pairs that start with its first unit. Overrides
// on a font that cannot honour them log at each look-up, so such a layout asks the font every time.
class TextMeshGenerator::GlyphCache
{
public:
    struct Glyph
    {
        // The scaled vertex rectangle as offsets from the pen, (x, x, y, y) and then (0, width, 0,
        // height): added in that order they give left, right, top and bottom.
        Float4 offset, extent;
        // The quad's 20 floats with u and v of its corners in place and zero bits where the
        // positions go; corners in vertex order: upper left, upper right, lower right, lower left.
        Float4 texels[5];
        float advance;
        // A whole advance below 2^21 moves a whole pen to a whole place, which snapping keeps.
        bool wholeAdvance;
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
        SetAdvance(m_Scratch, m_Font->GetCharacterWidth(c, m_Size, m_Style) * m_Scale);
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
            SetAdvance(glyph, m_Font->GetCharacterWidth(c, m_Size, m_Style) * m_Scale);
            m_Known[c] = true;
        }
        return glyph;
    }

    static void SetAdvance(Glyph& glyph, float advance)
    {
        glyph.advance = advance;
        glyph.wholeAdvance = std::fabs(advance) < kWholeLimit && advance == std::floor(advance);
    }

    void FillQuad(Glyph& glyph, uint16_t c)
    {
        Rectf uv;
        bool flipped;
        Rectf vert;
        m_Font->GetCharacterRenderInfo(c, m_Size, m_Style, vert, uv, flipped);
        const float x = vert.x * m_Scale, y = vert.y * m_Scale;
        glyph.offset = Float4 { x, x, y, y };
        glyph.extent = Float4 { 0, vert.width * m_Scale, 0, vert.height * m_Scale };
        const float u0 = uv.x, u1 = uv.x + uv.width, v0 = uv.y, v1 = uv.y + uv.height;
        // A glyph stored transposed turns its texture rectangle a quarter round.
        const float upright[8] = { u0, v1, u1, v1, u1, v0, u0, v0 };
        const float turned[8] = { u1, v0, u1, v1, u0, v1, u0, v0 };
        const float* t = flipped ? turned : upright;
        glyph.texels[0] = Float4 { 0, 0, 0, t[0] };
        glyph.texels[1] = Float4 { t[1], 0, 0, 0 };
        glyph.texels[2] = Float4 { t[2], t[3], 0, 0 };
        glyph.texels[3] = Float4 { 0, t[4], t[5], 0 };
        glyph.texels[4] = Float4 { 0, 0, t[6], t[7] };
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
    float width = 0;
    size_t count = 0;
    for (size_t i = 0; i < m_Text.size();)
    {
        Line line;
        line.width = MeasureLine(i, line.next, glyphs);
        width = std::max(width, line.width);
        if (lines != nullptr)
            lines->push_back(line);
        i = line.next;
        ++count;
    }
    return PlaceBlock(width, count);
}

TextMeshGenerator::Block TextMeshGenerator::PlaceBlock(float width, size_t lineCount) const
{
    Block block { width, GetLineHeight() * float(lineCount), 0, 0 };
    const int column = m_Anchor % 3, row = m_Anchor / 3;
    block.x0 = column == 0 ? 0.0F : column == 1 ? -block.width / 2 : -block.width;
    block.y0 = row == 0 ? 0.0F : row == 1 ? block.height / 2 : block.height;
    return block;
}

AABB TextMeshGenerator::BlockBox(const Block& block) const
{
    const Vector3f min(block.x0, block.y0 - block.height, m_ZOffset);
    const Vector3f max(block.x0 + block.width, block.y0, m_ZOffset);
    return AABB((min + max) * 0.5F, (max - min) * 0.5F);
}

AABB TextMeshGenerator::GetBounds()
{
    CacheFont();
    GlyphCache glyphs(GetFont(), m_FontSize, m_FontStyle, m_Scale);
    return BlockBox(MeasureBlock(glyphs, nullptr));
}

size_t TextMeshGenerator::CountLines() const
{
    // A newline ends a line; a last line without one counts too.
    size_t count = 0;
    for (const uint16_t c : m_Text)
        count += c == kNewline;
    return count + (!m_Text.empty() && m_Text[m_Text.size() - 1] != kNewline);
}

AABB TextMeshGenerator::Generate(uint8_t* vertices, uint16_t* indices, int& vertexCount, int& indexCount)
{
    vertexCount = 0;
    indexCount = 0;
    Font* font = GetFont();
    GlyphCache glyphs(font, m_FontSize, m_FontStyle, m_Scale);
    // Lines that neither wrap nor move by their width are measured as they are laid out; otherwise
    // each line is measured first, once, for the block's width and again for its alignment.
    const bool measuresFirst = m_WrapWidth > 0.0F || m_Alignment != 0 || m_Anchor % 3 != 0;
    dynamic_array<Line> lines(kMemFontTemp);
    Block block { 0, 0, 0, 0 };
    if (measuresFirst)
        block = MeasureBlock(glyphs, &lines);
    else
        block = PlaceBlock(0, CountLines());
    if (font == nullptr)
        return BlockBox(block);
    const bool snap = m_PixelSnapping && !font->IsGridFont();
    auto snapped = [snap](float v) { return snap ? std::floor(v + 0.5F) : v; };
    const float lineHeight = GetLineHeight();
    const float z = m_ZOffset;
    const int alignment = m_Alignment;
    const bool kerns = glyphs.HasKerning();
    const float kerningScale = glyphs.KerningScale();
    const uint16_t* text = m_Text.data();
    const size_t length = m_Text.size();
    // Counted in locals: the vertex bytes may alias anything the caller hands in.
    int vertexAt = 0, indexAt = 0;
    size_t lineAt = 0, lineNext = measuresFirst ? 0 : length;
    float x = block.x0, y = block.y0;
    // Whether the pen stands on a whole unit, as after snapping; moved otherwise it may not.
    bool penWhole = false;
    // The line's measure where it was not measured first, by the rules of MeasureLine.
    float width = 0, pending = 0, widest = 0;
    auto writePen = [&] {
        const float position[3] = { snapped(x), snapped(y), z };
        for (int k = 0; k < 4; ++k)
            std::memcpy(vertices + size_t(vertexAt + k) * kVertexStride, position, sizeof(position));
        vertexAt += 4;
    };
    for (size_t i = 0; i < length; ++i)
    {
        const uint16_t c = text[i];
        if (i == lineNext)
        {
            penWhole = false;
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
            const float a = glyphs.Advance(c);
            x += a;
            pending += a;
            penWhole = false;
            continue;
        }
        if (c == kTab)
        {
            x = block.x0 + GetNextTabStop(x - block.x0);
            penWhole = false;
            pending = GetNextTabStop(width + pending) - width;
            writePen();
            continue;
        }
        if (c == kNewline)
        {
            y -= lineHeight;
            x = block.x0;
            penWhole = false;
            widest = std::max(widest, width);
            width = pending = 0;
            writePen();
            continue;
        }
        const GlyphCache::Glyph& glyph = glyphs.Quad(c);
        if (kerns && i > 0)
            if (const float* extra = glyphs.FindKerning(text[i - 1], c))
            {
                x += kerningScale * *extra;
                penWhole = false;
            }
        // Left, right, top and bottom, then the five rows of the quad's floats; all read before
        // the first store, since the vertex bytes may alias the cache.
        Float4 box = (Float4 { x, x, y, y } + glyph.offset) + glyph.extent;
        if (snap)
            box = RoundHalfUp(box);
        const Float4 depth { z, 0, 0, 0 };
        const Float4 rows[5] = {
            FromBits(Bits(__builtin_shufflevector(box, depth, 0, 2, 4, 5)) | Bits(glyph.texels[0])),
            FromBits(Bits(__builtin_shufflevector(box, depth, 5, 1, 2, 4)) | Bits(glyph.texels[1])),
            FromBits(Bits(__builtin_shufflevector(box, depth, 5, 5, 1, 3)) | Bits(glyph.texels[2])),
            FromBits(Bits(__builtin_shufflevector(box, depth, 4, 5, 5, 0)) | Bits(glyph.texels[3])),
            FromBits(Bits(__builtin_shufflevector(box, depth, 3, 4, 5, 5)) | Bits(glyph.texels[4])),
        };
        const float advance = glyph.advance;
        const bool wholeAdvance = glyph.wholeAdvance;
        const int k = vertexAt;
        uint8_t* quad = vertices + size_t(k) * kVertexStride;
        for (int row = 0; row < 5; ++row)
            Store(quad + 16 * row, rows[row]);
        const Index4 first = Index4 { 1, 2, 0, 2 } + uint16_t(k);
        const Index2 second = Index2 { 3, 0 } + uint16_t(k);
        std::memcpy(indices + indexAt, &first, sizeof(first));
        std::memcpy(indices + indexAt + 4, &second, sizeof(second));
        vertexAt += 4;
        indexAt += 6;
        x += advance;
        // A whole pen moved by a whole advance rounds to itself: the rounding, the longest step from
        // one glyph to the next, is left out.
        if (snap && !(penWhole && wholeAdvance && std::fabs(x) < kWholeLimit))
            x = std::floor(x + 0.5F);
        penWhole = snap;
        width += pending + advance;
        pending = 0;
    }
    vertexCount = vertexAt;
    indexCount = indexAt;
    if (!measuresFirst)
        block.width = std::max(widest, width);
    return BlockBox(block);
}
