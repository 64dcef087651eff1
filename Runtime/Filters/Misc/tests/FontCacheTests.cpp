/*
 * Checks how a dynamic font renders, packs and uploads the glyphs of the texts it is asked to
 * cache, and the metrics and kerning it keeps of them. Most tests feed it solid boxes whose texels
 * can be computed; the others render DejaVu Sans through FreeType and compare with FreeType called
 * directly. The fixture holds one texture and one font: MakeFont comes first, Cache and Texel act
 * on what it made, and another MakeFont replaces both. The rasteriser and the flush callback are
 * set for the whole process, so TearDown clears them.
 */
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/FontRasterizer.h"
#include "Runtime/Filters/Misc/FreeTypeRasterizer.h"
#include "Runtime/Filters/Misc/TextMeshGenerator.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/tests/RecordingTextureDevice.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

namespace
{
    const char kCacheFace[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // Glyphs are solid boxes of a size per character; texel (x, y) of a box holds 1 + x + 16 * y, so
    // that a turned or shifted copy shows. Control characters do not advance.
    class BoxFaces : public FontFaces
    {
    public:
        // Copies the sizes, so opened faces do not depend on the rasteriser, which is a local of
        // the test body and gone before the fixture's last font is.
        explicit BoxFaces(const std::map<int, std::pair<int, int>>& sizes) : m_Sizes(sizes) {}
        bool HasCharacter(int character) override { return m_Sizes.count(character) != 0; }
        bool RenderGlyph(int character, int size, int style, GlyphBitmap& out) override
        {
            const auto [width, height] = m_Sizes.at(character);
            renders.push_back({ character, size, style });
            // Rows are three bytes longer than the box and the gap holds 0xEE, so a copy that
            // ignores the pitch shows. For the 10 wide 'A' the second row starts at byte 13, with
            // texel 1 + 16 = 17.
            const int pitch = width + 3;
            m_Texels.assign(size_t(pitch) * size_t(height), 0xEE);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    m_Texels[size_t(y * pitch + x)] = uint8_t(1 + x + 16 * y);
            // A box without area has no bitmap at all; the space and '\r' go this way. Otherwise
            // the data points into m_Texels and lasts until the next render.
            out.data = width > 0 && height > 0 ? m_Texels.data() : nullptr;
            out.width = width;
            out.height = height;
            out.pitch = pitch;
            out.vert = Rectf(1, -2, float(width), -float(height));
            // A space of width 0 still advances by 1, while '\r' advances by 0, which gives the
            // tests an inkless glyph of each kind.
            out.advance = character < ' ' ? 0.0F : float(width + 1);
            return true;
        }
        // Only 'A' before 'V' kerns, by a tenth of the size.
        float GetKerning(int left, int right, int size) override
        {
            ++kerningAsks;
            return left == 'A' && right == 'V' ? -0.1F * float(size) : 0.0F;
        }
        // Static, since the font owns the faces and a test has no handle on them. Nothing resets
        // it, so a test has to compare differences.
        static inline int kerningAsks = 0;

        struct Render
        {
            int character, size, style;
        };
        static inline std::vector<Render> renders;

    private:
        std::map<int, std::pair<int, int>> m_Sizes;
        std::vector<uint8_t> m_Texels;
    };

    class BoxRasterizer : public FontRasterizer
    {
    public:
        // The data and the names are ignored, and the faces get the sizes as they stand at that
        // moment, so a test fills sizes before MakeFont.
        std::unique_ptr<FontFaces> OpenFaces(const std::vector<char>&, const std::vector<std::string>&) override
        {
            return std::make_unique<BoxFaces>(sizes);
        }
        std::map<int, std::pair<int, int>> sizes;
    };

    template<class T>
    struct ObjectDeleter
    {
        void operator()(T* object) const { Object::DestroyAndUnregister(object); }
    };
    typedef std::unique_ptr<Font, ObjectDeleter<Font>> CachedFontPtr;
    typedef std::unique_ptr<Texture2D, ObjectDeleter<Texture2D>> TexturePtr;

    class FontCache : public ::testing::Test
    {
    protected:
        void SetUp() override { BoxFaces::renders.clear(); }
        void TearDown() override
        {
            // The rasteriser installed may be a local of the finished test body; left in place, a
            // font of the next test could call an object that no longer exists.
            SetFontRasterizer(nullptr);
            Font::SetTextLayoutsFlush(nullptr);
        }

        // Gives a dynamic font of size 16 on a fresh texture. Another call destroys the earlier
        // font and texture, so a reference returned before is dead from then on and a test must
        // copy what it still needs. The rasteriser is installed first so that it is there when the
        // font awakes.
        Font& MakeFont(FontRasterizer* rasterizer, std::vector<char> data = {})
        {
            SetFontRasterizer(rasterizer);
            m_Texture.reset(ProduceTyped<Texture2D>());
            m_Texture->Reset();
            m_Texture->AwakeAfterLoad(kAwakeDefault);
            m_Font.reset(ProduceTyped<Font>());
            m_Font->Reset();
            m_Font->SetGridFont(false);
            m_Font->SetConvertCase(Font::kDynamicFont);
            m_Font->SetFontSize(16);
            m_Font->SetTexture(m_Texture.get());
            m_Font->SetFontData(std::move(data));
            LogCapture quiet;
            m_Font->AwakeAfterLoad(kAwakeDefault);
            return *m_Font;
        }

        bool Cache(const std::u16string& text, int size = 0, int style = 0)
        {
            return m_Font->CacheFontForText(reinterpret_cast<const uint16_t*>(text.data()), int(text.size()), size,
                                            style);
        }

        uint8_t Texel(int x, int y) const
        {
            // One byte per texel and no bounds check, so this holds only for an Alpha8 texture and
            // coordinates inside it.
            return m_Texture->GetRawImageData()[size_t(y) * size_t(m_Texture->GetDataWidth()) + size_t(x)];
        }

        // Declared before the font so that it is destroyed after it when the fixture ends: the
        // font still refers to it until then.
        TexturePtr m_Texture;
        CachedFontPtr m_Font;
    };
}

TEST_F(FontCache, WithoutARasteriserNothingIsCachedAndTheTextureIsCleared)
{
    Font& font = MakeFont(nullptr);
    // With no rasteriser there is nothing to pack, and that counts as success; in these tests
    // false comes from a missing or unsuitable texture and from text that does not fit.
    EXPECT_TRUE(Cache(u"Hi"));
    EXPECT_TRUE(font.GetCharacterRects().empty());
    EXPECT_FALSE(font.HasCharacter('H'));
    ASSERT_EQ(m_Texture->GetDataWidth(), 256);
    ASSERT_EQ(m_Texture->GetDataHeight(), 256);
    EXPECT_EQ(m_Texture->GetTextureFormat(), kTexFormatAlpha8);
    const uint8_t* texels = m_Texture->GetRawImageData();
    EXPECT_TRUE(std::all_of(texels, texels + 256 * 256, [](uint8_t t) { return t == 0; }));
}

TEST_F(FontCache, AResetSizesTheTextureAndTellsTheLayoutsToGo)
{
    BoxRasterizer boxes;
    boxes.sizes = { { 'A', { 10, 12 } } };
    Font& font = MakeFont(&boxes);
    // Static so that the lambda can count without capturing anything; as it outlives a run of the
    // test, it is zeroed by hand.
    static int flushes;
    flushes = 0;
    Font::SetTextLayoutsFlush([] { ++flushes; });
    // Size, format and mipmaps all differ from what a cache texture has, so the checks after the
    // reset prove that each is put right.
    ASSERT_TRUE(m_Texture->InitTexture(128, 128, kTexFormatRGBA32, Texture2D::kMipmapMask, 1));
    ASSERT_TRUE(Cache(u"A"));
    ASSERT_TRUE(font.ResetCachedTexture());
    EXPECT_EQ(flushes, 1);
    EXPECT_EQ(m_Texture->GetDataWidth(), 256);
    EXPECT_EQ(m_Texture->GetDataHeight(), 256);
    EXPECT_EQ(m_Texture->GetTextureFormat(), kTexFormatAlpha8);
    EXPECT_FALSE(m_Texture->HasMipMap());
    EXPECT_TRUE(font.GetCharacterRects().empty());
    EXPECT_FALSE(font.HasCharacterInTexture('A', 0, 0));
    EXPECT_TRUE(font.GetUsedRectangles().empty());
    EXPECT_EQ(Texel(0, 0), 0);

    // Shrunk behind the cache's back, the texture takes no texels beyond its end.
    ASSERT_TRUE(m_Texture->InitTexture(8, 8, kTexFormatAlpha8, 0, 1));
    EXPECT_TRUE(Cache(u"A"));
    EXPECT_EQ(m_Texture->GetDataWidth(), 8);

    font.SetTexture(nullptr);
    EXPECT_FALSE(font.ResetCachedTexture());
    EXPECT_FALSE(Cache(u"A"));

    // A texture of another kind is refused with a message, never taken for a Texture2D.
    RenderTexture* target = ProduceTyped<RenderTexture>();
    font.SetTexture(target);
    {
        LogCapture log;
        EXPECT_FALSE(font.ResetCachedTexture());
        EXPECT_TRUE(log.Contains("is dynamic, but its texture is not a Texture2D"));
        EXPECT_FALSE(Cache(u"A"));
    }
    // Detached before the target is destroyed, so the font is not left pointing at a dead object.
    font.SetTexture(nullptr);
    Object::DestroyAndUnregister(target);
}

// Glyph rectangles, texture rectangles and texels of the first glyphs, upright and turned.
TEST_F(FontCache, GlyphsPackFromTheCornerAndWideOnesLieTurned)
{
    BoxRasterizer boxes;
    // A is taller than wide and stays upright, B is wider and is stored as 10 by 12, C is square
    // and stays upright, and the space and '\r' have no ink.
    boxes.sizes = {
        { 'A', { 10, 12 } }, { 'B', { 12, 10 } }, { ' ', { 0, 0 } }, { 'C', { 5, 5 } }, { '\r', { 0, 0 } }
    };
    Font& font = MakeFont(&boxes);
    RecordingTextureDevice device;
    ASSERT_TRUE(Cache(u"AB C"));
    EXPECT_FALSE(font.HasCharacter('D'));

    // The space takes the corner below A, the next after B's; C the one after that.
    const std::vector<GlyphTextureRect> used = {
        { 0, 0, 11, 13 }, { 11, 0, 11, 13 }, { 0, 13, 1, 1 }, { 22, 0, 6, 6 }
    };
    // Each rectangle is the stored box plus one texel to the right and one below: 10 by 12 takes
    // 11 by 13, and the inkless space still takes 1 by 1. The order is that of the text.
    EXPECT_EQ(font.GetUsedRectangles(), used);
    struct Case
    {
        int character;
        Rectf uv;
        bool flipped;
    };
    // A uv rectangle starts at its far edge and has a negative height: A starts at 12 / 256 and
    // covers rows 0 to 11. B's is 10 by 12, its turned size. Division by 256 is exact in float, so
    // the values can be compared for equality.
    const Case cases[] = { { 'A', Rectf(0, 12.0F / 256, 10.0F / 256, -12.0F / 256), false },
                           { 'B', Rectf(11.0F / 256, 12.0F / 256, 10.0F / 256, -12.0F / 256), true },
                           { ' ', Rectf(0, 13.0F / 256, 0, 0), false },
                           { 'C', Rectf(22.0F / 256, 5.0F / 256, 5.0F / 256, -5.0F / 256), false } };
    for (const Case& c : cases)
    {
        Rectf vert, uv;
        // Starts with the wrong answer, so the check below passes only if the call writes it.
        bool flipped = !c.flipped;
        font.GetCharacterRenderInfo(c.character, 0, 0, vert, uv, flipped);
        EXPECT_EQ(uv, c.uv) << char(c.character);
        EXPECT_EQ(flipped, c.flipped) << char(c.character);
        const auto [width, height] = boxes.sizes[c.character];
        EXPECT_EQ(vert, Rectf(1, -2, float(width), -float(height))) << char(c.character);
        EXPECT_EQ(font.GetCharacterWidth(c.character), float(width + 1)) << char(c.character);
    }

    // A upright, padding untouched; B's source texel (x, y) at column 11 + 9 - y, row 11 - x.
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 11; ++x)
            ASSERT_EQ(Texel(x, y), x < 10 && y < 12 ? 1 + x + 16 * y : 0) << x << ", " << y;
    // A quarter turn: B's texel (0, 0) lands at column 20, row 11, and its last, (11, 9), at
    // column 11, row 0 with the value 1 + 11 + 144 = 156.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x)
            ASSERT_EQ(Texel(11 + 9 - y, 11 - x), 1 + x + 16 * y) << x << ", " << y;
    EXPECT_EQ(Texel(22 + 4, 4), 1 + 4 + 16 * 4);

