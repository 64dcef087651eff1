#include "Runtime/Threads/Mutex.h"

namespace
{
    const int kSpinsBeforeSleeping = 100;

    // Tells the core this is a wait loop: it leaves the other hardware thread of the core its share.
    inline void PauseBriefly()
    {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#elif defined(__aarch64__)
        asm volatile("yield");
#endif
    }
}

Mutex::Mutex(Waiting waiting) : m_Waiting(waiting)
{
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&m_Mutex, &attr);
    pthread_mutexattr_destroy(&attr);
}

Mutex::~Mutex() { pthread_mutex_destroy(&m_Mutex); }

void Mutex::Lock()
{
    // A trial lock costs an atomic operation even alone in the process, where a plain lock needs
    // none: only mutexes that are contended spin.
    if (m_Waiting == kSpinsFirst)
        for (int i = 0; i < kSpinsBeforeSleeping; ++i)
        {
            if (pthread_mutex_trylock(&m_Mutex) == 0)
                return;
            PauseBriefly();
        }
    pthread_mutex_lock(&m_Mutex);
}

void Mutex::Unlock() { pthread_mutex_unlock(&m_Mutex); }

bool Mutex::TryLock() { return pthread_mutex_trylock(&m_Mutex) == 0; }

bool Mutex::IsLocked()
{
    if (!TryLock())
        return true;
    Unlock();
    return false;
}
