/*
 * Decodes small hand-built PVRTC, DXT and ETC1 blocks with DecompressNativeTextureFormat and
 * compares the RGBA bytes with values worked out in the tests. Helpers assemble the PVRTC bits,
 * Decode groups the output into pixels, and Widen5 and Mix redo the formats' arithmetic for the
 * expected side. Most PVRTC tests repeat one block, which takes blending between blocks out of the
 * result; one test with differing blocks covers that blending and the block order. Others check
 * that nothing is written past a small image or for a refused format.
 */
#include "Runtime/Graphics/TextureDecompression.h"
#include "Runtime/Graphics/TextureFormat.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

// Blocks are built here bit by bit from the formats' definitions; expected pixels follow from the
// same definitions, never from the decoder.
namespace
{
    using Pixels = std::vector<std::array<uint8_t, 4>>;

    Pixels Decode(int format, int width, int height, const std::vector<uint8_t>& data)
    {
        // The filler makes skipped pixels visible: they come back as 0xCD in all four channels.
        std::vector<uint8_t> out(size_t(width) * height * 4, 0xCD);
        EXPECT_TRUE(DecompressNativeTextureFormat(format, width, height, data.data(), width, height, out.data()));
        Pixels pixels(size_t(width) * height);
        for (size_t i = 0; i < pixels.size(); ++i)
            for (int c = 0; c < 4; ++c)
                pixels[i][c] = out[i * 4 + c];
        return pixels;
    }

    void PutLE32(std::vector<uint8_t>& bytes, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(v >> (8 * i)));
    }

    // An opaque PVRTC colour half: 5-bit red and green, and blue of 5 bits (B) or 4 bits (A).
    uint32_t OpaqueB(int r, int g, int b) { return 0x8000u | r << 10 | g << 5 | b; }
    // Blue starts at bit 1 because bit 0 of this half is the block's mode flag. The top bit marks
    // an opaque colour; without it the bits would be read as alpha and shorter channels.
    uint32_t OpaqueA(int r, int g, int b4) { return 0x8000u | r << 10 | g << 5 | b4 << 1; }

    struct PVRTCBlock
    {
        uint32_t modulation;
        uint32_t colourA; // bits 1-15 of the colour word
        uint32_t colourB;
        bool modeFlag;
    };

    void PutBlock(std::vector<uint8_t>& bytes, const PVRTCBlock& b)
    {
        PutLE32(bytes, b.modulation);
        PutLE32(bytes, b.colourB << 16 | (b.colourA & 0xFFFE) | (b.modeFlag ? 1 : 0));
    }

    // PVRTC blends a pixel's two colours from the blocks around it. Between identical blocks that
    // blend returns the block's own colours, so pixels can be predicted exactly.
    std::vector<uint8_t> Repeat(const PVRTCBlock& block, int count)
    {
        std::vector<uint8_t> bytes;
        for (int i = 0; i < count; ++i)
            PutBlock(bytes, block);
        return bytes;
    }

    // The top bits are repeated at the bottom so that 31 reaches 255: 10 gives 80 | 2 = 82.
    int Widen5(int v) { return (v << 3) | (v >> 2); }
    // The weight counts eighths of b, and the division drops the fraction: Mix(0, 255, 3) is 765 /
    // 8 = 95.
    uint8_t Mix(int a, int b, int weight) { return uint8_t((a * 8 + weight * (b - a)) / 8); }
}

TEST(PVRTC, SolidBlocksDecodeToTheirColourWhateverTheModulation)
{
    for (int format : { kTexFormatPVRTC_RGB4, kTexFormatPVRTC_RGBA4, kTexFormatPVRTC_RGB2, kTexFormatPVRTC_RGBA2 })
    {
        // Colour A's four blue bits 8 widen to 17, colour B's blue.
        const PVRTCBlock block = { 0x9C3A51E7, OpaqueA(31, 10, 8), OpaqueB(31, 10, 17), false };
        // Four blocks form a 2 x 2 grid: 16 x 8 pixels for the 8 x 4 blocks of the 2-bit formats,
        // 8 x 8 for the 4 x 4 blocks of the 4-bit ones. The comparison relies on the 4-bit formats
        // having values above kTexFormatPVRTC_RGBA2.
        const int width = format <= kTexFormatPVRTC_RGBA2 ? 16 : 8;
        Pixels pixels = Decode(format, width, 8, Repeat(block, 4));
        for (size_t i = 0; i < pixels.size(); ++i)
        {
            EXPECT_EQ(pixels[i][0], 255) << format << " pixel " << i;
            EXPECT_EQ(pixels[i][1], Widen5(10)) << format << " pixel " << i;
            EXPECT_EQ(pixels[i][2], Widen5(17)) << format << " pixel " << i;
            EXPECT_EQ(pixels[i][3], 255) << format << " pixel " << i;
        }
    }
}

