#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Input/TimeManager.h"
#include <benchmark/benchmark.h>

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
            time->AdvanceTo(0.0);
            for (int i = 0; i < kCallCount; ++i)
                CallDelayed(&Count, target, 0.001F * float(i % 100), nullptr, 0.0F, nullptr, kDelayedCallAfterUpdate);
            time->AdvanceTo(1.0);
            state.ResumeTiming();
            calls->Update(kDelayedCallAfterUpdate);
        }
        benchmark::DoNotOptimize(s_Calls);
        state.counters["ns/call"] = benchmark::Counter(double(state.iterations()) * kCallCount,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        DestroyGameObject(target);
        Object::DestroyAndUnregister(calls);
        Object::DestroyAndUnregister(time);
    }
    BENCHMARK(BM_DueDelayedCallsInOnePass);
}
