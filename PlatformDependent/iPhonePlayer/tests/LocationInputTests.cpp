/*
 * Drives the location service from small text files of fixes, named to it through an environment
 * variable, and checks the compass beside it. Time is passed in by the tests through
 * UpdateLocationService, so no test waits. The service's state outlives a single test, which is
 * why the helper class stops it on the way out.
 */
#include "PlatformDependent/iPhonePlayer/LocationInput.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/TestSupport/TemporaryFolder.h"
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace
{
    // Names a fixes file of these lines for the service while it lives, and stops the service after.
    class FixesFile
    {
    public:
        explicit FixesFile(const char* lines)
        {
            const std::string path = m_Folder / "fixes.txt";
            // The unnamed stream closes at the end of this statement, so the lines are on disk
            // before the service learns the path.
            std::ofstream(path) << lines;
            setenv("ZIRUZ_LOCATION_FIXES", path.c_str(), 1);
        }
        // The folder is a member and goes after this body, so the file still exists while the
        // service is being stopped.
        ~FixesFile()
        {
            StopLocationServiceUpdates();
            unsetenv("ZIRUZ_LOCATION_FIXES");
        }

    private:
        TemporaryFolder m_Folder;
    };
}

TEST(LocationService, FixesArriveOnThePlayersClockBeyondTheDistanceFilter)
{
    // The comment line and the empty line must be passed over without an error.
    FixesFile fixes("# seconds, latitude, longitude, altitude, accuracies\n"
                    "0 52.0 4.0 10 5 3\n"
                    "\n"
                    "2 52.00001 4.0 11 5 3\n" // about a metre on
                    "3 52.01 4.0 12 6 4\n"); // about 1.1 km on
    EXPECT_TRUE(IsLocationServiceEnabledByUser());
    StartLocationServiceUpdates(10, 500);
    EXPECT_EQ(GetLocationServiceStatus(), kLocationServiceInitializing);
    StopLocationServiceUpdates();
    EXPECT_EQ(GetLocationServiceStatus(), kLocationServiceInitializing) << "only a running service stops";

    // This call's time becomes second 0 of the file, so the fix of second 2 is due at 102.0 and
    // that of second 3 at 103.0.
    UpdateLocationService(100.0); // the first frame after the start
    ASSERT_EQ(GetLocationServiceStatus(), kLocationServiceRunning);
    EXPECT_FLOAT_EQ(GetLastLocation().latitude, 52.0F);
    EXPECT_FLOAT_EQ(GetLastLocation().altitude, 10.0F);
    // 1.7e9 falls in late 2023, so the stamp has to come from the calendar clock and not from the
    // 100.0 passed in.
    EXPECT_GT(GetLastLocation().timestamp, 1.7e9) << "seconds since 1970 at delivery";

    // A second start while running keeps the running filter of 500 m.
    StartLocationServiceUpdates(1, 0);
    // The fix of second 2 is due by now. Had the second start's filter of 0 been taken, the
    // altitude would read 11.
    UpdateLocationService(102.5);
    EXPECT_FLOAT_EQ(GetLastLocation().altitude, 10.0F) << "a metre is within the filter";
    UpdateLocationService(103.0);
    EXPECT_FLOAT_EQ(GetLastLocation().latitude, 52.01F);
    EXPECT_FLOAT_EQ(GetLastLocation().verticalAccuracy, 4.0F);

    StopLocationServiceUpdates();
    EXPECT_EQ(GetLocationServiceStatus(), kLocationServiceStopped);
    EXPECT_FLOAT_EQ(GetLastLocation().latitude, 52.01F) << "the last fix stays readable";
}

TEST(LocationService, WithoutFixesAStartFailsAndTakesTheCompassWithIt)
{
    struct Case
    {
        const char* lines; // null: no file named
        const char* message;
    };
    const Case cases[] = {
        { nullptr, nullptr },
        { "0 52 4 10 5\n", "malformed at line 1" }, // a field short
        { "0 52 4 10 5 3\n1 95 4 10 5 3\n", "malformed at line 2" }, // past the pole
        { "5 52 4 10 5 3\n1 52 4 10 5 3\n", "malformed at line 2" }, // out of order
        { "0 52 4 10 5 3 extra\n", "malformed at line 1" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.lines != nullptr ? c.lines : "no file");
        // Held for one round: its destructor stops the service and clears the variable before the
        // next case.
        std::unique_ptr<FixesFile> fixes;
        if (c.lines != nullptr)
            fixes = std::make_unique<FixesFile>(c.lines);
        else
            EXPECT_FALSE(IsLocationServiceEnabledByUser());
        // Switched on anew in each round, because the failed start below switches it off; the
        // assertion shows that the later false comes from that start.
        SetCompassEnabled(true);
        ASSERT_TRUE(IsCompassEnabled());
        LogCapture log;
        StartLocationServiceUpdates(10, 0);
        EXPECT_EQ(GetLocationServiceStatus(), kLocationServiceFailed);
        EXPECT_FALSE(IsCompassEnabled());
        if (c.message != nullptr)
        {
            EXPECT_TRUE(log.Contains(c.message));
        }
    }
}

TEST(Compass, HeadingsTurnWithTheScreensOrientation)
{
    struct Case
    {
        float heading;
        int orientation;
        float expected;
    };
    // Orientation 4 takes a quarter turn off and wraps: 10 - 90 = -80 becomes 280, and 0 becomes
    // 270. Orientation 3 adds 90 and 2 adds 180, while 0 and 1 leave the heading as it is.
    const Case cases[] = {
        { 10, 4, 280 }, // landscape right
        { 10, 3, 100 }, // landscape left
        { 10, 2, 190 }, // portrait upside down
        { 10, 1, 10 },  { 359.5F, 0, 359.5F }, { 0, 4, 270 },
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(HeadingForOrientation(c.heading, c.orientation), c.expected)
            << c.heading << " in orientation " << c.orientation;
}
