/*
 * Tests screenshot capture end to end, from the request to the decoded PNG on disk, on a headless
 * GLES 2.0 device whose frame is one flat colour. A test files a request, runs the update that
 * consumes it and then waits for the screenshot thread before it looks at the disk or the log,
 * because the update may return before the file is finished. The fixture gives each test its own
 * surface, device and data folder, so that no test sees a file of another.
 */
#include "Runtime/Misc/CaptureScreenshot.h"
#include "Platform/Host/GLSurface.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/TestSupport/TemporaryFolder.h"
#include <GLES2/gl2.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <vector>

namespace
{
    const int kWidth = 24;
    const int kHeight = 16;

    struct DecodedPNG
    {
        unsigned width = 0, height = 0;
        std::vector<uint8_t> rgb; // top row first
        // Rows are packed without padding: in a 24 x 16 image the last pixel (23, 15) starts at
        // byte (15 * 24 + 23) * 3 = 1149. Nothing checks the range, so x and y must lie inside the
        // image.
        const uint8_t* Pixel(unsigned x, unsigned y) const { return &rgb[(y * width + x) * 3]; }
    };

    bool DecodePNG(const std::string& path, DecodedPNG& decoded)
    {
        png_image image = {};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, path.c_str()))
            return false;
        // Set after the header is read, which fills in the file's own format; from here on libpng
        // converts to three 8-bit channels and PNG_IMAGE_SIZE counts three bytes for each pixel.
        image.format = PNG_FORMAT_RGB;
        decoded.width = image.width;
        decoded.height = image.height;
        decoded.rgb.resize(PNG_IMAGE_SIZE(image));
        return png_image_finish_read(&image, nullptr, decoded.rgb.data(), 0, nullptr) != 0;
    }

    // A headless context with the 2.0 device as the global one, its frame cleared to orange, and
    // the Documents folder in a folder of the test's own. (A frame of two halves would need a
    // scissored clear, which llvmpipe compiles into code whose memory it never frees.)
    class CaptureScreenshotTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // Has to be set before the first request, because Documents expects the files below
            // this folder; the 1 replaces a value the environment already has.
            setenv("XDG_DATA_HOME", m_Home.Path().c_str(), 1);
            host::SurfaceRequest request;
            request.width = kWidth;
            request.height = kHeight;
            std::string error;
            m_Surface = host::CreateGLSurface(request, error);
            ASSERT_NE(m_Surface, nullptr) << error;
            testing::internal::CaptureStdout();
            SetGfxDevice(CreateGfxDeviceGLES20());
            testing::internal::GetCapturedStdout();
            GfxDevice& device = GetGfxDevice();
            device.SetViewport(0, 0, kWidth, kHeight);
            // Green at 0.5 becomes 127.5 of 255 and may be stored as 127 or 128, which is why the
            // tests allow a difference of 2.
            const float color[4] = { 1.0f, 0.5f, 0.0f, 1.0f };
            device.Clear(kGfxClearColor, color, 1.0f, 0);
        }
        // Waits first, so that no write is under way when the device and, after it, the surface
        // and the folder go.
        void TearDown() override
        {
            WaitForScreenshotThread();
            CleanupGfxDevice();
        }

        std::string Documents(const std::string& name) const { return m_Home.Path() + "/Morvask/" + name; }

        TemporaryFolder m_Home;
        std::unique_ptr<host::GLSurface> m_Surface;
    };
}

TEST_F(CaptureScreenshotTest, TheFrameIsWrittenAsAPNG)
{
    RequestScreenshot("shots/frame.png", 0);
    EXPECT_TRUE(IsScreenshotRequested());
    UpdateCaptureScreenshot(kWidth, kHeight);
    EXPECT_FALSE(IsScreenshotRequested());
    WaitForScreenshotThread();
    DecodedPNG png;
    ASSERT_TRUE(DecodePNG(Documents("shots/frame.png"), png)) << "folders in the name are made below Documents";
    ASSERT_EQ(png.width, unsigned(kWidth));
    ASSERT_EQ(png.height, unsigned(kHeight));
    for (unsigned y : { 0, kHeight - 1 })
        for (unsigned x : { 0, kWidth - 1 })
        {
            EXPECT_NEAR(png.Pixel(x, y)[0], 255, 2) << x << ", " << y;
            EXPECT_NEAR(png.Pixel(x, y)[1], 128, 2) << x << ", " << y;
            EXPECT_NEAR(png.Pixel(x, y)[2], 0, 2) << x << ", " << y;
        }
    EXPECT_FALSE(std::filesystem::exists(Documents("shots/frame.png.tmp")));
}

