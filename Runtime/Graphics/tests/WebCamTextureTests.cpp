/*
 * Runs webcam textures against synthetic cameras, named through an environment variable, whose
 * picture can be worked out for each frame number. A test names the cameras, makes a texture,
 * plays it and steps the video update until a frame has been taken. The first frame after Play
 * only sizes the image and leaves it white, so tests that look at the picture wait for a second
 * one. The fixture owns the texture through m_Texture and destroys it in TearDown.
 */
#include "PlatformDependent/iPhonePlayer/WebCamTexture.h"
#include "Runtime/Graphics/tests/DeviceTextureTest.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <chrono>
#include <cstdlib>
#include <thread>

namespace
{
    // The synthetic cameras' picture of frame n, worked independently of the camera.
    ColorRGBA32 Pattern(int x, int y, uint32_t n)
    {
        // The casts wrap modulo 256: at (7, 9) in frame 100, red is 100, green 9 + 500 = 509
        // becomes 253, and blue 7 + 300 = 307 becomes 51.
        return ColorRGBA32(uint8_t(n), uint8_t(uint32_t(y) + 5 * n), uint8_t(uint32_t(x) + 3 * n), 255);
    }

    // Names the synthetic cameras for the length of a scope; null stands for none. It has to be in
    // place before cameras are enumerated or a texture plays, and clearing the variable at the end
    // keeps the names out of the next test.
    class CamerasNamed
    {
    public:
        explicit CamerasNamed(const char* setting)
        {
            if (setting != nullptr)
                setenv("ZIRUZ_SYNTHETIC_CAMERAS", setting, 1);
            else
                unsetenv("ZIRUZ_SYNTHETIC_CAMERAS");
        }
        ~CamerasNamed() { unsetenv("ZIRUZ_SYNTHETIC_CAMERAS"); }
    };

    class WebCamTextureTest : public DeviceTextureTest
    {
    protected:
        // Runs after a failed ASSERT too, so the texture is destroyed even when a test ends early,
        // and before the base fixture is taken down. A test that destroys the texture itself must
        // set m_Texture to null.
        void TearDown() override
        {
            if (m_Texture != nullptr)
                Object::DestroyAndUnregister(m_Texture);
            DeviceTextureTest::TearDown();
        }

        // Makes the texture in the order of a produced object: reset, awake, then the settings. No
        // capture is opened before Play. A second call overwrites m_Texture, so the earlier
        // texture must have been destroyed by then.
        WebCamTexture& MakeTexture(const std::string& device, int requestedWidth)
        {
            m_Texture = static_cast<WebCamTexture*>(Object::Produce(kWebCamTextureClassID));
            m_Texture->Reset();
            m_Texture->AwakeAfterLoad(kAwakeAfterCopy);
            m_Texture->SetRequestedDevice(device);
            m_Texture->SetRequestedWidth(requestedWidth);
            return *m_Texture;
        }

        // Runs the player's video step until the texture took a frame, for at most five seconds.
        static bool StepUntilUpdated(WebCamTexture& texture)
        {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (std::chrono::steady_clock::now() < deadline)
            {
                // The flag belongs to the latest step alone, so it is read right after each one; a
                // later step without a new frame clears it.
                BaseVideoTexture::UpdateVideoTextures();
                if (texture.DidUpdateThisFrame())
                    return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            return false;
        }

        // The frame number the image shows, checked against the pattern over the whole image.
        static testing::AssertionResult ShowsAPatternFrame(const WebCamTexture& texture, uint32_t& frame)
        {
            const int width = texture.GetDataWidth(), height = texture.GetDataHeight();
            std::vector<ColorRGBA32> pixels(size_t(width) * size_t(height));
            // The size is given in bytes, four to a pixel.
            if (!texture.GetImageData(pixels.data(), pixels.size() * 4))
                return testing::AssertionFailure() << "no image";
            // The red channel counts frames modulo 256, as blue and green repeat.
            frame = pixels[0].r;
            // The number comes from one pixel and is checked against the rest, so an image pieced
            // together from two frames fails.
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    if (!(pixels[size_t(y) * size_t(width) + size_t(x)] == Pattern(x, y, frame)))
                        return testing::AssertionFailure() << "pixel " << x << ", " << y << " is off frame " << frame;
            return testing::AssertionSuccess();
        }

        WebCamTexture* m_Texture = nullptr;
    };
}

TEST(WebCamDevices, RepeatedNamesAreNumberedUntilUnique)
{
    // Semicolons part the cameras and commas their options. The empty entry makes no camera, which
    // leaves five.
    CamerasNamed cameras("Camera;Camera;Camera;Front,front;;Back,upto=640");
    const std::vector<WebCamDeviceInfo> devices = EnumerateWebCamDevices();
    ASSERT_GE(devices.size(), 5u);
    // Cameras of the machine come first.
    const WebCamDeviceInfo* synthetic = devices.data() + devices.size() - 5;
    // A taken name gets a number added to what was tried last: the third camera finds "Camera" and
    // "Camera 1" in use and becomes "Camera 1 2", not "Camera 2". The option front sets flag 1.
    const std::pair<const char*, int> expected[] = {
        { "Camera", 0 }, { "Camera 1", 0 }, { "Camera 1 2", 0 }, { "Front", 1 }, { "Back", 0 },
    };
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(synthetic[i].name, expected[i].first);
        EXPECT_EQ(synthetic[i].flags, expected[i].second) << expected[i].first;
    }
}

