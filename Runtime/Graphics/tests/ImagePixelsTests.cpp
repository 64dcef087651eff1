/*
 * Checks the functions that read and write single pixels, filtered samples and rectangles in raw
 * image memory, using tiny images whose values can be worked out by hand. Index wrapping comes
 * first because the pixel functions rely on the same rules: mode 0 repeats and mode 1 clamps.
 * Rectangle functions do not wrap; they refuse a bad request, return false and log a message that
 * the tests look for.
 */
#include "Runtime/Graphics/ImagePixels.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

TEST(ImagePixels, IndexAddressing)
{
    struct Case
    {
        int i, size, repeat, clamp;
    };
    // Repeat must give a non-negative result for negative indexes, unlike the % operator: -9 of 4
    // is 3, because -9 + 12 = 3. A size of 0 must give 0 in both modes and not divide by zero.
    const Case cases[] = { { -1, 4, 3, 0 }, { -4, 4, 0, 0 }, { 9, 4, 1, 3 }, { 5, 4, 1, 3 },
                           { -9, 4, 3, 0 }, { 2, 0, 0, 0 },  { 3, 4, 3, 3 } };
    for (const Case& c : cases)
    {
        EXPECT_EQ(RepeatIndex(c.i, c.size), c.repeat) << c.i << " of " << c.size;
        EXPECT_EQ(ClampIndex(c.i, c.size), c.clamp) << c.i << " of " << c.size;
        EXPECT_EQ(TextureWrap(c.i, c.size, 0), c.repeat);
        EXPECT_EQ(TextureWrap(c.i, c.size, 1), c.clamp);
    }
}

