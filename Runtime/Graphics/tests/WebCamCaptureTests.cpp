#include "PlatformDependent/iPhonePlayer/WebCamTexture.h"
#include "Runtime/Graphics/tests/RecordingTextureDevice.h"
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>

namespace
{
    // Frame n of the synthetic cameras at (x, y), as the device receives it: blue, green, red, alpha.
    uint32_t PatternPixel(int x, int y, uint32_t n)
    {
        const uint8_t bytes[4] = { uint8_t(uint32_t(x) + 3 * n), uint8_t(uint32_t(y) + 5 * n), uint8_t(n), 255 };
        uint32_t pixel;
        std::memcpy(&pixel, bytes, 4);
        return pixel;
    }

    // Whether every pixel of the frame's width x height in an upload of rows of its own width is of one
    // frame of the pattern.
    testing::AssertionResult IsOneFrame(const RecordingTextureDevice::Upload& upload, int width, int height)
    {
        const uint32_t* pixels = reinterpret_cast<const uint32_t*>(upload.data.data());
        const uint32_t n = upload.data[2];
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (pixels[size_t(y) * size_t(upload.width) + size_t(x)] != PatternPixel(x, y, n))
                    return testing::AssertionFailure() << "pixel " << x << ", " << y << " is not of frame " << n;
        return testing::AssertionSuccess();
    }
}

// The camera's thread writes frames as fast as it may while the main thread takes them, pauses and
// stops the camera: every frame uploaded is one whole frame, never parts of two.
TEST(WebCamCapture, FramesCrossFromTheCamerasThreadWhole)
{
    setenv("ZIRUZ_SYNTHETIC_CAMERAS", "Fast", 1);
    RecordingTextureDevice device;
    WebCamTexture* texture = static_cast<WebCamTexture*>(Object::Produce(kWebCamTextureClassID));
    texture->Reset();
    texture->AwakeAfterLoad(kAwakeAfterCopy);
    texture->SetRequestedWidth(192);
    texture->SetRequestedFPS(2000);
    int frames = 0;
    for (int round = 0; round < 3; ++round)
    {
        texture->Play();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        while (std::chrono::steady_clock::now() < deadline)
        {
            const size_t before = device.uploads.size();
            BaseVideoTexture::UpdateVideoTextures();
            if (device.uploads.size() > before && !device.uploads.back().uploadAsNew)
            {
                ASSERT_TRUE(IsOneFrame(device.uploads.back(), 192, 144));
                ++frames;
            }
        }
        if (round == 1)
            texture->Stop();
        else
            texture->Pause();
    }
    EXPECT_GT(frames, 3);
    Object::DestroyAndUnregister(texture);
    unsetenv("ZIRUZ_SYNTHETIC_CAMERAS");
}
