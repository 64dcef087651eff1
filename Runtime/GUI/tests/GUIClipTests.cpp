/*
 * Exercises the clip stack through its numbers alone, with no device. A pass opens with Begin,
 * which makes the root entry; Push adds entries given in the parent's local coordinates, Pop takes
 * them off and End removes the root. The same event goes through these calls, and its mouse
 * position is rewritten at each step to suit the top entry. The stack, the GUI matrix and the
 * absolute scroll are global, so the fixture resets the scroll before a test and empties the stack
 * after it. The last two tests cover the texture matrix, which needs no stack.
 */
#include "Runtime/GUI/GUIClip.h"
#include "Runtime/Misc/InputEvent.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <cmath>
#include <gtest/gtest.h>

namespace
{
    InputEvent MouseAt(float x, float y, float dx = 0, float dy = 0, int type = InputEvent::kMouseDown)
    {
        InputEvent e;
        e.type = type;
        e.mousePosition = { x, y };
        e.delta = { dx, dy };
        return e;
    }

    void ExpectPoint(Vector2f expected, Vector2f actual)
    {
        EXPECT_FLOAT_EQ(expected.x, actual.x);
        EXPECT_FLOAT_EQ(expected.y, actual.y);
    }

    void ExpectRect(const Rectf& expected, const Rectf& actual)
    {
        EXPECT_FLOAT_EQ(expected.x, actual.x);
        EXPECT_FLOAT_EQ(expected.y, actual.y);
        EXPECT_FLOAT_EQ(expected.width, actual.width);
        EXPECT_FLOAT_EQ(expected.height, actual.height);
    }

    class GUIClipTest : public ::testing::Test
    {
    protected:
        void SetUp() override { GUIClip::SetAbsoluteGUIScroll(Vector2f()); }
        // Several tests end with entries still pushed; this empties the stack so that the next
        // Begin starts afresh.
        void TearDown() override { GUIClip::EndThroughException(); }
    };
}

TEST_F(GUIClipTest, TheRootOfAnUnscrolledPassIsTheScreen)
{
    InputEvent e = MouseAt(30, 40, 3, 4);
    GUIClip::Begin(e, e.type);
    EXPECT_FLOAT_EQ(30, e.mousePosition.x);
    EXPECT_FLOAT_EQ(40, e.mousePosition.y);
    EXPECT_FLOAT_EQ(3, e.delta.x);
    EXPECT_TRUE(GUIClip::GetEnabled());
    ExpectPoint(Vector2f(7, 8), GUIClip::Clip(Vector2f(7, 8)));
    // The root reaches from -10000 to 30000 on both axes, far past the screen, and its corner at
    // -10000 does not shift coordinates: (7, 8) above came back unchanged.
    ExpectRect(Rectf(-10000, -10000, 40000, 40000), GUIClip::GetTopRect());
    ExpectRect(Rectf(-10000, -10000, 40000, 40000), GUIClip::GetVisibleRect());
}

TEST_F(GUIClipTest, PushAndPopMoveTheMouseIntoTheTopEntryAndBack)
{
    InputEvent e = MouseAt(130, 150, 10, 10);
    GUIClip::Begin(e, e.type);
    GUIClip::Push(e, e.type, Rectf(100, 100, 50, 80), Vector2f(5, 0), Vector2f(), false);
    ExpectRect(Rectf(100, 100, 50, 80), GUIClip::GetTopRect());
    EXPECT_FLOAT_EQ(25, e.mousePosition.x); // 130 - 100 - 5
    EXPECT_FLOAT_EQ(50, e.mousePosition.y);
    EXPECT_FLOAT_EQ(10, e.delta.x);
    // The pointer at (130, 150) lies inside 100 to 150 by 100 to 180.
    EXPECT_TRUE(GUIClip::GetEnabled());
    // In local coordinates the visible part starts at the negated scroll, here -5.
    ExpectRect(Rectf(-5, 0, 50, 80), GUIClip::GetVisibleRect());
    // A child given in the parent's local coordinates.
    GUIClip::Push(e, e.type, Rectf(10, 10, 10, 10), Vector2f(), Vector2f(), false);
    // The parent's origin and scroll are both added: 100 + 5 + 10 = 115 across and 100 + 0 + 10 =
    // 110 down. The child ends at x 125, so the pointer at 130 is outside it.
    ExpectRect(Rectf(115, 110, 10, 10), GUIClip::GetTopRect());
    EXPECT_FALSE(GUIClip::GetEnabled());
    GUIClip::Pop(e, e.type);
    GUIClip::Pop(e, e.type);
    // Popping both entries must undo the offsets and the scroll exactly, or controls drawn after a
    // group would see a shifted pointer.
    EXPECT_FLOAT_EQ(130, e.mousePosition.x);
    EXPECT_FLOAT_EQ(150, e.mousePosition.y);
    GUIClip::End(e.type);
    EXPECT_TRUE(GetGUIClipState().stack.empty());
}

