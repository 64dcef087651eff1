/*
 * Turns UTF-16 text into a mesh with one quad per code unit plus a table of cursor positions, and
 * caches the result by text, font and layout settings. Get normalises the key, looks it up and, on
 * a miss, runs Generate before the new generator enters the cache. Layout coordinates are relative
 * to an alignment anchor, which GetTextOffset places in a rectangle for the cursor queries. Get
 * and Render stamp the frame that GarbageCollect ages against. The cache owns its generators, so a
 * reference from Get lasts only until a collection or flush deletes it.
 */
#include "Runtime/GUI/TextMeshGenerator2.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Graphics/DrawMesh.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/dynamic_array.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace
{
    const char kTextMeshGenerator2File[] = "Runtime/GUI/TextMeshGenerator2.cpp";
    const uint16_t kSpace = 32, kTab = 9, kNewline = 10;
    // The hide flags of every engine object the GUI makes for itself.
    const int kFramesKept = 6;
    // Index buffers up to this size live on the stack.
    const size_t kStackIndexBytes = 2000;

    // The creation-ordered list is what the collection walks; the index finds a key without a scan.
    // Both hold the same generators.
    std::vector<TextMeshGenerator2*> s_Cache;
    std::unordered_multimap<size_t, TextMeshGenerator2*> s_Index;

    Font* GetDefaultFont()
    {
        static PPtr<Font> font;
        if (font.GetInstanceID() == 0)
            font = GetBuiltinResource<Font>("Arial.ttf");
        return font;
    }

    // Before the player's managers exist (tools, tests) every layout is of frame 0.
    int CurrentFrame()
    {
        const auto* time = static_cast<const TimeManager*>(GetManagerPtrFromContext(ManagerContext::kTimeManager));
        return time != nullptr ? time->GetFrameCount() : 0;
    }

    // Halves round up in both directions of sign: 2.5 gives 3 and -2.5 gives -2.
    float RoundToPixel(float v) { return std::floor(v + 0.5F); }

    // The result depends on the order of the calls, so swapping two field values, such as wrap
    // width and tab size, normally changes the hash.
    size_t Mix(size_t seed, size_t value) { return seed ^ (value + 0x9E3779B97F4A7C15ull + (seed << 6) + (seed >> 2)); }

    size_t FloatBits(float value)
    {
        // -0 and 0 are the same key.
        const float normal = value + 0.0F;
        uint32_t bits;
        std::memcpy(&bits, &normal, sizeof(bits));
        return bits;
    }
}

TextMeshGenerator2::TextMeshGenerator2(const UTF16String& text, Font* font, int alignment, float wrapWidth,
                                       float tabSize, int fontSize, int fontStyle)
    : m_WrapWidth(wrapWidth), m_Alignment(alignment), m_TabSize(tabSize), m_Font(font), m_FontSize(fontSize),
      m_FontStyle(fontStyle), m_Text(text)
{
}

TextMeshGenerator2::~TextMeshGenerator2()
{
    if (Mesh* mesh = m_Mesh)
        Object::DestroyAndUnregister(mesh);
}

Font* TextMeshGenerator2::GetFont() const { return m_Font; }

Mesh* TextMeshGenerator2::GetMesh() const { return m_Mesh; }

size_t TextMeshGenerator2::KeyHash(const UTF16String& text, int fontID, float wrapWidth, float tabSize, int fontSize,
                                   int fontStyle)
{
    // Alignment stays out of the hash: asking with any alignment finds every alignment of a key.
    size_t hash = text.Hash();
    hash = Mix(hash, size_t(uint32_t(fontID)));
    hash = Mix(hash, FloatBits(wrapWidth));
    hash = Mix(hash, FloatBits(tabSize));
    hash = Mix(hash, size_t(uint32_t(fontSize)));
    return Mix(hash, size_t(uint32_t(fontStyle)));
}

size_t TextMeshGenerator2::KeyHash() const
{
    // Has to equal the hash Get filed the generator under, or Destroy would leave a dangling
    // pointer in s_Index. It does because the members hold the key after Get normalised it; they
    // must not change while cached.
    return KeyHash(m_Text, m_Font.GetInstanceID(), m_WrapWidth, m_TabSize, m_FontSize, m_FontStyle);
}

