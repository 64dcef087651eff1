#include "Runtime/Threads/Thread.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"
#include <cerrno>
#include <cstring>
#include <sched.h>

namespace
{
    std::atomic<ThreadID> g_MainThreadID { pthread_self() };

    const char* const kThreadFile = "Runtime/Threads/Thread";
    // Longer waits are clamped, so the conversion to whole seconds cannot overflow.
    const double kLongestSleep = 1e9;
}

ThreadID Thread::GetMainThreadID() { return g_MainThreadID.load(std::memory_order_acquire); }

void Thread::SetMainThreadID(ThreadID id) { g_MainThreadID.store(id, std::memory_order_release); }

Thread::Thread()
    : m_Thread(), m_HasThread(false), m_DefaultPriority(0), m_UserData(nullptr), m_EntryPoint(nullptr),
      m_Running(false), m_QuitRequested(false), m_Priority(kNormalPriority), m_Name(nullptr)
{
}

Thread::~Thread()
{
    if (m_Running.load() || m_HasThread)
    {
        ErrorStringAt("***Thread was not cleaned up!***", kThreadFile, 403);
        // A thread that has finished gives its resources back; one still running is a bug of the owner.
        if (m_HasThread)
            pthread_detach(m_Thread);
    }
}

void* Thread::RunThreadWrapper(void* self)
{
    Thread& thread = *static_cast<Thread*>(self);
    if (thread.m_Name)
    {
        char name[16];
        strncpy(name, thread.m_Name, sizeof(name) - 1);
        name[sizeof(name) - 1] = '\0';
        pthread_setname_np(pthread_self(), name);
    }
    MemoryManager::ThreadInitialize(MemoryManager::kWorkerThreadTempSize);
    void* result = thread.m_EntryPoint(thread.m_UserData);
    MemoryManager::ThreadCleanup();
    // Past this store the owner may join and destroy the Thread: touch nothing of it after.
    thread.m_Running.store(false);
    return result;
}

bool Thread::Run(ThreadFunction function, void* userData, size_t stackSize, int processor)
{
    m_EntryPoint = function;
    m_UserData = userData;
    m_Running.store(true);
    m_QuitRequested.store(false);

    // A new thread inherits the creator's policy and priority, so that is its default; reading it
    // from the new thread instead would race with a thread that is already gone.
    int policy;
    sched_param param;
    if (pthread_getschedparam(pthread_self(), &policy, &param) != 0)
    {
        ErrorStringAt("pthread_getschedparam(m_Thread, &policy, &param)", kThreadFile, 142);
        policy = SCHED_OTHER;
        param = sched_param();
    }
    m_DefaultPriority = param.sched_priority;

    pthread_attr_t attr;
    pthread_attr_init(&attr);
    if (stackSize != 0)
        pthread_attr_setstacksize(&attr, stackSize);
    if (m_Priority != kNormalPriority)
    {
        // Started with its priority rather than changed after the start.
        param.sched_priority = PosixPriority(m_Priority, sched_get_priority_min(policy), m_DefaultPriority,
                                             sched_get_priority_max(policy));
        pthread_attr_setinheritsched(&attr, PTHREAD_EXPLICIT_SCHED);
        pthread_attr_setschedpolicy(&attr, policy);
        pthread_attr_setschedparam(&attr, &param);
    }
    int error = pthread_create(&m_Thread, &attr, &RunThreadWrapper, this);
    pthread_attr_destroy(&attr);
    if (error != 0)
    {
        m_Running.store(false);
        ErrorStringAt(FormatString("Error creating thread: %d", error), kThreadFile, 120);
        return false;
    }
    m_HasThread = true;
    return true;
}

void Thread::WaitForExit(bool signalQuit)
{
    if (m_Running.load() && signalQuit)
        m_QuitRequested.store(true);
    if (m_HasThread)
    {
        if (int error = pthread_join(m_Thread, nullptr))
            ErrorStringAt(FormatString("Error joining threads: %d", error), kThreadFile, 461);
        m_HasThread = false;
    }
    if (m_Running.load())
    {
        ErrorStringAt("Thread shouldn't be running anymore", kThreadFile, 467);
        m_Running.store(false);
    }
}

void Thread::SetPriority(int priority)
{
    bool change = m_Running.load() && m_HasThread && priority != m_Priority;
    m_Priority = priority;
    if (!change)
        return;
    // ESRCH: the thread has just ended, and there is nothing left to change.
    int policy;
    sched_param param;
    if (int error = pthread_getschedparam(m_Thread, &policy, &param))
    {
        if (error != ESRCH)
            ErrorStringAt("pthread_getschedparam(m_Thread, &policy, &param)", kThreadFile, 142);
        return;
    }
    param.sched_priority =
        PosixPriority(priority, sched_get_priority_min(policy), m_DefaultPriority, sched_get_priority_max(policy));
    if (int error = pthread_setschedparam(m_Thread, policy, &param))
        if (error != ESRCH)
            ErrorStringAt("pthread_setschedparam(m_Thread, policy, &param)", kThreadFile, 175);
}

int Thread::PosixPriority(int priority, int minimum, int defaultPriority, int maximum)
{
    switch (priority)
    {
    case kBelowNormalPriority: return minimum + (defaultPriority - minimum) / 2;
    case kNormalPriority: return defaultPriority;
    case kHighPriority: return maximum;
    default: return minimum;
    }
}

timespec Thread::SleepInterval(double seconds)
{
    if (!(seconds > -kLongestSleep))
        seconds = seconds != seconds ? 0.0 : -kLongestSleep;
    else if (seconds > kLongestSleep)
        seconds = kLongestSleep;
    float value = static_cast<float>(seconds);
    // Truncation rounds negative values up; lowering them first rounds them down.
    float lowered = value < 0.0f ? value - 0.99999994f : value;
    time_t whole = static_cast<time_t>(lowered);
    float fraction = value - static_cast<float>(whole);
    long microseconds = static_cast<long>(fraction * 1000000.0f);
    timespec interval;
    interval.tv_sec = whole;
    interval.tv_nsec = microseconds * 1000;
    return interval;
}

void Thread::Sleep(double seconds)
{
    timespec interval = SleepInterval(seconds);
    nanosleep(&interval, nullptr);
}