TEST(PVRTC, FourBitModulationWeighsTheTwoColours)
{
    // Black to white; pixel (x, y) of every block has modulation value (x + y) % 4.
    uint32_t modulation = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            modulation |= uint32_t((x + y) % 4) << (2 * (y * 4 + x));
    struct Case
    {
        bool punchThrough;
        int weights[4];
    };
    // The mode flag changes values 1 and 2: both become one half, and value 2 also clears the
    // alpha. Its colour is still expected to be Mix(0, 255, 4) = 127.
    const Case cases[] = { { false, { 0, 3, 5, 8 } }, { true, { 0, 4, 4, 8 } } };
    for (const Case& c : cases)
    {
        const PVRTCBlock block = { modulation, OpaqueA(0, 0, 0), OpaqueB(31, 31, 31), c.punchThrough };
        Pixels pixels = Decode(kTexFormatPVRTC_RGBA4, 8, 8, Repeat(block, 4));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
            {
                const int value = (x % 4 + y % 4) % 4;
                const auto& p = pixels[size_t(y) * 8 + x];
                EXPECT_EQ(p[0], Mix(0, 255, c.weights[value])) << x << "," << y;
                EXPECT_EQ(p[2], Mix(0, 255, c.weights[value])) << x << "," << y;
                EXPECT_EQ(p[3], c.punchThrough && value == 2 ? 0 : 255) << x << "," << y;
            }
    }
}

TEST(PVRTC, TranslucentColoursCarryTheirAlpha)
{
    // Colour A: alpha 3 (of 7), red 15, green 0, blue 7 (of 7); colour B: alpha 5, red 0, green 15, blue 0.
    const uint32_t a = 3u << 12 | 15u << 8 | 0u << 4 | 7u << 1;
    const uint32_t b = 5u << 12 | 0u << 8 | 15u << 4 | 0u;
    const PVRTCBlock block = { 0xAAAAAAAA, a, b, false }; // value 2 everywhere: weight 5
    Pixels pixels = Decode(kTexFormatPVRTC_RGBA4, 8, 8, Repeat(block, 4));
    const auto& p = pixels[9];
    EXPECT_EQ(p[0], Mix(255, 0, 5));
    EXPECT_EQ(p[1], Mix(0, 255, 5));
    EXPECT_EQ(p[2], Mix(255, 0, 5));
    // Alpha's three bits get a zero below them and then widen from four bits to eight: 3 gives 6 *
    // 17 = 102 and 5 gives 10 * 17 = 170. Five eighths of the way between is 144.5, cut to 144.
    EXPECT_EQ(p[3], Mix(6 * 17, 10 * 17, 5));
}

TEST(PVRTC, TwoBitModulationOneBitAPixel)
{
    uint32_t modulation = 0;
    // A set bit picks colour B, a clear one colour A. The bits set are the multiples of 3, and
    // with 8 bits a row the pattern shifts from one row to the next.
    for (int i = 0; i < 32; ++i)
        modulation |= uint32_t((i * 7) % 3 == 0) << i;
    const PVRTCBlock block = { modulation, OpaqueA(0, 0, 0), OpaqueB(0, 31, 0), false };
    Pixels pixels = Decode(kTexFormatPVRTC_RGB2, 16, 8, Repeat(block, 4));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const int bit = (y % 4) * 8 + x % 8;
            EXPECT_EQ(pixels[size_t(y) * 16 + x][1], (bit * 7) % 3 == 0 ? 255 : 0) << x << "," << y;
        }
}