    // What the device holds is the copy, sent once the text is cached.
    ASSERT_FALSE(device.uploads.empty());
    const RecordingTextureDevice::Upload& last = device.uploads.back();
    EXPECT_EQ(last.format, kTexFormatAlpha8);
    EXPECT_EQ(last.data, std::vector<uint8_t>(m_Texture->GetRawImageData(), m_Texture->GetRawImageData() + 256 * 256));

    // Cached glyphs are not rendered again, those without advance neither; sizes and styles are
    // glyphs of their own, rendered with the default style added, and the font's own size counts as
    // size 0.
    font.SetDefaultStyle(2);
    ASSERT_TRUE(Cache(u"\r"));
    BoxFaces::renders.clear();
    ASSERT_TRUE(Cache(u"AA\r", 16, 0));
    ASSERT_TRUE(Cache(u"A", 20, 1));
    // The one render is the A of size 20, with style 1 and the default 2 making 3. Its record
    // stays under the style asked for, 1, so looking for 3 finds nothing.
    ASSERT_EQ(BoxFaces::renders.size(), 1U);
    EXPECT_EQ(BoxFaces::renders[0].size, 20);
    EXPECT_EQ(BoxFaces::renders[0].style, 3);
    EXPECT_EQ(font.GetCharacterRects().size(), 6U);
    EXPECT_TRUE(font.HasCharacterInTexture('A', 20, 1));
    EXPECT_FALSE(font.HasCharacterInTexture('A', 20, 3));
}

