/*
 * Lays short texts out with a small hand-made font and compares the vertices, indices and boxes
 * with numbers worked out by hand. The fixture builds the font and the generator; its Generate
 * helper sets a text, sizes the buffers, runs the layout and keeps the output in members that the
 * next call overwrites. A character owns four vertices, whitespace included, so character n of a
 * text starts at vertex 4n. Extents are half sizes, which is why many checks double them.
 */
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMeshGenerator.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace
{
    // Generate copies raw bytes into this struct, so its five packed floats must match the
    // generator's vertex stride and order.
    struct Vertex
    {
        float x, y, z, u, v;
    };

    // Unit-wide glyphs one unit tall hanging from the pen, a 0.6-wide 'j', a space of 1 and a line
    // height of 1; 'b' is stored transposed.
    class TextMeshGeneratorTest : public ::testing::Test
    {
    protected:
        // The order of the characters matters, as a test reaches 'b' by its index 2. Tests that
        // edit the rects after AwakeAfterLoad call RebuildCharacterLookup.
        void SetUp() override
        {
            m_Font = ProduceTyped<Font>();
            m_Font->Reset();
            m_Font->SetGridFont(false);
            m_Font->SetLineSpacing(1);
            for (const uint32_t c : { uint32_t(' '), uint32_t('a'), uint32_t('b'), uint32_t('V'), uint32_t('A') })
            {
                CharacterInfo info;
                info.index = c;
                info.width = 1;
                info.vert = c == ' ' ? Rectf() : Rectf(0, 0, 1, -1);
                info.uv = Rectf(0.25F, 0.5F, 0.125F, 0.25F);
                m_Font->GetCharacterRects().push_back(info);
            }
            CharacterInfo j;
            j.index = 'j';
            j.width = 0.6F;
            // The rect spans x 0.2 to 0.8 and y 0.3 to -1, so this glyph starts to the right of
            // the pen and rises above the others.
            j.vert = Rectf(0.2F, 0.3F, 0.6F, -1.3F);
            m_Font->GetCharacterRects().push_back(j);
            m_Font->AwakeAfterLoad(kAwakeDefault);
            m_Font->GetKerningValuesForWriting() = KerningValues { { KerningPair { { 'A', 'V' }, -0.5F } } };
            m_Generator.SetFont(m_Font);
            m_Generator.SetLineSpacing(1);
            m_Generator.SetTabWidth(2);
        }

        void TearDown() override { Object::DestroyAndUnregister(m_Font); }

        AABB Generate(const std::string& text)
        {
            m_Generator.SetText(text);
            const size_t units = m_Generator.GetText().size();
            // These sizes are upper bounds: four vertices and six indices per unit. The extra byte
            // keeps the buffer from being empty for an empty text, so data() still points at
            // storage.
            std::vector<uint8_t> bytes(units * 4 * TextMeshGenerator::kVertexStride + 1);
            m_Indices.assign(units * 6, 0);
            const AABB box = m_Generator.Generate(bytes.data(), m_Indices.data(), m_VertexCount, m_IndexCount);
            m_Vertices.resize(size_t(m_VertexCount));
            // The data() of an empty vector may be null, which memcpy does not accept even for
            // zero bytes.
            if (m_VertexCount > 0)
                std::memcpy(m_Vertices.data(), bytes.data(), m_Vertices.size() * sizeof(Vertex));
            m_Indices.resize(size_t(m_IndexCount));
            return box;
        }

        Font* m_Font = nullptr;
        TextMeshGenerator m_Generator;
        std::vector<Vertex> m_Vertices;
        std::vector<uint16_t> m_Indices;
        int m_VertexCount = 0, m_IndexCount = 0;
    };
}

TEST_F(TextMeshGeneratorTest, AnchorsPlaceTheBlock)
{
    struct Case
    {
        int anchor;
        float centerX, centerY;
    };
    // Two lines of widths 3 and 5: a block 5 wide and 2 tall.
    for (const Case& c : { Case { 0, 2.5F, -1 }, Case { 1, 0, -1 }, Case { 2, -2.5F, -1 }, Case { 3, 2.5F, 0 },
                           Case { 4, 0, 0 }, Case { 5, -2.5F, 0 }, Case { 6, 2.5F, 1 }, Case { 7, 0, 1 },
                           Case { 8, -2.5F, 1 }, Case { 9, 2.5F, -1 }, Case { -1, 2.5F, -1 } })
    {
        // Anchors count along the rows of a three by three grid. Anchor 5 is column 2 of row 1:
        // the block runs from x -5 to 0 and from y 1 to -1, centred on (-2.5, 0). The out-of-range
        // 9 and -1 are placed like anchor 0.
        m_Generator.SetAnchor(c.anchor);
        m_Generator.SetZOffset(0.5F);
        const AABB box = Generate("aaa\naaaaa");
        EXPECT_EQ(box.GetCenter(), Vector3f(c.centerX, c.centerY, 0.5F)) << "anchor " << c.anchor;
        EXPECT_EQ(box.GetExtent(), Vector3f(2.5F, 1, 0)) << "anchor " << c.anchor;
    }
}

