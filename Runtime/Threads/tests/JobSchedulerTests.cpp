/*
 * Checks the job scheduler through its public calls: reserve a group with BeginGroup, submit jobs
 * to it from the same thread, then call WaitForGroup, which finishes the jobs and frees the index.
 * The parameterised tests repeat with 0, 1 and 3 workers, so they may rely only on what holds both
 * when jobs run inside SubmitJob and when workers run them. The later tests build their own
 * scheduler and use gates and atomic flags to fix which thread is busy at a given moment. Refusals
 * are checked by return value and by the captured log entry.
 */
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Threads/ProcessorCount.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <atomic>
#include <sched.h>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace
{
    struct Cell
    {
        int input = 0;
        int output = 0;
    };

    // Returns the address of the output rather than its value, so a test can check the stored
    // result pointer separately from the data the job wrote.
    void* TripleCell(void* data)
    {
        Cell& cell = *static_cast<Cell*>(data);
        cell.output = cell.input * 3;
        return &cell.output;
    }

    void* CountCall(void* data)
    {
        static_cast<std::atomic<int>*>(data)->fetch_add(1);
        return nullptr;
    }

    // Passes the thread's ID back as the job's result. The conversion relies on pthread_t being an
    // integer type, as it is on Linux.
    void* ReturnCallingThread(void*) { return reinterpret_cast<void*>(static_cast<uintptr_t>(pthread_self())); }

    // Holds a worker inside a job for as long as a test needs. The test first polls entered, which
    // proves the job has started, and later signals open to let it finish.
    struct Gate
    {
        Semaphore open;
        std::atomic<bool> entered { false };
    };

    void* WaitAtGate(void* data)
    {
        Gate& gate = *static_cast<Gate*>(data);
        gate.entered.store(true);
        gate.open.WaitForSignal();
        return nullptr;
    }

    // Looks for one error entry that matches in text, file and line together. The line matters
    // because SubmitJob and WaitForGroup report some refusals with the same text: 206 marks the
    // submit, 270 the wait.
    bool HasEntry(const LogCapture& log, const std::string& message, int line)
    {
        for (const LogCapture::Entry& e : log.Entries())
            if (e.message.find(message) != std::string::npos && e.file == "Runtime/Threads/JobScheduler" &&
                e.line == line && e.mode == kLogError)
                return true;
        return false;
    }

    class JobSchedulerWorkers : public testing::TestWithParam<int>
    {
    protected:
        // GoogleTest builds a new fixture for each test, so each starts with all groups free and
        // can expect index 0 first.
        JobScheduler m_Scheduler { GetParam() };
    };
}

TEST_P(JobSchedulerWorkers, ResultsAreVisibleAfterWaitForGroup)
{
    const int kJobs = 1024;
    std::vector<Cell> cells(kJobs);
    std::vector<void*> results(kJobs);
    for (int round = 0; round < 20; ++round)
    {
        int group = m_Scheduler.BeginGroup(kJobs);
        ASSERT_NE(-1, group);
        for (int i = 0; i < kJobs; ++i)
        {
            // Inputs shift with the round, so a value left from the round before is caught: job 5
            // must give 15 in round 0 and 18 in round 1.
            cells[i] = Cell { i + round, 0 };
            // Cleared because the expected pointer is the same in every round; an old one would
            // otherwise pass for a new result. It also covers job 0 of round 0, whose output of 0
            // equals the cleared cell.
            results[i] = nullptr;
            ASSERT_TRUE(m_Scheduler.SubmitJob(group, &TripleCell, &cells[i], &results[i]));
        }
        m_Scheduler.WaitForGroup(group);
        for (int i = 0; i < kJobs; ++i)
        {
            ASSERT_EQ((i + round) * 3, cells[i].output) << "round " << round << " job " << i;
            ASSERT_EQ(&cells[i].output, results[i]) << "round " << round << " job " << i;
        }
    }
}

