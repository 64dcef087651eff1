/*
 * Runs a loading thread that takes queued operations one by one, and the main-thread steps that
 * finish them. An operation moves from m_Queue to m_Processing, through Perform, and, if it needs
 * the main thread, through m_Integrating; it ends in m_Finished, from where the main thread
 * resumes its coroutine and drops the queue's reference. The queue mutex guards the lists and
 * m_Processing, while the perform mutex is held for a whole operation, handshake included. The
 * main thread must keep stepping while an operation is in its handshake, or the loading thread
 * stays parked.
 */
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace
{
    const size_t kLoadingThreadStackSize = 0x80000;
    const std::chrono::milliseconds kIdleSleep(100);
    const std::chrono::milliseconds kWaitForIntegrationSleep(20);
    const double kLockPreloadingSleep = 0.004;
    const double kStopSleep = 0.01;

    PreloadManager* s_PreloadManager = nullptr;
}

PreloadManager::PreloadManager() : m_QuitRequested(false), m_Processing(nullptr), m_Integrating(nullptr)
{
    m_Thread.SetName("ZiruzPreload");
    m_Thread.SetPriority(Thread::kNormalPriority);
}

PreloadManager::~PreloadManager() { Stop(); }

// Step passes this to the persistent manager as its time limit: 0.010 is 10 ms per step at normal
// priority. A priority not listed gets the below-normal 4 ms.
float PreloadManager::IntegrationBudget(int priority)
{
    switch (priority)
    {
    case Thread::kLowPriority: return 0.002f;
    case Thread::kBelowNormalPriority: return 0.004f;
    case Thread::kNormalPriority: return 0.010f;
    case Thread::kHighPriority: return 0.050f;
    default: return 0.004f;
    }
}

void PreloadManager::AddToQueue(PreloadManagerOperation* operation)
{
    operation->Retain();
    {
        // The queue lock ends before NotifyProgress takes the progress mutex. The idle loading
        // thread locks them the other way round, progress first and queue inside its wait
        // predicate, so nesting them here could deadlock.
        Mutex::AutoLock lock(m_QueueMutex);
        m_Queue.push_back(operation);
    }
    NotifyProgress();
}

void PreloadManager::NotifyProgress()
{
    {
        // The count changes under the mutex so that a waiter cannot miss it between testing its
        // condition and falling asleep.
        std::lock_guard<std::mutex> lock(m_ProgressMutex);
        ++m_ProgressCount;
    }
    m_Progress.notify_all();
}

void PreloadManager::UpdatePreloading()
{
    bool mustComplete = false;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        for (PreloadManagerOperation* operation : m_Queue)
            mustComplete = mustComplete || operation->MustCompleteNextFrame();
        // The operation being performed has left the queue, so it is asked separately.
        if (m_Processing != nullptr)
            mustComplete = mustComplete || m_Processing->MustCompleteNextFrame();
    }
    if (mustComplete)
        WaitForAllAsyncOperationsToComplete();
    else
        UpdatePreloadingSingleStep();
}

void PreloadManager::UpdatePreloadingSingleStep() { Step(true); }

void PreloadManager::Step(bool mayStartThread)
{
    bool hasWork;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        hasWork = !m_Queue.empty();
    }
    if (mayStartThread && !m_Thread.IsRunning() && hasWork)
    {
        // A thread left over from a stop is joined before the new one starts.
        m_Thread.WaitForExit(false);
        // Cleared so that the manager can load again after a Stop; the new thread would otherwise
        // leave its loop at once.
        m_QuitRequested = false;
        // Each start sets this priority anew, so the integration budget is 4 ms until
        // SetThreadPriority changes it.
        m_Thread.SetPriority(Thread::kBelowNormalPriority);
        m_Thread.Run(&LoadingThreadEntry, this, kLoadingThreadStackSize);
    }

    if (PersistentManager* persistentManager = GetPersistentManagerPtr())
        persistentManager->IntegrateThreadedObjects(IntegrationBudget(m_Thread.GetPriority()));

    // The exchange empties the slot, so an operation is integrated once. Acquire pairs with the
    // loading thread's release store and makes everything Perform wrote visible here.
    if (PreloadManagerOperation* integrating = m_Integrating.exchange(nullptr, std::memory_order_acq_rel))
    {
        // While this is set, LockPreloading only counts, since the loading thread holds the
        // perform mutex until the signal below.
        m_InMainThreadStep = true;
        integrating->IntegrateMainThread();
        m_InMainThreadStep = false;
        // Done now: filed here, so this step's delivery resumes its waiters, however late the
        // loading thread wakes from the signal (the perform mutex still shows it busy).
        {
            Mutex::AutoLock lock(m_QueueMutex);
            m_Finished.push_back(integrating);
            m_Processing = nullptr;
        }
        m_IntegrationDone.Signal();
    }
    DeliverFinishedOperations();
}

void PreloadManager::DeliverFinishedOperations()
{
    std::vector<PreloadManagerOperation*> finished;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        // Swapped out so that coroutines run without the queue lock; one of them may queue a
        // further operation.
        finished.swap(m_Finished);
    }
    for (PreloadManagerOperation* operation : finished)
    {
        operation->InvokeCoroutine();
        // Gives back the reference AddToQueue took; the operation may be destroyed here.
        operation->Release();
    }
}