// Once the device holds the texture, each new glyph goes to it as its own rectangle; a reset sends the
// cleared texture whole. Replaying the uploads gives the copy the cache wrote.
TEST_F(FontCache, GlyphsReachTheDeviceByTheirRectangles)
{
    BoxRasterizer boxes;
    boxes.sizes = { { 'A', { 10, 12 } },   { 'B', { 12, 10 } },   { ' ', { 0, 0 } }, { 'C', { 5, 5 } },
                    { 'W', { 200, 200 } }, { 'X', { 200, 200 } }, { 'D', { 3, 4 } } };
    Font& font = MakeFont(&boxes);
    RecordingTextureDevice device;
    // Reset with the device already recording, so that it holds the whole texture; only after that
    // can glyphs be sent as parts.
    ASSERT_TRUE(font.ResetCachedTexture());
    ASSERT_EQ(device.uploads.size(), 1U);
    EXPECT_FALSE(device.uploads[0].subImage);

    std::vector<uint8_t> held;
    int heldWidth = 0;
    size_t replayed = 0;
    // Applies the uploads not yet seen to held, a model of the device's copy, then compares it
    // with the texture's own. An ASSERT that fails in here leaves only the lambda, not the test
    // body.
    const auto replay = [&] {
        for (; replayed < device.uploads.size(); ++replayed)
        {
            const RecordingTextureDevice::Upload& u = device.uploads[replayed];
            ASSERT_EQ(u.textureID, m_Texture->GetTextureID());
            ASSERT_EQ(u.format, kTexFormatAlpha8);
            if (!u.subImage)
            {
                held = u.data;
                heldWidth = u.width;
                continue;
            }
            ASSERT_LE(u.x + u.width, heldWidth);
            ASSERT_LE(size_t(u.y + u.height) * size_t(heldWidth), held.size());
            for (int row = 0; row < u.height; ++row)
                std::copy_n(&u.data[size_t(row) * size_t(u.width)], u.width,
                            &held[size_t(u.y + row) * size_t(heldWidth) + size_t(u.x)]);
        }
        const uint8_t* copy = m_Texture->GetRawImageData();
        ASSERT_EQ(heldWidth, m_Texture->GetDataWidth());
        ASSERT_EQ(held, std::vector<uint8_t>(copy, copy + held.size()));
        ASSERT_EQ(held.size(), size_t(m_Texture->GetDataWidth()) * size_t(m_Texture->GetDataHeight()));
    };

    // A upright, B turned, C: three rectangles where the packer put them, the inkless space none.
    ASSERT_TRUE(Cache(u"AB C"));
    struct Sent
    {
        int x, y, width, height;
    };
    // Only the ink is sent, without the padding: 10 by 12 for A, not 11 by 13. B goes in its
    // turned form.
    const Sent sent[] = { { 0, 0, 10, 12 }, { 11, 0, 10, 12 }, { 22, 0, 5, 5 } };
    ASSERT_EQ(device.uploads.size(), 1 + std::size(sent));
    for (size_t i = 0; i < std::size(sent); ++i)
    {
        const RecordingTextureDevice::Upload& u = device.uploads[1 + i];
        EXPECT_TRUE(u.subImage) << i;
        EXPECT_EQ(u.x, sent[i].x) << i;
        EXPECT_EQ(u.y, sent[i].y) << i;
        EXPECT_EQ(u.width, sent[i].width) << i;
        EXPECT_EQ(u.height, sent[i].height) << i;
    }
    replay();

    // Two large glyphs do not fit: the texture grows, is sent whole, and the uploads still add up.
    ASSERT_TRUE(Cache(u"W"));
    // At 201 texels a side with padding, W still fits beside the small glyphs, so nothing has
    // grown yet; a second box of that size cannot fit into 256 in either direction.
    EXPECT_TRUE(device.uploads.back().subImage);
    const size_t beforeGrowth = device.uploads.size();
    ASSERT_TRUE(Cache(u"X"));
    ASSERT_EQ(font.GetCacheTextureHeight(), 512U);
    EXPECT_TRUE(std::any_of(device.uploads.begin() + std::ptrdiff_t(beforeGrowth), device.uploads.end(),
                            [](const RecordingTextureDevice::Upload& u) { return !u.subImage && u.height == 512; }));
    replay();
    ASSERT_TRUE(Cache(u"D"));
    EXPECT_TRUE(device.uploads.back().subImage);
    EXPECT_EQ(device.uploads.back().width, 3);
    replay();
}