TextMeshGenerator2& TextMeshGenerator2::Get(const UTF16String& text, Font* font, int alignment, float wrapWidth,
                                            float tabSize, int fontSize, int fontStyle)
{
    // Done before the key is formed, so a null font and the default font share one layout.
    if (font == nullptr)
        font = GetDefaultFont();
    bool overridden = false;
    if (font != nullptr && !font->IsDynamic())
    {
        // A font that is not dynamic ignores both settings; zeroing them lets requests for sizes
        // 12 and 14 share one layout. The flag remembers that something was dropped.
        overridden = fontSize != 0 || fontStyle != 0;
        fontSize = 0;
        fontStyle = 0;
    }
    const int fontID = PPtr<Font>(font).GetInstanceID();
    const size_t hash = KeyHash(text, fontID, wrapWidth, tabSize, fontSize, fontStyle);
    // Of several matches (only when any alignment is asked for) the oldest wins, as in a scan of
    // the creation-ordered list.
    TextMeshGenerator2* found = nullptr;
    size_t foundAt = 0;
    auto range = s_Index.equal_range(hash);
    for (auto it = range.first; it != range.second; ++it)
    {
        TextMeshGenerator2* candidate = it->second;
        // The hash only narrows the search: different keys can collide and alignment is not part
        // of it, so every field is compared, the text last because it costs the most.
        if (candidate->m_Font.GetInstanceID() != fontID ||
            (alignment != kAnyAlignment && candidate->m_Alignment != alignment) ||
            candidate->m_WrapWidth != wrapWidth || candidate->m_TabSize != tabSize ||
            candidate->m_FontSize != fontSize || candidate->m_FontStyle != fontStyle || candidate->m_Text != text)
            continue;
        // With a definite alignment at most one cached generator can match, so the first hit ends
        // the search.
        if (alignment != kAnyAlignment)
        {
            found = candidate;
            break;
        }
        const size_t at = size_t(std::find(s_Cache.begin(), s_Cache.end(), candidate) - s_Cache.begin());
        if (found == nullptr || at < foundAt)
        {
            found = candidate;
            foundAt = at;
        }
    }
    if (found != nullptr)
    {
        found->m_LastUsedFrame = CurrentFrame();
        return *found;
    }
    // Reached only on a miss, so a label drawn every frame warns once per layout built, not once
    // per frame.
    if (overridden)
        WarningStringAt("Font size and style overrides are only supported for dynamic fonts.", kTextMeshGenerator2File,
                        __LINE__, fontID);
    // A request for any alignment builds a left, top layout (0), which later requests for
    // alignment 0 then reuse.
    auto* generator = new TextMeshGenerator2(text, font, alignment == kAnyAlignment ? 0 : alignment, wrapWidth, tabSize,
                                             fontSize, fontStyle);
    generator->Generate();
    generator->m_LastUsedFrame = CurrentFrame();
    s_Cache.push_back(generator);
    s_Index.emplace(hash, generator);
    return *generator;
}

float TextMeshGenerator2::GetLineHeight() const
{
    const Font* font = m_Font;
    return font != nullptr ? RoundToPixel(font->GetLineSpacing(m_FontSize)) : 0.0F;
}

