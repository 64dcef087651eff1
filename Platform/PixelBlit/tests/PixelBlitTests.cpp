/*
 * Checks the blitter on pictures of a few pixels whose expected bytes can be worked out by hand.
 * Formats are written out as shifts and widths, and Describe wraps a test's byte vector in a
 * Bitmap that points into it, so a blit's result is read straight from the vector. Conversion, the
 * overlap copy, nearest and bilinear scaling, clipped placement, row flipping and the refusal of
 * float formats are covered in turn. Most tests use one byte per pixel, which makes the vectors
 * read like the picture itself.
 */
#include "Platform/PixelBlit/PixelBlit.h"
#include <gtest/gtest.h>
#include <vector>

using namespace pixelblit;

namespace
{
    constexpr ChannelBits kNone = { 0, 0 };
    const PixelFormat kRGBA32 = { 32, false, { 0, 8 }, { 8, 8 }, { 16, 8 }, { 24, 8 } };
    const PixelFormat kARGB32 = { 32, false, { 8, 8 }, { 16, 8 }, { 24, 8 }, { 0, 8 } };
    const PixelFormat kRGB24 = { 24, false, { 0, 8 }, { 8, 8 }, { 16, 8 }, kNone };
    const PixelFormat kAlpha8 = { 8, false, kNone, kNone, kNone, { 0, 8 } };
    const PixelFormat kRGB565 = { 16, false, { 11, 5 }, { 5, 6 }, { 0, 5 }, kNone };
    const PixelFormat kARGB4444 = { 16, false, { 8, 4 }, { 4, 4 }, { 0, 4 }, { 12, 4 } };
    const PixelFormat kFloat = { 128, true, kNone, kNone, kNone, kNone };

    // Resizes the vector to fit and returns a Bitmap pointing into it, so the vector must outlive
    // the Bitmap and must not be resized while it is in use. Bytes already there are kept and new
    // ones are zero, which lets the same call serve filled sources and empty targets.
    Bitmap Describe(std::vector<uint8_t>& bytes, int width, int height, const PixelFormat& format)
    {
        const int rowBytes = width * format.bitsPerPixel / 8;
        bytes.resize(size_t(rowBytes) * height);
        return Bitmap { width, height, rowBytes, format, bytes.data() };
    }
}

TEST(PixelBlit, ConvertsOnePixelBetweenLayouts)
{
    struct Case
    {
        const char* name;
        PixelFormat from;
        std::vector<uint8_t> source;
        PixelFormat to;
        std::vector<uint8_t> expected;
    };
    // Two of the packed cases by hand: { 255, 128, 0 } becomes red 31 and green 32, so 0xF800 +
    // 0x0400 = 0xFC00, stored low byte first. The bytes { 0x4B, 0x8F } are the word 0x8F4B, with
    // alpha 8, red F, green 4 and blue B, and each nibble is doubled, as 4 to 0x44.
    const Case cases[] = {
        { "RGBA32 to ARGB32", kRGBA32, { 10, 20, 30, 40 }, kARGB32, { 40, 10, 20, 30 } },
        { "ARGB32 to RGB24 drops alpha", kARGB32, { 40, 10, 20, 30 }, kRGB24, { 10, 20, 30 } },
        { "RGB24 to RGBA32 is opaque", kRGB24, { 1, 2, 3 }, kRGBA32, { 1, 2, 3, 255 } },
        { "Alpha8 to RGBA32 is white", kAlpha8, { 77 }, kRGBA32, { 255, 255, 255, 77 } },
        { "RGBA32 to Alpha8 keeps alpha", kRGBA32, { 1, 2, 3, 99 }, kAlpha8, { 99 } },
        // 0xF800 is full red: the word is little-endian.
        { "RGB565 red to RGBA32", kRGB565, { 0x00, 0xF8 }, kRGBA32, { 255, 0, 0, 255 } },
        { "RGB565 green to RGBA32", kRGB565, { 0xE0, 0x07 }, kRGBA32, { 0, 255, 0, 255 } },
        { "RGBA32 to RGB565 rounds", kRGBA32, { 255, 128, 0, 255 }, kRGB565, { 0x00, 0xFC } },
        { "ARGB4444 to RGBA32 replicates nibbles", kARGB4444, { 0x4B, 0x8F }, kRGBA32, { 0xFF, 0x44, 0xBB, 0x88 } },
        { "RGBA32 to ARGB4444", kRGBA32, { 0x11, 0x22, 0x33, 0xFF }, kARGB4444, { 0x23, 0xF1 } },
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> source = c.source, target;
        Bitmap from = Describe(source, 1, 1, c.from);
        Bitmap to = Describe(target, 1, 1, c.to);
        // A refused blit ends the whole test here, while a wrong result below lets the remaining
        // cases run.
        ASSERT_TRUE(Blit(to, from, kBlitCopy)) << c.name;
        EXPECT_EQ(target, c.expected) << c.name;
    }
}

TEST(PixelBlit, CopyModeCopiesOnlyTheOverlapAtTheOrigin)
{
    // The source rows are 1 2 3 and 4 5 6. The 2 x 2 target takes the left two of each, so 3 and 6
    // are dropped; reading the source with the target's row length would give 1 2 3 4 instead.
    std::vector<uint8_t> source = { 1, 2, 3, 4, 5, 6 }, target(4, 0);
    Bitmap from = Describe(source, 3, 2, kAlpha8);
    Bitmap to = Describe(target, 2, 2, kAlpha8);
    Blit(to, from, kBlitCopy);
    EXPECT_EQ(target, (std::vector<uint8_t> { 1, 2, 4, 5 }));
}

