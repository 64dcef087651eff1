/*
 * Checks the size rules of cubemaps and volume textures and the way their data reaches the device.
 * Each is filled through InitTexture and then uploaded to a RecordingTextureDevice, whose single
 * upload shows the dimension, the mip count and the layout of the data. Refused sizes are
 * recognized by their logged message.
 */
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/Texture3D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/tests/RecordingTextureDevice.h"
#include "Runtime/Graphics/tests/TextureTestObjects.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <gtest/gtest.h>

TEST(Cubemap, FacesMustBeSquarePowersOfTwo)
{
    struct Case
    {
        int width, height;
        const char* message;
    };
    // Each refused case breaks one rule alone: 64 and 32 are both powers of two but not equal, and
    // 48 × 48 is square.
    const Case cases[] = { { 64, 32, "Cubemap faces must be square" },
                           { 48, 48, "Texture has non-power of two size" },
                           { 16, 16, nullptr } };
    for (const Case& c : cases)
    {
        LogCapture log;
        TestTextureOf<Cubemap> cube;
        EXPECT_EQ(cube->InitTexture(c.width, c.height, kTexFormatRGBA32, 0, 1), c.message == nullptr) << c.width;
        if (c.message)
            EXPECT_TRUE(log.Contains(c.message)) << c.message;
        else
        {
            EXPECT_EQ(cube->GetImageCount(), 6);
            EXPECT_EQ(cube->GetDimension(), kTexDimCUBE);
        }
    }
}

TEST(Cubemap, UploadsSixFacesAndClamps)
{
    RecordingTextureDevice device;
    TestTextureOf<Cubemap> cube;
    ASSERT_TRUE(cube->InitTexture(4, 4, kTexFormatRGBA32, Texture2D::kMipmapMask, 1));
    cube->SetPixel(5, 1, 1, ColorRGBAf(1, 0, 0, 1));
    cube->UpdateImageData();
    ASSERT_EQ(device.uploads.size(), 1u);
    const auto& upload = device.uploads[0];
    EXPECT_EQ(upload.dimension, kTexDimCUBE);
    EXPECT_EQ(upload.mipCount, 3);
    EXPECT_EQ(upload.skipMipLevels, 84); // one face: 64 + 16 + 4 bytes
    ASSERT_EQ(upload.data.size(), 6u * 84);
    // Faces follow one another, each with its whole mip chain. Face 5 starts at byte 420, and
    // pixel (1, 1) of its top level lies 20 bytes further, where the red channel comes first.
    EXPECT_EQ(upload.data[5 * 84 + (1 * 4 + 1) * 4], 255);
    EXPECT_EQ(cube->GetSettings().m_WrapMode, 1);
    EXPECT_TRUE(cube->IsUploaded());
}

TEST(Texture3D, SlicesAreImagesOfPowerOfTwoDepth)
{
    {
        LogCapture log;
        TestTextureOf<Texture3D> volume;
        // Width and height are valid, so the depth of 12 is what gets refused.
        EXPECT_FALSE(volume->InitTexture(4, 4, kTexFormatAlpha8, 0, 12));
        EXPECT_TRUE(log.Contains("Texture has non-power of two size"));
    }
    RecordingTextureDevice device;
    TestTextureOf<Texture3D> volume;
    ASSERT_TRUE(volume->InitTexture(4, 2, kTexFormatAlpha8, 0, 8));
    EXPECT_EQ(volume->GetDimension(), kTexDim3D);
    volume->UpdateImageDataDontTouchMipmap();
    ASSERT_EQ(device.uploads.size(), 1u);
    EXPECT_EQ(device.uploads[0].skipMipLevels, 8); // the depth
    // Without mipmaps each slice holds one level.
    EXPECT_EQ(device.uploads[0].mipCount, 1);
    EXPECT_EQ(device.uploads[0].dimension, kTexDim3D);
}