TEST(PVRTC, TwoBitCheckerboardInterpolatesTheUnstoredPixels)
{
    // Stored pixels (x ^ y even) hold 2-bit values; bit 0 and bit 20 of the word double as the
    // choice of interpolation, so the values there are the ones that choice implies.
    struct Case
    {
        const char* name;
        bool firstBit, bit20;
        // Stored pixels are counted row by row, four to a row, so number 10 is (4, 2) and its low
        // bit is bit 20. The low bits of both values must agree with firstBit and bit20.
        int value0, value10; // values of the stored pixels 0 and 10, consistent with the bits
        int neighbours; // 4: all four, 2: horizontal, -2: vertical
    };
    const Case cases[] = { { "all four", false, false, 0, 2, 4 },
                           { "horizontal", true, false, 3, 0, 2 },
                           { "vertical", true, true, 3, 3, -2 } };
    const int kWeights[4] = { 0, 3, 5, 8 };
    for (const Case& c : cases)
    {
        int stored[4][8] = {};
        uint32_t word = 0;
        int index = 0;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x)
                if (((x ^ y) & 1) == 0)
                {
                    int value = (index * 5 + 1) % 4;
                    if (index == 0)
                        value = c.value0;
                    if (index == 10)
                        value = c.value10;
                    stored[y][x] = value;
                    word |= uint32_t(value) << (2 * index++);
                }
        word = (word & ~1u) | (c.firstBit ? 1 : 0);
        word = (word & ~(1u << 20)) | (c.bit20 ? 1u << 20 : 0);
        const PVRTCBlock block = { word, OpaqueA(0, 0, 0), OpaqueB(31, 31, 31), true };
        Pixels pixels = Decode(kTexFormatPVRTC_RGBA2, 16, 8, Repeat(block, 4));
        // A neighbour across the edge lies in the next block, which is identical, so wrapping
        // gives its weight: x = -1 reads column 7.
        auto weightAt = [&](int x, int y) { return kWeights[stored[(y + 4) % 4][(x + 8) % 8]]; };
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x)
            {
                const int bx = x % 8, by = y % 4;
                int weight;
                // Weights are averaged, not colours, and halves round up. Pixel (1, 0) of the
                // horizontal case lies between weights 8 and 5, so it gets (8 + 5 + 1) / 2 = 7; in
                // the first case its neighbours 3, 3, 0 and 5 give 13 / 4 = 3.
                if (((bx ^ by) & 1) == 0)
                    weight = weightAt(bx, by);
                else if (c.neighbours == 4)
                    weight = (weightAt(bx, by - 1) + weightAt(bx, by + 1) + weightAt(bx - 1, by) +
                              weightAt(bx + 1, by) + 2) /
                             4;
                else if (c.neighbours == 2)
                    weight = (weightAt(bx - 1, by) + weightAt(bx + 1, by) + 1) / 2;
                else
                    weight = (weightAt(bx, by - 1) + weightAt(bx, by + 1) + 1) / 2;
                EXPECT_EQ(pixels[size_t(y) * 16 + x][0], Mix(0, 255, weight)) << c.name << " " << x << "," << y;
            }
    }
}

TEST(PVRTC, BlocksAreTwiddledAndInterpolatedBetweenCentres)
{
    // A 16 x 8 image has 4 x 2 blocks; block (x, y) sits at index (y & 1) | (x & 1) << 1 | (x >> 1) << 2.
    const int kIndex[2][4] = { { 0, 2, 4, 6 }, { 1, 3, 5, 7 } };
    auto red = [](int bx, int by) { return bx * 8 + by * 4 + 1; };
    std::vector<PVRTCBlock> blocks(8);
    // Modulation 0 has weight 0, so colour A shows alone. Its eight reds all differ, which exposes
    // a block read from the wrong index.
    for (int by = 0; by < 2; ++by)
        for (int bx = 0; bx < 4; ++bx)
            blocks[kIndex[by][bx]] = { 0, OpaqueA(red(bx, by), 0, 0), OpaqueB(0, 0, 0), false };
    std::vector<uint8_t> data;
    for (const PVRTCBlock& b : blocks)
        PutBlock(data, b);
    Pixels pixels = Decode(kTexFormatPVRTC_RGB4, 16, 8, data);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
        {
            // Centres lie at 4 b + 2; the neighbours wrap around the grid.
            const double fx = (x - 2) / 4.0, fy = (y - 2) / 4.0;
            // A plain cast would turn -0.5 into 0. At (0, 2) fx is -0.5, so x0 is -1 and tx 0.5:
            // halfway between wrapped block 3, whose red 25 widens to 206, and block 0, whose red
            // 1 widens to 8, which is 107.
            const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
            const double tx = fx - x0, ty = fy - y0;
            auto at = [&](int bx, int by) { return Widen5(red((bx + 4) % 4, (by + 2) % 2)); };
            const double expected = (1 - ty) * ((1 - tx) * at(x0, y0) + tx * at(x0 + 1, y0)) +
                                    ty * ((1 - tx) * at(x0, y0 + 1) + tx * at(x0 + 1, y0 + 1));
            // The expected value keeps its fraction while the decoder returns whole bytes, so
            // small rounding differences are allowed.
            EXPECT_NEAR(pixels[size_t(y) * 16 + x][0], expected, 2.0) << x << "," << y;
        }
}

