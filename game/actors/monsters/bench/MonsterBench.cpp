// The monsters in the running player on the actors' test stage with a wall across it and a grid
// graph scanned from it: 100 monsters chasing the warrior in device combat against 100 figures
// going to and fro with the stage's plain movers over as long a way, in ms a frame with nothing drawn; and the mob manager's
// target assignment and path scheduling among those monsters, in µs a round.
#include "Runtime/TestSupport/PlayerBench/ManagedBench.h"
#include "Runtime/Misc/Player.h"
#include <benchmark/benchmark.h>
#include <mono/metadata/object.h>
#include <chrono>
#include <string>

namespace
{
    bench::ManagedSide s_Side("MonsterBenchManaged.dll",
                              "Morvask.Monsters.Bench.MonsterBench:", { .clock = bench::GameClock::Simulated });

    void Frames(int count)
    {
        for (int i = 0; i < count; i++)
            bench::RunSimulatedFrame();
    }

    void Prepare()
    {
        static const bool prepared = [] {
            s_Side.Call("LoadStage()");
            Frames(3);
            s_Side.Call("Prepare()");
            Frames(2);
            return true;
        }();
        (void)prepared;
    }

    int Moving() { return *static_cast<int*>(mono_object_unbox(s_Side.Call("Moving()"))); }

    // The milliseconds a frame of one side takes after it has settled, and how many of its figures
    // moved, so a broken side never passes for a fast one.
    double FrameMilliseconds(const char* build, int frames, int& moving)
    {
        s_Side.Call(build);
        Frames(60);
        moving = Moving();
        const auto start = std::chrono::steady_clock::now();
        Frames(frames);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        s_Side.Call("Clear()");
        Frames(2);
        return ms / frames;
    }

    void BM_HundredMonstersChasing(benchmark::State& state)
    {
        Prepare();
        double mine = 0, theirs = 0;
        for (auto _ : state)
        {
            int walking = 0, chasing = 0;
            const double reference = FrameMilliseconds("BuildWalkers()", 150, walking);
            const double ms = FrameMilliseconds("BuildMonsters()", 150, chasing);
            if (walking != 100 || chasing != 100)
            {
                state.SkipWithError(("moving figures: " + std::to_string(walking) + " walkers, " +
                                     std::to_string(chasing) + " monsters of 100")
                                        .c_str());
                return;
            }
            theirs += reference;
            mine += ms;
            state.SetIterationTime(ms * 1e-3);
        }
        const double n = double(state.iterations());
        state.counters["ms/frame ours"] = mine / n;
        state.counters["ms/frame reference"] = theirs / n;
        state.counters["ratio"] = mine / theirs;
    }
    BENCHMARK(BM_HundredMonstersChasing)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

    void BM_MobScheduling(benchmark::State& state)
    {
        Prepare();
        s_Side.Call("BuildMonsters()");
        Frames(30);
        int rounds = 2000;
        void* args[] = { &rounds };
        double total = 0;
        for (auto _ : state)
        {
            const double ns = double(*static_cast<int64_t*>(mono_object_unbox(s_Side.Call("Scheduling(int)", args))));
            total += ns;
            state.SetIterationTime(ns * 1e-9);
        }
        state.counters["us/round"] = total / (double(state.iterations()) * rounds) / 1e3;
        s_Side.Call("Clear()");
    }
    BENCHMARK(BM_MobScheduling)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
}
