#include "Classes/AppController.h"
#include "Classes/ScreenManagerIPhone.h"
#include "Classes/ScriptingRuntime.h"
#include "Classes/SplashView.h"
#include "Classes/ZiruzEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/PlayerPrefs.h"
#include "PlatformDependent/iPhonePlayer/iPhoneNotifications.h"
#include "Platform/Host/RemoteNotifications.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInput.h"
#include "Platform/Host/DeviceFolders.h"
#include "Platform/Host/MainScreen.h"
#include "Platform/Host/UserDefaults.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/GfxDevice/opengles20/TexturesGLES20.h"
#include "Runtime/GfxDevice/TextureDevice.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/CaptureScreenshot.h"
#include "Runtime/Misc/EngineServices.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Platform/Host/MotionSensors.h"
#include "Platform/Host/NotificationCenter.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/TestSupport/TemporaryFolder.h"
#include <GLES2/gl2.h>
#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>
#include <png.h>
#include <map>
#include <optional>
#include <set>
#include <thread>
#include <unistd.h>

namespace
{
    // A runtime that answers as told and remembers what start-up gave it.
    class FakeRuntime : public ScriptingRuntime
    {
    public:
        explicit FakeRuntime(bool succeeds) : m_Succeeds(succeeds) {}
        bool Initialize(const std::vector<std::string>& searchPaths, const std::string& configFolder) override
        {
            this->searchPaths = searchPaths;
            this->configFolder = configFolder;
            return m_Succeeds;
        }
        std::vector<std::string> searchPaths;
        std::string configFolder;

    private:
        bool m_Succeeds;
    };

    // The application folder of the player the build made (with the demo data), and one whose
    // Data folder is empty.
    const std::string kApplication = ZIRUZ_PLAYER_APPLICATION;

    // Preferences and screenshots of a test go to a folder of its own; the process's preferences
    // are read again from there, not kept from the test before.
    struct UserFolder
    {
        UserFolder()
        {
            setenv("XDG_DATA_HOME", folder.Path().c_str(), 1);
            host::ResetStandardUserDefaults();
        }
        ~UserFolder() { host::ResetStandardUserDefaults(); }
        TemporaryFolder folder;
    };

    // The controller of a player whose bundle is the application folder.
    AppController& MakeController(const std::string& application, const LaunchOptions& options)
    {
        host::SetBundlePath(application);
        static std::unique_ptr<AppController> s_Controller;
        s_Controller = std::make_unique<AppController>(options);
        SetAppController(s_Controller.get());
        return *s_Controller;
    }

    // In a death test's child, console lines go where the parent reads them.
    void StartPrintingToStandardError() { dup2(2, 1); }

    // A value as the preferences file holds it, read by a store of its own; none when it is not there.
    std::optional<host::UserDefaults::Value> StoredValue(const std::string& path, const std::string& key)
    {
        host::UserDefaults stored;
        std::string error;
        stored.Load(path, error);
        const host::UserDefaults::Value* value = stored.Find(key);
        return value == nullptr ? std::nullopt : std::optional<host::UserDefaults::Value>(*value);
    }

    bool ReadPNGSize(const std::string& path, unsigned& width, unsigned& height)
    {
        png_image image = {};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, path.c_str()))
            return false;
        width = image.width;
        height = image.height;
        png_image_free(&image);
        return true;
    }
}

TEST(ShellStartup, EachFailureEndsWithItsLineAndStatusOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    UserFolder user;
    TemporaryFolder empty;
    std::filesystem::create_directories(empty / "Data");
    struct Case
    {
        const char* what;
        std::string application;
        bool runtimeFails;
        host::SurfaceMode mode;
        const char* windowDriver;
        const char* output;
    };
    const Case cases[] = {
        { "the scripting runtime", kApplication, true, host::kHeadlessSurface, nullptr,
          "\n   mono intialization failed\n$" },
        { "the engine", empty.Path(), false, host::kHeadlessSurface, nullptr,
          "\nNo mainData file was found, quitting player!\n   engine intialization failed\n$" },
        { "the graphics device", kApplication, false, host::kWindowSurface, "no-such-driver",
          "\nCould not create the OpenGL ES surface: [^\n]*no-such-driver[^\n]*\n"
          "   gfx device intialization failed\n$" },
        { "the engine's graphics side", ZIRUZ_WRONG_MANAGER_APPLICATION, false, host::kHeadlessSurface, nullptr,
          "\nPlayerInitEngineGraphics: Could not load global game manager #12\n\n   gfx intialization failed\n$" },
    };
    for (const Case& c : cases)
        EXPECT_EXIT(
            {
                StartPrintingToStandardError();
                if (c.windowDriver != nullptr)
                    setenv("SDL_VIDEODRIVER", c.windowDriver, 1);
                FakeRuntime runtime(!c.runtimeFails);
                SetScriptingRuntime(&runtime);
                LaunchOptions options;
                options.surfaceMode = c.mode;
                MakeController(c.application, options).StartZiruz(c.application);
                exit(2);
            },
            testing::ExitedWithCode(1), c.output)
            << c.what;
}

// A quit writes the preferences, with a value set and not saved (a banner's count). The death test's
// child runs this test again from its start: its user folder is one both find.
TEST(ShellFrameDriver, AQuitRequestEndsTheProcessWithStatusZeroAfterItsFrame)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    UserFolder user;
    const std::string home = ZIRUZ_TEST_OUTPUT "/quitting user";
    std::filesystem::remove_all(home);
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    host::ResetStandardUserDefaults();
    EXPECT_EXIT(
        {
            AppController& controller = MakeController(kApplication, LaunchOptions());
            testing::internal::CaptureStdout();
            controller.StartZiruz(kApplication);
            controller.PrepareRunLoop();
            host::GetStandardUserDefaults().Set("710ImpressionCount", 4);
            GetEngineServices().SetQuitting(true);
            controller.Repaint();
            exit(3); // not reached: the frame ends the process
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EQ(StoredValue(host::GetUserDirectory(host::kLibraryDirectory) + "/Preferences/UserDefaults",
                          "710ImpressionCount"),
              host::UserDefaults::Value(4));
}

TEST(ShellFrameDriver, AFrameLimitEndsTheRunWithTheLastFrameWrittenAsAPNG)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    UserFolder user;
    // The child runs the test again from its start, so the file's place cannot be a fresh folder.
    const std::string screenshot = ZIRUZ_TEST_OUTPUT "/last frame.png";
    std::filesystem::remove(screenshot);
    EXPECT_EXIT(
        {
            StartPrintingToStandardError();
            LaunchOptions options;
            options.frameLimit = 3;
            options.screenshotPath = screenshot;
            MakeController(kApplication, options).Run(kApplication);
        },
        testing::ExitedWithCode(0), "Ran 3 frames in [0-9.]+ s: [0-9.]+ frames per second\n$");
    unsigned width = 0, height = 0;
    ASSERT_TRUE(ReadPNGSize(screenshot, width, height));
    EXPECT_EQ(width, 960u) << "the demo's level asks for landscape";
    EXPECT_EQ(height, 640u);
    EXPECT_FALSE(std::filesystem::exists(screenshot + ".tmp"));
}