void TextMeshGenerator2::Generate()
{
    Font* font = m_Font;
    // Asks for the glyphs of the whole text at once, before the loop below reads their rectangles
    // and widths.
    if (font != nullptr)
        font->CacheFontForText(m_Text.GetText(), m_Text.GetLength(), m_FontSize, m_FontStyle);
    const uint16_t* text = m_Text.GetText();
    const int length = m_Text.GetLength();
    // Four vertices per code unit plus four for the end must be addressable by 16-bit indices.
    // 16382 units need 65532 vertices and pass; 16383 would need 65536, so longer text is cut.
    const int n = 4 * (length + 1) > 65535 ? kMaxCharacters : length;
    const size_t vertexCount = size_t(4) * size_t(n + 1);
    // Whitespace and the end also get four vertices, all at one point and without indices, so unit
    // i always owns vertices 4i to 4i+3.
    std::vector<Vector3f> positions(vertexCount, Vector3f(0, 0, 0));
    std::vector<float> uv(vertexCount * 2, 0.0F);
    m_CursorPositions.assign(size_t(n) + 1, Vector2f(0, 0));
    uint16_t stackIndices[kStackIndexBytes / sizeof(uint16_t)];
    dynamic_array<uint16_t> heapIndices(kMemUtility);
    uint16_t* indices = stackIndices;
    // Each glyph takes six 2-byte indices. 165 units give 1995 and stay on the stack; 166 give
    // 2007 and go to the heap.
    if (size_t(n) * 12 + 15 >= kStackIndexBytes)
    {
        heapIndices.resize_uninitialized(size_t(n) * 6);
        indices = heapIndices.data();
    }
    size_t indexCount = 0;

    const float s = GetLineHeight();
    // Alignment 5, for example, is column 2 (right) of row 1 (middle); only the column matters
    // while laying out.
    const int horizontal = m_Alignment % 3;
    const bool wraps = m_WrapWidth > 0.0F;
    const bool kerns = font != nullptr && !font->GetKerningValues().empty();
    float x = 0, y = 0;
    // breakIndex is the first unit that would move down if the line broke now; equal to lineStart,
    // it means the line has no break yet.
    int lineStart = 0, breakIndex = 0;
    // whitespaceStart is where the visible text before the last break ends, and wordStartX is
    // where the current word begins. lineWidth leaves out trailing spaces, which wait in pending
    // until a glyph follows.
    float whitespaceStart = 0, wordStartX = 0, lineWidth = 0, pending = 0, wordWidth = 0, widest = 0;

    auto pen = [&](int i, float px, float py) {
        for (int k = 0; k < 4; ++k)
            positions[size_t(4 * i + k)] = Vector3f(px, py, 0);
    };
    auto move = [&](int from, int to, float dx, float dy) {
        for (int k = from; k <= to; ++k)
        {
            for (int v = 0; v < 4; ++v)
            {
                positions[size_t(4 * k + v)].x += dx;
                positions[size_t(4 * k + v)].y += dy;
            }
            m_CursorPositions[size_t(k)].x += dx;
            m_CursorPositions[size_t(k)].y += dy;
        }
    };
    // Lines are laid out from x = 0 and shifted once their width is known, to end at or centre on
    // the anchor. The floor keeps centred glyphs on whole pixels: widths 50 and 51 both shift by
    // -25.
    auto align = [&](int from, int to, float width) {
        if (horizontal == 2)
            move(from, to, -width, 0);
        else if (horizontal == 1)
            move(from, to, std::floor(0.5F - width * 0.5F), 0);
    };

    // Runs one step past the text and treats the end as a newline, which closes the last line.
    // Empty text therefore still gets one cursor and the height of one line.
    for (int i = 0; i <= n; ++i)
    {
        m_CursorPositions[size_t(i)] = Vector2f(x, y);
        const uint16_t c = i < n ? text[i] : kNewline;
        if (c == kNewline)
        {
            pen(i, x, y);
            // Includes the newline itself, so the cursor at the end of the line shifts with its
            // glyphs.
            align(lineStart, i, lineWidth);
            widest = std::max(widest, lineWidth);
            x = 0;
            y += s;
            lineWidth = pending = 0;
            lineStart = breakIndex = i + 1;
        }
        else if (c == kSpace)
        {
            pen(i, x, y);
            // Only the first space of a run marks the end of the visible text, so a break after
            // several spaces aligns the line without them.
            if (pending == 0)
                whitespaceStart = x;
            breakIndex = i + 1;
            const float a = font != nullptr ? font->GetCharacterWidth(c, m_FontSize, m_FontStyle) : 0.0F;
            x += a;
            wordStartX = x;
            pending += a;
            wordWidth = 0;
        }
        else if (c == kTab)
        {
            if (pending == 0)
                whitespaceStart = x;
            // A tab size that is not positive has no next stop: the pen stays.
            const float t = m_TabSize > 0.0F ? (std::floor(x / m_TabSize) + 1) * m_TabSize : x;
            if (wraps && t > m_WrapWidth)
            {
                align(lineStart, i - 1, lineWidth);
                widest = std::max(widest, lineWidth);
                y += s;
                // A tab that does not fit starts the next line one tab stop in.
                x = lineWidth = wordStartX = std::max(m_TabSize, 0.0F);
                lineStart = breakIndex = i + 1;
                pending = wordWidth = 0;
                pen(i, x, y);
            }
            else
            {
                pen(i, t, y);
                // Unlike spaces, a tab counts towards the line width at once, even when nothing
                // follows it.
                lineWidth = wordStartX = t;
                breakIndex = i + 1;
                pending = wordWidth = 0;
                x = t;
            }
        }
        else
        {
            Rectf vert, tex;
            bool flipped = false;
            float a = 0;
            if (font != nullptr)
            {
                font->GetCharacterRenderInfo(c, m_FontSize, m_FontStyle, vert, tex, flipped);
                vert = Rectf(RoundToPixel(vert.x), RoundToPixel(vert.y), RoundToPixel(vert.width),
                             RoundToPixel(vert.height));
                a = RoundToPixel(font->GetCharacterWidth(c, m_FontSize, m_FontStyle));
                // Kerning values are in the font's own size and scale with the requested one: 2 at
                // size 16 becomes 3 at size 24. A requested size of 0 is the font's own, so the
                // value is used as it is.
                if (kerns && i > 0)
                    if (const float* extra = font->GetKerningValues().Find(text[i - 1], c))
                        x += m_FontSize != 0 && font->GetFontSize() != 0
                                 ? RoundToPixel(*extra * float(m_FontSize) / float(font->GetFontSize()))
                                 : *extra;
            }
            const float left = x + vert.x, right = x + vert.x + vert.width;
            // Layout y grows downwards while glyph rectangles measure upwards from the line, hence
            // the subtractions.
            const float top = y - vert.y, bottom = y - vert.y - vert.height;
            const size_t b = size_t(4 * i);
            positions[b] = Vector3f(left, top, 0);
            positions[b + 1] = Vector3f(right, top, 0);
            positions[b + 2] = Vector3f(right, bottom, 0);
            positions[b + 3] = Vector3f(left, bottom, 0);
            const float u0 = tex.x, u1 = tex.x + tex.width, v0 = tex.y, v1 = tex.y + tex.height;
            // Flipping swaps the texture corners of vertices 0 and 2 and leaves 1 and 3 alone,
            // which turns a glyph stored transposed the right way round.
            const float quadUV[8] = { flipped ? u1 : u0, flipped ? v0 : v1, u1, v1,
                                      flipped ? u0 : u1, flipped ? v1 : v0, u0, v0 };
            std::memcpy(&uv[b * 2], quadUV, sizeof(quadUV));
            const uint16_t quad[6] = { uint16_t(b + 1), uint16_t(b + 2), uint16_t(b),
                                       uint16_t(b + 2), uint16_t(b + 3), uint16_t(b) };
            std::memcpy(indices + indexCount, quad, sizeof(quad));
            indexCount += 6;
            // A glyph alone on its line stays there however wide it is: breaking before it would
            // only leave an empty line above it.
            if (wraps && x + a > m_WrapWidth && i > lineStart)
            {
                // The line holds one unbroken word, so it is split right before this glyph, and
                // the line above ends at the pen.
                if (breakIndex == lineStart)
                {
                    breakIndex = i;
                    whitespaceStart = wordStartX = x;
                    wordWidth = 0;
                }
                align(lineStart, breakIndex - 1, whitespaceStart);
                // The current glyph is already placed, so the move includes it. With glyphs 10
                // wide, spaces 5 and a wrap width of 40, the last letter of "aa bb" starts at 35
                // and overflows: units 3 and 4 move left by 25 and down a line, and the pen goes
                // from 35 to 10.
                move(breakIndex, i, -wordStartX, s);
                widest = std::max(widest, lineWidth);
                x -= wordStartX;
                y += s;
                lineStart = breakIndex;
                lineWidth = wordWidth;
                wordStartX = 0;
                // The whitespace before the break ends the line above; it must not widen this one.
                pending = 0;
            }
            x += a;
            wordWidth += a;
            lineWidth += pending + a;
            pending = 0;
        }
    }

    const float width = RoundToPixel(widest);
    const float extentX = horizontal == 1 ? -RoundToPixel(widest * 0.5F) : horizontal == 2 ? -width : 0.0F;
    // Uses the same anchor as the vertices, so x is negative for centred and right-aligned text.
    // The height is the number of lines times the line height, as y has moved past the last line.
    m_Extent = Rectf(extentX, 0, width, y);

    Mesh* mesh = m_Mesh;
    if (mesh == nullptr)
    {
        // A program without meshes (a host that only measures) keeps the layout and draws nothing.
        mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID));
        if (mesh == nullptr)
            return;
        mesh->Reset();
        mesh->AwakeAfterLoad(kAwakeAfterCopy);
        mesh->SetHideFlags(kHideFlagsHideAndDontSave);
        m_Mesh = mesh;
    }
    else
        mesh->Clear(true);
    mesh->SetVertices(positions.data(), uint32_t(vertexCount));
    mesh->SetUv(0, uv.data(), uint32_t(vertexCount));
    mesh->SetSubMeshCount(1);
    mesh->SetIndices(indices, uint32_t(indexCount), 0, kIndicesSource16Bit);
}

