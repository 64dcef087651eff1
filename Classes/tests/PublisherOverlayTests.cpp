// The publisher services' views over the player's frame: a strip banner from the loopback banner
// server and the portal's login page from the loopback portal drawn over the harbour, the frame
// headless and the page rendered by WebKitGTK on the test's virtual X server.
#include "Classes/AppController.h"
#include "Classes/PublisherOverlayView.h"
#include "Classes/ScriptingRuntime.h"
#include "Platform/Host/DeviceFolders.h"
#include "Platform/Host/DeviceInfo.h"
#include "Platform/Host/NotificationCenter.h"
#include "Runtime/Misc/CaptureScreenshot.h"
#include "Platform/WebView/OffscreenWebView.h"
#include "services/live/WebKitLivePage.h"
#include "services/live/QuellonMessage.h"
#include "services/live/quellonLive.h"
#include "services/newsbanner/NewsBannerVel.h"
#include "services/tests/ServiceTestEnvironment.h"
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <SDL.h>
#include <png.h>
#include <unistd.h>

namespace
{
    class NoRuntime : public ScriptingRuntime
    {
    public:
        bool Initialize(const std::vector<std::string>&, const std::string&) override { return true; }
    };

    std::string SolidPng(uint8_t r, uint8_t g, uint8_t b)
    {
        const int width = 64, height = 16;
        std::vector<uint8_t> pixels(size_t(width) * height * 3);
        for (size_t i = 0; i < pixels.size(); i += 3)
        {
            pixels[i] = r;
            pixels[i + 1] = g;
            pixels[i + 2] = b;
        }
        png_image image = {};
        image.version = PNG_IMAGE_VERSION;
        image.width = width;
        image.height = height;
        image.format = PNG_FORMAT_RGB;
        png_alloc_size_t size = 0;
        png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
        std::string bytes(size, '\0');
        png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr);
        bytes.resize(size);
        return bytes;
    }

    // The player over the demo's harbour, started once for the tests that draw.
    AppController& StartedPlayer()
    {
        static NoRuntime runtime;
        static AppController& controller = []() -> AppController& {
            SetScriptingRuntime(&runtime);
            host::SetBundlePath(ZIRUZ_PLAYER_APPLICATION);
            static AppController player { LaunchOptions() };
            SetAppController(&player);
            player.SetPublisherServices(std::make_unique<QuellonPublisherServices>());
            InstallPublisherOverlayView();
            LaunchPublisherServices(player.GetPublisherServices());
            player.StartZiruz(ZIRUZ_PLAYER_APPLICATION);
            return player;
        }();
        return controller;
    }

    void PrepareRunLoopOnce(AppController& controller)
    {
        static bool prepared = false;
        if (!prepared)
            controller.PrepareRunLoop();
        prepared = true;
    }

    // The services' environment with the portal's pages from a loopback server, for a test that shows
    // the portal.
    struct LoopbackPortal
    {
        ServiceTestEnvironment environment;
        LocalHttpServer server { PublisherServerScript(), { "http", environment.Folder().Path() } };

        LoopbackPortal()
        {
            ServiceTestEnvironment::UseServer(quellonCircle::kPortal,
                                              "http://127.0.0.1:" + std::to_string(server.Port()));
            InstallWebKitLivePages();
        }
    };

    // Rows from the top, three bytes a pixel.
    bool ReadPNG(const std::string& path, unsigned& width, unsigned& height, std::vector<uint8_t>& rgb)
    {
        png_image image = {};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, path.c_str()))
            return false;
        image.format = PNG_FORMAT_RGB;
        rgb.resize(PNG_IMAGE_SIZE(image));
        width = image.width;
        height = image.height;
        return png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
    }
}

namespace
{
    // A frame of the player as a screenshot, rows from the top.
    struct Shot
    {
        unsigned width = 0, height = 0;
        std::vector<uint8_t> rgb;
        const uint8_t* at(float x, float y) const { return &rgb[(size_t(y) * width + size_t(x)) * 3]; }
    };

    // After the frames given, which let what a view loads come in.
    Shot TakeShot(AppController& controller, const std::string& name, int frames = 25)
    {
        for (int frame = 0; frame < frames; ++frame)
        {
            controller.RunFrame();
            usleep(20000);
        }
        const std::string path = std::string(ZIRUZ_TEST_OUTPUT "/") + name;
        std::filesystem::remove(path);
        RequestScreenshotAtPath(path, 0);
        controller.RunFrame();
        Shot shot;
        EXPECT_TRUE(WasLastScreenshotWritten() && ReadPNG(path, shot.width, shot.height, shot.rgb)) << path;
        return shot;
    }
}

