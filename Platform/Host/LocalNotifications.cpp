/*
 * Keeps a schedule of notifications sorted by fire date, mirrors it to a JSON file and hands out
 * the entries whose date has passed. The constructor reads the file back through
 * NotificationFromJSON, and changes to the schedule are written out whole by Save. TakeDue walks
 * the sorted front of the schedule and uses NextRepeatDate, which steps dates with ICU calendars,
 * to put repeating entries back. Insertion and the walk both rely on the order FiresBefore gives.
 * One process-wide center is built on demand from the stored clock, and dropping it makes the next
 * use read the file again.
 */
#include "Platform/Host/LocalNotifications.h"
#include "Platform/Host/DeviceFolders.h"
#include "Platform/Host/OwnerOnlyFile.h"
#include <nlohmann/json.hpp>
#include <unicode/ucal.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>

namespace host
{
    const char kDefaultNotificationSoundName[] = "UILocalNotificationDefaultSoundName";

    namespace
    {
        // Milliseconds between 1970-01-01 and the device's reference date 2001-01-01, both UTC.
        const double kReferenceDateMilliseconds = 978307200000.0;

        // Pairs a device calendar identifier with the value ICU expects for the calendar keyword
        // of a locale.
        struct CalendarRow
        {
            const char* identifier;
            const char* icuName;
        };
        // The order of the rows is also the order GetCalendarIdentifiers returns.
        const CalendarRow kCalendars[] = {
            { "NSGregorianCalendar", "gregorian" }, { "NSBuddhistCalendar", "buddhist" },
            { "NSChineseCalendar", "chinese" },     { "NSHebrewCalendar", "hebrew" },
            { "NSIslamicCalendar", "islamic" },     { "NSIslamicCivilCalendar", "islamic-civil" },
            { "NSJapaneseCalendar", "japanese" },   { "NSRepublicOfChinaCalendar", "roc" },
            { "NSPersianCalendar", "persian" },     { "NSIndianCalendar", "indian" },
            { "NSISO8601Calendar", "iso8601" },
        };

