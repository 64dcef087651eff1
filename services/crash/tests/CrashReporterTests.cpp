/*
 * Tests the crash reporter by really crashing. Each crash runs in a forked child that sets up the
 * reporter itself, while the parent examines the wait status and the report file left on disk.
 * Children that are meant to survive answer through distinct exit codes. The test of the next
 * start plays both roles: a child leaves the report, and the parent then sets up the reporter and
 * answers the alert.
 */
#include "Platform/Host/NotificationCenter.h"
#include "services/crash/Exception.h"
#include "services/tests/ServiceTestEnvironment.h"
#include <csignal>
#include <execinfo.h>
#include <gtest/gtest.h>
#include <cstddef>
#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's allocation hooks (GCC ships no header for them).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));
#endif
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
    // Runs the crash in a child with the reporter set up; its wait status.
    template<typename Crash>
    int CrashInChild(Crash crash, const std::string& developerMessage = "")
    {
        // Forking keeps the crash away from the test runner. Handlers, alerts and notifications
        // changed in the child stay in its copy of memory, and only the file and the wait status
        // reach the parent.
        const pid_t child = fork();
        if (child == 0)
        {
            Exception::GetInst().SetGameName("Morvask Saga", "bugs@example.org");
            if (!developerMessage.empty())
                Exception::GetInst().SetDevMessage(developerMessage);
            crash();
            // Reached when the crash did not end the child; status 0 then fails the callers'
            // checks, which expect a signal or a nonzero code. _exit also skips the exit handlers
            // and stream buffers inherited from the parent.
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return status;
    }

    void Throw() { throw std::runtime_error("lost"); }

    std::string Report() { return ServiceTestEnvironment::ReadFile(Exception::GetBugReport()); }

    // None of these three signals is one the reporter offers to an earlier handler first, so each
    // goes straight to the report.
    TEST(CrashReporter, FatalSignalsLeaveAReportAndTheProcessDiesOfThem)
    {
        ServiceTestEnvironment environment;
        const std::pair<int, const char*> signals[] = { { SIGABRT, "SIGABRT" },
                                                        { SIGILL, "SIGILL" },
                                                        { SIGSYS, "SIGSYS" } };
        for (const auto& [number, name] : signals)
        {
            // The init capture copies the number, as a structured binding cannot be captured
            // directly in C++17.
            const int status = CrashInChild([number = number] { raise(number); });
            ASSERT_TRUE(WIFSIGNALED(status)) << name;
            EXPECT_EQ(WTERMSIG(status), number) << name;
            const std::string report = Report();
            // rfind with position 0 can match only at the start, so this asks whether the report
            // begins with the device block, with no developer trace ahead of it.
            EXPECT_EQ(report.rfind("Device Property\nBundle ID = com.quellon.vekra.free\n", 0), 0u) << report;
            EXPECT_NE(report.find("VEvid version 1.0.0 build 1\n\n"), std::string::npos);
            EXPECT_NE(report.find(std::string("Uncaught Signal\nsi_signame    ") + name + "\nsi_code     "),
                      std::string::npos)
                << report;
            // The three blanks come from the frame index being padded to four places.
            EXPECT_NE(report.find("**\tStack trace::\n\n   0 - "), std::string::npos) << report;
        }
    }

    // A crash may come inside the allocator, whose lock it then holds: the handler's backtrace must
    // not allocate, and its first call loads the unwinder, which does. The reporter loads it as it is
    // set up.
    TEST(CrashReporter, TheHandlersBacktraceAllocatesNothing)
    {
#if defined(__SANITIZE_ADDRESS__)
        ServiceTestEnvironment environment;
        const int status = CrashInChild([] {
            // Static, because the hooks are plain function pointers and their lambdas can capture
            // nothing.
            static volatile int allocations = 0;
            // Hooked only after CrashInChild has set up the reporter, so the allocations of the
            // first backtrace() there are not counted.
            __sanitizer_install_malloc_and_free_hooks([](const volatile void*,
                                                         size_t) { allocations = allocations + 1; },
                                                      [](const volatile void*) {});
            void* frames[8];
            const int count = backtrace(frames, 8);
            // 7 means that frames were found without any allocation and 5 that one of the two
            // failed; neither can be mistaken for the 0 of a crash that returned.
            _exit(count > 0 && allocations == 0 ? 7 : 5);
        });
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 7);
#else
        GTEST_SKIP() << "the allocations are counted by AddressSanitizer's hooks";
#endif
    }

    // Covers the path through the terminate handler, and also that a developer message set after
    // setup reaches the report, ahead of the device block.
    TEST(CrashReporter, AnExceptionThatEndsTheProgramIsReported)
    {
        ServiceTestEnvironment environment;
        // Thrown where nothing may throw, so nothing between it and the terminate handler catches it.
        const int status = CrashInChild([]() noexcept { Throw(); }, "level 3 loading");
        ASSERT_TRUE(WIFSIGNALED(status));
        // The terminate handler ends the process with SIGABRT, as an ordinary abort would.
        EXPECT_EQ(WTERMSIG(status), SIGABRT);
        const std::string report = Report();
        EXPECT_EQ(report.rfind("DeveloperTraceMassage\nTrace: level 3 loading\n\n\nDevice Property\n", 0), 0u)
            << report;
        EXPECT_NE(report.find("Uncaught C++ Exception\nStack trace:\n\n   0 - "), std::string::npos) << report;
        // The closing SIGABRT must not add a signal report or replace the exception report with
        // one.
        EXPECT_EQ(report.find("Uncaught Signal"), std::string::npos);
    }

    TEST(CrashReporter, ABrokenPipeIsNoCrash)
    {
        ServiceTestEnvironment environment;
        const int status = CrashInChild([] {
            int pipes[2];
            if (pipe(pipes) != 0)
                _exit(3);
            // With the read end closed, the write below raises SIGPIPE, which would kill the child
            // by default. As the signal is ignored, write() returns -1 with EPIPE and the child
            // exits with 7; 3 means no pipe and 4 any other result.
            close(pipes[0]);
            _exit(write(pipes[1], "x", 1) == -1 && errno == EPIPE ? 7 : 4);
        });
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 7);
        EXPECT_EQ(access(Exception::GetBugReport().c_str(), F_OK), -1);
    }

    TEST(CrashReporter, NextStartOffersTheReportAndRemovesItEitherWay)
    {
        ServiceTestEnvironment environment;
        std::vector<std::string> posted;
        // The observers also exist in the forked children, but there they fill the child's own
        // copy of posted, so only the parent's alerts are counted.
        for (const char* name : { "EXCEPTION_SHOW", "EXCEPTION_HIDE" })
            host::GetNotificationCenter().AddObserver(name, [&posted, name] { posted.push_back(name); });
        // 0 is "Cancel" and 1 is "Send Report". In the second round the parent's handlers are
        // already installed, which shows that the offer does not depend on a first setup.
        for (int answer : { 0, 1 })
        {
            CrashInChild([] { abort(); });
            // Kept before the alert is answered, because the answer deletes the file and the mail
            // address is compared with this text below.
            const std::string report = Report();
            ASSERT_FALSE(report.empty());
            Exception::GetInst().SetGameName("Morvask Saga", "bugs@example.org");
            ASSERT_EQ(quellon::GetShownAlerts().size(), 1u);
            EXPECT_EQ(quellon::GetShownAlerts()[0].title, "Unexpected exception");
            EXPECT_EQ(quellon::GetShownAlerts()[0].buttons, (std::vector<std::string> { "Cancel", "Send Report" }));
            ASSERT_TRUE(quellon::AnswerAlert(-1, answer));
            EXPECT_EQ(access(Exception::GetBugReport().c_str(), F_OK), -1);
            if (answer == 1)
            {
                const std::vector<std::string> opened = environment.Opened(1);
                ASSERT_EQ(opened.size(), 1u);
                EXPECT_EQ(opened[0], Exception::GetInst().MailAddress(report));
            }
        }
        // One show and one hide for each of the two answers, in that order.
        EXPECT_EQ(posted, (std::vector<std::string> { "EXCEPTION_SHOW", "EXCEPTION_HIDE", "EXCEPTION_SHOW",
                                                      "EXCEPTION_HIDE" }));
        // The observers hold a reference to the local posted, so they must go before it does.
        for (const char* name : { "EXCEPTION_SHOW", "EXCEPTION_HIDE" })
            host::GetNotificationCenter().RemoveObservers(name);
    }

    TEST(CrashReporter, MailAddressAndSignalNames)
    {
        Exception& reporter = Exception::GetInst();
        reporter.SetDevMessage("");
        reporter.SetGameName("Morvask Saga", "bugs@example.org");
        // Blanks become %20 and the newline %0A, in the subject and the body alike.
        EXPECT_EQ(reporter.MailAddress("a b\n"),
                  "mailto:bugs@example.org?subject=%5BMorvask%20Saga%5D%20Bug%20Report&body=a%20b%0A");
        reporter.SetGameName("", "bugs@example.org");
        // The subject starts at 24: 7 characters of "mailto:", 16 of the address and the question
        // mark.
        EXPECT_EQ(reporter.MailAddress("").find("subject=%5BUnknown%5D"), 24u);
        // Signal numbers as Linux has them on common processors; 30 has no case in SignalName and
        // so falls to its default.
        const std::pair<int, const char*> names[] = {
            { 3, "SIGQUIT" }, { 6, "SIGABRT" }, { 11, "SIGSEGV" }, { 13, "SIGPIPE" }, { 30, "UNKNOWN" }
        };
        for (const auto& [number, name] : names)
            EXPECT_STREQ(Exception::SignalName(number), name);
        // Leaves no alert behind for a later test.
        quellon::ClearAlerts();
    }
}
