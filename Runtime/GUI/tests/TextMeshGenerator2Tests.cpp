/*
 * Checks the text layouts made by TextMeshGenerator2: cursor positions, extents, mesh data,
 * caching and mapping between cursors and points. The fixture builds a fixed font with hand-picked
 * glyph sizes, so expected values can be worked out by addition. Layouts come from a static Get
 * that looks in a cache shared by all tests, which is why the fixture flushes it after each one.
 * Ageing depends on the frame count of the global TimeManager. The last test builds a dynamic font
 * of its own from a TrueType file and installs the rasterizer and flush hook it needs.
 */
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/FreeTypeRasterizer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/GUI/TextMeshGenerator2.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace
{
    // Glyphs 10 tall hanging from the pen: 'a' 10 wide, 'b' 11, 'W' 20, a space of 4, lines 12 apart,
    // and the pair W a kerned by -3.
    class TextMeshGenerator2Test : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // m_Time is set only when the context had no time manager, so TearDown removes just
            // the one this fixture made.
            if (GetManagerPtrFromContext(ManagerContext::kTimeManager) == nullptr)
            {
                m_Time = ProduceTyped<TimeManager>();
                SetManagerInContext(ManagerContext::kTimeManager, m_Time);
            }
            m_Font = ProduceTyped<Font>();
            m_Font->Reset();
            m_Font->SetGridFont(false);
            m_Font->SetLineSpacing(12);
            for (const auto& [c, width] :
                 { std::pair<uint32_t, float> { ' ', 4 }, { 'a', 10 }, { 'b', 11 }, { 'W', 20 } })
            {
                CharacterInfo info;
                info.index = c;
                info.width = width;
                // The negative height makes the glyph extend from the pen to the bottom of its 10
                // units, and the space gets an empty rectangle but still has an advance.
                info.vert = c == ' ' ? Rectf() : Rectf(0, 0, width, -10);
                info.uv = Rectf(0.25F, 0.5F, 0.125F, 0.25F);
                m_Font->GetCharacterRects().push_back(info);
            }
            CharacterInfo flipped;
            // The fractional sizes exercise rounding, and the flipped flag exercises the rotated
            // order of texture coordinates.
            flipped.index = 'f';
            flipped.width = 5.6F;
            flipped.vert = Rectf(0.4F, 1.6F, 4.4F, -10.2F);
            flipped.uv = Rectf(0.5F, 0.25F, 0.25F, 0.125F);
            flipped.flipped = true;
            m_Font->GetCharacterRects().push_back(flipped);
            m_Font->AwakeAfterLoad(kAwakeDefault);
            // With this pair "Wa" ends its last cursor at 20 - 3 + 10 = 27.
            m_Font->GetKerningValuesForWriting() = KerningValues { { KerningPair { { 'W', 'a' }, -3.0F } } };
        }

        void TearDown() override
        {
            // The cache is static: layouts left here would be counted by the next test, and they
            // were made for the font destroyed below.
            TextMeshGenerator2::FlushAll();
            Object::DestroyAndUnregister(m_Font);
            if (m_Time != nullptr)
            {
                SetManagerInContext(ManagerContext::kTimeManager, nullptr);
                Object::DestroyAndUnregister(m_Time);
            }
        }

        // The reference points at a layout held by the cache, so it must not be used after
        // FlushAll or after a GarbageCollect that drops it.
        TextMeshGenerator2& Get(const std::string& text, int alignment = 0, float wrap = 0, float tab = 10,
                                int size = 0, int style = 0)
        {
            return TextMeshGenerator2::Get(UTF16String::FromUTF8(text), m_Font, alignment, wrap, tab, size, style);
        }

        // Does nothing when the count has already reached the frame, so callers that need exact
        // ages work from the count they read afterwards.
        static void StepFramesTo(int frame)
        {
            while (GetTimeManager().GetFrameCount() < frame)
                GetTimeManager().Update();
        }

        Font* m_Font = nullptr;
        TimeManager* m_Time = nullptr;
    };

    std::vector<Vector2f> Cursors(std::initializer_list<std::pair<float, float>> points)
    {
        std::vector<Vector2f> result;
        for (const auto& [x, y] : points)
            result.emplace_back(x, y);
        return result;
    }
}