void TextMeshGenerator2::Render(TextMeshGenerator2& generator, const ChannelAssigns& channels)
{
    if (Mesh* mesh = generator.m_Mesh)
        DrawMeshRaw(channels, *mesh, 0);
    // Stamped even without a mesh, so a layout that is rendered without another Get is not
    // collected.
    generator.m_LastUsedFrame = CurrentFrame();
}

Vector2f TextMeshGenerator2::GetTextOffset(const TextMeshGenerator2& generator, const Rectf& rect)
{
    const int alignment = generator.m_Alignment;
    if (alignment < 0 || alignment > 8)
        return Vector2f(0, 0);
    const int horizontal = alignment % 3, vertical = alignment / 3;
    const float height = generator.m_Extent.height;
    // Only the anchor is chosen here, because each line was already shifted by its own width
    // during layout.
    const float x = horizontal == 0 ? rect.x : horizontal == 1 ? rect.x + rect.width * 0.5F : rect.x + rect.width;
    // Vertical placement needs the whole height: in a rectangle at y = 10 and 40 high, text 16
    // high starts at 10, 22 or 34.
    const float y = vertical == 0   ? rect.y
                    : vertical == 1 ? (rect.y + (rect.y + rect.height) - height) * 0.5F
                                    : rect.y + rect.height - height;
    return Vector2f(RoundToPixel(x), RoundToPixel(y));
}

