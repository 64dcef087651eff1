/*
 * Registering records the asked types and raises a flag; the next TakeRemoteRegistrationAnswer
 * enables those types and lowers it, so two registrations before that get one answer, with the
 * later types.
 */
#include "Platform/Host/RemoteNotifications.h"

namespace host
{
    namespace
    {
        bool s_RegistrationPending = false;
        int s_AskedTypes = 0, s_EnabledTypes = 0;
    }

    void RegisterForRemoteNotifications(int types)
    {
        s_RegistrationPending = true;
        s_AskedTypes = types;
    }

    void UnregisterForRemoteNotifications()
    {
        s_RegistrationPending = false;
        s_EnabledTypes = 0;
    }

    int GetEnabledRemoteNotificationTypes() { return s_EnabledTypes; }

    bool TakeRemoteRegistrationAnswer()
    {
        if (!s_RegistrationPending)
            return false;
        s_RegistrationPending = false;
        s_EnabledTypes = s_AskedTypes;
        return true;
    }
}
