/*
 * Feeds broken, JPEG and PNG bytes to the image loaders and checks the texture that results: its
 * format, single bytes of its system copy, and how many uploads reached the recording device. The
 * device is created before the textures where uploads are counted, so that it sees them all.
 */
#include "Runtime/Graphics/ImageEncoding.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/TextureLoading.h"
#include "Runtime/Graphics/tests/RecordingTextureDevice.h"
#include "Runtime/Graphics/tests/TextureTestObjects.h"
#include "Runtime/TestSupport/TemporaryFolder.h"
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace
{
    // A JPEG of the given size made by ImageMagick from a solid colour.
    std::vector<uint8_t> MakeJPEG(int width, int height)
    {
        TemporaryFolder folder;
        const std::string path = folder / "t.jpg";
        const std::string command = "/usr/bin/convert -size " + std::to_string(width) + "x" + std::to_string(height) +
                                    " xc:'rgb(200,100,50)' " + path;
        // EXPECT and not ASSERT, as ASSERT returns without a value and cannot stand in a function
        // that returns a vector. A file that was not written reads as an empty vector.
        EXPECT_EQ(std::system(command.c_str()), 0);
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
}

TEST(LoadImage, UndecodableBytesGiveThePlaceholder)
{
    RecordingTextureDevice device;
    TestTexture texture;
    // Starts like a PNG signature and then departs from it. Loading still returns true, so callers
    // tell the failure only by the placeholder.
    const uint8_t bytes[7] = { 0x89, 'P', 'N', 'G', 1, 2, 3 };
    EXPECT_TRUE(Texture2D::LoadImage(*texture, bytes, sizeof(bytes), false, false));
    ASSERT_EQ(texture->GetDataWidth(), 8);
    ASSERT_EQ(texture->GetTextureFormat(), kTexFormatRGB24);
    const uint8_t* data = texture->GetRawImageData();
    // Row 0 (the bottom) is white but for the dot at columns 3 and 4; row 2 is all white.
    EXPECT_EQ(data[2 * 3 + 1], 255);
    // The index is column * 3 + channel. Green tells the dot from the white around it, since red
    // is 255 in both.
    EXPECT_EQ(data[3 * 3 + 1], 0);
    EXPECT_EQ(data[3 * 3 + 0], 255);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(data[(2 * 8 + x) * 3 + 1], 255) << x;
    EXPECT_EQ(device.uploads.size(), 1u);
}

TEST(LoadImage, JPEGKeepsAFittingTextureAndResizesOthers)
{
    const std::vector<uint8_t> jpeg = MakeJPEG(100, 50);
    struct Case
    {
        int format;
        bool keepsData;
    };
    const Case cases[] = { { kTexFormatRGB24, true }, { kTexFormatARGB32, false } };
    for (const Case& c : cases)
    {
        TestTexture texture;
        ASSERT_TRUE(texture->InitTexture(100, 50, c.format, 0, 1));
        // The buffer's address shows whether the texture was set up anew: size and format must
        // both fit for the pixels to be decoded in place, and ARGB32 fails on format alone.
        const uint8_t* before = texture->GetRawImageData();
        ASSERT_TRUE(LoadJPEGIntoTexture(*texture, jpeg.data(), jpeg.size()));
        EXPECT_EQ(texture->GetTextureFormat(), kTexFormatRGB24);
        EXPECT_EQ(texture->GetRawImageData() == before, c.keepsData) << c.format;
        // JPEG is lossy, so the solid colour comes back only to within a step or two.
        EXPECT_NEAR(texture->GetRawImageData()[0], 200, 2);
        EXPECT_NEAR(texture->GetRawImageData()[2], 50, 2);
    }
}

TEST(LoadImage, PNGLoadsAsARGB32AndCanDropItsCopy)
{
    Image image(3, 2, kTexFormatRGBA32);
    // Six pixels of four bytes, each byte different; the largest, 23 * 10 = 230, still fits.
    for (int i = 0; i < 24; ++i)
        image.GetImageData()[i] = uint8_t(i * 10);
    std::vector<uint8_t> png;
    ASSERT_TRUE(EncodeImageToPNG(image, png));
    RecordingTextureDevice device;
    TestTexture texture;
    ASSERT_TRUE(Texture2D::LoadImage(*texture, png.data(), png.size(), false, false));
    ASSERT_EQ(texture->GetTextureFormat(), kTexFormatARGB32);
    const uint8_t* data = texture->GetRawImageData();
    // Alpha moves to the front: pixel 0 goes in as 0, 10, 20, 30 and is kept as 30, 0, 10, 20.
    EXPECT_EQ(data[0], 30); // alpha of pixel 0
    EXPECT_EQ(data[1], 0); // its red
    EXPECT_EQ(data[23], 22 * 10); // blue of the last pixel

    // The last argument drops the system copy, but the pixels are still uploaded first, as the
    // count below shows.
    TestTexture dropped;
    ASSERT_TRUE(Texture2D::LoadImage(*dropped, png.data(), png.size(), false, true));
    EXPECT_EQ(dropped->GetRawImageData(), nullptr);
    // Each 3 x 2 texture has a scaled and an unpadded device texture.
    EXPECT_EQ(device.uploads.size(), 4u);
}
