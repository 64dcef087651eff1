#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/GUI/GUIDrawingState.h"
#include "Runtime/GUI/GUIStyle.h"
#include "Runtime/GUI/TextMeshGenerator2.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <gtest/gtest.h>

namespace
{
    enum State
    {
        kNormal,
        kHover,
        kActive,
        kFocused,
        kOnNormal,
        kOnHover,
        kOnActive,
        kOnFocused
    };

    // A style whose listed states have a background: a live texture; the others have none.
    class GUIStyleStateTest : public ::testing::Test
    {
    protected:
        void TearDown() override
        {
            SetGUIEnabled(true);
            for (Texture2D* texture : m_Textures)
                Object::DestroyAndUnregister(texture);
        }

        GUIStyle StyleWith(std::initializer_list<State> backgrounds)
        {
            GUIStyle style;
            for (State state : backgrounds)
            {
                Texture2D* texture = ProduceTyped<Texture2D>();
                m_Textures.push_back(texture);
                style.GetValues().states[state].background = texture->GetInstanceID();
            }
            return style;
        }

        std::vector<Texture2D*> m_Textures;
    };
}

// A state other than normal is drawn only when it has a background; normal is the last resort.
TEST_F(GUIStyleStateTest, TheDrawnStateFollowsTheFlagsAndTheBackgrounds)
{
    struct Case
    {
        const char* what;
        std::initializer_list<State> backgrounds;
        bool hover, active, on, focus, enabled;
        int expected;
    } cases[] = {
        { "hover without a background", { kNormal, kActive }, true, false, false, false, true, kNormal },
        { "hover", { kHover }, true, false, false, false, true, kHover },
        { "active needs hover too", { kHover, kActive }, false, true, false, false, true, kNormal },
        { "active", { kHover, kActive }, true, true, false, false, true, kActive },
        { "focus borrows hover", { kHover }, false, false, false, true, true, kHover },
        { "focus", { kHover, kFocused }, true, false, false, true, true, kFocused },
        { "active beats focus", { kActive, kFocused }, true, true, false, true, true, kActive },
        { "disabled draws normal", { kHover, kActive }, true, true, false, false, false, kNormal },
        { "on", { kOnNormal }, false, false, true, false, true, kOnNormal },
        { "on hover", { kOnNormal, kOnHover }, true, false, true, false, true, kOnHover },
        { "on without backgrounds", { kHover }, true, false, true, false, true, kNormal },
        { "disabled on", { kOnNormal, kOnHover, kOnActive, kOnFocused }, true, true, true, true, false, kOnNormal },
    };
    for (const Case& c : cases)
    {
        GUIStyle style = StyleWith(c.backgrounds);
        SetGUIEnabled(c.enabled);
        EXPECT_EQ(c.expected, style.GetStateForDraw(c.hover, c.active, c.on, c.focus)) << c.what;
    }
}

TEST_F(GUIStyleStateTest, ABackgroundWhoseTextureIsGoneCountsAsNone)
{
    GUIStyle style = StyleWith({ kHover });
    Object::DestroyAndUnregister(m_Textures.back());
    m_Textures.pop_back();
    EXPECT_EQ(kNormal, style.GetStateForDraw(true, false, false, false));
}

TEST_F(GUIStyleStateTest, ANewStyleHasBlackTextAndNoBackgrounds)
{
    GUIStyle style;
    for (const GUIStyleValues::State& state : style.GetValues().states)
    {
        EXPECT_EQ(0, state.background);
        EXPECT_EQ(0.0f, state.textColor.r);
        EXPECT_EQ(0.0f, state.textColor.g);
        EXPECT_EQ(0.0f, state.textColor.b);
        EXPECT_EQ(1.0f, state.textColor.a);
    }
}

namespace
{
    // A style over a font of glyphs 'a' 10 wide and 'b' 11, a space of 4 and lines 12 apart, with
    // padding 3 left, 5 right, 2 top and 1 bottom.
    class GUIStyleMeasureTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            m_Font = ProduceTyped<Font>();
            m_Font->Reset();
            m_Font->SetGridFont(false);
            m_Font->SetLineSpacing(12);
            for (const auto& [c, width] : { std::pair<uint32_t, float> { ' ', 4 }, { 'a', 10 }, { 'b', 11 } })
            {
                CharacterInfo info;
                info.index = c;
                info.width = width;
                info.vert = c == ' ' ? Rectf() : Rectf(0, 0, width, -10);
                m_Font->GetCharacterRects().push_back(info);
            }
            m_Font->AwakeAfterLoad(kAwakeDefault);
            m_Style.GetValues().font = m_Font->GetInstanceID();
            m_Style.GetValues().padding = { 3, 5, 2, 1 };
        }

        void TearDown() override
        {
            TextMeshGenerator2::FlushAll();
            Object::DestroyAndUnregister(m_Font);
        }

        Font* m_Font = nullptr;
        GUIStyle m_Style;
    };
}

