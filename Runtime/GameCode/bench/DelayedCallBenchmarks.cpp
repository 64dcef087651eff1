/*
 * Measures the delayed call manager with 10,000 pending calls: running them all in one pass, and
 * cancelling them object by object. Both benchmarks install a time manager and a call manager of
 * their own in the manager context and destroy them after the loop. The first pauses the
 * benchmark's timer while it schedules; the second reads a steady clock itself, so cancelling can
 * be reported alone and set against scheduling.
 */
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Input/TimeManager.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace
{
    const int kCallCount = 10000;
    int s_Calls = 0;

    void Count(Object*, void*) { ++s_Calls; }

    // One pass over 10,000 calls that are all due; scheduling them is not timed.
    void BM_DueDelayedCallsInOnePass(benchmark::State& state)
    {
        StartObjectModelOnce();
        TimeManager* time = ProduceTyped<TimeManager>();
        DelayedCallManager* calls = ProduceTyped<DelayedCallManager>();
        SetManagerInContext(ManagerContext::kTimeManager, time);
        SetManagerInContext(ManagerContext::kDelayedCallManager, calls);
        GameObject* target = NewGameObject("target");
        for (auto _ : state)
        {
            state.PauseTiming();
            // The clock goes back to zero so that every iteration schedules from the same start.
            // The delays run from 0 to 0.099 s, and the later step to 1.0 makes them all due.
            time->AdvanceTo(0.0);
            for (int i = 0; i < kCallCount; ++i)
                CallDelayed(&Count, target, 0.001F * float(i % 100), nullptr, 0.0F, nullptr, kDelayedCallAfterUpdate);
            time->AdvanceTo(1.0);
            state.ResumeTiming();
            calls->Update(kDelayedCallAfterUpdate);
        }
        benchmark::DoNotOptimize(s_Calls);
        // An inverted rate is the elapsed time divided by the calls run: 10 iterations that take
        // 0.01 s give 0.01 / 100,000 = 1e-7 s, or 100 ns, for a call.
        state.counters["ns/call"] = benchmark::Counter(double(state.iterations()) * kCallCount,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        DestroyGameObject(target);
        Object::DestroyAndUnregister(calls);
        Object::DestroyAndUnregister(time);
    }
    BENCHMARK(BM_DueDelayedCallsInOnePass);

    // What a script cancelling its own pending call pays (a stopped coroutine, a cancelled Invoke, a
    // destroyed object) among 10,000 objects with one pending call each, against scheduling those
    // calls in the same iteration; the ratio stays the same at any count.
    void BM_CancelEachObjectsCall(benchmark::State& state)
    {
        typedef std::chrono::steady_clock Clock;
        StartObjectModelOnce();
        TimeManager* time = ProduceTyped<TimeManager>();
        DelayedCallManager* calls = ProduceTyped<DelayedCallManager>();
        SetManagerInContext(ManagerContext::kTimeManager, time);
        SetManagerInContext(ManagerContext::kDelayedCallManager, calls);
        std::vector<GameObject*> targets;
        for (int i = 0; i < kCallCount; ++i)
            targets.push_back(NewGameObject("target"));
        double scheduleSeconds = 0.0;
        double cancelSeconds = 0.0;
        for (auto _ : state)
        {
            const Clock::time_point start = Clock::now();
            for (int i = 0; i < kCallCount; ++i)
                CallDelayed(&Count, targets[i], 0.001F * float(i % 100), nullptr, 0.0F, nullptr,
                            kDelayedCallAfterUpdate);
            const Clock::time_point scheduled = Clock::now();
            // No pass runs and the time stands still, so each target still has exactly its one
            // pending call here, and the next iteration starts with none left over.
            for (GameObject* target : targets)
                calls->CancelCallDelayed(target->GetInstanceID(), &Count);
            const Clock::time_point cancelled = Clock::now();
            scheduleSeconds += std::chrono::duration<double>(scheduled - start).count();
            cancelSeconds += std::chrono::duration<double>(cancelled - scheduled).count();
            // Only the cancelling counts as the iteration's time, which the benchmark library
            // accepts because of UseManualTime at the registration.
            state.SetIterationTime(std::chrono::duration<double>(cancelled - scheduled).count());
        }
        const double count = double(state.iterations()) * kCallCount;
        state.counters["ns_per_cancel"] = cancelSeconds / count * 1e9;
        state.counters["ns_per_schedule"] = scheduleSeconds / count * 1e9;
        state.counters["cancel_to_schedule_ratio"] = cancelSeconds / scheduleSeconds;
        for (GameObject* target : targets)
            DestroyGameObject(target);
        Object::DestroyAndUnregister(calls);
        Object::DestroyAndUnregister(time);
    }
    BENCHMARK(BM_CancelEachObjectsCall)->UseManualTime();
}
