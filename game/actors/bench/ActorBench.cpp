// The actors in the running player on the test stage, each against what a user would write
// instead: 50 fighters (30 dummies and 20 other players' warriors walking as the server's moves
// tell them) against 50 plain objects with colliders of which 20 move their transforms along the
// same paths, in ms a frame with nothing drawn and no sound played; and one area hit query among 50
// actors against the overlap query alone, in µs.
#include "Runtime/TestSupport/PlayerBench/ManagedBench.h"
#include "Runtime/Misc/Player.h"
#include <benchmark/benchmark.h>
#include <mono/metadata/object.h>
#include <chrono>

namespace
{
    bench::ManagedSide s_Side("ActorBenchManaged.dll",
                              "Morvask.Actors.Bench.ActorBench:", { .clock = bench::GameClock::Simulated });

    // With replay, the server's move orders arrive every 0.5 s, as its move notices do.
    void Frames(int count, bool replay)
    {
        for (int i = 0; i < count; i++)
        {
            if (replay && i % 25 == 0)
                s_Side.Call("ReplayMoves()");
            bench::RunSimulatedFrame();
        }
    }

    void Prepare()
    {
        static const bool prepared = [] {
            s_Side.Call("LoadStage()");
            Frames(3, false);
            s_Side.Call("Prepare()");
            return true;
        }();
        (void)prepared;
    }

    // The milliseconds a frame of one side takes, after the side has settled.
    double FrameMilliseconds(const char* build, bool replay, int frames)
    {
        s_Side.Call(build);
        Frames(50, replay);
        const auto start = std::chrono::steady_clock::now();
        Frames(frames, replay);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        s_Side.Call("Clear()");
        Frames(2, false);
        return ms / frames;
    }

    void BM_FiftyFighters(benchmark::State& state)
    {
        Prepare();
        double mine = 0, theirs = 0, engine = 0;
        for (auto _ : state)
        {
            theirs += FrameMilliseconds("BuildMovers()", false, 200);
            engine += FrameMilliseconds("BuildFiguresOnly()", false, 200);
            const double ms = FrameMilliseconds("BuildFighters()", true, 200);
            mine += ms;
            state.SetIterationTime(ms * 1e-3);
        }
        // The figures' own animation is engine work on both; the scripts are what is left.
        const double n = double(state.iterations());
        state.counters["ms/frame ours"] = mine / n;
        state.counters["ms/frame figures alone"] = engine / n;
        state.counters["ms/frame reference"] = theirs / n;
        state.counters["ratio"] = mine / theirs;
        state.counters["script ratio"] = (mine - engine) / theirs;
    }
    BENCHMARK(BM_FiftyFighters)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

    void BM_HitQuery(benchmark::State& state)
    {
        Prepare();
        s_Side.Call("BuildHitQuery()");
        Frames(5, false);
        const int count = 2000;
        double mine = 0, theirs = 0;
        for (auto _ : state)
        {
            theirs += s_Side.Nanoseconds("OverlapSphere(int)", count);
            const double ns = s_Side.Nanoseconds("HitQuery(int)", count);
            mine += ns;
            state.SetIterationTime(ns * 1e-9);
        }
        const double calls = double(state.iterations()) * count;
        state.counters["us ours"] = mine / calls / 1e3;
        state.counters["us reference"] = theirs / calls / 1e3;
        state.counters["ratio"] = mine / theirs;
        s_Side.Call("Clear()");
    }
    BENCHMARK(BM_HitQuery)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
}