TEST_F(TextMeshGenerator2Test, LaysOutLinesTabsWrapsAndAlignments)
{
    struct Case
    {
        const char* text;
        int alignment;
        float wrap, tab;
        // One cursor before each character and one after the last, so "a\nb" has four.
        std::vector<Vector2f> cursors;
        Rectf extent;
    };
    // A tab goes to the next multiple of the tab size even from a multiple: in "\ta\t" the pen
    // moves from 20 to 30. In "aaaa" with wrap 25 the third glyph would end at 30, so cursor 2 is
    // already at (0, 12). For "ab" centred, the cursors start at floor(0.5 - 10.5) = -10 while the
    // extent starts at -11. The extent of "Wa" is 30 wide, the sum without kerning, although its
    // last cursor is at 27.
    const Case cases[] = {
        { "", 0, 0, 10, Cursors({ { 0, 0 } }), Rectf(0, 0, 0, 12) },
        { "a\nb", 0, 0, 10, Cursors({ { 0, 0 }, { 10, 0 }, { 0, 12 }, { 11, 12 } }), Rectf(0, 0, 11, 24) },
        { "\ta\t", 0, 0, 10, Cursors({ { 0, 0 }, { 10, 0 }, { 20, 0 }, { 30, 0 } }), Rectf(0, 0, 30, 12) },
        // A tab size that is not positive leaves the pen where it is.
        { "a\ta", 0, 0, 0, Cursors({ { 0, 0 }, { 10, 0 }, { 10, 0 }, { 20, 0 } }), Rectf(0, 0, 20, 12) },
        // Centred lines move by floor(0.5 - width / 2); right-aligned ones by their width.
        { "ab", 1, 0, 10, Cursors({ { -10, 0 }, { 0, 0 }, { 11, 0 } }), Rectf(-11, 0, 21, 12) },
        { "ab", 8, 0, 10, Cursors({ { -21, 0 }, { -11, 0 }, { 0, 0 } }), Rectf(-21, 0, 21, 12) },
        // The pair W a pulls the a 3 to the left; the cursor before it stays at W's advance.
        { "Wa", 0, 0, 10, Cursors({ { 0, 0 }, { 20, 0 }, { 27, 0 } }), Rectf(0, 0, 30, 12) },
        // A word wider than the wrap width breaks before the glyph that passes it.
        { "aaaa", 0, 25, 10, Cursors({ { 0, 0 }, { 10, 0 }, { 0, 12 }, { 10, 12 }, { 20, 12 } }), Rectf(0, 0, 20, 24) },
        // Words wrap after their space, which stays on the line without counting.
        { "ab ab", 0, 30, 10, Cursors({ { 0, 0 }, { 10, 0 }, { 21, 0 }, { 0, 12 }, { 10, 12 }, { 21, 12 } }),
          Rectf(0, 0, 21, 24) },
        { "ab ab", 2, 30, 10, Cursors({ { -21, 0 }, { -11, 0 }, { 0, 0 }, { -21, 12 }, { -11, 12 }, { 0, 12 } }),
          Rectf(-21, 0, 21, 24) },
        // A tab past the wrap width starts the next line one tab in.
        { "aa\ta", 0, 25, 10, Cursors({ { 0, 0 }, { 10, 0 }, { 20, 0 }, { 10, 12 }, { 20, 12 } }),
          Rectf(0, 0, 20, 24) },
        // A glyph alone on its line stays there however wide it is.
        { "W", 0, 5, 10, Cursors({ { 0, 0 }, { 20, 0 } }), Rectf(0, 0, 20, 12) },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.text) + " alignment " + std::to_string(c.alignment) + " wrap " +
                     std::to_string(c.wrap));
        const TextMeshGenerator2& generator = Get(c.text, c.alignment, c.wrap, c.tab);
        // Has to stop the test on a mismatch, because the loop below indexes both vectors by the
        // expected count.
        ASSERT_EQ(generator.GetCursorPositions().size(), c.cursors.size());
        for (size_t i = 0; i < c.cursors.size(); ++i)
        {
            EXPECT_EQ(generator.GetCursorPositions()[i].x, c.cursors[i].x) << "cursor " << i;
            EXPECT_EQ(generator.GetCursorPositions()[i].y, c.cursors[i].y) << "cursor " << i;
        }
        EXPECT_EQ(generator.GetExtent().x, c.extent.x);
        EXPECT_EQ(generator.GetExtent().y, 0.0F);
        EXPECT_EQ(generator.GetExtent().width, c.extent.width);
        EXPECT_EQ(generator.GetExtent().height, c.extent.height);
    }
}