TEST_P(JobSchedulerWorkers, OwnersOnSeveralThreadsShareTheGroups)
{
    // As many owners as groups, each holding at most one at a time, so BeginGroup has no reason to
    // refuse. A further owner could rightly get -1.
    const int kOwners = JobScheduler::kGroupCount;
    const int kRounds = 100;
    const int kJobs = 64;
    std::atomic<int> failures { 0 };
    std::vector<std::thread> owners;
    for (int o = 0; o < kOwners; ++o)
        owners.emplace_back([&] {
            for (int round = 0; round < kRounds; ++round)
            {
                // Lives on the owner's stack and the jobs write to it, so WaitForGroup must come
                // before the end of the round.
                std::atomic<int> calls { 0 };
                int group = m_Scheduler.BeginGroup(kJobs);
                if (group == -1)
                {
                    failures.fetch_add(1);
                    continue;
                }
                for (int i = 0; i < kJobs; ++i)
                    m_Scheduler.SubmitJob(group, &CountCall, &calls);
                m_Scheduler.WaitForGroup(group);
                if (calls.load() != kJobs)
                    failures.fetch_add(1);
            }
        });
    for (std::thread& owner : owners)
        owner.join();
    EXPECT_EQ(0, failures.load());
}

TEST_P(JobSchedulerWorkers, WaitForGroupWithoutJobsFreesIt)
{
    LogCapture log;
    int groups[JobScheduler::kGroupCount];
    for (int& group : groups)
        group = m_Scheduler.BeginGroup(8);
    EXPECT_EQ(0, groups[0]);
    EXPECT_EQ(3, groups[3]);
    m_Scheduler.WaitForGroup(groups[2]);
    // Index 2 is the only free one, so it must be handed out again. The loop below then frees all
    // the groups, this one included.
    EXPECT_EQ(2, m_Scheduler.BeginGroup(8));
    for (int group : groups)
        m_Scheduler.WaitForGroup(group);
    EXPECT_EQ(0u, log.Count());
}

TEST_P(JobSchedulerWorkers, FifthGroupIsRefused)
{
    LogCapture log;
    for (int i = 0; i < JobScheduler::kGroupCount; ++i)
        ASSERT_EQ(i, m_Scheduler.BeginGroup(1));
    EXPECT_EQ(-1, m_Scheduler.BeginGroup(1));
    EXPECT_TRUE(HasEntry(log, "JobScheduler: too many job groups", 255));
    // Frees an index in the middle, which shows that a refusal does not last and that the freed
    // index itself is reused.
    m_Scheduler.WaitForGroup(1);
    EXPECT_EQ(1, m_Scheduler.BeginGroup(1));
    for (int i = 0; i < JobScheduler::kGroupCount; ++i)
        m_Scheduler.WaitForGroup(i);
}

TEST_P(JobSchedulerWorkers, InvalidGroupIndexIsRefused)
{
    LogCapture log;
    std::atomic<int> calls { 0 };
    // The first index past the end and the first below the range; -1 is also what a refused
    // BeginGroup returns, so passing it on unchecked is covered too.
    for (int group : { JobScheduler::kGroupCount, -1 })
    {
        log.Clear();
        EXPECT_FALSE(m_Scheduler.SubmitJob(group, &CountCall, &calls));
        EXPECT_TRUE(HasEntry(log, "Invalid job group ID", 206)) << group;
        m_Scheduler.WaitForGroup(group);
        EXPECT_TRUE(HasEntry(log, "Invalid job group ID", 270)) << group;
    }
    EXPECT_EQ(0, calls.load());
}

TEST_P(JobSchedulerWorkers, JobsPastTheGroupMaximumAreRefused)
{
    LogCapture log;
    std::atomic<int> calls { 0 };
    int group = m_Scheduler.BeginGroup(2);
    EXPECT_TRUE(m_Scheduler.SubmitJob(group, &CountCall, &calls));
    EXPECT_TRUE(m_Scheduler.SubmitJob(group, &CountCall, &calls));
    EXPECT_EQ(0u, log.Count());
    EXPECT_FALSE(m_Scheduler.SubmitJob(group, &CountCall, &calls));
    EXPECT_TRUE(HasEntry(log, "JobScheduler: too many jobs in group 0 (at most 2)", 206));
    m_Scheduler.WaitForGroup(group);
    // The refused third job must not have run, not even with 0 workers, where an accepted job runs
    // inside SubmitJob.
    EXPECT_EQ(2, calls.load());

    // A group asked for no jobs takes none.
    log.Clear();
    group = m_Scheduler.BeginGroup(0);
    EXPECT_FALSE(m_Scheduler.SubmitJob(group, &CountCall, &calls));
    EXPECT_EQ(1u, log.Count());
    m_Scheduler.WaitForGroup(group);
    EXPECT_EQ(2, calls.load());
}

