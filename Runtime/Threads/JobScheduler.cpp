#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Threads/ProcessorCount.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"
#include <algorithm>
#include <sched.h>

namespace
{
    const char* const kJobSchedulerFile = "Runtime/Threads/JobScheduler";
    // Job storage grows in steps this large and is kept for the group's next use.
    const int kJobStorageStep = 256;

    JobScheduler* g_JobScheduler = nullptr;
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
    group.pendingCount.store(1);
    // A worker that served the group's previous use may still be claiming there without the lock;
    // resetting under it would hand it jobs of this use that are not written yet.
    while (group.activeTakers > 0)
    {
        m_Lock.Release();
        // Such a worker is on its way to the lock, unless it lost its processor: give it one.
        sched_yield();
        m_Lock.Acquire();
    }
    group.nextJob.store(0);
    group.jobCount.store(0);
    size_t size = static_cast<size_t>(std::max(maxJobs, 0));
    group.jobs.reserve((size + kJobStorageStep - 1) / kJobStorageStep * kJobStorageStep);
    group.jobs.resize(size);
    m_Lock.Release();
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
    int index = group.jobCount.load();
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
        group.jobCount.store(index + 1);
        return true;
    }

    group.pendingCount.fetch_add(1);
    group.jobs[index] = JobInfo { function, userData, result };
    group.jobCount.store(index + 1);

    int unclaimed = index + 1 - group.nextJob.load();
    for (int i = 0; i < unclaimed && m_IdleCount.load() > 0; ++i)
    {
        if (m_IdleCount.fetch_sub(1) <= 0)
        {
            m_IdleCount.fetch_add(1);
            break;
        }
        m_WakeUp.Signal();
    }
    return true;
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

    if (group.pendingCount.fetch_sub(1) != 1)
    {
        m_GroupHint.store(groupIndex);
        int index;
        while (ClaimJob(group, index))
            RunJob(group, index);
        group.completion.WaitForSignal();
    }
    group.pendingCount.fetch_sub(1);
}

bool JobScheduler::ClaimJob(JobGroup& group, int& index)
{
    int next = group.nextJob.load();
    while (next < group.jobCount.load())
    {
        if (group.nextJob.compare_exchange_weak(next, next + 1))
        {
            index = next;
            return true;
        }
    }
    return false;
}

void JobScheduler::RunJob(JobGroup& group, int index)
{
    JobInfo job = group.jobs[index];
    void* value = job.function(job.userData);
    if (job.result)
    {
        std::atomic_thread_fence(std::memory_order_seq_cst);
        *job.result = value;
    }
    if (group.pendingCount.fetch_sub(1) == 1)
        group.completion.Signal();
}

bool JobScheduler::AnyJobUnclaimed() const
{
    for (int i = 0; i < kGroupCount; ++i)
        if (m_Groups[i].nextJob.load() < m_Groups[i].jobCount.load())
            return true;
    return false;
}

void* JobScheduler::WorkerLoop(void* scheduler)
{
    static_cast<JobScheduler*>(scheduler)->ServeJobs();
    return nullptr;
}

void JobScheduler::ServeJobs()
{
    int served = -1;
    while (!m_Quit.load())
    {
        int index;
        // Staying on the group everyone is working on costs one compare-and-swap per job.
        if (served != -1 && served == m_GroupHint.load() && ClaimJob(m_Groups[served], index))
        {
            RunJob(m_Groups[served], index);
            continue;
        }

        m_Lock.Acquire();
        if (served != -1)
            --m_Groups[served].activeTakers;
        served = -1;
        int hint = m_GroupHint.load();
        for (int i = 0; i < kGroupCount; ++i)
        {
            int candidate = (hint + i) % kGroupCount;
            if (ClaimJob(m_Groups[candidate], index))
            {
                served = candidate;
                ++m_Groups[candidate].activeTakers;
                m_GroupHint.store(candidate);
                break;
            }
        }
        m_Lock.Release();
        if (served != -1)
        {
            RunJob(m_Groups[served], index);
            continue;
        }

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