TEST(PublisherOverlay, TheBannerAndThePortalShowOverTheFrame)
{
    std::string why;
    if (!webview::IsAvailable(why))
        GTEST_SKIP() << why;
    ServiceTestEnvironment environment;
    if (!NewsBannerVel::connectedToNetwork())
        GTEST_SKIP() << "the banners need a network interface, and this machine has none";
    const TemporaryFolder& folder = environment.Folder();
    LocalHttpServer server { PublisherServerScript(), { "http", folder.Path() } };
    const std::string base = "http://127.0.0.1:" + std::to_string(server.Port());
    ServiceTestEnvironment::UseServer(quellonCircle::kBannerInit, base + "/banner/init");
    ServiceTestEnvironment::UseServer(quellonCircle::kBannerData, base + "/banner/data");
    ServiceTestEnvironment::UseServer(quellonCircle::kPortal, base);
    std::filesystem::create_directories(folder / "files");
    std::filesystem::create_directories(folder / "site");
    std::ofstream(folder / "site/login") << "<html><body style='margin:0;background:#1030e0'></body></html>";
    std::ofstream(folder / "files/red.png", std::ios::binary) << SolidPng(230, 20, 20);
    std::ofstream(folder / "init.json") << R"({"IS_UPDATE": 0, "LAST_UPDATE": "5"})";
    const nlohmann::json banner = { { "BANNER_ID", "801" }, { "PUSH_RESPONSE_CD", "0" },
                                    { "LOG_URL", base },    { "URL", base + "/files/red.png" },
                                    { "PRIORITY", "1" },    { "DISPLAY_VOLUME", "9" } };
    std::ofstream(folder / "site/banner") << "<html><body style='margin:0;background:#10d040'></body></html>";
    const nlohmann::json webBanner = { { "BANNER_ID", "802" }, { "PUSH_RESPONSE_CD", "0" },
                                       { "LOG_URL", base },    { "URL", base + "/banner" },
                                       { "PRIORITY", "1" },    { "DISPLAY_VOLUME", "9" } };
    const nlohmann::json document = { { "BANNER_ADDR_ID", { "2152", "2150" } },
                                      { "2150",
                                        { { "AUTO_ROLLING", 0 },
                                          { "REDISPLAY_RATE", 0 },
                                          { "BANNER_TYPE", "1" },
                                          { "LAST_UPDATE", 5 },
                                          { "BANNERS", { webBanner } } } },
                                      { "2152",
                                        { { "AUTO_ROLLING", 0 },
                                          { "REDISPLAY_RATE", 0 },
                                          { "BANNER_TYPE", "2" },
                                          { "LAST_UPDATE", 5 },
                                          { "BANNERS", { banner } } } } };
    std::ofstream(folder / "data.json") << document.dump();

    AppController& controller = StartedPlayer();
    // The tests run in any order, and one before may have taken the web views away.
    InstallWebKitLivePages();
    // The launch registers the slots (2152 a strip along the top) and asks the banner server.
    StartPublisherPortalAndBanners(controller.GetPublisherServices(), "device", "6.1", "x86_64", false);
    PrepareRunLoopOnce(controller);

    const std::string screenshot = ZIRUZ_TEST_OUTPUT "/publisher overlays.png";
    std::filesystem::remove(screenshot);
    bool shown = false;
    for (int frame = 0; frame < 2000 && !shown; ++frame)
    {
        controller.RunFrame();
        NewsBannerVel* banners = NewsBannerVel::existing();
        if (banners != nullptr && banners->IsReady())
        {
            quellonCircle::loadBannerWithId("2152");
            quellonCircle::showBannerWithId("2152");
            quellonLive::GoQuellonLive();
            shown = true;
        }
    }
    ASSERT_TRUE(shown);
    // The login dialog once its page has loaded, and a few frames for its picture.
    QuellonVel& vel = QuellonVel::shared();
    for (int frame = 0; frame < 2000 && !(GetLivePageCount() > 0 && vel.IsDlg() && !vel.isActivity()); ++frame)
        controller.RunFrame();
    ASSERT_TRUE(vel.IsDlg());
    for (int frame = 0; frame < 20; ++frame)
    {
        controller.RunFrame();
        usleep(20000);
    }
    RequestScreenshotAtPath(screenshot, 0);
    controller.RunFrame();
    ASSERT_TRUE(WasLastScreenshotWritten());
    unsigned width = 0, height = 0;
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(ReadPNG(screenshot, width, height, rgb));
    ASSERT_EQ(width, 960u);
    const auto pixel = [&](unsigned x, unsigned y) { return &rgb[(size_t(y) * width + x) * 3]; };
    // The strip along the top: 0.15 of the 480-point width high at scale 2, the image stretched
    // over it; below it the harbour's sky.
    for (unsigned x : { 10u, 480u, 950u })
    {
        const uint8_t* strip = pixel(x, 70);
        EXPECT_GT(strip[0], 180) << x;
        EXPECT_LT(strip[1], 70) << x;
        EXPECT_LT(strip[2], 70) << x;
    }
    const uint8_t* below = pixel(120, 200);
    EXPECT_LT(below[0], 180);
    EXPECT_GT(below[2], 150);
    // The login dialog, 290 by 170 points, in the middle of the screen.
    const uint8_t* page = pixel(480, 330);
    EXPECT_LT(page[0], 70);
    EXPECT_LT(page[1], 90);
    EXPECT_GT(page[2], 180);
    const uint8_t* beside = pixel(120, 330);
    EXPECT_GT(beside[1], 120) << "the harbour beside the dialog";
    // The dialog is modal: a tap beside it is its own. Its close control, on its background's upper
    // right corner beside the page, lets go of it without logging in.
    EXPECT_TRUE(HandlePublisherOverlayTouch(60, 165, true)) << "a tap beside the dialog is the dialog's";
    ASSERT_NE(vel.GetWebView(), nullptr);
    const LiveViewFrame close = vel.GetWebView()->GetLoginCloseFrame();
    const LiveViewFrame dialog = vel.GetWebView()->GetPageFrame();
    EXPECT_GT(close.x + close.width / 2, dialog.x + dialog.width) << "beside the page, not over it";
    EXPECT_LT(close.y + close.height / 2, dialog.y);
    EXPECT_TRUE(HandlePublisherOverlayTouch(close.x + close.width / 2, close.y + close.height / 2, false));
    EXPECT_TRUE(vel.IsDlg()) << "a press alone closes nothing";
    EXPECT_TRUE(HandlePublisherOverlayTouch(close.x + close.width / 2, close.y + close.height / 2, true));
    EXPECT_FALSE(vel.IsDlg()) << "the close control closed the dialog";
    EXPECT_FALSE(vel.isLogined());
    EXPECT_FALSE(HandlePublisherOverlayTouch(60, 165, true)) << "the game has its taps again";
    QuellonVel::Destory();

    // The web slot's page in a web view of its own, 456 points wide in the middle; it is modal.
    quellonCircle::loadBannerWithId("2150");
    quellonCircle::showBannerWithId("2150");
    for (int frame = 0; frame < 2000 && GetLivePageCount() == 0; ++frame)
        controller.RunFrame();
    ASSERT_EQ(GetLivePageCount(), 1u);
    // Until the page has loaded the web view shows white.
    Shot web;
    for (int attempt = 0; attempt < 20 && (web.rgb.empty() || web.at(480, 320)[0] > 70); ++attempt)
        web = TakeShot(controller, "publisher web banner.png");
    for (const auto& [x, y] : { std::pair { 480, 320 }, std::pair { 60, 100 }, std::pair { 900, 540 } })
    {
        const uint8_t* green = web.at(float(x), float(y));
        EXPECT_LT(green[0], 70) << x << ", " << y;
        EXPECT_GT(green[1], 170) << x << ", " << y;
    }
    EXPECT_GT(web.at(480, 20)[2], 150) << "the harbour above the page";
    EXPECT_TRUE(HandlePublisherOverlayTouch(5, 5, true)) << "the game sees nothing beside the page";
    NewsBannerVel::destroy();
    controller.RunFrame();
    EXPECT_EQ(GetLivePageCount(), 0u) << "the page goes with its slot";
}

