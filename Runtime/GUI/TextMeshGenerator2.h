#pragma once
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/GUI/TextUtil.h"
#include "math/Rect.h"
#include "math/Vector2.h"
#include <vector>

class ChannelAssigns;
class Font;
class Mesh;

// One string laid out for the immediate-mode GUI into a mesh of glyph quads (y down, one unit per
// pixel, relative to the anchor point) and a table of cursor positions, kept in a process-wide cache
// keyed by everything that shapes the layout. A layout neither asked for nor drawn for 6 frames is
// dropped by the player loop. Main thread.
class TextMeshGenerator2
{
public:
    // The longest text laid out whole: its quads and the end position need 16-bit vertex indices.
    static constexpr int kMaxCharacters = 16382;
    // Asked for, this alignment matches a cached layout of any alignment; it makes an upper-left one.
    static constexpr int kAnyAlignment = 9;

    // The cached layout of the text, made on a miss; a null font is the built-in "Arial.ttf".
    static TextMeshGenerator2& Get(const UTF16String& text, Font* font, int alignment, float wrapWidth, float tabSize,
                                   int fontSize, int fontStyle);
    static void Render(TextMeshGenerator2& generator, const ChannelAssigns& channels);
    // Where the anchor point goes for the rectangle; (0, 0) for an alignment outside 0-8.
    static Vector2f GetTextOffset(const TextMeshGenerator2& generator, const Rectf& rect);
    static Vector2f GetCursorPosition(const TextMeshGenerator2& generator, const Rectf& rect, int index);
    static int GetCursorIndex(const TextMeshGenerator2& generator, const Rectf& rect, const Vector2f& point);
    static void GarbageCollect();
    static void FlushAll();
    // The cached layouts in creation order, for the GUI's diagnostics and tests.
    static const std::vector<TextMeshGenerator2*>& GetCache();

    const UTF16String& GetTextString() const { return m_Text; }
    Font* GetFont() const;
    int GetAlignment() const { return m_Alignment; }
    float GetWrapWidth() const { return m_WrapWidth; }
    float GetTabSize() const { return m_TabSize; }
    int GetFontSize() const { return m_FontSize; }
    int GetFontStyle() const { return m_FontStyle; }
    const Rectf& GetExtent() const { return m_Extent; }
    const std::vector<Vector2f>& GetCursorPositions() const { return m_CursorPositions; }
    Mesh* GetMesh() const;
    int GetLastUsedFrame() const { return m_LastUsedFrame; }

private:
    TextMeshGenerator2(const UTF16String& text, Font* font, int alignment, float wrapWidth, float tabSize, int fontSize,
                       int fontStyle);
    ~TextMeshGenerator2();
    TextMeshGenerator2(const TextMeshGenerator2&) = delete;
    TextMeshGenerator2& operator=(const TextMeshGenerator2&) = delete;

    void Generate();
    float GetLineHeight() const;
    size_t KeyHash() const;
    static size_t KeyHash(const UTF16String& text, int fontID, float wrapWidth, float tabSize, int fontSize,
                          int fontStyle);
    static void Destroy(TextMeshGenerator2* generator);

    float m_WrapWidth;
    int m_Alignment;
    float m_TabSize;
    PPtr<Font> m_Font;
    int m_FontSize;
    int m_FontStyle;
    Rectf m_Extent;
    UTF16String m_Text;
    PPtr<Mesh> m_Mesh;
    std::vector<Vector2f> m_CursorPositions;
    int m_LastUsedFrame = 0;
};