TEST_F(GUIClipTest, ARectangleStartingOutsideItsParentIsCutAndItsContentStaysPut)
{
    InputEvent e = MouseAt(0, 0);
    GUIClip::Begin(e, e.type);
    GUIClip::Push(e, e.type, Rectf(100, 100, 100, 100), Vector2f(), Vector2f(), false);
    GUIClip::Push(e, e.type, Rectf(-20, -30, 50, 50), Vector2f(), Vector2f(), false);
    // On the screen the child would span 80 to 130 by 70 to 120. Cut to the parent's corner at
    // (100, 100), it keeps 30 by 20.
    ExpectRect(Rectf(100, 100, 30, 20), GUIClip::GetTopRect());
    const GUIClipEntry& top = GetGUIClipState().stack.back();
    // The amount cut off the left and top goes into the scroll, which is what keeps the content in
    // place.
    ExpectPoint(Vector2f(-20, -30), top.scrollOffset);
    // Local (0, 0) still sits where the uncut rectangle began.
    ExpectPoint(Vector2f(80, 70), GUIClip::Unclip(Vector2f(0, 0)));
    // Entirely outside: no area, and the pointer is never inside.
    GUIClip::Push(e, e.type, Rectf(500, 500, 10, 10), Vector2f(), Vector2f(), false);
    EXPECT_FLOAT_EQ(0, GUIClip::GetTopRect().width);
    EXPECT_FLOAT_EQ(0, GUIClip::GetTopRect().height);
    EXPECT_FALSE(GUIClip::GetEnabled());
}

TEST_F(GUIClipTest, ConversionsGoThroughTheGUIMatrixScaledByTwo)
{
    InputEvent e = MouseAt(100, 60);
    GUIClip::Begin(e, e.type);
    Matrix4x4f scale;
    scale.SetScale(Vector3f(2, 2, 1));
    GUIClip::SetMatrix(e, e.type, scale);
    ExpectPoint(Vector2f(50, 50), GUIClip::Clip(Vector2f(100, 100)));
    ExpectPoint(Vector2f(100, 100), GUIClip::Unclip(Vector2f(50, 50)));
    // Setting the matrix converts the event's mouse position at once: (100, 60) halves to (50,
    // 30).
    EXPECT_FLOAT_EQ(50, e.mousePosition.x);
    EXPECT_FLOAT_EQ(30, e.mousePosition.y);
    // Inside a pushed entry Clip takes the matrix off before the entry's offset and Unclip puts it on
    // before adding the offset, so the two meet only under the identity.
    GUIClip::Push(e, e.type, Rectf(20, 10, 100, 100), Vector2f(), Vector2f(), false);
    // 100 / 2 - 20 = 30 and 100 / 2 - 10 = 40.
    ExpectPoint(Vector2f(30, 40), GUIClip::Clip(Vector2f(100, 100)));
    // 30 * 2 + 20 = 80 and 40 * 2 + 10 = 90, so this does not return the (100, 100) that Clip
    // started from.
    ExpectPoint(Vector2f(80, 90), GUIClip::Unclip(Vector2f(30, 40)));
    // The rectangle forms take no matrix: Clip goes by the global scroll, Unclip by the own scroll.
    ExpectRect(Rectf(60, 70, 5, 6), GUIClip::Clip(Rectf(80, 80, 5, 6)));
    // Only the entry's origin is added, 80 + 20 and 80 + 10; the size stays as given despite the
    // doubling matrix.
    ExpectRect(Rectf(100, 90, 5, 6), GUIClip::Unclip(Rectf(80, 80, 5, 6)));
}

