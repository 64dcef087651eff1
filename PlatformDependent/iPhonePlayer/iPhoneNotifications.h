#pragma once
#include "Platform/Host/FoundationValue.h"
#include "Platform/Host/LocalNotifications.h"
#include <optional>
#include <string>
#include <vector>

// The device layer of the scripts' notification services: local notifications handed to the
// system's scheduler, the lists of notifications received while the player runs (filled by the
// application delegate's entries below), and the remote registration's token or error. Main
// thread only.

// What a managed LocalNotification holds: its own notification, copied in and out of the
// scheduler and the received list.
struct LocalNotificationHandle
{
    host::LocalNotification notification;
};

// A received push notification, read out of its payload.
struct RemoteNotificationRecord
{
    std::string alertBody;
    bool hasAction = true;
    int applicationIconBadgeNumber = 0;
    std::string soundName;
    // Every top-level payload entry but "aps"; none when there was no other.
    std::optional<host::FoundationValue> userInfo;
};

// The payload's "aps" entry read into the record: "alert" (a text, or a dictionary with "body"
// and "show-view"), "badge" and "sound"; the other entries become the user info.
RemoteNotificationRecord ParseRemoteNotification(const host::FoundationValue& payload);

// Repeat calendars by the scripts' number: the row's calendar identifier, or empty for a number
// past the table (rows 7 to 10 exist from system version 4.0). Reading maps a calendar back, 0 for
// none or one not in the table.
const std::string& CalendarIdentifierForScripts(int value);
int CalendarValueForScripts(const std::string& identifier);

void ScheduleLocalNotification(const LocalNotificationHandle& handle);
void PresentLocalNotificationNow(const LocalNotificationHandle& handle);
void CancelLocalNotification(const LocalNotificationHandle& handle);
void CancelAllLocalNotifications();
std::vector<host::LocalNotification> GetScheduledLocalNotifications();

const std::vector<LocalNotificationHandle>& GetReceivedLocalNotifications();
const std::vector<RemoteNotificationRecord>& GetReceivedRemoteNotifications();
void ClearLocalNotifications();
void ClearRemoteNotifications();

// The registration's state: both cleared by registering and unregistering, then set by the
// delegate's report.
void RegisterForRemoteNotificationTypes(int types);
void UnregisterForRemoteNotifications();
int GetEnabledRemoteNotificationTypes();
const std::optional<std::string>& GetRemoteNotificationDeviceToken();
const std::string& GetRemoteNotificationRegistrationError();

// The application delegate's entries.
void ZiruzDidReceiveLocalNotification(const host::LocalNotification& notification);
void ZiruzDidReceiveRemoteNotification(const host::FoundationValue& payload);
void ZiruzDidRegisterForRemoteNotifications(const std::string& deviceToken);
// An empty description is stored as "unknown error".
void ZiruzDidFailToRegisterForRemoteNotifications(const std::string& description);

// The push service's token for this installation: 32 bytes of its own, made from the device's
// identifier, the same on every registration.
std::string MakeRemoteNotificationDeviceToken();
// Who hears of a registration's answer besides the delegate's entries (the shell hands it to the
// publisher services): the token, or null and the failure's description. Null removes it.
using RemoteRegistrationListener = void (*)(const std::string* deviceToken, const std::string& error);
void SetRemoteRegistrationListener(RemoteRegistrationListener listener);

// Hands the system's pending notification events to the delegate's entries: the registration's
// answer (its token, or its failure without a device identifier), then the local notifications now
// due. The player's timer calls it once a frame. While
// the application is not active the system also presents each due notification, as the device
// does in the background: a badge number other than 0 goes on the application's icon, and the
// sound names of those that have one come back in firing order, for the shell to play.
std::vector<std::string> DeliverSystemNotifications(bool applicationActive);

// The number on the application's icon, 0 for none. The desktop has no icon to put it on, so each
// change is told on the console.
int GetApplicationIconBadgeNumber();
void SetApplicationIconBadgeNumber(int number);

// A payload file handed in at launch, as a push notification the user opened the application
// with. Untrusted: false with the reason for a file that cannot be read, is not JSON, is not an
// object or nests too deep; nothing is received then.
bool ReceiveLaunchRemoteNotification(const std::string& path, std::string& error);
