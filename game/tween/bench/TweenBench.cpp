// The tween engine in the running player: frames of 1,000 travel tweens against 1,000 behaviours
// that each move their own transform, launches of a travel against adding an empty behaviour, and
// the curves called through a tween's curve function against five of their formulas written out in
// a loop. Game time is simulated at 50 frames a second, so the frame-rate limit never waits.
#include "Runtime/TestSupport/PlayerBench/ManagedBench.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include <benchmark/benchmark.h>
#include <mono/metadata/object.h>
#include <chrono>
#include <cstdio>

namespace
{
    const int kObjects = 1000;
    const int kFrames = 300;
    const int kLaunches = 10000;
    const int kEvaluations = 10000000;

    bench::ManagedSide s_Side("TweenBenchManaged.dll",
                              "Morvask.Tween.Bench.TweenBench:", { .clock = bench::GameClock::Simulated });

    typedef std::chrono::steady_clock Clock;

    void Populate(const char* method)
    {
        int count = kObjects;
        void* args[] = { &count };
        s_Side.Call(method, args);
        bench::RunSimulatedFrame();
    }

    void ClearScene()
    {
        s_Side.Call("Clear()");
        bench::RunSimulatedFrame();
    }

    double SecondsOfFrames()
    {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < kFrames; ++i)
            bench::RunSimulatedFrame();
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    // Both sides in each iteration, so the ratio compares frames of the same run.
    void BM_FramesOfTravels(benchmark::State& state)
    {
        double tweens = 0, movers = 0;
        for (auto _ : state)
        {
            Populate("AddMovers(int)");
            movers += SecondsOfFrames();
            ClearScene();
            Populate("AddTravels(int)");
            const double seconds = SecondsOfFrames();
            tweens += seconds;
            state.SetIterationTime(seconds);
            ClearScene();
        }
        const double frames = double(state.iterations()) * kFrames;
        state.counters["tween ms/frame"] = tweens * 1e3 / frames;
        state.counters["behaviour ms/frame"] = movers * 1e3 / frames;
        state.counters["ratio"] = tweens / movers;
    }
    BENCHMARK(BM_FramesOfTravels)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

    void BM_LaunchTravel(benchmark::State& state)
    {
        double launches = 0, adds = 0;
        for (auto _ : state)
        {
            adds += s_Side.Nanoseconds("AddEmpties(int)", kLaunches);
            ClearScene();
            const double ns = s_Side.Nanoseconds("LaunchTravels(int)", kLaunches);
            launches += ns;
            state.SetIterationTime(ns * 1e-9);
            ClearScene();
        }
        const double count = double(state.iterations()) * kLaunches;
        state.counters["launch us"] = launches * 1e-3 / count;
        state.counters["AddComponent us"] = adds * 1e-3 / count;
        state.counters["ratio"] = launches / adds;
    }
    BENCHMARK(BM_LaunchTravel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

    void BM_Curve(benchmark::State& state)
    {
        int curve = int(state.range(0));
        void* args[] = { &curve };
        const bool direct = *static_cast<MonoBoolean*>(mono_object_unbox(s_Side.Call("HasDirectCall(int)", args)));
        double through = 0, called = 0;
        for (auto _ : state)
        {
            const double ns = s_Side.Nanoseconds("CurveCalls(int,int)", kEvaluations, &curve);
            through += ns;
            state.SetIterationTime(ns * 1e-9);
            if (direct)
                called += s_Side.Nanoseconds("DirectCalls(int,int)", kEvaluations, &curve);
        }
        const double count = double(state.iterations()) * kEvaluations;
        state.counters["curveFn ns"] = through / count;
        if (direct)
        {
            state.counters["direct ns"] = called / count;
            state.counters["ratio"] = through / called;
        }
    }
    BENCHMARK(BM_Curve)->DenseRange(0, 31)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
}
