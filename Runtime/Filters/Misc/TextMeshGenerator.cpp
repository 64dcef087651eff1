#include "Runtime/Filters/Misc/TextMeshGenerator.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Utilities/UTF8.h"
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

    void WriteVertex(uint8_t* vertices, int index, float x, float y, float z, float u, float v)
    {
        const float values[5] = { x, y, z, u, v };
        std::memcpy(vertices + size_t(index) * TextMeshGenerator::kVertexStride, values, sizeof(values));
    }

    void WritePosition(uint8_t* vertices, int index, float x, float y, float z)
    {
        const float values[3] = { x, y, z };
        std::memcpy(vertices + size_t(index) * TextMeshGenerator::kVertexStride, values, sizeof(values));
    }
}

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
    const size_t length = m_Text.size();
    Font* font = GetFont();
    auto advance = [&](uint16_t c) {
        return font != nullptr ? font->GetCharacterWidth(c, m_FontSize, m_FontStyle) * m_Scale : 0.0F;
    };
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

TextMeshGenerator::Block TextMeshGenerator::MeasureBlock() const
{
    Block block { 0, 0, 0, 0 };
    int lines = 0;
    for (size_t i = 0; i < m_Text.size();)
    {
        size_t next;
        block.width = std::max(block.width, MeasureLine(i, next));
        i = next;
        ++lines;
    }
    block.height = GetLineHeight() * float(lines);
    const int column = m_Anchor % 3, row = m_Anchor / 3;
    block.x0 = column == 0 ? 0.0F : column == 1 ? -block.width / 2 : -block.width;
    block.y0 = row == 0 ? 0.0F : row == 1 ? block.height / 2 : block.height;
    return block;
}

AABB TextMeshGenerator::GetBounds()
{
    CacheFont();
    const Block block = MeasureBlock();
    const Vector3f min(block.x0, block.y0 - block.height, m_ZOffset);
    const Vector3f max(block.x0 + block.width, block.y0, m_ZOffset);
    return AABB((min + max) * 0.5F, (max - min) * 0.5F);
}

AABB TextMeshGenerator::Generate(uint8_t* vertices, uint16_t* indices, int& vertexCount, int& indexCount)
{
    vertexCount = 0;
    indexCount = 0;
    Font* font = GetFont();
    const Block block = MeasureBlock();
    const Vector3f min(block.x0, block.y0 - block.height, m_ZOffset);
    const Vector3f max(block.x0 + block.width, block.y0, m_ZOffset);
    const AABB box((min + max) * 0.5F, (max - min) * 0.5F);
    if (font == nullptr)
        return box;
    const bool snap = m_PixelSnapping && !font->IsGridFont();
    auto snapped = [snap](float v) { return snap ? std::floor(v + 0.5F) : v; };
    const float lineHeight = GetLineHeight();
    const float z = m_ZOffset;
    const KerningValues& kerning = font->GetKerningValues();
    float x = block.x0, y = block.y0;
    size_t lineNext = 0;
    for (size_t i = 0; i < m_Text.size(); ++i)
    {
        const uint16_t c = m_Text[i];
        if (i == lineNext)
        {
            // A wrapped line goes on below; after a newline the pen is there already.
            if (i > 0 && m_Text[i - 1] != kNewline)
            {
                y -= lineHeight;
                x = block.x0;
            }
            const float line = MeasureLine(i, lineNext);
            if (m_Alignment == 1)
                x += (block.width - line) * 0.5F;
            else if (m_Alignment == 2)
                x += block.width - line;
        }
        if (c == kSpace || c == kTab || c == kNewline)
        {
            if (c == kSpace)
            {
                for (int k = 0; k < 4; ++k)
                    WritePosition(vertices, vertexCount + k, snapped(x), snapped(y), z);
                x += font->GetCharacterWidth(c, m_FontSize, m_FontStyle) * m_Scale;
            }
            else if (c == kTab)
            {
                x = block.x0 + GetNextTabStop(x - block.x0);
                for (int k = 0; k < 4; ++k)
                    WritePosition(vertices, vertexCount + k, snapped(x), snapped(y), z);
            }
            else
            {
                y -= lineHeight;
                x = block.x0;
                for (int k = 0; k < 4; ++k)
                    WritePosition(vertices, vertexCount + k, snapped(x), snapped(y), z);
            }
            vertexCount += 4;
            continue;
        }
        Rectf vert, uv;
        bool flipped;
        font->GetCharacterRenderInfo(c, m_FontSize, m_FontStyle, vert, uv, flipped);
        vert = Rectf(vert.x * m_Scale, vert.y * m_Scale, vert.width * m_Scale, vert.height * m_Scale);
        if (!kerning.empty() && i > 0)
            if (const float* extra = kerning.Find(m_Text[i - 1], c))
                x += m_Scale * *extra;
        const float left = snapped(x + vert.x), right = snapped(x + vert.x + vert.width);
        const float top = snapped(y + vert.y), bottom = snapped(y + vert.y + vert.height);
        const int k = vertexCount;
        if (flipped)
        {
            WriteVertex(vertices, k, left, top, z, uv.x + uv.width, uv.y);
            WriteVertex(vertices, k + 1, right, top, z, uv.x + uv.width, uv.y + uv.height);
            WriteVertex(vertices, k + 2, right, bottom, z, uv.x, uv.y + uv.height);
        }
        else
        {
            WriteVertex(vertices, k, left, top, z, uv.x, uv.y + uv.height);
            WriteVertex(vertices, k + 1, right, top, z, uv.x + uv.width, uv.y + uv.height);
            WriteVertex(vertices, k + 2, right, bottom, z, uv.x + uv.width, uv.y);
        }
        WriteVertex(vertices, k + 3, left, bottom, z, uv.x, uv.y);
        const uint16_t quad[6] = { uint16_t(k + 1), uint16_t(k + 2), uint16_t(k),
                                   uint16_t(k + 2), uint16_t(k + 3), uint16_t(k) };
        std::memcpy(indices + indexCount, quad, sizeof(quad));
        vertexCount += 4;
        indexCount += 6;
        x += font->GetCharacterWidth(c, m_FontSize, m_FontStyle) * m_Scale;
        if (snap)
            x = std::floor(x + 0.5F);
    }
    return box;
}