TEST_F(CaptureScreenshotTest, SuperSizeMultipliesTheImageAndIsClampedTo16)
{
    struct Case
    {
        int factor;
        int scale;
    };
    // Factors below 1 count as 1 and those above 16 as 16: -3 leaves the image at 24 x 16, 2 makes
    // it 48 x 32 and 40 makes it 384 x 256.
    for (Case c : { Case { -3, 1 }, Case { 1, 1 }, Case { 2, 2 }, Case { 40, 16 } })
    {
        const std::string name = "super" + std::to_string(c.factor) + ".png";
        RequestScreenshot(name, c.factor);
        UpdateCaptureScreenshot(kWidth, kHeight);
        WaitForScreenshotThread();
        DecodedPNG png;
        ASSERT_TRUE(DecodePNG(Documents(name), png)) << c.factor;
        EXPECT_EQ(png.width, unsigned(kWidth * c.scale)) << c.factor;
        EXPECT_EQ(png.height, unsigned(kHeight * c.scale)) << c.factor;
        // Every cell of the larger image holds a rendered pixel.
        EXPECT_NEAR(png.Pixel(png.width - 1, 0)[1], 128, 2) << c.factor;
        EXPECT_NEAR(png.Pixel(0, png.height - 1)[1], 128, 2) << c.factor;
    }
}

TEST_F(CaptureScreenshotTest, OnlyTheLastOfTwoRequestsIsWritten)
{
    RequestScreenshot("first.png", 0);
    RequestScreenshot("second.png", 0);
    UpdateCaptureScreenshot(kWidth, kHeight);
    WaitForScreenshotThread();
    EXPECT_FALSE(std::filesystem::exists(Documents("first.png")));
    EXPECT_TRUE(std::filesystem::exists(Documents("second.png")));
}

TEST_F(CaptureScreenshotTest, SizesAreCheckedBeforeAnythingIsAllocated)
{
    struct Case
    {
        int width, height, factor;
    };
    // No side may be below 1, and products must not wrap: 65536 x 65536 is 2^32 pixels, which is 0
    // in 32 bits, and 0x7fffffff times 16 no longer fits an int.
    for (Case c : { Case { 0, kHeight, 0 }, Case { kWidth, -1, 0 }, Case { 1 << 30, 1 << 30, 0 },
                    Case { 65536, 65536, 16 }, Case { 0x7fffffff, 2, 16 } })
    {
        LogCapture log;
        RequestScreenshot("refused.png", c.factor);
        UpdateCaptureScreenshot(c.width, c.height);
        EXPECT_FALSE(IsScreenshotRequested()) << "a refused capture drops the request";
        auto entries = log.Entries();
        ASSERT_EQ(entries.size(), 1u) << c.width << " x " << c.height;
        EXPECT_EQ(entries[0].message, "Failed to capture screen shot");
    }
    WaitForScreenshotThread();
    EXPECT_FALSE(std::filesystem::exists(Documents("refused.png")));
}

TEST_F(CaptureScreenshotTest, AFileThatCannotBeWrittenIsReported)
{
    // A plain file sits where the folder is needed, so the folder cannot be made and the write
    // fails.
    m_Home.WriteFile("Morvask/blocked", "a file, not a folder");
    LogCapture log;
    RequestScreenshot("blocked/frame.png", 0);
    UpdateCaptureScreenshot(kWidth, kHeight);
    WaitForScreenshotThread();
    auto entries = log.Entries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.back().message, "Failed to store screen shot");
    EXPECT_FALSE(std::filesystem::exists(Documents("blocked/frame.png.tmp")));
    EXPECT_FALSE(WasLastScreenshotWritten());
}

TEST_F(CaptureScreenshotTest, OnlyARegularFileOrANewOneIsWrittenAndTheOutcomeIsKnown)
{
    struct Case
    {
        const char* what;
        void (*make)(const std::string& path);
        bool written;
    } cases[] = {
        { "a new file", [](const std::string&) {}, true },
        { "an old picture",
          [](const std::string& path) {
              std::filesystem::create_directories(std::filesystem::path(path).parent_path());
              std::ofstream(path) << "old";
          },
          true },
        { "a named pipe",
          [](const std::string& path) {
              std::filesystem::create_directories(std::filesystem::path(path).parent_path());
              // Opening a pipe for writing normally blocks until a reader comes, and none does
              // here, so the capture must turn the path down by its type.
              ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
          },
          false },
        { "a link",
          [](const std::string& path) {
              std::filesystem::create_directories(std::filesystem::path(path).parent_path());
              std::filesystem::create_symlink(path + ".target", path);
          },
          false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string path = Documents(std::string("kinds/") + c.what + ".png");
        c.make(path);
        // symlink_status looks at the link itself, where status would follow it to the absent
        // target.
        const auto before = std::filesystem::symlink_status(path).type();
        LogCapture log;
        RequestScreenshot(std::string("kinds/") + c.what + ".png", 0);
        // From the second round on, the result of the round before must not show through a new
        // request.
        EXPECT_FALSE(WasLastScreenshotWritten()) << "pending";
        UpdateCaptureScreenshot(kWidth, kHeight);
        // Asked without a wait before it, so the query has to give the final outcome by itself.
        EXPECT_EQ(WasLastScreenshotWritten(), c.written);
        if (c.written)
        {
            DecodedPNG decoded;
            EXPECT_TRUE(DecodePNG(path, decoded));
            EXPECT_EQ(log.Count(), 0u);
        }
        else
        {
            EXPECT_EQ(std::filesystem::symlink_status(path).type(), before) << "left as it was";
            EXPECT_TRUE(log.Contains("Failed to store screen shot"));
        }
    }
}
