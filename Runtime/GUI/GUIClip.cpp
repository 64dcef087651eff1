/*
 * Keeps a stack of nested GUI clip rectangles and translates between window coordinates and those
 * of the innermost clip. Begin starts a pass with one huge root entry, Push and Pop nest clips
 * inside it, and End takes the root away. Begin, Push, Pop and SetMatrix finish in Apply, which
 * rewrites the event's mouse data and, on repaint, loads the drawing matrices and the shader's
 * clip rectangle. All of them share one lazily created state without locking.
 */
#include "Runtime/GUI/GUIClip.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Misc/InputEvent.h"
#include "Runtime/Utilities/LogAssert.h"
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace
{
    const char* const kGUIClipFile = "Runtime/GUI/GUIClip.cpp";

    std::unique_ptr<GUIClipState> s_State;
    // Held apart from the state above, so CleanupGUIClip leaves it as it was.
    Rectf s_GUIClipRect;

    // Takes the point at z = 0 and divides by w, so a matrix with perspective works too.
    Vector2f MultiplyPoint2(const Matrix4x4f& m, Vector2f p)
    {
        Vector3f out;
        PerspectiveMultiplyPoint3(m, Vector3f(p.x, p.y, 0), out);
        return Vector2f(out.x, out.y);
    }

    // Half up, negative values too.
    int RoundHalfUp(float v)
    {
        // The conversion to int cuts towards zero, so negative values are first moved down by
        // almost 1. For -1.7, t is -1.2, then about -2.2, giving -2; cutting -1.2 directly would
        // give -1.
        float t = v + 0.5F;
        if (t < 0)
            t -= 0.99999994F;
        return int(t);
    }

    void LoadDrawingTransform(const GUIClipState& s, const GUIClipEntry& top)
    {
        GfxDevice* device = GetGfxDevicePtr();
        RenderManager* renderManager = GetRenderManagerPtr();
        if (device == nullptr || renderManager == nullptr)
            return;
        const Rectf screen = renderManager->GetWindowRect();
        const float w = std::max(top.rect.width, 0.0F), h = std::max(top.rect.height, 0.0F);
        // Snaps the clip to whole pixels. For a clip pushed with resetOffset and a zero
        // renderOffset, the subtraction cancels its position, so its local origin lands in the
        // window's corner.
        const int ix = RoundHalfUp(top.rect.x - top.renderOffset.x), iy = RoundHalfUp(top.rect.y - top.renderOffset.y);
        // These factors cancel against the projection's size below. A clip 200 wide in a window
        // 800 wide gives kx = 0.25; the projection spans 200 units, so one unit covers 0.25 / 200
        // = 1/800 of the viewport, which is one pixel.
        const float kx = float(int(w + 0.5F)) / screen.width, ky = float(int(h + 0.5F)) / screen.height;
        const Vector2f p = MultiplyPoint2(s.matrix, Vector2f(float(ix), float(iy)));
        Matrix4x4f m;
        m.SetScale(Vector3f(kx, ky, 1));
        m.Get(0, 3) = p.x * kx;
        m.Get(1, 3) = p.y * ky;
        // The viewport stays the full window; the clip's edges are enforced through the rectangle
        // passed to the shaders.
        SetGLViewport(*device, screen);
        SetGUIClipRect(s.visibleRect);
        Vector2f o = MultiplyPoint2(s.matrix, Vector2f(-top.scrollOffset.x, -top.scrollOffset.y));
        o.x *= kx;
        o.y *= ky;
        m *= s.matrix;
        const float fw = std::floor(top.rect.width + 0.5F), fh = std::floor(top.rect.height + 0.5F);
        Matrix4x4f projection;
        // Bottom and top are given in swapped order so that y grows downwards, as GUI coordinates
        // do.
        projection.SetOrtho(o.x, o.x + fw, o.y + fh, o.y, -1, 100);
        projection *= m;
        device->SetProjectionMatrix(projection.GetPtr());
        // The whole transform already sits in the projection, so a leftover view matrix would
        // apply a second one.
        device->SetViewMatrix(Matrix4x4f::identity.GetPtr());
    }

    // Reads the top entry and both matrices, so callers must update those first. With an empty
    // stack the event and the state stay untouched.
    void Apply(InputEvent& event, int type)
    {
        GUIClipState& s = GetGUIClipState();
        if (s.stack.empty())
            return;
        const GUIClipEntry& top = s.stack.back();
        // Starts from the stored absolute position, not from the event, which already holds the
        // result of the previous call; otherwise offsets would add up with each Push and Pop.
        const Vector2f mouse = GUIClip::Clip(s.absoluteMousePosition);
        event.mousePosition = { mouse.x, mouse.y };
        const Vector2f pointer = MultiplyPoint2(s.inverseMatrix, s.absoluteMousePosition);
        // Right and bottom edges are excluded, so two adjoining clips never both contain the
        // pointer and an empty clip never does.
        s.enabled = pointer.x >= top.rect.x && pointer.x < top.rect.GetXMax() && pointer.y >= top.rect.y &&
                    pointer.y < top.rect.GetYMax();
        // For a scroll wheel event delta carries the scroll amount, which must not be replaced by
        // mouse movement.
        if (type != InputEvent::kScrollWheel)
        {
            // The clip offsets cancel in the difference, but the matrix does not: at a scale of 2,
            // a move of 10 pixels becomes a delta of 5.
            const Vector2f previous = GUIClip::Clip(s.previousAbsoluteMousePosition);
            event.delta = { mouse.x - previous.x, mouse.y - previous.y };
        }
        // Expressed in the clip's local coordinates: a scroll offset of -30 makes the visible part
        // start at 30.
        s.visibleRect = Rectf(-top.scrollOffset.x, -top.scrollOffset.y, top.rect.width, top.rect.height);
        if (type == InputEvent::kRepaint)
            LoadDrawingTransform(s, top);
    }

    void UnbalancedError(bool pushedMore, int type)
    {
        ErrorStringAt(std::string(pushedMore ? "GUI Error: You are pushing more GUIClips than you are popping."
                                             : "GUI Error: You are popping more GUIClips than you are pushing.") +
                          " Make sure they are balanced (type:" + std::to_string(type) + ")",
                      kGUIClipFile, __LINE__);
    }
}

