/*
 * Checks when local notifications fire and repeat, how their schedule is stored on disk, and how
 * the values they carry are read from JSON. LocalNotificationCenter keeps the schedule at the path
 * it is given and reads the time through a function, so tests move a fake clock and then ask
 * TakeDue() what has fired. A second center on the same path shows what was written. The date
 * arithmetic is tested apart from that, through NextRepeatDate(). Dates are seconds since
 * 2001-01-01 UTC throughout.
 */
#include "Platform/Host/LocalNotifications.h"
#include "Runtime/TestSupport/TemporaryFolder.h"
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{
    // Shared by all tests of this program and not reset between them, so a test whose result
    // depends on the time sets it before making its center.
    double s_ScheduleNow = 0.0;
    double ScheduleClock() { return s_ScheduleNow; }

    // Leaves everything but the date and the text at its default, so the notification does not
    // repeat.
    host::LocalNotification At(double date, const char* body)
    {
        host::LocalNotification notification;
        notification.fireDate = date;
        notification.alertBody = body;
        return notification;
    }

    // Reduces a list to its texts, so that order and content can be compared in one line. A
    // notification without a text shows as "(none)" and does not drop out of the list.
    std::vector<std::string> Bodies(const std::vector<host::LocalNotification>& notifications)
    {
        std::vector<std::string> bodies;
        for (const host::LocalNotification& notification : notifications)
            bodies.push_back(notification.alertBody.value_or("(none)"));
        return bodies;
    }
}

// Seconds since 2001-01-01 UTC, worked out by Python's datetime and zoneinfo: the wall clock
// of the zone is kept across daylight saving time, months keep their day or take the last one.
TEST(LocalNotifications, RepeatsStepInTheNotificationsZone)
{
    struct Case
    {
        const char* zone;
        host::CalendarUnit unit;
        double date;
        double next;
    };
    // What matters is the distance between the two dates. The first Berlin day is 82800 seconds,
    // 23 hours, because the clocks go forward; the October one is 90000, 25 hours. An hourly
    // repeat adds a true 3600 seconds, and the wall clock jumps from 01:30 to 03:30.
    const Case cases[] = {
        { "Europe/Berlin", host::kDayCalendarUnit, 796377600.0,
          796460400.0 }, // 2026-03-28T09:00+01:00 -> 03-29T09:00+02:00
        { "Europe/Berlin", host::kDayCalendarUnit, 814518000.0,
          814608000.0 }, // 2026-10-24T09:00+02:00 -> 10-25T09:00+01:00
        { "America/New_York", host::kWeekCalendarUnit, 794367000.0,
          794968200.0 }, // 2026-03-04T20:30-05:00 -> 03-11T20:30-04:00
        { "Europe/Berlin", host::kHourCalendarUnit, 796437000.0, 796440600.0 }, // 2026-03-29T01:30+01:00 -> 03:30+02:00
        { "UTC", host::kMonthCalendarUnit, 791553600.0, 793972800.0 }, // 2026-01-31T12:00 -> 02-28T12:00
        { "Asia/Tokyo", host::kYearCalendarUnit, 857080800.0, 888616800.0 }, // 2028-02-29T07:00+09:00 -> 2029-02-28
        { "Australia/Sydney", host::kQuarterCalendarUnit, 792795600.0,
          800488800.0 }, // 2026-02-15T08:00+11:00 -> 05-15T08:00+10:00
        { "UTC", host::kMinuteCalendarUnit, 820454370.0, 820454430.0 }, // 2026-12-31T23:59:30 -> 2027-01-01T00:00:30
    };
    for (const Case& c : cases)
    {
        host::LocalNotification notification;
        notification.timeZone = c.zone;
        notification.repeatInterval = c.unit;
        const std::optional<double> next = host::NextRepeatDate(notification, c.date);
        // No date at all is a possible answer, so this has to hold before the value is read.
        ASSERT_TRUE(next.has_value()) << c.zone << " " << c.unit;
        EXPECT_EQ(*next, c.next) << c.zone << " unit " << c.unit << " from " << c.date;
    }
}

