/*
 * Wraps the POSIX semaphore calls, turning a failure into a log entry that carries errno, after
 * which the caller simply carries on.
 */
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"
#include <cerrno>

namespace
{
    void ReportSemaphoreError(const char* action, int line)
    {
        ErrorStringAt(FormatString("Failed to %s a semaphore (errno:%d)\n", action, errno),
                      "./Runtime/Threads/Semaphore", line);
    }
}

Semaphore::Semaphore()
{
    if (sem_init(&m_Semaphore, 0, 0) != 0)
        ReportSemaphoreError("open", 117);
}

Semaphore::~Semaphore()
{
    if (sem_destroy(&m_Semaphore) != 0)
        ReportSemaphoreError("close", 127);
}

void Semaphore::Signal()
{
    if (sem_post(&m_Semaphore) != 0)
        ReportSemaphoreError("post to", 147);
}

void Semaphore::WaitForSignal()
{
    while (sem_wait(&m_Semaphore) != 0)
    {
        // A signal handler can end sem_wait early with EINTR; without the retry the caller would
        // proceed with no count taken.
        if (errno != EINTR)
        {
            ReportSemaphoreError("wait on", 137);
            return;
        }
    }
}
