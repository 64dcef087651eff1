#include "tools/packer/TextureCompression.h"
#include "Runtime/Graphics/TextureDecompression.h"
#include "Runtime/Graphics/TextureFormat.h"
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

namespace
{
    // Compressed by the packer and decoded by the engine, the picture comes back within the format's
    // loss: exactly for DXT1 blocks of two 565 colours and for ETC1 halves of two greys a modifier away from
    // their 4-bit mean, and within a palette step for a grey ramp in both.
    TEST(TextureCompressionTests, TheEngineDecodesWhatThePackerCompresses)
    {
        struct Case
        {
            const char* name;
            int format, width, height;
            bool checker; // the two colours in 2 x 2 cells, else a grey ramp across both axes
            uint8_t colors[2][3];
            int worst;
            double mean;
        };
        const Case cases[] = {
            { "DXT1 two colours", kTexFormatDXT1, 8, 8, true, { { 132, 150, 140 }, { 33, 101, 222 } }, 0, 0 },
            { "DXT1 ramp", kTexFormatDXT1, 12, 4, false, {}, 16, 8 },
            { "ETC1 two greys", kTexFormatETC_RGB4, 8, 8, true, { { 107, 107, 107 }, { 165, 165, 165 } }, 0, 0 },
            { "ETC1 ramp", kTexFormatETC_RGB4, 12, 4, false, {}, 24, 8 },
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            std::vector<uint8_t> rgba;
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x)
                {
                    const bool first = (x / 2 + y / 2) % 2 == 0;
                    if (c.checker)
                    {
                        const uint8_t* color = c.colors[first ? 0 : 1];
                        rgba.insert(rgba.end(), { color[0], color[1], color[2], 255 });
                    }
                    else
                        rgba.insert(rgba.end(), { uint8_t(40 + 10 * x + 20 * y), uint8_t(50 + 10 * x + 20 * y),
                                                  uint8_t(30 + 10 * x + 20 * y), 255 });
                }
            std::vector<uint8_t> blocks;
            ASSERT_TRUE(CompressTexture(c.format, c.width, c.height, rgba.data(), blocks));
            ASSERT_EQ(int64_t(blocks.size()), CalculateImageSize(c.width, c.height, c.format));
            std::vector<uint8_t> decoded(rgba.size());
            ASSERT_TRUE(DecompressNativeTextureFormat(c.format, c.width, c.height, blocks.data(), c.width, c.height,
                                                      decoded.data()));
            int worst = 0;
            double sum = 0;
            for (size_t i = 0; i < rgba.size(); ++i)
                if (i % 4 != 3)
                {
                    const int d = std::abs(int(decoded[i]) - int(rgba[i]));
                    worst = std::max(worst, d);
                    sum += d;
                }
            EXPECT_LE(worst, c.worst);
            EXPECT_LE(sum / double(rgba.size() / 4 * 3), c.mean);
        }
    }

    TEST(TextureCompressionTests, RefusesOtherFormatsAndEmptyPictures)
    {
        const uint8_t pixel[4] = { 1, 2, 3, 4 };
        std::vector<uint8_t> out;
        EXPECT_FALSE(CompressTexture(kTexFormatPVRTC_RGB4, 1, 1, pixel, out));
        EXPECT_FALSE(CompressTexture(kTexFormatRGBA32, 1, 1, pixel, out));
        EXPECT_FALSE(CompressTexture(kTexFormatDXT1, 0, 4, pixel, out));
        EXPECT_TRUE(out.empty());
        // A picture smaller than a block fills one whole block.
        EXPECT_TRUE(CompressTexture(kTexFormatETC_RGB4, 1, 1, pixel, out));
        EXPECT_EQ(out.size(), 8U);
    }
}
