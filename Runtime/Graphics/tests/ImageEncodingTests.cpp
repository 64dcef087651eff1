/*
 * Encodes engine images to PNG and checks the result with tools that share no code with the
 * encoder. Fill writes a known pattern into an image of the wanted format, the encoder turns it
 * into bytes or a file, and DecodeWithLibpng or the pngcheck program reads it back. Images without
 * pixels and paths that cannot be written must be refused.
 */
#include "Runtime/Graphics/ImageEncoding.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/TestSupport/TemporaryFolder.h"
#include <cstdio>
#include <gtest/gtest.h>
#include <png.h>

namespace
{
    struct Decoded
    {
        // Stays false unless both the header and the pixels were read; the other fields mean
        // nothing until then.
        bool ok = false;
        bool hasAlpha = false;
        int width = 0, height = 0;
        std::vector<uint8_t> rgba; // top row first, as the file stores it
    };

    // libpng's own simplified reader, apart from the engine's code.
    Decoded DecodeWithLibpng(const std::vector<uint8_t>& bytes)
    {
        Decoded d;
        png_image image = {};
        // libpng requires the version to be set, and the rest of the structure zeroed, before the
        // first call.
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
            return d;
        // At this point format still describes the file. The next line replaces it with the
        // requested layout, so the alpha flag must be read first.
        d.hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
        image.format = PNG_FORMAT_RGBA;
        d.width = int(image.width);
        d.height = int(image.height);
        // The size depends on the requested format, so it is computed after that is set: 5 x 3
        // pixels in RGBA need 60 bytes.
        d.rgba.resize(PNG_IMAGE_SIZE(image));
        // A stride of 0 lets libpng use tightly packed rows, and the null background is allowed
        // because alpha is kept.
        d.ok = png_image_finish_read(&image, nullptr, d.rgba.data(), 0, nullptr) != 0;
        return d;
    }

    // An image whose storage pixel (x, y) has red x * 40, green y * 60, blue 7 and alpha 100 + x + y.
    void Fill(ImageReference& image)
    {
        // The pattern is written once in RGBA32 and converted by the blit, so one routine serves
        // every target format. In wide images the products wrap at 256: red at x = 7 is 280 - 256
        // = 24.
        Image source(image.GetWidth(), image.GetHeight(), kTexFormatRGBA32);
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
            {
                uint8_t* p = source.GetRowPtr(y) + x * 4;
                p[0] = uint8_t(x * 40);
                p[1] = uint8_t(y * 60);
                p[2] = 7;
                p[3] = uint8_t(100 + x + y);
            }
        image.BlitImage(source);
    }
}

TEST(EncodeImageToPNG, RowsRunTopFirstWithTheFormatsChannels)
{
    struct Case
    {
        int format;
        bool alpha;
    };
    const Case cases[] = {
        { kTexFormatRGB24, false }, { kTexFormatARGB32, true }, { kTexFormatRGBA32, true }, { kTexFormatBGRA32, true }
    };
    for (const Case& c : cases)
    {
        Image image(5, 3, c.format);
        Fill(image);
        std::vector<uint8_t> png;
        ASSERT_TRUE(EncodeImageToPNG(image, png)) << c.format;
        Decoded d = DecodeWithLibpng(png);
        ASSERT_TRUE(d.ok) << c.format;
        EXPECT_EQ(d.hasAlpha, c.alpha) << c.format;
        ASSERT_EQ(d.width, 5);
        ASSERT_EQ(d.height, 3);
        for (int fileRow = 0; fileRow < 3; ++fileRow)
            for (int x = 0; x < 5; ++x)
            {
                // File row 0 is storage row 2, whose green is 2 * 60 = 120. A file written bottom
                // row first would show 0 there.
                const int storageRow = 2 - fileRow;
                const uint8_t* p = &d.rgba[size_t(fileRow * 5 + x) * 4];
                EXPECT_EQ(p[0], x * 40) << c.format;
                EXPECT_EQ(p[1], storageRow * 60) << c.format;
                EXPECT_EQ(p[2], 7) << c.format;
                // libpng fills in 255 where the file has no alpha. Otherwise the pixel at x = 4 in
                // storage row 2 must have 106.
                EXPECT_EQ(p[3], c.alpha ? 100 + x + storageRow : 255) << c.format;
            }
    }
}

// A zero width and a block-compressed format are both descriptions for which ImageReference holds
// no pixels, so the encoder must report failure.
TEST(EncodeImageToPNG, ImagesWithoutPixelsGiveNothing)
{
    std::vector<uint8_t> png;
    EXPECT_FALSE(EncodeImageToPNG(ImageReference(0, 4, 0, kTexFormatRGB24, nullptr), png));
    EXPECT_FALSE(EncodeImageToPNG(ImageReference(4, 4, 8, kTexFormatDXT1, png.data()), png));
}

TEST(EncodeImageToPNGFile, WritesAFileThatPngcheckAccepts)
{
    TemporaryFolder folder;
    // RGB565 has no matching PNG layout, so the encoder has to convert it first.
    Image image(64, 33, kTexFormatRGB565);
    Fill(image);
    const std::string path = folder / "shot.png";
    ASSERT_TRUE(EncodeImageToPNGFile(image, path));
    // Error output is merged into the pipe so that a failed check can print what pngcheck said.
    std::FILE* check = popen(("pngcheck -q '" + path + "' 2>&1").c_str(), "r");
    ASSERT_NE(check, nullptr);
    char output[512] = {};
    // The read stops one byte short of the buffer, and the message uses the returned count, so
    // output of any length fits.
    const size_t read = std::fread(output, 1, sizeof(output) - 1, check);
    EXPECT_EQ(pclose(check), 0) << std::string(output, read);

    // The folder "missing" does not exist, so the file cannot be created and the call must return
    // false.
    EXPECT_FALSE(EncodeImageToPNGFile(image, folder / "missing/shot.png"));
}
