#include "PlatformDependent/iPhonePlayer/iPhoneAdvertising.h"
#include "Platform/Host/MainScreen.h"
#include "Platform/Host/NotificationCenter.h"
#include "PlatformDependent/iPhonePlayer/tests/PlayerBundle.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/ScreenManager.h"
#include <fstream>
#include <thread>

namespace
{
    const char* const kTwoBanners = R"({
        "banners": [ { "headline": "Harbour tours", "body": "Sail at dawn" },
                     { "headline": "Blacksmith", "link": "https://example.invalid/forge" } ],
        "interstitials": [ { "headline": "The second act", "body": "Out now", "color": [0.5, 0.1, 0.1] } ] })";

    class AdvertisingTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            m_Player.Open();
            m_Screen = host::GetMainScreen();
        }

        void TearDown() override
        {
            host::SetMainScreen(m_Screen);
            m_Player.Close();
            host::ReloadAdServices();
        }

        void WriteAds(const std::string& text)
        {
            std::ofstream(m_Player.Folder() / "Data/HouseAds.json") << text;
            host::ReloadAdServices();
        }

        // Through the ads' views as the shell hands them window points.
        static bool Tap(float x, float y)
        {
            host::InputEvent event;
            event.touch.identity = 7;
            event.touch.x = x;
            event.touch.y = y;
            event.touch.phase = host::kTouchEventBegan;
            const bool began = host::GetAdServices().HandleInput(event);
            event.touch.phase = host::kTouchEventEnded;
            return host::GetAdServices().HandleInput(event) && began;
        }

        static void TapClose()
        {
            const host::AdFrame close = host::GetAdServices().GetCloseButton();
            ASSERT_TRUE(Tap(close.x + 1, close.y + 1));
        }

        static bool Paused() { return GetPlayerRunState() == kPlayerPaused; }

        PlayerBundle m_Player;
        host::MainScreen m_Screen;
    };
}

TEST_F(AdvertisingTest, WithoutHouseAdsTheWrappersHoldNothingAndAnswerNothing)
{
    for (const char* data : { "", "{ \"banners\": 3 }" })
    {
        if (*data != 0)
            WriteAds(data);
        SCOPED_TRACE(data);
        ASSERT_FALSE(host::GetAdServices().IsAvailable());
        BannerWrapper banner;
        EXPECT_EQ(nullptr, banner.GetView());
        banner.Show();
        banner.SetPosition(Vector2f(10, 20));
        banner.SetCurrentSizeIdentifier(kADSizeIdentifierLandscape);
        banner.SetRequiredSizeIdentifiers({ kADSizeIdentifierPortrait });
        UpdateAdvertising();
        EXPECT_FALSE(banner.IsVisible());
        EXPECT_FALSE(banner.IsLoaded());
        EXPECT_EQ(nullptr, banner.GetError());
        EXPECT_EQ(0, banner.GetPosition().x);
        EXPECT_EQ(kADSizeIdentifierNone, banner.GetCurrentSizeIdentifier());
        EXPECT_TRUE(banner.GetRequiredSizeIdentifiers().empty());
        EXPECT_EQ(0, BannerWrapper::GetSizeFromSizeIdentifier(kADSizeIdentifierPortrait).y);

        InterstitialWrapper ad;
        EXPECT_FALSE(ad.Present());
        EXPECT_FALSE(ad.IsVisible());
        EXPECT_FALSE(Paused());
    }
}