TEST(WebCamDevices, PresetsFollowTheRequestedWidthAmongThoseTheCameraTakes)
{
    struct Case
    {
        int requestedWidth, widestAccepted, expected;
    };
    // The nearest width wins among the presets that are accepted. 336 lies 144 from both 192 and
    // 480, and the tie goes to the lower index. With a limit of 100 even the narrowest preset,
    // 192, is refused, which gives -1.
    const Case cases[] = {
        { 500, 1280, 1 }, // 480 x 360
        { 1000, 1280, 3 }, { 1000, 640, 2 }, // the closest the camera takes
        { 336, 1280, 0 }, // as close to 192 as to 480: the earlier stays
        { 0, 1280, 0 },    { 5000, 1280, 3 }, { 640, 100, -1 }, // none taken: the camera's own size
    };
    // The lambda stands in for asking a camera whether it takes a preset.
    for (const Case& c : cases)
        EXPECT_EQ(ChooseCapturePreset(c.requestedWidth,
                                      [&](const CapturePreset& preset) { return preset.width <= c.widestAccepted; }),
                  c.expected)
            << c.requestedWidth << " up to " << c.widestAccepted;
}

TEST_F(WebCamTextureTest, TheFirstFrameSizesTheImageAndLaterOnesShowOnTheDevice)
{
    // Desk comes second, so the texture has to find it by name and not just take the first camera.
    // A request of 500 then settles on 480 x 360, within the camera's limit of 640.
    CamerasNamed cameras("Other;Desk,upto=640");
    WebCamTexture& texture = MakeTexture("Desk", 500);
    EXPECT_EQ(texture.GetDevice(), "Desk");
    texture.Play();
    // Without a capture the wait below would run its full five seconds before failing.
    ASSERT_TRUE(texture.HasCapture());
    EXPECT_TRUE(texture.IsPlaying());

    ASSERT_TRUE(StepUntilUpdated(texture));
    EXPECT_EQ(texture.GetDataWidth(), 480);
    EXPECT_EQ(texture.GetDataHeight(), 360);
    EXPECT_EQ(ColorRGBA32(texture.GetPixel(7, 9)), ColorRGBA32(255, 255, 255, 255)) << "the first frame is not copied";

    ASSERT_TRUE(StepUntilUpdated(texture));
    uint32_t first;
    ASSERT_TRUE(ShowsAPatternFrame(texture, first));
    // 487 wraps to 487 - 480 = 7 and -351 to -351 + 360 = 9, the texel the pattern is asked for.
    const ColorRGBAf pixel = texture.GetPixel(7 + 480, -351); // repeats, as the texture wraps by default
    EXPECT_EQ(ColorRGBA32(pixel), Pattern(7, 9, first));

    // The clear leaves alpha at 0 while the pattern has 255, so pixels the texture did not cover
    // cannot pass.
    ClearTo(0, 0, 0, 0);
    DrawTexture(texture.GetTextureID());
    const std::vector<ColorRGBA32> shown = ReadBack(kSurfaceSize, kSurfaceSize);
    int checked = 0;
    for (int py = 0; py < kSurfaceSize; ++py)
        for (int px = 0; px < kSurfaceSize; ++px)
        {
            // The surface shows the padded texture, which may be larger than the image, so a
            // pixel's centre is scaled by the padded size. Were that twice the surface, pixel 10
            // would read texel int(10.5 * 2) = 21. Texels beyond 480 x 360 are padding and are
            // skipped.
            const int tx = int((px + 0.5) * texture.GetPaddedWidth() / kSurfaceSize);
            const int ty = int((py + 0.5) * texture.GetPaddedHeight() / kSurfaceSize);
            if (tx >= 480 || ty >= 360)
                continue;
            const ColorRGBA32 want = Pattern(tx, ty, first);
            const ColorRGBA32& got = shown[size_t(py) * kSurfaceSize + size_t(px)];
            // Rounding at a texel's edge may pick its neighbour, one step off in blue or green.
            EXPECT_TRUE(Near({ got.r, got.g, got.b, got.a }, { want.r, want.g, want.b, want.a }, 1))
                << "pixel " << px << ", " << py;
            ++checked;
        }
    // Keeps the test from passing with nearly everything skipped as padding.
    EXPECT_GT(checked, kSurfaceSize * kSurfaceSize / 2);

    ASSERT_TRUE(StepUntilUpdated(texture));
    uint32_t later;
    ASSERT_TRUE(ShowsAPatternFrame(texture, later));
    EXPECT_NE(later, first) << "the picture moves on";
}

