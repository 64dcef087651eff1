/*
 * Tests local and remote notifications: payload parsing, the schedule, badge and sounds,
 * registration, calendar numbers and launch payload files. A test sets the clock variable,
 * schedules or registers something and calls DeliverSystemNotifications, which moves due
 * notifications from the scheduled to the received list, answers a pending registration and
 * returns the sounds to play. The lists, badge and registration are global to the process, so
 * SetUp clears them before each test.
 */
#include "PlatformDependent/iPhonePlayer/iPhoneNotifications.h"
#include "Platform/Host/RemoteNotifications.h"
#include "Runtime/TestSupport/TemporaryFolder.h"
#include <gtest/gtest.h>
#include <cstdlib>

namespace
{
    // In seconds, on the same scale as fireDate. SetUp leaves it alone, so a test that schedules
    // something sets it first.
    double s_NotificationsNow = 0.0;
    double NotificationsClock() { return s_NotificationsNow; }

    // Uses EXPECT because googletest's ASSERT macros work only in functions returning void. Text
    // that does not parse is reported, and the test goes on with whatever payload holds.
    host::FoundationValue Payload(const std::string& json)
    {
        host::FoundationValue payload;
        std::string error;
        EXPECT_TRUE(host::ParseFoundationJSON(json, payload, error)) << json << ": " << error;
        return payload;
    }

    // Each test has its own user folder, schedule and lists.
    class Notifications : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Comes before the clearing calls, because the schedule is kept in the user's folder
            // and they must work on this test's own. The last argument replaces a value already
            // set.
            setenv("XDG_DATA_HOME", m_Home.Path().c_str(), 1);
            host::SetLocalNotificationClock(&NotificationsClock);
            ClearLocalNotifications();
            ClearRemoteNotifications();
            UnregisterForRemoteNotifications();
            SetApplicationIconBadgeNumber(0);
        }
        void TearDown() override { host::SetLocalNotificationClock(nullptr); }

        // googletest builds a new fixture object for each test, and with it a new folder.
        TemporaryFolder m_Home;
    };
}

TEST_F(Notifications, PayloadsReadTheirAlertBadgeAndSound)
{
    struct Case
    {
        const char* payload;
        const char* body;
        // True unless the alert is a dictionary whose show-view is false. An alert of the wrong
        // type, or none, still counts as having an action.
        bool hasAction;
        // A fraction is cut off, so 2.9 gives 2. A missing badge and one given as a string both
        // give 0.
        int badge;
        const char* sound;
        // Set when the payload has some key besides aps, even one whose value is null.
        bool userInfo;
    };
    const Case cases[] = {
        { R"({"aps": {"alert": "Hello", "badge": 3, "sound": "bell.caf"}})", "Hello", true, 3, "bell.caf", false },
        { R"({"aps": {"alert": {"body": "Hi"}}})", "Hi", true, 0, "", false },
        { R"({"aps": {"alert": {"body": "Hi", "show-view": false}}, "id": 7})", "Hi", false, 0, "", true },
        { R"({"aps": {"alert": {"show-view": true}, "badge": 2.9}})", "", true, 2, "", false },
        { R"({"aps": {"alert": 5, "badge": "9", "sound": 1}})", "", true, 0, "", false },
        { R"({"aps": "not a dictionary", "x": null})", "", true, 0, "", true },
        { R"({})", "", true, 0, "", false },
    };
    for (const Case& c : cases)
    {
        const RemoteNotificationRecord record = ParseRemoteNotification(Payload(c.payload));
        EXPECT_EQ(record.alertBody, c.body) << c.payload;
        EXPECT_EQ(record.hasAction, c.hasAction) << c.payload;
        EXPECT_EQ(record.applicationIconBadgeNumber, c.badge) << c.payload;
        EXPECT_EQ(record.soundName, c.sound) << c.payload;
        EXPECT_EQ(record.userInfo.has_value(), c.userInfo) << c.payload;
        if (record.userInfo)
        {
            EXPECT_EQ(record.userInfo->Find("aps"), nullptr) << "aps stays out of the user info";
        }
    }
}

