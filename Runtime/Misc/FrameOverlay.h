#pragma once
#include <string>

class Font;
class Texture2D;
struct ColorRGBAf;

// What the shell draws over the finished frame, as the views the device puts over the GL view lie
// over it: above the GUI and the house ads, below the on-screen keyboard. The shell installs its
// drawer; the helpers draw in the frame's pixels from its top-left corner, inside the drawer only.
// Rectangles and pictures go straight to the device (a texture needs no GUI clip); labels are the
// overlays' own (OverlayDrawing.h). Main thread.
using FrameOverlayDrawer = void (*)();
void SetFrameOverlayDrawer(FrameOverlayDrawer drawer);
// Runs the drawer, if any, with the GUI set up for drawing.
void DrawFrameOverlay();

void FillOverlayRect(float x, float y, float width, float height, const ColorRGBAf& color);
// Alignments as OverlayDrawing.h names them; a null font is the built-in one.
void DrawOverlayLabel(float x, float y, float width, float height, const std::string& text, int alignment,
                      const ColorRGBAf& color, bool wrap = false, Font* font = nullptr);
void DrawOverlayTexture(float x, float y, float width, float height, Texture2D& texture);