namespace
{
    // Rows from the top, three bytes a pixel.
    bool ReadPNG(const std::string& path, unsigned& width, unsigned& height, std::vector<uint8_t>& rgb)
    {
        png_image image = {};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, path.c_str()))
            return false;
        image.format = PNG_FORMAT_RGB;
        width = image.width;
        height = image.height;
        rgb.resize(PNG_IMAGE_SIZE(image));
        return png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
    }

    // FreeType's coverage of a line of text at its own advances and kerning, the pen starting at 0
    // and the line's top at row 0; rows from the top. Empty when the face cannot be read.
    struct Composition
    {
        int width = 0, height = 0;
        std::vector<uint8_t> coverage;
        uint8_t At(int x, int y) const
        {
            return x < 0 || y < 0 || x >= width || y >= height ? 0 : coverage[size_t(y) * size_t(width) + size_t(x)];
        }
    };

    Composition ComposeLine(const char* facePath, int size, const std::u32string& text)
    {
        Composition line;
        FT_Library library;
        FT_Face face;
        if (FT_Init_FreeType(&library) != 0)
            return line;
        if (FT_New_Face(library, facePath, 0, &face) == 0 && FT_Set_Pixel_Sizes(face, 0, FT_UInt(size)) == 0)
        {
            const int ascender = int(face->size->metrics.ascender / 64);
            line.width = size * int(text.size()) * 2;
            line.height = int(face->size->metrics.height / 64) + 2;
            line.coverage.assign(size_t(line.width) * size_t(line.height), 0);
            int pen = 0;
            FT_UInt previous = 0;
            for (const char32_t c : text)
            {
                const FT_UInt glyph = FT_Get_Char_Index(face, FT_ULong(c));
                FT_Vector delta { 0, 0 };
                if (previous != 0)
                    FT_Get_Kerning(face, previous, glyph, FT_KERNING_DEFAULT, &delta);
                pen += int(delta.x / 64);
                if (FT_Load_Glyph(face, glyph, FT_LOAD_RENDER) != 0)
                    break;
                const FT_GlyphSlot slot = face->glyph;
                for (int row = 0; row < int(slot->bitmap.rows); ++row)
                    for (int column = 0; column < int(slot->bitmap.width); ++column)
                    {
                        const int x = pen + slot->bitmap_left + column, y = ascender - slot->bitmap_top + row;
                        if (x >= 0 && y >= 0 && x < line.width && y < line.height)
                            line.coverage[size_t(y) * size_t(line.width) + size_t(x)] =
                                slot->bitmap.buffer[row * slot->bitmap.pitch + column];
                    }
                pen += int(slot->advance.x / 64);
                previous = glyph;
            }
            FT_Done_Face(face);
        }
        FT_Done_FreeType(library);
        return line;
    }

    // What the window system's framebuffer shows after a present, rows from the bottom, four bytes
    // a pixel.
    std::vector<uint8_t> ReadShownFrame(int width, int height)
    {
        std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        glBindFramebuffer(GL_FRAMEBUFFER, GetDefaultFramebuffer());
        return rgba;
    }

    // The largest difference in a channel between the pixel and its eight neighbours.
    int LargestNeighbourStep(const std::vector<uint8_t>& rgba, int width, int x, int y)
    {
        int largest = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                for (int c = 0; c < 3; ++c)
                    largest = std::max(largest, std::abs(int(rgba[(size_t(y) * width + x) * 4 + c]) -
                                                         int(rgba[(size_t(y + dy) * width + x + dx) * 4 + c])));
        return largest;
    }
}