TEST_P(JobSchedulerWorkers, SecondWaitForGroupReturnsAtOnce)
{
    LogCapture log;
    std::atomic<int> calls { 0 };
    int group = m_Scheduler.BeginGroup(4);
    for (int i = 0; i < 4; ++i)
        m_Scheduler.SubmitJob(group, &CountCall, &calls);
    m_Scheduler.WaitForGroup(group);
    // The group is already free here, so waiting again is silent. Waiting on a group that another
    // thread has reserved is logged instead.
    m_Scheduler.WaitForGroup(group);
    EXPECT_EQ(4, calls.load());
    EXPECT_EQ(0u, log.Count());
    // The group is free exactly once.
    EXPECT_EQ(group, m_Scheduler.BeginGroup(1));
    // The next index, not the same one again: the second wait must not have freed the group a
    // second time.
    EXPECT_EQ(group + 1, m_Scheduler.BeginGroup(1));
    m_Scheduler.WaitForGroup(group);
    m_Scheduler.WaitForGroup(group + 1);
}

TEST_P(JobSchedulerWorkers, OnlyTheReservingThreadSubmitsToAGroup)
{
    LogCapture log;
    std::atomic<int> calls { 0 };
    int group = m_Scheduler.BeginGroup(4);
    // Starts as true, so only the call's own answer can make the check below pass. Joining the
    // thread first makes reading it race-free.
    bool accepted = true;
    std::thread([&] { accepted = m_Scheduler.SubmitJob(group, &CountCall, &calls); }).join();
    EXPECT_FALSE(accepted);
    EXPECT_TRUE(HasEntry(log, "JobScheduler: job group 0 is not reserved by this thread", 206));
    m_Scheduler.WaitForGroup(group);
    // Free again: nobody's.
    log.Clear();
    // Having reserved the group earlier is not enough: the wait ended this thread's claim to it.
    EXPECT_FALSE(m_Scheduler.SubmitJob(group, &CountCall, &calls));
    EXPECT_TRUE(HasEntry(log, "JobScheduler: job group 0 is not reserved by this thread", 206));
    EXPECT_EQ(0, calls.load());
}

INSTANTIATE_TEST_SUITE_P(WorkerCounts, JobSchedulerWorkers, testing::Values(0, 1, 3),
                         [](const testing::TestParamInfo<int>& info) {
                             // Readable endings for the test names, such as 3Workers; GoogleTest
                             // accepts only letters, digits and underscores here.
                             return std::to_string(info.param) + "Workers";
                         });

TEST(JobScheduler, WithoutWorkersJobsRunAtOnceOnTheCaller)
{
    JobScheduler scheduler(0);
    EXPECT_EQ(0, scheduler.GetWorkerCount());
    int group = scheduler.BeginGroup(1);
    void* result = nullptr;
    ASSERT_TRUE(scheduler.SubmitJob(group, &ReturnCallingThread, nullptr, &result));
    // Checked before WaitForGroup, so the job must already have run inside SubmitJob.
    EXPECT_EQ(static_cast<uintptr_t>(pthread_self()), reinterpret_cast<uintptr_t>(result));
    scheduler.WaitForGroup(group);
}

