#pragma once
#include <atomic>
#include <pthread.h>
#include <time.h>

typedef pthread_t ThreadID;

// One engine thread over POSIX threads. Run it, then WaitForExit before it is destroyed.
class Thread
{
public:
    typedef void* (*ThreadFunction)(void* userData);

    // Priority levels; any other value counts as the lowest.
    enum
    {
        kLowPriority = 0,
        kBelowNormalPriority = 1,
        kNormalPriority = 2,
        kHighPriority = 4,
    };

    Thread();
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts the function on a new thread; a stack size of 0 takes the system default. Threads are
    // not bound to a processor here, so the processor is only a wish. False (and logged) when the
    // system refuses to start a thread.
    bool Run(ThreadFunction function, void* userData, size_t stackSize = 0, int processor = -1);
    // Optionally asks the thread to quit (IsQuitSignaled), then joins it.
    void WaitForExit(bool signalQuit = true);

    bool IsRunning() const { return m_Running.load(); }
    bool IsQuitSignaled() const { return m_QuitRequested.load(); }

    // Applied to a running thread at once, otherwise when it starts.
    void SetPriority(int priority);
    int GetPriority() const { return m_Priority; }
    // The name the thread gets when it starts (not owned; the system keeps 15 characters).
    void SetName(const char* name) { m_Name = name; }

    static void Sleep(double seconds);
    // The interval Sleep waits: whole seconds of the single-precision value (rounded down) and
    // the remaining fraction in whole microseconds.
    static timespec SleepInterval(double seconds);
    // The POSIX priority for a priority level, given the policy's range and the thread's default.
    static int PosixPriority(int priority, int minimum, int defaultPriority, int maximum);

    static ThreadID CurrentThreadID() { return pthread_self(); }
    static bool IsCurrentThread(ThreadID id) { return pthread_equal(pthread_self(), id) != 0; }

    // Recorded before main by a static initialiser and again by engine start-up;
    // the logger asks it to decide which callbacks may run.
    static ThreadID GetMainThreadID();
    static void SetMainThreadID(ThreadID id);
    static bool IsMainThread() { return IsCurrentThread(GetMainThreadID()); }

private:
    static void* RunThreadWrapper(void* self);

    pthread_t m_Thread;
    bool m_HasThread;
    int m_DefaultPriority;
    void* m_UserData;
    ThreadFunction m_EntryPoint;
    std::atomic<bool> m_Running;
    std::atomic<bool> m_QuitRequested;
    int m_Priority;
    const char* m_Name;
};