GUIClipState& GetGUIClipState()
{
    if (s_State == nullptr)
        s_State = std::make_unique<GUIClipState>();
    return *s_State;
}

// References obtained from GetGUIClipState or GetMatrix dangle after this; the next access builds
// a fresh state.
void CleanupGUIClip() { s_State.reset(); }

namespace GUIClip
{
    void Begin(InputEvent& event, int type)
    {
        GUIClipState& s = GetGUIClipState();
        // Both absolute positions are saved before Apply overwrites the event with local values.
        s.absoluteMousePosition = Vector2f(event.mousePosition.x, event.mousePosition.y);
        s.previousAbsoluteMousePosition =
            Vector2f(event.mousePosition.x - event.delta.x, event.mousePosition.y - event.delta.y);
        s.stack.clear();
        s.matrix.SetIdentity();
        s.inverseMatrix.SetIdentity();
        GUIClipEntry root;
        root.rect = Rectf(-10000, -10000, 40000, 40000);
        // The 10000 undoes the root rectangle's origin, so without scrolling a mouse at 50 maps to
        // 50 + 10000 - 10000 = 50.
        root.scrollOffset = Vector2f(s.absoluteGUIScroll.x + 10000, s.absoluteGUIScroll.y + 10000);
        root.globalScrollOffset = s.absoluteGUIScroll;
        s.stack.push_back(root);
        Apply(event, type);
    }

    void End(int type)
    {
        GUIClipState& s = GetGUIClipState();
        const size_t n = s.stack.size();
        if (n != 1 && type != InputEvent::kIgnore && type != InputEvent::kUsed)
            UnbalancedError(n > 1, type);
        // Removes a single entry even when several remain; the next Begin clears the rest.
        if (n > 0)
            s.stack.pop_back();
    }

