#include "Platform/Host/DeviceInfo.h"
#include "Platform/Host/NotificationCenter.h"
#include "services/live/FriendDataManager.h"
#include "services/live/QuellonMessage.h"
#include "services/live/QuellonWebView.h"
#include "services/live/quellonLive.h"
#include "services/tests/RecordingWebPage.h"
#include "services/quellonCircle/InterfaceOrientation.h"
#include "services/tests/ServiceTestEnvironment.h"
#include <gtest/gtest.h>
#include <vector>

namespace
{
    TEST(LivePortalButton, TurnedFromTheUprightKeyWindowInLandscape)
    {
        ServiceTestEnvironment environment;
        struct Case
        {
            int orientation;
            float x, y;
            std::vector<float> frame;
        };
        // On the 320 by 480 key window: type 1 for landscape right, 3 for landscape left, both
        // putting the button 76.5 - 56 points past the place asked along the long side.
        const Case cases[] = { { 3, 360, 0, { 380.5F, 0, 56, 56 } },
                               { 4, 360, 0, { 380.5F, 0, 56, 56 } },
                               { 3, 10, 200, { 30.5F, 200, 56, 56 } },
                               { 1, 10, 200, { 10, 200, 56, 56 } } };
        for (const Case& c : cases)
        {
            quellon::SetInterfaceOrientation(c.orientation);
            QuellonVel::Destory();
            QuellonVel::shared().InitQNVelWithAppType(1, c.x, c.y);
            const QuellonVel::Frame f = QuellonVel::shared().GetButtonFrame();
            EXPECT_EQ((std::vector<float> { f.x, f.y, f.width, f.height }), c.frame) << c.orientation;
        }
        quellon::SetInterfaceOrientation(3);
        QuellonVel::Destory();
    }

    TEST(LiveToast, StaysTwoSecondsAfterTheLastTextAndSlidesOut)
    {
        ServiceTestEnvironment environment;
        quellon::ServiceRunLoop& loop = quellon::GetServiceRunLoop();
        QuellonMessage toast(240, "Icon");
        toast.showMessage("Welcome, hero");
        EXPECT_TRUE(toast.isMessageOn());
        EXPECT_NEAR(toast.GetFrame().y, -65, 2) << "slides in from above";
        loop.AdvanceClock(1.0);
        loop.RunOnce();
        EXPECT_EQ(toast.GetFrame().y, 0);
        toast.showMessage("Second");
        loop.AdvanceClock(1.5);
        loop.RunOnce();
        EXPECT_TRUE(toast.isMessageOn()) << "a new text restarts the two seconds";
        EXPECT_EQ(toast.GetText(), "Second");
        loop.AdvanceClock(0.6);
        loop.RunOnce();
        EXPECT_TRUE(toast.isMessageOn()) << "on during the slide-out";
        loop.AdvanceClock(0.31);
        loop.RunOnce();
        EXPECT_FALSE(toast.isMessageOn());
        EXPECT_NEAR(toast.GetFrame().y, -65, 0.01);
        EXPECT_EQ(toast.GetFrame().x, 240 - 157.5f);
    }

    TEST(LiveFriends, MobileNumbersOfTheAddressBookGoOutOnceAndAreConfirmed)
    {
        ServiceTestEnvironment environment;
        host::CreateParentFolders(FriendDataManager::AddressBookPath());
        std::ofstream(FriendDataManager::AddressBookPath())
            << "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ana\r\nTEL;TYPE=CELL:010-1234-5678\r\nTEL;TYPE=HOME:02-555-0100\r\n"
               "END:VCARD\r\nBEGIN:VCARD\r\nFN:Bo\r\nTEL;TYPE=IPHONE:+82 (10) 9999-0000\r\nTEL;TYPE=WORK:1-800\r\n"
               "TEL;type=cell:010-1234-5678\r\nEND:VCARD\r\n";
        FriendDataManager friends;
        EXPECT_EQ(friends.checkAndUpdatePhoneBook(), "01012345678|+82 (10) 99990000");
        EXPECT_EQ(friends.checkAndUpdatePhoneBook(), "01012345678|+82 (10) 99990000") << "nothing added twice";
        EXPECT_EQ(friends.getPhonebookStringOnly(), "01012345678|+82 (10) 99990000|01012345678");
        friends.ProecssedSucess();
        EXPECT_EQ(friends.checkAndUpdatePhoneBook(), "");
        // The lists outlive the manager.
        FriendDataManager later;
        EXPECT_EQ(later.GetConfirmed(), (std::vector<std::string> { "01012345678", "+82 (10) 99990000" }));
        EXPECT_TRUE(later.GetPending().empty());
        // The pending numbers ride in the long phone string, field 9.
        std::ofstream(FriendDataManager::AddressBookPath(), std::ios::app) << "TEL;TYPE=CELL:010-7777-8888\r\n";
        QuellonVel::Destory();
        EXPECT_NE(QuellonVel::shared().LongPhoneString().find("||01077778888||"), std::string::npos);
        QuellonVel::Destory();
    }

