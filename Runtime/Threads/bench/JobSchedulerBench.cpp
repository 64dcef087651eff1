/*
 * Times batches of empty jobs, so the figures show the cost of handing out and finishing work
 * rather than of the work itself, on the engine's scheduler, a plain mutex-guarded pool and
 * oneTBB. Each timed iteration submits a whole batch and waits for it to finish. The scheduler and
 * the pool then run one more batch outside the timing, whose jobs raise a shared atomic, and an
 * error is reported if the count differs from the jobs submitted.
 */
#include "Runtime/Threads/JobScheduler.h"
#include <atomic>
#include <benchmark/benchmark.h>
#include <oneapi/tbb/task_arena.h>
#include <oneapi/tbb/task_group.h>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
    void* EmptyJob(void* data)
    {
        benchmark::DoNotOptimize(data);
        return nullptr;
    }

    // After the timing, one batch that counts its jobs: each side must have run every job it took.
    void* CountingJob(void* data)
    {
        static_cast<std::atomic<int>*>(data)->fetch_add(1);
        return nullptr;
    }

    void CheckCount(benchmark::State& state, const std::atomic<int>& ran, int jobs)
    {
        if (ran.load() != jobs)
            state.SkipWithError("not every submitted job ran");
    }

    // The yardstick: a queue under one mutex, workers woken by a condition variable, and a
    // submitter that waits for its batch without helping.
    class PlainThreadPool
    {
    public:
        explicit PlainThreadPool(int threads)
        {
            for (int i = 0; i < threads; ++i)
                m_Threads.emplace_back([this] { Serve(); });
        }
        ~PlainThreadPool()
        {
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                // Set under the mutex, so a worker between testing its wait condition and falling
                // asleep cannot miss the wake-up that follows.
                m_Quit = true;
            }
            m_WorkReady.notify_all();
            for (std::thread& thread : m_Threads)
                thread.join();
        }

        void Submit(JobScheduler::JobFunction function, void* userData)
        {
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                m_Queue.push_back({ function, userData });
                ++m_Unfinished;
            }
            m_WorkReady.notify_one();
        }
        void WaitForAll()
        {
            std::unique_lock<std::mutex> lock(m_Mutex);
            m_AllDone.wait(lock, [this] { return m_Unfinished == 0; });
        }

    private:
        struct Job
        {
            JobScheduler::JobFunction function;
            void* userData;
        };

        void Serve()
        {
            std::unique_lock<std::mutex> lock(m_Mutex);
            for (;;)
            {
                m_WorkReady.wait(lock, [this] { return m_Quit || !m_Queue.empty(); });
                // Past the wait, an empty queue means m_Quit is set. Jobs still queued at shutdown
                // are therefore run before the workers leave.
                if (m_Queue.empty())
                    return;
                Job job = m_Queue.front();
                m_Queue.pop_front();
                // The job runs without the lock; otherwise the pool would run one job at a time
                // and Submit would block meanwhile.
                lock.unlock();
                job.function(job.userData);
                lock.lock();
                if (--m_Unfinished == 0)
                    m_AllDone.notify_all();
            }
        }

        std::mutex m_Mutex;
        std::condition_variable m_WorkReady;
        std::condition_variable m_AllDone;
        std::deque<Job> m_Queue;
        // Counts queued and running jobs alike, so WaitForAll cannot return while a job already
        // taken off the queue is still in progress.
        int m_Unfinished = 0;
        bool m_Quit = false;
        std::vector<std::thread> m_Threads;
    };

    // Arguments: worker threads, jobs per batch.
    void BM_JobSchedulerEmptyJobs(benchmark::State& state)
    {
        // Built before the timed loop, so starting the workers is not part of the figures.
        JobScheduler scheduler(static_cast<int>(state.range(0)));
        int jobs = static_cast<int>(state.range(1));
        for (auto _ : state)
        {
            int group = scheduler.BeginGroup(jobs);
            for (int i = 0; i < jobs; ++i)
                scheduler.SubmitJob(group, &EmptyJob, nullptr);
            scheduler.WaitForGroup(group);
        }
        // Gives a rate per job instead of per batch: 10 iterations of 64 jobs count as 640 items.
        state.SetItemsProcessed(state.iterations() * jobs);
        std::atomic<int> ran { 0 };
        const int group = scheduler.BeginGroup(jobs);
        for (int i = 0; i < jobs; ++i)
            scheduler.SubmitJob(group, &CountingJob, &ran);
        scheduler.WaitForGroup(group);
        CheckCount(state, ran, jobs);
    }

    void BM_PlainThreadPoolEmptyJobs(benchmark::State& state)
    {
        PlainThreadPool pool(static_cast<int>(state.range(0)));
        int jobs = static_cast<int>(state.range(1));
        for (auto _ : state)
        {
            for (int i = 0; i < jobs; ++i)
                pool.Submit(&EmptyJob, nullptr);
            pool.WaitForAll();
        }
        state.SetItemsProcessed(state.iterations() * jobs);
        std::atomic<int> ran { 0 };
        for (int i = 0; i < jobs; ++i)
            pool.Submit(&CountingJob, &ran);
        pool.WaitForAll();
        CheckCount(state, ran, jobs);
    }

    // What a user would reach for: oneTBB's task group, in an arena with a slot for every worker and
    // one for the submitting thread, which runs tasks while it waits as the engine's scheduler does.
    void BM_TbbTaskGroupEmptyJobs(benchmark::State& state)
    {
        tbb::task_arena arena(static_cast<int>(state.range(0)) + 1);
        int jobs = static_cast<int>(state.range(1));
        // The whole loop runs inside the arena, so the tasks are spawned and waited for under its
        // slot limit, not in the caller's default arena.
        arena.execute([&] {
            tbb::task_group group;
            for (auto _ : state)
            {
                for (int i = 0; i < jobs; ++i)
                    group.run([] { EmptyJob(nullptr); });
                group.wait();
            }
        });
        state.SetItemsProcessed(state.iterations() * jobs);
    }

    void Batches(benchmark::internal::Benchmark* benchmark)
    {
        for (int workers : { 1, 3 })
            for (int jobs : { 1, 64, 1024 })
                benchmark->Args({ workers, jobs });
        // Wall-clock time, because jobs run on other threads and the submitter may sleep while it
        // waits; its own CPU time would leave both out.
        benchmark->ArgNames({ "workers", "jobs" })->UseRealTime();
    }
}

BENCHMARK(BM_JobSchedulerEmptyJobs)->Apply(Batches);
BENCHMARK(BM_PlainThreadPoolEmptyJobs)->Apply(Batches);
BENCHMARK(BM_TbbTaskGroupEmptyJobs)->Apply(Batches);