        // Widens byte by byte without decoding UTF-8, so it holds only for ASCII text such as zone
        // names.
        std::u16string UTF16(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

        // The calendar field and count one repeat adds; false for units that do not repeat.
        bool RepeatStep(int unit, UCalendarDateFields& field, int& amount)
        {
            amount = 1;
            switch (unit)
            {
            case kYearCalendarUnit: field = UCAL_YEAR; return true;
            case kMonthCalendarUnit:
            case kWeekdayOrdinalCalendarUnit: field = UCAL_MONTH; return true;
            // ICU has no quarter field to add to, so a quarter is three months.
            case kQuarterCalendarUnit:
                field = UCAL_MONTH;
                amount = 3;
                return true;
            case kDayCalendarUnit: field = UCAL_DATE; return true;
            case kHourCalendarUnit: field = UCAL_HOUR_OF_DAY; return true;
            case kMinuteCalendarUnit: field = UCAL_MINUTE; return true;
            case kSecondCalendarUnit: field = UCAL_SECOND; return true;
            // A weekday repeat comes round once a week, so it steps like a week.
            case kWeekCalendarUnit:
            case kWeekdayCalendarUnit: field = UCAL_WEEK_OF_YEAR; return true;
            // Reached by 0, by kEraCalendarUnit and by several units combined; field then stays
            // unset and must not be read.
            default: return false;
            }
        }

        // Wraps a value in an object whose single member names its kind, so that a string stays
        // distinct from data and a date from a number on reading. Numbers carry a second member
        // for their type: integer 5 of type 'i' becomes "number" 5 with "type" "i".
        nlohmann::json ValueToJSON(const FoundationValue& value)
        {
            nlohmann::json json = nlohmann::json::object();
            switch (value.kind)
            {
            case FoundationValue::kNull: json["null"] = true; break;
            case FoundationValue::kDictionary: {
                // Entries are stored as pairs in an array because a JSON object here would sort
                // its keys and lose the dictionary's order.
                nlohmann::json entries = nlohmann::json::array();
                for (size_t i = 0; i < value.keys.size(); ++i)
                    entries.push_back({ value.keys[i], ValueToJSON(value.elements[i]) });
                json["dictionary"] = std::move(entries);
                break;
            }
            case FoundationValue::kArray: {
                nlohmann::json elements = nlohmann::json::array();
                for (const FoundationValue& element : value.elements)
                    elements.push_back(ValueToJSON(element));
                json["array"] = std::move(elements);
                break;
            }
            case FoundationValue::kString: json["string"] = value.bytes; break;
            // Bytes go out as numbers from 0 to 255, since arbitrary bytes need not be valid
            // UTF-8. The unsigned element type matters: byte 0xFF must be written as 255, not -1,
            // or ValueFromJSON would refuse it.
            case FoundationValue::kData:
                json["data"] = std::vector<uint8_t>(value.bytes.begin(), value.bytes.end());
                break;
            case FoundationValue::kDate: json["date"] = value.real; break;
            case FoundationValue::kNumber:
                json["type"] = std::string(1, value.numberType);
                if (value.numberType == 'f' || value.numberType == 'd')
                    json["number"] = value.real;
                else
                    json["number"] = value.integer;
                break;
            }
            return json;
        }

        // The inverse of ValueToJSON. On false, value may already be partly filled, so callers
        // must discard it.
        bool ValueFromJSON(const nlohmann::json& json, int depth, FoundationValue& value)
        {
            // Exactly one member is allowed, or two when one of them is the number's "type".
            if (!json.is_object() || json.size() != (json.contains("type") ? 2u : 1u))
                return false;
            if (json.contains("dictionary") || json.contains("array"))
            {
                // Only containers are checked, which is enough to bound the recursion: a plain
                // value may sit one level below the deepest container allowed.
                if (depth > kMaxFoundationValueDepth)
                    return false;
                const bool dictionary = json.contains("dictionary");
                // Members are sorted by name, and both "array" and "dictionary" come before
                // "type", so the first member is the container.
                const nlohmann::json& entries = json.begin().value();
                if (!entries.is_array())
                    return false;
                value = dictionary ? FoundationValue::Dictionary() : FoundationValue::Array();
                for (const nlohmann::json& entry : entries)
                {
                    FoundationValue element;
                    if (dictionary)
                    {
                        if (!entry.is_array() || entry.size() != 2 || !entry[0].is_string() ||
                            !ValueFromJSON(entry[1], depth + 1, element))
                            return false;
                        value.Set(entry[0].get<std::string>(), std::move(element));
                    }
                    else
                    {
                        if (!ValueFromJSON(entry, depth + 1, element))
                            return false;
                        value.elements.push_back(std::move(element));
                    }
                }
                return true;
            }
            if (json.contains("null"))
            {
                value = FoundationValue();
                return true;
            }
            if (json.contains("string") && json["string"].is_string())
            {
                value = FoundationValue::String(json["string"].get<std::string>());
                return true;
            }
            if (json.contains("data") && json["data"].is_array())
            {
                std::string bytes;
                for (const nlohmann::json& byte : json["data"])
                {
                    // Negative and fractional entries fail the unsigned test before the conversion
                    // to a byte.
                    if (!byte.is_number_unsigned() || byte.get<unsigned>() > 255)
                        return false;
                    bytes.push_back(char(byte.get<unsigned>()));
                }
                value = FoundationValue::Data(std::move(bytes));
                return true;
            }
            if (json.contains("date") && json["date"].is_number())
            {
                value = FoundationValue::Date(json["date"].get<double>());
                return true;
            }
            if (json.contains("number") && json["number"].is_number() && json.contains("type") &&
                json["type"].is_string() && json["type"].get<std::string>().size() == 1)
            {
                value = FoundationValue();
                value.kind = FoundationValue::kNumber;
                value.numberType = json["type"].get<std::string>()[0];
                // The letter selects the field just as in ValueToJSON. Types 'f' and 'd' also take
                // a whole number, while with another letter 1.5 is refused.
                if (value.numberType == 'f' || value.numberType == 'd')
                    value.real = json["number"].get<double>();
                else if (json["number"].is_number_integer())
                    value.integer = json["number"].get<int64_t>();
                else
                    return false;
                return true;
            }
            return false;
        }

        // An unset text leaves no member at all, so unset and empty remain different after a round
        // trip.
        void PutText(nlohmann::json& json, const char* key, const std::optional<std::string>& text)
        {
            if (text)
                json[key] = *text;
        }

        // A missing member counts as success and leaves text untouched; only a member of another
        // type fails.
        bool GetText(const nlohmann::json& json, const char* key, std::optional<std::string>& text)
        {
            if (!json.contains(key))
                return true;
            if (!json[key].is_string())
                return false;
            text = json[key].get<std::string>();
            return true;
        }

        // The members written without a condition are the ones NotificationFromJSON requires, so
        // the two must change together.
        nlohmann::json NotificationToJSON(const LocalNotification& notification)
        {
            nlohmann::json json = nlohmann::json::object();
            if (notification.fireDate)
                json["fireDate"] = *notification.fireDate;
            json["timeZone"] = notification.timeZone;
            json["repeatInterval"] = notification.repeatInterval;
            json["repeatCalendar"] = notification.repeatCalendar;
            PutText(json, "alertBody", notification.alertBody);
            PutText(json, "alertAction", notification.alertAction);
            PutText(json, "alertLaunchImage", notification.alertLaunchImage);
            PutText(json, "soundName", notification.soundName);
            json["hasAction"] = notification.hasAction;
            json["applicationIconBadgeNumber"] = notification.applicationIconBadgeNumber;
            if (notification.userInfo)
                json["userInfo"] = ValueToJSON(*notification.userInfo);
            return json;
        }

        bool NotificationFromJSON(const nlohmann::json& json, LocalNotification& notification)
        {
            // A missing member yields null here and fails its type test, so the unconditional
            // reads further down cannot throw for an absent key or a wrong type. The object test
            // must come first, as value() throws on anything else.
            if (!json.is_object() || !json.value("timeZone", nlohmann::json()).is_string() ||
                !json.value("repeatCalendar", nlohmann::json()).is_string() ||
                !json.value("repeatInterval", nlohmann::json()).is_number_integer() ||
                !json.value("hasAction", nlohmann::json()).is_boolean() ||
                !json.value("applicationIconBadgeNumber", nlohmann::json()).is_number_integer())
                return false;
            if (json.contains("fireDate"))
            {
                if (!json["fireDate"].is_number())
                    return false;
                notification.fireDate = json["fireDate"].get<double>();
            }
            notification.timeZone = json["timeZone"].get<std::string>();
            notification.repeatCalendar = json["repeatCalendar"].get<std::string>();
            notification.repeatInterval = json["repeatInterval"].get<int>();
            notification.hasAction = json["hasAction"].get<bool>();
            notification.applicationIconBadgeNumber = json["applicationIconBadgeNumber"].get<int>();
            if (!GetText(json, "alertBody", notification.alertBody) ||
                !GetText(json, "alertAction", notification.alertAction) ||
                !GetText(json, "alertLaunchImage", notification.alertLaunchImage) ||
                !GetText(json, "soundName", notification.soundName))
                return false;
            if (json.contains("userInfo"))
            {
                FoundationValue userInfo;
                // The top value counts as depth 1, the base for the nesting limit.
                if (!ValueFromJSON(json["userInfo"], 1, userInfo))
                    return false;
                notification.userInfo = std::move(userInfo);
            }
            return true;
        }

        // Orders by date alone. A notification without one counts as 0.0, the reference date, so
        // it sorts ahead of later dates and is due as soon as the clock is at or past 0.
        bool FiresBefore(const LocalNotification& a, const LocalNotification& b)
        {
            return a.fireDate.value_or(0.0) < b.fireDate.value_or(0.0);
        }

        // The clock is handed over only when the center is built, so changing it has to drop the
        // existing center.
        LocalNotificationCenter::Clock s_Clock = nullptr;
        std::unique_ptr<LocalNotificationCenter> s_Center;
    }