    TEST(LivePortal, WithoutAWebViewNothingShowsAndTabsRunTheirPageCalls)
    {
        if (host::GetInternetReachability() == host::kNotReachable)
            GTEST_SKIP() << "the portal needs a network interface, and this machine has none";
        ServiceTestEnvironment environment;
        QuellonVel::Destory();
        SetLiveWebPageFactory(nullptr);
        QuellonVel::shared().ShowWebView();
        EXPECT_FALSE(QuellonVel::shared().IsDlg());
        EXPECT_FALSE(QuellonVel::shared().isActivity()) << "nothing waits for a page that cannot load";
        RecordingWebPage* page = nullptr;
        SetLiveWebPageFactory([&page]() -> std::unique_ptr<LiveWebPage> {
            auto made = std::make_unique<RecordingWebPage>();
            page = made.get();
            return made;
        });
        QuellonVel::shared().setLoginString("hero", "pw", "abcdef", "/main");
        QuellonVel::shared().ShowWebView();
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(QuellonVel::shared().IsLiveDlg());
        QuellonWebView& view = *QuellonVel::shared().GetWebView();
        EXPECT_EQ(view.GetSelectedTab(), 1);
        QuellonVel::shared().hideActivity();
        view.ClickTab(1);
        view.ClickTab(3);
        EXPECT_EQ(page->calls.back(), "SCRIPT web_location(3)");
        EXPECT_EQ(view.GetSelectedTab(), 3);
        QuellonVel::shared().showActivity();
        view.ClickTab(2);
        EXPECT_EQ(view.GetSelectedTab(), 3) << "nothing while a page loads";
        QuellonVel::Destory();
        SetLiveWebPageFactory(nullptr);
    }
}

namespace
{
    std::vector<float> Values(const QuellonVel::Frame& f) { return { f.x, f.y, f.width, f.height }; }

    TEST(LivePortalGeometry, ViewFramesFollowTheStatusBarsOrientation)
    {
        struct Case
        {
            int orientation;
            QuellonVel::Frame view;
            std::vector<float> frame, centre;
        };
        const Case cases[] = {
            { 1, { 0, 0, 320, 480 }, { 0, 0, 320, 480 }, { 160, 240 } },
            { 1, { 10, 20, 480, 320 }, { 0, 0, 320, 480 }, { 160, 240 } },
            { 2, { 0, 0, 480, 320 }, { 0, 0, 320, 480 }, { 160, 240 } },
            { 3, { 0, 0, 320, 480 }, { 0, 0, 480, 320 }, { 240, 160 } },
            { 4, { 5, 5, 768, 1024 }, { 0, 0, 1024, 768 }, { 512, 384 } },
        };
        for (const Case& c : cases)
        {
            quellon::SetInterfaceOrientation(c.orientation);
            EXPECT_EQ(Values(QuellonVel::getViewFrame(&c.view)), c.frame) << c.orientation;
            const QuellonVel::Point centre = QuellonVel::getCenterPos(&c.view);
            EXPECT_EQ((std::vector<float> { centre.x, centre.y }), c.centre) << c.orientation;
        }
        EXPECT_EQ(Values(QuellonVel::getViewFrame(nullptr)), (std::vector<float> { 0, 0, 0, 0 }));
        EXPECT_EQ(QuellonVel::getCenterPos(nullptr).x, 0);
        quellon::SetInterfaceOrientation(3);
    }

    TEST(LivePortalGeometry, ThePageIsPlacedOnOpeningAndAgainAfterTheViewTurned)
    {
        if (host::GetInternetReachability() == host::kNotReachable)
            GTEST_SKIP() << "the portal needs a network interface, and this machine has none";
        ServiceTestEnvironment environment;
        RecordingWebPage* page = nullptr;
        SetLiveWebPageFactory([&page]() -> std::unique_ptr<LiveWebPage> {
            auto made = std::make_unique<RecordingWebPage>();
            page = made.get();
            return made;
        });
        const auto turn = [](int orientation) {
            quellon::SetInterfaceOrientation(orientation);
            host::GetNotificationCenter().Post(quellon::kViewDidRotate);
        };
        QuellonVel::Destory();
        quellon::SetInterfaceOrientation(3);
        QuellonVel& vel = QuellonVel::shared();
        // The login dialog, 290 by 170, in the middle of the 480 by 320 interface.
        vel.ShowWebView();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(Values(vel.GetWebView()->GetViewFrame()), (std::vector<float> { 0, 0, 480, 320 }));
        EXPECT_EQ(page->frame, (std::vector<float> { 95, 75, 290, 170 }));
        EXPECT_EQ(vel.getrotation(), 3) << "the orientation it opened in";
        turn(1);
        EXPECT_EQ(Values(vel.GetWebView()->GetViewFrame()), (std::vector<float> { 0, 0, 320, 480 }));
        EXPECT_EQ(page->frame, (std::vector<float> { 15, 155, 290, 170 }));
        // The explicit login keeps the open view and frames it again.
        quellon::SetInterfaceOrientation(4);
        QuellonWebView* open = vel.GetWebView();
        vel.requestLogin();
        EXPECT_EQ(vel.GetWebView(), open);
        EXPECT_EQ(page->frame, (std::vector<float> { 95, 75, 290, 170 }));
        // The full portal above its tab bar: at the top of a portrait view; across the middle in
        // landscape, shortened so that the bar beneath it stays on the screen.
        vel.setLoginString("hero", "pw", "abcdef", "/main");
        turn(1);
        vel.ShowWebView();
        EXPECT_EQ(page->frame, (std::vector<float> { 0, 0, 320, 422 }));
        turn(3);
        EXPECT_EQ(page->frame, (std::vector<float> { 80, 0, 320, 271 }));
        // Closed, a turn frames nothing; a controller made anew hears the turns again.
        vel.logoutAndCloseLive();
        turn(1);
        QuellonVel::Destory();
        turn(3);
        SetLiveWebPageFactory(nullptr);
    }