TEST_F(Notifications, AScheduledNotificationArrivesWhenTheTimerFindsItDue)
{
    s_NotificationsNow = 100.0;
    LocalNotificationHandle handle;
    handle.notification.fireDate = 160.0;
    handle.notification.alertBody = "a minute on";
    ScheduleLocalNotification(handle);
    EXPECT_EQ(GetScheduledLocalNotifications().size(), 1u);
    // Just short of the fire date nothing arrives. At exactly 160.0 it does, so the comparison
    // includes the date itself.
    s_NotificationsNow = 159.9;
    DeliverSystemNotifications(true);
    EXPECT_TRUE(GetReceivedLocalNotifications().empty());
    s_NotificationsNow = 160.0;
    DeliverSystemNotifications(true);
    ASSERT_EQ(GetReceivedLocalNotifications().size(), 1u);
    EXPECT_EQ(GetReceivedLocalNotifications()[0].notification, handle.notification);
    EXPECT_TRUE(GetScheduledLocalNotifications().empty());

    // And across a restart: the schedule is read again from the user's folder.
    handle.notification.fireDate = 200.0;
    ScheduleLocalNotification(handle);
    // Drops what the center holds in memory, as a restart would. The delivery below can succeed
    // only if scheduling had already written the notification to disk.
    host::ResetLocalNotificationCenter();
    s_NotificationsNow = 300.0;
    DeliverSystemNotifications(true);
    // The first notification is still in the list, since delivery adds to what was received. The
    // second arrives although its date passed 100 seconds earlier.
    EXPECT_EQ(GetReceivedLocalNotifications().size(), 2u);
    ClearLocalNotifications();
    EXPECT_TRUE(GetReceivedLocalNotifications().empty());
}

