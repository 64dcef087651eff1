#include "PlatformDependent/iPhonePlayer/LocationInput.h"
#include "Platform/Host/MotionSensors.h"
#include <ctime>

namespace
{
    int s_Status = kLocationServiceStopped;
    LocationInfo s_LastLocation = {};
    bool s_HeadingUpdates = false;
    double s_HeadingTime = 0;
}

bool IsLocationServiceEnabledByUser() { return false; }

int GetLocationServiceStatus() { return s_Status; }

void StartLocationServiceUpdates(float, float)
{
    // Without a backend the first update is the failure.
    if (s_Status != kLocationServiceRunning)
        s_Status = kLocationServiceFailed;
}

void StopLocationServiceUpdates()
{
    if (s_Status == kLocationServiceRunning)
        s_Status = kLocationServiceStopped;
}

LocationInfo GetLastLocation() { return s_LastLocation; }

void SetCompassEnabled(bool enabled)
{
    if (enabled && !s_HeadingUpdates && host::ReadHeading().headingAvailable)
    {
        s_HeadingUpdates = true;
        s_HeadingTime = double(std::time(nullptr));
    }
    else if (!enabled)
        s_HeadingUpdates = false;
}

bool IsCompassEnabled() { return s_HeadingUpdates; }

CompassInfo GetCompassData()
{
    if (!s_HeadingUpdates)
        return CompassInfo {};
    const host::HeadingReading& heading = host::ReadHeading();
    return CompassInfo { float(heading.magneticHeading), float(heading.trueHeading), float(heading.raw.x),
                         float(heading.raw.y),           float(heading.raw.z),       s_HeadingTime };
}
