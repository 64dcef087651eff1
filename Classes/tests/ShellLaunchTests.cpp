/*
 * Checks the steps of an application launch one by one, without starting the engine itself. The
 * table-driven tests pass each row to the function they cover and compare the outcome as one
 * vector or string, so a failure shows the whole result beside the expected one. Publisher calls
 * go to a PublisherCallRecorder, which keeps them as text in the order they came. Notifications
 * take a longer path: a post on the center reaches an observer, the message queue delivers to the
 * listener object, and RecordMessage notes the arrival in s_Received. That list, the script
 * message handler and the standard user defaults outlive a single test case, so the tests that use
 * them clear or reset them around their checks.
 */
#include "Classes/AppController.h"
#include "Classes/PublisherServices.h"
#include "Classes/ScreenManagerIPhone.h"
#include "Classes/SplashView.h"
#include "Platform/Host/MainScreen.h"
#include "Platform/Host/NotificationCenter.h"
#include "PlatformDependent/iPhonePlayer/iPhoneNotifications.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/MessageQueue.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "Runtime/TestSupport/TemporaryFolder.h"
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
    // The handler is a free function without state of its own, so what it hears is kept here. It
    // grows until a test clears it.
    std::vector<std::string> s_Received;

    // Takes the place of the scripts and writes a message as object.method(argument). Nothing
    // between the brackets, as in "QuelloniOSListener.OnProfileShow()", means that the argument's
    // string held no text.
    bool RecordMessage(GameObject& gameObject, const std::string& methodName, const MessageArgument& argument)
    {
        s_Received.push_back(gameObject.GetName() + "." + methodName + "(" + argument.string + ")");
        return true;
    }
}

TEST(ShellLaunch, ThePublishersStepsTakeTheProductSettingsInOrder)
{
    PublisherCallRecorder recorder;
    // A badge other than 0 has to stand before the launch, or the check for 0 after it would prove
    // nothing.
    SetApplicationIconBadgeNumber(5);
    LaunchPublisherServices(recorder);
    EXPECT_EQ(GetApplicationIconBadgeNumber(), 0) << "the launch clears the icon's badge";
    StartPublisherPortalAndBanners(recorder, "0123abcd", "6.0.1", "iPhone5,2", false);
    // This direct call is the last entry of the expected list; the earlier ResetNotification there
    // comes from the start-up functions.
    recorder.ResetNotification();
    // The full list is compared, so an extra, missing or swapped call fails the test. The three
    // strings passed above come back in the SetVerification entry in the order they were given.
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

// Versions compare number by number, not as text: 10.0 sets all five flags although "10.0" sorts
// before "3.0", and 4.2.10 stays below 4.3. An equal version counts as reached, so 4.3 sets
// atLeast4_3. Text after the numbers, as in 6.1.0-18-amd64, does not spoil the result.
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
        // The parentheses around each vector are needed: the preprocessor does not treat braces as
        // grouping, so the commas inside them would split the macro's arguments.
        EXPECT_EQ((std::vector<bool> { flags.atLeast3_0, flags.atLeast3_1, flags.atLeast4_3, flags.atLeast5_0,
                                       flags.atLeast6_0 }),
                  (std::vector<bool> { c.v3_0, c.v3_1, c.v4_3, c.v5_0, c.v6_0 }))
            << c.version;
    }
}

namespace
{
    // Width and height are in points, with the shorter side first in the calls here: Screen(320,
    // 568, 2) stands for 640 x 1136 pixels.
    host::MainScreen Screen(float width, float height, float scale, bool tablet = false)
    {
        host::MainScreen screen;
        screen.width = width;
        screen.height = height;
        screen.scale = scale;
        screen.tablet = tablet;
        return screen;
    }
}

