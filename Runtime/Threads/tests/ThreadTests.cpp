/*
 * Runs small thread functions through Thread and checks what they leave behind: a stored value, a
 * name, or the POSIX priority they read about themselves. Each function gets its data as a void
 * pointer to an object on the test's stack, so the test has to wait for the thread before that
 * object goes away. The pure calculations, PosixPriority and SleepInterval, are checked with
 * tables of cases and no thread. Many tests hold a LogCapture to show that correct use logs
 * nothing, and one that an unjoined thread logs exactly one entry.
 */
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <chrono>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <sched.h>
#include <string>
#include <vector>

namespace
{
    void* StoreSeven(void* data)
    {
        *static_cast<int*>(data) = 7;
        return nullptr;
    }

    // Takes the Thread that runs it as its data and returns only once that object is told to quit,
    // so waiting for it without asking it to quit would never end.
    void* SpinUntilQuitSignaled(void* data)
    {
        Thread& self = *static_cast<Thread*>(data);
        while (!self.IsQuitSignaled())
            Thread::Sleep(0.001);
        return nullptr;
    }

    void* ReadOwnName(void* data)
    {
        // Linux thread names hold at most 15 characters and a terminator, so the caller's buffer
        // must have 16 bytes.
        pthread_getname_np(pthread_self(), static_cast<char*>(data), 16);
        return nullptr;
    }

    // Waits until told, then reads its own POSIX priority, so the reading follows SetPriority.
    struct PriorityProbe
    {
        Semaphore go;
        // -1 is no valid policy, so a probe that never ran cannot pass for a reading.
        int policy = -1;
        int priority = -1;
    };

    void* ReadOwnPriority(void* data)
    {
        PriorityProbe& probe = *static_cast<PriorityProbe*>(data);
        // Holds the reading back until the test has finished changing the priority.
        probe.go.WaitForSignal();
        sched_param param;
        pthread_getschedparam(pthread_self(), &probe.policy, &param);
        probe.priority = param.sched_priority;
        return nullptr;
    }
}

TEST(Thread, RunsTheFunctionAndJoins)
{
    LogCapture log;
    int value = 0;
    Thread thread;
    ASSERT_TRUE(thread.Run(&StoreSeven, &value));
    // Joining also makes the thread's write to value visible here, so a plain int is enough.
    thread.WaitForExit(false);
    EXPECT_EQ(7, value);
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(0u, log.Count());
}

TEST(Thread, WaitForExitAsksTheThreadToQuit)
{
    LogCapture log;
    Thread thread;
    ASSERT_TRUE(thread.Run(&SpinUntilQuitSignaled, &thread, 256 * 1024));
    EXPECT_TRUE(thread.IsRunning());
    thread.WaitForExit(true);
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(0u, log.Count());
}

TEST(Thread, IdleThreadNeedsNoCleanUp)
{
    LogCapture log;
    {
        Thread thread;
        // Waiting on a thread that was never run returns at once, and the priority is merely
        // remembered.
        thread.WaitForExit(true);
        thread.SetPriority(Thread::kLowPriority);
        EXPECT_EQ(Thread::kLowPriority, thread.GetPriority());
    }
    EXPECT_EQ(0u, log.Count());
}

TEST(Thread, DestroyingAnUnjoinedThreadIsReported)
{
    LogCapture log;
    int value = 0;
    {
        Thread thread;
        ASSERT_TRUE(thread.Run(&StoreSeven, &value));
        // Polls until the function has ended without joining it, so the destructor meets a
        // finished thread that nobody waited for. StoreSeven is done with value by then.
        while (thread.IsRunning())
            Thread::Sleep(0.001);
    }
    std::vector<LogCapture::Entry> entries = log.Entries();
    ASSERT_EQ(1u, entries.size());
    EXPECT_EQ("***Thread was not cleaned up!***", entries[0].message);
    EXPECT_EQ("Runtime/Threads/Thread", entries[0].file);
    EXPECT_EQ(403, entries[0].line);
    EXPECT_EQ(kLogError, entries[0].mode);
}

TEST(Thread, NameIsGivenToTheSystemThread)
{
    struct Case
    {
        const char* name;
        const char* seen;
    };
    // The second name has 19 characters and is cut to the first 15.
    const Case cases[] = { { "ZiruzWorker", "ZiruzWorker" }, { "AVeryLongThreadName", "AVeryLongThread" } };
    for (const Case& c : cases)
    {
        char seen[16] = {};
        Thread thread;
        // The name is set before Run, so the thread already carries it when its function reads it.
        thread.SetName(c.name);
        ASSERT_TRUE(thread.Run(&ReadOwnName, seen));
        thread.WaitForExit(false);
        EXPECT_STREQ(c.seen, seen);
    }
}

