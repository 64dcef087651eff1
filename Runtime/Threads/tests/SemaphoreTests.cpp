/*
 * Exercises the semaphore between real threads: signals are counted, a wait blocks until one
 * arrives, and a POSIX signal handled during the wait does not end it. Each waiter records its
 * progress in an atomic that the test thread reads, and is joined before the locals it captured go
 * away.
 */
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <atomic>
#include <csignal>
#include <gtest/gtest.h>
#include <thread>

TEST(Semaphore, EachSignalReleasesOneWait)
{
    Semaphore items;
    Semaphore done;
    std::atomic<int> taken { 0 };
    std::thread consumer([&] {
        for (int i = 0; i < 1000; ++i)
        {
            items.WaitForSignal();
            taken.fetch_add(1);
        }
        done.Signal();
    });
    // The producer may run far ahead of the consumer, so the semaphore must remember up to 1000
    // pending signals.
    for (int i = 0; i < 1000; ++i)
        items.Signal();
    done.WaitForSignal();
    consumer.join();
    EXPECT_EQ(1000, taken.load());
}

TEST(Semaphore, WaitBlocksUntilSignalled)
{
    Semaphore semaphore;
    std::atomic<bool> passed { false };
    std::thread waiter([&] {
        semaphore.WaitForSignal();
        passed.store(true);
    });
    Thread::Sleep(0.05);
    EXPECT_FALSE(passed.load());
    semaphore.Signal();
    waiter.join();
    EXPECT_TRUE(passed.load());
}

namespace
{
    void IgnoreSignal(int) {}
}

TEST(Semaphore, InterruptedWaitKeepsWaiting)
{
    // Without SA_RESTART a handled signal makes sem_wait return EINTR.
    struct sigaction action
    {
    };
    struct sigaction saved
    {
    };
    action.sa_handler = &IgnoreSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGUSR1, &action, &saved);

    LogCapture log;
    Semaphore semaphore;
    std::atomic<bool> passed { false };
    std::thread waiter([&] {
        semaphore.WaitForSignal();
        passed.store(true);
    });
    // The pauses give the waiter time to enter the wait again, so that several interruptions can
    // hit it.
    for (int i = 0; i < 5; ++i)
    {
        Thread::Sleep(0.01);
        pthread_kill(waiter.native_handle(), SIGUSR1);
    }
    Thread::Sleep(0.02);
    EXPECT_FALSE(passed.load());
    semaphore.Signal();
    waiter.join();
    EXPECT_TRUE(passed.load());
    EXPECT_EQ(0u, log.Count());
    // The signal's disposition belongs to the whole process, so the saved one is put back for
    // later tests.
    sigaction(SIGUSR1, &saved, nullptr);
}
