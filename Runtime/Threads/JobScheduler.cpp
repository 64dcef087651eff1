#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Threads/ProcessorCount.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"
#include <algorithm>
#include <chrono>
#include <sched.h>

namespace
{
    const char* const kJobSchedulerFile = "Runtime/Threads/JobScheduler";
    // Job storage grows in steps this large and is kept for the group's next use.
    const int kJobStorageStep = 256;

    // Sleeping and being woken costs a system call on both sides, more than most jobs take: a thread
    // about to sleep watches for a short while first whether it needs to.
    constexpr std::chrono::microseconds kSpinTime(100);
    // An owner watches only its own group's count, which only the last finisher needs; idle workers
    // watch the lines that owners write per job, and a job seen a few microseconds late costs less
    // than slowing every owner down.
    const int kOwnerPauses = 1;
    const int kWorkerPauses = 256;

    JobScheduler* g_JobScheduler = nullptr;

    uint64_t UseOf(uint64_t word) { return word >> 32; }
    int IndexOf(uint64_t word) { return static_cast<int>(word & 0xffffffffu); }

    inline void PauseProcessor()
    {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#elif defined(__aarch64__) || defined(__arm__)
        asm volatile("yield");
#endif
    }

    // True as soon as ready() is, false when kSpinTime passed or stop() became true first. Each look
    // may pull a cache line from the thread about to write it, so the looks thin out to one per
    // maxPauses pauses.
    template<typename Ready, typename Stop>
    bool SpinUntil(int maxPauses, Ready ready, Stop stop)
    {
        auto until = std::chrono::steady_clock::now() + kSpinTime;
        for (int pauses = 1; !stop(); pauses = std::min(pauses * 2, maxPauses))
        {
            if (ready())
                return true;
            for (int i = 0; i < pauses; ++i)
                PauseProcessor();
            // With more threads than processors the one that would bring the work may be waiting
            // for this one's processor.
            if (pauses == maxPauses)
                sched_yield();
            if (std::chrono::steady_clock::now() > until)
                return false;
        }
        return false;
    }
}

JobScheduler::JobScheduler(int workerCount)
    : m_Groups(new JobGroup[kGroupCount]), m_WorkerCount(std::clamp(workerCount, 0, kMaxWorkers)), m_Quit(false),
      m_IdleCount(0), m_GroupHint(0)
{
    if (m_WorkerCount == 0)
        return;
    m_Workers.reset(new Thread[m_WorkerCount]);
    for (int i = 0; i < m_WorkerCount; ++i)
    {
        m_Workers[i].SetName("ZiruzWorker");
        m_Workers[i].Run(&WorkerLoop, this, 0, -1);
    }
}

JobScheduler::~JobScheduler()
{
    if (m_WorkerCount == 0)
        return;
    m_Quit.store(true);
    // Each worker takes at most one wake-up after it could have seen the flag.
    for (int i = 0; i < m_WorkerCount; ++i)
        m_WakeUp.Signal();
    for (int i = 0; i < m_WorkerCount; ++i)
        m_Workers[i].WaitForExit(true);
}

int JobScheduler::WorkerCountForProcessors(int processorCount)
{
    return std::clamp(processorCount - 1, 0, kMaxWorkers);
}

bool JobScheduler::IsOwnedByCaller(const JobGroup& group) const
{
    return group.pendingCount.load() >= 1 && Thread::IsCurrentThread(group.owner.load());
}

int JobScheduler::BeginGroup(int maxJobs)
{
    m_Lock.Acquire();
    int index = -1;
    for (int i = 0; i < kGroupCount && index == -1; ++i)
        if (m_Groups[i].pendingCount.load() == -1)
            index = i;
    if (index == -1)
    {
        m_Lock.Release();
        ErrorStringAt("JobScheduler: too many job groups", kJobSchedulerFile, 255);
        return -1;
    }

    JobGroup& group = m_Groups[index];
    group.owner.store(Thread::CurrentThreadID());
    group.pendingCount.store(kReservation);
    m_Lock.Release();

    // No worker reads the storage before a claim succeeds, and none can succeed before the new use
    // publishes a job.
    size_t size = static_cast<size_t>(std::max(maxJobs, 0));
    group.jobs.reserve((size + kJobStorageStep - 1) / kJobStorageStep * kJobStorageStep);
    group.jobs.resize(size);
    uint64_t use = UseOf(group.published.load()) + 1;
    group.published.store(use << 32);
    group.nextJob.store(use << 32);
    return index;
}

