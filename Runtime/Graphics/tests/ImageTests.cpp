/*
 * Tests the image classes and the free functions that pad, expand and shrink pixel data.
 * ImageReference describes pixels held elsewhere, while Image allocates its own block and may
 * reuse it when its description changes. Blits, flips and reformatting are checked through both,
 * usually on a gradient whose values show where each pixel came from. A description that cannot be
 * used is expected to yield a null pixel pointer, not an error code.
 */
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <gtest/gtest.h>
#include <vector>

namespace
{
    // An Alpha8 image whose pixel (x, y) holds y * 16 + x.
    void FillGradient(ImageReference& image)
    {
        // Values stay distinct up to 16 x 16 pixels; beyond that columns run into the next row's
        // values and the byte wraps.
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                image.GetRowPtr(y)[x] = uint8_t(y * 16 + x);
    }
}

TEST(ImageReference, InvalidDescriptionsHaveNoPixels)
{
    uint8_t pixels[16] = {};
    struct Case
    {
        int width, height, format;
        bool kept;
    };
    const Case cases[] = { { 2, 2, kTexFormatRGBA32, true },   { 0, 2, kTexFormatRGBA32, false },
                           { 2, -1, kTexFormatAlpha8, false }, { 4, 4, kTexFormatDXT1, false },
                           { 1, 1, kTexFormatBGRA32, true },   { 1, 1, kTexFormatAlpha16, false } };
    // A valid pointer is passed in each case, so a null result can come only from the check of the
    // size and format.
    for (const Case& c : cases)
        EXPECT_EQ(ImageReference(c.width, c.height, 8, c.format, pixels).GetImageData() != nullptr, c.kept)
            << c.width << "x" << c.height << " format " << c.format;
}

TEST(ImageReference, ClipImageClampsTheRectangle)
{
    Image image(8, 8, kTexFormatRGBA32);
    struct Case
    {
        int x, y, width, height;
        int expectedX, expectedY, expectedWidth, expectedHeight;
    };
    // A negative origin moves to 0 without shortening the width: x = -5 with width 10 gives 8, the
    // full image, and not 5. An origin past the edge stops at the edge with nothing left, and a
    // negative width becomes 0.
    const Case cases[] = {
        { -5, 2, 10, 10, 0, 2, 8, 6 },
        { 1, 1, 2, 3, 1, 1, 2, 3 },
        { 9, 9, 4, 4, 8, 8, 0, 0 },
        { 2, 2, -3, 4, 2, 2, 0, 4 },
    };
    for (const Case& c : cases)
    {
        ImageReference view = image.ClipImage(c.x, c.y, c.width, c.height);
        EXPECT_EQ(view.GetWidth(), c.expectedWidth) << c.x << "," << c.y;
        EXPECT_EQ(view.GetHeight(), c.expectedHeight) << c.x << "," << c.y;
        // A clipped view keeps the parent's row stride, since its rows still lie that far apart in
        // the shared memory.
        EXPECT_EQ(view.GetRowBytes(), image.GetRowBytes());
        if (view.GetImageData())
        {
            // The address lies inside the parent's block, which shows that clipping copies no
            // pixels.
            EXPECT_EQ(view.GetImageData(), image.GetRowPtr(c.expectedY) + c.expectedX * 4);
        }
    }
    EXPECT_EQ(ImageReference().ClipImage(0, 0, 4, 4).GetWidth(), 0);
}

TEST(ImageReference, FlipAndPositionedBlitWorkThroughTheBlitter)
{
    Image image(2, 3, kTexFormatAlpha8);
    FillGradient(image);
    image.FlipImageY();
    EXPECT_EQ(image.GetRowPtr(0)[1], 2 * 16 + 1);
    EXPECT_EQ(image.GetRowPtr(2)[0], 0);

    Image target(3, 3, kTexFormatRGBA32);
    // Clears 3 * 3 * 4 = 36 bytes, so that pixels the blit should leave alone can be recognised
    // afterwards.
    std::fill(target.GetImageData(), target.GetImageData() + 36, 0);
    // Only the first of the source's three rows fits below y = 2; the rest must be clipped and not
    // written past the target.
    target.BlitImageAt(1, 2, image);
    EXPECT_EQ(target.GetRowPtr(2)[4 + 3], 2 * 16); // alpha of (1, 2) is the flipped image's (0, 0)
    EXPECT_EQ(target.GetRowPtr(1)[4 + 3], 0);
}

TEST(ImageReference, FloatBlitsAreReported)
{
    LogCapture log;
    Image floats(1, 1, kTexFormatARGBFloat);
    Image bytes(1, 1, kTexFormatRGBA32);
    bytes.BlitImage(floats);
    EXPECT_TRUE(log.Contains("Float blitting is not supported in the standalone player"));
}

TEST(Image, ReformatConvertsAndScales)
{
    Image image(4, 2, kTexFormatAlpha8);
    FillGradient(image);
    // Halving both sides makes each result the mean of a 2 x 2 square. The second is (2 + 3 + 18 +
    // 19) / 4 = 10.5, rounded to 11.
    image.ReformatInPlace(2, 1, kTexFormatARGB32, ImageReference::BLIT_BILINEAR_SCALE);
    ASSERT_EQ(image.GetWidth(), 2);
    ASSERT_EQ(image.GetRowBytes(), 8);
    // ARGB32 puts alpha first; (0 + 1 + 16 + 17) / 4 rounds to 9 (8.5 rounds up).
    EXPECT_EQ(image.GetImageData()[0], 9);
    EXPECT_EQ(image.GetImageData()[1], 255);
    EXPECT_EQ(image.GetImageData()[4], 11);
}