TEST_F(TextMeshGenerator2Test, MeshHoldsRoundedQuadsAndRotatedTexels)
{
    // Space, then the rotated glyph: its rectangle (0.4, 1.6, 4.4, -10.2) rounds to (0, 2, 4, -10)
    // and its advance 5.6 to 6.
    const TextMeshGenerator2& generator = Get(" fa");
    Mesh* mesh = generator.GetMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetHideFlags(), 13);
    // Three characters give 16 vertices: four for each character and four more at the end.
    ASSERT_EQ(mesh->GetVertexCount(), 16U);
    std::vector<Vector3f> positions;
    mesh->GetVertices(positions);
    // The pen is at 4 after the space, so x runs from 4 + 0 to 4 + 4. Mesh y has the opposite sign
    // to the glyph rectangle: its top 2 becomes -2, and its height -10 leads down to 8.
    const Vector3f expected[] = { { 4, -2, 0 }, { 8, -2, 0 }, { 8, 8, 0 }, { 4, 8, 0 } };
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ(positions[size_t(4 + k)], expected[k]) << "vertex " << k;
        EXPECT_EQ(positions[size_t(k)], Vector3f(0, 0, 0)) << "space vertex " << k;
    }
    // The a starts at 4 + 6 = 10, which shows that the rounded advance is used and not 5.6.
    EXPECT_EQ(positions[8], Vector3f(10, 0, 0));
    std::vector<float> uv;
    mesh->GetUv(0, uv);
    ASSERT_EQ(uv.size(), 32U);
    // The texel rectangle spans 0.5 to 0.75 in x and 0.25 to 0.375 in y. The rotated glyph starts
    // at the corner (0.75, 0.25) and moves along y first, whereas the upright one starts at its
    // low x and high y and moves along x.
    const float rotated[] = { 0.75F, 0.25F, 0.75F, 0.375F, 0.5F, 0.375F, 0.5F, 0.25F };
    const float upright[] = { 0.25F, 0.75F, 0.375F, 0.75F, 0.375F, 0.5F, 0.25F, 0.5F };
    for (size_t k = 0; k < 8; ++k)
    {
        EXPECT_EQ(uv[8 + k], rotated[k]) << "rotated " << k;
        EXPECT_EQ(uv[16 + k], upright[k]) << "upright " << k;
    }
    Mesh::TemporaryIndexContainer indices;
    mesh->GetTriangles(indices, 0);
    // Only the quads of f (vertices 4 to 7) and a (8 to 11) are drawn. The space and the four
    // extra vertices at the end have no triangles.
    const Mesh::TemporaryIndexContainer quads = { 5, 6, 4, 6, 7, 4, 9, 10, 8, 10, 11, 8 };
    EXPECT_EQ(indices, quads);
}

TEST_F(TextMeshGenerator2Test, HitsReturnTheCachedLayoutAndEveryKeyFieldMisses)
{
    // Comparing addresses tells a hit from a new layout. The cache holds pointers, so this
    // reference stays valid while more layouts are added.
    TextMeshGenerator2& first = Get("ab", 0, 0, 10);
    EXPECT_EQ(&Get("ab", 0, 0, 10), &first);
    EXPECT_EQ(TextMeshGenerator2::GetCache().size(), 1U);
    EXPECT_NE(&Get("ab", 0, 0, 20), &first);
    EXPECT_NE(&Get("ab", 0, 30, 10), &first);
    EXPECT_NE(&Get("ab", 1, 0, 10), &first);
    EXPECT_NE(&Get("ba", 0, 0, 10), &first);
    EXPECT_NE(&Get("abb", 0, 0, 10), &first);
    // The first layout plus the five variations above; the repeated request added nothing.
    EXPECT_EQ(TextMeshGenerator2::GetCache().size(), 6U);
    EXPECT_EQ(TextMeshGenerator2::GetCache().front(), &first);
    // Any alignment finds the oldest layout of the key; with none it makes an upper-left one.
    EXPECT_EQ(&Get("ab", TextMeshGenerator2::kAnyAlignment, 0, 10), &first);
    // The new layout is stored under alignment 0, so an explicit request for 0 finds it.
    TextMeshGenerator2& any = Get("Wa", TextMeshGenerator2::kAnyAlignment, 0, 10);
    EXPECT_EQ(any.GetAlignment(), 0);
    EXPECT_EQ(&Get("Wa", 0, 0, 10), &any);
    // Negative zero is the same wrap width as zero.
    EXPECT_EQ(&Get("ab", 0, -0.0F, 10), &first);
}

TEST_F(TextMeshGenerator2Test, OverridesOfAFixedFontWarnOncePerNewLayout)
{
    // Must exist before the first request, which is the one that logs.
    LogCapture log;
    TextMeshGenerator2& generator = Get("ab", 0, 0, 10, 20, 1);
    EXPECT_EQ(generator.GetFontSize(), 0);
    EXPECT_EQ(generator.GetFontStyle(), 0);
    EXPECT_EQ(&Get("ab", 0, 0, 10, 20, 1), &generator);
    // The overrides are dropped to 0 before the lookup, so a request without any shares the
    // layout. Both hits stay silent, which keeps the count at one.
    EXPECT_EQ(&Get("ab", 0, 0, 10), &generator);
    ASSERT_EQ(log.Count(), 1U);
    EXPECT_TRUE(log.Contains("Font size and style overrides are only supported for dynamic fonts."));
}