TEST(JobScheduler, WorkersRunJobsUnderTheirName)
{
    JobScheduler scheduler(1);
    struct Probe
    {
        // Linux limits thread names to 16 bytes with the terminator, so this holds any of them.
        char name[16] = {};
        std::atomic<bool> done { false };
    } probe;
    // Captures nothing, as a lambda must to convert to a plain function pointer; the probe comes
    // in through the data argument.
    auto readName = [](void* data) -> void* {
        Probe& p = *static_cast<Probe*>(data);
        pthread_getname_np(pthread_self(), p.name, sizeof(p.name));
        p.done.store(true);
        return nullptr;
    };
    int group = scheduler.BeginGroup(1);
    ASSERT_TRUE(scheduler.SubmitJob(group, readName, &probe));
    // Not waiting yet, so only a worker can run it.
    while (!probe.done.load())
        Thread::Sleep(0.001);
    scheduler.WaitForGroup(group);
    EXPECT_STREQ("ZiruzWorker", probe.name);
}

TEST(JobScheduler, WorkersAsleepAfterAQuietSpellWakeForNewJobs)
{
    const int kWorkers = 3;
    JobScheduler scheduler(kWorkers);
    struct Meeting
    {
        std::atomic<int> arrived { 0 };
    };
    // Each job stays until every worker holds one: only then have all of them woken.
    auto meet = [](void* data) -> void* {
        Meeting& meeting = *static_cast<Meeting*>(data);
        meeting.arrived.fetch_add(1);
        // Gives up after 10000 sleeps of a millisecond, about ten seconds or more, so a worker
        // that never wakes fails the test instead of hanging it.
        for (int i = 0; i < 10000 && meeting.arrived.load() < kWorkers; ++i)
            Thread::Sleep(0.001);
        return nullptr;
    };
    for (int round = 0; round < 3; ++round)
    {
        // Far past the time a worker watches for work before it sleeps.
        Thread::Sleep(0.02);
        // A new count for each round. It outlives the jobs that point to it because WaitForGroup
        // ends the round.
        Meeting meeting;
        int group = scheduler.BeginGroup(kWorkers);
        for (int i = 0; i < kWorkers; ++i)
            ASSERT_TRUE(scheduler.SubmitJob(group, meet, &meeting));
        // Not waiting yet, so the owner takes none of them.
        for (int i = 0; i < 10000 && meeting.arrived.load() < kWorkers; ++i)
            Thread::Sleep(0.001);
        // Read before WaitForGroup, in which this thread could run a leftover job itself and so
        // hide a worker that stayed asleep.
        EXPECT_EQ(kWorkers, meeting.arrived.load()) << "round " << round;
        scheduler.WaitForGroup(group);
    }
}

TEST(JobScheduler, OwnerFinishesItsGroupWhileTheWorkersAreBusy)
{
    JobScheduler scheduler(1);
    Gate gate;
    int blocked = scheduler.BeginGroup(1);
    scheduler.SubmitJob(blocked, &WaitAtGate, &gate);
    // Only once the job is inside the gate is it certain that the sole worker cannot take jobs of
    // the next group.
    while (!gate.entered.load())
        Thread::Sleep(0.001);

    const int kJobs = 16;
    void* results[kJobs] = {};
    int group = scheduler.BeginGroup(kJobs);
    for (int i = 0; i < kJobs; ++i)
        scheduler.SubmitJob(group, &ReturnCallingThread, nullptr, &results[i]);
    scheduler.WaitForGroup(group);
    // With the only worker held at the gate, all 16 jobs must have run on this thread during its
    // wait.
    for (void* result : results)
        EXPECT_EQ(static_cast<uintptr_t>(pthread_self()), reinterpret_cast<uintptr_t>(result));

    // Opened only after the check, and before the wait on the blocked group, which could not end
    // while the gate is shut.
    gate.open.Signal();
    scheduler.WaitForGroup(blocked);
}