TEST(PVRTC, SmallRequestsWriteOnlyTheirPixels)
{
    const PVRTCBlock block = { 0, OpaqueA(31, 0, 0), OpaqueB(31, 0, 0), false };
    // Four pixels beyond the sixteen requested act as a guard. The source still holds four blocks,
    // enough for 8 x 8.
    std::vector<uint8_t> out(20 * 4, 0xCD);
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatPVRTC_RGB4, 4, 4, Repeat(block, 4).data(), 4, 4, out.data()));
    EXPECT_EQ(out[15 * 4], 255);
    EXPECT_EQ(out[16 * 4], 0xCD);
}

TEST(TextureDecompression, UnknownFormatsWriteNothing)
{
    std::vector<uint8_t> source(64, 0x55), out(64, 0xCD);
    for (int format : { int(kTexFormatATC_RGB4), int(kTexFormatATC_RGBA8), 13, 20, int(kTexFormatRGBA32) })
    {
        EXPECT_FALSE(DecompressNativeTextureFormat(format, 4, 4, source.data(), 4, 4, out.data())) << format;
        EXPECT_EQ(out, std::vector<uint8_t>(64, 0xCD)) << format;
    }
}

TEST(DXT, ColourBlocksUseFourOrThreeColours)
{
    struct Case
    {
        const char* name;
        uint16_t c0, c1;
        std::array<uint8_t, 4> expected[4];
    };
    // DXT1 has no mode bit; comparing the two colours as 16-bit numbers decides. With red 0xF800
    // first the mixtures are thirds, 2 * 255 / 3 = 170 and 85. With blue 0x001F first there is one
    // half, 127, and a transparent black.
    const Case cases[] = {
        { "c0 > c1",
          0xF800,
          0x001F,
          { { 255, 0, 0, 255 }, { 0, 0, 255, 255 }, { 170, 0, 85, 255 }, { 85, 0, 170, 255 } } },
        { "c0 <= c1",
          0x001F,
          0xF800,
          { { 0, 0, 255, 255 }, { 255, 0, 0, 255 }, { 127, 0, 127, 255 }, { 0, 0, 0, 0 } } },
    };
    for (const Case& c : cases)
    {
        // Indices 0, 1, 2, 3 repeated along each row.
        std::vector<uint8_t> block = { uint8_t(c.c0), uint8_t(c.c0 >> 8), uint8_t(c.c1), uint8_t(c.c1 >> 8) };
        PutLE32(block, 0xE4E4E4E4);
        Pixels pixels = Decode(kTexFormatDXT1, 4, 4, block);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(pixels[i], c.expected[i % 4]) << c.name << " pixel " << i;
    }
}

TEST(DXT, AlphaHalves)
{
    std::vector<uint8_t> colour = { 0xFF, 0xFF, 0x00, 0x00, 0, 0, 0, 0 }; // white everywhere
    // DXT3: pixel i has alpha nibble i.
    std::vector<uint8_t> explicitAlpha;
    // The lower nibble belongs to the earlier pixel, so byte 0 is 0x10. A nibble widens by 17,
    // taking 15 to 255.
    for (int i = 0; i < 8; ++i)
        explicitAlpha.push_back(uint8_t((2 * i) | (2 * i + 1) << 4));
    explicitAlpha.insert(explicitAlpha.end(), colour.begin(), colour.end());
    Pixels dxt3 = Decode(kTexFormatDXT3, 4, 4, explicitAlpha);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(dxt3[i][3], i * 17) << i;

    struct Case
    {
        uint8_t a0, a1;
        int expected[8];
    };
    // A first value above the second gives six steps between them: entry 2 is 6 * 255 / 7, cut to
    // 218. Otherwise there are four steps, entry 2 being 250 / 5 = 50, and entries 6 and 7 are
    // fixed at 0 and 255.
    const Case cases[] = { { 255, 0, { 255, 0, 218, 182, 145, 109, 72, 36 } },
                           { 0, 250, { 0, 250, 50, 100, 150, 200, 0, 255 } } };
    for (const Case& c : cases)
    {
        // Pixel i uses palette entry i % 8.
        std::vector<uint8_t> block = { c.a0, c.a1 };
        uint64_t indices = 0;
        for (int i = 0; i < 16; ++i)
            indices |= uint64_t(i % 8) << (3 * i);
        for (int b = 0; b < 6; ++b)
            block.push_back(uint8_t(indices >> (8 * b)));
        block.insert(block.end(), colour.begin(), colour.end());
        Pixels dxt5 = Decode(kTexFormatDXT5, 4, 4, block);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(dxt5[i][3], c.expected[i % 8]) << int(c.a0) << " pixel " << i;
    }
}