TEST(LocalNotifications, RepeatsStepInTheNotificationsCalendar)
{
    host::LocalNotification notification;
    notification.timeZone = "UTC";
    notification.repeatInterval = host::kMonthCalendarUnit;
    notification.repeatCalendar = "NSHebrewCalendar";
    // 1 Tishrei 5787 is 2026-09-12; Tishrei has 30 days, so 1 Heshvan is 2026-10-12.
    EXPECT_EQ(host::NextRepeatDate(notification, 810907200.0), 813499200.0);
    notification.repeatCalendar = "NSGregorianCalendar";
    // September has 30 days as well, so the Gregorian month from 2026-09-12 also ends 30 days
    // later, on 2026-10-12.
    EXPECT_EQ(host::NextRepeatDate(notification, 810907200.0), 810907200.0 + 30 * 86400.0);

    notification.repeatInterval = 0;
    EXPECT_FALSE(host::NextRepeatDate(notification, 810907200.0).has_value()) << "no repeat";
    notification.repeatInterval = host::kEraCalendarUnit;
    EXPECT_FALSE(host::NextRepeatDate(notification, 810907200.0).has_value()) << "eras do not come round";
    // Each unit is a single bit and 3 has two of them set, so it names no one interval and gives
    // no date.
    notification.repeatInterval = 3;
    EXPECT_FALSE(host::NextRepeatDate(notification, 810907200.0).has_value()) << "two units at once are none";
}

TEST(LocalNotifications, TimeZonesAreThoseTheSystemKnows)
{
    EXPECT_TRUE(host::IsKnownTimeZone("Europe/Berlin"));
    EXPECT_TRUE(host::IsKnownTimeZone("UTC"));
    EXPECT_FALSE(host::IsKnownTimeZone(""));
    EXPECT_FALSE(host::IsKnownTimeZone("Mars/Olympus_Mons"));
    // Position counts as well as number: of 11 identifiers, index 10 is the last.
    EXPECT_EQ(host::GetCalendarIdentifiers().size(), 11u);
    EXPECT_EQ(host::GetCalendarIdentifiers()[10], "NSISO8601Calendar");
}

TEST(LocalNotifications, FireWhenTheirDatePassesAndOnlyOnce)
{
    TemporaryFolder folder;
    s_ScheduleNow = 1000.0;
    host::LocalNotificationCenter center(folder / "schedule", &ScheduleClock);
    // Scheduled out of order on purpose: the center lists them by date, not in the order they were
    // added.
    center.Schedule(At(1010.0, "second"));
    center.Schedule(At(1005.0, "first"));
    center.Schedule(At(2000.0, "later"));
    EXPECT_EQ(Bodies(center.GetScheduled()), (std::vector<std::string> { "first", "second", "later" }));
    EXPECT_TRUE(center.TakeDue().empty());
    s_ScheduleNow = 1005.0;
    EXPECT_EQ(Bodies(center.TakeDue()), std::vector<std::string> { "first" }) << "due at its date exactly";
    s_ScheduleNow = 1500.0;
    // Presented at once although its date of 5000 lies far ahead of the clock's 1500, and listed
    // before "second", which came due at 1010.
    center.PresentNow(At(5000.0, "now"));
    EXPECT_EQ(Bodies(center.TakeDue()), (std::vector<std::string> { "now", "second" }));
    // Taking the due ones removes them, so asking again at the same time gives nothing.
    EXPECT_TRUE(center.TakeDue().empty());
    EXPECT_EQ(Bodies(center.GetScheduled()), std::vector<std::string> { "later" })
        << "presented ones are never scheduled";
    EXPECT_EQ(center.TakeError(), "");
}

