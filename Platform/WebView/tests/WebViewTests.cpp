/*
 * Drives OffscreenWebView through pages that a local HTTP server hands out from a temporary
 * folder, and checks what comes back through the handlers, the address and the picture. Nothing
 * arrives by itself: each test writes its page, calls Load and then pumps until a handler has
 * noted the expected event or the time is up. Pages report their results by navigating to a
 * "liveapp:" address, which the fixture's shouldNavigate records and refuses. Where no view can be
 * made, the tests are skipped rather than failed.
 */
#include "Platform/WebView/OffscreenWebView.h"
#include "Runtime/TestSupport/LocalHttpServer.h"
#include "Runtime/TestSupport/TemporaryFolder.h"
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace
{
    // Pumps at least once unless done already holds, sleeping 2 ms between rounds. The condition
    // is asked once more after the deadline, so an event delivered by the last Pump still counts.
    // A condition that stays false simply runs the loop for the given time.
    bool PumpUntil(const std::function<bool()>& done, double seconds = 20)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < end)
        {
            webview::OffscreenWebView::Pump();
            usleep(2000);
        }
        return done();
    }

    void NoteSignal(int) {}

    // First of the file, as the web views' library sets its signals up once, with the first view:
    // a handler the program holds for SIGUSR1 is still its own once a page has run its script.
    TEST(WebViewSignals, TheProgramsOwnSignalHandlerStaysItsOwn)
    {
        std::string why;
        if (!webview::IsAvailable(why))
            GTEST_SKIP() << why;
        struct sigaction own = {}, saved = {}, after = {};
        own.sa_handler = &NoteSignal;
        sigemptyset(&own.sa_mask);
        // The handler goes in before the view is made, so a change made by Create or by the
        // running page shows up in the later query. The previous action is kept in saved and put
        // back at the end, as signal actions belong to the whole process.
        ASSERT_EQ(sigaction(SIGUSR1, &own, &saved), 0);
        TemporaryFolder files;
        LocalHttpServer server { ZIRUZ_PUBLISHER_TEST_SERVERS, { "http", files.Path() } };
        std::filesystem::create_directories(files / "files");
        std::ofstream(files / "files/script.html")
            << "<html><body><script>document.title = 'ran';</script></body></html>";
        int finished = 0;
        webview::Handlers handlers;
        handlers.finished = [&finished] { ++finished; };
        std::unique_ptr<webview::OffscreenWebView> view = webview::OffscreenWebView::Create(320, 240, handlers, why);
        ASSERT_TRUE(view) << why;
        view->Load(server.Url("/files/script.html"));
        EXPECT_TRUE(PumpUntil([&] { return finished > 0; }));
        // With a null new action, sigaction only reads the current one.
        ASSERT_EQ(sigaction(SIGUSR1, nullptr, &after), 0);
        EXPECT_EQ(after.sa_handler, &NoteSignal) << "the web views' library took SIGUSR1";
        sigaction(SIGUSR1, &saved, nullptr);
    }

    // The view is declared last and so destroyed first: its handlers capture this and write to the
    // members above, which must still exist while it goes away.
    class WebViewTest : public testing::Test
    {
    protected:
        TemporaryFolder files;
        LocalHttpServer server { ZIRUZ_PUBLISHER_TEST_SERVERS, { "http", files.Path() } };
        std::vector<std::string> asked;
        std::vector<std::string> alerts;
        int finished = 0;
        std::vector<webview::Handlers::Answer> later;
        std::unique_ptr<webview::OffscreenWebView> view;

        void SetUp() override
        {
            std::string why;
            if (!webview::IsAvailable(why))
                GTEST_SKIP() << why;
            webview::Handlers handlers;
            // Notes the address before answering, so refused navigations are seen too. rfind with
            // position 0 is a prefix test: "liveapp:x" gives 0 and is refused, while an http
            // address gives npos and is let through.
            handlers.shouldNavigate = [this](const std::string& address) {
                asked.push_back(address);
                return address.rfind("liveapp:", 0) != 0;
            };
            handlers.finished = [this] { ++finished; };
            handlers.alert = [this](const std::string& message) { alerts.push_back(message); };
            // The message picks the answer: "yes?" accepts at once, "later?" keeps the callback
            // for the test to call, and other text refuses at once.
            handlers.confirm = [this](const std::string& message, webview::Handlers::Answer answer) {
                if (message == "later?")
                    later.push_back(std::move(answer));
                else
                    answer(message == "yes?");
            };
            view = webview::OffscreenWebView::Create(320, 240, handlers, why);
            ASSERT_TRUE(view) << why;
        }
    };

    TEST_F(WebViewTest, PageIsDrawnAndItsCommandsAndPanelsReachTheOwner)
    {
        std::filesystem::create_directories(files / "files");
        std::ofstream(files / "files/page.html")
            << "<html><body style='margin:0;background:#ff0000'><script>"
               "alert('hello'); document.title = confirm('yes?') ? 'confirmed' : 'refused';"
               "location.href = 'liveapp:web_change_str:' + document.title;</script></body></html>";
        view->Load(server.Url("/files/page.html"));
        // The page's own http address may be recorded first, so the wait looks at the newest
        // entry.
        ASSERT_TRUE(PumpUntil([&] { return !asked.empty() && asked.back().rfind("liveapp:", 0) == 0; }));
        EXPECT_EQ(asked.back(), "liveapp:web_change_str:confirmed");
        EXPECT_EQ(alerts, (std::vector<std::string> { "hello" }));
        // The refused command leaves the page where it was.
        EXPECT_EQ(view->GetAddress(), server.Url("/files/page.html"));
        webview::Picture picture;
        ASSERT_TRUE(view->TakeSnapshot(picture));
        ASSERT_EQ(picture.width, 320);
        ASSERT_EQ(picture.height, 240);
        // Row 120, column 160 of a 320-wide picture is pixel 38560, at byte 154240 with four bytes
        // each. The bounds leave room around the pure red 255, 0, 0.
        const uint8_t* middle = &picture.pixels[(120 * 320 + 160) * 4];
        EXPECT_GT(middle[0], 200);
        EXPECT_LT(middle[1], 60);
        EXPECT_LT(middle[2], 60);
    }

    TEST_F(WebViewTest, APageWaitsForAConfirmAnsweredLaterAndOnlyTheFirstAnswerCounts)
    {
        std::filesystem::create_directories(files / "files");
        std::ofstream(files / "files/ask.html")
            << "<html><body><script>var answer = confirm('later?');"
               "location.href = 'liveapp:web_change_str:' + (answer ? 'yes' : 'no');</script></body></html>";
        view->Load(server.Url("/files/ask.html"));
        ASSERT_TRUE(PumpUntil([&] { return !later.empty(); }));
        // The owner's loop runs on while the page waits.
        PumpUntil([] { return false; }, 0.2);
        EXPECT_TRUE(asked.empty() || asked.back().rfind("liveapp:", 0) != 0) << asked.back();
        later[0](true);
        later[0](false);
        ASSERT_TRUE(PumpUntil([&] { return !asked.empty() && asked.back().rfind("liveapp:", 0) == 0; }));
        EXPECT_EQ(asked.back(), "liveapp:web_change_str:yes");
        // A view destroyed first answers no for its page, and a late answer then does nothing.
        asked.clear();
        // Without this the next wait would end at once on the answer kept from the first load.
        later.clear();
        view->Load(server.Url("/files/ask.html"));
        ASSERT_TRUE(PumpUntil([&] { return !later.empty(); }));
        view.reset();
        // The callback held here outlives the view. No expectation follows: the step passes if the
        // call returns normally.
        later[0](true);
    }
}
