#pragma once
#include "Runtime/GUI/GUIDrawingState.h"
#include "math/Rect.h"
#include <string>

class Font;

// What the system lays over the GL view (the on-screen keyboard, the ads' views) as the frame draws
// it: flat tinted rectangles and labels in the screen's pixels, over the finished frame and above
// the GUI. Main thread only.

// Text alignments of GUIStyle.
const int kUpperLeft = 0, kMiddleLeft = 3, kMiddleCenter = 4;

ColorRGBAf Opaque(const float (&color)[3]);
void Fill(const Rectf& rect, const float (&color)[3]);
// A null font is the built-in one.
void Label(const Rectf& rect, const std::string& text, int alignment, const ColorRGBAf& color, bool wrap = false,
           Font* font = nullptr);

// Draws in the GUI's repaint pass with plain white colours, enabled, for its lifetime; the GUI's
// state is restored after it.
class OverlayDrawing
{
public:
    OverlayDrawing();
    ~OverlayDrawing();
    OverlayDrawing(const OverlayDrawing&) = delete;
    OverlayDrawing& operator=(const OverlayDrawing&) = delete;

private:
    GUIColors m_Colors;
    bool m_Enabled;
};
