/*
 * Exercises the pixel calls that scripts make on a Texture2D: reading and writing texels,
 * resizing, reading back from the device and encoding to PNG. The tests put known bytes into the
 * raw image data, go through the calls and compare the results. For refused calls they check the
 * message as well, using a LogCapture created before the call. Where the graphics device is
 * involved, a RecordingTextureDevice stands in for it and must exist before the texture call that
 * reaches it.
 */
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/tests/RecordingTextureDevice.h"
#include "Runtime/Graphics/tests/TextureTestObjects.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <gtest/gtest.h>
#include <png.h>

namespace
{
    // A 4 x 4 Alpha8 texture whose texel (x, y) holds y * 16 + x.
    void MakeGradient(Texture2D& texture)
    {
        // A failed assertion here returns from this helper alone; the calling test goes on.
        ASSERT_TRUE(texture.InitTexture(4, 4, kTexFormatAlpha8, 0, 1));
        for (int i = 0; i < 16; ++i)
            texture.GetRawImageData()[i] = uint8_t((i / 4) * 16 + i % 4);
    }
}

// In a texture 4 wide, x = 5 wraps to 1 and finds the byte 3 · 16 + 1 = 49; with wrap mode 1 it is
// clamped to 3 and finds 51. Alpha8 data comes back in the alpha channel, divided by 255.
TEST(Texture2DPixels, GetPixelWrapsOrClampsBySettings)
{
    TestTexture texture;
    MakeGradient(*texture);
    EXPECT_FLOAT_EQ(texture->GetPixel(0, 5, 3).a, (3 * 16 + 1) / 255.0F);
    texture->SetWrapMode(1);
    EXPECT_FLOAT_EQ(texture->GetPixel(0, 5, 3).a, (3 * 16 + 3) / 255.0F);
}

TEST(Texture2DPixels, RefusalsAreReportedAndReturnWhite)
{
    TestTexture texture;
    texture->SetName("wall");
    MakeGradient(*texture);
    {
        LogCapture log;
        // The texture has one level, so level 1 does not exist. Texel (0, 0) holds 0, so an alpha
        // of 1 cannot have come from the image.
        ColorRGBAf c = texture->GetPixel(1, 0, 0);
        EXPECT_FLOAT_EQ(c.a, 1.0F);
        EXPECT_TRUE(log.Contains("GetPixel called on an undefined image (valid values are 0 - 0"));
    }
    RecordingTextureDevice device;
    // The flag is cleared before the upload, so the calls below meet a texture whose pixels
    // scripts may no longer reach.
    texture->SetIsReadable(false);
    texture->UpdateImageData();
    // Each call runs under a log capture of its own, so a message left by one cannot satisfy the
    // check for the next.
    struct Case
    {
        const char* name;
        std::function<void()> call;
    };
    const Case cases[] = {
        { "GetPixel", [&] { texture->GetPixel(0, 0, 0); } },
        { "GetPixelBilinear", [&] { texture->GetPixelBilinear(0, 0.5F, 0.5F); } },
        { "SetPixel", [&] { texture->SetPixel(0, 0, 0, ColorRGBAf(1, 0, 0, 1)); } },
        { "GetPixels",
          [&] {
              ColorRGBAf out[4];
              texture->GetPixels(0, 0, 2, 2, 0, out, 0);
          } },
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        c.call();
        EXPECT_TRUE(log.Contains("Texture 'wall' is not readable, the texture memory can not be accessed from scripts"))
            << c.name;
    }
    LogCapture log;
    // A rectangle of width 0 succeeds without a message, even with null colours and an unreadable
    // texture, so the empty case is settled before the other checks.
    EXPECT_TRUE(texture->SetPixels(0, 0, 0, 4, nullptr, 0, 0, 0));
    EXPECT_EQ(log.Count(), 0u);
    EXPECT_FALSE(texture->Resize(8, 8, kTexFormatRGBA32, false));
    EXPECT_TRUE(log.Contains("Texture is not readable."));
}