// On a phone the height and scale alone make the name: 568 adds "-568h", scale 2 adds "@2x", and
// turning to landscape changes nothing. On a tablet the name follows the orientation if its kind
// is listed, and otherwise the kind that is: kPortrait with only landscapes listed gives
// "Default-Landscape". The tablet flag outweighs the height, so a 320 x 568 tablet gets
// "Default-Portrait@2x" without "-568h".
TEST(ShellLaunch, TheLaunchImageIsNamedForTheScreenAndOrientation)
{
    const int portraits = kAllowPortrait | kAllowPortraitUpsideDown;
    const int landscapes = kAllowLandscapeLeft | kAllowLandscapeRight;
    const struct
    {
        host::MainScreen screen;
        // The orientation is a single value, while listed is a mask of kAllow flags. One flag of a
        // pair is enough: kPortrait with only kAllowPortraitUpsideDown listed still gives the
        // portrait name.
        int orientation, listed;
        const char* name;
    } cases[] = {
        { Screen(320, 568, 2), kPortrait, portraits, "Default-568h@2x" },
        { Screen(320, 568, 1), kLandscapeLeft, landscapes, "Default-568h" },
        { Screen(320, 480, 2), kLandscapeLeft, landscapes, "Default@2x" },
        { Screen(320, 480, 1), kPortrait, kAllowPortrait, "Default" },
        { Screen(768, 1024, 1, true), kLandscapeLeft, landscapes, "Default-Landscape" },
        { Screen(768, 1024, 2, true), kLandscapeRight, landscapes, "Default-Landscape@2x" },
        { Screen(768, 1024, 1, true), kPortrait, landscapes, "Default-Landscape" },
        { Screen(768, 1024, 1, true), kPortraitUpsideDown, portraits | landscapes, "Default-Portrait" },
        { Screen(768, 1024, 2, true), kLandscapeLeft, portraits | landscapes, "Default-Landscape@2x" },
        { Screen(768, 1024, 1, true), kLandscapeRight, kAllowPortrait, "Default-Portrait" },
        { Screen(768, 1024, 1, true), kPortrait, kAllowPortraitUpsideDown, "Default-Portrait" },
        { Screen(320, 568, 2, true), kPortrait, portraits, "Default-Portrait@2x" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplashImageName(c.screen, c.orientation, c.listed), c.name)
            << c.screen.width << "x" << c.screen.height << "@" << c.screen.scale << (c.screen.tablet ? " tablet" : "")
            << " orientation " << c.orientation << " listed " << c.listed;
}

TEST(ShellLaunch, ATabletsLaunchImageIsRenamedAsTheInterfaceTurnsAndADamagedOneIsReported)
{
    TemporaryFolder data;
    // The folder holds a portrait file that is no PNG and no landscape file, so the two ways of
    // having no image, missing and unreadable, can be told apart.
    std::ofstream(data / "Default-Portrait.png") << "not a picture";
    const int all = kAllowPortrait | kAllowPortraitUpsideDown | kAllowLandscapeLeft | kAllowLandscapeRight;
    SplashView tablet;
    tablet.Create(Screen(768, 1024, 1, true), kLandscapeLeft, all, data.Path(), -1);
    EXPECT_EQ(tablet.GetImageName(), "Default-Landscape");
    EXPECT_FALSE(tablet.HasImage()) << "no such file";
    // Capturing begins after Create, so the text compared below comes from the turn to portrait
    // alone.
    testing::internal::CaptureStdout();
    tablet.Orient(kPortraitUpsideDown);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "The launch image Default-Portrait.png could not be read\n");
    // The name follows the orientation even when the picture behind it cannot be read.
    EXPECT_EQ(tablet.GetImageName(), "Default-Portrait");
    EXPECT_FALSE(tablet.HasImage());
    tablet.Remove();
    EXPECT_FALSE(tablet.Exists());

    SplashView phone;
    phone.Create(Screen(320, 480, 2), kPortrait, all, data.Path(), kActivityIndicatorGray);
    phone.Orient(kLandscapeRight);
    EXPECT_EQ(phone.GetImageName(), "Default@2x") << "a phone's image is turned, not renamed";
    EXPECT_TRUE(phone.HasActivityIndicator());
    // Create only sets the indicator up; it spins from StartAnimating on, and Remove takes away
    // both the indicator and its spinning.
    EXPECT_FALSE(phone.IsAnimating());
    phone.StartAnimating();
    EXPECT_TRUE(phone.IsAnimating());
    phone.Remove();
    EXPECT_FALSE(phone.HasActivityIndicator());
    EXPECT_FALSE(phone.IsAnimating());
}

