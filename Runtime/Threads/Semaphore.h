#pragma once
#include <semaphore.h>

// A counting semaphore over an unnamed POSIX semaphore, created with a count of 0.
// Failures are logged and the program goes on.
class Semaphore
{
public:
    Semaphore();
    ~Semaphore();
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    // Adds one and wakes one waiter.
    void Signal();
    // Blocks until the count is positive, then takes one. Interruptions by signals are sat out.
    void WaitForSignal();

private:
    sem_t m_Semaphore;
};
