#include "Classes/AppController.h"
#include "Classes/PublisherServices.h"
#include "Platform/Host/NotificationCenter.h"
#include "PlatformDependent/iPhonePlayer/iPhoneNotifications.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/MessageQueue.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
    std::vector<std::string> s_Received;

    bool RecordMessage(GameObject& gameObject, const std::string& methodName, const MessageArgument& argument)
    {
        s_Received.push_back(gameObject.GetName() + "." + methodName + "(" + argument.string + ")");
        return true;
    }
}

TEST(ShellLaunch, ThePublishersStepsTakeTheProductSettingsInOrder)
{
    PublisherCallRecorder recorder;
    SetApplicationIconBadgeNumber(5);
    LaunchPublisherServices(recorder);
    EXPECT_EQ(GetApplicationIconBadgeNumber(), 0) << "the launch clears the icon's badge";
    StartPublisherPortalAndBanners(recorder, "0123abcd", "6.0.1", "iPhone5,2", false);
    recorder.ResetNotification();
    const std::vector<std::string> expected = {
        "SetKeychainAccessGroup(Q7RT5M2W8N.quellonGames)",
        "SetEnginePlatform(1)",
        "RegisterNotification()",
        "ResetNotification()",
        "InitPortal(1, 360, 0)",
        "SetGame(21119, 19, 4)",
        "SetVerification(0123abcd, 6.0.1, iPhone5,2)",
        "SetIconImageName(Icon)",
        "ShowButton(NO)",
        "CheckLogin()",
        "CreateNewsBanner(738543935, 1.0.0)",
        "AddBanner(2150, 1, -1)",
        "AddBanner(2151, 1, -1)",
        "AddBanner(2152, 2, 0)",
        "ConnectBannerServer()",
        "CheckLaunchingOption(NO)",
        "ResetNotification()",
    };
    EXPECT_EQ(recorder.GetCalls(), expected);
}

TEST(ShellLaunch, VersionFlagsAreSetUnlessTheSystemIsOlder)
{
    const struct
    {
        const char* version;
        bool v3_0, v3_1, v4_3, v5_0, v6_0;
    } cases[] = {
        { "6.0.1", true, true, true, true, true },          { "5.1", true, true, true, true, false },
        { "4.3", true, true, true, false, false },          { "4.2.10", true, true, false, false, false },
        { "3.0", true, false, false, false, false },        { "2.2.1", false, false, false, false, false },
        { "6.1.0-18-amd64", true, true, true, true, true }, { "10.0", true, true, true, true, true },
    };
    for (const auto& c : cases)
    {
        const SystemVersionFlags flags = SystemVersionFlagsFor(c.version);
        EXPECT_EQ((std::vector<bool> { flags.atLeast3_0, flags.atLeast3_1, flags.atLeast4_3, flags.atLeast5_0,
                                       flags.atLeast6_0 }),
                  (std::vector<bool> { c.v3_0, c.v3_1, c.v4_3, c.v5_0, c.v6_0 }))
            << c.version;
    }
}

TEST(ShellLaunch, ThePublishersNotificationsReachTheirListenersScripts)
{
    s_Received.clear();
    SetScriptMessageHandler(&RecordMessage);
    GameObject& listener = CreateGameObject("QuelloniOSListener", { "Transform" });
    host::NotificationCenter center;
    const struct
    {
        const char* name;
        const char* heard;
    } cases[] = {
        { "QNZiruz3d_GoExit", "QuelloniOSListener.GoExitQuellon()" },
        { "QNTERMS_TERMS_SHOW", "QuelloniOSListener.OnProfileShow()" },
        { "QNTERMS_TERMS_PASS", "QuelloniOSListener.OnProfilePass()" },
        { "QNTERMS_ACCEPT_CLICK", "QuelloniOSListener.OnProfileAccept()" },
        { "CLOSE_ADDRESSID:2150", "QuelloniOSListener.FullBanner1_Close()" },
    };
    for (const auto& c : cases)
        EXPECT_TRUE(ObservePublisherNotification(center, c.name)) << c.name;
    EXPECT_FALSE(ObservePublisherNotification(center, "CLOSE_ADDRESSID:2151"));
    EXPECT_FALSE(center.IsObserved("CLOSE_ADDRESSID:2151"));
    for (const auto& c : cases)
    {
        s_Received.clear();
        center.Post(c.name);
        GetMessageQueue().Deliver();
        EXPECT_EQ(s_Received, std::vector<std::string> { c.heard }) << c.name;
    }
    s_Received.clear();
    center.Post("QNTERMS_UNKNOWN");
    GetMessageQueue().Deliver();
    EXPECT_TRUE(s_Received.empty());
    DestroyObjectImmediately(&listener);
    SetScriptMessageHandler(nullptr);
}

namespace
{
    // A portal that shows its dialog, on a phone or a tablet.
    class ShownPortal : public PublisherCallRecorder
    {
    public:
        explicit ShownPortal(bool iPad) : m_IPad(iPad) {}
        bool IsLiveDialogShowing() const override { return true; }
        bool IsIPad() const override { return m_IPad; }

    private:
        bool m_IPad;
    };
}

TEST(ShellLaunch, TheRootControllerTurnsToTheLandscapesButToPortraitWhileThePortalShowsOnAPhone)
{
    const struct
    {
        const char* portal;
        bool autorotate;
        std::vector<int> allowed;
    } cases[] = {
        { "none", true, { 3, 4 } },
        { "phone", false, { 1 } },
        { "tablet", true, { 3, 4 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.portal);
        AppController application { LaunchOptions() };
        if (std::string(c.portal) != "none")
            application.SetPublisherServices(std::make_unique<ShownPortal>(std::string(c.portal) == "tablet"));
        const ZiruzViewController& root = application.GetViewController();
        std::vector<int> allowed;
        for (int orientation = 0; orientation <= 5; ++orientation)
            if (root.ShouldAutorotateToInterfaceOrientation(orientation))
                allowed.push_back(orientation);
        EXPECT_EQ(allowed, c.allowed) << "before system 6.0";
        EXPECT_EQ(root.ShouldAutorotate(), c.autorotate) << "from system 6.0";
        EXPECT_EQ(root.SupportedInterfaceOrientations(), 24) << "both landscapes, whatever shows";
    }
}

TEST(ShellLaunch, APostReachesTheObserversThereWereWhenItBegan)
{
    host::NotificationCenter center;
    std::vector<std::string> heard;
    center.AddObserver("a", [&] {
        heard.push_back("first");
        center.AddObserver("a", [&] { heard.push_back("added"); });
    });
    center.AddObserver("a", [&] {
        heard.push_back("second");
        center.RemoveObservers("a");
    });
    center.Post("a");
    EXPECT_EQ(heard, (std::vector<std::string> { "first", "second" }));
    center.Post("a");
    EXPECT_EQ(heard.size(), 2U) << "the second observer removed them all";
}