TEST(LocalNotifications, ARepeatingOneMovesToItsNextRepeatAfterNow)
{
    TemporaryFolder folder;
    s_ScheduleNow = 0.0;
    host::LocalNotificationCenter center(folder / "schedule", &ScheduleClock);
    host::LocalNotification daily = At(796377600.0, "daily"); // 2026-03-28T09:00+01:00
    daily.timeZone = "Europe/Berlin";
    daily.repeatInterval = host::kDayCalendarUnit;
    center.Schedule(daily);
    // Three days of 86400 seconds lead to 10:00 on 31 March, not 09:00, because summer time began
    // in between. The repeats of 29, 30 and 31 March have therefore all passed, the last by one
    // hour.
    s_ScheduleNow = 796377600.0 + 3 * 86400.0; // three days later, the player not asking meanwhile
    const std::vector<host::LocalNotification> due = center.TakeDue();
    ASSERT_EQ(due.size(), 1u) << "missed repeats fire once";
    // The one that fires keeps the date it was scheduled for; only the copy left in the schedule
    // moves on.
    EXPECT_EQ(due[0].fireDate, 796377600.0);
    ASSERT_EQ(center.GetScheduled().size(), 1u);
    // 2026-04-01T09:00+02:00: the first repeat after now, in summer time.
    EXPECT_EQ(center.GetScheduled()[0].fireDate, 796377600.0 + 4 * 86400.0 - 3600.0);
}

