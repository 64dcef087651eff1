#pragma once
#include <pthread.h>

// Always recursive: the owning thread may lock it again.
class Mutex
{
public:
    // How a thread that finds the mutex locked waits: sleeping at once, or first trying again for
    // a moment, for a mutex two busy threads take often for short holds (a sleep and its wake-up
    // cost them more than the wait).
    enum Waiting
    {
        kSleeps,
        kSpinsFirst,
    };

    explicit Mutex(Waiting waiting = kSleeps);
    ~Mutex();
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void Lock();
    void Unlock();
    bool TryLock();
    // A trial lock; the owning thread itself gets false.
    bool IsLocked();

    class AutoLock
    {
    public:
        explicit AutoLock(Mutex& mutex) : m_Mutex(mutex) { m_Mutex.Lock(); }
        // Takes over a lock the caller already holds.
        struct Adopt
        {
        };
        AutoLock(Mutex& mutex, Adopt) : m_Mutex(mutex) {}
        ~AutoLock() { m_Mutex.Unlock(); }
        AutoLock(const AutoLock&) = delete;
        AutoLock& operator=(const AutoLock&) = delete;

    private:
        Mutex& m_Mutex;
    };

private:
    pthread_mutex_t m_Mutex;
    Waiting m_Waiting;
};
