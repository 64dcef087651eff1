/*
 * Runs the banner service end to end against a local HTTP server, and checks its records, number
 * parsing and pop-up layout on their own. The fixture points the two service addresses at that
 * server; a test writes the replies as files, starts the manager, runs the loop until no request
 * is pending, then inspects slots, stored defaults and the request log. The manager, the defaults,
 * the image queue and the interface orientation are shared by the whole process, so tests restart
 * or reset what they use. Time moves by advancing the run loop's clock, not by sleeping.
 */
#include "Platform/Host/NotificationCenter.h"
#include "Platform/Host/UserDefaults.h"
#include "services/newsbanner/NewsBannerStore.h"
#include "services/newsbanner/NewsBannerUrlConnection.h"
#include "services/newsbanner/NewsBannerVel.h"
#include "services/quellonCircle/InterfaceOrientation.h"
#include "services/quellonCircle/PublisherStore.h"
#include "services/quellonCircle/quellonCircle.h"
#include "services/tests/ServiceTestEnvironment.h"
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
    using nlohmann::json;

    // Only the eight signature bytes are real PNG; the text after them could not be decoded. That
    // is enough for the image queue, which accepts this body and refuses an HTML page.
    const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + "picture";

    // Every value is a text, numbers included, because the record reader stops at a number where
    // it wants a text. Port 9 on the local machine is merely an address to compare, as the click
    // only has to be opened.
    json Banner(const std::string& id, const std::string& priority, const std::string& volume, const std::string& url,
                const std::string& push = "0", const std::string& log = "http://127.0.0.1:9/click")
    {
        return { { "BANNER_ID", id }, { "PUSH_RESPONSE_CD", push }, { "LOG_URL", log },
                 { "URL", url },      { "PRIORITY", priority },     { "DISPLAY_VOLUME", volume } };
    }

    class NewsBannerTest : public testing::Test
    {
    protected:
        // The order of these two members matters: the server is built from the environment's
        // folder, and members are destroyed in reverse, so the server goes before the folder does.
        ServiceTestEnvironment environment;
        LocalHttpServer server { PublisherServerScript(), { "http", environment.Folder().Path() } };

        void SetUp() override
        {
            // A skip here leaves out the test body, but TearDown still runs, so it must cope with
            // a manager that was never created.
            if (!NewsBannerVel::connectedToNetwork())
                GTEST_SKIP() << "the banners need a network interface, and this machine has none";
            news::SetImageFolder(environment.Folder() / "images");
            std::filesystem::create_directories(environment.Folder() / "files");
            const std::string base = "http://127.0.0.1:" + std::to_string(server.Port());
            ServiceTestEnvironment::UseServer(quellonCircle::kBannerInit, base + "/banner/init");
            ServiceTestEnvironment::UseServer(quellonCircle::kBannerData, base + "/banner/data");
            WriteFile("files/501.png", kPng);
            WriteFile("files/502.png", kPng);
        }
        void TearDown() override
        {
            // The manager outlives a test unless it is destroyed here, and would carry its slots
            // and banners into the next one.
            NewsBannerVel::destroy();
            news::SetImageFolder("");
        }

        std::string Url(const std::string& path) const
        {
            return "http://127.0.0.1:" + std::to_string(server.Port()) + path;
        }
        void WriteFile(const std::string& name, const std::string& text) const
        {
            // The stream is a temporary, so the file is flushed and closed at the end of this
            // statement, before the server can be asked for it.
            std::ofstream(environment.Folder() / name, std::ios::binary) << text;
        }
        void ServeInit(const json& reply) const { WriteFile("init.json", reply.dump()); }
        // The two slots differ on purpose. The strip gives most of its numbers as texts and the
        // web slot as numbers, so both forms are read. The strip lists 502 before 501 although 501
        // has the lower priority number, which tells document order from display order. Slot 9999
        // is in the document but is not registered by Start, so its banners must not show up in
        // requests or reports.
        json Document() const
        {
            json strip = { { "AUTO_ROLLING", 5 },
                           { "REDISPLAY_RATE", "0" },
                           { "BANNER_TYPE", "2" },
                           { "LAST_UPDATE", "1700" },
                           { "BANNERS",
                             { Banner("502", "2", "3", Url("/files/502.png")),
                               Banner("501", "1", "3", Url("/files/501.png"), "7") } } };
            json web = { { "AUTO_ROLLING", 0 },
                         { "REDISPLAY_RATE", 0 },
                         { "BANNER_TYPE", "1" },
                         { "LAST_UPDATE", 1700 },
                         { "BANNERS",
                           { Banner("601", "1", "1", Url("/page1")), Banner("602", "2", "1", Url("/page2")) } } };
            return {
                { "BANNER_ADDR_ID", { "2152", "2150", "9999" } }, { "2152", strip }, { "2150", web }, { "9999", web }
            };
        }

        // A start of the game: the manager made, its slots registered and the server asked.
        NewsBannerVel& Start()
        {
            // Stands in for a new process: the old manager goes first, then the defaults held in
            // memory are dropped. What was saved to the defaults' file before this call is read
            // again, which is how tests hand a cached document or a report to the next start.
            NewsBannerVel::destroy();
            host::ResetStandardUserDefaults();
            NewsBannerVel::CreateNewsBannerWithGameID("738543935", "1.0.0", 1);
            NewsBannerVel& manager = *NewsBannerVel::shared();
            manager.addNewsBannerAddressWithId(2150, 1, -1);
            manager.addNewsBannerAddressWithId(2152, 2, 0);
            manager.InitializeConnectBannerServer();
            return manager;
        }
        void Settle() const
        {
            // One call covers the whole chain of init, document and images, as the next request is
            // already pending when an answer has been handled. The limit only ends the wait and
            // fails nothing, so a stalled request shows in the checks that follow.
            quellon::GetServiceRunLoop().RunUntil([] { return quellon::GetPendingHttpRequests() == 0; }, 10);
        }
        // The log holds one JSON object a line with the request's path, body and agent, in order
        // of arrival. No log file gives an empty list.
        std::vector<json> Requests() const
        {
            std::vector<json> requests;
            std::ifstream log(environment.Folder() / "requests.log");
            for (std::string line; std::getline(log, line);)
                requests.push_back(json::parse(line));
            return requests;
        }
        static std::vector<std::string> Paths(const std::vector<json>& requests)
        {
            std::vector<std::string> paths;
            for (const json& request : requests)
                paths.push_back(request["path"]);
            return paths;
        }
    };

    TEST_F(NewsBannerTest, BannerRoadFromInitToImpressionsReportedNextStart)
    {
        ServeInit({ { "IS_UPDATE", 0 }, { "LAST_UPDATE", "1700" } });
        WriteFile("data.json", Document().dump());
        NewsBannerVel& manager = Start();
        Settle();
        std::vector<json> requests = Requests();
        // With nothing cached, the init leads to the document and that to the strip's images, one
        // after the other as the document lists them. The web slot's pages are not fetched here;
        // they load only when shown.
        EXPECT_EQ(Paths(requests),
                  (std::vector<std::string> { "/banner/init", "/banner/data", "/files/502.png", "/files/501.png" }));
        const std::string init = requests[0]["body"];
        // rfind with position 0 asks whether the text starts with the prefix, and the stream
        // prints the whole body when it does not.
        EXPECT_EQ(init.rfind("APP_ID=738543935&APP_VER=1.0.0&UUID=" + quellonCircle::getUUID() +
                                 "&MCC=0&MNC=0&PLATFORM_TYPE=2&",
                             0),
                  0u)
            << init;
        EXPECT_NE(init.find("&IMPRESSION=0&P_NUMBER=0&UDID=0&TYPE=1&DEVICE_TYPE=1&RESOLUTION=1|960|640&LANGUAGE=en-US-"
                            "US&LIB_VERSION=1.0.8"),
                  std::string::npos)
            << init;
        EXPECT_EQ(requests[0]["agent"], "Mozilla/4.0 (compatible;)");
        // The document request spells this key P_NEMBER while the init spells it P_NUMBER; the
        // test holds both to their own spelling.
        EXPECT_NE(std::string(requests[1]["body"]).find("&P_NEMBER=0&"), std::string::npos);
        ASSERT_TRUE(manager.IsReady());
        // The stamp is stored only when the images came in as well; a refused image leaves it out,
        // which makes the next start fetch the document again.
        EXPECT_EQ(quellon::LoadString("QnNewsLastUpdate").value_or(""), "1700");
        EXPECT_EQ(quellon::LoadString("imageBannerIds").value_or(""), "502|501|");
        EXPECT_EQ(news::LoadImage("501").value_or(""), kPng);
        EXPECT_TRUE(manager.existBannerWithId("2150"));
        EXPECT_FALSE(manager.existBannerWithId("2151"));

        // The strip: the banner the launching push names first, then by priority.
        manager.setPushResponseCode("7");
        // Code 7 is the one banner 501 carries in the document.
        manager.loadBannerWithId("2152");
        manager.showBannerWithId("2152");
        NewsBannerVelController* strip = manager.GetSlot("2152");
        ASSERT_EQ(strip, manager.GetCurrentSlot());
        EXPECT_EQ(strip->GetShowState(), 0);
        EXPECT_EQ(strip->GetShownBanner()->bannerId, "501");
        // Showing the strip uses the push code up and puts -1 in its place, so it steers one show
        // and not the later ones.
        EXPECT_EQ(manager.pushResponseCode, "-1");
        // A display volume of 3 less the one show.
        EXPECT_EQ(quellon::LoadInt("501VolumeCount"), 2);
        EXPECT_EQ(strip->GetContainerFrame().y, strip->GetShownY());
        strip->GoBannerOpenUrl();
        const std::vector<std::string> opened = environment.Opened(1);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].rfind("http://127.0.0.1:9/click?APP_ID=738543935&UUID=", 0), 0u) << opened[0];
        EXPECT_NE(opened[0].find("&TYPE=2&"), std::string::npos);
        // In the opened address the bars of the resolution are percent-encoded as %7C, whereas the
        // init's body sends them bare.
        EXPECT_NE(opened[0].find("%7C960%7C640"), std::string::npos);
        // The last 14 characters are exactly "&BANNER_ID=501", so the banner id has to be the
        // final parameter.
        EXPECT_EQ(opened[0].substr(opened[0].size() - 14), "&BANNER_ID=501");

        manager.makeImpression();
        // The report is a run of id:count pairs, each closed by a bar. Banners not yet shown are
        // reported with 0, and 502 stands before 501 because the report follows the document and
        // not the priorities.
        EXPECT_EQ(quellon::LoadString("totalImpressions").value_or(""), "601:0|602:0|502:0|501:1|");
        // A second report before the server has answered writes nothing.
        manager.loadBannerWithId("2150");
        manager.showBannerWithId("2150");
        EXPECT_EQ(manager.GetSlot("2150")->GetLoadedPage(), Url("/page1"));
        manager.makeImpression();
        // Banner 601 has been shown by now, yet the pending report still says 0 for it.
        EXPECT_EQ(quellon::LoadString("totalImpressions").value_or(""), "601:0|602:0|502:0|501:1|");

        // The next start reports them; the stamp matches, so the cached document serves.
        std::filesystem::remove(environment.Folder() / "requests.log");
        NewsBannerVel& next = Start();
        Settle();
        requests = Requests();
        EXPECT_EQ(Paths(requests), (std::vector<std::string> { "/banner/init" }));
        EXPECT_NE(std::string(requests[0]["body"]).find("&IMPRESSION=601:0|602:0|502:0|501:1|&P_NUMBER=0"),
                  std::string::npos)
            << std::string(requests[0]["body"]);
        // The pending report is dropped once the init that carried it is answered, so it is not
        // sent twice and a new one can be written.
        EXPECT_FALSE(quellon::Exists("totalImpressions"));
        EXPECT_TRUE(next.IsReady());
        EXPECT_TRUE(next.existBannerWithId("2152"));
        // Same display volume: the remaining volume is kept.
        EXPECT_EQ(quellon::LoadInt("501VolumeCount"), 2);
    }

    TEST_F(NewsBannerTest, ChangedStampOrSystemFetchesTheDocumentAgain)
    {
        // The cached stamp equals the server's 1700, one a text and the other a number, so the
        // stamp gives no cause to fetch. Only the saved system version differs, and that alone has
        // to bring the document request.
        quellon::SaveString("QnNewsLastUpdate", "1700");
        quellon::SaveString("QnNewsData", Document().dump());
        quellon::SaveString("SavedVersion", "0.0-older");
        ServeInit({ { "IS_UPDATE", 0 }, { "LAST_UPDATE", 1700 } });
        WriteFile("data.json", Document().dump());
        Start();
        Settle();
        const std::vector<std::string> paths = Paths(Requests());
        // Stops the test here if the second request is missing, as the next line indexes it.
        ASSERT_GE(paths.size(), 2u);
        EXPECT_EQ(paths[1], "/banner/data");
        EXPECT_EQ(quellon::LoadString("SavedVersion").value_or(""), quellonCircle::getOsVersion());
    }

    TEST_F(NewsBannerTest, PopUpRepliesStopTheBanners)
    {
        // IS_UPDATE 1 gives the closing pop-up, 2 the update pop-up, and 3 stops the banners with
        // no pop-up at all. In each case the init stays the only request and the manager never
        // becomes ready.
        const std::pair<int, bool> cases[] = { { 1, true }, { 2, true }, { 3, false } };
        for (const auto& [order, popUp] : cases)
        {
            std::filesystem::remove(environment.Folder() / "requests.log");
            ServeInit({ { "IS_UPDATE", order }, { "NAME", "Maintenance" }, { "DESCRIPTION", "Back soon" } });
            NewsBannerVel& manager = Start();
            Settle();
            EXPECT_EQ(Paths(Requests()), (std::vector<std::string> { "/banner/init" })) << order;
            ASSERT_EQ(manager.GetPopUp().has_value(), popUp) << order;
            EXPECT_FALSE(manager.IsReady());
            if (popUp)
            {
                EXPECT_EQ(manager.GetPopUp()->update, order == 2);
                EXPECT_EQ(manager.GetPopUp()->title, "Maintenance");
                EXPECT_EQ(manager.GetPopUp()->target, "");
            }
        }
        // With the engine-host flag the host is asked to end the game.
        bool asked = false;
        host::GetNotificationCenter().AddObserver("QNZiruz3d_GoExit", [&] { asked = true; });
        quellonCircle::SetZiruz3dPlatform(true);
        NewsBannerVel::shared()->GoExit();
        EXPECT_TRUE(asked);
        // The observer writes to a local variable, so it has to go before the test returns.
        host::GetNotificationCenter().RemoveObservers("QNZiruz3d_GoExit");
    }

    TEST_F(NewsBannerTest, AnImageThatIsNoImageIsRefusedAndTheDocumentFetchedAgainNextStart)
    {
        // Image 502 is listed first and is stored before the batch stops at 501. The manager still
        // becomes ready; only the missing stamp records that the download was incomplete.
        WriteFile("files/501.png", "<html>not found</html>");
        ServeInit({ { "IS_UPDATE", 0 }, { "LAST_UPDATE", "1800" } });
        WriteFile("data.json", Document().dump());
        NewsBannerVel& manager = Start();
        Settle();
        EXPECT_TRUE(manager.IsReady());
        EXPECT_TRUE(news::IsImageStored("502"));
        EXPECT_FALSE(news::IsImageStored("501"));
        EXPECT_FALSE(quellon::Exists("QnNewsLastUpdate"));
        // The image of a banner id never becomes a path of its own.
        for (const auto& entry : std::filesystem::directory_iterator(environment.Folder() / "images"))
            EXPECT_EQ(entry.path().filename().string().size(), 32u);
    }

    TEST_F(NewsBannerTest, StripRollsAndComesBackWebSlotTakesItsLinks)
    {
        ServeInit({ { "IS_UPDATE", 0 }, { "LAST_UPDATE", "1700" } });
        WriteFile("data.json", Document().dump());
        NewsBannerVel& manager = Start();
        Settle();
        ASSERT_TRUE(manager.IsReady());
        manager.loadBannerWithId("2152");
        manager.showBannerWithId("2152");
        NewsBannerVelController& strip = *manager.GetSlot("2152");
        quellon::ServiceRunLoop& loop = quellon::GetServiceRunLoop();
        // Taken before the strip rolls: after three turns another banner is showing, and the strip
        // has to come back with this one instead.
        const std::string first = strip.GetShownBanner()->bannerId;
        // Every five seconds the next banner, wrapping to the first.
        for (int turn = 1; turn <= 3; ++turn)
        {
            // Five seconds is the strip's AUTO_ROLLING. With two banners, turns 1, 2 and 3 give
            // the indexes 1, 0 and 1.
            loop.AdvanceClock(5.0);
            loop.RunOnce();
            EXPECT_EQ(strip.GetRollingIndex(), turn % 2) << turn;
        }
        // Closed, it comes back on the next pass (redisplay rate 0), with the first banner.
        strip.hideBannerBtn();
        EXPECT_EQ(strip.GetShowState(), 1);
        EXPECT_EQ(strip.GetContainerFrame().y, strip.GetHiddenY());
        // The clock is not moved, so this pass shows that a redisplay rate of 0 means no wait at
        // all. State 1 is hidden and state 0 is shown.
        loop.RunOnce();
        EXPECT_EQ(strip.GetShowState(), 0);
        EXPECT_EQ(strip.GetShownBanner()->bannerId, first);

        std::vector<std::string> posted;
        // Each lambda copies the pointer, which is enough because the names are literals, but it
        // holds the list by reference. The observers are therefore removed at the end of the test.
        for (const char* name : { "CLOSE_ADDRESSID:2150", "http://x/close-pass" })
            host::GetNotificationCenter().AddObserver(name, [&posted, name] { posted.push_back(name); });
        manager.loadBannerWithId("2150");
        manager.showBannerWithId("2150");
        NewsBannerVelController& web = *manager.GetSlot("2150");
        EXPECT_EQ(web.GetPageButtonCount(), 2);
        EXPECT_FALSE(web.IsCloseButtonShown());
        // True lets the web view load the address itself, as with the slot's own page. An address
        // with TARGET_ is refused there and opened outside instead, with the shown banner's id and
        // the application's id added after an ampersand, since the address already has a query.
        EXPECT_TRUE(web.shouldStartLoad(Url("/page1")));
        EXPECT_FALSE(web.shouldStartLoad("http://shop.example/item?TARGET_=3"));
        const std::vector<std::string> opened = environment.Opened(1);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].rfind("http://shop.example/item?TARGET_=3&BANNER_ID=601&APP_ID=738543935", 0), 0u);
        // The index counts from 0, so this is the second banner's page.
        web.ClickPage(1);
        EXPECT_EQ(web.GetLoadedPage(), Url("/page2"));
        // A close-pass address is not loaded either. It is first posted as a notification under
        // its own text, then the slot's closing is posted, and the manager is left without a
        // current slot.
        EXPECT_FALSE(web.shouldStartLoad("http://x/close-pass"));
        EXPECT_EQ(posted, (std::vector<std::string> { "http://x/close-pass", "CLOSE_ADDRESSID:2150" }));
        EXPECT_EQ(manager.GetCurrentSlot(), nullptr);
        for (const char* name : { "CLOSE_ADDRESSID:2150", "http://x/close-pass" })
            host::GetNotificationCenter().RemoveObservers(name);
    }

    // A web slot's page loading: the manager's loading overlay from its start to its end or its
    // failure, shown once however often the page starts; the close button with the page, before its
    // two seconds are up, and never on a strip.
    TEST_F(NewsBannerTest, AWebBannersPageLoadsUnderTheLoadingOverlay)
    {
        ServeInit({ { "IS_UPDATE", 0 }, { "LAST_UPDATE", "1700" } });
        WriteFile("data.json", Document().dump());
        NewsBannerVel& manager = Start();
        Settle();
        ASSERT_TRUE(manager.IsReady());
        manager.loadBannerWithId("2150");
        manager.showBannerWithId("2150");
        NewsBannerVelController& web = *manager.GetSlot("2150");
        EXPECT_FALSE(manager.isActivity());
        // Two starts are answered by a single finish below, so the overlay must be a plain on or
        // off and not a count of starts.
        web.webViewDidStartLoad();
        web.webViewDidStartLoad();
        EXPECT_TRUE(manager.isActivity());
        EXPECT_FALSE(web.IsCloseButtonShown());
        web.webViewDidFinishLoad();
        EXPECT_FALSE(manager.isActivity());
        // The clock is never advanced in this test, so the button can only have come from the page
        // finishing and not from its timer.
        EXPECT_TRUE(web.IsCloseButtonShown()) << "the page is in before its two seconds";
        web.ClickPage(1);
        web.webViewDidStartLoad();
        web.webViewDidFailLoad();
        EXPECT_FALSE(manager.isActivity()) << "a failed page only hides the overlay";

        manager.loadBannerWithId("2152");
        manager.showBannerWithId("2152");
        NewsBannerVelController& strip = *manager.GetSlot("2152");
        // Called directly, as the timer would, to show that the kind of slot decides and not the
        // moment.
        strip.deleayBackButtonShow();
        EXPECT_FALSE(strip.IsCloseButtonShown()) << "a strip has no close button of a page";
    }

    TEST_F(NewsBannerTest, SlotsFollowTheInterfaceWhenTheViewTurns)
    {
        ServeInit({ { "IS_UPDATE", 0 }, { "LAST_UPDATE", "1700" } });
        WriteFile("data.json", Document().dump());
        NewsBannerVel& manager = Start();
        Settle();
        ASSERT_TRUE(manager.IsReady());
        using Rect = NewsBannerVelController::Rect;
        // Turns a frame into a vector, which one EXPECT_EQ can compare and print in full.
        const auto frame = [](const NewsBannerVelController& slot) {
            const Rect& r = slot.GetContainerFrame();
            return std::vector<float> { r.x, r.y, r.width, r.height };
        };
        // The orientation is set before the notification is posted, because the slots lay
        // themselves out while it is being delivered. The values are 1 upright, 2 upside down, 3
        // landscape right and 4 landscape left.
        const auto turn = [](int orientation) {
            quellon::SetInterfaceOrientation(orientation);
            host::GetNotificationCenter().Post(quellon::kViewDidRotate);
        };
        // In landscape right the strip along the top spans the 480 points, turned a quarter from the
        // upright key window.
        manager.loadBannerWithId("2152");
        manager.showBannerWithId("2152");
        NewsBannerVelController& strip = *manager.GetSlot("2152");
        EXPECT_EQ(strip.GetQuarterTurns(), 1);
        EXPECT_EQ(frame(strip), (std::vector<float> { 0, 0, 480, 96 }));
        // Upright it spans the 320 points and stays shown; turned back it is as it was.
        turn(1);
        // The strip's height is a fifth of its width: 96 for 480 points and 64 for 320.
        EXPECT_EQ(frame(strip), (std::vector<float> { 0, 0, 320, 64 }));
        EXPECT_EQ(strip.GetShowState(), 0);
        turn(4);
        EXPECT_EQ(frame(strip), (std::vector<float> { 0, 0, 480, 96 }));
        // A hidden strip keeps its hidden place; the web slot loaded in landscape left turns three quarters.
        strip.hideBannerBtn();
        turn(1);
        EXPECT_EQ(frame(strip), (std::vector<float> { 0, -48, 320, 64 }));
        turn(4);
        manager.loadBannerWithId("2150");
        NewsBannerVelController& web = *manager.GetSlot("2150");
        EXPECT_EQ(web.GetQuarterTurns(), 3);
        const Rect landscape = web.GetContainerFrame();
        // The web slot takes 95 percent of the 480-point side, 456, and divides it by 1.805 for
        // the other side, about 252.6. Centred in 320 points that leaves about 33.7 on either
        // side. Upside down, width and height change places and the same margin moves to x.
        EXPECT_FLOAT_EQ(landscape.width, 456);
        EXPECT_FLOAT_EQ(landscape.y, (320 - 456 / 1.805f) / 2);
        turn(2);
        EXPECT_FLOAT_EQ(web.GetContainerFrame().height, 456);
        EXPECT_FLOAT_EQ(web.GetContainerFrame().x, (320 - 456 / 1.805f) / 2);
        // The orientation belongs to the process, so landscape right is put back for the tests
        // that follow.
        quellon::SetInterfaceOrientation(3);
    }

    TEST_F(NewsBannerTest, BannerCountersAndOrder)
    {
        const json same = Banner("700", "5", "2", "http://127.0.0.1:9/a.png");
        newsBannerId first(2, same);
        EXPECT_EQ(first.volumeCount, 2);
        // One click more than the volume of 2 allows: the count has to stop at 0 and not reach -1.
        first.setBannerClick();
        first.setBannerClick();
        first.setBannerClick();
        EXPECT_EQ(quellon::LoadInt("700VolumeCount"), 0);
        first.increaseImpression();
        // The same display volume again keeps the counters; a new one resets the remaining volume.
        news::StoreImage("700", kPng);
        newsBannerId again(2, same);
        EXPECT_EQ(again.volumeCount, 0);
        EXPECT_EQ(again.impressionCount, 1);
        EXPECT_EQ(NewsImageURLConnection::shared().getTotalFiles(), 1);
        newsBannerId changed(2, Banner("700", "5", "4", "http://127.0.0.1:9/a.png"));
        EXPECT_EQ(changed.volumeCount, 4);
        // A number where a text belongs ends the record there.
        json numeric = Banner("701", "5", "2", "x");
        numeric["PRIORITY"] = 5;
        newsBannerId broken(1, numeric);
        // The id was read before the faulty priority and stays. The display volume is a proper
        // text, "2", but comes after it and is therefore left at 0.
        EXPECT_EQ(broken.bannerId, "701");
        EXPECT_EQ(broken.priority, 0);
        EXPECT_EQ(broken.displayVolume, 0);
        // The queue is shared and still holds this test's address, which a later test's start
        // would otherwise fetch.
        NewsImageURLConnection::destroy();
    }

    // A show or a click counts in the defaults without writing their file, which a save with every
    // banner shown would rewrite whole each time; the defaults' next save (a pause's, the quit's, or
    // a setting's that saves at once) writes the counts, and a later start reads them.
    TEST_F(NewsBannerTest, CountsReachTheFileWithTheDefaultsNextSave)
    {
        newsBannerId banner(1, Banner("710", "5", "3", "x"));
        const std::string path = host::GetStandardUserDefaults().GetPath();
        // Reads the file afresh at each call, past the defaults in memory, so it shows what has
        // really been written.
        auto text = [&path] {
            std::ifstream file(path, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(file), {});
        };
        const std::string before = text();
        ASSERT_NE(before.find("710TargetVolume"), std::string::npos) << "a new display volume is saved at once";
        // Two shows out of a volume of 3 leave 1, and the impressions go from 0 to 2.
        for (int show = 0; show < 2; ++show)
        {
            banner.setBannerClick();
            banner.increaseImpression();
        }
        EXPECT_EQ(text(), before) << "no count wrote the file";
        std::string error;
        ASSERT_TRUE(host::GetStandardUserDefaults().Save(error)) << error;
        // Drops the values in memory; without it the two checks below would pass even if the save
        // had written nothing.
        host::ResetStandardUserDefaults();
        EXPECT_EQ(quellon::LoadInt("710VolumeCount"), 1);
        EXPECT_EQ(quellon::LoadInt("710ImpressionCount"), 2);
        newsBannerId again(1, Banner("710", "5", "3", "x"));
        EXPECT_EQ(again.volumeCount, 1) << "the same volume keeps what was left";
    }

    // The SDK test panel sends the init again: the slots take the second document's records, a slot
    // it leaves out has none, and nothing points into the first document's banners once they are gone.
    TEST_F(NewsBannerTest, ASecondDocumentReplacesTheRecordsTheSlotsHold)
    {
        ServeInit({ { "IS_UPDATE", 0 }, { "LAST_UPDATE", "1700" } });
        WriteFile("data.json", Document().dump());
        NewsBannerVel& manager = Start();
        Settle();
        ASSERT_TRUE(manager.IsReady());
        manager.loadBannerWithId("2150");
        manager.showBannerWithId("2150");
        manager.loadBannerWithId("2152");
        manager.showBannerWithId("2152");
        NewsBannerVelController& strip = *manager.GetSlot("2152");
        NewsBannerVelController& web = *manager.GetSlot("2150");
        // Both slots must point at a banner of the first document now, or the null checks after
        // the change would prove nothing.
        ASSERT_NE(strip.GetShownBanner(), nullptr);
        ASSERT_NE(web.GetShownBanner(), nullptr);

        json second = Document();
        // Slot 2150 goes from the id list and from the document, and the strip is left with one
        // new banner, 503, whose picture is a file the server already has.
        second["BANNER_ADDR_ID"] = { "2152" };
        second["2152"]["BANNERS"] = { Banner("503", "1", "3", Url("/files/501.png")) };
        second.erase("2150");
        // Feeds the document in directly, without an init; Settle then waits for the new banner's
        // image.
        manager.SetNewsData(second.dump());
        Settle();
        EXPECT_FALSE(manager.existBannerWithId("2150"));
        EXPECT_TRUE(manager.existBannerWithId("2152"));
        // The slots point into the records of the document being replaced, so the pointers are
        // cleared at once, though both slots stay on screen.
        EXPECT_EQ(strip.GetShownBanner(), nullptr);
        EXPECT_EQ(web.GetShownBanner(), nullptr);

        // The strip's next pass shows the second document's banner; the slot without a record shows nothing.
        quellon::ServiceRunLoop& loop = quellon::GetServiceRunLoop();
        loop.AdvanceClock(5.0);
        loop.RunOnce();
        strip.hideBannerBtn();
        loop.RunOnce();
        ASSERT_NE(strip.GetShownBanner(), nullptr);
        EXPECT_EQ(strip.GetShownBanner()->bannerId, "503");
        // Neither a show nor a page click may reach for a banner when the slot has no record.
        web.showBanner();
        web.ClickPage(1);
        EXPECT_EQ(web.GetShownBanner(), nullptr);
        manager.makeImpression();
        // The report is built from the second document alone: the old banners are gone and 503 has
        // its one show.
        EXPECT_EQ(quellon::LoadString("totalImpressions").value_or(""), "503:1|");
    }

    TEST(NewsIntegerValue, ServerNumbersAndTextsStopAtTheEndsOfAnInt)
    {
        // Numbers beyond an int stop at its nearer end. The largest unsigned 64-bit value is in
        // the list because a plain cast would make it -1, and 1e300 because casting it to int is
        // undefined. Fractions are cut towards zero, texts are read as far as their leading digits
        // go, and a boolean, null or NaN counts as 0.
        const std::pair<json, int> cases[] = {
            { 42, 42 },
            { -7, -7 },
            { 3000000000LL, INT_MAX },
            { -3000000000LL, INT_MIN },
            { 18446744073709551615ULL, INT_MAX },
            { 12.9, 12 },
            { -12.9, -12 },
            { 1e300, INT_MAX },
            { -1e300, INT_MIN },
            { std::nan(""), 0 },
            { "2147483648", INT_MAX },
            { "-99999999999", INT_MIN },
            { " 17 banners", 17 },
            { "banners", 0 },
            { true, 0 },
            { nullptr, 0 },
        };
        for (const auto& [value, expected] : cases)
            EXPECT_EQ(NewsIntegerValue(value), expected) << value.dump();
    }

    TEST_F(NewsBannerTest, APriorityAtTheEndOfAnIntStaysThereWhenItsBannerIsSpent)
    {
        // Banner 801 has a volume of 0, so it is spent from the start, and its priority is already
        // the largest int. Were that raised any further it would wrap to a negative number and put
        // 801 first. Held at the end, it ties with 802, whose larger text is cut to the same
        // value, and the two keep their document order behind 803.
        json slot = { { "AUTO_ROLLING", 0 },
                      { "REDISPLAY_RATE", 0 },
                      { "BANNER_TYPE", "1" },
                      { "LAST_UPDATE", 1 },
                      { "BANNERS",
                        { Banner("801", "2147483647", "0", Url("/page1"), "11"),
                          Banner("802", "99999999999", "1", Url("/page2"), "12"),
                          Banner("803", "5", "1", Url("/page3"), "13") } } };
        // Declared before the slot because the slot keeps its address, and the order read below
        // points at banners inside it.
        const newsBannerAddress record("2150", slot);
        ASSERT_EQ(record.bannerIdArray.at("802").priority, INT_MAX);
        NewsBannerVelController web(2150, 1, -1, 480, 320, true);
        web.setBannerAddressData(&record);
        ASSERT_TRUE(web.initBanner());
        web.showBanner();
        std::vector<std::string> order;
        for (const newsBannerId* banner : web.GetOrder())
            order.push_back(banner->bannerId);
        EXPECT_EQ(order, (std::vector<std::string> { "803", "801", "802" }));
        EXPECT_EQ(web.GetLoadedPage(), Url("/page3"));
    }
}

