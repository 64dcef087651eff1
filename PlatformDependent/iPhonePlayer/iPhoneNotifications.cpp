/*
 * Keeps what scripts can ask about notifications: the local and remote ones received, the answer
 * to a remote registration and the icon's badge number, all in file-level state without a lock.
 * Requests to schedule, cancel or register go straight to the host layer. Results come back when
 * DeliverSystemNotifications is called, which settles a registration and then moves due local
 * notifications into the received list. A remote payload comes from a JSON file, is turned into a
 * record by ParseRemoteNotification and joins its own list. Both lists grow until their clear
 * function is called.
 */
#include "PlatformDependent/iPhonePlayer/iPhoneNotifications.h"
#include "Platform/Host/RemoteNotifications.h"
#include "PlatformDependent/iPhonePlayer/DeviceQueries.h"
#include "Runtime/Utilities/Console.h"
#include <cstdint>
#include <fstream>

namespace
{
    // Payload files are small; a larger one is refused before it is read.
    const std::streamoff kMaxPayloadFileSize = 1 << 20;

    // The getters hand out references to these lists, so a later delivery or clear changes what a
    // caller holds, and may invalidate its iterators.
    std::vector<LocalNotificationHandle> s_LocalReceived;
    std::vector<RemoteNotificationRecord> s_RemoteReceived;
    // Unset together with an empty s_RegistrationError means no answer has come since the last
    // register or unregister call.
    std::optional<std::string> s_DeviceToken;
    std::string s_RegistrationError;
    RemoteRegistrationListener s_RegistrationListener = nullptr;
    const char kNoDeviceIdentifierError[] = "the device has no identifier to register for remote notifications";
    int s_IconBadgeNumber = 0;

    // The rows scripts can choose: the device's calendars before 4.0 stop at the Japanese one.
    const std::vector<std::string>& CalendarRows()
    {
        // Built on the first call and kept for the run, so the version test is made once and
        // references into the rows stay valid.
        static const std::vector<std::string> rows = [] {
            std::vector<std::string> all = host::GetCalendarIdentifiers();
            // Leaves indices 0 to 6, so on such a system 7 is already out of range for scripts.
            if (!IsSystemVersionInRange("4.0", "99999"))
                all.resize(7);
            return all;
        }();
        return rows;
    }

    // Gives no value for anything but a number, so callers keep their default. Reals lose their
    // fraction: 1.9 gives 1, and 0.5 gives 0, which reads as false for a flag.
    std::optional<int64_t> IntegerValue(const host::FoundationValue& value)
    {
        if (value.kind != host::FoundationValue::kNumber)
            return std::nullopt;
        if (value.numberType == 'f' || value.numberType == 'd')
            return int64_t(value.real);
        return value.integer;
    }

    // Token and error are dropped together, so an answer to an earlier request is not read as the
    // answer to the new one.
    void ClearRegistration()
    {
        s_RegistrationError.clear();
        s_DeviceToken.reset();
    }
}

// Values of an unexpected kind are skipped rather than failing the payload, leaving the record's
// field as it was constructed. For example, {"aps": {"alert": "Hi", "badge": 3}, "id": 7} gives
// the body "Hi", the badge number 3 and a userInfo holding only id.
RemoteNotificationRecord ParseRemoteNotification(const host::FoundationValue& payload)
{
    RemoteNotificationRecord record;
    for (size_t i = 0; i < payload.keys.size(); ++i)
    {
        const host::FoundationValue& value = payload.elements[i];
        if (payload.keys[i] != "aps")
        {
            // Made at the first key outside "aps", so userInfo stays unset for a payload without
            // any.
            if (!record.userInfo)
                record.userInfo = host::FoundationValue::Dictionary();
            record.userInfo->Append(payload.keys[i], value); // a dictionary's keys are unique
            continue;
        }
        if (value.kind != host::FoundationValue::kDictionary)
            continue;
        if (const host::FoundationValue* alert = value.Find("alert"))
        {
            if (alert->kind == host::FoundationValue::kDictionary)
            {
                const host::FoundationValue* body = alert->Find("body");
                if (body != nullptr && body->kind == host::FoundationValue::kString)
                    record.alertBody = body->bytes;
                // Only a number counts here: 0 turns the action off, any other whole number turns
                // it on.
                if (const host::FoundationValue* showView = alert->Find("show-view"))
                    if (std::optional<int64_t> flag = IntegerValue(*showView))
                        record.hasAction = *flag != 0;
            }
            else if (alert->kind == host::FoundationValue::kString)
                record.alertBody = alert->bytes;
        }
        // The number is only recorded; receiving a remote notification does not change the icon.
        if (const host::FoundationValue* badge = value.Find("badge"))
            if (std::optional<int64_t> number = IntegerValue(*badge))
                record.applicationIconBadgeNumber = int(*number);
        if (const host::FoundationValue* sound = value.Find("sound"))
            if (sound->kind == host::FoundationValue::kString)
                record.soundName = sound->bytes;
    }
    return record;
}

