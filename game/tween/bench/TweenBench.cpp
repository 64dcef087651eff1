// The tween engine in the running player: frames of 1,000 travel tweens against 1,000 behaviours
// that each move their own transform, launches of a travel against adding an empty behaviour, and
// the curves called through a tween's curve function against five of their formulas written out in
// a loop. Game time is simulated at 50 frames a second, so the frame-rate limit never waits.
#include "Runtime/TestSupport/PlayerBench/PlayerBench.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include <benchmark/benchmark.h>
#include <mono/metadata/object.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
    const int kObjects = 1000;
    const int kFrames = 300;
    const int kLaunches = 10000;
    const int kEvaluations = 10000000;

    typedef std::chrono::steady_clock Clock;

    MonoImage* BenchImage()
    {
        static MonoImage* image = [] {
            MonoImage* opened = bench::StartPlayerWithAssembly(ZIRUZ_BENCH_APP, ZIRUZ_MANAGED_DIR,
                                                               "TweenBenchManaged.dll", bench::GameClock::Simulated);
            std::atexit([] { PlayerShutdown(true, true); });
            return opened;
        }();
        return image;
    }

    MonoObject* Call(const char* method, void** args = nullptr)
    {
        return bench::CallStatic(BenchImage(), std::string("Morvask.Tween.Bench.TweenBench:") + method, args);
    }

    double Nanoseconds(const char* method, int a, int b)
    {
        void* args[] = { &a, &b };
        return double(*static_cast<int64_t*>(mono_object_unbox(Call(method, args))));
    }

    double Nanoseconds(const char* method, int count)
    {
        void* args[] = { &count };
        return double(*static_cast<int64_t*>(mono_object_unbox(Call(method, args))));
    }

    void Populate(const char* method)
    {
        int count = kObjects;
        void* args[] = { &count };
        Call(method, args);
        bench::RunSimulatedFrame();
    }

    void ClearScene()
    {
        Call("Clear()");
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
            adds += Nanoseconds("AddEmpties(int)", kLaunches);
            ClearScene();
            const double ns = Nanoseconds("LaunchTravels(int)", kLaunches);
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
        const int curve = int(state.range(0));
        void* args[] = { const_cast<int*>(&curve) };
        const bool direct = *static_cast<MonoBoolean*>(mono_object_unbox(Call("HasDirectCall(int)", args)));
        double through = 0, called = 0;
        for (auto _ : state)
        {
            const double ns = Nanoseconds("CurveCalls(int,int)", curve, kEvaluations);
            through += ns;
            state.SetIterationTime(ns * 1e-9);
            if (direct)
                called += Nanoseconds("DirectCalls(int,int)", curve, kEvaluations);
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
