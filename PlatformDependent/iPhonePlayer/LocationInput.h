#pragma once

// The device's location and heading. A desktop has no location backend, so the service reads as
// not enabled by the user and a start fails; the compass reads the host's heading. Main thread only.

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
// Ignored while running.
void StartLocationServiceUpdates(float desiredAccuracy, float distanceFilter);
// Only a running service stops.
void StopLocationServiceUpdates();
LocationInfo GetLastLocation();

// Starts heading updates when the device has a heading, or stops them.
void SetCompassEnabled(bool enabled);
bool IsCompassEnabled();
CompassInfo GetCompassData();