// The harbour's tide board is a GUIText in a dynamic font made from DejaVu Sans at 20 pixels, with
// letters beyond Latin-1 and kerning pairs: where FreeType inks its glyphs fully the frame shows the
// board's colour, and where FreeType leaves the line blank the sky shows through.
TEST(ShellFrameDriver, TheTideBoardDrawsFreeTypesGlyphsInItsDynamicFont)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    UserFolder user;
    const std::string screenshot = ZIRUZ_TEST_OUTPUT "/tide board.png";
    std::filesystem::remove(screenshot);
    EXPECT_EXIT(
        {
            StartPrintingToStandardError();
            LaunchOptions options;
            options.frameLimit = 1;
            options.screenshotPath = screenshot;
            MakeController(kApplication, options).Run(kApplication);
        },
        testing::ExitedWithCode(0), "Ran 1 frames");
    unsigned width = 0, height = 0;
    std::vector<uint8_t> frame;
    ASSERT_TRUE(ReadPNG(screenshot, width, height, frame));

    // The demo's board: its text, its material's colour and its place in the viewport.
    const Composition line = ComposeLine("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 20,
                                         U"AVAST! Tide at \u0141eba, \u00c6r\u00f8, "
                                         U"\u0412\u0438\u0434\u0438\u043d: 06:40");
    ASSERT_FALSE(line.coverage.empty());
    const int board[3] = { int(std::lround(0.08 * 255)), int(std::lround(0.12 * 255)), int(std::lround(0.3 * 255)) };
    const int left = int(0.42 * width), top = int(std::lround((1 - 0.9) * height));
    const auto isBoard = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= int(width) || y >= int(height))
            return false;
        const uint8_t* p = &frame[(size_t(y) * width + size_t(x)) * 3];
        for (int k = 0; k < 3; ++k)
            if (std::abs(int(p[k]) - board[k]) > 24)
                return false;
        return true;
    };
    // The block's pixel snapping is the layout's business: the glyphs' places relative to each other
    // are FreeType's, the line's place within a few pixels of the board's.
    size_t bestInked = 0, bestMatched = 0, bestBlank = 0, bestStray = 0;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
        {
            size_t inked = 0, matched = 0, blank = 0, stray = 0;
            for (int y = 0; y < line.height; ++y)
                for (int x = 0; x < line.width; ++x)
                {
                    const int sx = left + dx + x, sy = top + dy + y;
                    if (line.At(x, y) >= 250)
                    {
                        ++inked;
                        matched += isBoard(sx, sy);
                        continue;
                    }
                    bool clear = true;
                    for (int ny = -1; ny <= 1 && clear; ++ny)
                        for (int nx = -1; nx <= 1 && clear; ++nx)
                            clear = line.At(x + nx, y + ny) == 0;
                    if (!clear)
                        continue;
                    ++blank;
                    stray += isBoard(sx, sy);
                }
            if (matched > bestMatched)
            {
                bestInked = inked;
                bestMatched = matched;
                bestBlank = blank;
                bestStray = stray;
            }
        }
    ASSERT_GT(bestInked, 500u) << "the text holds fully inked pixels";
    EXPECT_GE(double(bestMatched), 0.99 * double(bestInked)) << bestMatched << " of " << bestInked << " inked pixels";
    EXPECT_LE(double(bestStray), 0.005 * double(bestBlank)) << bestStray << " of " << bestBlank << " blank pixels";
}

// The engine starts once per process: this test walks the running player through its states.
TEST(ShellStartup, ALaunchNotificationIsReceivedBeforeTheEngineStarts)
{
    UserFolder user;
    ClearRemoteNotifications();
    struct Case
    {
        const char* payload;
        const char* console;
        size_t received;
    };
    for (Case c : { Case { R"({"aps": {"alert": "Raid at dawn"}})", "", 1 },
                    Case { "{\"aps\": [", "The launch notification was not taken: ", 0 } })
    {
        LaunchOptions options;
        options.launchNotificationPath = user.folder.WriteFile("payload.json", c.payload);
        AppController& controller = MakeController(kApplication, options);
        testing::internal::CaptureStdout();
        controller.HandLaunchNotifications();
        const std::string console = testing::internal::GetCapturedStdout();
        EXPECT_EQ(console.substr(0, strlen(c.console)), c.console) << console;
        ASSERT_EQ(GetReceivedRemoteNotifications().size(), c.received) << c.payload;
        if (c.received != 0)
        {
            EXPECT_EQ(GetReceivedRemoteNotifications()[0].alertBody, "Raid at dawn");
        }
        ClearRemoteNotifications();
    }
}