    // Drops all clips without a balance error. Until the next Begin, Push and Pop only report
    // errors and conversions return zeros.
    void EndThroughException() { GetGUIClipState().stack.clear(); }

    void Push(InputEvent& event, int type, const Rectf& screenRect, Vector2f scrollOffset, Vector2f renderOffset,
              bool resetOffset)
    {
        GUIClipState& s = GetGUIClipState();
        if (s.stack.empty())
        {
            ErrorStringAt("GUIClip pushing empty stack not allowed.", kGUIClipFile, __LINE__);
            return;
        }
        const GUIClipEntry parent = s.stack.back();
        float left = parent.rect.x + parent.scrollOffset.x + screenRect.x;
        float top = parent.rect.y + parent.scrollOffset.y + screenRect.y;
        float right = left + screenRect.width, bottom = top + screenRect.height;
        // Trimming the left or top edge moves the scroll offset by the same amount, so the content
        // stays in place. Under a parent at 0 without scroll, a clip at -20 of width 100 becomes 0
        // to 80 with a scroll of -20.
        if (left < parent.rect.x)
        {
            scrollOffset.x += left - parent.rect.x;
            left = parent.rect.x;
        }
        if (top < parent.rect.y)
        {
            scrollOffset.y += top - parent.rect.y;
            top = parent.rect.y;
        }
        right = std::min(right, parent.rect.GetXMax());
        bottom = std::min(bottom, parent.rect.GetYMax());
        // A clip wholly outside its parent collapses to zero size instead of a negative one.
        if (left >= right)
            right = left;
        if (top >= bottom)
            bottom = top;
        GUIClipEntry entry;
        entry.rect = Rectf(left, top, right - left, bottom - top);
        entry.scrollOffset = scrollOffset;
        entry.globalScrollOffset =
            Vector2f(parent.globalScrollOffset.x + scrollOffset.x, parent.globalScrollOffset.y + scrollOffset.y);
        entry.renderOffset =
            resetOffset ? Vector2f(left + scrollOffset.x + renderOffset.x, top + scrollOffset.y + renderOffset.y)
                        : parent.renderOffset;
        s.stack.push_back(entry);
        Apply(event, type);
    }

    void Pop(InputEvent& event, int type)
    {
        GUIClipState& s = GetGUIClipState();
        // The root entry cannot be popped here; End removes it.
        if (s.stack.size() <= 1)
        {
            ErrorStringAt("Invalid GUIClip stack popping", kGUIClipFile, __LINE__);
            return;
        }
        s.stack.pop_back();
        Apply(event, type);
    }

    // The setters for the mouse position and the enabled flag only store their value; this
    // recomputes the event from the stored position, and overwrites the flag.
    void Reapply(InputEvent& event, int type) { Apply(event, type); }

    void SetMatrix(InputEvent& event, int type, const Matrix4x4f& matrix)
    {
        Matrix4x4f inverse;
        // Inverts before storing anything, so a singular matrix leaves the old matrix and its
        // matching inverse in force.
        if (!matrix.Invert_Full(&inverse))
        {
            ErrorStringAt("Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. Did "
                          "you scale by 0 on Z-axis?",
                          kGUIClipFile, __LINE__);
            return;
        }
        GUIClipState& s = GetGUIClipState();
        s.matrix = matrix;
        s.inverseMatrix = inverse;
        Apply(event, type);
    }

    const Matrix4x4f& GetMatrix() { return GetGUIClipState().matrix; }

    Vector2f Clip(Vector2f absolute)
    {
        const GUIClipState& s = GetGUIClipState();
        if (s.stack.empty())
            return Vector2f();
        const GUIClipEntry& t = s.stack.back();
        const Vector2f q = MultiplyPoint2(s.inverseMatrix, absolute);
        return Vector2f(q.x - t.rect.x - t.scrollOffset.x, q.y - t.rect.y - t.scrollOffset.y);
    }