bool JobScheduler::SubmitJob(int groupIndex, JobFunction function, void* userData, void** result)
{
    if (!IsValidGroup(groupIndex))
    {
        ErrorStringAt("Invalid job group ID", kJobSchedulerFile, 206);
        return false;
    }
    JobGroup& group = m_Groups[groupIndex];
    if (!IsOwnedByCaller(group))
    {
        ErrorStringAt(FormatString("JobScheduler: job group %d is not reserved by this thread", groupIndex),
                      kJobSchedulerFile, 206);
        return false;
    }
    uint64_t published = group.published.load(std::memory_order_relaxed);
    int index = IndexOf(published);
    if (index >= static_cast<int>(group.jobs.size()))
    {
        ErrorStringAt(FormatString("JobScheduler: too many jobs in group %d (at most %d)", groupIndex,
                                   static_cast<int>(group.jobs.size())),
                      kJobSchedulerFile, 206);
        return false;
    }

    if (m_WorkerCount == 0)
    {
        void* value = function(userData);
        if (result)
            *result = value;
        group.published.store(published + 1);
        return true;
    }

    group.jobs[index] = JobInfo { function, userData, result };
    // A plain store: the owner need not wait for the line while workers read it. A worker that
    // falls asleep meanwhile is woken by a later submission or by WaitForGroup.
    group.published.store(published + 1, std::memory_order_release);
    if (m_IdleCount.load(std::memory_order_relaxed) > 0)
        WakeWorkers(group);
    return true;
}

void JobScheduler::WakeWorkers(const JobGroup& group)
{
    int unclaimed = IndexOf(group.published.load()) - IndexOf(group.nextJob.load());
    for (int i = 0; i < unclaimed && m_IdleCount.load() > 0; ++i)
    {
        if (m_IdleCount.fetch_sub(1) <= 0)
        {
            m_IdleCount.fetch_add(1);
            break;
        }
        m_WakeUp.Signal();
    }
}

void JobScheduler::WaitForGroup(int groupIndex)
{
    if (!IsValidGroup(groupIndex))
    {
        ErrorStringAt("Invalid job group ID", kJobSchedulerFile, 270);
        return;
    }
    JobGroup& group = m_Groups[groupIndex];
    // Already waited for: the group is free, or it is someone else's by now.
    if (group.pendingCount.load() < 1)
        return;
    if (!IsOwnedByCaller(group))
    {
        ErrorStringAt(FormatString("JobScheduler: job group %d is not reserved by this thread", groupIndex),
                      kJobSchedulerFile, 270);
        return;
    }

    int64_t submitted = IndexOf(group.published.load(std::memory_order_relaxed));
    int64_t ranHere = 0;
    if (m_WorkerCount > 0)
    {
        if (m_GroupHint.load(std::memory_order_relaxed) != groupIndex)
            m_GroupHint.store(groupIndex);
        // Pairs with a sleeping worker's last look: either it sees the jobs or this sees it idle.
        std::atomic_thread_fence(std::memory_order_seq_cst);
        if (m_IdleCount.load() > 0)
            WakeWorkers(group);
        int index;
        while (ClaimJob(group, index))
        {
            RunJob(group, index);
            ++ranHere;
        }
    }
    else
        ranHere = submitted;

    // What this thread ran and its reservation go back in one step; the workers' jobs may still run.
    int64_t returned = kReservation - submitted + ranHere;
    if (group.pendingCount.fetch_sub(returned) != returned)
    {
        // The last job's runner signals in any case; waiting for its count first saves the sleep.
        SpinUntil(
            kOwnerPauses, [&] { return group.pendingCount.load(std::memory_order_acquire) == 0; },
            [] { return false; });
        group.completion.WaitForSignal();
    }
    group.pendingCount.store(-1);
}