namespace
{
    // The 960 x 640 view's pixels, rows from the bottom.
    std::vector<uint8_t> ReadScreen()
    {
        std::vector<uint8_t> pixels(960 * 640 * 4);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glReadPixels(0, 0, 960, 640, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    // The demo's launch image as the landscape view shows it, as the system showed it: the phone's
    // portrait picture with its top along the left of the view.
    struct LaunchImage
    {
        static constexpr int kSampleCount = 5;

        bool Read() { return ReadPNG(kApplication + "/Data/Default@2x.png", width, height, rgb); }
        // How many of the points inside the picture's lamp, sky, pier line and sea the pixels show.
        int CountShown(const std::vector<uint8_t>& pixels) const
        {
            // From the picture's top left, in parts of its width and height.
            static const float kSamples[kSampleCount][2] = {
                { 0.27F, 0.22F }, { 0.75F, 0.4F }, { 0.5F, 0.616F }, { 0.3F, 0.85F }, { 0.8F, 0.1F }
            };
            int shown = 0;
            for (const auto& [u, v] : kSamples)
            {
                const int x = int(v * 960), row = int(640 - u * 640);
                const uint8_t* pixel = &pixels[(size_t(639 - row) * 960 + size_t(x)) * 4];
                const uint8_t* source = &rgb[(size_t(v * float(height)) * width + size_t(u * float(width))) * 3];
                bool same = true;
                for (int c = 0; c < 3; ++c)
                    same = same && std::abs(int(pixel[c]) - int(source[c])) <= 6;
                shown += same ? 1 : 0;
            }
            return shown;
        }

        unsigned width = 0, height = 0;
        std::vector<uint8_t> rgb;
    };
}

TEST(ShellFrameDriver, HeadlessStartUpRunsFramesPausesResumesAndTurnsTheView)
{
    UserFolder user;
    host::ResetLocalNotificationCenter();
    FakeRuntime runtime(true);
    SetScriptingRuntime(&runtime);
    AppController& controller = MakeController(kApplication, LaunchOptions());
    testing::internal::CaptureStdout();
    controller.StartZiruz(kApplication);
    EXPECT_EQ(runtime.searchPaths, std::vector<std::string> { kApplication + "/Data/Managed" });
    EXPECT_EQ(runtime.configFolder, kApplication + "/Data/Managed");
    ASSERT_NE(GetGfxDevicePtr(), nullptr);
    EXPECT_EQ(GetGfxDevice().GetRenderer(), kGfxRendererOpenGLES20);

    ScreenManagerIPhone& screen = GetScreenManagerIPhone();
    EXPECT_EQ(screen.GetRequestedOrientation(), kLandscapeLeft) << "defaultScreenOrientation 3";
    EXPECT_EQ(screen.GetScreenOrientation(), kLandscapeLeft);
    EXPECT_EQ(screen.GetWidth(), 960);
    EXPECT_EQ(screen.GetHeight(), 640);
    EXPECT_TRUE(screen.IsOrientationEnabled(kAllowLandscapeLeft));
    EXPECT_TRUE(screen.IsOrientationEnabled(kAllowLandscapeRight));
    EXPECT_FALSE(screen.IsOrientationEnabled(kAllowPortrait));
    EXPECT_EQ(controller.GetGLView().GetContentScale(), 2.0F) << "320 x 480 points at scale 2";
    EXPECT_TRUE(controller.GetViewController().WantsFullScreenLayout());

    // Until the run loop is prepared the view shows the launch image, as the system showed it: the
    // phone's portrait picture with its top along the left of the landscape view.
    SplashView& splash = controller.GetSplashView();
    EXPECT_TRUE(splash.Exists());
    EXPECT_EQ(splash.GetImageName(), "Default@2x");
    EXPECT_TRUE(splash.HasImage());
    EXPECT_FALSE(splash.HasActivityIndicator()) << "the demo's setting is -1";
    LaunchImage image;
    ASSERT_TRUE(image.Read());
    const std::vector<uint8_t> launch = ReadScreen();
    EXPECT_EQ(image.CountShown(launch), LaunchImage::kSampleCount);

    // An activity indicator spins at its centre when the settings ask for one: its leading white
    // spoke points up.
    PlayerSettings& launchSettings = GetPlayerSettings();
    launchSettings.iosShowActivityIndicatorOnLoading = kActivityIndicatorWhiteLarge;
    splash.Create(host::GetMainScreen(), kLandscapeLeft, kAllowLandscapeLeft | kAllowLandscapeRight,
                  kApplication + "/Data", ZiruzGetActivityIndicatorStyle());
    controller.ShowSplash();
    const std::vector<uint8_t> spinning = ReadScreen();
    for (int y : { 320 - 28, 320 - 34 })
    {
        const uint8_t* spoke = &spinning[(size_t(639 - y) * 960 + 480) * 4];
        EXPECT_GE(std::min({ spoke[0], spoke[1], spoke[2] }), 240) << y;
        const uint8_t* below = &spinning[(size_t(639 - (640 - y)) * 960 + 480) * 4];
        EXPECT_LT(below[0], 200) << "the spoke opposite fades " << y;
    }
    EXPECT_EQ(image.CountShown(spinning), LaunchImage::kSampleCount) << "the spokes lie inside the sky";
    launchSettings.iosShowActivityIndicatorOnLoading = -1;
    splash.Create(host::GetMainScreen(), kLandscapeLeft, kAllowLandscapeLeft | kAllowLandscapeRight,
                  kApplication + "/Data", ZiruzGetActivityIndicatorStyle());

    controller.PrepareRunLoop();
    EXPECT_FALSE(splash.Exists()) << "the run loop removed the launch image";
    const std::vector<uint8_t> running = ReadScreen();
    EXPECT_LE(image.CountShown(running), 1) << "the harbour's frames are shown, not the launch image";
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_NE(console.find(
                  "Loaded level 0: 56 game objects (Harbour, Pier, Lighthouse, Main Camera, Sun, Water, Tower, "
                  "Lamp, Lamp Light, Pier Lantern, Title, Caption Panel, Lamp Smoke, Sign, Sign Shadow, Meadow, "
                  "Mooring Posts, Pier Dust, Pier Dust Floor, Torch, Sparks, Spark Floor, Lamp Trail, Lamp Beam, "
                  "Spark Pops, Lantern Bearer, Deckhand, Deckhand Hips, Deckhand Left Leg, Deckhand Right Leg, "
                  "Deckhand Left Arm, Deckhand Right Arm, Deckhand Shadow, Pine, Island Wind, Island Walker, "
                  "Lighthouse Flag, Flag Pole, Sprite HUD, Sprite HUD Batcher, HUD Gem, HUD Coin, HUD Lamp, "
                  "HUD Panel, HUD Panel Label, HUD Code, Tide Board, Boat, Boat Gangway, Boat Gangway Top, "
                  "Lantern Bearer Cape, Harbour Watchman, UI Manager, Kit Demo Frames, Kit Demo, Kit Demo Camera)\n"),
              std::string::npos)
        << console;
    EXPECT_EQ(controller.GetFramesRun(), 2) << "two frames at once, before the first tick";
    EXPECT_TRUE(controller.GetGLView().IsDiscardSupported()) << "llvmpipe's OpenGL ES 2.0 lists the discard";
    EXPECT_EQ(controller.GetDisplayLink().GetFrameInterval(), 2) << "no target frame rate: 30 frames a second";

    // Focus lost: the player pauses, frames stop and the preferences reach the disk, with a value set
    // and not saved (a banner's count).
    const std::string preferences = host::GetUserDirectory(host::kLibraryDirectory) + "/Preferences/UserDefaults";
    host::GetStandardUserDefaults().Set("710ImpressionCount", 3);
    controller.WillResignActive();
    EXPECT_EQ(GetPlayerRunState(), kPlayerPaused);
    EXPECT_EQ(StoredValue(preferences, "710ImpressionCount"), host::UserDefaults::Value(3));
    const int framesBefore = controller.GetFramesRun();
    const int timeFrames = GetTimeManager().GetFrameCount();
    controller.RepaintDisplayLink();
    EXPECT_EQ(controller.GetFramesRun(), framesBefore);
    EXPECT_EQ(GetTimeManager().GetFrameCount(), timeFrames) << "no player loop while paused";
    controller.WillResignActive();
    EXPECT_EQ(GetPlayerRunState(), kPlayerPaused);

    // A notification due while the application is not active puts its badge on the icon.
    LocalNotificationHandle inBackground;
    inBackground.notification.fireDate = host::LocalNotificationCenter::SystemClock() - 1.0;
    inBackground.notification.applicationIconBadgeNumber = 6;
    ScheduleLocalNotification(inBackground);
    controller.RepaintDisplayLink();
    EXPECT_EQ(GetApplicationIconBadgeNumber(), 6);
    ClearLocalNotifications();

    // Focus regained: frames run again, and the publisher's reset clears the badge.
    controller.DidBecomeActive();
    EXPECT_EQ(GetPlayerRunState(), kPlayerRunning);
    EXPECT_EQ(GetApplicationIconBadgeNumber(), 0);
    controller.RepaintDisplayLink();
    EXPECT_EQ(controller.GetFramesRun(), framesBefore + 1);
    EXPECT_GT(GetTimeManager().GetFrameCount(), timeFrames);

    // The player's timer hands the system's notifications on: one come due, and the push
    // registration's answer, whose token the publisher services get.
    LocalNotificationHandle due;
    due.notification.fireDate = host::LocalNotificationCenter::SystemClock() - 1.0;
    ScheduleLocalNotification(due);
    // As the launch installs it (this test starts the engine without the launch).
    SetRemoteRegistrationListener(&HandRemoteRegistrationToPublisher);
    RegisterForRemoteNotificationTypes(4);
    EXPECT_TRUE(GetReceivedLocalNotifications().empty());
    controller.RepaintDisplayLink();
    EXPECT_EQ(GetReceivedLocalNotifications().size(), 1u);
    EXPECT_EQ(GetRemoteNotificationDeviceToken(), MakeRemoteNotificationDeviceToken());
    const auto* services = dynamic_cast<PublisherCallRecorder*>(&controller.GetPublisherServices());
    ASSERT_NE(services, nullptr);
    const std::vector<std::string>& calls = services->GetCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "SendDeviceToken(32 bytes, 21119, 19)"), 1);
    SetRemoteRegistrationListener(nullptr);
    ClearLocalNotifications();

