/*
 * Checks what a console report prints, which log type a mode maps to and how the two kinds of
 * callback take part. Most tests capture stdout around LogMessageToConsole and compare or search
 * the text. Callbacks and console verbosity outlive a single test, so a test that changes them
 * sets them back before it ends. The last test reads a report from a LogCapture instead of from
 * the printed text.
 */
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/Utilities/Console.h"
#include <gtest/gtest.h>
#include <thread>

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

TEST(LogAssert, PrintsMessageFileAndLine)
{
    CaptureStdout();
    // An error number of 0 counts as unknown and leaves the Error part out; the next test passes 5
    // and gets it.
    LogMessageToConsole("Foo", 0, "Runtime/Test", 12, kLogError);
    EXPECT_EQ("Foo\n \n(Filename: Runtime/Test Line: 12)\n\n", GetCapturedStdout());
}

TEST(LogAssert, PrintsErrorNumberWhenKnown)
{
    CaptureStdout();
    LogMessageToConsole("Foo", 5, "Runtime/Test", 12, kLogError);
    EXPECT_EQ("Foo\n \n(Error: 5 Filename: Runtime/Test Line: 12)\n\n", GetCapturedStdout());
}

TEST(LogAssert, LogTypeFollowsModePrecedence)
{
    struct Case
    {
        int mode;
        LogType type;
    };
    // When several bits are set, their rank decides: 0x2 alone is an assert but 0x3 an error, and
    // 0x4 alone is a plain log but 0x204 a warning.
    const Case cases[] = {
        { 0x8011, kLogTypeError },   { 0x204, kLogTypeWarning },     { 0x4, kLogTypeLog },
        { 0x2, kLogTypeAssert },     { 0x20100, kLogTypeException }, { 0x4400, kLogTypeLog },
        { 0x4200, kLogTypeWarning }, { 0x4100, kLogTypeError },      { 0x3, kLogTypeError },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.type, LogTypeFromMode(c.mode)) << "mode 0x" << std::hex << c.mode;
}

namespace
{
    struct CallbackRecord
    {
        int calls = 0;
        std::string message;
        int type = -1;
    } g_Record;

    // Runs on the reporting thread and takes no lock. The test joins each worker before it reads
    // the record, so the two never overlap.
    void RecordCallback(const std::string& message, const std::string&, int logType)
    {
        ++g_Record.calls;
        g_Record.message = message;
        g_Record.type = logType;
    }

    int g_ReentrantPrints = 0;
    // Reports from inside a report. Were the inner one not dropped, it would call back in here
    // again and recurse without end.
    void ReentrantCallback(const std::string&, const std::string&, int)
    {
        ++g_ReentrantPrints;
        LogMessageToConsole("inner", 0, "Runtime/Test", 2, kLogError);
    }
}

TEST(LogAssert, ScriptCallbackHearsMainThreadOnlyUnlessThreadSafe)
{
    g_Record = {};
    // With false, only reports from the main thread reach the callback: two reports are made
    // below, but the count stops at 1.
    SetLogCallback(&RecordCallback, false);
    CaptureStdout();
    LogMessageToConsole("main", 0, "Runtime/Test", 1, kLogWarning);
    std::thread([] { LogMessageToConsole("worker", 0, "Runtime/Test", 1, kLogWarning); }).join();
    std::string printed = GetCapturedStdout();
    EXPECT_EQ(1, g_Record.calls);
    EXPECT_EQ("main", g_Record.message);
    EXPECT_EQ(kLogTypeWarning, g_Record.type);
    EXPECT_NE(std::string::npos, printed.find("worker")) << "a report nobody hears is still printed";

    // Registering again with true lets the worker through, which takes the count from 1 to 2.
    SetLogCallback(&RecordCallback, true);
    std::thread([] { LogMessageToConsole("worker", 0, "Runtime/Test", 1, kLogWarning); }).join();
    EXPECT_EQ(2, g_Record.calls);
    // Later tests report too and must not run into this callback.
    SetLogCallback(nullptr, false);
}

TEST(LogAssert, ReportWhileReportingIsDropped)
{
    g_ReentrantPrints = 0;
    SetLogCallback(&ReentrantCallback, true);
    CaptureStdout();
    LogMessageToConsole("outer", 0, "Runtime/Test", 1, kLogError);
    std::string printed = GetCapturedStdout();
    SetLogCallback(nullptr, false);
    // One run means that the inner report did not reach the callback; the search for its text
    // below shows that it was not printed either.
    EXPECT_EQ(1, g_ReentrantPrints);
    EXPECT_NE(std::string::npos, printed.find("outer"));
    EXPECT_EQ(std::string::npos, printed.find("inner"));
}

TEST(LogAssert, EntryHookMayMoveTheReportedLocation)
{
    SetLogMessageCallback(
        [](const char*, std::string&, std::string& consoleTrace, int, const char*& file, int& line, int, int) {
            file = "Elsewhere";
            line = 99;
            consoleTrace = "trace\n";
        });
    CaptureStdout();
    LogMessageToConsole("Foo", 0, "Runtime/Test", 12, kLogError);
    std::string printed = GetCapturedStdout();
    SetLogMessageCallback(nullptr);
    EXPECT_EQ("Foo\ntrace\n \n(Filename: Elsewhere Line: 99)\n\n", printed);
}

// The player's log for a person: each entry its message line alone, exactly as the full form begins,
// and an entry that carries a trace in the full form still.
TEST(LogAssert, APlainConsolePrintsAnEntryOnOneLine)
{
    const struct
    {
        int errorNum, mode;
        const char* trace;
        const char* printed;
    } cases[] = {
        { 0, kLogScriptInfo | kLogFromScript, "", "Foo\n" },
        { 0, kLogInfo, "", "Foo\n" },
        { 0, kLogWarning, "", "Foo\n" },
        { 0, kLogError, "", "Foo\n" },
        { 5, kLogError, "", "Foo\n" },
        { 0, kLogScriptError, "at A.cs:3\n", "Foo\nat A.cs:3\n \n(Filename: Runtime/Test Line: 12)\n\n" },
    };
    // The hook below captures nothing, so the trace of the current case reaches it through this
    // static.
    static const char* s_Trace;
    SetLogMessageCallback([](const char*, std::string&, std::string& consoleTrace, int, const char*&, int&, int, int) {
        consoleTrace = s_Trace;
    });
    // The plain form drops even error number 5; only the last case, which has a trace, gets its
    // location back.
    SetVerboseConsole(false);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.printed);
        s_Trace = c.trace;
        CaptureStdout();
        LogMessageToConsole("Foo", c.errorNum, "Runtime/Test", 12, c.mode);
        EXPECT_EQ(c.printed, GetCapturedStdout());
    }
    // The tests that compare the full text rely on the verbose form being on.
    SetVerboseConsole(true);
    SetLogMessageCallback(nullptr);
}

TEST(LogCapture, RecordsReports)
{
    LogCapture capture;
    CaptureStdout();
    ErrorStringAt("Something failed", "Runtime/Test", 7, 42);
    GetCapturedStdout();
    // An assertion that ends the test, since taking the first entry below needs one to exist.
    ASSERT_EQ(1u, capture.Count());
    LogCapture::Entry e = capture.Entries()[0];
    EXPECT_EQ("Something failed", e.message);
    EXPECT_EQ("Runtime/Test", e.file);
    EXPECT_EQ(7, e.line);
    EXPECT_EQ(kLogError, e.mode);
    EXPECT_EQ(42, e.instanceID);
}
