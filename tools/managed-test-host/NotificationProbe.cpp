/*
 * Drives local notifications from a time the tests set and passes a launch payload's path on to
 * the notification code.
 */
#include "tools/managed-test-host/NotificationProbe.h"
#include "Platform/Host/LocalNotifications.h"
#include "PlatformDependent/iPhonePlayer/iPhoneNotifications.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    double s_Now = 0.0;
    double ProbeClock() { return s_Now; }
}

void SetProbeNotificationClock(double secondsSinceReferenceDate)
{
    s_Now = secondsSinceReferenceDate;
    host::SetLocalNotificationClock(&ProbeClock);
}

bool ReceiveProbeLaunchPayload(const std::string& path)
{
    std::string error;
    if (ReceiveLaunchRemoteNotification(path, error))
        return true;
    // The caller gets only false, so the reason goes to the log.
    ErrorStringAt(error, __FILE__, __LINE__);
    return false;
}