// Left-aligned lines placed from the left edge are measured while they are laid out; the box must be
// the one measured first.
TEST_F(TextMeshGeneratorTest, LinesMeasuredWhileLaidOutGiveTheMeasuredBlock)
{
    for (const char* text : { "aaa\naaaaa", "a  a   \naa", "a\ta\t", "\n\na\n", "AVa\taVA\nj j", "  ", "" })
        for (const int anchor : { 0, 3, 6 })
        {
            // Anchors 0, 3 and 6 are the left column at three heights. GetBounds measures the text
            // that Generate has just laid out, and the two boxes must agree exactly, with trailing
            // blanks, tabs and empty lines in the text.
            m_Generator.SetAnchor(anchor);
            const AABB box = Generate(text);
            const AABB measured = m_Generator.GetBounds();
            EXPECT_EQ(box.GetCenter(), measured.GetCenter()) << text << " anchored at " << anchor;
            EXPECT_EQ(box.GetExtent(), measured.GetExtent()) << text << " anchored at " << anchor;
        }
    // The empty middle line adds height and the closing newline does not: 2 wide by 3 tall, halved
    // to 1 and 1.5.
    m_Generator.SetAnchor(6);
    EXPECT_EQ(Generate("a\n\naa\n").GetExtent(), Vector3f(1, 1.5F, 0)) << "three lines, two units wide";
}

TEST_F(TextMeshGeneratorTest, AlignmentShiftsShorterLines)
{
    // The lines are 3 and 5 wide, which leaves 2 units spare: centring moves the first line by 1,
    // right alignment by 2, and the out-of-range value 3 acts like 0.
    for (const auto& [alignment, shift] :
         { std::pair { 0, 0.0F }, std::pair { 1, 1.0F }, std::pair { 2, 2.0F }, std::pair { 3, 0.0F } })
    {
        m_Generator.SetAlignment(alignment);
        Generate("aaa\naaaaa");
        ASSERT_EQ(m_VertexCount, 36);
        // Vertex 16 opens the second line, after three glyphs and the newline.
        EXPECT_EQ(m_Vertices[0].x - m_Vertices[16].x, shift) << "alignment " << alignment;
    }
}

TEST_F(TextMeshGeneratorTest, QuadsIndicesAndWhitespace)
{
    Generate("a\n");
    EXPECT_EQ(m_VertexCount, 8) << "a newline gets four vertices of its own";
    EXPECT_EQ(m_IndexCount, 6);
    for (int k = 4; k < 8; ++k)
        EXPECT_EQ(m_Vertices[k].y, -1.0F) << "the newline's vertices sit one line down";
    // The two triangles share the diagonal from vertex 0 to vertex 2. The newline adds no indices.
    EXPECT_EQ(m_Indices, (std::vector<uint16_t> { 1, 2, 0, 2, 3, 0 }));
    // Vertices k..k+3: top left, top right, bottom right, bottom left.
    EXPECT_EQ(m_Vertices[0].x, 0.0F);
    EXPECT_EQ(m_Vertices[0].v, 0.75F);
    EXPECT_EQ(m_Vertices[2].x, 1.0F);
    EXPECT_EQ(m_Vertices[2].y, -1.0F);
    EXPECT_EQ(m_Vertices[3].u, 0.25F);
    EXPECT_EQ(m_Vertices[3].v, 0.5F);

    AABB box = Generate("a  a   ");
    EXPECT_EQ(box.GetExtent().x * 2, 4.0F) << "inner spaces count, trailing ones do not";
    EXPECT_EQ(m_VertexCount, 28);
    EXPECT_EQ(m_IndexCount, 12);
    EXPECT_EQ(m_Vertices[12].x, 3.0F);

    box = Generate("");
    EXPECT_EQ(m_VertexCount, 0);
    EXPECT_EQ(box.GetExtent(), Vector3f(0, 0, 0));
}

