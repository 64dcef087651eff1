#pragma once
#include "math/Color.h"
#include "math/Rect.h"
#include "math/Vector2.h"
#include <cstdint>
#include <string>

class Font;
class Texture;
class TextMeshGenerator2;
class UTF16String;

// The values of a managed GUIStyle, in the order and widths its cache record declares them, so one
// copies into the other whole. References are instance IDs (0 none), resolved at each use.
struct GUIStyleValues
{
    struct State
    {
        int32_t background;
        ColorRGBAf textColor;
    };
    struct Offset
    {
        int32_t left, right, top, bottom;
    };

    enum ImagePosition
    {
        kImageLeft = 0,
        kImageAbove = 1,
        kImageOnly = 2,
        kTextOnly = 3
    };
    enum Clipping
    {
        kOverflow = 0,
        kClip = 1
    };

    // Normal, hover, active, focused, then their "on" forms.
    State states[8];
    Offset border, margin, padding, overflow;
    int32_t font;
    int32_t alignment; // TextAnchor: column and row of 3 by 3
    int32_t wordWrap;
    int32_t clipping;
    int32_t imagePosition;
    Vector2f contentOffset;
    Vector2f clipOffset;
    float fixedWidth, fixedHeight; // 0 is none
    int32_t fontSize; // 0 is the font's own
    int32_t fontStyle;
};

// The native cache of one managed style, through which every control draws and measures. Drawing
// happens in a repaint, inside the clip stack's transform; measuring at any time. Text is UTF-8,
// laid out once per key by the GUI's cache of text layouts, so what is measured is what is drawn.
// Main thread only.
class GUIStyle
{
public:
    GUIStyle();

    GUIStyleValues& GetValues() { return m_Values; }
    const GUIStyleValues& GetValues() const { return m_Values; }

    // The index into the states of the state drawn for these flags: one other than normal only when
    // it has a background.
    int GetStateForDraw(bool hover, bool active, bool on, bool keyboardFocus) const;
    void Draw(Rectf rect, const std::string& text, Texture* image, bool hover, bool active, bool on,
              bool keyboardFocus) const;
    Vector2f CalcSize(const std::string& text, Texture* image) const;
    float CalcHeight(const std::string& text, Texture* image, float width) const;
    void CalcMinMaxWidth(const std::string& text, Texture* image, float& minimum, float& maximum) const;
    float GetLineHeight() const;
    // Where the cursor before the code unit at the index stands (its top left), and the index of the
    // cursor nearest a point, both in the rectangle's coordinates with the content and clip offsets
    // applied; (0, 0) and 0 when the style lays out no text.
    Vector2f GetCursorPixelPosition(const Rectf& rect, const std::string& text, Texture* image, int index) const;
    int GetCursorStringIndex(const Rectf& rect, const std::string& text, Texture* image, const Vector2f& point) const;
    // A one-pixel cursor a line high at the index; nothing while the GUI is disabled.
    void DrawCursor(const Rectf& rect, const std::string& text, Texture* image, int index,
                    const ColorRGBAf& cursorColor) const;
    // As Draw, with the selection from first to last (a cursor where they meet) under the text while
    // the control has the keyboard; a composition is underlined and its end takes the cursor.
    void DrawWithTextSelection(Rectf rect, const std::string& text, Texture* image, bool hover, bool active, bool on,
                               bool keyboardFocus, bool composition, int first, int last, const ColorRGBAf& cursorColor,
                               const ColorRGBAf& selectionColor) const;
    // The style's font, else the default font, else the built-in one; null when none loads.
    Font* GetCurrentFont() const;

private:
    bool HasBackground(int state) const;
    bool HasOwnFont() const;
    // The layout of the text for the rectangle: wrapping styles wrap at the width of the content
    // rectangle that the rectangle's padding and an image on the left leave. Null for an image-only
    // wrapping style.
    TextMeshGenerator2* GetGenerator(const Rectf& rect, const UTF16String& text, Texture* image) const;
    // Without wrapping, whatever the style says.
    TextMeshGenerator2& GetUnwrappedGenerator(const UTF16String& text) const;
    void DrawBackground(const Rectf& rect, int state) const;
    void DrawContent(const Rectf& rect, const UTF16String& text, Texture* image, int state) const;
    void DrawText(const Rectf& rect, TextMeshGenerator2& generator, const ColorRGBAf& color) const;
    Vector2f CursorPixelPosition(const Rectf& rect, const UTF16String& text, Texture* image, int index) const;
    // Runs the draws with the clip rectangle narrowed to the content when the style clips.
    template<class Draws>
    void WithContentClip(const Rectf& rect, Draws draws) const;
    void DrawTextSelection(const Rectf& rect, const UTF16String& text, Texture* image, int first, int last,
                           const ColorRGBAf& cursorColor, const ColorRGBAf& selectionColor) const;
    void DrawTextUnderline(const Rectf& rect, const UTF16String& text, Texture* image, int first, int last,
                           int state) const;

    GUIStyleValues m_Values;
};

// Draws the texture over the rectangle with the material's first subshader, tinted, its edges kept
// at their size by the insets (in texels) and the middle stretched; points are GUI coordinates.
void DrawGUITextureSliced(const Rectf& rect, Texture& texture, int left, int right, int top, int bottom,
                          const ColorRGBAf& color);
