#pragma once
#include "Platform/Host/FoundationValue.h"
#include "PlatformDependent/iPhonePlayer/iPhoneNotifications.h"
#include <optional>
#include <string>

typedef struct _MonoObject MonoObject;

// The natives of LocalNotification, RemoteNotification and NotificationServices beyond plain
// forwards: the managed objects' records, the received and scheduled lists as new managed
// objects, and the user info crossing between managed collections and the device's values.

void InitLocalNotificationForScript(MonoObject* notification);
void DestroyLocalNotificationForScript(MonoObject* notification);
void DestroyRemoteNotificationForScript(MonoObject* notification);
// The record of a managed LocalNotification; null, with NullReferenceException pending, for one
// already destroyed.
LocalNotificationHandle* LocalNotificationRecordForScript(MonoObject* notification);

// Null for none.
MonoObject* OptionalTextForScript(const std::optional<std::string>& text);
std::optional<std::string> OptionalTextFromScript(MonoObject* text);
void SetNotificationTimeZone(LocalNotificationHandle& handle, MonoObject* name);
void SetNotificationCalendar(LocalNotificationHandle& handle, int value);

// A Hashtable of the user info, an empty one for none.
MonoObject* UserInfoForScript(const std::optional<host::FoundationValue>& userInfo);
// Replaces the user info with the managed dictionary's (none for null); on a value the device
// cannot carry, "Invalid key/value type." is raised and the user info is left as it was.
void SetUserInfoFromScript(LocalNotificationHandle& handle, MonoObject* dictionary);

// Conversions of one value, as the user info's entries cross. To managed: a Hashtable, ArrayList,
// string, ArrayList of bytes, DateTime or boxed number; null for a number of a type scripts cannot
// read; null with ZiruzException "Invalid key/value type." pending for a null object and for
// nesting deeper than 64. From managed: false with the exception pending for a value of another
// kind, a dictionary key that is not a string, a collection that holds itself, nesting deeper than
// 64, or an exception the collection's own code threw; skip is set for null.
MonoObject* FoundationValueToManaged(const host::FoundationValue& value, int depth, bool& failed);
bool ManagedToFoundationValue(MonoObject* object, host::FoundationValue& value, bool& skip);

MonoObject* ReceivedLocalNotificationForScript(int index);
MonoObject* ReceivedRemoteNotificationForScript(int index);
MonoObject* ScheduledLocalNotificationsForScript();
void ScheduleLocalNotificationForScript(MonoObject* notification);
void PresentLocalNotificationNowForScript(MonoObject* notification);
void CancelLocalNotificationForScript(MonoObject* notification);
MonoObject* DeviceTokenForScript();
MonoObject* RegistrationErrorForScript();