TEST_F(WebCamTextureTest, PauseHoldsTheCaptureAndStopEndsIt)
{
    CamerasNamed cameras("Desk,upto=640");
    // An empty name leaves the choice of camera to the texture.
    WebCamTexture& texture = MakeTexture("", 192);
    texture.Play();
    ASSERT_TRUE(StepUntilUpdated(texture));
    ASSERT_TRUE(StepUntilUpdated(texture));
    uint32_t frame;
    ASSERT_TRUE(ShowsAPatternFrame(texture, frame));

    texture.Pause();
    EXPECT_FALSE(texture.IsPlaying());
    EXPECT_TRUE(texture.HasCapture());
    // Long enough for a running camera to deliver. The step that follows must take nothing and
    // also clear the flag left by the last frame.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    BaseVideoTexture::UpdateVideoTextures();
    EXPECT_FALSE(texture.DidUpdateThisFrame());

    texture.Stop();
    EXPECT_FALSE(texture.HasCapture());
    EXPECT_FALSE(texture.IsPlaying());
    {
        LogCapture log;
        // A stopped texture reads as transparent black and logs why.
        EXPECT_EQ(ColorRGBA32(texture.GetPixel(0, 0)), ColorRGBA32(0, 0, 0, 0));
        EXPECT_TRUE(log.Contains("Cannot get pixels when webcam is not running"));
        ColorRGBA32 untouched[4] = {};
        EXPECT_FALSE(texture.GetImageData(untouched, sizeof(untouched)));
    }

    // A new capture: again its first frame only sizes the image.
    texture.Play();
    ASSERT_TRUE(texture.HasCapture());
    // One step only, so the image is sized but still white; pixels left from the earlier capture
    // would show here.
    ASSERT_TRUE(StepUntilUpdated(texture));
    EXPECT_EQ(texture.GetDataWidth(), 192);
    EXPECT_EQ(ColorRGBA32(texture.GetPixel(3, 3)), ColorRGBA32(255, 255, 255, 255));
}

TEST_F(WebCamTextureTest, MissingCamerasAreReportedAndLeaveNoCapture)
{
    struct Case
    {
        const char* cameras;
        const char* device;
        const char* message;
    };
    const Case cases[] = {
        { "Desk", "Garden", "Cannot find webcam device Garden." },
        { nullptr, "",
          "No available webcams are found. Either there is no webcam connected, or they are all in use by other "
          "applications (like Skype)." },
    };
    for (const Case& c : cases)
    {
        // Set anew for each case, and gone before the next case names its own.
        CamerasNamed cameras(c.cameras);
        if (c.cameras == nullptr && !EnumerateWebCamDevices().empty())
            continue; // this machine has a camera of its own
        WebCamTexture& texture = MakeTexture(c.device, 0);
        // Listens before Play, which is what logs the message.
        LogCapture log;
        texture.Play();
        EXPECT_TRUE(log.Contains(c.message)) << c.message;
        EXPECT_FALSE(texture.HasCapture());
        EXPECT_TRUE(texture.IsPlaying()) << "playing, as asked, though nothing comes";
        if (c.cameras == nullptr)
        {
            EXPECT_EQ(texture.GetDevice(), "no camera available.");
        }
        // Each case makes its own texture, so this one is destroyed here. The null keeps TearDown
        // from destroying it again.
        Object::DestroyAndUnregister(m_Texture);
        m_Texture = nullptr;
    }
}

TEST_F(WebCamTextureTest, ImageDataRefusesABufferTooSmall)
{
    CamerasNamed cameras("Desk");
    WebCamTexture& texture = MakeTexture("", 192);
    texture.Play();
    ASSERT_TRUE(StepUntilUpdated(texture));
    // The image is 192 x 144, 27648 pixels, and the buffer is one short. One step is enough, as
    // the first frame already sets the size.
    std::vector<ColorRGBA32> small(192 * 144 - 1, ColorRGBA32(1, 2, 3, 4));
    LogCapture log;
    EXPECT_FALSE(texture.GetImageData(small.data(), small.size() * 4));
    EXPECT_TRUE(log.Contains("Buffer is too small to get image data"));
    // The size is checked before anything is written, so the buffer keeps its contents.
    EXPECT_EQ(small[0], ColorRGBA32(1, 2, 3, 4));
}