bool JobScheduler::ClaimJob(JobGroup& group, int& index)
{
    uint64_t next = group.nextJob.load();
    for (;;)
    {
        uint64_t published = group.published.load();
        // Another use of the group has begun since the index was read, or is being set up.
        if (UseOf(published) != UseOf(next) || IndexOf(next) >= IndexOf(published))
            return false;
        if (group.nextJob.compare_exchange_weak(next, next + 1))
        {
            index = IndexOf(next);
            return true;
        }
    }
}

bool JobScheduler::ClaimAnyJob(int& groupIndex, int& index)
{
    int hint = m_GroupHint.load(std::memory_order_relaxed);
    for (int i = 0; i < kGroupCount; ++i)
    {
        int candidate = (hint + i) % kGroupCount;
        if (ClaimJob(m_Groups[candidate], index))
        {
            if (candidate != hint)
                m_GroupHint.store(candidate);
            groupIndex = candidate;
            return true;
        }
    }
    return false;
}

void JobScheduler::RunJob(const JobGroup& group, int index)
{
    JobInfo job = group.jobs[index];
    void* value = job.function(job.userData);
    if (job.result)
        *job.result = value;
}

void JobScheduler::FinishJobs(JobGroup& group, int64_t count)
{
    if (count > 0 && group.pendingCount.fetch_sub(count) == count)
        group.completion.Signal();
}

bool JobScheduler::AnyJobUnclaimed() const
{
    for (int i = 0; i < kGroupCount; ++i)
    {
        uint64_t next = m_Groups[i].nextJob.load();
        uint64_t published = m_Groups[i].published.load();
        if (UseOf(next) == UseOf(published) && IndexOf(next) < IndexOf(published))
            return true;
    }
    return false;
}

bool JobScheduler::AwaitJob() const
{
    return SpinUntil(
        kWorkerPauses, [this] { return AnyJobUnclaimed(); }, [this] { return m_Quit.load(std::memory_order_relaxed); });
}

void* JobScheduler::WorkerLoop(void* scheduler)
{
    static_cast<JobScheduler*>(scheduler)->ServeJobs();
    return nullptr;
}

void JobScheduler::ServeJobs()
{
    // Jobs run back to back in one group are counted off together when the run ends.
    int served = -1;
    int64_t ranThere = 0;
    while (!m_Quit.load())
    {
        int groupIndex, index;
        if (ClaimAnyJob(groupIndex, index))
        {
            if (groupIndex != served)
            {
                if (served != -1)
                    FinishJobs(m_Groups[served], ranThere);
                served = groupIndex;
                ranThere = 0;
            }
            RunJob(m_Groups[groupIndex], index);
            ++ranThere;
            continue;
        }
        if (served != -1)
            FinishJobs(m_Groups[served], ranThere);
        served = -1;
        ranThere = 0;

        if (AwaitJob())
            continue;
        m_IdleCount.fetch_add(1);
        // A job submitted after the search above found no idle worker to wake; look once more
        // now that this one counts as idle, and take the idle mark back if there is work.
        if (AnyJobUnclaimed())
        {
            int idle = m_IdleCount.load();
            while (idle > 0 && !m_IdleCount.compare_exchange_weak(idle, idle - 1))
            {
            }
            if (idle > 0)
                continue;
        }
        m_WakeUp.WaitForSignal();
    }
}

void CreateJobScheduler(int workerCount)
{
    if (!g_JobScheduler)
        g_JobScheduler = new JobScheduler(
            workerCount >= 0 ? workerCount : JobScheduler::WorkerCountForProcessors(QueryProcessorCount()));
}

JobScheduler& GetJobScheduler() { return *g_JobScheduler; }

void DestroyJobScheduler()
{
    delete g_JobScheduler;
    g_JobScheduler = nullptr;
}
