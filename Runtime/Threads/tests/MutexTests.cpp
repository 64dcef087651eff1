/*
 * These tests pin down a recursive mutex: the owner may take it repeatedly, and other threads stay
 * out until the unlocks match the locks. A thread's own trial lock succeeds while it is the owner,
 * so the helpers probe from a second thread and join it before returning its result.
 */
#include "Runtime/Threads/Mutex.h"
#include <gtest/gtest.h>
#include <thread>

namespace
{
    bool TryLockFromAnotherThread(Mutex& mutex)
    {
        bool taken = false;
        std::thread([&] {
            taken = mutex.TryLock();
            if (taken)
                mutex.Unlock();
        }).join();
        return taken;
    }

    bool IsLockedFromAnotherThread(Mutex& mutex)
    {
        bool locked = false;
        std::thread([&] { locked = mutex.IsLocked(); }).join();
        return locked;
    }
}

TEST(Mutex, OwnerMayLockAgainAndMustUnlockAsOften)
{
    Mutex mutex;
    mutex.Lock();
    mutex.Lock();
    // A successful TryLock by the owner counts as a third lock, so after the two unlocks below one
    // is still held.
    EXPECT_TRUE(mutex.TryLock());
    mutex.Unlock();
    mutex.Unlock();
    EXPECT_FALSE(TryLockFromAnotherThread(mutex));
    mutex.Unlock();
    EXPECT_TRUE(TryLockFromAnotherThread(mutex));
}

TEST(Mutex, IsLockedIsATrialLockFromTheCaller)
{
    Mutex mutex;
    EXPECT_FALSE(mutex.IsLocked());
    EXPECT_FALSE(IsLockedFromAnotherThread(mutex));
    {
        Mutex::AutoLock lock(mutex);
        // The owner's own trial lock succeeds.
        EXPECT_FALSE(mutex.IsLocked());
        EXPECT_TRUE(IsLockedFromAnotherThread(mutex));
    }
    EXPECT_FALSE(IsLockedFromAnotherThread(mutex));
    // The trial left no lock behind.
    EXPECT_TRUE(TryLockFromAnotherThread(mutex));
}

TEST(Mutex, SerialisesThreads)
{
    Mutex mutex;
    long counter = 0;
    auto add = [&] {
        for (int i = 0; i < 20000; ++i)
        {
            Mutex::AutoLock lock(mutex);
            ++counter;
        }
    };
    // Without the lock the two unsynchronised increments could overlap and lose counts, leaving
    // less than 2 * 20000.
    std::thread a(add), b(add);
    a.join();
    b.join();
    EXPECT_EQ(40000, counter);
}