    // A script's frame rate reaches the display link at the next tick.
    struct RateCase
    {
        int rate, interval;
    };
    for (RateCase c :
         { RateCase { 20, 3 }, RateCase { 60, 1 }, RateCase { -1, 1 }, RateCase { 120, 1 }, RateCase { 30, 2 } })
    {
        SetTargetFrameRate(c.rate);
        controller.RepaintDisplayLink();
        EXPECT_EQ(controller.GetDisplayLink().GetFrameInterval(), c.interval) << "rate " << c.rate;
    }

    // The accelerometer samples at the frequency setting (the demo's 60), each sample a 60th of a
    // second after the one before; 0 turns it off for good, and a lost delegate is registered again
    // within 90 frames.
    PlayerSettings& settings = GetPlayerSettings();
    host::Accelerometer& accelerometer = host::GetSharedAccelerometer();
    EXPECT_TRUE(accelerometer.HasDelegate());
    EXPECT_TRUE(controller.HasAccelerometerData());
    for (int frequency : { 0, -5 })
    {
        settings.accelerometerFrequency = frequency;
        controller.RegisterAccelerometer();
        EXPECT_FALSE(accelerometer.HasDelegate()) << frequency;
        for (int i = 0; i < 95; ++i)
            controller.Repaint();
        EXPECT_FALSE(accelerometer.HasDelegate()) << "no re-registration at " << frequency;
    }
    settings.accelerometerFrequency = 60;
    controller.RegisterAccelerometer();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    controller.RepaintDisplayLink();
    ASSERT_GE(GetAccelerationEventCount(), 5U);
    for (unsigned i = 1; i < GetAccelerationEventCount(); ++i)
        EXPECT_NEAR(GetAccelerationEvent(i).deltaTime, 1.0 / 60, 1e-4) << i;
    accelerometer.Stop();
    int frames = 0;
    for (; frames < 91 && !accelerometer.HasDelegate(); ++frames)
        controller.Repaint();
    EXPECT_TRUE(accelerometer.HasDelegate()) << "after " << frames << " frames";

    // Orientation requests: 0 asks for nothing; portrait turns the surface.
    struct TurnCase
    {
        int requested, orientation, width, height;
    };
    for (TurnCase c :
         { TurnCase { kOrientationUnknown, kLandscapeLeft, 960, 640 },
           TurnCase { kAutoRotation, kLandscapeLeft, 960, 640 },
           TurnCase { kLandscapeRight, kLandscapeRight, 960, 640 }, TurnCase { kPortrait, kPortrait, 640, 960 },
           TurnCase { kPortraitUpsideDown, kPortraitUpsideDown, 640, 960 },
           TurnCase { kLandscapeLeft, kLandscapeLeft, 960, 640 } })
    {
        screen.SetRequestedOrientation(c.requested);
        controller.Repaint();
        EXPECT_EQ(controller.GetViewController().GetOrientation(), c.orientation) << "request " << c.requested;
        EXPECT_EQ(screen.GetScreenOrientation(), c.orientation);
        EXPECT_EQ(controller.GetGLView().GetWidth(), c.width) << "request " << c.requested;
        EXPECT_EQ(controller.GetGLView().GetHeight(), c.height);
        EXPECT_EQ(screen.GetWidth(), c.width);
        EXPECT_EQ(PlayerPrefs::GetInt("Screenmanager Resolution Width"), c.width);
    }

    // The device turning: the system turns the interface with it between the two landscapes only
    // (the rules refuse portrait while no portal shows), telling before and after; a request other
    // than automatic rotation turns the view back in the same frame.
    ZiruzViewController& root = controller.GetViewController();
    host::NotificationCenter& center = host::GetNotificationCenter();
    std::vector<std::string> told;
    center.AddObserver("kZiruzViewWillRotate", [&] { told.push_back("will"); });
    center.AddObserver("kZiruzViewDidRotate", [&] { told.push_back("did"); });
    controller.BeginDeviceOrientationNotifications();
    struct DeviceCase
    {
        host::SensorVector gravity;
        int requested, orientation, width;
        std::vector<std::string> told;
    };
    const std::vector<std::string> turned = { "will", "did" }, none;
    for (const DeviceCase& c : { DeviceCase { { 1, 0, 0 }, kAutoRotation, kLandscapeRight, 960, turned },
                                 DeviceCase { { 0, -1, 0 }, kAutoRotation, kLandscapeRight, 960, none },
                                 DeviceCase { { 0.1, 0.2, -1 }, kAutoRotation, kLandscapeRight, 960, none },
                                 DeviceCase { { -0.9, 0.3, 0.2 }, kAutoRotation, kLandscapeLeft, 960, turned },
                                 DeviceCase { { 1, 0, 0 }, kLandscapeLeft, kLandscapeLeft, 960, turned } })
    {
        SCOPED_TRACE(testing::Message() << c.gravity.x << " " << c.gravity.y << " " << c.gravity.z);
        told.clear();
        screen.SetRequestedOrientation(c.requested);
        host::MotionReading reading;
        reading.acceleration = c.gravity;
        host::SetMotionReading(reading);
        controller.RepaintDisplayLink();
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(root.GetOrientation(), c.orientation);
        EXPECT_EQ(screen.GetScreenOrientation(), c.orientation);
        EXPECT_EQ(controller.GetGLView().GetWidth(), c.width);
    }
    // The device lies in landscape right, the interface in landscape left: a change of the allowed
    // orientations under automatic rotation asks the system to follow the device at the next frame.
    screen.SetRequestedOrientation(kAutoRotation);
    controller.RepaintDisplayLink();
    EXPECT_EQ(root.GetOrientation(), kLandscapeLeft) << "no turn without a reason";
    screen.SetAllowedOrientation(kAllowLandscapeRight, true);
    controller.RepaintDisplayLink();
    EXPECT_EQ(root.GetOrientation(), kLandscapeRight);
    center.RemoveObservers("kZiruzViewWillRotate");
    center.RemoveObservers("kZiruzViewDidRotate");
    host::SetMotionReading(host::MotionReading());
    screen.SetRequestedOrientation(kLandscapeLeft);
    controller.Repaint();