// The first failure of a caching call repacks at the same size, every later one doubles the smaller
// side, the height first.
TEST_F(FontCache, ATextThatDoesNotFitGrowsTheTexture)
{
    struct Case
    {
        int glyphs;
        unsigned int width, height;
    };
    // With padding a box takes 128 by 128, so 256 by 256 holds 4, 256 by 512 holds 8, 512 by 512
    // holds 16 and 512 by 1024 holds 32. Past the first, each case is one glyph more than the size
    // before it can hold.
    for (const Case c : { Case { 4, 256, 256 }, Case { 5, 256, 512 }, Case { 9, 512, 512 }, Case { 17, 512, 1024 } })
    {
        BoxRasterizer boxes;
        std::u16string text;
        for (int i = 0; i < c.glyphs; ++i)
        {
            boxes.sizes[0x100 + i] = { 127, 127 };
            text.push_back(char16_t(0x100 + i));
        }
        Font& font = MakeFont(&boxes);
        static int flushes;
        flushes = 0;
        Font::SetTextLayoutsFlush([] { ++flushes; });
        ASSERT_TRUE(Cache(text)) << c.glyphs;
        EXPECT_EQ(font.GetCacheTextureWidth(), c.width) << c.glyphs;
        EXPECT_EQ(font.GetCacheTextureHeight(), c.height) << c.glyphs;
        EXPECT_EQ(m_Texture->GetDataWidth(), int(c.width)) << c.glyphs;
        EXPECT_EQ(m_Texture->GetDataHeight(), int(c.height)) << c.glyphs;
        EXPECT_EQ(font.GetCharacterRects().size(), size_t(c.glyphs)) << c.glyphs;
        // One flush for the repack at the same size and one for each doubling: 5 glyphs give 1 + 1
        // = 2, 9 give 3 and 17 give 1 + log2(8) = 4. Four glyphs fit at once and flush nothing.
        EXPECT_EQ(flushes, c.glyphs > 4 ? 1 + int(std::log2(c.width * c.height / (256 * 256))) : 0) << c.glyphs;
        for (int i = 0; i < c.glyphs; ++i)
        {
            Rectf vert, uv;
            bool flipped;
            font.GetCharacterRenderInfo(0x100 + i, 0, 0, vert, uv, flipped);
            EXPECT_FLOAT_EQ(uv.width * float(c.width), 127) << c.glyphs << " glyph " << i;
            EXPECT_FLOAT_EQ(uv.height * float(c.height), -127) << c.glyphs << " glyph " << i;
            // uv.y is the far edge, so 127 is taken off to reach the first row. The last texel's 1
            // + 126 + 2016 = 2143 wraps to 95 in a byte.
            const int x = int(std::lround(uv.x * float(c.width))), y = int(std::lround(uv.y * float(c.height))) - 127;
            EXPECT_EQ(Texel(x + 126, y + 126), uint8_t(1 + 126 + 16 * 126)) << c.glyphs << " glyph " << i;
        }
    }
}

