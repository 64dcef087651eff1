#pragma once
#include <pthread.h>

typedef pthread_t ThreadID;

class Thread
{
public:
    static ThreadID CurrentThreadID() { return pthread_self(); }
    static bool IsCurrentThread(ThreadID id) { return pthread_equal(pthread_self(), id) != 0; }

    // Recorded before main by a static initialiser and again by engine start-up;
    // the logger asks it to decide which callbacks may run.
    static ThreadID GetMainThreadID();
    static void SetMainThreadID(ThreadID id);
    static bool IsMainThread() { return IsCurrentThread(GetMainThreadID()); }
};