#include "services/newsbanner/NewsPopUpLayout.h"

namespace
{
    // Compares within a thousandth, as factors such as 0.6f and 1.7f have no exact binary value.
    void ExpectRect(const NewsPopUpLayout::Rect& actual, const NewsPopUpLayout::Rect& expected)
    {
        EXPECT_NEAR(actual.x, expected.x, 1e-3);
        EXPECT_NEAR(actual.y, expected.y, 1e-3);
        EXPECT_NEAR(actual.width, expected.width, 1e-3);
        EXPECT_NEAR(actual.height, expected.height, 1e-3);
    }

    TEST(NewsPopUpLayout, ButtonsSitInTheBottomBandScaledOnATablet)
    {
        NewsPopUpLayout::Images images;
        images.ok = { 100, 40 };
        images.cancel = { 100, 40 };
        images.update = { 120, 40 };
        images.top = { 480, 60 };
        // The sides are given upright, 320 by 480, and must come out as a container 480 wide. The
        // button is 0.6 of its picture, 60 by 24, so x is (480 - 60) / 2 = 210. The top band is
        // 0.75 of 60, 45, and the description starts below it and the 50-point title, at 95.
        const NewsPopUpLayout closing = NewsPopUpLayout::Make(false, 320, 480, false, images);
        ASSERT_EQ(closing.buttons.size(), 1u);
        ExpectRect(closing.buttons[0].frame, { 210, 278, 60, 24 });
        EXPECT_EQ(closing.buttons[0].action, "GoExit");
        EXPECT_NEAR(closing.topBand.height, 45, 1e-3);
        ExpectRect(closing.description, { 0, 95, 480, 165 });

        const NewsPopUpLayout update = NewsPopUpLayout::Make(true, 480, 320, false, images);
        ASSERT_EQ(update.buttons.size(), 2u);
        EXPECT_NEAR(update.buttons[1].frame.x - (update.buttons[0].frame.x + update.buttons[0].frame.width), 10, 1e-3);
        EXPECT_EQ(update.buttons[1].action, "goUpdateUrl");
        const NewsPopUpLayout tablet = NewsPopUpLayout::Make(true, 1024, 768, true, images);
        // The tablet's gap is scaled as well: 40 * 1.7 = 68. The button's width is 100 * 0.6 * 1.7
        // = 102.
        EXPECT_NEAR(tablet.buttons[1].frame.x - (tablet.buttons[0].frame.x + tablet.buttons[0].frame.width), 68, 1e-3);
        EXPECT_NEAR(tablet.buttons[0].frame.width, 102, 1e-3);
        // No artwork: the parts have no size, and the layout goes on.
        const NewsPopUpLayout bare = NewsPopUpLayout::Make(false, 480, 320, false, {});
        // A button without size still gets its place, the middle of the bottom band: x 480 / 2 and
        // y 260 + 30.
        ExpectRect(bare.buttons[0].frame, { 240, 290, 0, 0 });
        ExpectRect(bare.title, { 0, 0, 480, 50 });
    }