TEST_F(GUIClipTest, TheAbsoluteScrollMovesTheRootOfTheNextPass)
{
    // Has to come before Begin, which builds the root entry from it.
    GUIClip::SetAbsoluteGUIScroll(Vector2f(15, 25));
    InputEvent e = MouseAt(100, 100);
    GUIClip::Begin(e, e.type);
    // 100 - 15 = 85 across and 100 - 25 = 75 down.
    EXPECT_FLOAT_EQ(85, e.mousePosition.x);
    EXPECT_FLOAT_EQ(75, e.mousePosition.y);
    // A child's global scroll sums the absolute scroll and its own.
    GUIClip::Push(e, e.type, Rectf(0, 0, 50, 50), Vector2f(2, 3), Vector2f(), false);
    ExpectPoint(Vector2f(17, 28), GetGUIClipState().stack.back().globalScrollOffset);
}

// A wheel event carries the wheel's amount in its delta and not a pointer movement, so changing
// entries must leave it alone.
TEST_F(GUIClipTest, AScrollWheelKeepsItsDeltaThroughPushAndPop)
{
    InputEvent e = MouseAt(50, 50, 0, 3, InputEvent::kScrollWheel);
    GUIClip::Begin(e, e.type);
    GUIClip::Push(e, e.type, Rectf(10, 10, 100, 100), Vector2f(), Vector2f(), false);
    GUIClip::Pop(e, e.type);
    EXPECT_FLOAT_EQ(0, e.delta.x);
    EXPECT_FLOAT_EQ(3, e.delta.y);
}

TEST_F(GUIClipTest, TheResetFlagStartsANewRenderOffset)
{
    InputEvent e = MouseAt(0, 0);
    GUIClip::Begin(e, e.type);
    GUIClip::Push(e, e.type, Rectf(10, 20, 100, 100), Vector2f(1, 2), Vector2f(3, 4), true);
    // With the flag set, the offset is the sum of position, scroll and the given render offset: 10
    // + 1 + 3 = 14 and 20 + 2 + 4 = 26.
    ExpectPoint(Vector2f(14, 26), GetGUIClipState().stack.back().renderOffset);
    GUIClip::Push(e, e.type, Rectf(5, 5, 10, 10), Vector2f(), Vector2f(7, 7), false);
    // Without the flag the entry inherits its parent's offset; its own position (5, 5) and the (7,
    // 7) passed in have no effect.
    ExpectPoint(Vector2f(14, 26), GetGUIClipState().stack.back().renderOffset);
}

TEST_F(GUIClipTest, MisuseIsLoggedAndLeavesTheStackConsistent)
{
    struct Case
    {
        const char* what;
        int pushes;
        bool begin;
        int type;
        const char* message; // null: nothing logged
    };
    // The number closing each message is the event type passed to End. A used or ignored event may
    // end unbalanced without a message, as the last two cases show with two clips still pushed.
    const Case cases[] = {
        { "balanced", 0, true, InputEvent::kRepaint, nullptr },
        { "pushed more", 1, true, InputEvent::kMouseDown,
          "GUI Error: You are pushing more GUIClips than you are popping. Make sure they are balanced (type:0)" },
        { "popped more", 0, false, InputEvent::kLayout,
          "GUI Error: You are popping more GUIClips than you are pushing. Make sure they are balanced (type:8)" },
        { "used", 2, true, InputEvent::kUsed, nullptr },
        { "ignored", 2, true, InputEvent::kIgnore, nullptr },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case needs an empty stack, because the one before may have left entries: "used"
        // begins with three and End takes off one.
        GUIClip::EndThroughException();
        InputEvent e = MouseAt(0, 0);
        if (c.begin)
            GUIClip::Begin(e, e.type);
        for (int i = 0; i < c.pushes; ++i)
            GUIClip::Push(e, e.type, Rectf(0, 0, 10, 10), Vector2f(), Vector2f(), false);
        const size_t before = GetGUIClipState().stack.size();
        // Capturing starts after the pushes, so the count covers End alone.
        LogCapture log;
        GUIClip::End(c.type);
        if (c.message == nullptr)
            EXPECT_EQ(0U, log.Count());
        else
        {
            // An assertion that stops the test, since the next line reads the first entry.
            ASSERT_EQ(1U, log.Count());
            EXPECT_EQ(c.message, log.Entries()[0].message);
        }
        // The top entry goes whatever was logged.
        EXPECT_EQ(before == 0 ? 0 : before - 1, GetGUIClipState().stack.size());
    }

    LogCapture log;
    InputEvent e = MouseAt(0, 0);
    GUIClip::EndThroughException();
    // With no root from Begin, a push is refused and the stack stays empty; the conversions then
    // give zeros and not their input.
    GUIClip::Push(e, e.type, Rectf(0, 0, 10, 10), Vector2f(), Vector2f(), false);
    EXPECT_TRUE(log.Contains("GUIClip pushing empty stack not allowed."));
    EXPECT_TRUE(GetGUIClipState().stack.empty());
    ExpectPoint(Vector2f(), GUIClip::Clip(Vector2f(5, 5)));
    ExpectRect(Rectf(), GUIClip::Unclip(Rectf(5, 5, 5, 5)));
    GUIClip::Begin(e, e.type);
    // The root is the sole entry here, and Pop must leave it for End to remove.
    GUIClip::Pop(e, e.type);
    EXPECT_TRUE(log.Contains("Invalid GUIClip stack popping"));
    EXPECT_EQ(1U, GetGUIClipState().stack.size());
}