TEST(Image, SetImageKeepsABlockThatFits)
{
    Image image(4, 4, kTexFormatRGBA32);
    uint8_t* block = image.GetImageData();
    // 2 x 2 pixels need 16 of the 64 bytes already allocated, so the block stays and only the
    // description changes. The stride must shrink with it, from 16 to 8.
    image.SetImage(2, 2, kTexFormatRGBA32, false);
    EXPECT_EQ(image.GetImageData(), block);
    EXPECT_EQ(image.GetRowBytes(), 8);
    image.SetImage(2, 2, kTexFormatRGBA32, true); // the description now has exactly this size
    EXPECT_EQ(image.GetImageData(), block);
    // 256 bytes no longer fit in the block. The new address is not compared with the old one,
    // because an allocator may hand out the same address again.
    image.SetImage(8, 8, kTexFormatRGBA32, false);
    EXPECT_NE(image.GetImageData(), nullptr);
    EXPECT_EQ(image.GetRowBytes(), 32);
    image.SetImage(8, 8, kTexFormatDXT1, false);
    EXPECT_EQ(image.GetImageData(), nullptr);
}

TEST(Image, OversizedDescriptionsAllocateNothing)
{
    // This would need 40,000,000,000 bytes, more than a 32-bit size can hold, so a wrapped product
    // could pass for a small request.
    Image image(100000, 100000, kTexFormatRGBA32);
    EXPECT_EQ(image.GetImageData(), nullptr);
}

TEST(PadImage, ReplicatesTheLastColumnAndRow)
{
    Image image(4, 4, kTexFormatAlpha8);
    FillGradient(image);
    PadImage(image, 3, 2);
    // Only 3 x 2 pixels count as content. Column 3 repeats column 2 and rows 2 and 3 repeat row 1,
    // so the corner takes 18 from pixel (2, 1).
    const uint8_t expected[4][4] = { { 0, 1, 2, 2 }, { 16, 17, 18, 18 }, { 16, 17, 18, 18 }, { 16, 17, 18, 18 } };
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(image.GetRowPtr(y)[x], expected[y][x]) << x << "," << y;
}

TEST(PadCompressedImage, CopiesBlockRowsAndZeroesTheRest)
{
    // DXT1: a 4 x 8 source (1 x 2 blocks) into an 8 x 12 grid (2 x 3 blocks).
    std::vector<uint8_t> source(16);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = uint8_t(i + 1);
    for (bool zeroFill : { false, true })
    {
        // The marker 0xEE does not occur in the source either, so without zero filling any stray
        // write shows.
        std::vector<uint8_t> target(48, 0xEE);
        PadCompressedImage(kTexFormatDXT1, source.data(), 4, 8, target.data(), 8, 12, zeroFill);
        const uint8_t rest = zeroFill ? 0 : 0xEE;
        for (int i = 0; i < 48; ++i)
        {
            // A target row holds two blocks of 8 bytes. Byte 17 is row 1, column 1 and must equal
            // source[9], while byte 8 is already outside the source's single column.
            const int row = i / 16, column = i % 16;
            const uint8_t expected = row < 2 && column < 8 ? source[row * 8 + column] : rest;
            EXPECT_EQ(target[i], expected) << i << (zeroFill ? " zero-filled" : "");
        }
    }
}

TEST(ExpandDXT1Blocks, PutsOpaqueAlphaBeforeEachColourBlock)
{
    std::vector<uint8_t> source(16);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = uint8_t(i);
    // Room for three 16-byte blocks, although the source has two, so the final check can show that
    // nothing is written after byte 31.
    std::vector<uint8_t> target(48, 0);
    ExpandDXT1Blocks(source.data(), 8, 4, target.data(), 12);
    for (int block = 0; block < 2; ++block)
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(target[block * 16 + i], i < 8 ? 0xFF : source[block * 8 + i - 8]) << block << ":" << i;
    EXPECT_EQ(target[32], 0);
}

TEST(CreateMipMap, EachLevelAveragesTheOneAbove)
{
    const int64_t size = CalculateImageMipMapSize(4, 2, kTexFormatAlpha8);
    std::vector<uint8_t> chain(size_t(size), 0);
    // The view covers the start of the chain, so filling it writes level 0 directly into the
    // memory that CreateMipMap reads.
    ImageReference top(4, 2, 4, kTexFormatAlpha8, chain.data());
    FillGradient(top);
    // Levels follow each other without gaps: 8 bytes for 4 x 2, then 2 bytes at offset 8, then 1
    // byte at offset 10, which is the mean of 9 and 11.
    CreateMipMap(chain.data(), 4, 2, 1, 1, kTexFormatAlpha8);
    // Level 1 (2 x 1) then level 2 (1 x 1).
    EXPECT_EQ(chain[8], 9); // mean of 0, 1, 16, 17
    EXPECT_EQ(chain[9], 11); // mean of 2, 3, 18, 19
    EXPECT_EQ(chain[10], 10);
}