// A value outside the rows gives the empty string. Both results are references to static storage,
// so they outlive the call.
const std::string& CalendarIdentifierForScripts(int value)
{
    static const std::string none;
    const std::vector<std::string>& rows = CalendarRows();
    return value >= 0 && size_t(value) < rows.size() ? rows[value] : none;
}

// An unknown identifier gives 0, the same answer as the first row.
int CalendarValueForScripts(const std::string& identifier)
{
    const std::vector<std::string>& rows = CalendarRows();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i] == identifier)
            return int(i);
    return 0;
}

void ScheduleLocalNotification(const LocalNotificationHandle& handle)
{
    host::GetLocalNotificationCenter().Schedule(handle.notification);
}

void PresentLocalNotificationNow(const LocalNotificationHandle& handle)
{
    host::GetLocalNotificationCenter().PresentNow(handle.notification);
}

void CancelLocalNotification(const LocalNotificationHandle& handle)
{
    host::GetLocalNotificationCenter().Cancel(handle.notification);
}

void CancelAllLocalNotifications() { host::GetLocalNotificationCenter().CancelAll(); }

std::vector<host::LocalNotification> GetScheduledLocalNotifications()
{
    return host::GetLocalNotificationCenter().GetScheduled();
}

const std::vector<LocalNotificationHandle>& GetReceivedLocalNotifications() { return s_LocalReceived; }

const std::vector<RemoteNotificationRecord>& GetReceivedRemoteNotifications() { return s_RemoteReceived; }

void ClearLocalNotifications() { s_LocalReceived.clear(); }

void ClearRemoteNotifications() { s_RemoteReceived.clear(); }

// The old state is cleared before the host is asked; the outcome is stored later, by
// DeliverSystemNotifications.
void RegisterForRemoteNotificationTypes(int types)
{
    ClearRegistration();
    host::RegisterForRemoteNotifications(types);
}

void UnregisterForRemoteNotifications()
{
    ClearRegistration();
    host::UnregisterForRemoteNotifications();
}

int GetEnabledRemoteNotificationTypes() { return host::GetEnabledRemoteNotificationTypes(); }

const std::optional<std::string>& GetRemoteNotificationDeviceToken() { return s_DeviceToken; }

const std::string& GetRemoteNotificationRegistrationError() { return s_RegistrationError; }

void ZiruzDidReceiveLocalNotification(const host::LocalNotification& notification)
{
    s_LocalReceived.push_back(LocalNotificationHandle { notification });
}

void ZiruzDidReceiveRemoteNotification(const host::FoundationValue& payload)
{
    s_RemoteReceived.push_back(ParseRemoteNotification(payload));
}

void ZiruzDidRegisterForRemoteNotifications(const std::string& deviceToken) { s_DeviceToken = deviceToken; }

void ZiruzDidFailToRegisterForRemoteNotifications(const std::string& description)
{
    // An empty description is replaced, since an empty error text stands for no failure.
    s_RegistrationError = description.empty() ? "unknown error" : description;
}

