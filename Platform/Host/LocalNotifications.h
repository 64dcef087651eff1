#pragma once
#include "Platform/Host/FoundationValue.h"
#include <optional>
#include <string>
#include <vector>

// Stands in for the device's local notifications: the notification object and the system's
// scheduler. Scheduled notifications are kept in an owner-only file, so they outlive the process,
// and fire when the timer that asks for due ones finds their date passed (the player asks once a
// frame). Main thread only.
namespace host
{
    // Calendar units a notification repeats by, numbered as the device numbers them.
    enum CalendarUnit
    {
        kEraCalendarUnit = 2,
        kYearCalendarUnit = 4,
        kMonthCalendarUnit = 8,
        kDayCalendarUnit = 16,
        kHourCalendarUnit = 32,
        kMinuteCalendarUnit = 64,
        kSecondCalendarUnit = 128,
        kWeekCalendarUnit = 256,
        kWeekdayCalendarUnit = 512,
        kWeekdayOrdinalCalendarUnit = 1024,
        kQuarterCalendarUnit = 2048,
    };

    struct LocalNotification
    {
        // Seconds since 2001-01-01 00:00:00 UTC; none fires at once.
        std::optional<double> fireDate;
        // A time zone name the system knows ("Europe/Berlin"), or empty: repeats then step in the
        // system's own zone.
        std::string timeZone;
        // One CalendarUnit, or 0 for none; a notification with any other value fires once.
        int repeatInterval = 0;
        // A calendar identifier of the device ("NSGregorianCalendar" ...), or empty for the
        // Gregorian one.
        std::string repeatCalendar;
        std::optional<std::string> alertBody, alertAction, alertLaunchImage, soundName;
        bool hasAction = true;
        int applicationIconBadgeNumber = 0;
        std::optional<FoundationValue> userInfo;

        bool operator==(const LocalNotification& other) const = default;
    };

    // The device's name for the default alert sound.
    extern const char kDefaultNotificationSoundName[];
    // The calendar identifiers the system knows, in the device's order.
    const std::vector<std::string>& GetCalendarIdentifiers();
    bool IsKnownTimeZone(const std::string& name);
    // The date one repeat after date, stepped in the notification's calendar and zone (a day
    // keeps its wall-clock time across a change of daylight saving time); none when it does not
    // repeat.
    std::optional<double> NextRepeatDate(const LocalNotification& notification, double date);

    class LocalNotificationCenter
    {
    public:
        // Seconds since 2001-01-01 00:00:00 UTC; tests give a clock of their own.
        using Clock = double (*)();
        static double SystemClock();

        // Reads the file's notifications; a missing file is an empty schedule, a damaged one is
        // reported through TakeError and replaced by the next change.
        LocalNotificationCenter(std::string path, Clock clock = nullptr);

        void Schedule(const LocalNotification& notification);
        // Fires at the next ask for due notifications, without being scheduled.
        void PresentNow(const LocalNotification& notification);
        // Drops the scheduled notifications equal to the one given.
        void Cancel(const LocalNotification& notification);
        void CancelAll();
        // In the order they fire.
        const std::vector<LocalNotification>& GetScheduled() const { return m_Scheduled; }

        // The notifications due now, in firing order, each once: a repeating one then moves to its
        // first repeat after now, the others leave the schedule.
        std::vector<LocalNotification> TakeDue();

        // Why the file could not be read or written, told once; empty when all went well.
        std::string TakeError();
        const std::string& GetPath() const { return m_Path; }

    private:
        void Save();

        std::string m_Path;
        Clock m_Clock;
        std::vector<LocalNotification> m_Scheduled;
        std::vector<LocalNotification> m_Presented;
        std::string m_Error;
    };

    // The process's scheduler, over GetUserDirectory(kLibraryDirectory)/LocalNotifications, made
    // on first use with the clock last given (the system's by default).
    LocalNotificationCenter& GetLocalNotificationCenter();
    void SetLocalNotificationClock(LocalNotificationCenter::Clock clock);
    // Drops the process's scheduler, so the next use reads its file again.
    void ResetLocalNotificationCenter();
}
