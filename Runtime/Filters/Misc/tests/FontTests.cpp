/*
 * Checks Font lookups on fonts built in memory, then compares the built-in font with FreeType's
 * own reading of a face. The in-memory fonts are produced and reset, given their settings, and
 * woken by AwakeAfterLoad before lookups are made; the stored-size test reads a patched byte
 * stream instead and asks for the size straight away. FontPtr destroys what a test produced. The
 * BuiltinFont fixture opens the face at the baked pixel size, so that metrics can be compared
 * number for number, and log captures show which requests a font turned down.
 */
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Serialize/MemoryCacher.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <ft2build.h>
#include FT_FREETYPE_H
#include <algorithm>
#include <climits>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

namespace
{
    const char kFace[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    const int kBakedSize = 16;

    // Returns a font the caller owns, so callers wrap it in a FontPtr. The records go straight
    // into the font's own array, which is why AwakeAfterLoad comes last: the font must find them
    // there when it wakes.
    Font* MakeRectFont(std::initializer_list<CharacterInfo> glyphs)
    {
        Font* font = ProduceTyped<Font>();
        font->Reset();
        font->SetGridFont(false);
        font->GetCharacterRects().assign(glyphs.begin(), glyphs.end());
        font->AwakeAfterLoad(kAwakeDefault);
        return font;
    }

    // Builds a quad one unit high that hangs down from y = 0, hence the height of -1. The uv
    // rectangle is the same for each glyph but not empty, so an empty result means that no glyph
    // was found.
    CharacterInfo Glyph(uint32_t index, float width, float left = 0)
    {
        CharacterInfo info;
        info.index = index;
        info.width = width;
        info.vert = Rectf(left, 0, width, -1);
        info.uv = Rectf(0.1F, 0.2F, 0.3F, 0.4F);
        return info;
    }

    struct FontDeleter
    {
        // Objects have to leave the object registry as well as memory, so a plain delete will not
        // do. unique_ptr skips the deleter for a null pointer.
        void operator()(Font* font) const { Object::DestroyAndUnregister(font); }
    };
    typedef std::unique_ptr<Font, FontDeleter> FontPtr;
}

TEST(Font, GridCellsFollowFromTheCodeAsDifferences)
{
    FontPtr font(ProduceTyped<Font>());
    font->Reset();
    font->AwakeAfterLoad(kAwakeDefault);
    Rectf vert, uv;
    // Starts as true so that the later check for false proves the call wrote it.
    bool flipped = true;
    // In the 16 x 16 grid code 17 is column 1, row 1. Rows count from the top while v grows
    // upwards, so the cell's lower edge is 1 - 2/16 = 0.875.
    font->GetCharacterRenderInfo(17, 0, 0, vert, uv, flipped);
    EXPECT_EQ(vert, Rectf(0, 0, 1, -1));
    EXPECT_FLOAT_EQ(uv.x, 1.0F / 16);
    EXPECT_FLOAT_EQ(uv.y, 1.0F - 2.0F / 16);
    // Extents are far edge minus near edge. Floats hold sixteenths exactly, so exact comparison
    // works: 0.125 - 0.0625 and 0.9375 - 0.875 both give 0.0625.
    EXPECT_EQ(uv.width, (1.0F / 16 + 1.0F / 16) - 1.0F / 16);
    EXPECT_EQ(uv.height, (1.0F - 1.0F / 16) - uv.y);
    EXPECT_FALSE(flipped);
    // 16 x 16 cells cover codes 0 to 255; 256 is the first one outside.
    EXPECT_TRUE(font->HasCharacterInTexture(255, 0, 0));
    EXPECT_FALSE(font->HasCharacterInTexture(256, 0, 0));
}

// A grid of no columns or rows would divide by zero: the font refuses it and shows nothing.
TEST(Font, GridWithoutCellsIsRefusedAtLoad)
{
    // Each count is zero in turn while the other stays valid, so a check of just one of them would
    // not pass.
    for (const auto& [columns, rows] : { std::pair { 0, 16 }, std::pair { 16, 0 } })
    {
        LogCapture log;
        FontPtr font(ProduceTyped<Font>());
        font->Reset();
        font->SetFontCount(columns, rows);
        font->AwakeAfterLoad(kAwakeDefault);
        EXPECT_TRUE(log.Contains("it shows no characters")) << columns << " x " << rows;
        Rectf vert, uv;
        bool flipped;
        font->GetCharacterRenderInfo('A', 0, 0, vert, uv, flipped);
        EXPECT_EQ(uv, Rectf());
        EXPECT_FALSE(font->HasCharacterInTexture('A', 0, 0));
        // With no cell to measure, the scale falls back to 1.
        EXPECT_EQ(font->GetCellPixelScale(), 1.0F);
    }
}

// The stored size is a float: one that no int holds is cut to the nearest int, and NaN to 0.
TEST(Font, AStoredSizeConvertsSaturating)
{
    // The size has no setter that takes a float, so the test writes a whole font, finds the size
    // in the bytes and patches it there. 1234 is chosen as a value easy to recognise.
    FontPtr source(MakeRectFont({ Glyph('a', 1) }));
    source->SetFontSize(1234);
    dynamic_array<uint8_t> stored;
    {
        MemoryCacheWriter writer(stored);
        BinaryWriteTransfer transfer;
        transfer.SetupWrite(writer);
        source->VirtualRedirectTransfer(transfer);
        transfer.CompleteWriting();
    }
    const float written = 1234;
    uint8_t pattern[sizeof(float)];
    std::memcpy(pattern, &written, sizeof(pattern));
    const auto at = std::search(stored.begin(), stored.end(), pattern, pattern + sizeof(pattern));
    ASSERT_NE(at, stored.end());
    // A second match would leave it unclear which field the patch hits. Searching from at + 1 is
    // valid because the assertion before it ruled out the end.
    ASSERT_EQ(std::search(at + 1, stored.end(), pattern, pattern + sizeof(pattern)), stored.end()) << "one match";
    const float nan = std::numeric_limits<float>::quiet_NaN(), infinity = std::numeric_limits<float>::infinity();
    // 16.75 loses its fraction and gives 16, not 17. For the other three a plain cast to int would
    // be undefined behaviour, so the conversion has to test the range first.
    for (const auto& [size, expected] : { std::pair { 16.75F, 16 }, std::pair { 1e30F, INT_MAX },
                                          std::pair { -infinity, INT_MIN }, std::pair { nan, 0 } })
    {
        // Each case patches its own copy, so stored and the offset taken from it stay valid for
        // the next one.
        dynamic_array<uint8_t> bytes;
        bytes.resize_uninitialized(stored.size());
        std::copy(stored.begin(), stored.end(), bytes.begin());
        std::memcpy(&bytes[size_t(at - stored.begin())], &size, sizeof(size));
        FontPtr font(ProduceTyped<Font>());
        font->Reset();
        {
            MemoryCacheReader reader(bytes);
            BinaryReadTransfer transfer(kTransferFromFile);
            transfer.SetupRead(reader, 0, bytes.size());
            font->VirtualRedirectTransfer(transfer);
        }
        EXPECT_EQ(font->GetFontSize(), expected) << size;
    }
}

TEST(Font, CaseConversionWorksOnTheSignedLowByte)
{
    FontPtr font(MakeRectFont({ Glyph(33, 5) }));
    font->SetAsciiStartOffset(32);
    font->SetConvertCase(Font::kUpperCase);
    // 'a' is 97, its upper case 65, and less the start offset of 32 that gives 33, the index of
    // the one glyph.
    EXPECT_EQ(font->ConvertCharacterToIndex('a'), 33u);
    // 233 is -23 as a signed byte. Taking 32 off keeps it negative, and a negative number read as
    // unsigned lies far above 255.
    EXPECT_GT(font->ConvertCharacterToIndex(233), 255u) << "a negative byte lands outside the table";
    Rectf vert, uv;
    bool flipped;
    font->GetCharacterRenderInfo(233, 0, 0, vert, uv, flipped);
    EXPECT_EQ(vert, Rectf());
    EXPECT_EQ(uv, Rectf());
}

// The index 0xFFFFFFFF marks a record as unset, and the rebuild gives it its position in the
// array. Five records stand before it here, at positions 0 to 4, so it becomes 5, an index that no
// other record claims.
TEST(Font, LookupRebuildNumbersUnsetRecordsAndKeepsTheLastAsciiEntry)
{
    CharacterInfo unset = Glyph(0xFFFFFFFF, 7);
    FontPtr font(
        MakeRectFont({ Glyph(1, 1), Glyph(2, 1), Glyph(3, 1), Glyph(4, 1), Glyph(65, 2), unset, Glyph(65, 3) }));
    EXPECT_EQ(font->GetCharacterWidth(5), 7.0F) << "the record at position 5 answers for index 5";
    EXPECT_EQ(font->GetCharacterWidth(65), 3.0F) << "the later record of 65 replaces the earlier";
    EXPECT_EQ(font->GetCharacterWidth(66), 0.0F);
    EXPECT_FALSE(font->HasCharacter(66));
    EXPECT_TRUE(font->HasCharacter(65));
}

TEST(Font, LineSpacingScalesWithTheRequestedSize)
{
    FontPtr font(MakeRectFont({}));
    font->SetLineSpacing(1.5F);
    font->SetFontSize(12);
    // 1.5 * 24 / 12 = 3. A requested size of 0 stands for the font's own size and leaves the
    // spacing unscaled.
    EXPECT_FLOAT_EQ(font->GetLineSpacing(24), 3.0F);
    EXPECT_FLOAT_EQ(font->GetLineSpacing(0), 1.5F);
    // A font size of 0 cannot be a divisor, so the spacing comes back unscaled whatever size is
    // requested.
    font->SetFontSize(0);
    EXPECT_FLOAT_EQ(font->GetLineSpacing(24), 1.5F);
}

TEST(Font, OverridesOfAFixedFontLogOncePerCall)
{
    FontPtr font(MakeRectFont({ Glyph('A', 4) }));
    font->SetFontSize(14);
    LogCapture log;
    EXPECT_EQ(font->GetCharacterWidth('A', 14, 0), 4.0F);
    EXPECT_EQ(log.Count(), 0u) << "the font's own size is no override";
    // A foreign size and a style each log one message, yet the fixed font still answers with its
    // own width of 4.
    EXPECT_EQ(font->GetCharacterWidth('A', 15, 0), 4.0F);
    EXPECT_EQ(font->GetCharacterWidth('A', 0, 1), 4.0F);
    EXPECT_EQ(log.Count(), 2u);
    EXPECT_TRUE(log.Contains("Font size and style overrides are only supported for dynamic fonts."));
}

// Pairs are told apart by whole 16-bit units, so text beyond Latin-1 never takes an ASCII pair's value.
TEST(Font, PairKerningComparesWholeUnits)
{
    FontPtr font(MakeRectFont({}));
    KerningValues& kerning = font->GetKerningValuesForWriting();
    // 0x141 has the same low byte as 'A', 0x41, so a comparison of low bytes would mix up the
    // first and third pairs.
    kerning = KerningValues { { KerningPair { { 'A', 'V' }, -1.5F }, KerningPair { { 'T', 'o' }, -2.0F },
                                KerningPair { { 0x141, 'V' }, -0.5F } } };
    struct Case
    {
        uint16_t previous, current;
        // Null means that no pair may be found. Otherwise it points at a local float, which has to
        // outlive the cases.
        const float* expected;
    };
    const float av = -1.5F, to = -2.0F, lv = -0.5F;
    // 0x4100 | 'A' is 0x4141 and 0x100 | 'V' is 0x156: each matches an ASCII letter in its low
    // byte alone. The last case swaps a known pair, since order counts.
    for (const Case& c :
         { Case { 'A', 'V', &av }, Case { 'T', 'o', &to }, Case { 0x141, 'V', &lv },
           Case { 0x4100 | 'A', 'V', nullptr }, Case { 'A', 0x100 | 'V', nullptr }, Case { 'V', 'A', nullptr } })
    {
        const float* found = kerning.Find(c.previous, c.current);
        if (c.expected == nullptr)
            EXPECT_EQ(found, nullptr) << c.previous << ", " << c.current;
        else
        {
            ASSERT_NE(found, nullptr) << c.previous << ", " << c.current;
            EXPECT_EQ(*found, *c.expected);
        }
    }
    EXPECT_EQ(KerningValues().Find('A', 'V'), nullptr);
}

TEST(Font, DynamicFontsHaveNoRasteriserHere)
{
    // The capture starts before the font wakes, because the messages checked below come from
    // AwakeAfterLoad.
    LogCapture log;
    FontPtr font(ProduceTyped<Font>());
    font->Reset();
    font->SetGridFont(false);
    font->SetConvertCase(Font::kDynamicFont);
    font->AwakeAfterLoad(kAwakeDefault);
    EXPECT_TRUE(log.Contains("Font does not contain font names!"));
    EXPECT_TRUE(log.Contains("Dynamic Font Rendering is not supported on this platform!"));
    // Reset leaves no names, so waking as a dynamic font puts in this default.
    EXPECT_EQ(font->GetFontNames(), std::vector<std::string> { "Arial" });
    const uint16_t text[] = { 'H', 'i' };
    // Without a texture to cache into, caching fails.
    EXPECT_FALSE(font->CacheFontForText(text, 2, 0, 0));
    EXPECT_FALSE(font->HasCharacter('H'));
    EXPECT_TRUE(font->GetCharacterRects().empty());

    FontPtr fixed(MakeRectFont({}));
    // Drops the dynamic font's messages, so the next check sees just what the fixed font logs.
    log.Clear();
    fixed->SetFontNames({ "Other" });
    EXPECT_TRUE(log.Contains("Font.names can only be set for dynamic fonts."));
    EXPECT_TRUE(fixed->GetFontNames().empty());
}

// The packed built-in font against FreeType reading the face it was baked from.
class BuiltinFont : public ::testing::Test
{
protected:
    // The remap must be in place before SetUp initialises the default resources, which are looked
    // up under this path.
    BuiltinFont() { m_Manager.SetPathRemap("library/ziruz default resources", ZIRUZ_BUILTIN_RESOURCES_FILE); }