TEST_F(FontCache, AGlyphLargerThanTheLargestTextureFailsWithAMessage)
{
    BoxRasterizer boxes;
    // 5000 exceeds the largest side, 4096, so no growth helps: the texture reaches 4096 by 4096
    // before the call gives up, and no record of the glyph is left.
    boxes.sizes = { { 'W', { 3000, 5000 } } };
    Font& font = MakeFont(&boxes);
    LogCapture log;
    EXPECT_FALSE(Cache(u"W"));
    EXPECT_TRUE(log.Contains("Failed to generate dynamic font texture, because all the needed characters do not fit "
                             "onto a single texture. Try using less text or a smaller font size."));
    EXPECT_EQ(font.GetCacheTextureWidth(), 4096U);
    EXPECT_EQ(font.GetCacheTextureHeight(), 4096U);
    EXPECT_TRUE(font.GetCharacterRects().empty());
}

// FreeType's own renders of DejaVu Sans against the glyphs the cache made from the same file.
TEST_F(FontCache, FreeTypeGlyphsMatchFreeTypesMetricsAndBitmaps)
{
    std::ifstream file(kCacheFace, std::ios::binary);
    ASSERT_TRUE(file.good());
    std::vector<char> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Font& font = MakeFont(&GetFreeTypeRasterizer(), data);
    const std::u16string text = u"Hag, \u00e9\u0416\u2014\u20ac!";
    ASSERT_TRUE(Cache(text));
    ASSERT_TRUE(Cache(u"Hg", 30, 0));
    EXPECT_FALSE(font.HasCharacter(0xE000));

    FT_Library library;
    FT_Face face;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    ASSERT_EQ(FT_New_Face(library, kCacheFace, 0, &face), 0);
    int flippedGlyphs = 0;
    const std::pair<std::u16string, int> runs[] = { { text, 16 }, { u"Hg", 30 } };
    for (const auto& [run, size] : runs)
    {
        // Must come before the metrics are read, as they are scaled to the size last set. FreeType
        // gives them in 1/64 pixel, hence the divisions by 64.
        ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, FT_UInt(size)), 0);
        const float ascender = float(face->size->metrics.ascender) / 64;
        for (const char16_t c : run)
        {
            ASSERT_TRUE(font.HasCharacter(c)) << int(c);
            ASSERT_EQ(FT_Load_Char(face, FT_ULong(c), FT_LOAD_RENDER), 0) << int(c);
            const FT_GlyphSlot slot = face->glyph;
            const int width = int(slot->bitmap.width), height = int(slot->bitmap.rows);
            EXPECT_EQ(font.GetCharacterWidth(c, size, 0), float(slot->advance.x) / 64) << int(c);
            Rectf vert, uv;
            bool flipped;
            font.GetCharacterRenderInfo(c, size, 0, vert, uv, flipped);
            // bitmap_top counts up from the baseline; taking off the ascender measures from the
            // top of the line instead. With a bitmap_top of 12 and an ascender of 15 the quad
            // would start at -3.
            EXPECT_EQ(vert,
                      Rectf(float(slot->bitmap_left), float(slot->bitmap_top) - ascender, float(width), -float(height)))
                << int(c);
            EXPECT_EQ(flipped, width > height) << int(c);
            flippedGlyphs += flipped;
            // Texel (x, y) of the bitmap, counted from its top, where the quad's corners put it.
            const int left = int(std::lround(uv.x * 256)), top = int(std::lround((uv.y + uv.height) * 256));
            // The factor 256 above holds only because these glyphs fit the first texture size.
            // Turned glyphs follow the same turn as the boxes: (0, 0) goes to the last column and
            // last row of the stored rectangle.
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                {
                    const uint8_t expected = slot->bitmap.buffer[y * slot->bitmap.pitch + x];
                    const uint8_t got =
                        flipped ? Texel(left + height - 1 - y, top + width - 1 - x) : Texel(left + x, top + y);
                    ASSERT_EQ(got, expected) << int(c) << " at " << x << ", " << y;
                }
        }
    }
    EXPECT_GT(flippedGlyphs, 0) << "the text holds wide glyphs";
    // The face goes first: closing the library frees the faces it still has, and closing one after
    // that would touch freed memory.
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    // Bold and italic are glyphs of their own, inked differently.
    ASSERT_TRUE(Cache(u"H", 16, 1));
    ASSERT_TRUE(Cache(u"H", 16, 2));
    EXPECT_GT(font.GetCharacterWidth('H', 16, 1), font.GetCharacterWidth('H', 16, 0));
    Rectf regular, italic, uv;
    bool flipped;
    font.GetCharacterRenderInfo('H', 16, 0, regular, uv, flipped);
    font.GetCharacterRenderInfo('H', 16, 2, italic, uv, flipped);
    EXPECT_GT(italic.width, regular.width);

    // A size no texture holds renders nothing.
    ASSERT_TRUE(Cache(u"H", 100000, 0));
    EXPECT_EQ(font.GetCharacterWidth('H', 100000, 0), 0.0F);
}

