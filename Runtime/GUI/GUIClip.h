#pragma once
#include "math/Matrix4x4.h"
#include "math/Rect.h"
#include "math/Vector2.h"
#include <vector>

struct InputEvent;

// One clip of the stack: its rectangle in absolute screen GUI coordinates (already cut to its
// parent), where a local point p lies at rect origin + scrollOffset + p.
struct GUIClipEntry
{
    Rectf rect;
    Vector2f scrollOffset;
    Vector2f globalScrollOffset; // this entry's and every one below it
    Vector2f renderOffset; // taken from the origin when the repaint places the drawing
};

// The clip stack of the GUI pass under way, the GUI matrix scripts set, and the mouse of the event
// being processed. One for the process, made at engine start; main thread only.
struct GUIClipState
{
    std::vector<GUIClipEntry> stack;
    Matrix4x4f matrix;
    Matrix4x4f inverseMatrix; // the inverse of matrix once a pass has begun
    Vector2f absoluteMousePosition;
    Vector2f previousAbsoluteMousePosition;
    Vector2f absoluteGUIScroll; // applied to the root of the next pass
    Rectf visibleRect; // the top entry's visible area in its own coordinates
    bool enabled = false; // the pointer lies inside the top rectangle, or a script said so
};

// Made on first use; engine clean-up frees it.
GUIClipState& GetGUIClipState();
void CleanupGUIClip();

// Every operation that takes an event rewrites its mouse position and delta into the coordinates of
// the new top entry; type is the event's type as the GUI sees it. Misuse is logged, never fatal.
namespace GUIClip
{
    void Begin(InputEvent& event, int type);
    void End(int type);
    void EndThroughException();
    void Push(InputEvent& event, int type, const Rectf& screenRect, Vector2f scrollOffset, Vector2f renderOffset,
              bool resetOffset);
    void Pop(InputEvent& event, int type);
    void Reapply(InputEvent& event, int type);
    void SetMatrix(InputEvent& event, int type, const Matrix4x4f& matrix);
    const Matrix4x4f& GetMatrix();

    // Conversions through the top entry; zeros with an empty stack. The point forms go through the
    // GUI matrix, the rectangle forms do not.
    Vector2f Clip(Vector2f absolute);
    Vector2f Unclip(Vector2f local);
    Rectf Clip(const Rectf& absolute);
    Rectf Unclip(const Rectf& local);

    Rectf GetTopRect();
    Rectf GetVisibleRect();
    bool GetEnabled();
    void SetEnabled(bool enabled);
    Vector2f GetAbsoluteMousePosition();
    void SetAbsoluteMousePosition(Vector2f position);
    void SetAbsoluteGUIScroll(Vector2f scroll);
}

// The clip-texture matrix of a rectangle: a point inside it maps to 0.0625 ... 0.9375 of the clip
// texture, whose border fades the edges. A rectangle with no area maps every point outside the
// texture, so nothing draws.
Matrix4x4f CalculateGUIClipTextureMatrix(const Rectf& rect);
// Remembers the rectangle and gives its matrix to the device's "_GUIClipTextureMatrix".
void SetGUIClipRect(const Rectf& rect);
Rectf GetGUIClipRect();