    // The pictures around the page and the tabs' places, which the player draws and taps alike.
    TEST(LivePortalGeometry, TheLoginBackgroundAndTheTabBarLieAroundThePage)
    {
        if (host::GetInternetReachability() == host::kNotReachable)
            GTEST_SKIP() << "the portal needs a network interface, and this machine has none";
        ServiceTestEnvironment environment;
        SetLiveWebPageFactory([]() -> std::unique_ptr<LiveWebPage> { return std::make_unique<RecordingWebPage>(); });
        struct Case
        {
            int orientation;
            bool loggedIn;
            std::vector<float> page, base, close, bar, tab4;
        };
        const Case cases[] = {
            // The login dialog's background, 315 by 195, 3 points right of and below the page's centre;
            // its close control, 24 points, centred on the background's upper right corner.
            { 3,
              false,
              { 95, 75, 290, 170 },
              { 85.5F, 65.5F, 315, 195 },
              { 388.5F, 53.5F, 24, 24 },
              { 0, 0, 0, 0 },
              { 0, 0, 0, 0 } },
            { 1,
              false,
              { 15, 155, 290, 170 },
              { 5.5F, 145.5F, 315, 195 },
              { 308.5F, 133.5F, 24, 24 },
              { 0, 0, 0, 0 },
              { 0, 0, 0, 0 } },
            // The full portal: its bar right beneath the page, the fourth tab at its right end; no close
            // control, as its page's own button asks first.
            { 1, true, { 0, 0, 320, 422 }, { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, { 0, 422, 320, 49 }, { 240, 422, 80, 49 } },
            { 3,
              true,
              { 80, 0, 320, 271 },
              { 0, 0, 0, 0 },
              { 0, 0, 0, 0 },
              { 80, 271, 320, 49 },
              { 320, 271, 80, 49 } },
        };
        for (const Case& c : cases)
        {
            QuellonVel::Destory();
            quellon::SetInterfaceOrientation(c.orientation);
            QuellonVel& vel = QuellonVel::shared();
            vel.setLoginString("hero", "pw", c.loggedIn ? "abcdef" : "", "/main");
            vel.ShowWebView();
            ASSERT_NE(vel.GetWebView(), nullptr);
            const QuellonWebView& view = *vel.GetWebView();
            const std::string where = std::to_string(c.orientation) + (c.loggedIn ? " logged in" : " logged out");
            EXPECT_EQ(Values(view.GetPageFrame()), c.page) << where;
            EXPECT_EQ(Values(view.GetLoginBaseFrame()), c.base) << where;
            EXPECT_EQ(Values(view.GetLoginCloseFrame()), c.close) << where;
            EXPECT_EQ(Values(view.GetTabBarFrame()), c.bar) << where;
            EXPECT_EQ(Values(view.GetTabFrame(4)), c.tab4) << where;
        }
        // Taps on the landscape bar: each tab's own quarter, nothing beside the bar or on the page.
        const QuellonWebView& view = *QuellonVel::shared().GetWebView();
        struct Tap
        {
            float x, y;
            int tab;
        };
        const Tap taps[] = { { 80, 271, 1 },    { 159.9F, 319, 1 }, { 160, 290, 2 },    { 399.9F, 300, 4 },
                             { 79.9F, 290, 0 }, { 400, 290, 0 },    { 200, 270.9F, 0 }, { 200, 320, 0 } };
        for (const Tap& tap : taps)
            EXPECT_EQ(view.TabAt(tap.x, tap.y), tap.tab) << tap.x << ", " << tap.y;
        QuellonVel::Destory();
        SetLiveWebPageFactory(nullptr);
        quellon::SetInterfaceOrientation(3);
    }
}
