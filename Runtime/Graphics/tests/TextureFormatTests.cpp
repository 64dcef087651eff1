/*
 * Pins down the arithmetic of the texture format helpers with plain numbers, without a device or a
 * texture object. Image sizes come first, mip chains add them up, and the format predicates are
 * compared over a whole range of codes.
 */
#include "Runtime/Graphics/TextureFormat.h"
#include <gtest/gtest.h>

TEST(TextureFormat, ImageSizesFollowEachFormatsRounding)
{
    struct Case
    {
        int width, height, format;
        int64_t bytes;
    };
    // A 5 x 5 DXT1 image takes 2 x 2 blocks of 8 bytes, 32 in all, while ETC at 6 x 4 is 6 * 4 / 2
    // = 12, less than two whole 8-byte blocks. RGB24 rows have no padding: 3 * 2 * 3 = 18. Code 38
    // counts as valid further down, yet its size is 0.
    const Case cases[] = {
        { 1, 1, kTexFormatPVRTC_RGBA4, 32 },
        { 1, 1, kTexFormatPVRTC_RGB2, 32 },
        { 5, 5, kTexFormatDXT1, 32 },
        { 5, 5, kTexFormatDXT5, 64 },
        { 1, 1, kTexFormatETC_RGB4, 8 },
        { 6, 4, kTexFormatETC_RGB4, 12 },
        { 3, 2, kTexFormatRGB24, 18 },
        { 3, 2, kTexFormatARGBFloat, 96 },
        { 3, 3, kTexFormatATC_RGBA8, 16 },
        { 9, 1, 13, 64 },
        { 9, 1, 14, 64 },
        { 5, 5, 19, 256 },
        { 4, 4, 38, 0 },
        { 0, 7, kTexFormatRGBA32, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CalculateImageSize(c.width, c.height, c.format), c.bytes)
            << c.width << "x" << c.height << " format " << c.format;
}

TEST(TextureFormat, MipChainsSumTheirLevels)
{
    // The longer side sets the count: 256 halves eight times to reach 1, which makes nine levels.
    EXPECT_EQ(CalculateMipMapCount(256, 64, 1), 9);
    EXPECT_EQ(CalculateMipMapCount(1, 1, 1), 1);
    EXPECT_EQ(CalculateImageMipMapSize(4, 4, kTexFormatRGBA32), 64 + 16 + 4);
    // Levels of a non-square texture stop shrinking at 1 on their short side.
    EXPECT_EQ(CalculateImageMipMapSize(4, 1, kTexFormatAlpha8), 4 + 2 + 1);
    // A level's offset is the sum of the levels before it: 32 bytes for 8 x 8 and 8 for 4 x 4.
    EXPECT_EQ(CalculateMipMapOffset(8, 8, kTexFormatDXT1, 2), 32 + 8);
    EXPECT_EQ(CalculateMipMapOffset(0, 8, kTexFormatDXT1, 2), 0);
}

TEST(TextureFormat, PowersOfTwoAndBits)
{
    struct Case
    {
        uint32_t v, next;
        int highest;
    };
    // Above 2^31 no 32-bit power of two is left: a width read from a damaged file gets 0, not an overflow.
    const Case cases[] = { { 0, 0, -1 },           { 1, 1, 0 },           { 3, 4, 1 },
                           { 100, 128, 6 },        { 1024, 1024, 10 },    { 0x80000000u, 0x80000000u, 31 },
                           { 0x80000001u, 0, 31 }, { 0xffffffffu, 0, 31 } };
    for (const Case& c : cases)
    {
        EXPECT_EQ(NextPowerOfTwo(c.v), c.next) << c.v;
        EXPECT_EQ(HighestBit(c.v), c.highest) << c.v;
    }
}

TEST(TextureFormat, PredicatesCoverTheirCodes)
{
    // The range runs one past both ends and through the gap from 21 to 29. Code 9 is valid but
    // neither blittable nor compressed.
    for (int code = -1; code <= 41; ++code)
    {
        const bool valid = (code >= 1 && code <= 20) || (code >= 30 && code <= 40);
        const bool blittable = (code >= 1 && code <= 8) || code == 37;
        EXPECT_EQ(IsValidTextureFormat(code), valid) << code;
        EXPECT_EQ(IsBlittableFormat(code), blittable) << code;
        EXPECT_EQ(IsAnyCompressedTextureFormat(code), valid && !(code >= 1 && code <= 9) && code != 37) << code;
        // Exactly the blittable formats have a blitter layout.
        EXPECT_EQ(GetPixelFormat(code).bitsPerPixel != 0, blittable) << code;
    }
    EXPECT_EQ(GetTextureFormatBlockSize(kTexFormatPVRTC_RGB2), 16);
    EXPECT_EQ(GetTextureFormatBlockSize(kTexFormatPVRTC_RGBA4), 8);
    EXPECT_EQ(GetTextureFormatBlockSize(kTexFormatETC_RGB4), 4);
    EXPECT_EQ(GetTextureFormatBlockSize(kTexFormatRGBA32), 1);
}
