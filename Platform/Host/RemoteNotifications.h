#pragma once
#include <optional>
#include <string>

// Stands in for the device's push service. This system has no service of its own to ask: a
// registration is answered as registered when the application's pending events are next taken (on
// the player's next frame), as the device answers after asking its service, and the device layer
// hands out a token of this installation's own. Main thread only.
namespace host
{
    void RegisterForRemoteNotifications(int types);
    void UnregisterForRemoteNotifications();
    // The notification types the user allowed: those of the last registration answered.
    int GetEnabledRemoteNotificationTypes();
    // Whether a registration asked since the last call was answered, once; false when none was asked.
    bool TakeRemoteRegistrationAnswer();
}