    const std::vector<std::string>& GetCalendarIdentifiers()
    {
        // Built on the first call and kept for the life of the process, so the returned reference
        // stays valid.
        static const std::vector<std::string> identifiers = [] {
            std::vector<std::string> names;
            for (const CalendarRow& row : kCalendars)
                names.push_back(row.identifier);
            return names;
        }();
        return identifiers;
    }

    // ICU also accepts custom offsets such as "GMT+3" without an error, so success alone is not
    // enough: the name must be a system ID too.
    bool IsKnownTimeZone(const std::string& name)
    {
        if (name.empty())
            return false;
        const std::u16string id = UTF16(name);
        // The canonical name itself is not used. One too long for the buffer sets an error status,
        // and the zone then counts as unknown.
        UChar canonical[128];
        UBool isSystemID = false;
        UErrorCode status = U_ZERO_ERROR;
        ucal_getCanonicalTimeZoneID(id.data(), int32_t(id.size()), canonical, 128, &isSystemID, &status);
        return U_SUCCESS(status) && isSystemID;
    }

    // Converts the date to ICU's Unix milliseconds, adds one step and converts back. For date 0
    // and a daily repeat in UTC, 978307200000 becomes 978393600000, which returns as 86400.
    std::optional<double> NextRepeatDate(const LocalNotification& notification, double date)
    {
        UCalendarDateFields field;
        int amount = 0;
        if (!RepeatStep(notification.repeatInterval, field, amount))
            return std::nullopt;
        // An empty or unlisted identifier keeps this default.
        std::string calendar = "gregorian";
        for (const CalendarRow& row : kCalendars)
            if (notification.repeatCalendar == row.identifier)
                calendar = row.icuName;
        const std::string locale = "en@calendar=" + calendar;
        const std::u16string zone = UTF16(notification.timeZone);
        UErrorCode status = U_ZERO_ERROR;
        // A null zone makes ICU use its default zone. UCAL_DEFAULT leaves the choice of calendar
        // to the locale's keyword.
        UCalendar* cal = IsKnownTimeZone(notification.timeZone)
                             ? ucal_open(zone.data(), int32_t(zone.size()), locale.c_str(), UCAL_DEFAULT, &status)
                             : ucal_open(nullptr, 0, locale.c_str(), UCAL_DEFAULT, &status);
        if (U_FAILURE(status))
            return std::nullopt;
        // ICU calls do nothing once status holds a failure, so a single check after the last call
        // covers them all.
        ucal_setMillis(cal, date * 1000.0 + kReferenceDateMilliseconds, &status);
        // Adding months pins the day to the new month's length: one month after 31 January is the
        // last day of February.
        ucal_add(cal, field, amount, &status);
        const double next = (ucal_getMillis(cal, &status) - kReferenceDateMilliseconds) / 1000.0;
        // Closed before the status check so that the failure return does not leak the calendar.
        ucal_close(cal);
        // The result must be strictly later, or TakeDue's catch-up loop would never end. The
        // negated form rejects NaN as well.
        if (U_FAILURE(status) || !(next > date))
            return std::nullopt;
        return next;
    }

