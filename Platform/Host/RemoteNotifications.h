#pragma once
#include <optional>
#include <string>

// Stands in for the device's push service. This system has none: a registration fails, and the
// failure reaches the application when its pending events are next taken (on the player's next
// frame), as the device reports it after asking its service. Main thread only.
namespace host
{
    extern const char kNoPushServiceError[];

    void RegisterForRemoteNotifications(int types);
    void UnregisterForRemoteNotifications();
    // The notification types the user allowed: none.
    int GetEnabledRemoteNotificationTypes();
    // The failure of the registrations asked since the last call, once; none when none was asked.
    std::optional<std::string> TakeRemoteRegistrationFailure();
}