// The game's page viewer over the frame: the status bar's black strip along the top, the page, and
// the white Close button along the bottom, its dark title in the middle; it takes every touch, and
// its Close button takes it all away again, leaving the harbour.
TEST(PublisherOverlay, ThePageViewerShowsItsPageAboveItsCloseButtonUntilClosed)
{
    std::string why;
    if (!webview::IsAvailable(why))
        GTEST_SKIP() << why;
    ServiceTestEnvironment environment;
    const TemporaryFolder& folder = environment.Folder();
    LocalHttpServer server { PublisherServerScript(), { "http", folder.Path() } };
    std::filesystem::create_directories(folder / "site/help");
    std::ofstream(folder / "site/help/index.html") << "<html><body style='margin:0;background:#e03010'></body></html>";
    AppController& controller = StartedPlayer();
    InstallWebKitLivePages();
    PrepareRunLoopOnce(controller);
    EXPECT_FALSE(ShowWebPageOverFrame("file://" + (folder / "site/help/index.html")));
    ASSERT_TRUE(ShowWebPageOverFrame("http://127.0.0.1:" + std::to_string(server.Port()) + "/help/"));
    Shot shown;
    for (int attempt = 0; attempt < 40 && (shown.rgb.empty() || shown.at(480, 320)[1] > 80); ++attempt)
        shown = TakeShot(controller, "page viewer.png");
    ASSERT_EQ(shown.width, 960u);
    for (const auto& [x, y] :
         { std::pair { 480, 320 }, std::pair { 120, 200 }, std::pair { 10, 40 }, std::pair { 950, 570 } })
    {
        const uint8_t* page = shown.at(float(x), float(y));
        EXPECT_GT(page[0], 180) << x << ", " << y;
        EXPECT_LT(page[1], 80) << x << ", " << y;
    }
    for (float x : { 10.0F, 480.0F, 950.0F })
    {
        EXPECT_LT(shown.at(x, 10)[0] + shown.at(x, 10)[1] + shown.at(x, 10)[2], 30)
            << "the status bar's strip at " << x;
        EXPECT_GT(std::min({ shown.at(x, 630)[0], shown.at(x, 630)[1], shown.at(x, 630)[2] }), 240)
            << "the button's face at " << x;
    }
    int title = 0;
    for (float y = 580; y < 636; ++y)
        for (float x = 400; x < 560; ++x)
            title += int(shown.at(x, y)[2] < 200);
    EXPECT_GT(title, 40) << "the button's title";
    EXPECT_TRUE(HandlePublisherOverlayTouch(240, 160, true)) << "the page takes its taps";
    EXPECT_TRUE(HandlePublisherOverlayTouch(240, 8, true)) << "so does the status bar's strip";
    EXPECT_TRUE(HandlePublisherOverlayTouch(240, 304, false));
    EXPECT_TRUE(HandlePublisherOverlayTouch(240, 304, true)) << "the Close button";
    EXPECT_EQ(GetLivePageCount(), 0u) << "a closed viewer keeps no web view";
    const Shot closed = TakeShot(controller, "page viewer closed.png");
    EXPECT_GT(closed.at(120, 200)[2], 150) << "the harbour's sky where the page was";
    EXPECT_LT(closed.at(120, 200)[0], 180) << "the harbour's sky where the page was";
    EXPECT_LT(std::min({ closed.at(480, 630)[0], closed.at(480, 630)[1], closed.at(480, 630)[2] }), 240)
        << "the harbour where the button was";
    EXPECT_FALSE(HandlePublisherOverlayTouch(240, 160, true)) << "the game has its touches again";
}