    double LocalNotificationCenter::SystemClock()
    {
        using namespace std::chrono;
        // Shifts Unix time to the reference date: 978307260 seconds gives 60.
        return duration<double>(system_clock::now().time_since_epoch()).count() - kReferenceDateMilliseconds / 1000.0;
    }

    LocalNotificationCenter::LocalNotificationCenter(std::string path, Clock clock)
        : m_Path(std::move(path)), m_Clock(clock != nullptr ? clock : &SystemClock)
    {
        std::ifstream file(m_Path, std::ios::binary);
        if (m_Path.empty() || !file)
        {
            // An absent file is the normal first start and an empty path means there is nothing to
            // read, so neither sets an error here.
            if (!m_Path.empty() && errno != ENOENT)
                m_Error = "cannot read " + m_Path + ": " + strerror(errno);
            return;
        }
        std::stringstream text;
        text << file.rdbuf();
        // With exceptions turned off, malformed text gives a discarded value, which fails the
        // object test below.
        const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
        bool good = json.is_object() && json.contains("scheduled") && json["scheduled"].is_array();
        if (good)
            for (const nlohmann::json& entry : json["scheduled"])
            {
                LocalNotification notification;
                if (!(good = NotificationFromJSON(entry, notification)))
                    break;
                m_Scheduled.push_back(std::move(notification));
            }
        if (!good)
        {
            // Loading is all or nothing: entries read before the bad one are dropped too.
            m_Scheduled.clear();
            m_Error = m_Path + " is damaged; the schedule starts empty";
        }
        // The order in the file is not relied on, yet upper_bound and TakeDue need a sorted
        // schedule. The stable sort keeps entries of equal date in file order.
        std::stable_sort(m_Scheduled.begin(), m_Scheduled.end(), FiresBefore);
    }

    void LocalNotificationCenter::Schedule(const LocalNotification& notification)
    {
        // upper_bound places the new entry after those with the same date, so equal dates fire in
        // the order they were scheduled.
        m_Scheduled.insert(std::upper_bound(m_Scheduled.begin(), m_Scheduled.end(), notification, FiresBefore),
                           notification);
        Save();
    }

