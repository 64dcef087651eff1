/*
 * Checks the desktop's answers to the scripts' device questions, mostly against exact values. The
 * queries keep state for the whole process or ask the real system, so the tests redirect the data
 * folder, put a changed flag back, or skip where the file system lacks a feature.
 */
#include "PlatformDependent/iPhonePlayer/DeviceQueries.h"
#include "Runtime/TestSupport/TemporaryFolder.h"
#include <gtest/gtest.h>

TEST(DeviceQueries, LanguageCodesGiveTheirValuesByTheFirstTwoLetters)
{
    struct Case
    {
        const char* code;
        int value;
    };
    // Case does not matter, and pairs such as "iw" and "he" share a value. Unknown codes and those
    // shorter than two letters give 40, while 0 is a real answer, that of "af".
    const Case cases[] = {
        { "pt-PT", 28 }, { "zh-Hant", 6 }, { "iw", 17 }, { "he", 17 }, { "EN-us", 10 }, { "hr", 31 }, { "sr", 31 },
        { "in", 20 },    { "vi", 39 },     { "af", 0 },  { "xx", 40 }, { "e", 40 },     { "", 40 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(SystemLanguageFromCode(c.code), c.value) << c.code;
}

TEST(DeviceQueries, TheDeviceAnswersForLinux)
{
    EXPECT_EQ(GetDeviceGeneration(), 0);
    EXPECT_EQ(GetScreenDPI(), 160.0f);
    EXPECT_EQ(GetOperatingSystem(), "Linux " + GetSystemVersion());
    EXPECT_FALSE(GetProcessorType().empty());
    EXPECT_GT(GetSystemMemorySize(), 0);
    // The bounds are wide enough for whatever version the machine running the test has.
    EXPECT_TRUE(IsSystemVersionInRange("0", "100000"));
    EXPECT_FALSE(IsSystemVersionInRange("100000", "100001"));
    const int reachability = GetInternetReachability();
    EXPECT_TRUE(reachability >= 0 && reachability <= 2);
}

TEST(DeviceQueries, TheUniqueIdentifierIsTheSameOnEveryCall)
{
    TemporaryFolder home;
    // Set before the first query, so that anything stored under the user's data folder goes to the
    // temporary one.
    setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
    const std::string identifier = GetDeviceUniqueIdentifier();
    EXPECT_EQ(identifier.size(), 32u);
    // Compares addresses: both calls must refer to one stored string, not to equal copies.
    EXPECT_EQ(&GetDeviceUniqueIdentifier(), &GetDeviceUniqueIdentifier());
    EXPECT_EQ(GetDeviceUniqueIdentifier(), identifier);
}

TEST(DeviceQueries, TheScreenMayDarkenUntilToldOtherwise)
{
    EXPECT_TRUE(GetScreenCanDarken());
    SetScreenCanDarken(false);
    EXPECT_FALSE(GetScreenCanDarken());
    // Leaves the flag as the first expectation needs it, should the test be repeated in this
    // process.
    SetScreenCanDarken(true);
    EXPECT_TRUE(GetScreenCanDarken());
}

TEST(DeviceQueries, TheNoBackupFlagIsAUserAttribute)
{
    TemporaryFolder folder;
    const std::string file = folder.WriteFile("cached.bin", "data");
    // A refusal here may come from the file system, so the test is skipped and not failed.
    if (!SetNoBackupFlag(file))
        GTEST_SKIP() << "the temporary folder's file system keeps no user attributes";
    EXPECT_TRUE(ResetNoBackupFlag(file));
    EXPECT_FALSE(ResetNoBackupFlag(file)) << "the attribute is gone";
    EXPECT_FALSE(SetNoBackupFlag(folder / "missing"));
}

// Addresses of other schemes never reach the desktop's opener: each is refused and told in the log,
// its control characters kept out of the line.
TEST(DeviceQueries, AnAddressOfAnotherSchemeIsRefusedWithALogLine)
{
    // Each address stands beside its quoted form in the log, where the line feed has become a
    // question mark.
    const std::pair<const char*, const char*> refused[] = {
        { "file:///etc/passwd", "\"file:///etc/passwd\"" },
        { "javascript:alert(1)", "\"javascript:alert(1)\"" },
        { "liveapp:web_container_close", "\"liveapp:web_container_close\"" },
        { "ftp://127.0.0.1/", "\"ftp://127.0.0.1/\"" },
        { "http://a.example/\nsecond line", "\"http://a.example/?second line\"" },
        { "", "\"\"" },
    };
    for (const auto& [address, shown] : refused)
    {
        testing::internal::CaptureStdout();
        EXPECT_FALSE(OpenURL(address)) << address;
        const std::string log = testing::internal::GetCapturedStdout();
        // The whole output is compared, so an extra line would fail as well.
        EXPECT_EQ(log,
                  std::string("The address ") + shown + " is not opened: only http, https and mailto addresses are\n");
    }
}