TEST(PixelBlit, NearestScalingPicksTheCoveringPixel)
{
    std::vector<uint8_t> source = { 10, 20, 30, 40 }, target;
    Bitmap from = Describe(source, 2, 2, kAlpha8);
    // The output centres fall at source positions 0.25, 0.75, 1.25 and 1.75, which lie in pixels
    // 0, 0, 1 and 1.
    Bitmap to = Describe(target, 4, 2, kAlpha8);
    Blit(to, from, kBlitNearest);
    EXPECT_EQ(target, (std::vector<uint8_t> { 10, 10, 20, 20, 30, 30, 40, 40 }));
    // One row down from two samples the centre, which lies in the second row.
    Bitmap row = Describe(target, 2, 1, kAlpha8);
    // The centre is at 0.5 * 2 / 1 = 1.0, the very start of the second row. Describe has cut the
    // target to two bytes, so the earlier Bitmap no longer fits it.
    Blit(row, from, kBlitNearest);
    EXPECT_EQ(target, (std::vector<uint8_t> { 30, 40 }));
}

TEST(PixelBlit, BilinearHalvingAveragesEachBox)
{
    // 4 x 2 to 2 x 1: each output pixel is the rounded mean of its 2 x 2 box.
    std::vector<uint8_t> source = { 0, 10, 100, 101, 20, 30, 200, 200 }, target;
    // The left box is (0 + 10 + 20 + 30) / 4 = 15, the right one (100 + 101 + 200 + 200) / 4 =
    // 150.25, rounded to 150.
    Bitmap from = Describe(source, 4, 2, kAlpha8);
    Bitmap to = Describe(target, 2, 1, kAlpha8);
    Blit(to, from, kBlitBilinear);
    EXPECT_EQ(target, (std::vector<uint8_t> { 15, 150 }));
}

TEST(PixelBlit, BilinearEnlargingInterpolatesBetweenCentres)
{
    // Two pixels 0 and 255 stretched to four: the outer samples clamp, the inner ones sit a
    // quarter and three quarters of the way.
    std::vector<uint8_t> source = { 0, 255 }, target;
    Bitmap from = Describe(source, 2, 1, kAlpha8);
    Bitmap to = Describe(target, 4, 1, kAlpha8);
    Blit(to, from, kBlitBilinear);
    // Checked with an assertion because the lines below index four elements.
    ASSERT_EQ(target.size(), 4u);
    EXPECT_EQ(target[0], 0);
    // A quarter of 255 is 63.75 and three quarters are 191.25; the margin of 1 leaves the rounding
    // open.
    EXPECT_NEAR(target[1], 64, 1);
    EXPECT_NEAR(target[2], 191, 1);
    EXPECT_EQ(target[3], 255);
}

TEST(PixelBlit, BlitAtClipsToTheDestination)
{
    struct Case
    {
        int x, y;
        std::vector<uint8_t> expected;
    };
    // The source rows are 1 2 and 3 4. At x = -1 the left column is cut off, leaving 2 and 4 in
    // column 0; at 2, 2 just the first pixel lands. At x = 3 nothing overlaps, and that still
    // counts as success.
    const Case cases[] = {
        { 1, 1, { 0, 0, 0, 0, 1, 2, 0, 3, 4 } },
        { -1, 0, { 2, 0, 0, 4, 0, 0, 0, 0, 0 } },
        { 2, 2, { 0, 0, 0, 0, 0, 0, 0, 0, 1 } },
        { 3, 0, { 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> source = { 1, 2, 3, 4 }, target(9, 0);
        Bitmap from = Describe(source, 2, 2, kAlpha8);
        Bitmap to = Describe(target, 3, 3, kAlpha8);
        ASSERT_TRUE(BlitAt(to, c.x, c.y, from));
        EXPECT_EQ(target, c.expected) << c.x << ", " << c.y;
    }
}

TEST(PixelBlit, FlipRowsReversesRowOrder)
{
    // One row has nothing to swap, two rows swap with each other, and with three the middle row
    // stays where it is.
    for (int height : { 1, 2, 3 })
    {
        std::vector<uint8_t> pixels, expected;
        for (int y = 0; y < height; ++y)
            pixels.insert(pixels.end(), { uint8_t(y), uint8_t(y + 10) });
        for (int y = height - 1; y >= 0; --y)
            expected.insert(expected.end(), { uint8_t(y), uint8_t(y + 10) });
        FlipRows(Describe(pixels, 2, height, kAlpha8));
        EXPECT_EQ(pixels, expected) << height;
    }
}

TEST(PixelBlit, FloatFormatsAreRefusedAndUntouched)
{
    std::vector<uint8_t> source(16, 7), target(4, 0);
    Bitmap from = Describe(source, 1, 1, kFloat);
    Bitmap to = Describe(target, 1, 1, kRGBA32);
    EXPECT_FALSE(Blit(to, from, kBlitCopy));
    // The roles are reversed here: the float bitmap is the destination, so refusal is checked on
    // both sides.
    EXPECT_FALSE(BlitAt(from, 0, 0, to));
    EXPECT_EQ(target, std::vector<uint8_t>(4, 0));
}