void PreloadManager::WaitForAllAsyncOperationsToComplete()
{
    while (IsLoadingOrQueued())
    {
        uint64_t seen;
        {
            std::lock_guard<std::mutex> lock(m_ProgressMutex);
            // Read before the step: a notification that arrives during the step makes the count
            // differ from seen, and the wait below returns at once.
            seen = m_ProgressCount;
        }
        UpdatePreloadingSingleStep();
        PersistentManager* persistentManager = GetPersistentManagerPtr();
        // With objects still to integrate the loop steps again without sleeping; the loading
        // thread may be waiting for them.
        if (persistentManager == nullptr || !persistentManager->HasPendingIntegration())
        {
            std::unique_lock<std::mutex> lock(m_ProgressMutex);
            m_Progress.wait_for(lock, kWaitForIntegrationSleep, [&] { return m_ProgressCount != seen; });
        }
    }
    // The last operation filed itself after the final check above.
    DeliverFinishedOperations();
}

bool PreloadManager::IsLoadingOrQueued()
{
    // Covers the stretch after Step has cleared m_Processing while the loading thread has yet to
    // leave its handshake.
    if (m_PerformMutex.IsLocked())
        return true;
    Mutex::AutoLock lock(m_QueueMutex);
    return m_Processing != nullptr || !m_Queue.empty();
}

void PreloadManager::LockPreloading()
{
    // Waiting for the mutex there would wait for the step that waits for us.
    if (m_InMainThreadStep)
    {
        ++m_LocksInMainThreadStep;
        return;
    }
    // The loading thread releases the mutex only after its handshake, which needs these steps.
    while (!m_PerformMutex.TryLock())
    {
        UpdatePreloadingSingleStep();
        Thread::Sleep(kLockPreloadingSleep);
    }
}

void PreloadManager::UnlockPreloading()
{
    // Goes by the count, not by m_InMainThreadStep, so a lock taken inside the step and released
    // after it still leaves the perform mutex alone.
    if (m_LocksInMainThreadStep > 0)
        --m_LocksInMainThreadStep;
    else
        m_PerformMutex.Unlock();
}

void PreloadManager::Stop()
{
    // Set before the notification, so the idle thread finds it when its predicate runs again.
    m_QuitRequested = true;
    NotifyProgress();
    // The steps only serve the thread's last operation: one that found the thread gone between the
    // check and the step must not start it again, with the quit request cleared.
    while (m_Thread.IsRunning())
    {
        Step(false);
        Thread::Sleep(kStopSleep);
    }
    m_Thread.WaitForExit(false);
    DeliverFinishedOperations();
    Mutex::AutoLock lock(m_QueueMutex);
    for (PreloadManagerOperation* operation : m_Queue)
    {
        // These never ran, so their coroutines are cleaned up rather than resumed.
        operation->CleanupCoroutine();
        operation->Release();
    }
    m_Queue.clear();
}

void* PreloadManager::LoadingThreadEntry(void* self)
{
    static_cast<PreloadManager*>(self)->RunLoadingLoop();
    return nullptr;
}

PreloadManagerOperation* PreloadManager::TakeNextOperation()
{
    Mutex::AutoLock lock(m_QueueMutex);
    if (m_Queue.empty())
        return nullptr;
    auto best = m_Queue.begin();
    // Strictly greater keeps the earlier of two equals: with priorities 0, 2, 2 the second entry
    // is taken.
    for (auto i = m_Queue.begin() + 1; i != m_Queue.end(); ++i)
        if ((*i)->GetPriority() > (*best)->GetPriority())
            best = i;
    // Set under the same lock as the removal, so IsLoadingOrQueued never sees the operation in
    // neither place.
    m_Processing = *best;
    m_Queue.erase(best);
    return m_Processing;
}

void PreloadManager::RunLoadingLoop()
{
    while (!m_QuitRequested)
    {
        PreloadManagerOperation* operation = TakeNextOperation();
        if (operation == nullptr)
        {
            std::unique_lock<std::mutex> lock(m_ProgressMutex);
            m_Progress.wait_for(lock, kIdleSleep, [this] {
                if (m_QuitRequested)
                    return true;
                Mutex::AutoLock queueLock(m_QueueMutex);
                return !m_Queue.empty();
            });
            continue;
        }
        m_PerformMutex.Lock();
        operation->Perform();
        // An operation the main thread finishes is filed there; once it is, it may already be gone.
        const bool integrated = operation->HasIntegrateMainThread();
        if (integrated)
        {
            m_Integrating.store(operation, std::memory_order_release);
            NotifyProgress();
            // Parks with the perform mutex held until Step has run the main-thread part.
            m_IntegrationDone.WaitForSignal();
        }
        {
            Mutex::AutoLock lock(m_QueueMutex);
            if (!integrated)
                m_Finished.push_back(operation);
            m_Processing = nullptr;
        }
        m_PerformMutex.Unlock();
        NotifyProgress();
    }
}

PreloadManager& GetPreloadManager()
{
    if (s_PreloadManager == nullptr)
        s_PreloadManager = new PreloadManager();
    return *s_PreloadManager;
}

PreloadManager* GetPreloadManagerPtr() { return s_PreloadManager; }

void StopPreloadManager()
{
    if (s_PreloadManager != nullptr)
        s_PreloadManager->Stop();
}

void ReleasePreloadManager()
{
    // Deleting runs Stop through the destructor. With the pointer cleared, a later
    // GetPreloadManager makes a new manager.
    delete s_PreloadManager;
    s_PreloadManager = nullptr;
}