TEST(PublisherOverlay, TheViewsShowTheirBundlePicturesAndTheToastItsText)
{
    ServiceTestEnvironment environment;
    AppController& controller = StartedPlayer();
    PrepareRunLoopOnce(controller);
    QuellonVel::Destory();
    // The portal's button asked at (360, 0) points, turned from the upright key window in landscape
    // (20.5 points to the right), is its bundle picture: blue with a white "L" whose foot lies at the
    // bottom, the screen at scale 2.
    quellonLive::InitWithAppType(1, 360, 0);
    const QuellonVel::Frame place = QuellonVel::shared().GetButtonFrame();
    EXPECT_EQ((std::vector<float> { place.x, place.y, place.width, place.height }),
              (std::vector<float> { 380.5F, 0, 56, 56 }));
    const Shot button = TakeShot(controller, "publisher button.png");
    ASSERT_EQ(button.width, 960u);
    const uint8_t* blue = button.at((place.x + 48) * 2, 6 * 2);
    EXPECT_LT(blue[0], 90);
    EXPECT_GT(blue[2], 200);
    for (const auto& [x, y] : { std::pair { 20.0F, 20.0F }, std::pair { 36.0F, 40.0F } })
    {
        const uint8_t* mark = button.at((place.x + x) * 2, y * 2);
        EXPECT_GT(std::min({ mark[0], mark[1], mark[2] }), 220) << x << ", " << y;
    }
    EXPECT_LT(button.at((place.x + 36) * 2, 16 * 2)[0], 90) << "the picture stands upright";

    // The welcome toast after an automatic login: the English string table's text with the login id,
    // white letters on its dark bundle picture.
    // The toast stays two seconds of the clock, which a loaded machine's 25 frames outlast: the shot
    // is the next frame, its slide in skipped.
    QuelLonVelUrlConnection::shared().connectionDidFinishLoading("kim|LOGIN|/start|secret");
    QuellonMessage* toast = QuellonVel::shared().GetMessage();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->GetText(), "Welcome to Quellon Live, kim!");
    quellon::GetServiceRunLoop().AdvanceClock(QuellonMessage::kSlideSeconds);
    const Shot shown = TakeShot(controller, "publisher toast.png", 1);
    ASSERT_TRUE(toast->isMessageOn());
    const QuellonMessage::Frame frame = toast->GetFrame();
    EXPECT_EQ(frame.y, 0);
    const uint8_t* dark = shown.at((frame.x + 300) * 2, 55 * 2);
    EXPECT_LT(std::max({ dark[0], dark[1], dark[2] }), 70);
    int letters = 0;
    for (float y = 0; y < 47 * 2; ++y)
        for (float x = frame.x * 2; x < (frame.x + 320) * 2; ++x)
            letters += std::min({ shown.at(x, y)[0], shown.at(x, y)[1], shown.at(x, y)[2] }) > 200;
    EXPECT_GT(letters, 50) << "the text is drawn";
    QuellonVel::Destory();
}

#include "services/profiling/QnDebugTool.h"

TEST(PublisherOverlay, TheDebugOverlayUnfoldsIntoItsMemoryFigures)
{
    ServiceTestEnvironment environment;
    AppController& controller = StartedPlayer();
    PrepareRunLoopOnce(controller);
    QuellonVel::Destory();
    QnDebugTool::Show(480, 320);
    // Folded: the half-transparent purple square in the corner.
    const Shot folded = TakeShot(controller, "debug overlay folded.png");
    const uint8_t* square = folded.at(30, 30);
    EXPECT_GT(square[0], square[1] + 40);
    EXPECT_GT(square[2], square[1] + 40);
    // A tap unfolds it; two taps of the colour button turn the panels blue.
    EXPECT_TRUE(HandlePublisherOverlayTouch(15, 15, true));
    DebugView* view = QnDebugTool::shared().GetDebugView();
    ASSERT_TRUE(view->ArePanelsShown());
    EXPECT_NE(view->GetMemoryPanelText().find("AppUsedMemory"), std::string::npos);
    EXPECT_TRUE(HandlePublisherOverlayTouch(10 + 225, 10 + 15, true));
    EXPECT_TRUE(HandlePublisherOverlayTouch(10 + 225, 10 + 15, true));
    EXPECT_EQ(view->GetColour(), 1);
    EXPECT_FALSE(HandlePublisherOverlayTouch(400, 300, true)) << "the rest reaches the game";
    const Shot unfolded = TakeShot(controller, "debug overlay panels.png");
    const uint8_t* panel = unfolded.at((10 + 235) * 2, (10 + 205) * 2);
    EXPECT_GT(panel[2], panel[0] + 60) << "the memory panel's colour";
    // The memory panel's figures are black letters over it.
    int letters = 0;
    for (float y = (10 + 100) * 2; y < (10 + 210) * 2; ++y)
        for (float x = 10 * 2; x < (10 + 240) * 2; ++x)
            letters += int(std::max({ unfolded.at(x, y)[0], unfolded.at(x, y)[1], unfolded.at(x, y)[2] }) < 50) -
                       int(std::max({ folded.at(x, y)[0], folded.at(x, y)[1], folded.at(x, y)[2] }) < 50);
    EXPECT_GT(letters, 300);
    // The exit button folds it again.
    EXPECT_TRUE(HandlePublisherOverlayTouch(10 + 120, 10 + 260, true));
    EXPECT_FALSE(view->ArePanelsShown());
    QnDebugTool::Hide();
    EXPECT_FALSE(HandlePublisherOverlayTouch(15, 15, true));
}

