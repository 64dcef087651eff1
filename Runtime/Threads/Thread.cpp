#include "Runtime/Threads/Thread.h"
#include <atomic>

namespace
{
    std::atomic<ThreadID> g_MainThreadID { pthread_self() };
}

ThreadID Thread::GetMainThreadID()
{
    return g_MainThreadID.load(std::memory_order_acquire);
}

void Thread::SetMainThreadID(ThreadID id)
{
    g_MainThreadID.store(id, std::memory_order_release);
}