    Vector2f Unclip(Vector2f local)
    {
        const GUIClipState& s = GetGUIClipState();
        if (s.stack.empty())
            return Vector2f();
        const GUIClipEntry& t = s.stack.back();
        const Vector2f q = MultiplyPoint2(s.matrix, local);
        return Vector2f(q.x + t.rect.x + t.scrollOffset.x, q.y + t.rect.y + t.scrollOffset.y);
    }

    Rectf Clip(const Rectf& absolute)
    {
        const GUIClipState& s = GetGUIClipState();
        if (s.stack.empty())
            return Rectf();
        const GUIClipEntry& t = s.stack.back();
        return Rectf(absolute.x - t.globalScrollOffset.x - t.rect.x, absolute.y - t.globalScrollOffset.y - t.rect.y,
                     absolute.width, absolute.height);
    }

    Rectf Unclip(const Rectf& local)
    {
        const GUIClipState& s = GetGUIClipState();
        if (s.stack.empty())
            return Rectf();
        const GUIClipEntry& t = s.stack.back();
        return Rectf(local.x + t.scrollOffset.x + t.rect.x, local.y + t.scrollOffset.y + t.rect.y, local.width,
                     local.height);
    }

    Rectf GetTopRect()
    {
        const GUIClipState& s = GetGUIClipState();
        return s.stack.empty() ? Rectf() : s.stack.back().rect;
    }

    // As of the last Apply; it is not reset when the stack empties.
    Rectf GetVisibleRect() { return GetGUIClipState().visibleRect; }
    bool GetEnabled() { return GetGUIClipState().enabled; }
    void SetEnabled(bool enabled) { GetGUIClipState().enabled = enabled; }
    Vector2f GetAbsoluteMousePosition() { return GetGUIClipState().absoluteMousePosition; }
    void SetAbsoluteMousePosition(Vector2f position) { GetGUIClipState().absoluteMousePosition = position; }
    // Read only by Begin, so a change in the middle of a pass shows from the next one.
    void SetAbsoluteGUIScroll(Vector2f scroll) { GetGUIClipState().absoluteGUIScroll = scroll; }
}

// Maps the rectangle onto 0.0625 to 0.9375 on both axes. With x = 100 and width = 200, sx is
// 0.004375 and the offset -0.375, so 100 gives 0.0625 and 300 gives 0.9375.
Matrix4x4f CalculateGUIClipTextureMatrix(const Rectf& rect)
{
    Matrix4x4f m;
    m.SetIdentity();
    // Makes the third coordinate 1 whatever the depth of the input point.
    m.Get(2, 2) = 0;
    m.Get(2, 3) = 1;
    // Written as a negated comparison so that a NaN size also lands here.
    if (!(rect.width > 0) || !(rect.height > 0))
    {
        // An infinite scale would put 0 x inf = NaN into the matrix: send every point far outside.
        m.Get(0, 0) = 0;
        m.Get(1, 1) = 0;
        m.Get(0, 3) = -1;
        m.Get(1, 3) = -1;
        return m;
    }
    const float sx = 0.875F / rect.width, sy = 0.875F / rect.height;
    m.Get(0, 0) = sx;
    m.Get(1, 1) = sy;
    m.Get(0, 3) = 0.0625F - rect.x * sx;
    m.Get(1, 3) = 0.0625F - rect.y * sy;
    return m;
}

void SetGUIClipRect(const Rectf& rect)
{
    // Stored ahead of the device check, so GetGUIClipRect answers even without a device.
    s_GUIClipRect = rect;
    GfxDevice* device = GetGfxDevicePtr();
    if (device == nullptr)
        return;
    // Looked up once, on the first call that has a device.
    static const int index = FindBuiltinShaderParam(kBuiltinMatrixParam, "_GUIClipTextureMatrix");
    device->GetBuiltinParamValues().SetExtraMatrix(index, CalculateGUIClipTextureMatrix(rect).GetPtr());
}

Rectf GetGUIClipRect() { return s_GUIClipRect; }