#include "Classes/WebViewController.h"
#include "services/tests/RecordingWebPage.h"

namespace
{
    // A recording web view whose calls, and its end, go to one log the test keeps.
    class LoggedPage : public RecordingWebPage
    {
    public:
        explicit LoggedPage(std::vector<std::string>& log) : m_Log(log) {}
        ~LoggedPage() override { m_Log.push_back("GONE"); }
        void Load(const std::string& address, const std::string* body) override
        {
            RecordingWebPage::Load(address, body);
            m_Log.push_back(calls.back());
        }
        void LoadHtml(const std::string& html) override
        {
            RecordingWebPage::LoadHtml(html);
            m_Log.push_back(calls.back());
        }
        void StopLoading() override { m_Log.push_back("STOP"); }
        void SetFrame(float x, float y, float w, float h) override
        {
            char frame[64];
            std::snprintf(frame, sizeof(frame), "FRAME %g %g %g %g", x, y, w, h);
            m_Log.push_back(frame);
        }
        void SetHidden(bool hide) override { m_Log.push_back(hide ? "HIDE" : "SHOW"); }

    private:
        std::vector<std::string>& m_Log;
    };
}

TEST(WebViewController, LoadsOverTheFrameShowsItsErrorAndResumesWhenClosed)
{
    std::vector<std::string> log;
    SetLiveWebPageFactory([&log]() -> std::unique_ptr<LiveWebPage> { return std::make_unique<LoggedPage>(log); });
    int resumed = 0;
    WebViewController viewer([&resumed] { ++resumed; }, 320, 480);
    EXPECT_EQ(viewer.GetPage(), nullptr) << "a closed viewer holds no web view";
    // Only web pages open: a file or another program's scheme leaves the viewer shut.
    for (const std::string& refused : std::vector<std::string> { "file:///etc/passwd", "javascript:alert(1)", "http://",
                                                                 "about:blank", "http://127.0.0.1:9/\nnews" })
    {
        EXPECT_FALSE(viewer.load(refused)) << refused;
        EXPECT_FALSE(viewer.IsShown()) << refused;
    }
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(viewer.load("HTTP://127.0.0.1:9/news"));
    EXPECT_TRUE(viewer.IsShown());
    EXPECT_FALSE(viewer.IsStatusBarHidden());
    viewer.DidFailLoad("Could not connect: <refused>", "HTTP://127.0.0.1:9/news");
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 3),
              (std::vector<std::string> { "FRAME 0 16 320 432", "SHOW", "GET HTTP://127.0.0.1:9/news" }));
    // The failed load's notice: said in words a player reads at the page's width, the reason as text.
    const std::string& notice = log[3];
    EXPECT_EQ(notice.rfind("HTML <!DOCTYPE html>", 0), 0u) << notice;
    for (const char* shown :
         { "<h1>This page cannot be shown now</h1>", "Close goes back to the game",
           "<p class='why'>Could not connect: &lt;refused&gt;</p>", "content='width=device-width'" })
        EXPECT_NE(notice.find(shown), std::string::npos) << shown;
    for (const char* gone : { "<refused>", "size=+5", "An error occurred" })
        EXPECT_EQ(notice.find(gone), std::string::npos) << gone;
    // Closed while loading: the page stops and goes, the status bar hides and the player runs again.
    log.clear();
    viewer.action();
    EXPECT_EQ(log, (std::vector<std::string> { "STOP", "HIDE", "GONE" }));
    EXPECT_FALSE(viewer.IsShown());
    EXPECT_TRUE(viewer.IsStatusBarHidden());
    EXPECT_EQ(viewer.GetPage(), nullptr);
    EXPECT_EQ(resumed, 1);
    // It loads again after closing, in a new web view.
    log.clear();
    EXPECT_TRUE(viewer.load("https://127.0.0.1:9/again"));
    EXPECT_EQ(log, (std::vector<std::string> { "FRAME 0 16 320 432", "SHOW", "GET https://127.0.0.1:9/again" }));
    EXPECT_TRUE(viewer.IsShown());
    viewer.action();
    SetLiveWebPageFactory(nullptr);
    EXPECT_EQ(resumed, 2);
    // Without a web view nothing shows: no frame, no status bar, nothing that takes the touches.
    EXPECT_FALSE(viewer.load("http://127.0.0.1:9/news"));
    EXPECT_EQ(viewer.GetPage(), nullptr);
    EXPECT_FALSE(viewer.IsShown());
    EXPECT_TRUE(viewer.IsStatusBarHidden());
}