TEST(Texture2DPixels, PixelsReadAndWriteThroughLevels)
{
    TestTexture texture;
    ASSERT_TRUE(texture->InitTexture(4, 4, kTexFormatRGBA32, Texture2D::kMipmapMask, 1));
    std::vector<ColorRGBAf> colours(16, ColorRGBAf(0, 0.5F, 1, 1));
    ASSERT_TRUE(texture->SetPixels(0, 0, 4, 4, colours.data(), 16, 0, 0));
    // A 4 × 4 texture has levels of 4, 2 and 1 texels a side, so level 2 takes a single colour and
    // level 3 does not exist.
    ASSERT_TRUE(texture->SetPixels(0, 0, 1, 1, colours.data(), 1, 2, 0));
    LogCapture log;
    EXPECT_FALSE(texture->SetPixels(0, 0, 1, 1, colours.data(), 1, 3, 0));
    EXPECT_TRUE(log.Contains("Invalid mip level"));
    ColorRGBAf out[16];
    ASSERT_TRUE(texture->GetPixels(1, 1, 3, 3, 0, out, 0));
    // The 3 × 3 block from (1, 1) fills out[0] to out[8]. Green was stored as a byte, 0.5 · 255 =
    // 127.5 rounded up to 128, so it reads back as 128 / 255 and not as 0.5.
    EXPECT_NEAR(out[8].g, 128 / 255.0F, 1e-6);
    std::vector<ColorRGBA32> bytes(16);
    ASSERT_TRUE(texture->GetPixels32(0, bytes.data()));
    EXPECT_EQ(bytes[15], ColorRGBA32(0, 128, 255, 255));
    bytes[0] = ColorRGBA32(9, 8, 7, 6);
    ASSERT_TRUE(texture->SetPixels32(0, bytes.data(), 16));
    EXPECT_EQ(texture->GetRawImageData()[0], 9);
    bytes[0] = ColorRGBA32(1, 1, 1, 1);
    // 15 colours are too few for 16 texels. The check comes before the write, so the first byte
    // stays 9 and does not become 1.
    EXPECT_FALSE(texture->SetPixels32(0, bytes.data(), 15));
    EXPECT_TRUE(log.Contains("Array size must be at least width*height"));
    EXPECT_EQ(texture->GetRawImageData()[0], 9) << "a short array changes nothing";
}

TEST(Texture2DPixels, CompressedLevelsDecodeAtTheirBlockSize)
{
    TestTexture texture;
    ASSERT_TRUE(texture->InitTexture(16, 16, kTexFormatPVRTC_RGBA4, Texture2D::kMipmapMask, 1));
    std::memset(texture->GetRawImageData(), 0, size_t(texture->GetCompleteImageSize()));
    // Level 3 is 2 x 2 but decodes as 8 x 8.
    int width = 0, height = 0;
    texture->GetPixels32Extent(3, width, height);
    // Packs both sizes into one number, 8 · 100 + 8, so a mismatch in either shows.
    EXPECT_EQ(width * 100 + height, 808);
    texture->GetPixels32Extent(40, width, height);
    EXPECT_EQ(width * 100 + height, 808) << "levels past the last count as level 31";
    // One entry more than the 64 texels of the level: the last keeps its filler value if decoding
    // stops where it should.
    std::vector<ColorRGBA32> out(65, ColorRGBA32(1, 2, 3, 4));
    ASSERT_TRUE(texture->GetPixels32(3, out.data()));
    EXPECT_EQ(out[63].r, 0);
    EXPECT_EQ(out[64], ColorRGBA32(1, 2, 3, 4));
    LogCapture log;
    EXPECT_FALSE(texture->Resize(4, 4, kTexFormatDXT5, false));
    EXPECT_TRUE(log.Contains("Can't resize to a compressed texture format"));
}