Vector2f TextMeshGenerator2::GetCursorPosition(const TextMeshGenerator2& generator, const Rectf& rect, int index)
{
    // Clamped to the laid-out characters: a cut text has fewer cursors than code units.
    const int last = int(generator.m_CursorPositions.size()) - 1;
    index = std::clamp(index, 0, std::max(last, 0));
    const Vector2f offset = GetTextOffset(generator, rect);
    const Vector2f& at = generator.m_CursorPositions[size_t(index)];
    return Vector2f(at.x + offset.x, at.y + offset.y);
}

int TextMeshGenerator2::GetCursorIndex(const TextMeshGenerator2& generator, const Rectf& rect, const Vector2f& point)
{
    const Vector2f offset = GetTextOffset(generator, rect);
    const Vector2f p(point.x - offset.x, point.y - offset.y);
    const float h = generator.GetLineHeight();
    const std::vector<Vector2f>& cursors = generator.m_CursorPositions;
    // A binary search works because cursors are ordered by line and, within a line, by x. The line
    // is settled first, then the column.
    int low = 0, high = int(cursors.size()) - 1;
    while (low <= high)
    {
        const int m = (low + high) / 2;
        const Vector2f& e = cursors[size_t(m)];
        if (e.y <= p.y - h)
        {
            low = m + 1;
            continue;
        }
        if (p.y < e.y)
        {
            high = m - 1;
            continue;
        }
        const Vector2f& next = cursors[size_t(std::min(m + 1, int(cursors.size()) - 1))];
        const Vector2f& previous = cursors[size_t(std::max(m - 1, 0))];
        // A neighbour on another line counts as very far away, so a point past the end of a line
        // picks that line's last cursor instead of wrapping to the next.
        const float nextX = next.y != e.y ? 10000.0F : next.x;
        const float previousX = previous.y != e.y ? -10000.0F : previous.x;
        // The boundary is halfway between cursors: with cursors at 0, 10 and 20, x = 14 picks the
        // middle one and x = 16 the last.
        if (p.x > (e.x + nextX) * 0.5F)
            low = m + 1;
        else if (p.x < (e.x + previousX) * 0.5F)
            high = m - 1;
        else
            return m;
    }
    // A point above or left of everything drives high to -1, which becomes the first cursor; one
    // below the last line ends on the last cursor.
    return std::max(high, 0);
}

void TextMeshGenerator2::Destroy(TextMeshGenerator2* generator)
{
    // Generators that differ only in alignment share a hash, so the entry is identified by
    // pointer. The caller has already taken the generator out of s_Cache.
    auto range = s_Index.equal_range(generator->KeyHash());
    for (auto it = range.first; it != range.second; ++it)
        if (it->second == generator)
        {
            s_Index.erase(it);
            break;
        }
    delete generator;
}

void TextMeshGenerator2::GarbageCollect()
{
    const int frame = CurrentFrame();
    // Walks backwards so that erasing an element does not shift those still to be visited.
    for (size_t i = s_Cache.size(); i-- > 0;)
    {
        TextMeshGenerator2* generator = s_Cache[i];
        // A layout last used in frame 10 survives frame 15 and is deleted in frame 16.
        if (frame - generator->m_LastUsedFrame >= kFramesKept)
        {
            s_Cache.erase(s_Cache.begin() + std::ptrdiff_t(i));
            Destroy(generator);
        }
    }
}

void TextMeshGenerator2::FlushAll()
{
    while (!s_Cache.empty())
    {
        // Taken from the back, so removing each one moves no others. Afterwards no reference
        // obtained from Get may be used.
        TextMeshGenerator2* generator = s_Cache.back();
        s_Cache.pop_back();
        Destroy(generator);
    }
    s_Cache.shrink_to_fit();
}

const std::vector<TextMeshGenerator2*>& TextMeshGenerator2::GetCache() { return s_Cache; }