TEST_F(TextMeshGeneratorTest, KerningMovesTheRestOfTheLineButNotTheBlock)
{
    const AABB box = Generate("AVa");
    EXPECT_EQ(box.GetExtent().x * 2, 3.0F);
    EXPECT_EQ(m_Vertices[4].x, 0.5F);
    EXPECT_EQ(m_Vertices[8].x, 1.5F);
}

TEST_F(TextMeshGeneratorTest, KerningFindsEachPairAmongThoseOfItsFirstUnit)
{
    // Three pairs start with A; the pairs of the 2-wide U+0141 share A's low byte but not its unit.
    CharacterInfo wide;
    wide.index = 0x141;
    wide.width = 2;
    wide.vert = Rectf(0, 0, 2, -1);
    m_Font->GetCharacterRects().push_back(wide);
    m_Font->RebuildCharacterLookup();
    m_Font->GetKerningValuesForWriting() =
        KerningValues { { KerningPair { { 'A', 'V' }, -0.5F }, KerningPair { { 'A', 'a' }, -0.25F },
                          KerningPair { { 'A', 'b' }, -0.125F }, KerningPair { { 0x141, 'V' }, -1.0F } } };
    // The bytes C5 81 are U+0141 in UTF-8. The literal is split because the letter a is a hex
    // digit and would otherwise become part of the escape before it.
    const std::string text = "AbAa\xC5\x81V\xC5\x81"
                             "a";
    const AABB box = Generate(text);
    // The first b lands at 1 - 0.125 = 0.875, and the V after the wide glyph at 3.625 + 2 - 1 =
    // 4.625.
    const float pens[] = { 0, 0.875F, 1.875F, 2.625F, 3.625F, 4.625F, 5.625F, 7.625F };
    ASSERT_EQ(m_Vertices.size(), 32U);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(m_Vertices[4 * i].x, pens[i]) << "glyph " << i;
    // The block is measured without kerning.
    EXPECT_EQ(box.GetExtent().x * 2, 10.0F);
}

TEST_F(TextMeshGeneratorTest, OverridesOnAFixedFontLayOutAsTheFontsOwnSize)
{
    Generate("AV ja\tb");
    const std::vector<Vertex> plain = m_Vertices;
    LogCapture log;
    m_Generator.SetFontSize(40);
    m_Generator.SetFontStyle(1);
    Generate("AV ja\tb");
    EXPECT_TRUE(log.Contains("Font size and style overrides are only supported for dynamic fonts."));
    ASSERT_EQ(m_Vertices.size(), plain.size());
    // The bytes are compared, so even a last-bit difference in a float fails.
    for (size_t i = 0; i < plain.size(); ++i)
        EXPECT_EQ(std::memcmp(&m_Vertices[i], &plain[i], sizeof(Vertex)), 0) << "vertex " << i;
}

TEST_F(TextMeshGeneratorTest, FlippedGlyphsSwapTheirTextureCorners)
{
    m_Font->GetCharacterRects()[2].flipped = true;
    m_Font->RebuildCharacterLookup();
    Generate("b");
    // An unflipped glyph has (0.25, 0.75) at vertex 0 and (0.375, 0.5) at vertex 2; a flipped one
    // exchanges these two corners.
    EXPECT_EQ(m_Vertices[0].u, 0.375F);
    EXPECT_EQ(m_Vertices[0].v, 0.5F);
    EXPECT_EQ(m_Vertices[2].u, 0.25F);
    EXPECT_EQ(m_Vertices[2].v, 0.75F);
}

