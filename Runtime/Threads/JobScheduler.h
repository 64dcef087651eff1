#pragma once
#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"
#include <atomic>
#include <cstdint>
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

    // Unfinished work while the owner still holds its reservation: far above any job count, so no
    // finished job can bring the count to 0 before WaitForGroup takes the reservation back.
    static constexpr int64_t kReservation = int64_t(1) << 40;

    // What the owner writes per job, what claimers write and what finishers write each have a cache
    // line of their own, apart from what everyone only reads.
    struct alignas(64) JobGroup
    {
        // Written before the reservation is published, so a thread that sees the reservation sees its owner.
        std::atomic<ThreadID> owner {};
        std::vector<JobInfo, STLAllocator<JobInfo, kMemDynamicArray>> jobs;
        // -1 free; kReservation while the owner submits, less one per finished job; after
        // WaitForGroup dropped the reservation, the jobs not yet finished.
        alignas(64) std::atomic<int64_t> pendingCount { -1 };
        Semaphore completion;
        // Both words carry the group's use count in their high half, so a worker still claiming from
        // a previous use can neither match the index of this one nor take a job not written yet.
        alignas(64) std::atomic<uint64_t> published { 0 };
        alignas(64) std::atomic<uint64_t> nextJob { 0 };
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
    bool ClaimAnyJob(int& group, int& index);
    static void RunJob(const JobGroup& group, int index);
    void FinishJobs(JobGroup& group, int64_t count);
    bool AnyJobUnclaimed() const;
    bool AwaitJob() const;
    void WakeWorkers(const JobGroup& group);
    bool IsValidGroup(int group) const { return group >= 0 && group < kGroupCount; }
    bool IsOwnedByCaller(const JobGroup& group) const;

    std::unique_ptr<JobGroup[]> m_Groups;
    int m_WorkerCount;
    std::unique_ptr<Thread[]> m_Workers;
    // Written by BeginGroup, and by sleeping and waking workers.
    Lock m_Lock;
    Semaphore m_WakeUp;
    // Read by every worker looking for work, written seldom.
    alignas(64) std::atomic<bool> m_Quit;
    std::atomic<int> m_IdleCount;
    std::atomic<int> m_GroupHint;
};

// The global scheduler, from engine graphics start-up to player shutdown: workerCount workers, or by
// default one per processor but the submitting thread's.
void CreateJobScheduler(int workerCount = -1);
JobScheduler& GetJobScheduler();
void DestroyJobScheduler();