// At scale 2, target resolutions 0 and 2 give the screen's pixels and 1 and 3 its points: 320 x
// 568 becomes 640 x 1136 with 0, but stays 320 x 568 with 1. The landscapes swap the two sides,
// and an unknown orientation is sized like portrait.
TEST(ShellLaunch, TheTargetResolutionDrawsTheScreensPixelsOrItsPoints)
{
    const struct
    {
        host::MainScreen screen;
        int targetResolution, orientation;
        int width, height;
        // Surface pixels per point: 2 where the pixels of a scale 2 screen are drawn, 1 where its
        // points are.
        float touchScale;
    } cases[] = {
        { Screen(320, 568, 2), 0, kPortrait, 640, 1136, 2 },
        { Screen(320, 568, 2), 2, kLandscapeLeft, 1136, 640, 2 },
        { Screen(320, 568, 2), 1, kPortrait, 320, 568, 1 },
        { Screen(320, 480, 2), 3, kLandscapeRight, 480, 320, 1 },
        { Screen(320, 480, 2), 0, kPortraitUpsideDown, 640, 960, 2 },
        { Screen(320, 480, 1), 0, kLandscapeLeft, 480, 320, 1 },
        { Screen(768, 1024, 2, true), 0, kLandscapeRight, 2048, 1536, 2 },
        { Screen(320, 480, 1.5F), 0, kPortrait, 480, 720, 1.5F },
        { Screen(320, 480, 2), 0, kOrientationUnknown, 640, 960, 2 },
    };
    for (const auto& c : cases)
    {
        const SurfaceSize size = SurfaceSizeFor(c.screen, c.targetResolution, c.orientation);
        EXPECT_EQ((std::vector<float> { float(size.width), float(size.height), size.contentScale }),
                  (std::vector<float> { float(c.width), float(c.height), c.touchScale }))
            << c.screen.width << "x" << c.screen.height << "@" << c.screen.scale << " targetResolution "
            << c.targetResolution << " orientation " << c.orientation;
    }
}

// The form is width x height, with an optional "tablet:" before it and an optional "@scale" after
// it; the scale is 1 when left out. The shorter side becomes the width, so "480x320" gives 320 by
// 480. The whole text has to fit the form: a trailing space or another prefix is refused, as are a
// zero side, a scale of 0.5, 5 or nan, and 2048x2048@3, which would be 6144 pixels a side.
TEST(ShellLaunch, TheScreenIsDescribedInPointsWithItsScale)
{
    const struct
    {
        const char* description;
        // Rows that are refused leave the members after this one at zero; the loop does not read
        // them in that case.
        bool taken;
        float width, height, scale;
        bool tablet;
    } cases[] = {
        { "320x568@2", true, 320, 568, 2, false },
        { "480x320", true, 320, 480, 1, false },
        { "tablet:768x1024@2", true, 768, 1024, 2, true },
        { "tablet:1024x768", true, 768, 1024, 1, true },
        { "320x480@1.5", true, 320, 480, 1.5F, false },
        { "320x480@", false },
        { "320x480@0.5", false },
        { "320x480@5", false },
        { "320x480@nan", false },
        { "2048x2048@3", false },
        { "0x480", false },
        { "320x", false },
        { "320x480 ", false },
        { "phone:320x480", false },
        { "", false },
    };
    for (const auto& c : cases)
    {
        // Starting from values that no row describes shows that a refused description leaves the
        // screen as it was.
        host::MainScreen screen = Screen(1, 2, 3);
        EXPECT_EQ(host::ParseMainScreen(c.description, screen), c.taken) << c.description;
        const host::MainScreen expected = c.taken ? Screen(c.width, c.height, c.scale, c.tablet) : Screen(1, 2, 3);
        EXPECT_EQ((std::vector<float> { screen.width, screen.height, screen.scale, float(screen.tablet) }),
                  (std::vector<float> { expected.width, expected.height, expected.scale, float(expected.tablet) }))
            << c.description;
    }
}