    TEST_F(NewsBannerTest, TheGamesSlotAskedForBeforeTheBannersAreReadyWaitsForThem)
    {
        ServeInit({ { "IS_UPDATE", 0 }, { "LAST_UPDATE", "1700" } });
        WriteFile("data.json", Document().dump());
        int ready = 0;
        const int observer =
            host::GetNotificationCenter().AddObserver(NewsBannerVel::kReadyNotification, [&ready] { ++ready; });
        // The calls are made in order before any answer has come. A show counts only for the slot
        // already waiting: one made before its load, or for another slot, is forgotten. A later
        // load replaces the waiting slot, a free drops it, and 2151 was never registered, so
        // nothing waits for it.
        struct Case
        {
            std::vector<std::pair<std::string, std::string>> calls;
            // Empty when no slot may be current once the banners are ready.
            std::string current;
            bool shown;
        };
        // The slot asked for last waits, shown when the game asked for that after loading it.
        const Case cases[] = {
            { { { "load", "2152" }, { "show", "2152" } }, "2152", true },
            { { { "load", "2152" } }, "2152", false },
            { { { "load", "2150" }, { "show", "2150" }, { "load", "2152" } }, "2152", false },
            { { { "show", "2152" }, { "load", "2152" } }, "2152", false },
            { { { "load", "2152" }, { "show", "2150" } }, "2152", false },
            { { { "load", "2152" }, { "show", "2152" }, { "free", "2152" } }, "", false },
            { { { "load", "2151" }, { "show", "2151" } }, "", false },
        };
        for (const Case& c : cases)
        {
            ready = 0;
            NewsBannerVel& manager = Start();
            for (const auto& [call, id] : c.calls)
                (call == "load"   ? quellonCircle::loadBannerWithId
                 : call == "show" ? quellonCircle::showBannerWithId
                                  : quellonCircle::freeBannerWithId)(id);
            // The run loop has not run yet, so the init is still unanswered at this point.
            EXPECT_EQ(manager.GetCurrentSlot(), nullptr) << "nothing loads before the banners are ready";
            Settle();
            ASSERT_TRUE(manager.IsReady());
            // The game is told once for each start, which is why the count goes back to 0 for
            // every case.
            EXPECT_EQ(ready, 1);
            NewsBannerVelController* slot = manager.GetCurrentSlot();
            EXPECT_EQ(slot, c.current.empty() ? nullptr : manager.GetSlot(c.current)) << c.calls.size();
            if (slot != nullptr)
            {
                // Show state 0 is the shown one, so a slot that was only loaded has to be current
                // and yet not shown.
                EXPECT_EQ(slot->GetShowState() == 0, c.shown) << c.current;
            }
        }
        // Once ready, the game's calls act at once and nothing waits.
        quellonCircle::loadBannerWithId("2150");
        quellonCircle::showBannerWithId("2150");
        EXPECT_EQ(NewsBannerVel::existing()->GetCurrentSlot(), NewsBannerVel::existing()->GetSlot("2150"));
        // Removes just this observer by its number, before the counter it refers to goes out of
        // scope.
        host::GetNotificationCenter().RemoveObserver(observer);
    }
}