// The page fills the screen below the status bar's 16 points and the Close button the 32 at the
// bottom, on whichever screen the viewer is made for.
// The desktop's opener failing, at once or long after the address was handed over, shows the
// viewer's notice of a page it cannot show, as a page that did not load does; Close takes it away.
TEST(WebViewController, AFailedDesktopOpenerShowsTheNoticeOverTheFrame)
{
    ServiceTestEnvironment environment;
    AppController& controller = StartedPlayer();
    PrepareRunLoopOnce(controller);
    std::vector<std::string> log;
    SetLiveWebPageFactory([&log]() -> std::unique_ptr<LiveWebPage> { return std::make_unique<LoggedPage>(log); });
    const std::string notice =
        "HTML " + WebViewController::ErrorPage("No program on this computer could open the page.");
    const std::string path = getenv("PATH") != nullptr ? getenv("PATH") : "";
    const TemporaryFolder& folder = environment.Folder();
    std::filesystem::create_directories(folder / "bin");
    for (const char* opener : { "#!/bin/sh\n/bin/sleep 0.3\nexit 2\n", static_cast<const char*>(nullptr) })
    {
        std::filesystem::remove(folder / "bin/xdg-open");
        if (opener != nullptr)
        {
            std::ofstream(folder / "bin/xdg-open") << opener;
            std::filesystem::permissions(folder / "bin/xdg-open", std::filesystem::perms::owner_all);
        }
        log.clear();
        setenv("PATH", (folder / "bin").c_str(), 1);
        host::OpenURL("https://www.morvask.example/");
        setenv("PATH", path.c_str(), 1);
        for (int frame = 0; frame < 400 && std::find(log.begin(), log.end(), notice) == log.end(); ++frame)
        {
            controller.RunFrame();
            usleep(5000);
        }
        const std::string what = opener != nullptr ? "an opener that failed" : "no opener";
        EXPECT_NE(std::find(log.begin(), log.end(), notice), log.end()) << what;
        EXPECT_TRUE(HandlePublisherOverlayTouch(240, 304, false)) << what;
        EXPECT_TRUE(HandlePublisherOverlayTouch(240, 304, true)) << what << ": the Close button";
        EXPECT_EQ(log.back(), "GONE") << what << ": closing takes the notice's view away";
    }
    SetLiveWebPageFactory(nullptr);
}

TEST(WebViewController, LaysOutThePageAndItsCloseButtonForItsScreen)
{
    struct Case
    {
        float width, height;
        WebViewController::Rect page, button;
    };
    for (const Case& c : { Case { 320, 480, { 0, 16, 320, 432 }, { 0, 448, 320, 32 } },
                           Case { 480, 320, { 0, 16, 480, 272 }, { 0, 288, 480, 32 } },
                           Case { 1024, 768, { 0, 16, 1024, 720 }, { 0, 736, 1024, 32 } } })
    {
        WebViewController viewer(nullptr, c.width, c.height);
        const WebViewController::Rect page = viewer.GetPageFrame(), button = viewer.GetCloseButtonFrame();
        EXPECT_EQ((std::vector<float> { page.x, page.y, page.width, page.height }),
                  (std::vector<float> { c.page.x, c.page.y, c.page.width, c.page.height }))
            << c.width << " x " << c.height;
        EXPECT_EQ((std::vector<float> { button.x, button.y, button.width, button.height }),
                  (std::vector<float> { c.button.x, c.button.y, c.button.width, c.button.height }))
            << c.width << " x " << c.height;
    }
}

TEST(PublisherOverlay, TouchesOnTheViewsTapTheirControlsAndTheRestReachesTheGame)
{
    ServiceTestEnvironment environment;
    QuellonVel::Destory();
    // An alert takes every touch; a tap on a button answers it.
    int answer = -1;
    quellon::ShowAlert({ "", "Send?", { "No", "Yes" }, 7, [&answer](int button) { answer = button; } });
    // The alert is 280 by 150 in the middle of the 480 by 320 screen, its buttons along its bottom.
    EXPECT_TRUE(HandlePublisherOverlayTouch(10, 10, true));
    EXPECT_EQ(answer, -1);
    EXPECT_TRUE(HandlePublisherOverlayTouch(240 + 70, 85 + 150 - 18, true));
    EXPECT_EQ(answer, 1);
    EXPECT_TRUE(quellon::GetShownAlerts().empty());
    // The portal's button opens the portal; without a web view it is reported and the touch is taken.
    EXPECT_FALSE(HandlePublisherOverlayTouch(400, 10, true)) << "no button before the portal is set up";
    quellonLive::InitWithAppType(1, 360, 0);
    EXPECT_TRUE(HandlePublisherOverlayTouch(400, 10, false));
    EXPECT_FALSE(HandlePublisherOverlayTouch(100, 200, true));
    QuellonVel::Destory();
}

// The services speak the player's language: an alert's message draws in each of the game's five,
// dark letters on the alert's light box (280 by 150 in the middle of the screen, the message below
// its title), the screen at scale 2.
TEST(PublisherOverlay, AnAlertsMessageDrawsInEachOfTheFiveLanguages)
{
    ServiceTestEnvironment environment;
    AppController& controller = StartedPlayer();
    PrepareRunLoopOnce(controller);
    QuellonVel::Destory();
    const std::pair<const char*, const char*> messages[] = {
        { "Korean", "약관에 동의해 주세요." },          { "English", "Please accept the terms." },
        { "Japanese", "利用規約に同意してください。" }, { "Simplified Chinese", "请同意服务条款。" },
        { "Traditional Chinese", "請同意服務條款。" },
    };
    for (const auto& [language, message] : messages)
    {
        quellon::ShowAlert({ "", message, { "OK" }, 31, nullptr });
        const Shot shot = TakeShot(controller, std::string("publisher alert ") + language + ".png");
        ASSERT_EQ(shot.width, 960u);
        int letters = 0;
        for (float y = (85 + 34) * 2; y < (85 + 34 + 24) * 2; ++y)
            for (float x = 110 * 2; x < 370 * 2; ++x)
                letters += std::max({ shot.at(x, y)[0], shot.at(x, y)[1], shot.at(x, y)[2] }) < 100;
        EXPECT_GT(letters, 150) << language << ": the message is drawn";
        quellon::AnswerAlert(31, 0);
        EXPECT_TRUE(quellon::GetShownAlerts().empty());
    }
}

