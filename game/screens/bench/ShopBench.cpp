// Opening the shop in the running player over a headless OpenGL ES 2.0 device of 320 x 240: the
// first tab's 200 product rows built by the shop screen (catalogue, order, a row and its view each)
// up to the end of the frame that draws them, for a character with 300 bag entries, against a
// plain loop making the same rows' game objects and drawing that frame; and a label's set-up in the
// fresh process against the same after the shop has run.
#include "Runtime/TestSupport/PlayerBench/ManagedBench.h"
#include "Runtime/Misc/Player.h"
#include <benchmark/benchmark.h>
#include <mono/metadata/object.h>
#include <chrono>

namespace
{
    const int kWidth = 320, kHeight = 240;

    bench::ManagedSide s_Side("ShopBenchManaged.dll", "Morvask.Screens.Bench.ShopBench:",
                              { .clock = bench::GameClock::Simulated,
                                .width = kWidth,
                                .height = kHeight,
                                .afterStart = [] { s_Side.Call("SetUp()"); } });

    void RunFrame()
    {
        bench::s_SimulatedNow += 0.02;
        PlayerLoop();
    }

    // Milliseconds from the call to the end of the frame after it; the rows it made are counted
    // before they are cleared.
    double Opening(const char* method, double& rows)
    {
        const auto start = std::chrono::steady_clock::now();
        s_Side.Call(method);
        RunFrame();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        rows = double(*static_cast<int*>(mono_object_unbox(s_Side.Call("ShownRows()"))));
        s_Side.Call("Clear()");
        RunFrame();
        return ms;
    }

    // A label's set-up in a fresh process, then after each opening of the shop: the shop's objects
    // and managers in the process must not slow the next screen's texts.
    void BM_LabelSetUpAfterTheShop(benchmark::State& state)
    {
        s_Side.Image();
        const int count = 500;
        // The first labels compile the code they run.
        s_Side.Nanoseconds("SetUpLabels(int)", 50);
        RunFrame();
        const double fresh = s_Side.Nanoseconds("SetUpLabels(int)", count);
        RunFrame();
        double after = 0, none = 0;
        for (auto _ : state)
        {
            Opening("OpenShop()", none);
            const double ns = s_Side.Nanoseconds("SetUpLabels(int)", count);
            RunFrame();
            after += ns;
            state.SetIterationTime(ns * 1e-9);
        }
        const double n = double(state.iterations());
        state.counters["fresh us"] = fresh * 1e-3 / count;
        state.counters["after shop us"] = after * 1e-3 / (n * count);
        state.counters["ratio"] = after / (n * fresh);
    }
    BENCHMARK(BM_LabelSetUpAfterTheShop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

    void BM_OpenShop(benchmark::State& state)
    {
        s_Side.Image();
        double shop = 0, plain = 0, rows = 0, shown = 0, none = 0;
        for (auto _ : state)
        {
            plain += Opening("PlainRows()", none);
            const double ms = Opening("OpenShop()", shown);
            rows += shown;
            shop += ms;
            state.SetIterationTime(ms * 1e-3);
        }
        const double n = double(state.iterations());
        state.counters["shop ms"] = shop / n;
        state.counters["plain ms"] = plain / n;
        state.counters["ratio"] = shop / plain;
        state.counters["rows"] = rows / n;
    }
    BENCHMARK(BM_OpenShop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
}