TEST(JobScheduler, StaleWaitLeavesAGroupReservedSinceAlone)
{
    LogCapture log;
    JobScheduler scheduler(1);
    std::thread first([&] {
        int group = scheduler.BeginGroup(1);
        scheduler.WaitForGroup(group);
    });
    first.join();

    // The same index, now reserved by this thread, with a job still running on the worker.
    Gate gate;
    int group = scheduler.BeginGroup(2);
    // The late wait below names index 0 outright, so the test means something only if this group
    // got that index.
    ASSERT_EQ(0, group);
    scheduler.SubmitJob(group, &WaitAtGate, &gate);
    while (!gate.entered.load())
        Thread::Sleep(0.001);

    // The gate is still shut, so this join also shows that the refused wait returns without
    // waiting for the running job.
    std::thread([&] { scheduler.WaitForGroup(0); }).join();
    EXPECT_TRUE(HasEntry(log, "JobScheduler: job group 0 is not reserved by this thread", 270));

    std::atomic<int> calls { 0 };
    // The second of the two places is still usable, so the foreign wait neither freed nor closed
    // the group.
    EXPECT_TRUE(scheduler.SubmitJob(group, &CountCall, &calls));
    gate.open.Signal();
    scheduler.WaitForGroup(group);
    EXPECT_EQ(1, calls.load());
    EXPECT_EQ(0, scheduler.BeginGroup(1));
    EXPECT_EQ(1, scheduler.BeginGroup(1));
    scheduler.WaitForGroup(0);
    scheduler.WaitForGroup(1);
}

TEST(JobScheduler, WorkerCountLeavesOneProcessorToTheCaller)
{
    struct Case
    {
        int processors, workers;
    };
    // One processor is left for the caller and the result is kept within 0 to 128: 8 gives 7, 129
    // gives 128, 1000 would give 999 and is cut to 128, and 0 would give -1 and is raised to 0.
    const Case cases[] = { { 1, 0 }, { 2, 1 }, { 8, 7 }, { 129, 128 }, { 1000, 128 }, { 0, 0 } };
    for (const Case& c : cases)
        EXPECT_EQ(c.workers, JobScheduler::WorkerCountForProcessors(c.processors)) << c.processors;
    // The constructor applies the same limits to a count passed in directly, at both ends.
    EXPECT_EQ(JobScheduler::kMaxWorkers, JobScheduler(1000).GetWorkerCount());
    EXPECT_EQ(0, JobScheduler(-3).GetWorkerCount());
}

TEST(JobScheduler, ProcessorCountIsWhatTheThreadMayRunOn)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(0, sched_getaffinity(0, sizeof(allowed), &allowed));
    std::vector<int> processors;
    // Takes the first two processors this thread may use, whatever their numbers. Where only one
    // is allowed, the loop below runs just once.
    for (int cpu = 0; cpu < CPU_SETSIZE && processors.size() < 2; ++cpu)
        if (CPU_ISSET(cpu, &allowed))
            processors.push_back(cpu);
    // A thread of its own narrows, so the test's other threads keep every processor.
    for (size_t taken = 1; taken <= processors.size(); ++taken)
    {
        // Stays 0 if narrowing fails. QueryProcessorCount returns at least 1, so the failure
        // cannot be mistaken for a correct count.
        int counted = 0;
        std::thread([&] {
            cpu_set_t narrowed;
            CPU_ZERO(&narrowed);
            for (size_t i = 0; i < taken; ++i)
                CPU_SET(processors[i], &narrowed);
            // An ID of 0 means the calling thread, so the setting ends with this short-lived
            // thread.
            if (sched_setaffinity(0, sizeof(narrowed), &narrowed) == 0)
                counted = QueryProcessorCount();
        }).join();
        EXPECT_EQ(int(taken), counted);
    }
}

TEST(JobScheduler, GlobalSchedulerHasOneWorkerPerSpareProcessor)
{
    EXPECT_GE(QueryProcessorCount(), 1);
    CreateJobScheduler();
    JobScheduler& scheduler = GetJobScheduler();
    EXPECT_EQ(JobScheduler::WorkerCountForProcessors(QueryProcessorCount()), scheduler.GetWorkerCount());
    std::atomic<int> calls { 0 };
    int group = scheduler.BeginGroup(3);
    for (int i = 0; i < 3; ++i)
        scheduler.SubmitJob(group, &CountCall, &calls);
    // Must come before DestroyJobScheduler, and before the count is read, since workers may still
    // be running the jobs.
    scheduler.WaitForGroup(group);
    EXPECT_EQ(3, calls.load());
    DestroyJobScheduler();
}