    void SetUp() override
    {
        GetBuiltinResourceManager().InitializeDefaultResources();
        ASSERT_EQ(FT_Init_FreeType(&m_Library), 0);
        ASSERT_EQ(FT_New_Face(m_Library, kFace, 0, &m_Face), 0);
        // A width of 0 tells FreeType to use the height for both. The size must equal the baked
        // one or no metric below would agree.
        ASSERT_EQ(FT_Set_Pixel_Sizes(m_Face, 0, kBakedSize), 0);
        m_Font = GetBuiltinResource<Font>("Arial.ttf");
        ASSERT_NE(m_Font, nullptr);
    }

    void TearDown() override
    {
        // GoogleTest runs this even after a fatal failure in SetUp, so the handles start as null,
        // which FreeType answers with an error code. The face goes first, because closing the
        // library also frees the faces still open in it.
        FT_Done_Face(m_Face);
        FT_Done_FreeType(m_Library);
    }

    PathNamePersistentManager m_Manager { 2 };
    FT_Library m_Library = nullptr;
    FT_Face m_Face = nullptr;
    Font* m_Font = nullptr;
};

TEST_F(BuiltinFont, GlyphsMatchFreeTypesMetrics)
{
    EXPECT_FALSE(m_Font->IsGridFont());
    EXPECT_EQ(m_Font->GetFontSize(), kBakedSize);
    // FreeType gives these metrics in 1/64 pixel: a height of 1216 would be 19 pixels.
    EXPECT_FLOAT_EQ(m_Font->GetLineSpacing(), float(m_Face->size->metrics.height) / 64);
    const float ascender = float(m_Face->size->metrics.ascender) / 64;
    const Texture* texture = m_Font->GetTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetDataWidth(), 256);
    int checked = 0;
    for (int c = 32; c <= 255; ++c)
    {
        // Codes 127 to 159 are control characters and are left out.
        if (c > 126 && c < 160)
            continue;
        ASSERT_EQ(FT_Load_Char(m_Face, FT_ULong(c), FT_LOAD_RENDER), 0) << c;
        const FT_GlyphSlot slot = m_Face->glyph;
        EXPECT_EQ(m_Font->GetCharacterWidth(c), float(slot->advance.x) / 64) << "advance of " << c;
        Rectf vert, uv;
        bool flipped;
        m_Font->GetCharacterRenderInfo(c, 0, 0, vert, uv, flipped);
        // bitmap_top counts up from the baseline, while the font measures from the top of the
        // line. With a top of 12 and an ascender of 15 the quad starts at -3, and its negative
        // height runs downwards.
        EXPECT_EQ(vert, Rectf(float(slot->bitmap_left), float(slot->bitmap_top) - ascender, float(slot->bitmap.width),
                              -float(slot->bitmap.rows)))
            << "vertex rectangle of " << c;
        EXPECT_FLOAT_EQ(uv.width * 256, float(slot->bitmap.width)) << c;
        EXPECT_FALSE(flipped);
        ++checked;
    }
    // 32 to 126 are 95 codes and 160 to 255 are 96, so this proves that the loop skipped nothing
    // else.
    EXPECT_EQ(checked, 95 + 96);
}