TEST_F(TextMeshGenerator2Test, LayoutsUnusedForSixFramesAreCollected)
{
    StepFramesTo(100);
    // Ages are counted from this frame, which may be later than 100 if the time manager had
    // already run.
    const int start = GetTimeManager().GetFrameCount();
    Get("a");
    Get("b");
    TextMeshGenerator2& asked = Get("ab");
    StepFramesTo(start + 3);
    // A hit renews the last used frame, so this layout counts from start + 3 while "a" and "b"
    // still count from start.
    Get("ab");
    StepFramesTo(start + 5);
    // "a" and "b" are 5 frames old here, one short of the limit, so all three layouts stay.
    TextMeshGenerator2::GarbageCollect();
    EXPECT_EQ(TextMeshGenerator2::GetCache().size(), 3U);
    StepFramesTo(start + 6);
    TextMeshGenerator2& later = Get("Wa");
    // Now "a" and "b" are 6 frames old and go. "ab" is 3 old and "Wa" is new, and the survivors
    // keep their order.
    TextMeshGenerator2::GarbageCollect();
    const std::vector<TextMeshGenerator2*> kept = { &asked, &later };
    EXPECT_EQ(TextMeshGenerator2::GetCache(), kept);
    StepFramesTo(start + 9);
    // "ab" reaches 6 frames here and "Wa" only 3. From here on the reference asked is dangling and
    // must not be used.
    TextMeshGenerator2::GarbageCollect();
    EXPECT_EQ(TextMeshGenerator2::GetCache(), std::vector<TextMeshGenerator2*> { &later });
    // A collected key is laid out afresh and found through the index again.
    TextMeshGenerator2& again = Get("a");
    EXPECT_EQ(again.GetLastUsedFrame(), start + 9);
    EXPECT_EQ(&Get("a"), &again);
    EXPECT_EQ(TextMeshGenerator2::GetCache().size(), 2U);
}

TEST_F(TextMeshGenerator2Test, TextsPastTheVertexIndexRangeAreCut)
{
    // 16382 characters need 4 * 16383 = 65532 vertices, counting the extra quad at the end. One
    // character more would need 65536.
    for (const auto& [length, laidOut] : { std::pair<int, int> { 16382, 16382 }, { 16383, 16382 }, { 20000, 16382 } })
    {
        SCOPED_TRACE(length);
        const TextMeshGenerator2& generator = Get(std::string(size_t(length), 'a'));
        EXPECT_EQ(generator.GetCursorPositions().size(), size_t(laidOut) + 1);
        EXPECT_EQ(generator.GetCursorPositions().back().x, 10.0F * float(laidOut));
        EXPECT_EQ(generator.GetMesh()->GetVertexCount(), uint32_t(4 * (laidOut + 1)));
        // Only the layout is cut; the stored text keeps its full length, so indices taken from the
        // text can exceed the number of cursors.
        EXPECT_EQ(generator.GetTextString().GetLength(), length);
        // A cursor past the laid-out characters stays at the end of the layout.
        EXPECT_EQ(TextMeshGenerator2::GetCursorPosition(generator, Rectf(0, 0, 10, 10), length).x,
                  10.0F * float(laidOut));
    }
}