// The pairs a dynamic font's texts hold kern as FreeType kerns them at the font's size, and layout
// moves the second glyph by that, in proportion for another size.
TEST_F(FontCache, DynamicFontsKernThePairsOfTheirTexts)
{
    std::ifstream file(kCacheFace, std::ios::binary);
    ASSERT_TRUE(file.good());
    std::vector<char> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Font& font = MakeFont(&GetFreeTypeRasterizer(), data);
    const std::u16string text = u"AVAT Yo LT AW";
    ASSERT_TRUE(Cache(text));

    FT_Library library;
    FT_Face face;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    ASSERT_EQ(FT_New_Face(library, kCacheFace, 0, &face), 0);
    ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, 16), 0);
    int kerned = 0;
    for (size_t i = 1; i < text.size(); ++i)
    {
        FT_Vector delta;
        ASSERT_EQ(FT_Get_Kerning(face, FT_Get_Char_Index(face, text[i - 1]), FT_Get_Char_Index(face, text[i]),
                                 FT_KERNING_DEFAULT, &delta),
                  0);
        const float* found = font.GetKerningValues().Find(text[i - 1], text[i]);
        // A pair that FreeType does not kern has no entry, rather than an entry of 0.
        if (delta.x == 0)
        {
            EXPECT_EQ(found, nullptr) << i;
            continue;
        }
        ++kerned;
        ASSERT_NE(found, nullptr) << i;
        EXPECT_EQ(*found, float(delta.x) / 64) << i;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    EXPECT_GE(kerned, 3) << "the text holds kerning pairs";
    EXPECT_EQ(font.GetKerningValues().Find('V', 'Y'), nullptr) << "a pair the texts never held";

    // Box faces: the second glyph of the kerning pair moves by the kerning, at the font's size and
    // at twice it.
    BoxRasterizer boxes;
    boxes.sizes = { { 'A', { 4, 6 } }, { 'V', { 4, 6 } } };
    Font& boxFont = MakeFont(&boxes);
    struct Case
    {
        int size;
        float kerning;
    };
    // The boxes kern by a tenth of the size, -1.6 at the font's 16, and the value is kept for that
    // size; for 32 it is scaled by 32 / 16 to -3.2.
    for (const Case c : { Case { 0, -1.6F }, Case { 32, -3.2F } })
    {
        TextMeshGenerator generator;
        generator.SetFont(&boxFont);
        generator.SetText(std::string("AV"));
        generator.SetFontSize(c.size);
        ASSERT_TRUE(generator.CacheFont()) << c.size;
        std::vector<float> vertices(8 * 5);
        std::vector<uint16_t> indices(12);
        int vertexCount = 0, indexCount = 0;
        generator.Generate(reinterpret_cast<uint8_t*>(vertices.data()), indices.data(), vertexCount, indexCount);
        ASSERT_EQ(vertexCount, 8) << c.size;
        // Each glyph's quad starts at its pen + 1; A advances by 5.
        EXPECT_FLOAT_EQ(vertices[0], 1) << c.size;
        // Float 20 is the x of the second quad's first vertex. A is 4 wide at either size and
        // advances by 5, so this is 5 - 1.6 + 1 = 4.4 in the first case and 2.8 in the second.
        EXPECT_FLOAT_EQ(vertices[4 * 5], 5 + c.kerning + 1) << c.size;
    }
    // The pair (A, V) is known from the cases above, and its second occurrence in the text is not
    // asked about again either.
    const int asks = BoxFaces::kerningAsks;
    ASSERT_TRUE(Cache(u"AVAV"));
    EXPECT_EQ(BoxFaces::kerningAsks, asks + 1) << "only the new pair (V, A) is asked about";
}

