#include "Platform/Host/NotificationCenter.h"
#include "Platform/WebView/OffscreenWebView.h"
#include "services/live/WebKitLivePage.h"
#include "services/live/quellonLive.h"
#include "services/tests/ServiceTestEnvironment.h"
#include <filesystem>
#include <gtest/gtest.h>

namespace
{
    // The portal's pages in WebKitGTK under Xvfb, from the loopback portal.
    class LivePortalTest : public testing::Test
    {
    protected:
        ServiceTestEnvironment environment;
        LocalHttpServer server { PublisherServerScript(), { "http", environment.Folder().Path() } };
        std::vector<std::string> posted;

        void SetUp() override
        {
            std::string why;
            if (!webview::IsAvailable(why))
                GTEST_SKIP() << why;
            InstallWebKitLivePages();
            QuellonVel::Destory();
            ServiceTestEnvironment::UseServer(quellonCircle::kPortal, Portal());
            std::filesystem::create_directories(environment.Folder() / "site/main");
            for (const char* name :
                 { "QuellonLiveWillShow", "QuellonLiveWillHide", "live_event_login_sucess", "live_event_login_cancel" })
                host::GetNotificationCenter().AddObserver(name, [this, name] { posted.push_back(name); });
        }
        void TearDown() override
        {
            QuellonVel::Destory();
            for (const char* name :
                 { "QuellonLiveWillShow", "QuellonLiveWillHide", "live_event_login_sucess", "live_event_login_cancel" })
                host::GetNotificationCenter().RemoveObservers(name);
            SetLiveWebPageFactory(nullptr);
        }

        std::string Portal() const { return "http://127.0.0.1:" + std::to_string(server.Port()); }
        void Page(const std::string& path, const std::string& script) const
        {
            std::ofstream(environment.Folder() / ("site/" + path))
                << "<html><body style='background:#2040c0'><script>" << script << "</script></body></html>";
        }
        static bool Wait(const std::function<bool()>& done) { return quellon::GetServiceRunLoop().RunUntil(done, 20); }
    };

    TEST_F(LivePortalTest, PageLogsInSwitchesToThePortalAndClosesThroughItsCommands)
    {
        Page("login", "location.href = 'liveapp:web_container:/main/home:LOGIN-STRING:hero:secret';");
        Page("main/home", "setTimeout(function() { location.href = 'liveapp:web_container_close'; }, 50);");
        QuellonVel& vel = QuellonVel::shared();
        vel.ShowWebView();
        ASSERT_TRUE(vel.IsDlg());
        EXPECT_FALSE(vel.IsLiveDlg());
        // The login page asked for the full portal: it opens with the stored login.
        ASSERT_TRUE(Wait([&] { return vel.IsLiveDlg(); }));
        EXPECT_EQ(vel.getLoginId().value_or(""), "hero");
        EXPECT_EQ(vel.getLoginPw().value_or(""), "secret");
        EXPECT_EQ(vel.getLoginString(), "LOGIN-STRING");
        EXPECT_TRUE(vel.isLogined());
        ASSERT_TRUE(Wait([&] { return !quellon::GetShownAlerts().empty(); }));
        EXPECT_EQ(quellon::GetShownAlerts()[0].tag, 30010);
        ASSERT_TRUE(quellon::AnswerAlert(30010, 1));
        ASSERT_TRUE(Wait([&] { return GetLivePageCount() == 0; }));
        EXPECT_FALSE(vel.IsDlg());
        EXPECT_EQ(posted,
                  (std::vector<std::string> { "QuellonLiveWillShow", "QuellonLiveWillHide", "live_event_login_sucess",
                                              "QuellonLiveWillHide", "live_event_login_cancel" }));
        // The portal got the long phone string and the login string by POST.
        const std::string requests = ServiceTestEnvironment::ReadFile(environment.Folder() / "requests.log");
        EXPECT_NE(requests.find("\"method\": \"GET\", \"path\": \"/login?phone_string="), std::string::npos)
            << requests;
        EXPECT_NE(requests.find("live_login_str=LOGIN-STRING"), std::string::npos) << requests;
    }

