/*
 * Checks that the ad framework copes with a banner that its delegate removes in the middle of a
 * tap. The test loads one house ad, lets a tick deliver it to the banner, then sends a touch down
 * and up and looks at what the tap left behind.
 */
#include "Platform/Host/AdServices.h"
#include "Runtime/TestSupport/TemporaryFolder.h"
#include <fstream>
#include <gtest/gtest.h>

namespace
{
    // A delegate whose answer to a tap removes its banner, as scripts do that destroy it on the pause
    // the answer begins.
    class RemovingDelegate : public host::AdBannerDelegate
    {
    public:
        explicit RemovingDelegate(host::AdServices& services) : m_Services(services) {}
        void BannerViewDidLoadAd(host::AdBannerView& banner) override { banner.inViewHierarchy = true; }
        void BannerViewDidFailToReceiveAd(host::AdBannerView&, const host::AdFailure&) override {}
        bool BannerViewActionShouldBegin(host::AdBannerView& banner, bool) override
        {
            // Runs while HandleInput is still dealing with the tap; the true that follows allows
            // the action, so the framework goes on with a banner it no longer lists.
            m_Services.RemoveBanner(banner);
            return true;
        }
        void BannerViewActionDidFinish(host::AdBannerView&) override {}

    private:
        host::AdServices& m_Services;
    };

    TEST(AdServices, ABannerItsDelegateRemovedOnATapOpensNoPage)
    {
        TemporaryFolder folder;
        std::ofstream(folder / "HouseAds.json") << R"({ "banners": [ { "headline": "Harbour tours" } ] })";
        // The ads' views find their ads in the process's framework.
        host::AdServices& services = host::GetAdServices();
        std::string error;
        ASSERT_TRUE(services.Load(folder / "HouseAds.json", error)) << error;
        host::AdBannerView banner;
        RemovingDelegate delegate(services);
        banner.delegate = &delegate;
        services.AddBanner(banner);
        // The ad reaches the banner here, before any touch is sent.
        services.Tick();
        ASSERT_TRUE(banner.IsBannerLoaded());
        host::InputEvent tap;
        tap.touch.identity = 3;
        tap.touch.x = tap.touch.y = 10;
        EXPECT_TRUE(services.HandleInput(tap));
        // The same touch, with identity and position unchanged, now ends, which completes the tap.
        tap.touch.phase = host::kTouchEventEnded;
        EXPECT_TRUE(services.HandleInput(tap));
        EXPECT_TRUE(services.GetBanners().empty());
        EXPECT_FALSE(banner.IsBannerViewActionInProgress()) << "the removed banner was written to";
        EXPECT_FALSE(services.CoversWindow());
        // The services belong to the whole process and outlive this test's folder and banner.
        host::ReloadAdServices();
    }
}
