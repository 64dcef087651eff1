#pragma once
#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"
#include <atomic>
#include <memory>
#include <vector>

// Spreads independent jobs over worker threads. A user reserves a group with BeginGroup, submits at
// most as many jobs as it asked for, and calls WaitForGroup, which helps run the group's jobs and
// returns when all are done; results written to result slots are visible after it. A group belongs
// to the thread that reserved it: only that thread submits to it and waits for it.
class JobScheduler
{
public:
    typedef void* (*JobFunction)(void* userData);

    static constexpr int kGroupCount = 4;
    static constexpr int kMaxWorkers = 128;

    // With no workers every job runs at once on the submitting thread.
    explicit JobScheduler(int workerCount);
    ~JobScheduler();
    JobScheduler(const JobScheduler&) = delete;
    JobScheduler& operator=(const JobScheduler&) = delete;

    // The index of a group reserved for the caller, or -1 (logged) when all are taken.
    int BeginGroup(int maxJobs);
    // False (logged) for an invalid group index, a group the caller has not reserved, or a job
    // past the group's maximum.
    bool SubmitJob(int group, JobFunction function, void* userData, void** result = nullptr);
    // Frees the group; a group already waited for is left alone.
    void WaitForGroup(int group);

    int GetWorkerCount() const { return m_WorkerCount; }
    // One processor is left to the thread that submits.
    static int WorkerCountForProcessors(int processorCount);

private:
    struct JobInfo
    {
        JobFunction function;
        void* userData;
        void** result;
    };

    struct JobGroup
    {
        // -1 free; otherwise 1 for the owner's reservation plus one per unfinished job.
        std::atomic<int> pendingCount { -1 };
        // Workers that may still claim here without the lock; changed under the lock.
        int activeTakers = 0;
        std::atomic<int> nextJob { 0 };
        std::atomic<int> jobCount { 0 };
        std::vector<JobInfo, STLAllocator<JobInfo, kMemDynamicArray>> jobs;
        Semaphore completion;
        // Written before the reservation is published, so a thread that sees the reservation sees its owner.
        std::atomic<ThreadID> owner {};
    };

    // A benaphore: uncontended it costs one atomic operation.
    class Lock
    {
    public:
        void Acquire()
        {
            if (m_Count.fetch_add(1) + 1 != 1)
                m_Waiters.WaitForSignal();
        }
        void Release()
        {
            if (m_Count.fetch_sub(1) - 1 != 0)
                m_Waiters.Signal();
        }

    private:
        std::atomic<int> m_Count { 0 };
        Semaphore m_Waiters;
    };

    static void* WorkerLoop(void* scheduler);
    void ServeJobs();
    bool ClaimJob(JobGroup& group, int& index);
    void RunJob(JobGroup& group, int index);
    bool AnyJobUnclaimed() const;
    bool IsValidGroup(int group) const { return group >= 0 && group < kGroupCount; }
    bool IsOwnedByCaller(const JobGroup& group) const;

    std::unique_ptr<JobGroup[]> m_Groups;
    int m_WorkerCount;
    std::unique_ptr<Thread[]> m_Workers;
    std::atomic<bool> m_Quit;
    Lock m_Lock;
    Semaphore m_WakeUp;
    std::atomic<int> m_IdleCount;
    std::atomic<int> m_GroupHint;
};

// The global scheduler, from engine graphics start-up to player shutdown: workerCount workers, or by
// default one per processor but the submitting thread's.
void CreateJobScheduler(int workerCount = -1);
JobScheduler& GetJobScheduler();
void DestroyJobScheduler();