    void LocalNotificationCenter::PresentNow(const LocalNotification& notification)
    {
        // Held in memory only: it is not saved, and its fireDate is not consulted.
        m_Presented.push_back(notification);
    }

    // Compares every field, fireDate and userInfo included. Notifications waiting from PresentNow
    // are not touched, and the file is written only if something was removed.
    void LocalNotificationCenter::Cancel(const LocalNotification& notification)
    {
        const size_t before = m_Scheduled.size();
        std::erase(m_Scheduled, notification);
        if (m_Scheduled.size() != before)
            Save();
    }

    void LocalNotificationCenter::CancelAll()
    {
        // Clears the schedule but not the notifications waiting from PresentNow.
        m_Scheduled.clear();
        Save();
    }

    // Returns what PresentNow left first, then the due front of the schedule. Repeating entries
    // are taken out, given their next date and inserted again.
    std::vector<LocalNotification> LocalNotificationCenter::TakeDue()
    {
        std::vector<LocalNotification> due = std::move(m_Presented);
        m_Presented.clear();
        // Read once, so every entry in this call is judged against the same moment.
        const double now = m_Clock();
        std::vector<LocalNotification> repeating;
        size_t fired = 0;
        // The schedule is sorted, so the first entry not yet due ends the search.
        while (fired < m_Scheduled.size() && m_Scheduled[fired].fireDate.value_or(0.0) <= now)
        {
            LocalNotification& notification = m_Scheduled[fired++];
            // Copied before the date moves on, so the caller sees the date that fired.
            due.push_back(notification);
            // A repeat missed while the player was not asking fires once, not once per repeat.
            std::optional<double> next = notification.fireDate.value_or(now);
            // Steps past all missed repeats: an hourly entry dated 1000 with now at 9000 goes
            // through 4600 and 8200 and stops at 11800. A notification that does not repeat leaves
            // next empty.
            while (next && *next <= now)
                next = NextRepeatDate(notification, *next);
            if (next)
            {
                notification.fireDate = *next;
                // Set aside because inserting during the walk would shift the entries and could
                // invalidate the reference in use.
                repeating.push_back(std::move(notification));
            }
        }
        // Skips the file write when the schedule did not change, which matters for a call made
        // once a frame.
        if (fired == 0)
            return due;
        // The fired entries must go before anything is inserted: they hold changed dates or
        // moved-out contents, and the binary search needs a sorted range.
        m_Scheduled.erase(m_Scheduled.begin(), m_Scheduled.begin() + fired);
        for (LocalNotification& notification : repeating)
            m_Scheduled.insert(std::upper_bound(m_Scheduled.begin(), m_Scheduled.end(), notification, FiresBefore),
                               std::move(notification));
        Save();
        return due;
    }

    std::string LocalNotificationCenter::TakeError() { return std::exchange(m_Error, std::string()); }

    // Rewrites the whole schedule. Without a path, each call records an error while the schedule
    // carries on in memory.
    void LocalNotificationCenter::Save()
    {
        nlohmann::json scheduled = nlohmann::json::array();
        for (const LocalNotification& notification : m_Scheduled)
            scheduled.push_back(NotificationToJSON(notification));
        const std::string text = nlohmann::json { { "scheduled", std::move(scheduled) } }.dump() + "\n";
        // Owner-only, as the user info may be private.
        if (m_Path.empty())
            m_Error = "no user folder to keep the schedule in";
        else
            WriteOwnerOnlyFile(m_Path, text, m_Error);
    }

    LocalNotificationCenter& GetLocalNotificationCenter()
    {
        if (!s_Center)
        {
            // An empty folder name is passed on as an empty path, not as a file at the root.
            const std::string library = GetUserDirectory(kLibraryDirectory);
            s_Center = std::make_unique<LocalNotificationCenter>(library.empty() ? "" : library + "/LocalNotifications",
                                                                 s_Clock);
        }
        return *s_Center;
    }

    // Takes effect at the next GetLocalNotificationCenter. References obtained earlier dangle
    // after this call, and notifications waiting from PresentNow are lost.
    void SetLocalNotificationClock(LocalNotificationCenter::Clock clock)
    {
        s_Clock = clock;
        s_Center.reset();
    }

    // Invalidates earlier references as well; only what Save wrote to the file comes back.
    void ResetLocalNotificationCenter() { s_Center.reset(); }
}
