// The kit's engine in the running player on one 256 x 256 level of box colliders, a quarter of the
// cells blocked: the grid scan against the same physics queries in a plain loop, and saving and
// loading the scanned grid with its nodes against the same entries through ZipArchive and Newtonsoft
// directly, and 1,000 requested paths searched on 1, 2 and 4 search threads against one thread. Game
// time is simulated at 50 frames a second; every figure is real time.
#include "Runtime/TestSupport/PlayerBench/ManagedBench.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "ManagedBenchHost.h"
#include <chrono>

namespace
{
    constexpr int kSize = 256;
    constexpr double kBlocked = 0.25;
    constexpr int kSeed = 1234;
    constexpr int kPairs = 1000;

    using Clock = std::chrono::steady_clock;

    void LayTheGrid();

    bench::ManagedSide s_Side("EngineBenchManaged.dll", "Morvask.Bench.EngineBench:",
                              { .clock = bench::GameClock::Simulated, .afterStart = LayTheGrid });

    // The grid is laid, and settled for a frame, before any measurement.
    void LayTheGrid()
    {
        int size = kSize, seed = kSeed;
        double blocked = kBlocked;
        void* args[] = { &size, &blocked, &seed };
        s_Side.Call("Lay(int,double,int)", args);
        bench::RunSimulatedFrame();
    }

    int64_t CallLong(const char* method, int passes)
    {
        void* args[] = { &passes };
        return *static_cast<int64_t*>(mono_object_unbox(s_Side.Call(method, args)));
    }

    int CallInt(const char* method) { return *static_cast<int*>(mono_object_unbox(s_Side.Call(method))); }

    // The nanoseconds a timing method reports, as seconds.
    double Seconds(const char* method)
    {
        return static_cast<double>(*static_cast<int64_t*>(mono_object_unbox(s_Side.Call(method)))) * 1e-9;
    }

    int64_t LastCount() { return *static_cast<int64_t*>(mono_object_unbox(s_Side.Call("LastCount()"))); }

    // A new engine with its threads, awake and started, once the old one is gone.
    void StartEngine(int threads)
    {
        s_Side.Call("StopEngine()");
        bench::RunSimulatedFrame();
        void* args[] = { &threads };
        s_Side.Call("StartEngine(int)", args);
        bench::RunSimulatedFrame();
    }

    // The scan over 65,536 cells is slow enough that one run of each side is the figure; the engine
    // and its scanned grid then serve the storage runs, whose save the search engines load.
    void KitScan(benchmark::State& state)
    {
        StartEngine(0);
        for (auto _ : state)
            state.SetIterationTime(Seconds("Scan()"));
        state.counters["walkable"] = CallInt("WalkableCells()");
    }

    void PlainScan(benchmark::State& state)
    {
        s_Side.Image();
        for (auto _ : state)
            state.SetIterationTime(Seconds("PlainScan()"));
        state.counters["free"] = static_cast<double>(LastCount());
    }

    // `timed` after one run of `save`, so that a load reads the last save of its own side.
    void Store(benchmark::State& state, const char* save, const char* timed)
    {
        CallLong(save, 1);
        for (auto _ : state)
            state.SetIterationTime(static_cast<double>(CallLong(timed, 1)) * 1e-9);
        state.counters["count"] = static_cast<double>(LastCount());
    }

    // The same pairs through engines with `threads` search threads, each loading the last save of the
    // kit's own storage runs instead of scanning; every thread count must find the same total cost.
    void Search(benchmark::State& state, int threads)
    {
        static int64_t s_Cost = -1;
        StartEngine(threads);
        s_Side.Call("LoadStored()");
        bench::RunSimulatedFrame();
        static bool s_Chosen = [] {
            int count = kPairs, seed = kSeed;
            void* args[] = { &count, &seed };
            s_Side.Call("ChoosePairs(int,int)", args);
            return true;
        }();
        (void)s_Chosen;
        double seconds = 0.0;
        for (auto _ : state)
        {
            double run = Seconds("SearchPairs()");
            seconds += run;
            state.SetIterationTime(run);
            state.PauseTiming();
            for (int frame = 0; frame < 3; frame++)
                bench::RunSimulatedFrame();
            state.ResumeTiming();
        }
        const int64_t cost = *static_cast<int64_t*>(mono_object_unbox(s_Side.Call("SearchedCost()")));
        if (cost < 0)
            bench::Fail("a benchmark path failed");
        if (s_Cost >= 0 && cost != s_Cost)
            bench::Fail("the thread counts found paths of different costs");
        s_Cost = cost;
        state.counters["paths_per_s"] = static_cast<double>(kPairs) * static_cast<double>(state.iterations()) / seconds;
        state.counters["cost"] = static_cast<double>(cost);
    }
}

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("GridScan/plain/mono", PlainScan)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("GridScan/kit/mono", KitScan)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("GridSave/plain/mono", Store, "PlainSave(int)", "PlainSave(int)")
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("GridSave/kit/mono", Store, "Save(int)", "Save(int)")
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("GridLoad/plain/mono", Store, "PlainSave(int)", "PlainLoad(int)")
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("GridLoad/kit/mono", Store, "Save(int)", "Load(int)")
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    for (int threads : { 1, 2, 4 })
    {
        benchmark::RegisterBenchmark(("GridSearch/threads:" + std::to_string(threads)).c_str(), Search, threads)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    bench::RatioReporter reporter(
        "the kit over its references, real time for the same work",
        { { "GridScan/kit/mono/iterations:1/manual_time", "GridScan/plain/mono/iterations:1/manual_time", 1.0, true },
          { "GridSave/kit/mono/manual_time", "GridSave/plain/mono/manual_time", 1.0, true },
          { "GridLoad/kit/mono/manual_time", "GridLoad/plain/mono/manual_time", 1.0, true },
          { "GridSearch/threads:2/manual_time", "GridSearch/threads:1/manual_time", 1.0, true },
          { "GridSearch/threads:4/manual_time", "GridSearch/threads:1/manual_time", 1.0, true } });
    return bench::Run(argc, argv, reporter);
}