TEST(Thread, PosixPriorityOfEachLevel)
{
    struct Case
    {
        int priority, minimum, defaultPriority, maximum, expected;
    };
    // Low gives the minimum, normal the default and high the maximum. Below normal is minimum +
    // (default - minimum) / 2, here 1 + 49 / 2 = 25. Values that are no listed level, such as 3
    // and -1, fall to the minimum.
    const Case cases[] = {
        { Thread::kLowPriority, 1, 50, 99, 1 },
        { Thread::kBelowNormalPriority, 1, 50, 99, 25 },
        { Thread::kNormalPriority, 1, 50, 99, 50 },
        { Thread::kHighPriority, 1, 50, 99, 99 },
        { 3, 1, 50, 99, 1 },
        { -1, 1, 50, 99, 1 },
        // The half of a negative span is taken toward zero.
        { Thread::kBelowNormalPriority, 10, 3, 20, 7 },
        { Thread::kBelowNormalPriority, 0, 0, 0, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Thread::PosixPriority(c.priority, c.minimum, c.defaultPriority, c.maximum))
            << "priority " << c.priority << " in " << c.minimum << ".." << c.maximum;
}

namespace
{
    // Threads inherit the creator's policy, so running the test thread under a policy gives the
    // new threads that policy's range and its priority as their default.
    class ThreadPriority : public testing::TestWithParam<int>
    {
    protected:
        void SetUp() override
        {
            // Saved before anything can skip the test, because TearDown runs after a skip too and
            // restores these values.
            pthread_getschedparam(pthread_self(), &m_SavedPolicy, &m_SavedParam);
            sched_param param {};
            // SCHED_OTHER accepts only priority 0 on Linux. For round robin, 10 lies inside the
            // range and differs from both of its ends, so the default cannot be mistaken for
            // either.
            param.sched_priority = GetParam() == SCHED_OTHER ? 0 : 10;
            // Real-time policies usually need a privilege, so a refusal skips the test instead of
            // failing it.
            if (pthread_setschedparam(pthread_self(), GetParam(), &param) != 0)
                GTEST_SKIP() << "this process may not use policy " << GetParam();
            m_DefaultPriority = param.sched_priority;
        }
        void TearDown() override { pthread_setschedparam(pthread_self(), m_SavedPolicy, &m_SavedParam); }

        // The priority a thread sees after SetPriority (when setBeforeRun, before Run instead).
        int PriorityAfterSetPriority(int priority, bool setBeforeRun)
        {
            PriorityProbe probe;
            Thread thread;
            if (setBeforeRun)
                thread.SetPriority(priority);
            // ASSERT_TRUE would return without a value, which a method returning int does not
            // allow, so this check only records a failure.
            EXPECT_TRUE(thread.Run(&ReadOwnPriority, &probe));
            if (!setBeforeRun)
                thread.SetPriority(priority);
            probe.go.Signal();
            thread.WaitForExit(false);
            // A change of priority must leave the inherited policy as it was.
            EXPECT_EQ(GetParam(), probe.policy);
            EXPECT_EQ(priority, thread.GetPriority());
            return probe.priority;
        }

        int m_DefaultPriority = 0;
        int m_SavedPolicy = SCHED_OTHER;
        sched_param m_SavedParam {};
    };
}

TEST_P(ThreadPriority, BelowNormalIsTheMidpointOfMinimumAndDefault)
{
    LogCapture log;
    int minimum = sched_get_priority_min(GetParam());
    // With round robin on Linux this is 1 + (10 - 1) / 2 = 5; with SCHED_OTHER the minimum and
    // default are both 0, and so is the result.
    EXPECT_EQ(minimum + (m_DefaultPriority - minimum) / 2,
              PriorityAfterSetPriority(Thread::kBelowNormalPriority, false));
    EXPECT_EQ(0u, log.Count());
}

TEST_P(ThreadPriority, EachLevelMapsIntoThePolicyRange)
{
    LogCapture log;
    int minimum = sched_get_priority_min(GetParam());
    int maximum = sched_get_priority_max(GetParam());
    EXPECT_EQ(minimum, PriorityAfterSetPriority(Thread::kLowPriority, false));
    EXPECT_EQ(maximum, PriorityAfterSetPriority(Thread::kHighPriority, false));
    // A level chosen before Run has to be applied when the thread starts, not only when it changes
    // on a running thread.
    EXPECT_EQ(minimum, PriorityAfterSetPriority(Thread::kLowPriority, true));
    EXPECT_EQ(m_DefaultPriority, PriorityAfterSetPriority(Thread::kNormalPriority, true));
    EXPECT_EQ(0u, log.Count());
}

// Runs each ThreadPriority test once per policy; the lambda supplies the readable suffix of the
// test's name, which may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Policies, ThreadPriority, testing::Values(SCHED_OTHER, SCHED_RR),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SCHED_RR ? "RoundRobin" : "Other");
                         });

TEST(Thread, SleepIntervalKeepsWholeMicroseconds)
{
    struct Case
    {
        double seconds;
        long wholeSeconds;
        long nanoseconds;
    };
    // The seconds are rounded down and the nanoseconds make up the rest, so they stay between 0
    // and 999999999 even for negative input: -0.5 is -1 s plus 500000000 ns.
    const Case cases[] = {
        { 1.5, 1, 500000000 },
        { 0.0, 0, 0 },
        { 0.25, 0, 250000000 },
        { 2.0, 2, 0 },
        // Nanoseconds below a microsecond are dropped.
        { 0.0000015, 0, 1000 },
        { 3.0000004, 3, 0 },
        // Rounded down: a negative interval, which sleeps not at all.
        { -0.5, -1, 500000000 },
    };
    for (const Case& c : cases)
    {
        timespec interval = Thread::SleepInterval(c.seconds);
        EXPECT_EQ(c.wholeSeconds, interval.tv_sec) << c.seconds;
        EXPECT_EQ(c.nanoseconds, interval.tv_nsec) << c.seconds;
    }
}

TEST(Thread, SleepIntervalOfExtremeValuesStaysRepresentable)
{
    // Converting NaN or a double beyond the integer's range is undefined in C++, so these inputs
    // need handling of their own. Only zero and the sign are checked, not the exact limit.
    EXPECT_EQ(0, Thread::SleepInterval(std::nan("")).tv_sec);
    EXPECT_GT(Thread::SleepInterval(1e300).tv_sec, 0);
    EXPECT_LT(Thread::SleepInterval(-1e300).tv_sec, 0);
}

TEST(Thread, SleepWaitsAtLeastTheInterval)
{
    // A steady clock cannot be set back during the sleep. Only the lower bound is checked, as the
    // scheduler may wake the thread late.
    auto start = std::chrono::steady_clock::now();
    Thread::Sleep(0.02);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
}