    // The mouse and the keyboard reach the player through the window system's queue, which runs
    // headless as it does beside a window.
    ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_EVENTS)) << SDL_GetError();
    auto push = [](SDL_Event event) { ASSERT_EQ(1, SDL_PushEvent(&event)) << SDL_GetError(); };
    // So do the desktop's changes to the window: minimised, the player and its frames pause as when
    // the focus leaves, and restored they run again.
    std::string windowError;
    ASSERT_TRUE(host::PostWindowChange(host::kWindowMinimised, windowError)) << windowError;
    const int framesShown = controller.GetFramesRun();
    controller.RepaintDisplayLink();
    EXPECT_TRUE(controller.IsPaused());
    EXPECT_EQ(GetPlayerRunState(), kPlayerPaused);
    EXPECT_EQ(controller.GetFramesRun(), framesShown);
    ASSERT_TRUE(host::PostWindowChange(host::kWindowRestored, windowError)) << windowError;
    controller.RepaintDisplayLink();
    EXPECT_FALSE(controller.IsPaused());
    EXPECT_EQ(GetPlayerRunState(), kPlayerRunning);
    EXPECT_EQ(controller.GetFramesRun(), framesShown + 1);
    SDL_Event click = {};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 30;
    click.button.y = 40;
    click.button.clicks = 1;
    push(click);
    SDL_Event right = {};
    right.type = SDL_KEYDOWN;
    right.key.keysym.sym = SDLK_RIGHT;
    push(right);
    controller.RepaintDisplayLink();

    // The click is touch 0 and mouse button 0. Without a window its place is taken in the screen's
    // points: pixels at the content scale of 2, from the bottom of the 640-pixel-high screen.
    Touch touch;
    ASSERT_EQ(1U, GetActiveTouchCount());
    ASSERT_TRUE(GetTouch(0, touch));
    EXPECT_EQ(0, touch.fingerId);
    EXPECT_EQ(kTouchBegan, touch.phase);
    EXPECT_EQ(60.0F, touch.positionX);
    EXPECT_EQ(560.0F, touch.positionY);
    InputManager& input = GetInputManager();
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_TRUE(input.GetKey(StringToKey("right")));
    EXPECT_GT(input.GetAxis("Horizontal"), 0.0F) << "the demo's default axes";
    // The still device's accelerometer samples that came due before the frame.
    ASSERT_GE(GetAccelerationEventCount(), 1U);
    EXPECT_EQ(-1.0F, GetAcceleration().z);

    click.type = SDL_MOUSEBUTTONUP;
    push(click);
    controller.RepaintDisplayLink();
    ASSERT_TRUE(GetTouch(0, touch));
    EXPECT_EQ(kTouchEnded, touch.phase);
    EXPECT_FALSE(input.GetMouseButton(0));

    // The display buffer follows the settings' depth after the next present: every channel of a
    // frame shown from the 16-bit buffer sits on one of 5-6-5's levels, and many of the 32-bit one's
    // do not.
    ASSERT_TRUE(settings.use32BitDisplayBuffer) << "the demo asks 32 bits";
    EXPECT_EQ(controller.GetGLView().GetSurface().GetColourFormat(), host::kColourRGBA8);
    const std::string frameFile = user.folder.Path() + "/depth.png";
    for (bool deep : { false, true })
    {
        SCOPED_TRACE(deep ? "32 bits" : "16 bits");
        settings.use32BitDisplayBuffer = deep;
        controller.Repaint();
        EXPECT_EQ(controller.GetGLView().GetSurface().GetColourFormat(),
                  deep ? host::kColourRGBA8 : host::kColourRGB565);
        RequestScreenshotAtPath(frameFile, 0);
        controller.Repaint();
        ASSERT_TRUE(WasLastScreenshotWritten());
        unsigned width = 0, height = 0;
        std::vector<uint8_t> frame;
        ASSERT_TRUE(ReadPNG(frameFile, width, height, frame));
        EXPECT_EQ(width, 960u);
        size_t offLevel = 0;
        std::set<int> reds;
        for (size_t i = 0; i < frame.size(); ++i)
        {
            const int bits = i % 3 == 1 ? 6 : 5;
            const int top = (1 << bits) - 1;
            const int level = int(std::lround(std::lround(frame[i] * top / 255.0) * 255.0 / top));
            // Drivers widen a level by rounding or by repeating its top bits: they differ by one.
            offLevel += std::abs(frame[i] - level) > 1;
            if (i % 3 == 0)
                reds.insert(frame[i]);
        }
        EXPECT_GT(reds.size(), 16u) << "the harbour's frame has shades to quantise";
        if (deep)
            EXPECT_GT(offLevel, frame.size() / 4);
        else
            EXPECT_EQ(offLevel, 0u);
    }

    // The quality level's anti-aliasing draws the screen into multisampled buffers that each present
    // resolves into what the window shows: on a frozen clock the frame changes only along the
    // harbour's silhouettes, and without anti-aliasing it is the same frame again.
    EXPECT_TRUE(controller.GetGLView().IsMultisampleSupported()) << "llvmpipe's OpenGL ES 3 blits";
    QualitySettings& quality = GetQualitySettings();
    EXPECT_EQ(quality.GetCurrent().antiAliasing, 0) << "the demo asks none";
    EXPECT_EQ(controller.GetGLView().GetSamples(), 0);
    static double s_FrozenTime;
    s_FrozenTime = TimeManager::ReadClock();
    TimeManager::SetClock([] { return s_FrozenTime; });
    std::map<int, std::vector<uint8_t>> shown;
    for (int antiAliasing : { 0, 4, 2, 0 })
    {
        SCOPED_TRACE(antiAliasing);
        quality.SetAntiAliasing(antiAliasing);
        controller.Repaint();
        EXPECT_GE(controller.GetGLView().GetSamples(), antiAliasing) << "from the present on";
        EXPECT_EQ(GetDefaultFramebuffer() != 0, antiAliasing != 0);
        controller.Repaint();
        std::vector<uint8_t> frame = ReadShownFrame(960, 640);
        if (shown.count(antiAliasing) != 0)
        {
            size_t changed = 0;
            for (size_t i = 0; i < frame.size(); ++i)
                changed += std::abs(frame[i] - shown[antiAliasing][i]) > 2;
            // Sparks and the cloths still move on the frozen clock: a few dozen values, where samples
            // change more than a thousand along the silhouettes.
            EXPECT_LT(changed, 200u) << "a frame without samples is as before but for what still moves";
        }
        shown[antiAliasing] = frame;
    }

    // Within a frame the devices read and copy the multisampled screen through its resolve.
    quality.SetAntiAliasing(4);
    controller.Repaint();
    GfxDevice& device = GetGfxDevice();
    const float teal[4] = { 0.0F, 0.6F, 0.4F, 1.0F };
    device.Clear(kGfxClearAll, teal, 1.0F, 0);
    Image read(4, 4, kTexFormatRGBA32);
    GetTextureDevice()->ReadbackImage(read, 10, 10, 4, 4, 0, 0);
    const TextureID texture = device.CreateTextureID();
    RenderSurfaceHandle grabbed = device.CreateRenderColorSurface(texture, 4, 4, 0, 0);
    device.GrabIntoRenderTexture(grabbed, nullptr, 10, 10, 4, 4);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(GLuint(bound), GetDefaultFramebuffer()) << "the devices draw on into the samples";
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                           static_cast<TexturesGLES20*>(GetTextureDevice())->GetGLName(texture), 0);
    uint8_t copied[4] = {};
    glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, copied);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
    glDeleteFramebuffers(1, &framebuffer);
    const uint8_t* readPixel = read.GetImageData() + 5 * 4;
    for (const uint8_t* pixel : { readPixel, static_cast<const uint8_t*>(copied) })
    {
        EXPECT_EQ(pixel[0], 0);
        EXPECT_EQ(pixel[1], 153);
        EXPECT_EQ(pixel[2], 102);
    }
    device.DestroyRenderSurface(grabbed);
    quality.SetAntiAliasing(0);
    controller.Repaint();
    TimeManager::SetClock(nullptr);
    for (int antiAliasing : { 2, 4 })
    {
        size_t changed = 0, offEdge = 0;
        const std::vector<uint8_t>&plain = shown[0], &smooth = shown[antiAliasing];
        for (int y = 1; y + 1 < 640; ++y)
            for (int x = 1; x + 1 < 960; ++x)
            {
                int change = 0;
                for (int c = 0; c < 3; ++c)
                    change = std::max(change, std::abs(plain[(y * 960 + x) * 4 + c] - smooth[(y * 960 + x) * 4 + c]));
                if (change <= 2)
                    continue;
                ++changed;
                // A blend along an edge changes a pixel by no more than the step beside it.
                offEdge += change > 16 && LargestNeighbourStep(plain, 960, x, y) < change;
            }
        EXPECT_GT(changed, 1500u) << antiAliasing << " samples smooth the silhouettes";
        EXPECT_LT(offEdge, changed / 50) << "and change little else";
    }

    SDL_QuitSubSystem(SDL_INIT_EVENTS);

    ZiruzCleanup();
    EXPECT_EQ(Object::FindAllDerivedObjects(kObjectClassID, nullptr, false), 0u);
    // The next start-up in the process turns a new screen and stores its size again.
    EXPECT_EQ(GetScreenManagerIPhone().GetScreenOrientation(), ScreenManagerIPhone().GetScreenOrientation());
    EXPECT_EQ(GetScreenManagerIPhone().GetWidth(), 0);
    CleanupGfxDevice();
    controller.GetGLView().DestroySurface();
    SetScriptingRuntime(nullptr);
}

