/*
 * Packs small hand-made textures with PackTextures and compares the atlas with values worked out
 * in advance: its size and format, the rectangle returned for an input and the bytes copied.
 * Helpers build one-colour inputs, turn a rectangle from fractions of the atlas back into texels
 * and read single texels. The tests cover placement, size limits, block copies, mip levels and
 * dropping the readable copy. One test overwrites the global gGraphicsCaps.maxTextureSize and puts
 * it back at its end.
 */
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/TextureAtlas.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/tests/TextureTestObjects.h"
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{
    // An RGB24 texture of one colour.
    std::unique_ptr<TestTexture> Flat(int width, int height, uint8_t r, uint8_t g, uint8_t b)
    {
        auto texture = std::make_unique<TestTexture>();
        EXPECT_TRUE((*texture)->InitTexture(width, height, kTexFormatRGB24, 0, 1));
        uint8_t* texel = (*texture)->GetRawImageData();
        for (int i = 0; i < width * height; ++i, texel += 3)
            texel[0] = r, texel[1] = g, texel[2] = b;
        return texture;
    }

    struct PixelRect
    {
        int x, y, width, height;
    };

    // Adding a half before the cast rounds to the nearest texel; a product that lands just under 3
    // would otherwise become 2. This suits non-negative values only.
    PixelRect InPixels(const Rectf& r, const Texture2D& atlas)
    {
        return { int(r.x * atlas.GetDataWidth() + 0.5F), int(r.y * atlas.GetDataHeight() + 0.5F),
                 int(r.width * atlas.GetDataWidth() + 0.5F), int(r.height * atlas.GetDataHeight() + 0.5F) };
    }

    // The ARGB32 texel at (x, y) of the atlas as red, green, blue, alpha.
    ColorRGBA32 Texel(const Texture2D& atlas, int x, int y)
    {
        // Valid only for an ARGB32 atlas: four bytes a texel with alpha first. In an atlas 16
        // wide, (1, 2) is at byte (2 * 16 + 1) * 4 = 132.
        const uint8_t* p = atlas.GetRawImageData() + (size_t(y) * atlas.GetDataWidth() + x) * 4;
        return ColorRGBA32(p[1], p[2], p[3], p[0]);
    }
}