    TEST_F(LivePortalTest, CommandsFromOutsideThePortalAreRefused)
    {
        // The page of another origin, reached from the portal's login page.
        LocalHttpServer other { PublisherServerScript(), { "http", environment.Folder().Path() } };
        const std::string outside = "http://127.0.0.1:" + std::to_string(other.Port()) + "/elsewhere";
        Page("elsewhere", "location.href = 'liveapp:web_change_str:HIJACKED';");
        Page("login", "location.href = '" + outside + "';");
        QuellonVel& vel = QuellonVel::shared();
        vel.setLoginStringwithStr("");
        vel.ShowWebView();
        // The outside link goes to the system browser, never into the portal's view.
        const std::vector<std::string> opened = environment.Opened(1, 20);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0], outside);
        quellon::GetServiceRunLoop().RunUntil([] { return false; }, 0.3);
        EXPECT_EQ(vel.getLoginString(), "");
        // Nor may a page of another origin shown in it command the game, though its closing is heard.
        QuellonWebView* view = vel.GetWebView();
        ASSERT_NE(view, nullptr);
        Page("local.html", "location.href = 'liveapp:web_change_str:HIJACKED';"
                           "setTimeout(function() { location.href = 'file:///liveapp:web_container_close'; }, 300);");
        view->GetPage()->LoadFile(environment.Folder() / "site/local.html");
        ASSERT_TRUE(Wait([] { return !quellon::GetShownAlerts().empty(); }));
        EXPECT_EQ(quellon::GetShownAlerts()[0].tag, 30010);
        EXPECT_EQ(vel.getLoginString(), "");
    }

    TEST_F(LivePortalTest, PageCommandsReadTheirParts)
    {
        QuellonWebView view;
        const std::pair<std::vector<std::string>, bool> cases[] = {
            { { "liveapp", "login_container_close" }, true },
            { { "liveapp", "login_container_close", "x" }, false },
            { { "liveapp", "web_change_str", "first", "second" }, true },
            { { "liveapp", "web_register", "id", "pw" }, false },
            { { "liveapp", "changeLiveWebView", "a", "b", "c" }, false },
            { { "liveapp", "no_such_command", "x" }, false },
        };
        for (const auto& [parts, run] : cases)
            EXPECT_EQ(view.RunCommand(parts), run) << parts[1] << " " << parts.size();
        EXPECT_EQ(QuellonVel::shared().getLoginString(), "first");
        view.buttonChangeClick(0);
        EXPECT_EQ(view.GetSelectedTab(), 0);
    }

    TEST_F(LivePortalTest, TypingGoesToThePageTappedLastWhileItShows)
    {
        // The login page's field, in its top left corner; its form tells the game what it holds.
        std::ofstream(environment.Folder() / "site/login")
            << "<html><body style='margin:0'><form id='f'><input id='name' style='position:absolute;left:0;top:0;"
               "width:200px;height:40px'></form><script>document.getElementById('f').onsubmit = function(e) {"
               "e.preventDefault(); var v = document.getElementById('name').value;"
               "location.href = 'liveapp:web_change_str:' + (v === \"it's\\\\ok\" ? 'TYPED' : "
               "'WRONG-' + encodeURIComponent(v)); };</script></body></html>";
        QuellonVel& vel = QuellonVel::shared();
        vel.setLoginStringwithStr("");
        vel.ShowWebView();
        ASSERT_TRUE(Wait([&] { return !vel.isActivity(); }));
        ASSERT_EQ(GetLivePageCount(), 1u);
        EXPECT_FALSE(TypeIntoLivePage("x")) << "no page was tapped";
        TapLivePage(0, 10, 10);
        EXPECT_TRUE(LivePageTakesTyping());
        EXPECT_TRUE(TypeIntoLivePage("it's\\okk"));
        EXPECT_TRUE(PressLivePageKey(webview::OffscreenWebView::kDeleteBackward));
        EXPECT_TRUE(PressLivePageKey(webview::OffscreenWebView::kReturn));
        ASSERT_TRUE(Wait([&] { return !vel.getLoginString().empty(); })) << "the form was not sent";
        EXPECT_EQ(vel.getLoginString(), "TYPED");
        // A tap beside the pages, or a page hidden, takes the typing away.
        BlurLivePages();
        EXPECT_FALSE(TypeIntoLivePage("x"));
        TapLivePage(0, 10, 10);
        vel.GetWebView()->GetPage()->SetHidden(true);
        EXPECT_FALSE(LivePageTakesTyping());
    }

    TEST_F(LivePortalTest, APagesConfirmIsThePlayersAlertAnsweredWhileThePlayerRunsOn)
    {
        Page("login",
             "var yes = confirm('Leave?'); location.href = 'liveapp:web_change_str:' + (yes ? 'LEFT' : 'STAYED');");
        QuellonVel& vel = QuellonVel::shared();
        vel.setLoginStringwithStr("");
        vel.ShowWebView();
        ASSERT_TRUE(Wait([] { return !quellon::GetShownAlerts().empty(); }));
        const quellon::ServiceAlert& alert = quellon::GetShownAlerts()[0];
        EXPECT_EQ(alert.tag, 30009);
        EXPECT_EQ(alert.message, "Leave?");
        // The services' loop runs on while the page waits for its answer.
        int ran = 0;
        quellon::GetServiceRunLoop().PerformAfterDelay(0, "", [&ran] { ++ran; });
        quellon::GetServiceRunLoop().RunUntil([] { return false; }, 0.2);
        EXPECT_EQ(ran, 1);
        EXPECT_EQ(vel.getLoginString(), "");
        ASSERT_TRUE(quellon::AnswerAlert(30009, 1));
        ASSERT_TRUE(Wait([&] { return !vel.getLoginString().empty(); }));
        EXPECT_EQ(vel.getLoginString(), "LEFT");
        // Asked again and closed before the answer: the question goes with the portal.
        vel.GetWebView()->GetPage()->Load(Portal() + "/login", nullptr);
        ASSERT_TRUE(Wait([] { return !quellon::GetShownAlerts().empty(); }));
        QuellonVel::Destory();
        EXPECT_TRUE(quellon::GetShownAlerts().empty());
    }
}