// The same identifier gives the same token on every call. The result is 32 raw bytes that may
// include zeros, so use its size, not a terminator; it is empty when there is no identifier.
std::string MakeRemoteNotificationDeviceToken()
{
    const std::string& identifier = GetDeviceUniqueIdentifier();
    if (identifier.empty())
        return std::string();
    // Four FNV-1a hashes of the identifier, each from its own start, make the 32 bytes.
    std::string token;
    for (uint64_t part = 0; part < 4; ++part)
    {
        // The four starts differ in their low two bits. Each hashing step is reversible modulo
        // 2^64, so different starts can't end in the same hash.
        uint64_t hash = 14695981039346656037ULL ^ part;
        // Without the unsigned cast, bytes above 127 would be sign-extended where char is signed,
        // and the token would depend on the platform.
        for (const char c : identifier)
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
        // Low byte first by shifting, so the byte order of the machine doesn't matter.
        for (int byte = 0; byte < 8; ++byte)
            token += char(hash >> (8 * byte));
    }
    return token;
}

void SetRemoteRegistrationListener(RemoteRegistrationListener listener) { s_RegistrationListener = listener; }

// Returns the sounds due for the caller to play. While the application is active the list is empty
// and the badge is left alone, but notifications are still recorded as received.
std::vector<std::string> DeliverSystemNotifications(bool applicationActive)
{
    if (host::TakeRemoteRegistrationAnswer())
    {
        const std::string token = MakeRemoteNotificationDeviceToken();
        if (token.empty())
            ZiruzDidFailToRegisterForRemoteNotifications(kNoDeviceIdentifierError);
        else
            ZiruzDidRegisterForRemoteNotifications(token);
        // Called after the state is stored, so the listener can also use the getters. A null token
        // means failure; otherwise the pointer is to a local and good only during the call.
        if (s_RegistrationListener != nullptr)
            s_RegistrationListener(token.empty() ? nullptr : &token, s_RegistrationError);
    }
    std::vector<std::string> sounds;
    host::LocalNotificationCenter& center = host::GetLocalNotificationCenter();
    // With several due at once the last nonzero badge wins: 2 and then 5 leaves 5 on the icon.
    for (const host::LocalNotification& notification : center.TakeDue())
    {
        // A badge number of 0 leaves the icon as it is.
        if (!applicationActive && notification.applicationIconBadgeNumber != 0)
            SetApplicationIconBadgeNumber(notification.applicationIconBadgeNumber);
        if (!applicationActive && notification.soundName)
            sounds.push_back(*notification.soundName);
        ZiruzDidReceiveLocalNotification(notification);
    }
    return sounds;
}

int GetApplicationIconBadgeNumber() { return s_IconBadgeNumber; }

void SetApplicationIconBadgeNumber(int number)
{
    if (number == s_IconBadgeNumber)
        return;
    s_IconBadgeNumber = number;
    PrintConsole("Application icon badge: %d\n", number);
}

// On false, error holds the reason and nothing is added to the received list.
bool ReceiveLaunchRemoteNotification(const std::string& path, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        error = "cannot read " + path;
        return false;
    }
    // A device or a pipe has no size to ask for: the bytes are counted as they come, one past the cap.
    std::string text(size_t(kMaxPayloadFileSize) + 1, '\0');
    file.read(text.data(), std::streamsize(text.size()));
    // A file of exactly 1048576 bytes passes; one byte more fills the buffer and is refused.
    if (file.gcount() > kMaxPayloadFileSize)
    {
        error = path + " is larger than a notification payload can be";
        return false;
    }
    // Reaching the end before the buffer is full sets the fail bit as well, so only the bad bit
    // tells a real read error from a normal short file.
    if (file.bad())
    {
        error = "cannot read " + path;
        return false;
    }
    // Cuts off the unused zero bytes, which would otherwise reach the parser as part of the text.
    text.resize(size_t(file.gcount()));
    host::FoundationValue payload;
    if (!host::ParseFoundationJSON(text, payload, error))
    {
        error = path + ": " + error;
        return false;
    }
    // Valid JSON can also be a list or a bare value, while ParseRemoteNotification relies on keys
    // paired with elements.
    if (payload.kind != host::FoundationValue::kDictionary)
    {
        error = path + ": a notification payload is a JSON object";
        return false;
    }
    ZiruzDidReceiveRemoteNotification(payload);
    return true;
}