// Sizes come from the cached layouts the style draws with: measuring again lays nothing out anew.
TEST_F(GUIStyleMeasureTest, SizesAreThoseOfTheCachedLayoutsTheStyleDrawsWith)
{
    struct Case
    {
        const char* text;
        bool wrap;
        Vector2f size;
        float heightAt30;
        float minimum, maximum;
    } cases[] = {
        // "ab ab": 10 + 11 + 4 + 10 + 11; wrapping at 30 - 8 = 22 puts each "ab" on a line.
        { "ab ab", false, { 46 + 8, 12 + 3 }, 12 + 3, 46 + 8, 46 + 8 },
        { "ab ab", true, { 46 + 8, 12 + 3 }, 24 + 3, 32 + 8, 46 + 8 },
        { "ab\nb", true, { 21 + 8, 24 + 3 }, 24 + 3, 21 + 8, 21 + 8 },
        { "", true, { 8, 12 + 3 }, 3, 8, 8 },
    };
    for (const Case& c : cases)
    {
        m_Style.GetValues().wordWrap = c.wrap ? 1 : 0;
        const Vector2f size = m_Style.CalcSize(c.text, nullptr);
        EXPECT_EQ(size.x, c.size.x) << c.text << (c.wrap ? ", wrapping" : "");
        EXPECT_EQ(size.y, c.size.y) << c.text << (c.wrap ? ", wrapping" : "");
        EXPECT_EQ(m_Style.CalcHeight(c.text, nullptr, 30), c.heightAt30) << c.text;
        float minimum = 0, maximum = 0;
        m_Style.CalcMinMaxWidth(c.text, nullptr, minimum, maximum);
        EXPECT_EQ(minimum, c.minimum) << c.text;
        EXPECT_EQ(maximum, c.maximum) << c.text;
        const size_t layouts = TextMeshGenerator2::GetCache().size();
        m_Style.CalcSize(c.text, nullptr);
        m_Style.CalcHeight(c.text, nullptr, 30);
        EXPECT_EQ(TextMeshGenerator2::GetCache().size(), layouts) << c.text << ": measured again from the cache";
    }
    bool wrapped = false;
    for (const TextMeshGenerator2* layout : TextMeshGenerator2::GetCache())
        wrapped = wrapped || (layout->GetWrapWidth() == 22 && layout->GetFont() == m_Font);
    EXPECT_TRUE(wrapped) << "a wrapping style wraps at the content's width";
}

// Cursor positions are the layout's, past the padding and the content and clip offsets, and the
// string index of a point is the nearest cursor's, on the same line.
TEST_F(GUIStyleMeasureTest, CursorPositionsAndIndicesFollowTheLayoutAndTheOffsets)
{
    const Rectf rect(10, 20, 30, 50);
    struct Case
    {
        bool wrap;
        float offsetX, offsetY, clipX;
        int index;
        Vector2f at;
    } cases[] = {
        // "ab ab": a 10, b 11, the space 4; the content starts at (10 + 3, 20 + 2).
        { false, 0, 0, 0, 0, { 13, 22 } },
        { false, 0, 0, 0, 2, { 34, 22 } },
        { false, 0, 0, 0, 5, { 59, 22 } },
        // Wrapping at 22 puts the second "ab" a line of 12 lower.
        { true, 0, 0, 0, 4, { 23, 34 } },
        { true, 0, 0, 0, 5, { 34, 34 } },
        { false, 5, 1, 2, 1, { 30, 23 } },
        { true, -4, 3, 1, 4, { 20, 37 } },
    };
    for (const Case& c : cases)
    {
        GUIStyleValues& v = m_Style.GetValues();
        v.wordWrap = c.wrap ? 1 : 0;
        v.contentOffset = Vector2f(c.offsetX, c.offsetY);
        v.clipOffset = Vector2f(c.clipX, 0);
        const Vector2f at = m_Style.GetCursorPixelPosition(rect, "ab ab", nullptr, c.index);
        EXPECT_EQ(at.x, c.at.x) << c.index << (c.wrap ? ", wrapping" : "");
        EXPECT_EQ(at.y, c.at.y) << c.index << (c.wrap ? ", wrapping" : "");
        EXPECT_EQ(m_Style.GetCursorStringIndex(rect, "ab ab", nullptr, Vector2f(at.x + 1, at.y + 5)), c.index)
            << "just right of and below the cursor at " << c.index;
        EXPECT_EQ(m_Style.GetCursorStringIndex(rect, "ab ab", nullptr, Vector2f(at.x - 7, at.y + 11)),
                  c.index == 0 ? 0 : c.index - 1)
            << "a point past the middle of the character before " << c.index;
    }
    m_Style.GetValues().contentOffset = Vector2f(0, 0);
    m_Style.GetValues().clipOffset = Vector2f(0, 0);
}

// A wrapping style without a font of its own lays its lines out at the default font's spacing, while
// a negative size (a file's value) makes its own line height negative: the underline of a composition
// over two lines still ends, as one line.
TEST_F(GUIStyleMeasureTest, AnUnderlineEndsWhenTheLineHeightIsNotPositive)
{
    m_Font->SetFontSize(12);
    SetGUIDefaultFont(m_Font);
    GUIStyleValues& v = m_Style.GetValues();
    v.font = 0;
    v.wordWrap = 1;
    v.fontSize = -12;
    const Rectf rect(0, 0, 30, 50);
    EXPECT_LT(m_Style.GetLineHeight(), 0.0F);
    EXPECT_GT(m_Style.GetCursorPixelPosition(rect, "ab ab", nullptr, 5).y,
              m_Style.GetCursorPixelPosition(rect, "ab ab", nullptr, 0).y)
        << "the composition spans two lines";
    m_Style.DrawWithTextSelection(rect, "ab ab", nullptr, false, false, false, true, true, 0, 5, ColorRGBAf(1, 1, 1, 1),
                                  ColorRGBAf(0, 0, 1, 1));
    SetGUIDefaultFont(nullptr);
}