#include "Platform/Host/InputEvents.h"

TEST(PublisherOverlay, TheKeyboardTypesIntoThePageTappedLast)
{
    std::string why;
    if (!webview::IsAvailable(why))
        GTEST_SKIP() << why;
    ServiceTestEnvironment environment;
    const TemporaryFolder& folder = environment.Folder();
    LocalHttpServer server { PublisherServerScript(), { "http", folder.Path() } };
    ServiceTestEnvironment::UseServer(quellonCircle::kPortal, "http://127.0.0.1:" + std::to_string(server.Port()));
    std::filesystem::create_directories(folder / "site");
    // A field over the whole login page; its form sends what it holds to the game.
    std::ofstream(folder / "site/login")
        << "<html><body style='margin:0'><form id='f'><input id='name' style='position:absolute;left:0;top:0;"
           "width:100%;height:100%'></form><script>document.getElementById('f').onsubmit = function(e) {"
           "e.preventDefault(); location.href = 'liveapp:web_change_str:' + "
           "encodeURIComponent(document.getElementById('name').value); };</script></body></html>";
    InstallWebKitLivePages();
    QuellonVel::Destory();
    QuellonVel& vel = QuellonVel::shared();
    vel.ShowWebView();
    ASSERT_TRUE(quellon::GetServiceRunLoop().RunUntil([&] { return !vel.isActivity(); }, 20));
    EXPECT_FALSE(HandlePublisherOverlayText("a")) << "no page was tapped";
    // The login dialog lies in the middle of the 480 by 320 screen.
    EXPECT_TRUE(HandlePublisherOverlayTouch(240, 160, false));
    EXPECT_TRUE(HandlePublisherOverlayTouch(240, 160, true));
    EXPECT_TRUE(HandlePublisherOverlayText("abd"));
    EXPECT_TRUE(HandlePublisherOverlayKey(host::kKeyBackspace, true));
    EXPECT_FALSE(HandlePublisherOverlayKey(host::kKeyBackspace, false)) << "a release reaches the game";
    EXPECT_TRUE(HandlePublisherOverlayText("c"));
    EXPECT_TRUE(HandlePublisherOverlayKey('x', true)) << "a key pressed while the page types is the page's";
    EXPECT_TRUE(HandlePublisherOverlayKey(host::kKeyReturn, true));
    EXPECT_TRUE(quellon::GetServiceRunLoop().RunUntil([&] { return !vel.getLoginString().empty(); }, 20));
    EXPECT_EQ(vel.getLoginString(), "abc");
    // A tap beside the dialog is the modal dialog's, and lets go of the page's typing.
    EXPECT_TRUE(HandlePublisherOverlayTouch(10, 10, true));
    EXPECT_FALSE(HandlePublisherOverlayText("z"));
    EXPECT_FALSE(HandlePublisherOverlayKey('z', true));

    // The desktop keyboard's typing and keys reach the page through the player's own input.
    AppController& controller = StartedPlayer();
    PrepareRunLoopOnce(controller);
    ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_EVENTS)) << SDL_GetError();
    EXPECT_TRUE(HandlePublisherOverlayTouch(240, 160, true));
    SDL_Event text = {};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "d");
    SDL_Event enter = {};
    enter.type = SDL_KEYDOWN;
    enter.key.keysym.sym = SDLK_RETURN;
    for (SDL_Event* event : { &text, &enter })
        ASSERT_EQ(1, SDL_PushEvent(event)) << SDL_GetError();
    vel.setLoginStringwithStr("");
    controller.RunFrame();
    EXPECT_TRUE(quellon::GetServiceRunLoop().RunUntil([&] { return !vel.getLoginString().empty(); }, 20));
    EXPECT_EQ(vel.getLoginString(), "abcd");
    QuellonVel::Destory();
}

#include "services/profiling/QnProfile.h"

// The back key with the login dialog or the portal up closes it, as its own close does but without
// the portal's question, and the game under it never sees that key; the next one is the game's.
TEST(PublisherOverlay, TheBackKeyClosesThePortalBeforeTheGameSeesIt)
{
    std::string why;
    if (!webview::IsAvailable(why))
        GTEST_SKIP() << why;
    const LoopbackPortal portal;
    struct Case
    {
        const char* login;
        QuellonWebView::Shape shape;
        bool cancels;
    };
    for (const Case& c :
         { Case { "", QuellonWebView::kLoginDialog, false }, Case { "logged-in", QuellonWebView::kPortal, true } })
    {
        QuellonVel::Destory();
        QuellonVel& vel = QuellonVel::shared();
        vel.setLoginStringwithStr(c.login);
        vel.ShowWebView();
        ASSERT_TRUE(vel.IsDlg()) << c.login;
        ASSERT_EQ(vel.GetWebView()->GetShape(), c.shape);
        bool cancelled = false;
        const int token =
            host::GetNotificationCenter().AddObserver("live_event_login_cancel", [&cancelled] { cancelled = true; });
        EXPECT_FALSE(HandlePublisherOverlayKey(host::kKeyEscape, false)) << "a release reaches the game";
        EXPECT_TRUE(vel.IsDlg());
        EXPECT_TRUE(HandlePublisherOverlayKey(host::kKeyEscape, true)) << c.login;
        EXPECT_FALSE(vel.IsDlg()) << c.login;
        EXPECT_TRUE(quellon::GetShownAlerts().empty()) << "no question over a window the person closed";
        EXPECT_EQ(cancelled, c.cancels) << "the portal's close tells the game it was left";
        EXPECT_FALSE(HandlePublisherOverlayKey(host::kKeyEscape, true)) << "the next back key is the game's";
        host::GetNotificationCenter().RemoveObserver(token);
        // The closed view goes once the loop has left the call that closed it.
        quellon::GetServiceRunLoop().RunOnce();
    }
    QuellonVel::Destory();
}