TEST_F(GUIClipTest, ASingularMatrixIsRefusedAndThePreviousOneStays)
{
    InputEvent e = MouseAt(40, 40);
    GUIClip::Begin(e, e.type);
    Matrix4x4f scale;
    scale.SetScale(Vector3f(2, 2, 1));
    GUIClip::SetMatrix(e, e.type, scale);
    Matrix4x4f flat;
    // A zero z scale makes the matrix impossible to invert, even though x and y alone would still
    // convert.
    flat.SetScale(Vector3f(1, 1, 0));
    LogCapture log;
    GUIClip::SetMatrix(e, e.type, flat);
    EXPECT_TRUE(log.Contains("Ignoring invalid matrix assinged to GUI.matrix"));
    EXPECT_TRUE(CompareApproximately(scale, GUIClip::GetMatrix(), 1e-6F));
    // 40 / 2 = 20: the inverse used for conversions is still that of the earlier scale, not just
    // the matrix GetMatrix returns.
    ExpectPoint(Vector2f(20, 20), GUIClip::Clip(Vector2f(40, 40)));
}

TEST(GUIClipTextureMatrix, ARectangleMapsOntoTheInnerPartOfTheClipTexture)
{
    const Rectf r(100, 50, 200, 400);
    const Matrix4x4f m = CalculateGUIClipTextureMatrix(r);
    const Vector3f topLeft = m.MultiplyPoint3(Vector3f(100, 50, 7));
    const Vector3f bottomRight = m.MultiplyPoint3(Vector3f(300, 450, 7));
    // The rectangle maps to the span from 1/16 to 15/16, leaving a border of 1/16 on each side.
    // Across, 200 units cover 0.875, and down, 400 units cover the same.
    EXPECT_FLOAT_EQ(0.0625F, topLeft.x);
    EXPECT_FLOAT_EQ(0.0625F, topLeft.y);
    // The z of the point, 7 here, comes out as 1.
    EXPECT_FLOAT_EQ(1, topLeft.z);
    EXPECT_FLOAT_EQ(0.9375F, bottomRight.x);
    EXPECT_FLOAT_EQ(0.9375F, bottomRight.y);
}

TEST(GUIClipTextureMatrix, ARectangleWithoutAreaSendsEveryPointOutsideWithoutNaN)
{
    // No width, a negative height and no size at all: scaling by the inverse of such a size would
    // give infinities or a flipped range.
    for (const Rectf& r : { Rectf(10, 10, 0, 50), Rectf(10, 10, 50, -3), Rectf(0, 0, 0, 0) })
    {
        const Matrix4x4f m = CalculateGUIClipTextureMatrix(r);
        for (int i = 0; i < 16; ++i)
            EXPECT_TRUE(std::isfinite(m[i]));
        // The first point is the corner of two of the rectangles, the second is far away, and the
        // third lies within the 50-unit side of those two, where one coordinate alone could look
        // inside.
        for (const Vector3f& p : { Vector3f(10, 10, 0), Vector3f(-1e6F, 1e6F, 0), Vector3f(35, 35, 0) })
        {
            const Vector3f uv = m.MultiplyPoint3(p);
            // One coordinate outside 0 to 1 is enough to put the point off the texture. A NaN
            // would fail here as well, since its comparisons are all false.
            EXPECT_TRUE(uv.x < 0 || uv.x > 1 || uv.y < 0 || uv.y > 1);
        }
    }
}