TEST_F(BuiltinFont, PairKerningMatchesTheFacesKernTable)
{
    // Without kerning data FreeType would report 0 for each pair, and the comparison would mean
    // nothing.
    ASSERT_TRUE(FT_HAS_KERNING(m_Face));
    const std::pair<char, char> pairs[] = { { 'A', 'V' }, { 'T', 'o' }, { 'L', 'T' }, { 'Y', 'a' },
                                            { 'a', 'b' }, { 'F', '.' }, { 'V', 'A' }, { 'o', 'o' } };
    int kerned = 0;
    for (const auto& [first, second] : pairs)
    {
        FT_Vector delta;
        ASSERT_EQ(FT_Get_Kerning(m_Face, FT_Get_Char_Index(m_Face, FT_ULong(first)),
                                 FT_Get_Char_Index(m_Face, FT_ULong(second)), FT_KERNING_DEFAULT, &delta),
                  0);
        const float* found = m_Font->GetKerningValues().Find(uint16_t(first), uint16_t(second));
        const float expected = float(delta.x) / 64;
        // A pair missing from the font's table counts as 0, which must then be FreeType's answer
        // too.
        EXPECT_EQ(found != nullptr ? *found : 0.0F, expected) << first << second;
        kerned += expected != 0;
    }
    // At least three of the eight pairs must kern; otherwise a font without any kerning could
    // pass.
    EXPECT_GT(kerned, 2) << "the table tells kerned pairs apart";
}