// An alert over the game, or the portal's close question over the portal: the back key answers it
// with its cancel button, leaving what lies under it as it was, and no key reaches the game while
// it is up; the next back key is for what lies under it.
TEST(PublisherOverlay, TheBackKeyAnswersAnAlertAsItsCancel)
{
    std::string why;
    if (!webview::IsAvailable(why))
        GTEST_SKIP() << why;
    const LoopbackPortal portal;
    for (const bool overPortal : { false, true })
    {
        QuellonVel::Destory();
        quellon::ClearAlerts();
        QuellonVel& vel = QuellonVel::shared();
        int answer = -1;
        if (overPortal)
        {
            vel.setLoginStringwithStr("logged-in");
            vel.ShowWebView();
            ASSERT_TRUE(vel.IsDlg());
            ASSERT_TRUE(vel.GetWebView()->RunCommand({ "liveapp", "web_container_close" }));
        }
        else
            quellon::ShowAlert({ "", "Send?", { "No", "Yes" }, 7, [&answer](int button) { answer = button; } });
        ASSERT_EQ(quellon::GetShownAlerts().size(), 1u) << overPortal;
        EXPECT_TRUE(HandlePublisherOverlayKey('x', true)) << overPortal << ": a key under an alert is the alert's";
        EXPECT_FALSE(HandlePublisherOverlayKey(host::kKeyEscape, false)) << "a release reaches the game";
        EXPECT_EQ(quellon::GetShownAlerts().size(), 1u) << overPortal;
        EXPECT_TRUE(HandlePublisherOverlayKey(host::kKeyEscape, true)) << overPortal;
        EXPECT_TRUE(quellon::GetShownAlerts().empty()) << overPortal;
        if (overPortal)
        {
            EXPECT_TRUE(vel.IsDlg()) << "the close question's cancel keeps the portal";
            EXPECT_TRUE(HandlePublisherOverlayKey(host::kKeyEscape, true)) << "the next back key closes the portal";
            EXPECT_FALSE(vel.IsDlg());
            quellon::GetServiceRunLoop().RunOnce();
        }
        else
        {
            EXPECT_EQ(answer, 0) << "answered with its cancel button";
            EXPECT_FALSE(HandlePublisherOverlayKey(host::kKeyEscape, true)) << "the next back key is the game's";
        }
    }
    QuellonVel::Destory();
}

TEST(PublisherOverlay, TheConsentViewTakesItsTicksAndTheAcceptButton)
{
    ServiceTestEnvironment environment;
    QnProfile& profile = QnProfile::shared();
    profile.makeTermsView(0, 21119, 19);
    // The 480 by 320 phone layout: the tick boxes at (10, 238) and (250, 238), accept about (240, 287.5).
    EXPECT_TRUE(HandlePublisherOverlayTouch(400, 100, true)) << "the game sees nothing of it";
    EXPECT_TRUE(HandlePublisherOverlayTouch(20, 245, true));
    EXPECT_TRUE(HandlePublisherOverlayTouch(260, 245, true));
    EXPECT_TRUE(profile.IsAcceptEnabled());
    ServiceTestEnvironment::UseServer(quellonCircle::kAwcProfileLive, "127.0.0.1:1");
    EXPECT_TRUE(HandlePublisherOverlayTouch(240, 287, true));
    EXPECT_FALSE(profile.IsViewShown());
    EXPECT_EQ(quellon::LoadInt(std::string(quellon::ApplicationInfo::kBundleIdentifier) + "_TermsAccept"), 1);
    EXPECT_FALSE(HandlePublisherOverlayTouch(400, 100, true));
}

#include "PlatformDependent/iPhonePlayer/iPhoneNotifications.h"

TEST(PublisherLaunch, TheOpeningNotificationNamesTheBannerAndItsTarget)
{
    ServiceTestEnvironment environment;
    if (!NewsBannerVel::connectedToNetwork())
        GTEST_SKIP() << "the banners need a network interface, and this machine has none";
    ClearRemoteNotifications();
    const std::string payload = environment.Folder() / "push.json";
    std::ofstream(payload) << R"({"aps": {"alert": "News"}, "qnnews": "7", "TARGETURL": "https://example.org/sale"})";
    std::string error;
    ASSERT_TRUE(ReceiveLaunchRemoteNotification(payload, error)) << error;
    NewsBannerVel::CreateNewsBannerWithGameID("738543935", "1.0.0", 1);
    QuellonPublisherServices services;
    services.CheckLaunchingOption(true);
    EXPECT_EQ(NewsBannerVel::shared()->pushResponseCode, "7");
    EXPECT_EQ(environment.Opened(1), (std::vector<std::string> { "https://example.org/sale" }));
    ClearRemoteNotifications();
    NewsBannerVel::destroy();
}
