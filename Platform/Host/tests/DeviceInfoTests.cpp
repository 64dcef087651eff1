/*
 * Checks the host's device queries against real process state: environment variables, files in
 * temporary folders, child processes and the clock. The table tests run rows of inputs through a
 * function, while the others prepare some state, call, and then look at what was left behind. The
 * two tests that launch openers put a script named xdg-open on PATH and use ChildStates to learn
 * from /proc whether it still runs. ChildStates sees children of the whole process, so those tests
 * count on no other child being alive. PATH also belongs to the whole process and is put back
 * after the launches.
 */
#include "Platform/Host/DeviceInfo.h"
#include "Runtime/TestSupport/TemporaryFolder.h"
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(DeviceInfo, GenerationFollowsTheModelTable)
{
    struct Case
    {
        const char* model;
        int generation;
    };
    // A model outside the low numbers gets one number for its family: 10001 for iPhone, 10002 for
    // iPad, 10003 for iPod. "iPhone1,10" must land there too; a match by prefix would take it for
    // "iPhone1,1" and answer 1. Names of no family, and the empty one, give 0.
    const Case cases[] = {
        { "iPhone1,1", 1 },   { "iPhone1,2", 2 },   { "iPhone2,1", 3 },      { "iPhone3,3", 8 }, { "iPhone4,1", 11 },
        { "iPhone5,2", 13 },  { "iPod1,1", 4 },     { "iPod4,1", 9 },        { "iPod5,1", 14 },  { "iPad1,1", 7 },
        { "iPad2,4", 10 },    { "iPad2,5", 15 },    { "iPad3,3", 12 },       { "iPad3,4", 16 },  { "iPhone6,1", 10001 },
        { "iPad4,1", 10002 }, { "iPod9,9", 10003 }, { "iPhone1,10", 10001 }, { "MS-7C02", 0 },   { "", 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(host::DeviceGenerationFromModel(c.model), c.generation) << c.model;
}

TEST(DeviceInfo, VersionsCompareNumberByNumber)
{
    struct Case
    {
        const char* version;
        const char* minimum;
        const char* maximum;
        bool inRange;
    };
    // The minimum belongs to the range and the maximum does not, so 5.0 is outside [4.3, 5.0).
    // "4.10" is above "4.3" because 10 > 3, though as text it would sort below. A number left out
    // counts as zero, which makes "6" equal to "6.0", and a kernel's suffix such as "-18-amd64"
    // does not upset the comparison.
    const Case cases[] = {
        { "4.3", "4.3", "5.0", true },    { "4.10", "4.3", "5.0", true },           { "5.0", "4.3", "5.0", false },
        { "4.2.9", "4.3", "5.0", false }, { "6.1.0-18-amd64", "6.0", "7.0", true }, { "6", "6.0", "6.1", true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(host::IsVersionInRange(c.version, c.minimum, c.maximum), c.inRange)
            << c.version << " in [" << c.minimum << ", " << c.maximum << ")";
}

TEST(DeviceInfo, PreferredLanguagesComeFromTheLocaleVariables)
{
    struct Case
    {
        const char* language;
        const char* all;
        const char* lang;
        std::vector<std::string> expected;
    };
    // The LANGUAGE list comes first and the locale's own language follows it. LC_ALL hides LANG,
    // so "sr_RS@latin" over "en_US" gives "sr-RS" alone. The encoding and the modifier are
    // dropped, the underscore becomes a hyphen, and "C" and "POSIX" name no language.
    const Case cases[] = {
        { nullptr, nullptr, "pt_PT.UTF-8", { "pt-PT" } },
        { "fr:de_AT", nullptr, "en_GB.UTF-8", { "fr", "de-AT", "en-GB" } },
        { nullptr, "sr_RS@latin", "en_US", { "sr-RS" } },
        { nullptr, nullptr, "C.UTF-8", {} },
        { nullptr, nullptr, "POSIX", {} },
        { "", nullptr, nullptr, {} },
    };
    for (const Case& c : cases)
    {
        // LC_MESSAGES is cleared in each case, or a value from the surrounding environment could
        // come in between. The cast gives its pair the same type as the others, which the braced
        // list needs.
        for (auto [name, value] : { std::pair { "LANGUAGE", c.language }, std::pair { "LC_ALL", c.all },
                                    std::pair { "LC_MESSAGES", (const char*)nullptr }, std::pair { "LANG", c.lang } })
            value != nullptr ? setenv(name, value, 1) : unsetenv(name);
        EXPECT_EQ(host::GetPreferredLanguages(), c.expected) << (c.lang ? c.lang : "no LANG");
    }
}

// Web and mail addresses open; the game's page viewer takes the web ones alone.
TEST(DeviceInfo, OnlyWebAndMailAddressesAreOpened)
{
    struct Case
    {
        std::string url;
        bool openable, web;
    };
    // The scheme matches in either case and a space may stand in the address, but line breaks and
    // zero bytes are refused, as is a scheme with nothing after it. "-h" would look like an option
    // to a command-line opener. The explicit length 10 keeps the zero byte and the "y" behind it;
    // without it the string would end at "x".
    const Case cases[] = {
        { "http://example.org/", true, true },
        { "HTTPS://example.org/a b", true, true },
        { "mailto:someone@example.org", true, false },
        { "file:///etc/passwd", false, false },
        { "javascript:alert(1)", false, false },
        { "about:blank", false, false },
        { "-h", false, false },
        { "http://", false, false },
        { "http://x\n--help", false, false },
        { "https://x\r", false, false },
        { std::string("http://x\0y", 10), false, false },
        { "", false, false },
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(host::IsOpenableURL(c.url), c.openable) << c.url;
        EXPECT_EQ(host::IsWebAddress(c.url), c.web) << c.url;
    }
    // OpenURL itself turns the address down, without the caller having asked IsOpenableURL first.
    EXPECT_FALSE(host::OpenURL("file:///etc/passwd"));
}

namespace
{
    // The states ("R", "S", "Z" …) of this process's child processes.
    std::vector<std::string> ChildStates()
    {
        const std::string self = std::to_string(getpid());
        std::vector<std::string> states;
        for (const auto& entry : std::filesystem::directory_iterator("/proc"))
        {
            std::ifstream stat(entry.path() / "stat");
            std::string line;
            // A process may end between the listing and the read, and /proc also has entries that
            // are no processes; both are passed over here. The last parenthesis is the one sought
            // because a command name may contain some itself: "12 (a) b) S 7" must give state S
            // and parent 7.
            if (!std::getline(stat, line) || line.rfind(')') == std::string::npos)
                continue;
            // After the parenthesised command: the state, then the parent's pid.
            std::istringstream fields(line.substr(line.rfind(')') + 1));
            std::string state, parent;
            fields >> state >> parent;
            if (parent == self)
                states.push_back(state);
        }
        return states;
    }
}

// The opener runs beside the caller, which does not wait for it, and is reaped once it ends.
TEST(DeviceInfo, OpenedAddressesLeaveNoEndedOpenerBehind)
{
    TemporaryFolder folder;
    const std::string release = folder / "release";
    // The script looks for the release file up to 200 times, 0.05 s apart. It therefore still runs
    // when the children are counted, yet ends by itself after about ten seconds if the test stops
    // early.
    folder.WriteFile("bin/xdg-open",
                     "#!/bin/sh\nfor i in $(seq 200); do [ -e '" + release + "' ] && exit 0; sleep 0.05; done\n");
    std::filesystem::permissions(folder / "bin/xdg-open", std::filesystem::perms::owner_all);
    const std::string path = getenv("PATH") != nullptr ? getenv("PATH") : "";
    // The test's folder goes first, so its script is found before an installed xdg-open. The rest
    // of PATH stays because the script needs seq and sleep.
    setenv("PATH", (folder / "bin:" + path).c_str(), 1);
    for (const char* url : { "http://a.example/", "https://b.example/", "mailto:c@d.example" })
        EXPECT_TRUE(host::OpenURL(url)) << url;
    setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(ChildStates().size(), 3u) << "the openers wait for their release";
    folder.WriteFile("release", "");
    // A zombie keeps its /proc entry, with state Z, so the list becomes empty only when the
    // openers have been reaped as well as ended. The loop allows 200 rounds of 50 ms, ten seconds
    // in all.
    std::vector<std::string> states = ChildStates();
    // Ended openers that nobody waits for stay as zombies for good.
    for (int i = 0; i < 200 && !states.empty(); ++i)
    {
        usleep(50000);
        states = ChildStates();
    }
    EXPECT_TRUE(states.empty()) << states.size() << " openers left, " << std::count(states.begin(), states.end(), "Z")
                                << " of them ended";
}

TEST(DeviceInfo, TheInstallIdentifierIsRandomAndKeptOwnerOnly)
{
    TemporaryFolder folder;
    // The test makes no Library folder, so the call has to create it along with the file.
    const std::string path = folder / "Library/device-identifier";
    const std::string first = host::ReadOrCreateInstallIdentifier(path);
    ASSERT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos) << first;
    for (const std::string& kept : { path, path + ".copy" })
    {
        struct stat status = {};
        ASSERT_EQ(stat(kept.c_str(), &status), 0) << kept;
        // The mask drops the file type bits from the mode and leaves the permissions.
        EXPECT_EQ(status.st_mode & 0777, 0600u) << kept;
    }
    EXPECT_EQ(host::ReadOrCreateInstallIdentifier(path), first) << "the same on every call and run";

    TemporaryFolder other;
    EXPECT_NE(host::ReadOrCreateInstallIdentifier(other / "device-identifier"), first) << "each install has its own";

    chmod(path.c_str(), 0644);
    EXPECT_EQ(host::ReadOrCreateInstallIdentifier(path), first);
    struct stat status = {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u) << "a widened file is narrowed again";
    // WriteFile gives back the path of a regular file, so the identifier would need a folder where
    // a file stands. That fails for root too, whom permission bits would not stop.
    EXPECT_EQ(host::ReadOrCreateInstallIdentifier(folder.WriteFile("file", "x") + "/id"), "")
        << "no identifier where none can be kept";
}

// Gives the first line without its line break. A file that cannot be opened gives an empty string,
// the same as an empty file.
static std::string FirstLine(const std::string& path)
{
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

// The saves are enciphered under the identifier: a damaged file must give back the same one, and
// what cannot be read is never written over.
TEST(DeviceInfo, ADamagedOrUnreadableIdentifierIsNeverReplacedByANewOne)
{
    const std::string older = "0123456789abcdef0123456789abcdef";
    TemporaryFolder scratch;
    scratch.WriteFile("id", older + "\n");
    ASSERT_EQ(host::ReadOrCreateInstallIdentifier(scratch / "id"), older) << "an older file, the digits alone";
    // The checked form is read back from what the call wrote, so the test does not depend on how
    // the check is spelled.
    const std::string checked = FirstLine(scratch / "id");
    ASSERT_EQ(FirstLine(scratch / "id.copy"), checked);
    ASSERT_NE(checked, older) << "kept with its check from now on";
    // Only the first character changes and the length stays, so this damage shows in the check and
    // not in the size.
    const std::string flipped = "1" + checked.substr(1);
    struct Case
    {
        const char* name;
        std::string file, copy;
    };
    // One of the two files is intact in each row, and repair must work in both directions. An
    // emptied file must not pass for a first run, which would make a new identifier.
    const Case cases[] = {
        { "cut short", "0123456789ab", checked }, { "a flipped digit", flipped, checked },   { "emptied", "", checked },
        { "its copy damaged", checked, flipped }, { "its copy cut short", checked, "0123" },
    };
    for (const Case& c : cases)
    {
        TemporaryFolder folder;
        const std::string path = folder.WriteFile("device-identifier", c.file);
        folder.WriteFile("device-identifier.copy", c.copy);
        EXPECT_EQ(host::ReadOrCreateInstallIdentifier(path), older) << c.name;
        EXPECT_EQ(FirstLine(path), checked) << c.name << ": the file is mended";
        EXPECT_EQ(FirstLine(path + ".copy"), checked) << c.name << ": and its copy";
    }

    TemporaryFolder folder;
    const std::string path = folder.WriteFile("device-identifier", "0123");
    const std::string made = host::ReadOrCreateInstallIdentifier(path);
    EXPECT_EQ(made.size(), 32u) << "damaged past repair and without a copy: a new identifier";
    EXPECT_EQ(FirstLine(path + ".damaged"), "0123") << "and the damaged one kept aside";

    const std::string kept = FirstLine(path);
    for (const std::string& file : { path, path + ".copy" })
    {
        // A folder under the file's name exists but cannot be read as a file, even by root. Unlike
        // damaged content, it may hide a good identifier, so the call must answer with nothing and
        // leave both in place.
        remove(file.c_str());
        mkdir(file.c_str(), 0700);
    }
    EXPECT_EQ(host::ReadOrCreateInstallIdentifier(path), "") << "neither can be read: none made in its place";
    for (const std::string& file : { path, path + ".copy" })
    {
        struct stat status = {};
        EXPECT_TRUE(stat(file.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) << file << " is left as it is";
    }
    // WriteFile could not write over a folder, so it goes first. The copy stays a folder: the main
    // file alone must be enough to get the identifier back.
    rmdir(path.c_str());
    folder.WriteFile("device-identifier", kept);
    EXPECT_EQ(host::ReadOrCreateInstallIdentifier(path), made) << "the identifier again once it reads";
}

TEST(DeviceInfo, TheMachineAnswersForLinux)
{
    EXPECT_FALSE(host::GetMachineModel().empty());
    EXPECT_EQ(host::GetSystemName(), "Linux");
    EXPECT_FALSE(host::GetSystemVersion().empty());
    EXPECT_GT(host::GetSystemMemoryMB(), 0);
    const double first = host::GetTimeSinceStartup();
    // Equality is allowed because two calls may fall within one step of the clock.
    EXPECT_GE(host::GetTimeSinceStartup(), first);
}

// An opener that cannot be started or ends in an error is told once, however long after the
// address was handed over; one that opens the page is not.
TEST(DeviceInfo, AFailedOpenerIsToldOnce)
{
    struct Case
    {
        const char* name;
        const char* script; // nullptr: no opener on the path at all
        bool started, failed;
    };
    // The second script fails 0.2 s after its start and names sleep by its full path, since PATH
    // holds only the test's folder. The third ends by a signal and has no exit code of its own.
    // With no opener at all, OpenURL returns false and the failure is still told.
    const Case cases[] = {
        { "opens", "#!/bin/sh\nexit 0\n", true, false },
        { "ends in an error", "#!/bin/sh\n/bin/sleep 0.2\nexit 4\n", true, true },
        { "killed", "#!/bin/sh\nkill -9 $$\n", true, true },
        { "missing", nullptr, false, true },
    };
    const std::string path = getenv("PATH") != nullptr ? getenv("PATH") : "";
    // Clears a failure that an earlier test in the same process may have left, which would count
    // against the first case.
    host::TakeOpenerFailure();
    for (const Case& c : cases)
    {
        TemporaryFolder folder;
        std::filesystem::create_directories(folder / "bin");
        if (c.script != nullptr)
        {
            folder.WriteFile("bin/xdg-open", c.script);
            std::filesystem::permissions(folder / "bin/xdg-open", std::filesystem::perms::owner_all);
        }
        // PATH is this folder alone, so the missing case cannot fall back on an installed opener.
        setenv("PATH", (folder / "bin").c_str(), 1);
        EXPECT_EQ(host::OpenURL("https://www.morvask.example/"), c.started) << c.name;
        setenv("PATH", path.c_str(), 1);
        for (int i = 0; i < 100 && !ChildStates().empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Taking the failure also clears it, so the loop has to stop at the first true. Where none
        // is expected it runs all ten rounds, about 200 ms, which gives a late one time to appear.
        bool told = false;
        // The waiting thread may set the flag just after its opener is reaped.
        for (int i = 0; i < 10 && !told; ++i)
        {
            told = host::TakeOpenerFailure();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_EQ(told, c.failed) << c.name;
        EXPECT_FALSE(host::TakeOpenerFailure()) << c.name << ": told once";
    }
}