TEST(ScreenManager, ResolutionAndOrientationFollowEachOther)
{
    UserFolder user;
    struct Case
    {
        int orientation, width, height, expectedWidth, expectedHeight;
    };
    const Case cases[] = {
        { kPortrait, 480, 320, 320, 480 },      { kPortraitUpsideDown, 320, 480, 320, 480 },
        { kLandscapeLeft, 320, 480, 480, 320 }, { kLandscapeRight, 480, 320, 480, 320 },
        { kAutoRotation, 480, 320, 100, 200 },  { kOrientationUnknown, 480, 320, 100, 200 },
    };
    for (const Case& c : cases)
    {
        ScreenManagerIPhone screen;
        screen.SetScreenSize(100, 200);
        screen.SetScreenOrientation(c.orientation);
        screen.SetScreenSize(100, 200);
        EXPECT_TRUE(screen.SetResolutionImmediate(c.width, c.height, false, 30));
        EXPECT_EQ(screen.GetWidth(), c.expectedWidth) << "orientation " << c.orientation;
        EXPECT_EQ(screen.GetHeight(), c.expectedHeight) << "orientation " << c.orientation;
        EXPECT_EQ(screen.GetCurrentResolution().refreshRate, 60);
        EXPECT_EQ(PlayerPrefs::GetInt("Screenmanager Resolution Height"), c.expectedHeight);
        EXPECT_EQ(PlayerPrefs::GetInt("Screenmanager Is Fullscreen mode"), 1);
    }

    ScreenManagerIPhone screen;
    screen.SetScreenSize(320, 480);
    screen.SetScreenOrientation(kLandscapeRight);
    EXPECT_EQ(screen.GetWidth(), 480) << "turning to landscape turns the size";
    screen.SetScreenOrientation(6);
    EXPECT_EQ(screen.GetScreenOrientation(), kLandscapeRight) << "above 5 is ignored";
    screen.SetAllowedOrientation(kAllowPortrait, true);
    screen.SetAllowedOrientation(kAllowLandscapeLeft, true);
    screen.SetAllowedOrientation(kAllowPortrait, false);
    EXPECT_FALSE(screen.IsOrientationEnabled(kAllowPortrait));
    EXPECT_TRUE(screen.IsOrientationEnabled(kAllowLandscapeLeft));

    screen.SetSleepTimeout(-1);
    EXPECT_EQ(screen.GetSleepTimeout(), -1);
    screen.SetSleepTimeout(30);
    EXPECT_EQ(screen.GetSleepTimeout(), 15);
    EXPECT_EQ(screen.GetDPI(), 160.0f);
}