TEST(TextureAtlas, EachDistinctTextureGetsItsOwnSpacedCell)
{
    auto red = Flat(4, 4, 255, 0, 0), green = Flat(8, 2, 0, 255, 0), blue = Flat(2, 3, 0, 0, 255);
    // Slot 2 is missing and slot 4 repeats slot 0, so five entries need three cells.
    Texture2D* list[] = { &**red, &**green, nullptr, &**blue, &**red };
    const ColorRGBA32 colours[] = { ColorRGBA32(255, 0, 0, 255), ColorRGBA32(0, 255, 0, 255), ColorRGBA32(),
                                    ColorRGBA32(0, 0, 255, 255), ColorRGBA32(255, 0, 0, 255) };
    TestTexture atlas;
    Rectf rects[5];
    ASSERT_TRUE(PackTextures(*atlas, 2048, 5, list, rects, 1, true, false));
    EXPECT_EQ(atlas->GetTextureFormat(), kTexFormatARGB32);
    EXPECT_TRUE(IsPowerOfTwo(uint32_t(atlas->GetDataWidth())) && IsPowerOfTwo(uint32_t(atlas->GetDataHeight())));
    EXPECT_LE(atlas->GetDataWidth() * atlas->GetDataHeight(), 16 * 16) << "the smallest size that holds them";
    EXPECT_EQ(rects[2], Rectf()) << "a missing texture has no cell";
    EXPECT_EQ(rects[4], rects[0]) << "a texture listed twice is packed once";
    for (int i = 0; i < 5; ++i)
    {
        if (list[i] == nullptr)
            continue;
        const PixelRect cell = InPixels(rects[i], *atlas);
        EXPECT_EQ(cell.width, list[i]->GetDataWidth()) << i;
        EXPECT_EQ(cell.height, list[i]->GetDataHeight()) << i;
        EXPECT_EQ(Texel(*atlas, cell.x, cell.y), colours[i]) << i;
        EXPECT_EQ(Texel(*atlas, cell.x + cell.width - 1, cell.y + cell.height - 1), colours[i]) << i;
        for (int j = 0; j < 5; ++j)
        {
            // Slots 0 and 4 share one cell, so testing them for distance would fail.
            if (j == i || list[j] == nullptr || list[j] == list[i])
                continue;
            // Cells lie apart by at least the spacing.
            const PixelRect other = InPixels(rects[j], *atlas);
            // A gap along one axis is enough. The 1 is the padding passed to PackTextures above: a
            // cell at x 0 of width 4 is apart from one at x 5, but not, on this axis, from one at
            // x 4.
            const bool apart = cell.x + cell.width + 1 <= other.x || other.x + other.width + 1 <= cell.x ||
                               cell.y + cell.height + 1 <= other.y || other.y + other.height + 1 <= cell.y;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
    }
}

TEST(TextureAtlas, TheAtlasGrowsToItsLimitThenShrinksTheTextures)
{
    // The loop replaces this global with each case's limit, so the value found here is kept for
    // the end of the test.
    const int deviceLimit = gGraphicsCaps.maxTextureSize;
    // The atlas's size and the first and last textures' rectangles in it.
    struct Packed
    {
        int atlasWidth, atlasHeight;
        Rectf first, last;
    };
    struct Case
    {
        const char* name;
        int maximumSize, deviceLimit;
        std::vector<int> sides; // square textures
        int padding;
        bool fits;
        // For a case that does not fit, this is the size the atlas had before the call, and the
        // rectangles are not compared.
        Packed packed;
    };
    // 200 becomes 150, then 112.5 is cut to 112. One step is not enough: two squares of 150 need
    // 300 of the 256 texels, two of 112 need 224.
    const float shrunk = 112.0F / 256.0F; // 200 shrunk twice by three quarters
    const Packed sideBySide = { 128, 64, Rectf(0, 0, 0.5F, 1), Rectf(0.5F, 0, 0.5F, 1) };
    const Packed wide = { 512, 256, Rectf(0, 0, 200.0F / 512, 200.0F / 256),
                          Rectf(200.0F / 512, 0, 200.0F / 512, 200.0F / 256) };
    const Packed twoShrunk = { 256, 256, Rectf(0, 0, shrunk, shrunk), Rectf(shrunk, 0, shrunk, shrunk) };
    const Packed padded = { 32, 32, Rectf(0, 0, 30.0F / 32, 30.0F / 32), Rectf(0, 0, 30.0F / 32, 30.0F / 32) };
    const Packed quarters = { 8, 8, Rectf(0, 0, 0.5F, 0.5F), Rectf(0.5F, 0.5F, 0.5F, 0.5F) };
    // The smaller limit counts, cut down to a power of two: 300 acts as 256, and so does 1024 on a
    // device limited to 256. The last two cases ask for 4 and get 8, where four 4 x 4 squares fill
    // all 64 texels and a fifth finds no room.
    const Case cases[] = {
        { "two squares side by side", 2048, 16384, { 64, 64 }, 0, true, sideBySide },
        { "room beside each other", 512, 512, { 200, 200 }, 0, true, wide },
        { "a limit too small for both shrinks them", 256, 1024, { 200, 200 }, 0, true, twoShrunk },
        { "the device's limit is smaller", 1024, 256, { 200, 200 }, 0, true, twoShrunk },
        { "a limit of no power of two is the one below", 300, 16384, { 200, 200 }, 0, true, twoShrunk },
        { "padding widens the cell, not the rectangle", 2048, 16384, { 30 }, 2, true, padded },
        { "a limit below 8 is 8", 4, 16384, { 4, 4, 4, 4 }, 0, true, quarters },
        { "textures too small to shrink never fit", 4, 16384, { 4, 4, 4, 4, 4 }, 0, false, { 2, 2, Rectf(), Rectf() } },
    };
    for (const Case& c : cases)
    {
        gGraphicsCaps.maxTextureSize = c.deviceLimit;
        std::vector<std::unique_ptr<TestTexture>> owned;
        std::vector<Texture2D*> list;
        for (int side : c.sides)
        {
            owned.push_back(Flat(side, side, 1, 2, 3));
            list.push_back(&**owned.back());
        }
        TestTexture atlas;
        // No successful case ends with this size or format, so an atlas left alone can be told
        // from a rebuilt one.
        ASSERT_TRUE(atlas->InitTexture(2, 2, kTexFormatRGB24, 0, 1));
        std::vector<Rectf> rects(list.size(), Rectf(-1, -1, -1, -1));
        EXPECT_EQ(PackTextures(*atlas, c.maximumSize, int(list.size()), list.data(), rects.data(), c.padding, false,
                               false),
                  c.fits)
            << c.name;
        EXPECT_EQ(atlas->GetDataWidth(), c.packed.atlasWidth) << c.name;
        EXPECT_EQ(atlas->GetDataHeight(), c.packed.atlasHeight) << c.name;
        EXPECT_EQ(atlas->GetTextureFormat(), c.fits ? kTexFormatARGB32 : kTexFormatRGB24)
            << c.name << ": a failure leaves the atlas as it was";
        if (!c.fits)
        {
            EXPECT_EQ(rects.front(), Rectf(-1, -1, -1, -1)) << c.name << ": nor are the rectangles written";
            continue;
        }
        EXPECT_EQ(rects.front(), c.packed.first) << c.name;
        EXPECT_EQ(rects.back(), c.packed.last) << c.name;
    }
    gGraphicsCaps.maxTextureSize = deviceLimit;
}

TEST(TextureAtlas, BlockCompressedTexturesOfOneKindAreCopiedAsBlocks)
{
    // A texture whose every 4 x 4 block holds bytes numbered from seed, so each block can be found.
    auto compressed = [](int side, int format, bool mips, uint8_t seed) {
        auto texture = std::make_unique<TestTexture>();
        EXPECT_TRUE((*texture)->InitTexture(side, side, format, mips ? Texture2D::kMipmapMask : 0, 1));
        uint8_t* bytes = (*texture)->GetRawImageData();
        // Values wrap after 255, so the check below compares whole blocks at computed positions.
        // The numbering runs on through the mip levels.
        for (int i = 0; i < (*texture)->GetCompleteImageSize(); ++i)
            bytes[i] = uint8_t(seed + i);
        return texture;
    };
    struct Case
    {
        const char* name;
        int formatA, formatB;
        bool mipsA, mipsB;
        int atlasFormat;
    };
    const Case cases[] = {
        { "both in 8-byte blocks", kTexFormatDXT1, kTexFormatDXT1, false, false, kTexFormatDXT1 },
        { "8-byte blocks widen beside 16-byte ones", kTexFormatDXT5, kTexFormatDXT1, true, true, kTexFormatDXT5 },
        { "one uncompressed input", kTexFormatDXT1, kTexFormatRGB24, false, false, kTexFormatARGB32 },
        { "mip settings that disagree", kTexFormatDXT1, kTexFormatDXT1, true, false, kTexFormatARGB32 },
        { "a kind copied as texels", kTexFormatDXT3, kTexFormatDXT3, false, false, kTexFormatARGB32 },
    };
    for (const Case& c : cases)
    {
        // 100 is no multiple of 8, so in the DXT1 case the blocks of b, starting with 100, 108,
        // 116 and 124, differ from those of a, which start with multiples of 8.
        auto a = compressed(16, c.formatA, c.mipsA, 0), b = compressed(8, c.formatB, c.mipsB, 100);
        Texture2D* list[] = { &**a, &**b };
        TestTexture atlas;
        Rectf rects[2];
        ASSERT_TRUE(PackTextures(*atlas, 2048, 2, list, rects, 0, false, false)) << c.name;
        ASSERT_EQ(atlas->GetTextureFormat(), c.atlasFormat) << c.name;
        if (!IsAnyCompressedTextureFormat(c.atlasFormat))
            continue;
        const int atlasBlock = c.atlasFormat == kTexFormatDXT1 ? 8 : 16;
        for (int t = 0; t < 2; ++t)
        {
            const Texture2D& texture = *list[t];
            const int textureBlock = texture.GetTextureFormat() == kTexFormatDXT1 ? 8 : 16;
            // Level 0's blocks, then level 1's, each in its cell of the atlas's own level.
            const uint8_t* source = texture.GetRawImageData();
            const uint8_t* level = atlas->GetRawImageData();
            // Testing mipsA is enough, as the cases that get here have the same setting for both
            // textures. At level 1 the smaller texture is 4 x 4, a single block; a further level
            // would no longer fill one.
            for (int l = 0; l < (c.mipsA ? 2 : 1); ++l)
            {
                const int side = texture.GetDataWidth() >> l, columns = std::max(side / 4, 1);
                const int atlasColumns = (atlas->GetDataWidth() >> l) / 4;
                // The position is taken at level 0 and halved for level 1, so x = 16 becomes 8. A
                // whole texel over a power of two is exact in float, so nothing is rounded here.
                const int cellX = int(rects[t].x * atlas->GetDataWidth()) >> l;
                const int cellY = int(rects[t].y * atlas->GetDataHeight()) >> l;
                ASSERT_EQ(cellX % 4, 0) << c.name << ": cells start on whole blocks";
                for (int by = 0; by < columns; ++by)
                    for (int bx = 0; bx < columns; ++bx)
                    {
                        const uint8_t* in = source + (by * columns + bx) * textureBlock;
                        const uint8_t* out =
                            level + ((cellY / 4 + by) * atlasColumns + cellX / 4 + bx) * size_t(atlasBlock);
                        const std::vector<uint8_t> expected =
                            textureBlock == atlasBlock ? std::vector<uint8_t>(in, in + atlasBlock) : [&] {
                                // The DXT1 block becomes the colour half of a DXT5 block, behind
                                // eight alpha bytes. All ones there mean two end values of 255 and
                                // index 7 for each pixel, which also reads as 255, so the result
                                // is opaque.
                                std::vector<uint8_t> widened(8, 0xFF);
                                widened.insert(widened.end(), in, in + 8);
                                return widened;
                            }();
                        EXPECT_EQ(std::vector<uint8_t>(out, out + atlasBlock), expected)
                            << c.name << ": texture " << t << " level " << l << " block " << bx << ", " << by;
                    }
                // Each pointer advances by the level size of its own image, as dimensions and, in
                // the mixed case, bytes per block differ.
                source += CalculateImageSize(side, side, texture.GetTextureFormat());
                level += CalculateImageSize(atlas->GetDataWidth() >> l, atlas->GetDataHeight() >> l, c.atlasFormat);
            }
        }
    }
}

TEST(TextureAtlas, TexelCopiesFillEachMipLevelAndScaleWhatWasShrunk)
{
    // Level 0 red on the left half and green on the right, level 1 blue, level 2 on white.
    TestTexture mipped;
    ASSERT_TRUE(mipped->InitTexture(8, 8, kTexFormatRGB24, Texture2D::kMipmapMask, 1));
    uint8_t* texel = mipped->GetRawImageData();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x, texel += 3)
            texel[0] = x < 4 ? 255 : 0, texel[1] = x < 4 ? 0 : 255, texel[2] = 0;
    for (int i = 0; i < 4 * 4; ++i, texel += 3)
        texel[0] = 0, texel[1] = 0, texel[2] = 255;
    for (; texel < mipped->GetRawImageData() + mipped->GetCompleteImageSize(); ++texel)
        *texel = 255;
    auto big = Flat(16, 16, 0, 0, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 8; x < 16; ++x)
            (*big)->GetRawImageData()[(y * 16 + x) * 3 + 1] = 255;

    TestTexture atlas;
    Texture2D* list[] = { &*mipped, &**big };
    Rectf rects[2];
    ASSERT_TRUE(PackTextures(*atlas, 8, 1, list, rects, 0, false, false));
    ASSERT_EQ(atlas->CountMipmaps(), 4);
    const ColorRGBA32 red(255, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255);
    EXPECT_EQ(Texel(*atlas, 0, 0), red);
    EXPECT_EQ(Texel(*atlas, 7, 7), green);
    ImageReference level1;
    ASSERT_TRUE(atlas->GetImageReference(level1, 0, 1));
    // This is the last texel of the 4 x 4 level. Level 0 is green in that corner, so shrinking
    // level 0 could not give blue.
    const uint8_t* p = level1.GetRowPtr(3) + 3 * 4;
    EXPECT_EQ(ColorRGBA32(p[1], p[2], p[3], p[0]), blue) << "level 1 comes from the texture's level 1";

    // A 16 x 16 texture in an atlas of at most 8 is scaled to its cell: both halves show.
    ASSERT_TRUE(PackTextures(*atlas, 8, 1, list + 1, rects, 0, false, false));
    EXPECT_EQ(rects[0], Rectf(0, 0, 1, 1));
    // Columns 0 and 7 lie away from the seam, where scaling may blend the halves. A plain copy of
    // the first 8 columns would be black throughout and fail at column 7.
    EXPECT_EQ(Texel(*atlas, 0, 4), ColorRGBA32(0, 0, 0, 255));
    EXPECT_EQ(Texel(*atlas, 7, 4), green);
}

TEST(TextureAtlas, UploadingCanDropTheSystemCopyAndTheAtlasPacksNotItself)
{
    auto small = Flat(2, 2, 9, 9, 9);
    TestTexture atlas;
    ASSERT_TRUE(atlas->InitTexture(4, 4, kTexFormatARGB32, 0, 1));
    // The target is listed among its own inputs. Its 4 x 4 texels could not fit in the 2 x 2 atlas
    // expected below, which shows that they were left out.
    Texture2D* list[] = { &**small, &*atlas };
    Rectf rects[2];
    ASSERT_TRUE(PackTextures(*atlas, 64, 2, list, rects, 0, true, true));
    EXPECT_FALSE(atlas->GetIsReadable());
    EXPECT_EQ(rects[0], Rectf(0, 0, 1, 1)) << "a 2 x 2 atlas";
    EXPECT_EQ(rects[1], Rectf()) << "the atlas is no texture of its own";
}