TEST_F(TextMeshGenerator2Test, CursorsMapToRectanglesAndBack)
{
    // Two lines, "ab" and "a", centred in the middle of a 100 x 50 rectangle at (10, 20): the text
    // is 24 tall, so its anchor sits at (60, 33).
    const TextMeshGenerator2& generator = Get("ab\na", 4);
    const Rectf rect(10, 20, 100, 50);
    const Vector2f offset = TextMeshGenerator2::GetTextOffset(generator, rect);
    EXPECT_EQ(offset.x, 60.0F);
    EXPECT_EQ(offset.y, 33.0F);
    EXPECT_EQ(TextMeshGenerator2::GetCursorPosition(generator, rect, 1).x, 60.0F);
    // Indices out of range are clamped: -4 gives cursor 0 at x 50, and 99 gives the last cursor,
    // on the second line.
    EXPECT_EQ(TextMeshGenerator2::GetCursorPosition(generator, rect, -4).x, 50.0F);
    EXPECT_EQ(TextMeshGenerator2::GetCursorPosition(generator, rect, 99).y, 45.0F);
    struct Case
    {
        float x, y;
        int index;
    };
    const Case cases[] = {
        { 51, 35, 0 }, { 58, 35, 1 }, { 64, 35, 1 }, { 70, 35, 2 },  { 200, 35, 2 },
        { 40, 47, 3 }, { 58, 47, 3 }, { 62, 47, 4 }, { 300, 90, 4 }, { 0, 0, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextMeshGenerator2::GetCursorIndex(generator, rect, Vector2f(c.x, c.y)), c.index)
            << "at " << c.x << ", " << c.y;
}

// A dynamic font whose texture grows while a layout is made drops every cached layout, whose texture
// coordinates point at glyphs that moved; what is laid out after samples the glyphs where they are.
TEST_F(TextMeshGenerator2Test, ADynamicFontsTextureResetDropsTheCachedLayouts)
{
    std::ifstream file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    ASSERT_TRUE(file.good());
    // The rasterizer and the flush hook are global, so both are set back to null at the end.
    // Through the hook the font can drop the layouts when its texture is reset.
    SetFontRasterizer(&GetFreeTypeRasterizer());
    Font::SetTextLayoutsFlush(&TextMeshGenerator2::FlushAll);
    Texture2D* texture = ProduceTyped<Texture2D>();
    texture->Reset();
    texture->AwakeAfterLoad(kAwakeDefault);
    Font* font = ProduceTyped<Font>();
    font->Reset();
    font->SetGridFont(false);
    font->SetConvertCase(Font::kDynamicFont);
    font->SetFontSize(16);
    font->SetFontData(std::vector<char>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>()));
    font->SetTexture(texture);
    {
        LogCapture quiet;
        font->AwakeAfterLoad(kAwakeDefault);
    }
    const UTF16String small = UTF16String::FromUTF8("ab");
    TextMeshGenerator2::Get(small, font, 0, 0, 10, 0, 0);
    TextMeshGenerator2::Get(small, font, 0, 0, 10, 0, 0);
    EXPECT_EQ(TextMeshGenerator2::GetCache().size(), 1U) << "a hit while the texture stays";
    // The starting height has to be known, or the growth checked below would prove nothing.
    ASSERT_EQ(font->GetCacheTextureHeight(), 256U);

    TextMeshGenerator2& large =
        TextMeshGenerator2::Get(UTF16String::FromUTF8("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz"),
                                font, 0, 0, 10, 60, 0);
    EXPECT_GT(font->GetCacheTextureHeight(), 256U);
    // The flush removed the small layout, but the large one, whose own creation caused the growth,
    // is in the cache afterwards.
    ASSERT_EQ(TextMeshGenerator2::GetCache().size(), 1U);
    EXPECT_EQ(TextMeshGenerator2::GetCache().front(), &large);

    // Laid out anew, since its old entry was flushed. A size of 2 shows that this did not reset
    // the texture again and drop the large layout.
    TextMeshGenerator2& again = TextMeshGenerator2::Get(small, font, 0, 0, 10, 0, 0);
    EXPECT_EQ(TextMeshGenerator2::GetCache().size(), 2U);
    const struct
    {
        TextMeshGenerator2* generator;
        char character;
        int size;
    } quads[] = { { &again, 'a', 0 }, { &large, 'A', 60 } };
    for (const auto& quad : quads)
    {
        Rectf vert, rect;
        bool flipped;
        // Asks the font where the glyph is now, with the same size that was passed to Get, to
        // compare with what the mesh holds.
        font->GetCharacterRenderInfo(quad.character, quad.size, 0, vert, rect, flipped);
        // The corner order checked below holds only for an upright glyph.
        ASSERT_FALSE(flipped);
        std::vector<float> uv;
        quad.generator->GetMesh()->GetUv(0, uv);
        ASSERT_GE(uv.size(), 8U);
        // Each character tested is the first of its text, so its quad starts at uv[0]. Elements 0
        // and 1 are the first vertex, 4 and 5 the opposite corner.
        EXPECT_EQ(uv[0], rect.x) << quad.character;
        EXPECT_EQ(uv[1], rect.y + rect.height) << quad.character;
        EXPECT_EQ(uv[4], rect.x + rect.width) << quad.character;
        EXPECT_EQ(uv[5], rect.y) << quad.character;
    }
    // The layouts go before the font they were made for, and the font before the texture it was
    // given.
    TextMeshGenerator2::FlushAll();
    SetFontRasterizer(nullptr);
    Font::SetTextLayoutsFlush(nullptr);
    Object::DestroyAndUnregister(font);
    Object::DestroyAndUnregister(texture);
}