TEST(ShellSettings, OrientationSettingsAndFrameRatesMapAsTheDeviceMapsThem)
{
    struct Orientation
    {
        int setting, requested;
    };
    for (Orientation c :
         { Orientation { 0, kPortrait }, Orientation { 1, kPortraitUpsideDown }, Orientation { 2, kLandscapeRight },
           Orientation { 3, kLandscapeLeft }, Orientation { 4, kAutoRotation }, Orientation { 5, kOrientationUnknown },
           Orientation { -1, kOrientationUnknown } })
        EXPECT_EQ(RequestedOrientationFromSetting(c.setting), c.requested) << c.setting;

    struct Rate
    {
        int target, clamped, startupInterval, runningInterval;
    };
    const Rate rates[] = {
        { 60, 60, 1, 1 }, { 45, 45, 1, 1 }, { 30, 30, 2, 2 }, { 25, 25, 2, 2 },  { 20, 20, 3, 3 },
        { 1, 1, 60, 60 }, { 0, 30, 2, 1 },  { -1, 30, 2, 1 }, { 120, 60, 1, 1 },
    };
    for (Rate c : rates)
    {
        SetTargetFrameRate(c.target);
        EXPECT_EQ(ZiruzGetTargetFrameRate(), c.clamped) << c.target;
        EXPECT_EQ(FrameIntervalAtStartup(ZiruzGetTargetFrameRate()), c.startupInterval) << c.target;
        EXPECT_EQ(FrameIntervalForRate(c.target), c.runningInterval) << c.target;
    }
    SetTargetFrameRate(-1);

    // Without a display link a frame sleeps out the rest of its share of a second.
    struct Wait
    {
        int rate;
        double elapsed, wait;
    };
    for (Wait c : { Wait { 30, 0.010, 1.0 / 30 - 0.010 }, Wait { 60, 0.0, 1.0 / 60 }, Wait { 1, 0.25, 0.75 },
                    Wait { 60, 1.0 / 60 + 0.0005, -0.0005 }, Wait { 60, 0.05, 0.001 }, Wait { 20, 3.0, 0.001 } })
        EXPECT_NEAR(RenderingThreadWait(c.rate, c.elapsed), c.wait, 1e-9) << c.rate << " " << c.elapsed;
}

TEST(ShellFrameDriver, SystemsBefore31DriveFramesWithoutADisplayLink)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    UserFolder user;
    // From 3.0 on the root controller lays its view out under the status bar.
    struct Case
    {
        const char* version;
        bool displayLink, fullScreenLayout;
    };
    for (Case c : { Case { "2.2.1", false, false }, Case { "3.0", false, true }, Case { "3.1", true, true },
                    Case { "6.0.1", true, true } })
        EXPECT_EXIT(
            {
                LaunchOptions options;
                options.systemVersion = c.version;
                AppController& controller = MakeController(kApplication, options);
                testing::internal::CaptureStdout();
                controller.StartZiruz(kApplication);
                if (controller.GetViewController().WantsFullScreenLayout() != c.fullScreenLayout)
                    exit(6);
                controller.PrepareRunLoop();
                if (controller.HasDisplayLink() != c.displayLink)
                    exit(4);
                const int frames = controller.GetFramesRun();
                for (int i = 0; i < 3; ++i)
                    controller.RunFrame();
                exit(controller.GetFramesRun() == frames + 3 ? 0 : 5);
            },
            testing::ExitedWithCode(0), "")
            << c.version;
}

TEST(ShellFrameDriver, ATallPhoneScreenGetsItsPixelsTouchScaleAndLaunchImageName)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    UserFolder user;
    EXPECT_EXIT(
        {
            StartPrintingToStandardError();
            host::MainScreen screen;
            screen.width = 320;
            screen.height = 568;
            screen.scale = 2;
            host::SetMainScreen(screen);
            AppController& controller = MakeController(kApplication, LaunchOptions());
            controller.StartZiruz(kApplication);
            const EAGLView& view = controller.GetGLView();
            const SplashView& splash = controller.GetSplashView();
            fprintf(stderr, "surface %d x %d, content scale %g, screen %d x %d, launch image %s (%s)\n",
                    view.GetWidth(), view.GetHeight(), double(view.GetContentScale()),
                    GetScreenManagerIPhone().GetWidth(), GetScreenManagerIPhone().GetHeight(),
                    splash.GetImageName().c_str(), splash.HasImage() ? "shown" : "none in the data");
            exit(0);
        },
        testing::ExitedWithCode(0),
        "surface 1136 x 640, content scale 2, screen 1136 x 640, launch image Default-568h@2x \\(none in the "
        "data\\)\n");
}

TEST(ShellFrameDriver, TheLaunchImageShowsOnOpenGLES11Too)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    UserFolder user;
    EXPECT_EXIT(
        {
            StartPrintingToStandardError();
            LaunchOptions options;
            options.contextVersions = { 1 };
            AppController& controller = MakeController(kApplication, options);
            controller.StartZiruz(kApplication);
            LaunchImage image;
            if (GetGfxDevice().GetRenderer() == kGfxRendererOpenGLES20 || !image.Read())
                exit(2);
            fprintf(stderr, "%d of %d points shown\n", image.CountShown(ReadScreen()), LaunchImage::kSampleCount);
            exit(0);
        },
        testing::ExitedWithCode(0), "5 of 5 points shown\n");
}
