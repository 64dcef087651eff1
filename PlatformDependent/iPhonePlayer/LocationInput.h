#pragma once
#include <string>

// The device's location and heading. The location comes from a file of fixes that the environment
// variable ZIRUZ_LOCATION_FIXES names, one fix a line: the seconds after the start of updates at which
// it arrives on the player's clock, latitude, longitude and altitude, then the horizontal and vertical
// accuracy ('#' starts a comment line). Without such a file the user has not enabled the service, and a
// start fails. The compass reads the host's heading, turned by the screen's orientation. Main thread.

enum LocationServiceStatus
{
    kLocationServiceStopped = 0,
    kLocationServiceInitializing = 1,
    kLocationServiceRunning = 2,
    kLocationServiceFailed = 3,
};

struct LocationInfo
{
    double timestamp; // seconds since 1 January 1970
    float latitude, longitude, altitude;
    float horizontalAccuracy, verticalAccuracy;
};

struct CompassInfo
{
    float magneticHeading, trueHeading; // degrees
    float rawX, rawY, rawZ; // microtesla
    double timestamp; // seconds since 1 January 1970
};

bool IsLocationServiceEnabledByUser();
int GetLocationServiceStatus();
// A running service keeps its accuracy and distance filter; the values are still stored.
void StartLocationServiceUpdates(float desiredAccuracy, float distanceFilter);
// Only a running service stops.
void StopLocationServiceUpdates();
LocationInfo GetLastLocation();
// Once a frame: delivers the fixes due by now (seconds on the player's clock); a fix nearer the last one
// delivered than the distance filter is passed over.
void UpdateLocationService(double now);

// Starts heading updates when the device has a heading, or stops them.
void SetCompassEnabled(bool enabled);
bool IsCompassEnabled();
CompassInfo GetCompassData();
// A heading in degrees as the screen's orientation shows it, in 0 to below 360.
float HeadingForOrientation(float heading, int orientation);