// Without a font file of its own a dynamic font renders from the first of its names installed here;
// fontconfig's nearest face for a name it lacks is not taken.
TEST_F(FontCache, FontsWithoutAFileRenderFromTheFirstInstalledFaceOfTheirNames)
{
    std::ifstream file(kCacheFace, std::ios::binary);
    ASSERT_TRUE(file.good());
    std::vector<char> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Font& fromFile = MakeFont(&GetFreeTypeRasterizer(), data);
    ASSERT_TRUE(Cache(u"Ag"));
    // Copied out, as MakeFont in the loop below destroys fromFile.
    const float advance = fromFile.GetCharacterWidth('g');
    Rectf fileVert, uv;
    bool flipped;
    fromFile.GetCharacterRenderInfo('g', 0, 0, fileVert, uv, flipped);
    ASSERT_GT(advance, 0.0F);

    const char16_t cjk = u'\u6587';
    struct Case
    {
        std::vector<std::string> names;
        bool opens, hasCJK;
    };
    // In turn: a missing name is passed over, case does not matter, the first installed name wins,
    // and no installed name gives no face. The last name is 13 characters long with a zero inside;
    // it must not be cut there and taken for DejaVu Sans.
    for (const Case& c :
         { Case { { "No Such Face Anywhere", "DejaVu Sans" }, true, false }, Case { { "dejavu sans" }, true, false },
           Case { { "WenQuanYi Micro Hei", "DejaVu Sans" }, true, true },
           Case { { "No Such Face Anywhere" }, false, false },
           Case { { "", std::string("DejaVu Sans\0x", 13) }, false, false } })
    {
        Font& font = MakeFont(&GetFreeTypeRasterizer());
        // Begins after MakeFont, whose font has neither file nor names yet, so a message found
        // here comes from SetFontNames opening the faces.
        LogCapture log;
        font.SetFontNames(c.names);
        const std::string what = c.names.back();
        EXPECT_EQ(log.Contains("has no face that can be read"), !c.opens) << what;
        EXPECT_EQ(font.HasCharacter('A'), c.opens) << what;
        EXPECT_EQ(font.HasCharacter(cjk), c.hasCJK) << what;
        EXPECT_TRUE(Cache(u"Ag")) << what;
        EXPECT_EQ(font.GetCharacterRects().empty(), !c.opens) << what;
        // Only DejaVu Sans from the system can be compared with the file; the third case renders
        // from another face with metrics of its own.
        if (c.opens && !c.hasCJK)
        {
            EXPECT_EQ(font.GetCharacterWidth('g'), advance) << what;
            Rectf vert;
            font.GetCharacterRenderInfo('g', 0, 0, vert, uv, flipped);
            EXPECT_EQ(vert, fileVert) << what;
        }
    }

    // A font file of its own comes before the names.
    Font& both = MakeFont(&GetFreeTypeRasterizer(), data);
    both.SetFontNames({ "WenQuanYi Micro Hei" });
    EXPECT_TRUE(both.HasCharacter('A'));
    EXPECT_FALSE(both.HasCharacter(cjk));
}

// A dynamic font made at run time takes its line spacing and ascent from its face at its size, as
// FreeType gives them; faces that cannot tell (the boxes) leave the font's own.
TEST_F(FontCache, ARunTimeFontTakesItsLineMetricsFromItsFace)
{
    std::ifstream file(kCacheFace, std::ios::binary);
    ASSERT_TRUE(file.good());
    std::vector<char> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Font& font = MakeFont(&GetFreeTypeRasterizer(), data);
    ASSERT_TRUE(font.TakeLineMetricsFromFaces());
    FT_Library library;
    FT_Face face;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    ASSERT_EQ(FT_New_Face(library, kCacheFace, 0, &face), 0);
    ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, 16), 0);
    EXPECT_EQ(font.GetLineSpacing(), float(face->size->metrics.height) / 64.0F);
    EXPECT_GT(font.GetLineSpacing(), 16.0F);
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    BoxRasterizer boxes;
    // BoxFaces overrides nothing that reports line metrics, so the font has none to take.
    Font& boxed = MakeFont(&boxes);
    const float before = boxed.GetLineSpacing();
    EXPECT_FALSE(boxed.TakeLineMetricsFromFaces());
    EXPECT_EQ(boxed.GetLineSpacing(), before);
}