TEST(LocalNotifications, TheScheduleOutlivesTheProcessInAnOwnerOnlyFile)
{
    TemporaryFolder folder;
    const std::string path = folder / "Library/LocalNotifications";
    s_ScheduleNow = 0.0;
    // Every kind of field gets a value that is easy to lose in a file: a fraction of a second, a
    // negative badge, text beyond ASCII. The comparison after reading then covers them all.
    host::LocalNotification full = At(123.5, "body");
    full.timeZone = "Asia/Tokyo";
    full.repeatInterval = host::kWeekCalendarUnit;
    full.repeatCalendar = "NSJapaneseCalendar";
    full.alertAction = "open";
    full.soundName = host::kDefaultNotificationSoundName;
    full.hasAction = false;
    full.applicationIconBadgeNumber = -3;
    host::FoundationValue info = host::FoundationValue::Dictionary();
    info.Set("text", host::FoundationValue::String("h\xC3\xA9"));
    // The length is given because the first byte is zero, which would otherwise end the string at
    // once.
    info.Set("bytes", host::FoundationValue::Data(std::string("\0\xFF", 2)));
    info.Set("when", host::FoundationValue::Date(-0.25));
    host::FoundationValue list = host::FoundationValue::Array();
    // Each number has to return with its own kind and exact value. 1 << 40 does not fit in 32
    // bits, and 0.1 has no exact binary form, so it must be written with enough digits to read
    // back as the same double.
    for (host::FoundationValue number : { host::FoundationValue::Boolean(true), host::FoundationValue::Int32(-7),
                                          host::FoundationValue::Int64(1LL << 40), host::FoundationValue::Single(0.5F),
                                          host::FoundationValue::Double(0.1), host::FoundationValue() })
        list.elements.push_back(number);
    info.Set("list", list);
    full.userInfo = info;
    // Everything at its default, without a date, to show that missing fields survive too.
    host::LocalNotification bare;
    {
        host::LocalNotificationCenter center(path, &ScheduleClock);
        center.Schedule(full);
        center.Schedule(bare);
        EXPECT_EQ(center.TakeError(), "");
    }
    struct stat status = {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    host::LocalNotificationCenter again(path, &ScheduleClock);
    ASSERT_EQ(again.GetScheduled().size(), 2u);
    EXPECT_EQ(again.GetScheduled()[0], bare) << "no date fires first";
    EXPECT_EQ(again.GetScheduled()[1], full);

    // Cancelled by equality: the object passed is the test's own, not one taken from this center.
    again.Cancel(full);
    // Read by a temporary center while the other is still alive, so cancelling must write the file
    // straight away.
    EXPECT_EQ(host::LocalNotificationCenter(path, &ScheduleClock).GetScheduled().size(), 1u);
    again.CancelAll();
    EXPECT_TRUE(host::LocalNotificationCenter(path, &ScheduleClock).GetScheduled().empty());
}

TEST(LocalNotifications, ADamagedScheduleStartsEmptyAndIsReplaced)
{
    TemporaryFolder folder;
    // Four ways to be damaged: broken syntax, a list where an object belongs, a field of the wrong
    // type, and a byte of 300 where a byte ends at 255.
    for (const char* text :
         { "{", "[]", "{\"scheduled\": [{\"timeZone\": 3}]}",
           "{\"scheduled\": [{\"timeZone\": \"\", \"repeatInterval\": 0, \"repeatCalendar\": \"\", "
           "\"hasAction\": true, \"applicationIconBadgeNumber\": 0, \"userInfo\": {\"data\": [300]}}]}" })
    {
        // Each round overwrites the file that the round before had repaired, so every text is read
        // from a damaged start.
        const std::string path = folder.WriteFile("schedule", text);
        host::LocalNotificationCenter center(path, &ScheduleClock);
        EXPECT_TRUE(center.GetScheduled().empty()) << text;
        EXPECT_NE(center.TakeError().find("is damaged"), std::string::npos) << text;
        center.Schedule(At(1.0, "new"));
        // The new notification is the only one in the file: the damaged text was replaced, not
        // added to.
        EXPECT_EQ(host::LocalNotificationCenter(path, &ScheduleClock).GetScheduled().size(), 1u) << text;
    }
}

TEST(FoundationValue, JSONReadsAsTheDevicesReaderGivesIt)
{
    host::FoundationValue value;
    std::string error;
    ASSERT_TRUE(host::ParseFoundationJSON(
        R"({"s": "x", "t": true, "i": -2147483648, "q": 2147483648, "d": 1.5, "n": null, "a": [1, {}]})", value,
        error));
    ASSERT_EQ(value.kind, host::FoundationValue::kDictionary);
    EXPECT_EQ(*value.Find("s"), host::FoundationValue::String("x"));
    EXPECT_EQ(*value.Find("t"), host::FoundationValue::Boolean(true));
    // Whole numbers take the smaller kind where they fit: -2147483648 is the lowest 32-bit value,
    // while 2147483648 is one above the highest and becomes 64 bits. The subtraction is there
    // because C++ reads 2147483648 as a literal too large for int before applying the minus.
    EXPECT_EQ(*value.Find("i"), host::FoundationValue::Int32(-2147483647 - 1));
    EXPECT_EQ(*value.Find("q"), host::FoundationValue::Int64(2147483648LL));
    EXPECT_EQ(*value.Find("d"), host::FoundationValue::Double(1.5));
    // A null in the text is an entry of its own, unlike a missing key, for which Find() returns no
    // pointer.
    EXPECT_EQ(value.Find("n")->kind, host::FoundationValue::kNull);
    EXPECT_EQ(value.Find("a")->elements.size(), 2u);
    EXPECT_EQ(value.Find("missing"), nullptr);

    EXPECT_FALSE(host::ParseFoundationJSON("{\"a\": ", value, error));
    EXPECT_EQ(error, "not JSON");
}

TEST(FoundationValue, JSONNestsNoDeeperThanSixtyFourLevels)
{
    host::FoundationValue value;
    std::string error;
    // The limit itself is still accepted: 64 nested lists are read, and the 65th is refused with
    // an error that names the limit.
    const int depth = host::kMaxFoundationValueDepth;
    EXPECT_TRUE(host::ParseFoundationJSON(std::string(depth, '[') + std::string(depth, ']'), value, error));
    EXPECT_FALSE(host::ParseFoundationJSON(std::string(depth + 1, '[') + std::string(depth + 1, ']'), value, error));
    EXPECT_EQ(error, "nested deeper than 64 levels");
    // Far deeper text neither exhausts the stack nor is taken.
    EXPECT_FALSE(host::ParseFoundationJSON(std::string(200000, '[') + std::string(200000, ']'), value, error));
}