TEST_F(TextMeshGeneratorTest, SnappingRoundsPositionsOfCharacterFonts)
{
    m_Generator.SetPixelSnapping(true);
    Generate("jja");
    for (const Vertex& v : m_Vertices)
    {
        EXPECT_EQ(v.x, std::floor(v.x));
        EXPECT_EQ(v.y, std::floor(v.y));
    }
    // A j advances by 0.6: the pen goes to 0.6 and rounds to 1, then goes to 1.6 and rounds to 2.
    EXPECT_EQ(m_Vertices[8].x, 2.0F) << "the pen is rounded after each glyph";

    // Kerning leaves the pen between units; the next glyph's advance rounds it again.
    m_Font->GetKerningValuesForWriting() = KerningValues { { KerningPair { { 'A', 'V' }, -0.25F } } };
    // Without that second rounding the pens would run 0, 0.75, 1.75, 2.5, 3.5, 4.25, and the sixth
    // glyph would round to 4 instead of 5.
    Generate("AVAVAVa");
    ASSERT_EQ(m_VertexCount, 28);
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(m_Vertices[size_t(4 * k)].x, float(k)) << k;

    m_Generator.SetPixelSnapping(false);
    Generate("jja");
    EXPECT_FLOAT_EQ(m_Vertices[4].x, 0.8F);

    // Before any pen rounding the first glyph's corners are the unsnapped ones rounded half up, on
    // both sides of zero (anchors to the left of and above the origin) and at exact halves.
    for (const int anchor : { 0, 2, 4, 8 })
        for (const float scale : { 0.5F, 1.5F, 2.25F, 3.0F })
        {
            m_Generator.SetAnchor(anchor);
            m_Generator.SetScale(scale);
            m_Generator.SetPixelSnapping(false);
            Generate("ja\nab a");
            // Later glyphs start from rounded pens, so just the first four vertices compare this
            // way. Half up means that -2.5 becomes -2, where rounding away from zero would give
            // -3.
            const std::vector<Vertex> unsnapped(m_Vertices.begin(), m_Vertices.begin() + 4);
            m_Generator.SetPixelSnapping(true);
            Generate("ja\nab a");
            for (size_t k = 0; k < 4; ++k)
            {
                EXPECT_EQ(m_Vertices[k].x, std::floor(unsnapped[k].x + 0.5F)) << anchor << " at " << scale;
                EXPECT_EQ(m_Vertices[k].y, std::floor(unsnapped[k].y + 0.5F)) << anchor << " at " << scale;
            }
        }
}

TEST_F(TextMeshGeneratorTest, TabsReachTheNextStop)
{
    Generate("aa\ta");
    EXPECT_EQ(m_Vertices[12].x, 4.0F) << "a pen on a stop moves to the following one";
    Generate("a\ta");
    EXPECT_EQ(m_Vertices[8].x, 2.0F);
    EXPECT_EQ(m_Generator.GetNextTabStop(-0.5F), 0.0F);
    // A tab width that is not positive has no stops: the pen stays where it is.
    for (const float width : { 0.0F, -2.0F, std::numeric_limits<float>::quiet_NaN() })
    {
        // NaN compares false with any number, so a check for width <= 0 would not catch it.
        m_Generator.SetTabWidth(width);
        const AABB box = Generate("a\ta");
        EXPECT_EQ(m_Vertices[8].x, 1.0F) << width;
        EXPECT_EQ(box.GetExtent().x * 2, 2.0F) << width;
    }
}

TEST_F(TextMeshGeneratorTest, WrappingBreaksAfterTheLastSpaceOrInsideAWordTooLong)
{
    struct Case
    {
        const char* text;
        float wrap;
        float width, height; // of the block
        size_t index; // a character and where it lands
        float x, y;
    };
    // Glyphs and spaces are one unit wide and one tall.
    for (const Case& c : { Case { "aa aa", 4, 2, 2, 3, 0, -1 }, Case { "aa aa", 5, 5, 1, 3, 3, 0 },
                           Case { "aaaaaa", 4, 4, 2, 4, 0, -1 }, Case { "a aaaaa b", 3, 3, 4, 8, 0, -3 },
                           Case { "aa  aa\naa", 3, 2, 3, 7, 0, -2 }, Case { "aa aa", 0, 5, 1, 3, 3, 0 },
                           Case { "a", 0.5F, 1, 1, 0, 0, 0 } })
    {
        // "a aaaaa b" in 3 breaks into "a ", "aaa", "aa " and "b": the long word is cut where it
        // no longer fits, and b lands on the fourth line at y -3. A width of 0 turns wrapping off,
        // and a glyph wider than the limit still gets placed.
        m_Generator.SetWrapWidth(c.wrap);
        const AABB box = Generate(c.text);
        const std::string what = std::string(c.text) + " in " + std::to_string(c.wrap);
        EXPECT_EQ(box.GetExtent() * 2, Vector3f(c.width, c.height, 0)) << what;
        ASSERT_GT(m_Vertices.size(), c.index * 4) << what;
        EXPECT_EQ(m_Vertices[c.index * 4].x, c.x) << what;
        EXPECT_EQ(m_Vertices[c.index * 4].y, c.y) << what;
    }
}

TEST_F(TextMeshGeneratorTest, WrappedLinesAlignByTheirOwnWidth)
{
    m_Generator.SetWrapWidth(4);
    m_Generator.SetAlignment(2);
    // "aaa " and "a": the block is 3 wide, the second line's glyph sits at its right edge.
    Generate("aaa a");
    EXPECT_EQ(m_Vertices[0].x, 0.0F);
    // Were the space after aaa counted, the block would be 4 wide and this glyph would sit at 3.
    EXPECT_EQ(m_Vertices[16].x, 2.0F);
    EXPECT_EQ(m_Vertices[16].y, -1.0F);
}