TEST(ImagePixels, GetImagePixelReadsEachLayout)
{
    struct Case
    {
        int format;
        std::vector<uint8_t> bytes;
        ColorRGBA32 expected;
    };
    // Except for Alpha8, the cases store the same colour in different byte orders. Alpha8 has no
    // colour and reads as white, and RGB24 has no alpha and reads as opaque.
    const Case cases[] = {
        { kTexFormatAlpha8, { 9 }, ColorRGBA32(255, 255, 255, 9) },
        { kTexFormatRGB24, { 1, 2, 3 }, ColorRGBA32(1, 2, 3, 255) },
        { kTexFormatRGBA32, { 1, 2, 3, 4 }, ColorRGBA32(1, 2, 3, 4) },
        { kTexFormatARGB32, { 4, 1, 2, 3 }, ColorRGBA32(1, 2, 3, 4) },
        { kTexFormatBGRA32, { 3, 2, 1, 4 }, ColorRGBA32(1, 2, 3, 4) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetImagePixel(c.bytes.data(), 1, 1, c.format, 0, 0, 0), c.expected) << c.format;

    LogCapture log;
    // RGB565 is a valid format but not readable here; the result is opaque white together with a
    // logged error.
    const uint8_t word[2] = { 0x12, 0x34 };
    EXPECT_EQ(GetImagePixel(word, 1, 1, kTexFormatRGB565, 0, 0, 0), ColorRGBA32(255, 255, 255, 255));
    EXPECT_TRUE(log.Contains("Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8 or DXT"));
}

TEST(ImagePixels, WrapModesPickTheTexel)
{
    // A 4 x 4 Alpha8 image whose texel (x, y) holds y * 4 + x.
    std::vector<uint8_t> image(16);
    for (int i = 0; i < 16; ++i)
        image[i] = uint8_t(i);
    // Column 5 repeats to column 1, giving 13, while clamping stops at column 3, giving 15. In the
    // last check -1, -1 repeats to the far corner, 15, where clamping would give 0.
    EXPECT_EQ(GetImagePixel(image.data(), 4, 4, kTexFormatAlpha8, 0, 5, 3).a, 3 * 4 + 1);
    EXPECT_EQ(GetImagePixel(image.data(), 4, 4, kTexFormatAlpha8, 1, 5, 3).a, 3 * 4 + 3);
    EXPECT_EQ(GetImagePixel(image.data(), 4, 4, kTexFormatAlpha8, 0, -1, -1).a, 15);
}

TEST(ImagePixels, BilinearAtTheCentreOfATexelIsThatTexel)
{
    const uint8_t image[4 * 4] = { 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160 };
    // The coordinate is multiplied by the size without a half-texel shift: 0.5 * 2 = 1 lands
    // exactly on texel (1, 1), whose bytes are 130 to 160.
    ColorRGBAf c = GetImagePixelBilinear(image, 2, 2, kTexFormatRGBA32, 0, 0.5F, 0.5F);
    EXPECT_FLOAT_EQ(c.r, 130 / 255.0F);
    EXPECT_FLOAT_EQ(c.a, 160 / 255.0F);
    // 0.25 * 2 = 0.5 lies midway between texels (0, 0) and (1, 0), so red is the mean of 10 and
    // 50, which is 30.
    ColorRGBAf mid = GetImagePixelBilinear(image, 2, 2, kTexFormatRGBA32, 1, 0.25F, 0.0F);
    EXPECT_NEAR(mid.r, (10 + 50) / 2 / 255.0F, 1e-6);
}

TEST(ImagePixels, DXTReadsAgreeAcrossPixelBlockAndBilinear)
{
    // An 8 x 4 DXT1 image: the left block red, the right block blue.
    const uint8_t data[16] = { 0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0, 0x1F, 0x00, 0x1F, 0x00, 0, 0, 0, 0 };
    EXPECT_EQ(GetImagePixel(data, 8, 4, kTexFormatDXT1, 0, 2, 1), ColorRGBA32(255, 0, 0, 255));
    EXPECT_EQ(GetImagePixel(data, 8, 4, kTexFormatDXT1, 0, 5, 3), ColorRGBA32(0, 0, 255, 255));
    ColorRGBAf block[6];
    // The rectangle covers columns 2 to 4 and rows 1 to 2, so it crosses from the red block into
    // the blue one. Output is row by row: entries 0 and 1 are red, 2 is blue, and 5 is the blue
    // end of the second row.
    ASSERT_TRUE(GetImagePixelBlock(data, 8, 4, kTexFormatDXT1, 2, 1, 3, 2, block));
    EXPECT_FLOAT_EQ(block[1].r, 1.0F);
    EXPECT_FLOAT_EQ(block[2].b, 1.0F);
    EXPECT_FLOAT_EQ(block[5].r, 0.0F);
    // Between columns 3 and 4, half way: half red, half blue.
    ColorRGBAf c = GetImagePixelBilinear(data, 8, 4, kTexFormatDXT1, 0, 3.5F / 8, 1.0F / 4);
    EXPECT_NEAR(c.r, 0.5F, 1e-6);
    EXPECT_NEAR(c.b, 0.5F, 1e-6);
}

TEST(ImagePixels, BlockReadsCheckTheirRectangle)
{
    std::vector<uint8_t> image(16 * 4, 0);
    ColorRGBAf out[64];
    struct Case
    {
        int x, y, width, height;
        const char* message;
    };
    // The third case breaks both bounds, since x is negative and -1 + 6 = 5 exceeds 4, and the
    // upper-bound message must be logged. In the second case -1 + 2 = 1 fits, which leaves only
    // the lower bound.
    const Case cases[] = {
        { 0, 0, 0, 2, "Width and height must be positive" },
        { -1, 0, 2, 2, "Texture rectangle is out of bounds (-1 < 0)" },
        { -1, 0, 6, 2, "Texture rectangle is out of bounds (-1 + 6 > 4)" },
        { 0, 3, 2, 2, "Texture rectangle is out of bounds (3 + 2 > 4)" },
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        EXPECT_FALSE(GetImagePixelBlock(image.data(), 4, 4, kTexFormatRGBA32, c.x, c.y, c.width, c.height, out));
        EXPECT_TRUE(log.Contains(c.message)) << c.message;
    }
}

TEST(ImagePixels, BlockWritesAcceptFourFormats)
{
    const ColorRGBAf colours[4] = { ColorRGBAf(1, 0, 0, 0.5F), ColorRGBAf(0, 1, 0, 1), ColorRGBAf(0, 0, 1, 1),
                                    ColorRGBAf(1, 1, 1, 0) };
    struct Case
    {
        int format;
        std::vector<uint8_t> firstPixel;
    };
    // Alpha 0.5 becomes 128 because 127.5 rounds up. The length of each byte list also serves as
    // the format's bytes per pixel below.
    const Case cases[] = { { kTexFormatRGBA32, { 255, 0, 0, 128 } },
                           { kTexFormatARGB32, { 128, 255, 0, 0 } },
                           { kTexFormatRGB24, { 255, 0, 0 } },
                           { kTexFormatAlpha8, { 128 } } };
    for (const Case& c : cases)
    {
        // Sized for the widest format, four bytes per pixel; narrower formats use only the front
        // of it.
        std::vector<uint8_t> image(16 * 4, 0);
        ASSERT_TRUE(SetImagePixelBlock(image.data(), 4, 4, c.format, colours, 1, 1, 2, 2, 4)) << c.format;
        // Pixel (1, 1) is the sixth in a row of four, so it starts at byte 20 in RGBA32, 15 in
        // RGB24 and 5 in Alpha8.
        const size_t offset = size_t(1 * 4 + 1) * c.firstPixel.size();
        EXPECT_EQ(std::vector<uint8_t>(image.begin() + offset, image.begin() + offset + c.firstPixel.size()),
                  c.firstPixel)
            << c.format;
        ColorRGBAf back[4];
        ASSERT_TRUE(GetImagePixelBlock(image.data(), 4, 4, c.format, 1, 1, 2, 2, back));
        // RGB24 keeps no alpha and reads back opaque.
        EXPECT_NEAR(back[3].a, c.format == kTexFormatRGB24 ? 1.0F : 0.0F, 1e-6) << c.format;
    }

    struct Refusal
    {
        int format, count, x;
        const char* message;
    };
    // BGRA32 can be read by GetImagePixel but not written here. The array needs 2 * 2 = 4 colours,
    // so 3 is too few, and x = 3 with width 2 ends at 5, beyond the 4 columns.
    const Refusal refusals[] = {
        { kTexFormatBGRA32, 4, 0, "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8" },
        { kTexFormatDXT5, 4, 0, "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8" },
        { kTexFormatRGBA32, 3, 0, "Array size must be at least width*height" },
        { kTexFormatRGBA32, 4, 3, "Texture rectangle is out of bounds" },
    };
    for (const Refusal& r : refusals)
    {
        LogCapture log;
        std::vector<uint8_t> image(16 * 4, 0);
        EXPECT_FALSE(SetImagePixelBlock(image.data(), 4, 4, r.format, colours, r.x, 0, 2, 2, r.count)) << r.message;
        EXPECT_TRUE(log.Contains(r.message)) << r.message;
    }
}

TEST(ImagePixels, SetImagePixelWrapsLikeReads)
{
    std::vector<uint8_t> pixels(4 * 4 * 3, 0);
    ImageReference image(4, 4, 12, kTexFormatRGB24, pixels.data());
    // Mode 0 turns (-1, 5) into (3, 1), so green lands in byte (1 * 4 + 3) * 3 + 1 = 22.
    SetImagePixel(image, -1, 5, 0, ColorRGBAf(0, 1, 0, 1));
    EXPECT_EQ(pixels[(1 * 4 + 3) * 3 + 1], 255);
    // Mode 1 turns (9, -2) into (3, 0), so red lands in byte 9.
    SetImagePixel(image, 9, -2, 1, ColorRGBAf(1, 0, 0, 1));
    EXPECT_EQ(pixels[3 * 3], 255);
}

TEST(ImagePixels, LinearToGammaSpace)
{
    struct Case
    {
        float in, out;
    };
    // One case for each branch of the curve: negatives become 0, very small values are scaled
    // linearly, and middle values use the offset power. Values above 1 use the plain power and are
    // not clamped, so 4 gives about 1.78.
    const Case cases[] = { { -1.0F, 0.0F },
                           { 0.002F, 0.002F * 12.92F },
                           { 0.5F, 1.055F * std::pow(0.5F, 0.41666F) - 0.055F },
                           { 4.0F, std::pow(4.0F, 0.41666F) } };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(LinearToGammaSpace(c.in), c.out) << c.in;
}
