/*
 * Plays back a timed list of location fixes as a location service and passes on the host's compass
 * reading, both through one file-wide state. StartLocationServiceUpdates loads the list and leaves
 * the service initializing; UpdateLocationService then walks the list with a cursor as the clock
 * advances, and the first fix it delivers makes the service running. The status and last location
 * simply reflect how far that walk has come. Heading updates have their own flag in the same
 * state, and a failed location start clears it too.
 */
#include "PlatformDependent/iPhonePlayer/LocationInput.h"
#include "Platform/Host/MotionSensors.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace
{
    const char kLocationInputFile[] = "PlatformDependent/iPhonePlayer/LocationInput.cpp";
    const double kEarthRadius = 6371000.0; // metres
    // The screen manager's orientations that turn the heading.
    const int kPortraitUpsideDown = 2, kLandscapeLeft = 3, kLandscapeRight = 4;

    struct Fix
    {
        // Seconds counted from the first update after a start, not from the start call itself.
        double after;
        LocationInfo location;
    };

    struct LocationState
    {
        int status = kLocationServiceStopped;
        bool headingUpdates = false;
        // Taken once, when heading updates begin, and reported with each reading until they are
        // turned on anew.
        double headingTime = 0;
        float desiredAccuracy = 1000, distanceFilter = 500; // as stored
        float activeDistanceFilter = 500; // as the running service uses it
        std::vector<Fix> fixes;
        // Index of the first fix not yet handled. Those before it were delivered or passed over
        // and are not looked at again until a new start.
        size_t nextFix = 0;
        double startedAt = -1; // on the player's clock; below 0 until the first frame after a start
        // Whether last belongs to this run. A start clears this but not last, so the old location
        // stays readable until a new fix arrives, yet does not take part in the distance filter.
        bool delivered = false;
        LocationInfo last = {};
    };
    LocationState s_State;

    const char* FixesPath()
    {
        const char* path = std::getenv("ZIRUZ_LOCATION_FIXES");
        return path != nullptr && *path != '\0' ? path : nullptr;
    }

    // False, with a message, when the file cannot be read or a line is not a fix.
    bool ReadFixes(const char* path, std::vector<Fix>& fixes)
    {
        std::ifstream file(path);
        if (!file)
            return false;
        std::string line;
        for (int number = 1; std::getline(file, line); ++number)
        {
            // The first word is only a probe for blank and comment lines. Setting the text again
            // rewinds the stream for the real parse, and clear drops the end-of-file flag a
            // one-word line leaves behind.
            std::istringstream fields(line);
            std::string first;
            if (!(fields >> first) || first[0] == '#')
                continue;
            fields.str(line);
            fields.clear();
            Fix fix {};
            LocationInfo& l = fix.location;
            std::string rest;
            // A line holds exactly six numbers, as a seventh word would fill rest and reject it.
            // Times may repeat but not decrease, because the update loop stops at the first fix
            // not yet due.
            if (!(fields >> fix.after >> l.latitude >> l.longitude >> l.altitude >> l.horizontalAccuracy >>
                  l.verticalAccuracy) ||
                (fields >> rest) || !std::isfinite(fix.after) || std::fabs(l.latitude) > 90 ||
                std::fabs(l.longitude) > 180 || (!fixes.empty() && fix.after < fixes.back().after))
            {
                ErrorStringAt("The location fixes in " + std::string(path) + " are malformed at line " +
                                  std::to_string(number),
                              kLocationInputFile, __LINE__);
                return false;
            }
            fixes.push_back(fix);
        }
        return true;
    }

    double Radians(double degrees) { return degrees * M_PI / 180.0; }

    // Haversine distance on a sphere: two points one degree of latitude apart come out at about
    // 111195 metres.
    double DistanceInMetres(const LocationInfo& a, const LocationInfo& b)
    {
        const double dLatitude = Radians(b.latitude - a.latitude), dLongitude = Radians(b.longitude - a.longitude);
        const double h = std::sin(dLatitude / 2) * std::sin(dLatitude / 2) +
                         std::cos(Radians(a.latitude)) * std::cos(Radians(b.latitude)) * std::sin(dLongitude / 2) *
                             std::sin(dLongitude / 2);
        // Rounding can lift h slightly above 1 for opposite points, where asin would return NaN.
        return 2 * kEarthRadius * std::asin(std::sqrt(std::min(h, 1.0)));
    }

    double SecondsSince1970()
    {
        return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    }

    void Fail()
    {
        s_State.status = kLocationServiceFailed;
        s_State.headingUpdates = false;
    }
}