TEST(ShellLaunch, ThePublishersNotificationsReachTheirListenersScripts)
{
    s_Received.clear();
    SetScriptMessageHandler(&RecordMessage);
    // Messages arrive at a game object, whose name RecordMessage writes down, so the listener has
    // to exist before the queue is delivered.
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
    // All five names are observed before the first post, so the one-entry comparison below also
    // shows that a post does not set off the observers of another name.
    for (const auto& c : cases)
        EXPECT_TRUE(ObservePublisherNotification(center, c.name)) << c.name;
    // A name outside the known set is refused and leaves no observer behind, even when it differs
    // from a known one only in its last digit.
    EXPECT_FALSE(ObservePublisherNotification(center, "CLOSE_ADDRESSID:2151"));
    EXPECT_FALSE(center.IsObserved("CLOSE_ADDRESSID:2151"));
    for (const auto& c : cases)
    {
        s_Received.clear();
        center.Post(c.name);
        // The queue is delivered before the list is looked at, so that messages an observer has
        // queued are counted.
        GetMessageQueue().Deliver();
        EXPECT_EQ(s_Received, std::vector<std::string> { c.heard }) << c.name;
    }
    s_Received.clear();
    // The name begins like three observed ones, so only a match of the full name keeps it silent.
    center.Post("QNTERMS_UNKNOWN");
    GetMessageQueue().Deliver();
    EXPECT_TRUE(s_Received.empty());
    // The listener and the handler would stay in place for later tests in the process, so both are
    // taken away here.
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

// A portal showing on a phone leaves orientation 1 as the only one accepted and turns
// ShouldAutorotate off, but the mask of supported orientations stays the same. On a tablet the
// showing portal changes none of the three answers.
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
        // For "none" the controller keeps the services it was built with.
        if (std::string(c.portal) != "none")
            application.SetPublisherServices(std::make_unique<ShownPortal>(std::string(c.portal) == "tablet"));
        const ZiruzViewController& root = application.GetViewController();
        std::vector<int> allowed;
        // Trying the values in rising order yields a sorted list that can be compared with the
        // table directly; 0, 2 and 5 have to be refused in all three cases.
        for (int orientation = 0; orientation <= 5; ++orientation)
            if (root.ShouldAutorotateToInterfaceOrientation(orientation))
                allowed.push_back(orientation);
        EXPECT_EQ(allowed, c.allowed) << "before system 6.0";
        EXPECT_EQ(root.ShouldAutorotate(), c.autorotate) << "from system 6.0";
        // The mask holds one bit for each orientation number: 1 << 3 is 8 and 1 << 4 is 16,
        // together 24.
        EXPECT_EQ(root.SupportedInterfaceOrientations(), 24) << "both landscapes, whatever shows";
    }
}

// The first post calls the two observers present at its start. During it the first adds a third,
// which is not called, and the second then removes all three, so the next post finds nobody.
// Walking the live list instead could call the newcomer or step onto removed entries.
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
        // This observer removes itself while it is running, so the center must not depend on the
        // list's entry for the rest of the call.
        center.RemoveObservers("a");
    });
    center.Post("a");
    EXPECT_EQ(heard, (std::vector<std::string> { "first", "second" }));
    center.Post("a");
    EXPECT_EQ(heard.size(), 2U) << "the second observer removed them all";
}

#include "Platform/Host/UserDefaults.h"
#include "Runtime/TestSupport/ScopedEnvironment.h"
#include "services/quellonCircle/quellonCircle.h"

// The list holds Name=address entries parted by commas, and an empty entry between two commas is
// skipped. It is taken whole or not at all: in the second and third rows the first entry is good,
// yet the fault in the other keeps both from being stored. A name without "=" gives the same error
// as one with nothing after it.
TEST(ShellLaunch, ThePublisherServersGivenAtTheStartAreStoredOrNoneIs)
{
    struct Case
    {
        const char* list;
        bool stored;
        const char* error;
    };
    const Case kCases[] = {
        { "BannerInit=http://127.0.0.1:8080/banner/init,,Portal=http://127.0.0.1:8080", true, "" },
        { "BannerInit=http://127.0.0.1:8080/banner/init,Banner=http://127.0.0.1:1", false,
          "\"Banner\" names no server of the publisher's services" },
        { "Portal=http://127.0.0.1:8080,BannerInit=", false, "the server BannerInit is given no address" },
        { "BannerInit", false, "the server BannerInit is given no address" },
    };
    for (const Case& c : kCases)
    {
        TemporaryFolder folder;
        // The folders have to be in place before the defaults are reset, as the reset makes them
        // be read again from there. Without a fresh folder for each row, the addresses stored by
        // the first would still be in force in the rows that expect none.
        ScopedEnvironment data("XDG_DATA_HOME", folder / "data"), caches("XDG_CACHE_HOME", folder / "caches");
        host::ResetStandardUserDefaults();
        // The addresses in force beforehand are noted rather than written out, so a refused list
        // can be checked to have changed neither.
        const std::string initBefore = quellonCircle::ServerAddress(quellonCircle::kBannerInit);
        const std::string portalBefore = quellonCircle::ServerAddress(quellonCircle::kPortal);
        std::string error;
        EXPECT_EQ(StorePublisherServerAddresses(c.list, error), c.stored) << c.list;
        EXPECT_EQ(error, c.error) << c.list;
        EXPECT_EQ(quellonCircle::ServerAddress(quellonCircle::kBannerInit),
                  c.stored ? "http://127.0.0.1:8080/banner/init" : initBefore)
            << c.list;
        EXPECT_EQ(quellonCircle::ServerAddress(quellonCircle::kPortal),
                  c.stored ? "http://127.0.0.1:8080" : portalBefore)
            << c.list;
    }
}