TEST_F(AdvertisingTest, ABannerShownBeforeItsAdComesOnScreenWhenTheAdLoads)
{
    WriteAds(kTwoBanners);
    BannerWrapper first, second;
    first.Show();
    EXPECT_TRUE(first.IsVisible());
    EXPECT_FALSE(first.GetView()->inViewHierarchy) << "not before its first ad";
    EXPECT_FALSE(first.IsLoaded());
    EXPECT_FALSE(host::GetAdServices().HandleInput({})) << "nothing to tap yet";

    UpdateAdvertising();
    EXPECT_TRUE(first.IsLoaded());
    EXPECT_TRUE(first.GetView()->inViewHierarchy);
    EXPECT_EQ(nullptr, first.GetError());
    EXPECT_EQ("Harbour tours", first.GetView()->GetAd()->headline);
    EXPECT_EQ("Blacksmith", second.GetView()->GetAd()->headline) << "each load takes the next house ad";
    EXPECT_FALSE(second.IsVisible()) << "hidden until a script shows it";

    EXPECT_EQ(kADSizeIdentifierPortrait, first.GetCurrentSizeIdentifier());
    first.SetCurrentSizeIdentifier(kADSizeIdentifierLandscape);
    EXPECT_EQ(kADSizeIdentifierLandscape, first.GetCurrentSizeIdentifier());
    EXPECT_EQ(32, first.GetView()->GetFrame().height);
    first.SetCurrentSizeIdentifier(5);
    EXPECT_EQ(kADSizeIdentifierNone, first.GetCurrentSizeIdentifier());
    first.SetRequiredSizeIdentifiers({ kADSizeIdentifierPortrait, 0, kADSizeIdentifierLandscape, 9 });
    EXPECT_EQ((std::vector<int> { kADSizeIdentifierLandscape, kADSizeIdentifierPortrait }),
              first.GetRequiredSizeIdentifiers());
    first.SetPosition(Vector2f(12, 30));
    EXPECT_EQ(12, first.GetPosition().x);
    EXPECT_EQ(30, first.GetPosition().y);
    EXPECT_EQ(480, first.GetView()->GetFrame().width) << "the size stays";
}

TEST_F(AdvertisingTest, AutomaticPlacementLaysTheBannerOutAtOnceAndAfterEachRotation)
{
    WriteAds(kTwoBanners);
    host::SetMainScreen({ 320, 480, 2, false });
    ScreenManager& screen = GetScreenManager();
    screen.SetScreenSize(640, 960);
    screen.SetScreenOrientation(1);
    BannerWrapper banner;
    banner.Show();
    banner.SetAutoPosition(kADPositionBottom);
    EXPECT_EQ(0, banner.GetPosition().x);
    EXPECT_EQ(430, banner.GetPosition().y) << "960 pixels at scale 2, less a 50-point banner";
    EXPECT_TRUE(banner.IsVisible()) << "not visible when no rotation had begun, so not shown, but never hidden";

    host::NotificationCenter& center = host::GetNotificationCenter();
    screen.SetScreenSize(960, 640);
    screen.SetScreenOrientation(3);
    banner.SetAutoSize(true);
    center.Post("kZiruzViewWillRotate");
    EXPECT_FALSE(banner.IsVisible()) << "hidden while the interface turns";
    center.Post("kZiruzViewDidRotate");
    EXPECT_TRUE(banner.IsVisible()) << "visible when the rotation began";
    EXPECT_EQ(kADSizeIdentifierLandscape, banner.GetCurrentSizeIdentifier());
    EXPECT_EQ(320 - 32, banner.GetPosition().y);

    banner.Hide();
    center.Post("kZiruzViewWillRotate");
    center.Post("kZiruzViewDidRotate");
    EXPECT_FALSE(banner.IsVisible());

    banner.SetPosition(Vector2f(5, 100));
    banner.SetAutoPosition(kADPositionTop);
    EXPECT_EQ(StatusBarThickness(3), banner.GetPosition().y);
    banner.SetAutoPosition(kADPositionManual);
    banner.SetPosition(Vector2f(5, 100));
    center.Post("kZiruzViewDidRotate");
    EXPECT_EQ(100, banner.GetPosition().y) << "placed by hand";
}

TEST_F(AdvertisingTest, AFailureIsRecordedUntilTheNextLoad)
{
    WriteAds(R"({ "interstitials": [] })");
    BannerWrapper banner;
    InterstitialWrapper ad;
    UpdateAdvertising();
    ASSERT_NE(nullptr, banner.GetError());
    EXPECT_EQ(host::kAdErrorInventoryUnavailable, banner.GetError()->code);
    EXPECT_EQ("No ad is available", banner.GetError()->description);
    EXPECT_EQ("The application's house ads hold no banner", banner.GetError()->reason);
    ASSERT_NE(nullptr, ad.GetError());
    EXPECT_EQ("The application's house ads hold no interstitial", ad.GetError()->reason);
    EXPECT_FALSE(banner.GetView()->inViewHierarchy);

    banner.GetView()->delegate->BannerViewDidLoadAd(*banner.GetView());
    EXPECT_EQ(nullptr, banner.GetError());
    EXPECT_TRUE(banner.GetView()->inViewHierarchy);
    ad.GetAd()->delegate->InterstitialAdDidLoad(*ad.GetAd());
    EXPECT_EQ(nullptr, ad.GetError());
}

