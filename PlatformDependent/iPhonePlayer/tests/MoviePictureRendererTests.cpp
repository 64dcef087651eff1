#include "PlatformDependent/iPhonePlayer/MoviePictureRenderer.h"
#include "Runtime/TestSupport/GLES20Device/GLES20DeviceFixture.h"
#include "tools/ogg-movie/OggMovieWriter.h"
#include "Runtime/TestSupport/TemporaryFolder.h"
#include "Runtime/GfxDevice/ScreenPixelDrawing.h"
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace
{
    // 18 x 14 at an odd place in its coded frame, so each row and column starts on the second luma
    // sample of a chroma sample: steep gradients, whose chroma pairs each luma sample must find, under
    // a grey checker, whose edges are sharp in the luma.
    oggmovie::Description Picture()
    {
        oggmovie::Description d;
        d.width = 18;
        d.height = 14;
        d.pictureX = 3;
        d.pictureY = 1;
        d.framesPerSecond = 4;
        d.frames = 4;
        d.pixel = [](int frame, int x, int y) {
            const int checker = (x / 3 + y / 2) % 2 * 40;
            return oggmovie::Rgb { uint8_t(x * 7 + frame * 15 + checker), uint8_t(y * 12 + checker),
                                   uint8_t(200 - x * 5 + checker) };
        };
        return d;
    }

    class MoviePictureRendererTest : public GLES20DeviceFixture
    {
    protected:
        void SetUp() override
        {
            GLES20DeviceFixture::SetUp();
            SetGfxDevice(m_Device.get());
            ASSERT_TRUE(oggmovie::Write(m_Folder / "picture.ogv", Picture()));
            // Screen pixels with y down, as the player draws.
            SetupScreenPixelDrawing(*m_Device, kWidth, kHeight, GfxBlendState());
        }

        void TearDown() override
        {
            SetGfxDevice(nullptr);
            GLES20DeviceFixture::TearDown();
        }

        // The screen with the picture drawn over blue, RGBA rows bottom row first.
        std::vector<uint8_t> Render(MoviePictureRenderer& picture, const MovieRect& rect)
        {
            ClearTo(0, 0, 1);
            picture.Draw(*m_Device, rect);
            std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4);
            m_Device->CaptureScreenshot(0, 0, kWidth, kHeight, pixels.data());
            return pixels;
        }

        TemporaryFolder m_Folder;
    };
}

// The device's conversion of the planes against the decoding thread's of the same frames: at the
// picture's own size each pixel is the converted one within rounding, and scaled over the screen
// the two pictures differ only where filtering meets the chroma's edges.
TEST_F(MoviePictureRendererTest, TheDevicesConversionShowsWhatTheDecodingThreadConverts)
{
    std::string error;
    MoviePictureRenderer onDevice, converted;
    ASSERT_TRUE(onDevice.Open(m_Folder / "picture.ogv", error)) << error;
    ASSERT_TRUE(converted.Open(m_Folder / "picture.ogv", error, MovieConversion::kOnDecodingThread)) << error;
    ASSERT_TRUE(onDevice.ConvertsOnDevice()) << "the 2.0 device runs the planes program";
    ASSERT_FALSE(converted.ConvertsOnDevice());
    const int width = 18, height = 14, left = 5, top = 3;
    for (int frame : { 0, 2, 3 })
    {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        ASSERT_TRUE(onDevice.GetPicture().AdvanceTo(frame / 4.0));
        ASSERT_TRUE(converted.GetPicture().AdvanceTo(frame / 4.0));
        const std::vector<uint8_t>& rgba = converted.GetPicture().GetPixels();
        for (MoviePictureRenderer* picture : { &onDevice, &converted })
        {
            const std::vector<uint8_t> screen =
                Render(*picture, { float(left), float(top), float(width), float(height) });
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                {
                    const uint8_t* shown = &screen[(size_t(kHeight - 1 - top - y) * kWidth + left + x) * 4];
                    const uint8_t* expected = &rgba[(size_t(y) * width + x) * 4];
                    for (int c = 0; c < 4; ++c)
                        ASSERT_LE(std::abs(shown[c] - expected[c]), 2)
                            << (picture == &onDevice ? "on the device" : "converted") << ": channel " << c << " at ("
                            << x << ", " << y << ") is " << int(shown[c]) << ", expected " << int(expected[c]);
                }
        }
        const MovieRect screen = { 0, 0, float(kWidth), float(kHeight) };
        const std::vector<uint8_t> a = Render(onDevice, screen), b = Render(converted, screen);
        // Each pixel's largest difference of a channel: most are rounding, the rest chroma edges.
        std::vector<int> differences;
        for (size_t i = 0; i < a.size(); i += 4)
            differences.push_back(std::max({ std::abs(a[i] - b[i]), std::abs(a[i + 1] - b[i + 1]),
                                             std::abs(a[i + 2] - b[i + 2]), std::abs(a[i + 3] - b[i + 3]) }));
        std::sort(differences.begin(), differences.end());
        EXPECT_LE(differences[differences.size() / 2], 4) << "the median, scaled";
        EXPECT_LE(differences.back(), 20) << "the largest, scaled";
    }
}
