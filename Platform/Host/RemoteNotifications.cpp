#include "Platform/Host/RemoteNotifications.h"

namespace host
{
    const char kNoPushServiceError[] = "remote notifications are not supported on this system";

    namespace
    {
        bool s_RegistrationPending = false;
    }

    void RegisterForRemoteNotifications(int) { s_RegistrationPending = true; }

    void UnregisterForRemoteNotifications() { s_RegistrationPending = false; }

    int GetEnabledRemoteNotificationTypes() { return 0; }

    std::optional<std::string> TakeRemoteRegistrationFailure()
    {
        if (!s_RegistrationPending)
            return std::nullopt;
        s_RegistrationPending = false;
        return std::string(kNoPushServiceError);
    }
}