TEST(Texture2DPixels, ReadPixelsClipsToTheSourceAndTheTexture)
{
    RecordingTextureDevice device;
    TestTexture texture;
    ASSERT_TRUE(texture->InitTexture(64, 32, kTexFormatRGB24, 0, 1));
    std::memset(texture->GetRawImageData(), 0, size_t(texture->GetCompleteImageSize()));
    struct Case
    {
        int x, y, width, height, destX, destY;
        RecordingTextureDevice::Readback expected;
    };
    // A source starting at −10 is cut to 0, and the 90 columns left are cut to the texture's 64. A
    // destination of (10, 20) leaves 64 − 10 = 54 columns and 32 − 20 = 12 rows. A destination of
    // (−3, −2) moves the source on by (3, 2) and leaves 5 × 6 of the 8 × 8 texels.
    const Case cases[] = {
        { -10, 0, 100, 8, 0, 0, { 0, 0, 64, 8, 0, 0 } },
        { 5, 5, 100, 100, 10, 20, { 5, 5, 54, 12, 10, 20 } },
        { 0, 0, 8, 8, -3, -2, { 3, 2, 5, 6, 0, 0 } },
    };
    for (const Case& c : cases)
    {
        // Cleared so that the first entry belongs to this case.
        device.readbacks.clear();
        texture->ReadPixels(0, c.x, c.y, c.width, c.height, c.destX, c.destY, false, false);
        ASSERT_EQ(device.readbacks.size(), 1u) << c.x;
        const auto& r = device.readbacks[0];
        EXPECT_EQ(std::vector<int>({ r.x, r.y, r.width, r.height, r.destX, r.destY }),
                  std::vector<int>({ c.expected.x, c.expected.y, c.expected.width, c.expected.height, c.expected.destX,
                                     c.expected.destY }))
            << c.x << "," << c.y;
    }
    // Texel (10, 20) lies in the second case's rectangle alone, and the image was zeroed before,
    // so this byte shows that the readback was stored at the right offset, 3 bytes per texel.
    EXPECT_EQ(texture->GetRawImageData()[(20 * 64 + 10) * 3], 0x7F);
    TestTexture alpha;
    ASSERT_TRUE(alpha->InitTexture(4, 4, kTexFormatAlpha8, 0, 1));
    LogCapture log;
    alpha->ReadPixels(0, 0, 0, 4, 4, 0, 0, false, false);
    EXPECT_TRUE(log.Contains("Unsupported image format - the texture needs to be ARGB32 or RGB24"));
}

// Row 0 of the image data is the bottom row, while a PNG stores the top row first. The decoded
// image therefore begins with the second row, 7 to 12, and its byte 6, where the next row starts,
// is 1.
TEST(Texture2DPixels, EncodeToPNGWritesTheTopRowFirst)
{
    TestTexture texture;
    ASSERT_TRUE(texture->InitTexture(2, 2, kTexFormatRGB24, 0, 1));
    const uint8_t pixels[12] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 };
    std::memcpy(texture->GetRawImageData(), pixels, 12);
    std::vector<uint8_t> png;
    ASSERT_TRUE(texture->EncodeToPNG(png));
    png_image image = {};
    // libpng's simplified reader needs a zeroed structure with the version set before it reads the
    // header. The format is replaced after that, which makes the output 3 bytes per pixel, 12 in
    // total, to fit the array.
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
    EXPECT_EQ(image.format & PNG_FORMAT_FLAG_ALPHA, 0u);
    image.format = PNG_FORMAT_RGB;
    uint8_t decoded[12];
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, decoded, 0, nullptr));
    EXPECT_EQ(decoded[0], 7);
    EXPECT_EQ(decoded[6], 1);

    TestTexture alpha;
    ASSERT_TRUE(alpha->InitTexture(2, 2, kTexFormatAlpha8, 0, 1));
    LogCapture log;
    EXPECT_FALSE(alpha->EncodeToPNG(png));
    EXPECT_TRUE(log.Contains("Unsupported image format - the texture needs to be ARGB32 or RGB24"));
}