TEST_F(AdvertisingTest, APresentedInterstitialPausesThePlayerUntilItIsClosed)
{
    WriteAds(kTwoBanners);
    InterstitialWrapper ad;
    EXPECT_FALSE(ad.Present()) << "not loaded yet";
    EXPECT_FALSE(Paused());

    UpdateAdvertising();
    ASSERT_TRUE(ad.IsLoaded());
    EXPECT_FALSE(ad.IsVisible());
    EXPECT_TRUE(ad.Present());
    EXPECT_TRUE(Paused());
    EXPECT_TRUE(ad.IsVisible());
    EXPECT_EQ(ad.GetAd(), host::GetAdServices().GetPresentedInterstitial());
    EXPECT_TRUE(host::GetAdServices().CoversWindow());
    EXPECT_TRUE(ad.Present()) << "already presented";
    EXPECT_TRUE(Tap(10, 200)) << "the page takes every tap";

    TapClose();
    EXPECT_FALSE(Paused());
    EXPECT_FALSE(ad.IsLoaded()) << "the framework unloads a closed ad";
    EXPECT_FALSE(ad.IsVisible());
    EXPECT_FALSE(host::GetAdServices().CoversWindow());
    EXPECT_FALSE(ad.Present()) << "scripts make a new one";
}

TEST_F(AdvertisingTest, TappingABannerOpensItsPageAndPausesUnlessItLeaves)
{
    WriteAds(kTwoBanners);
    BannerWrapper page, link;
    UpdateAdvertising();
    page.SetPosition(Vector2f(0, 0));
    link.SetPosition(Vector2f(0, 100));
    EXPECT_FALSE(Tap(10, 10)) << "a hidden banner takes no tap";

    page.Show();
    link.Show();
    ASSERT_TRUE(Tap(10, 10));
    EXPECT_TRUE(page.IsActionInProgress());
    EXPECT_TRUE(Paused());
    EXPECT_EQ(page.GetView(), host::GetAdServices().GetOpenPage());
    TapClose();
    EXPECT_FALSE(page.IsActionInProgress());
    EXPECT_FALSE(Paused());

    ASSERT_TRUE(Tap(10, 110));
    EXPECT_FALSE(link.IsActionInProgress()) << "its link leads out of the application";
    EXPECT_FALSE(Paused());

    ASSERT_TRUE(Tap(10, 10));
    page.CancelAction();
    EXPECT_FALSE(page.IsActionInProgress());
    EXPECT_FALSE(Paused());

    {
        BannerWrapper gone;
        UpdateAdvertising();
        gone.SetPosition(Vector2f(0, 200));
        gone.Show();
        ASSERT_TRUE(Tap(10, 210));
        EXPECT_TRUE(Paused());
    }
    EXPECT_FALSE(Paused()) << "its page went with it";
    EXPECT_FALSE(host::GetAdServices().CoversWindow());
}

TEST_F(AdvertisingTest, RecordsLetGoOffTheMainThreadGoOnItsNextUpdate)
{
    WriteAds(kTwoBanners);
    auto* banner = new BannerWrapper();
    auto* ad = new InterstitialWrapper();
    ASSERT_EQ(1u, host::GetAdServices().GetBanners().size());
    std::thread([&] {
        ReleaseOnMainThread(banner);
        ReleaseOnMainThread(ad);
    }).join();
    EXPECT_EQ(1u, host::GetAdServices().GetBanners().size()) << "not on the finalizer's thread";
    UpdateAdvertising();
    EXPECT_TRUE(host::GetAdServices().GetBanners().empty());
    ReleaseOnMainThread(new BannerWrapper());
    EXPECT_TRUE(host::GetAdServices().GetBanners().empty()) << "on the main thread at once";
}