TEST_F(Notifications, TheSystemPresentsBadgeAndSoundOnlyWhileTheApplicationIsNotActive)
{
    const std::optional<std::string> none;
    struct Case
    {
        bool active;
        int badge;
        std::optional<std::string> sound;
        int badgeAfter;
        std::vector<std::string> sounds;
    };
    // The icon shows 4 before each case.
    const Case cases[] = {
        { true, 9, "bell.wav", 4, {} },
        { true, 0, none, 4, {} },
        { false, 9, "bell.wav", 9, { "bell.wav" } },
        { false, 0, "bell.wav", 4, { "bell.wav" } },
        { false, -2, none, -2, {} },
        { false, 7, host::kDefaultNotificationSoundName, 7, { host::kDefaultNotificationSoundName } },
        { false, 0, "", 4, { "" } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "active " << c.active << ", badge " << c.badge);
        SetApplicationIconBadgeNumber(4);
        ClearLocalNotifications();
        s_NotificationsNow = 100.0;
        LocalNotificationHandle handle;
        // The fire date equals the clock, so the notification is due in the very next delivery.
        handle.notification.fireDate = 100.0;
        handle.notification.applicationIconBadgeNumber = c.badge;
        handle.notification.soundName = c.sound;
        ScheduleLocalNotification(handle);
        EXPECT_EQ(DeliverSystemNotifications(c.active), c.sounds);
        EXPECT_EQ(GetApplicationIconBadgeNumber(), c.badgeAfter);
        EXPECT_EQ(GetReceivedLocalNotifications().size(), 1u) << "received in either state";
    }

    // Several due together: each badge in firing order, the last one staying; the sounds in order.
    SetApplicationIconBadgeNumber(0);
    // The clock still stands at 100 from the loop above, so one delivery finds all three due. The
    // badges go 2, 3 and then 0, which changes nothing and leaves 3.
    const struct
    {
        double date;
        int badge;
        const char* sound;
    } due[] = { { 50.0, 2, "first.wav" }, { 60.0, 3, nullptr }, { 70.0, 0, "third.wav" } };
    for (const auto& d : due)
    {
        LocalNotificationHandle handle;
        handle.notification.fireDate = d.date;
        handle.notification.applicationIconBadgeNumber = d.badge;
        // A std::string cannot be made from a null pointer, so the sound is left unset for that
        // entry.
        if (d.sound != nullptr)
            handle.notification.soundName = d.sound;
        ScheduleLocalNotification(handle);
    }
    // Starts after the badge was set to 0 above, so the capture holds only what follows.
    testing::internal::CaptureStdout();
    EXPECT_EQ(DeliverSystemNotifications(false), (std::vector<std::string> { "first.wav", "third.wav" }));
    EXPECT_EQ(GetApplicationIconBadgeNumber(), 3);
    // The icon already shows 3, so this call prints nothing. The next one changes it and gives the
    // third line.
    SetApplicationIconBadgeNumber(3);
    SetApplicationIconBadgeNumber(0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Application icon badge: 2\nApplication icon badge: 3\nApplication icon badge: 0\n")
        << "each change told once";
}

namespace
{
    // Global because the listener is a plain function pointer and has nowhere to carry state.
    std::vector<std::string> s_Answers;
    // A null token marks a failure, and only then is the error text recorded.
    void HearAnswer(const std::string* token, const std::string& error)
    {
        s_Answers.push_back(token != nullptr ? std::to_string(token->size()) + " bytes" : "failed: " + error);
    }
}

// The registration is answered a frame later with this installation's own token, the same each
// time, handed to the delegate's entry and to the listener; the types asked are then enabled.
TEST_F(Notifications, RemoteRegistrationIsAnsweredWithTheInstallationsTokenAFrameLater)
{
    s_Answers.clear();
    SetRemoteRegistrationListener(&HearAnswer);
    // Stores a token for the registration below to drop. It goes in without the listener being
    // called, as the empty s_Answers shows.
    ZiruzDidRegisterForRemoteNotifications("old");
    RegisterForRemoteNotificationTypes(7);
    EXPECT_FALSE(GetRemoteNotificationDeviceToken().has_value()) << "registering drops the token";
    EXPECT_TRUE(s_Answers.empty()) << "nothing answered yet";
    DeliverSystemNotifications(true);
    ASSERT_TRUE(GetRemoteNotificationDeviceToken().has_value());
    const std::string token = *GetRemoteNotificationDeviceToken();
    EXPECT_EQ(token.size(), 32u);
    EXPECT_EQ(token, MakeRemoteNotificationDeviceToken());
    EXPECT_NE(token.substr(0, 8), token.substr(8, 8)) << "each part of the token is a hash of its own";
    EXPECT_EQ(GetRemoteNotificationRegistrationError(), "");
    EXPECT_EQ(GetEnabledRemoteNotificationTypes(), 7);
    // A second delivery finds no request pending, so the list must still hold one answer.
    DeliverSystemNotifications(true);
    EXPECT_EQ(s_Answers, (std::vector<std::string> { "32 bytes" })) << "answered once";

    RegisterForRemoteNotificationTypes(1);
    // Withdraws a request that is still waiting: the delivery below produces neither a token nor a
    // call to the listener.
    UnregisterForRemoteNotifications();
    DeliverSystemNotifications(true);
    EXPECT_FALSE(GetRemoteNotificationDeviceToken().has_value()) << "unregistered before the answer";
    EXPECT_EQ(GetEnabledRemoteNotificationTypes(), 0);
    EXPECT_EQ(s_Answers.size(), 1u);
    // The delegate's failure entry puts a text of its own in place of an empty one, so a script
    // can tell that an error happened.
    ZiruzDidFailToRegisterForRemoteNotifications("");
    EXPECT_EQ(GetRemoteNotificationRegistrationError(), "unknown error");
    // The listener is global and would otherwise stay set for later tests.
    SetRemoteRegistrationListener(nullptr);
}

TEST_F(Notifications, CalendarsByTheScriptsNumber)
{
    EXPECT_EQ(CalendarIdentifierForScripts(0), "NSGregorianCalendar");
    EXPECT_EQ(CalendarIdentifierForScripts(10), "NSISO8601Calendar") << "this system is past 4.0";
    EXPECT_EQ(CalendarIdentifierForScripts(11), "");
    EXPECT_EQ(CalendarIdentifierForScripts(-1), "");
    // The way back has no value for failure: an unknown name gives 0, the number of the Gregorian
    // calendar.
    EXPECT_EQ(CalendarValueForScripts("NSHebrewCalendar"), 3);
    EXPECT_EQ(CalendarValueForScripts("NSMartianCalendar"), 0);
}

TEST_F(Notifications, ALaunchPayloadFileIsCheckedBeforeItIsReceived)
{
    struct Case
    {
        const char* text;
        const char* error; // empty when received
    };
    // The 65 arrays are wrapped in an object so that the payload is refused for its depth and not
    // for being an array. Both strings must outlive the table, which keeps only a pointer to the
    // text.
    const std::string deep = std::string(65, '[') + std::string(65, ']');
    const std::string deepObject = "{\"a\": " + deep + "}";
    const Case cases[] = {
        { R"({"aps": {"alert": "Launched"}, "level": 2})", "" },
        { "{\"aps\": ", "not JSON" },
        { "[1, 2]", "a notification payload is a JSON object" },
        { deepObject.c_str(), "nested deeper than 64 levels" },
    };
    for (const Case& c : cases)
    {
        ClearRemoteNotifications();
        const std::string path = m_Home.WriteFile("payload.json", c.text);
        std::string error;
        // The call must succeed exactly when the case expects no error, and a refused payload must
        // not reach the received list.
        EXPECT_EQ(ReceiveLaunchRemoteNotification(path, error), *c.error == 0) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(GetReceivedRemoteNotifications().size(), *c.error == 0 ? 1u : 0u) << c.text;
    }
    std::string error;
    EXPECT_FALSE(ReceiveLaunchRemoteNotification(m_Home / "missing.json", error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
    // Two mebibytes of spaces. The message has to speak of the size, so the limit applies before
    // the text is judged as JSON.
    EXPECT_FALSE(ReceiveLaunchRemoteNotification(m_Home.WriteFile("big.json", std::string(2 << 20, ' ')), error));
    EXPECT_NE(error.find("larger than"), std::string::npos);
    // A device has no size to ask for: what it gives is counted.
    error.clear();
    // This device never runs out of bytes, so the read itself must stop at the limit. The error is
    // cleared beforehand because the case above left the same words in it.
    EXPECT_FALSE(ReceiveLaunchRemoteNotification("/dev/zero", error));
    EXPECT_NE(error.find("larger than"), std::string::npos) << error;
}