bool IsLocationServiceEnabledByUser()
{
    const char* path = FixesPath();
    // Only checks that the file opens; one with a malformed line passes here and still fails at
    // the start.
    return path != nullptr && std::ifstream(path).good();
}

int GetLocationServiceStatus() { return s_State.status; }

void StartLocationServiceUpdates(float desiredAccuracy, float distanceFilter)
{
    s_State.desiredAccuracy = desiredAccuracy;
    s_State.distanceFilter = distanceFilter;
    // Only a running service is left alone. A start while initializing reads the file again and
    // restarts the timing, and a start after a stop replays from the first fix.
    if (s_State.status == kLocationServiceRunning)
        return;
    std::vector<Fix> fixes;
    const char* path = FixesPath();
    if (path == nullptr || !ReadFixes(path, fixes))
    {
        Fail();
        return;
    }
    s_State.fixes = std::move(fixes);
    s_State.nextFix = 0;
    s_State.startedAt = -1;
    s_State.delivered = false;
    s_State.activeDistanceFilter = distanceFilter;
    s_State.status = kLocationServiceInitializing;
}

void StopLocationServiceUpdates()
{
    if (s_State.status == kLocationServiceRunning)
        s_State.status = kLocationServiceStopped;
}

void UpdateLocationService(double now)
{
    if (s_State.status != kLocationServiceInitializing && s_State.status != kLocationServiceRunning)
        return;
    if (s_State.startedAt < 0)
        s_State.startedAt = now;
    // One call handles every fix that is due, so after a long frame the last one accepted wins.
    // Distance is measured from the last delivered fix, not the last skipped one: with a filter of
    // 500, fixes 300 and then 600 metres away give one skip and one delivery.
    for (; s_State.nextFix < s_State.fixes.size(); ++s_State.nextFix)
    {
        const Fix& fix = s_State.fixes[s_State.nextFix];
        if (fix.after > now - s_State.startedAt)
            break;
        if (s_State.delivered && DistanceInMetres(s_State.last, fix.location) < s_State.activeDistanceFilter)
            continue;
        s_State.last = fix.location;
        s_State.last.timestamp = SecondsSince1970();
        s_State.delivered = true;
        s_State.status = kLocationServiceRunning;
    }
}

LocationInfo GetLastLocation() { return s_State.last; }

// The added 360 keeps the sum positive for headings from 0 up, since fmod keeps the sign of its
// dividend. A heading of 10 becomes 100 in landscape left (10 + 360 - 270) and 190 upside down.
float HeadingForOrientation(float heading, int orientation)
{
    const float offset = orientation == kPortraitUpsideDown ? -180.0F
                         : orientation == kLandscapeLeft    ? -270.0F
                         : orientation == kLandscapeRight   ? -90.0F
                                                            : 0.0F;
    return std::fmod(heading + 360.0F + offset, 360.0F);
}

void SetCompassEnabled(bool enabled)
{
    if (enabled && !s_State.headingUpdates && host::ReadHeading().headingAvailable)
    {
        s_State.headingUpdates = true;
        s_State.headingTime = SecondsSince1970();
    }
    else if (!enabled)
        s_State.headingUpdates = false;
}

bool IsCompassEnabled() { return s_State.headingUpdates; }

CompassInfo GetCompassData()
{
    if (!s_State.headingUpdates)
        return CompassInfo {};
    const host::HeadingReading& heading = host::ReadHeading();
    const int orientation = GetScreenManager().GetScreenOrientation();
    return CompassInfo { HeadingForOrientation(float(heading.magneticHeading), orientation),
                         HeadingForOrientation(float(heading.trueHeading), orientation),
                         float(heading.raw.x),
                         float(heading.raw.y),
                         float(heading.raw.z),
                         s_State.headingTime };
}
