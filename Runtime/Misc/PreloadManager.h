#pragma once
#include "Runtime/Misc/AsyncOperation.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

// Performs queued operations one at a time, highest priority first, on one loading thread, and
// hands what they read to the main thread in steps bounded by a budget that follows the thread's
// priority. An operation that needs main-thread work after its reading waits on the loading thread
// until the main thread has done it. Entry points are main thread unless marked.
class PreloadManager
{
public:
    PreloadManager();
    ~PreloadManager();
    PreloadManager(const PreloadManager&) = delete;
    PreloadManager& operator=(const PreloadManager&) = delete;

    // Any thread. Takes a reference of its own; the caller keeps its reference.
    void AddToQueue(PreloadManagerOperation* operation);
    // The player loop's entry: one step, or everything when an operation must complete this frame.
    void UpdatePreloading();
    void UpdatePreloadingSingleStep();
    void WaitForAllAsyncOperationsToComplete();
    // True also while the loading thread waits in its main-thread handshake.
    bool IsLoadingOrQueued();
    // Keeps the loading thread from starting or finishing an operation. Inside an operation's
    // main-thread step the loading thread is parked already, so there it only counts.
    void LockPreloading();
    void UnlockPreloading();
    void SetThreadPriority(int priority) { m_Thread.SetPriority(priority); }
    int GetThreadPriority() const { return m_Thread.GetPriority(); }
    // Joins the thread after its current operation; what is still queued is released unrun.
    void Stop();

    // Seconds of integration per step for a thread priority.
    static float IntegrationBudget(int priority);

private:
    // One main-thread step; only the player's steps may start the loading thread.
    void Step(bool mayStartThread);
    static void* LoadingThreadEntry(void* self);
    void RunLoadingLoop();
    // Loading thread: the highest-priority queued operation, earliest among equals; null when none.
    PreloadManagerOperation* TakeNextOperation();
    void DeliverFinishedOperations();
    // Wakes whichever thread waits for the queue or for the loading thread's progress.
    void NotifyProgress();

    Thread m_Thread;
    std::atomic<bool> m_QuitRequested;
    Semaphore m_IntegrationDone;
    Mutex m_QueueMutex;
    Mutex m_PerformMutex;
    std::vector<PreloadManagerOperation*> m_Queue;
    std::vector<PreloadManagerOperation*> m_Finished;
    PreloadManagerOperation* m_Processing;
    std::atomic<PreloadManagerOperation*> m_Integrating;
    // The idle loading thread and the waiting main thread sleep on this rather than for fixed times,
    // so a queued operation starts and a finished one is seen at once; the counter says what changed.
    std::mutex m_ProgressMutex;
    std::condition_variable m_Progress;
    uint64_t m_ProgressCount = 0;
    bool m_InMainThreadStep = false;
    int m_LocksInMainThreadStep = 0;
};

// Made on first use, without a thread.
PreloadManager& GetPreloadManager();
PreloadManager* GetPreloadManagerPtr();
void StopPreloadManager();
void ReleasePreloadManager();