TEST(DXT, PartialBlocksStayInsideTheImage)
{
    std::vector<uint8_t> block = { 0x00, 0xF8, 0x00, 0x00, 0, 0, 0, 0 };
    // Room for the 6 pixels of the image and one as a guard. The block covers 16 pixels, so ten of
    // them have to be dropped.
    std::vector<uint8_t> out(3 * 2 * 4 + 4, 0xCD);
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatDXT1, 3, 2, block.data(), 3, 2, out.data()));
    EXPECT_EQ(out[5 * 4], 255);
    EXPECT_EQ(out[6 * 4], 0xCD);
}

TEST(ETC1, IndividualAndDifferentialBlocks)
{
    struct Case
    {
        const char* name;
        uint32_t high;
        std::array<uint8_t, 3> left, right; // base colours of the two halves
        int table; // of both halves
    };
    // The lowest byte holds the table numbers and, in bit 1, the differential flag. In that mode
    // the second colour is a signed 3-bit step from the first: 5 means -3, so red 20 is followed
    // by 17, and they widen to 165 and 140.
    const Case cases[] = {
        // Individual: red 15 | 0, green 0 | 0, blue 0 | 15, tables 1 and 1, side by side.
        { "individual", 0xF0u << 24 | 0x00u << 16 | 0x0Fu << 8 | 1u << 5 | 1u << 2, { 255, 0, 0 }, { 0, 0, 255 }, 1 },
        // Differential: red 20 with -3, green 8 with +2, blue 31 with 0.
        { "differential",
          (20u << 3 | 5u) << 24 | (8u << 3 | 2u) << 16 | (31u << 3) << 8 | 3u << 5 | 3u << 2 | 2u,
          { 165, 66, 255 },
          { 140, 82, 255 },
          3 },
    };
    const int kSmall[8] = { 2, 5, 9, 13, 18, 24, 33, 47 }, kLarge[8] = { 8, 17, 29, 42, 60, 80, 106, 183 };
    for (const Case& c : cases)
    {
        // Pixel (x, y) is number x * 4 + y; its index is (x + y) % 4: 0 +small, 1 +large, 2 -small, 3 -large.
        uint32_t low = 0;
        // An index is split: its high bit goes to the upper 16 bits of the word and its low bit to
        // the lower 16.
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 4; ++y)
            {
                const int i = x * 4 + y, index = (x + y) % 4;
                low |= uint32_t(index >> 1) << (16 + i) | uint32_t(index & 1) << i;
            }
        std::vector<uint8_t> block;
        for (uint32_t word : { c.high, low })
            for (int b = 3; b >= 0; --b)
                block.push_back(uint8_t(word >> (8 * b)));
        Pixels pixels = Decode(kTexFormatETC_RGB4, 4, 4, block);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
            {
                const int index = (x + y) % 4;
                const int magnitude = (index & 1) ? kLarge[c.table] : kSmall[c.table];
                const int modifier = index & 2 ? -magnitude : magnitude;
                const auto& base = x < 2 ? c.left : c.right;
                // One modifier serves all three channels, and each sum is clamped. Pixel (1, 0) of
                // the differential block has index 1 in table 3, so +42 gives 207, 108 and, for
                // blue, 297 cut to 255.
                for (int ch = 0; ch < 3; ++ch)
                    EXPECT_EQ(pixels[size_t(y) * 4 + x][ch], std::clamp(base[ch] + modifier, 0, 255))
                        << c.name << " " << x << "," << y << " channel " << ch;
            }
    }
}
