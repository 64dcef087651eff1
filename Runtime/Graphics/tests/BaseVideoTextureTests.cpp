/*
 * Checks video textures from setting up their memory through uploading frames to destruction, and
 * the tables that convert YCbCr to RGB. A RecordingTextureDevice keeps what is uploaded, so the
 * tests compare the sizes and pixels that reach the device with those written into the image
 * buffer. InitVideoMemory has to come before any pixel is touched: it creates the buffer and makes
 * the first upload, and the frames sent by UploadFrame follow it.
 */
#include "Runtime/Graphics/BaseVideoTexture.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/tests/CountingVideoTexture.h"
#include "Runtime/Graphics/tests/RecordingTextureDevice.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace
{
    // Rows are read as tightly packed, four bytes a pixel. The upload is a byte array, so memcpy
    // reads the pixel without relying on alignment.
    uint32_t PixelAt(const RecordingTextureDevice::Upload& upload, int x, int y)
    {
        uint32_t pixel;
        std::memcpy(&pixel, upload.data.data() + (size_t(y) * upload.width + x) * 4, 4);
        return pixel;
    }
}

TEST(BaseVideoTexture, SizesTheBufferWithASpareRowAndColumnWhereThePaddingHasRoom)
{
    struct Case
    {
        int width, height;
        int padded[2], buffer[2];
        float uvScale[2];
    };
    // The padded size is the next power of two, and a side gets its spare line only where padding
    // exceeds it. So 480 × 360 pads to 512 × 512 and buffers 481 × 361, while 512 × 256 gains
    // nothing. The UV scale is size over padded size: 480 / 512 = 0.9375 and 360 / 512 = 0.703125.
    const Case cases[] = {
        { 480, 360, { 512, 512 }, { 481, 361 }, { 0.9375F, 0.703125F } },
        { 512, 256, { 512, 256 }, { 512, 256 }, { 1.0F, 1.0F } },
        { 1, 3, { 1, 4 }, { 1, 4 }, { 1.0F, 0.75F } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        // Declared before the holder so that it outlives the texture, whose destruction frees a
        // device texture.
        RecordingTextureDevice device;
        VideoTextureHolder video;
        ASSERT_TRUE(video->InitVideoMemory(c.width, c.height));
        EXPECT_EQ(video->GetPaddedWidth(), c.padded[0]);
        EXPECT_EQ(video->GetPaddedHeight(), c.padded[1]);
        EXPECT_EQ(video->GetTextureWidth(), c.buffer[0]);
        EXPECT_EQ(video->GetTextureHeight(), c.buffer[1]);
        EXPECT_FLOAT_EQ(video->GetUVScaleX(), c.uvScale[0]);
        EXPECT_FLOAT_EQ(video->GetUVScaleY(), c.uvScale[1]);
        EXPECT_EQ(video->GetDataWidth(), c.width);
        // The last buffer element, in the spare row and column where there are any, starts out
        // opaque white.
        EXPECT_EQ(video->GetImageBuffer()[c.buffer[0] * c.buffer[1] - 1], 0xFFFFFFFFU);
        EXPECT_TRUE(video->DidUpdateThisFrame());
        ASSERT_EQ(device.uploads.size(), 1u) << "the device texture is made at once";
        const RecordingTextureDevice::Upload& upload = device.uploads[0];
        EXPECT_EQ(upload.width, c.padded[0]);
        EXPECT_EQ(upload.height, c.padded[1]);
        EXPECT_EQ(upload.format, kTexFormatARGB32);
        EXPECT_EQ(PixelAt(upload, c.padded[0] - 1, c.padded[1] - 1), 0xFFFFFFFFU);
        ASSERT_EQ(device.params.size(), 1u);
        EXPECT_EQ(device.params[0].wrapMode, kTexWrapClamp);
        EXPECT_EQ(device.params[0].filterMode, kTexFilterBilinear);
    }
}

TEST(BaseVideoTexture, RefusesSizesItCannotHold)
{
    // A zero side, a negative side and one just past the limit; each must fail with a logged
    // message and leave neither buffer nor upload behind.
    for (const auto& size : { std::pair(0, 16), std::pair(16, -1), std::pair(kMaxTextureDimension + 1, 1) })
    {
        RecordingTextureDevice device;
        VideoTextureHolder video;
        LogCapture log;
        EXPECT_FALSE(video->InitVideoMemory(size.first, size.second));
        EXPECT_TRUE(log.Contains("Video texture size"));
        EXPECT_EQ(video->GetImageBuffer(), nullptr);
        EXPECT_TRUE(device.uploads.empty());
    }
}

TEST(BaseVideoTexture, UploadedFramesRepeatTheirLastRowAndColumn)
{
    RecordingTextureDevice device;
    VideoTextureHolder video;
    ASSERT_TRUE(video->InitVideoMemory(30, 20));
    uint32_t* buffer = video->GetImageBuffer();
    const int stride = video->GetTextureWidth();
    // With x below 100 each pixel's value names its place: (7, 12) holds 12 × 100 + 7 = 1207. The
    // rows are a stride apart, not 30, because of the spare column.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            buffer[y * stride + x] = uint32_t(y * 100 + x);
    video->UploadFrame();
    ASSERT_EQ(device.uploads.size(), 2u);
    // Upload 0 was made by InitVideoMemory, so the frame is the second one.
    const RecordingTextureDevice::Upload& frame = device.uploads[1];
    EXPECT_FALSE(frame.uploadAsNew);
    EXPECT_EQ(frame.width, 31) << "the frame and its spare column, not the whole device texture";
    EXPECT_EQ(frame.height, 21);
    EXPECT_EQ(PixelAt(frame, 7, 12), 1207u);
    for (int x = 0; x < 30; ++x)
        EXPECT_EQ(PixelAt(frame, x, 20), PixelAt(frame, x, 19)) << x;
    // Runs to row 20 inclusive, so the corner where the spare row and column meet is covered too.
    for (int y = 0; y <= 20; ++y)
        EXPECT_EQ(PixelAt(frame, 30, y), PixelAt(frame, 29, y)) << y;

    Image extracted(30, 20, kTexFormatARGB32);
    ASSERT_TRUE(video->ExtractImage(extracted, 0));
    uint32_t pixel;
    std::memcpy(&pixel, extracted.GetRowPtr(19) + 29 * 4, 4);
    EXPECT_EQ(pixel, 1929u) << "the frame without its spare row and column";

    video->ReleaseImageBuffer();
    // A second release must do no harm.
    video->ReleaseImageBuffer();
    EXPECT_FALSE(video->ExtractImage(extracted, 0));
    video->UploadFrame();
    EXPECT_EQ(device.uploads.size(), 2u) << "nothing to upload without a buffer";
}

TEST(BaseVideoTexture, AFrameBufferOfTheSameLayoutIsSwappedIn)
{
    RecordingTextureDevice device;
    VideoTextureHolder video;
    // Seven elements match no layout here, so the refused swaps must leave both the size and the
    // contents as they were.
    std::vector<uint32_t> storage(7, 5);
    EXPECT_FALSE(video->SwapFrameBuffer(storage)) << "no image yet";
    ASSERT_TRUE(video->InitVideoMemory(30, 20));
    EXPECT_FALSE(video->SwapFrameBuffer(storage)) << "another size";
    EXPECT_EQ(storage, std::vector<uint32_t>(7, 5));

    const int stride = video->GetTextureWidth();
    storage.assign(video->GetFrameBufferSize(), 0);
    // Storage begins with a spare row ahead of the image, so with a stride of 31 pixel (3, 0) lies
    // at index 34, while GetImageBuffer already points past that row.
    storage[size_t(stride) + 3] = 1234; // pixel (3, 0), after the spare row
    ASSERT_TRUE(video->SwapFrameBuffer(storage));
    EXPECT_EQ(video->GetImageBuffer()[3], 1234u);
    EXPECT_EQ(storage[size_t(stride) + 3], 0xFFFFFFFFU) << "the old image comes back";
    video->UploadFrame();
    EXPECT_EQ(PixelAt(device.uploads.back(), 3, 0), 1234u);
}

TEST(BaseVideoTexture, EveryFrameUpdatesThePlayingTexturesAndStopStopsThemAll)
{
    RecordingTextureDevice device;
    VideoTextureHolder playing, paused;
    ASSERT_TRUE(playing->InitVideoMemory(4, 4));
    playing->Play();
    paused->Play();
    paused->Pause();
    BaseVideoTexture::UpdateVideoTextures();
    EXPECT_EQ(playing->updates, 1);
    EXPECT_EQ(paused->updates, 0);
    // InitVideoMemory had set this flag; the update pass clears it, even for a texture that is
    // playing.
    EXPECT_FALSE(playing->DidUpdateThisFrame());
    BaseVideoTexture::StopVideoTextures();
    EXPECT_FALSE(playing->IsPlaying());
    BaseVideoTexture::UpdateVideoTextures();
    EXPECT_EQ(playing->updates, 1);
    const int id = playing->GetTextureID();
    {
        // Made and destroyed within this block, so its deletion is the only one recorded while the
        // other two still live.
        VideoTextureHolder gone;
    }
    EXPECT_EQ(device.deleted.size(), 1u) << "destruction frees the device texture";
    EXPECT_NE(device.deleted[0], id);
}

TEST(BaseVideoTexture, YCbCrTablesFollowTheBT601VideoRange)
{
    const YCbCrTables& tables = GetYCbCrTables();
    EXPECT_EQ(tables.y[16], 0);
    // The exact value is 1.164 × 219 = 254.9, so the entry is cut down rather than rounded, which
    // the tolerance of one step below allows.
    EXPECT_EQ(tables.y[235], 254);
    EXPECT_EQ(tables.crForRed[128], 0);
    EXPECT_EQ(&GetYCbCrTables(), &tables) << "built once";
    // Against the floating-point conversion: each term within one step of rounding.
    for (int i = 0; i < 256; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_NEAR(tables.y[i], 1.164 * (i - 16), 1.0);
        EXPECT_NEAR(tables.crForRed[i], 1.596 * (i - 128), 1.0);
        EXPECT_NEAR(tables.crForGreen[i], 0.813 * (i - 128), 1.0);
        EXPECT_NEAR(tables.cbForGreen[i], 0.391 * (i - 128), 1.0);
        EXPECT_NEAR(tables.cbForBlue[i], 2.018 * (i - 128), 1.0);
    }
    // Sums of table entries can leave the byte range on either side: values below 0 become 0 and
    // those above 255 become 255.
    EXPECT_EQ(YCbCrTables::Clamp(-384), 0);
    EXPECT_EQ(YCbCrTables::Clamp(200), 200);
    EXPECT_EQ(YCbCrTables::Clamp(639), 255);
}
