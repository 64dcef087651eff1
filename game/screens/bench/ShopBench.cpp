// Opening the shop in the running player over a headless OpenGL ES 2.0 device of 320 x 240: the
// first tab's 200 product rows built by the shop screen (catalogue, order, a row and its view each)
// up to the end of the frame that draws them, for a character with 300 bag entries, against a
// plain loop making the same rows' game objects and drawing that frame; and a label's set-up in the
// fresh process against the same after the shop has run.
#include "Runtime/TestSupport/PlayerBench/ManagedBench.h"
#include "Runtime/Misc/Player.h"
#include <benchmark/benchmark.h>
#include <mono/metadata/object.h>
#include <algorithm>
#include <chrono>
#include <numeric>
#include <vector>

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

    // The managed heap's bytes after a full collection.
    double HeapBytes() { return double(*static_cast<int64_t*>(mono_object_unbox(s_Side.Call("HeapBytes()")))); }

    // A label's set-up in a fresh process, then after each opening of the shop: the shop's objects
    // and managers in the process must not slow the next screen's texts, however often it opened.
    // The openings are many, so what each leaves behind adds up to show: the last ones' set-ups are
    // reported beside the mean, and the heap's growth from the first opening to the last.
    void BM_LabelSetUpAfterTheShop(benchmark::State& state)
    {
        s_Side.Image();
        const int count = 500;
        // The first labels compile the code they run.
        s_Side.Nanoseconds("SetUpLabels(int)", 50);
        RunFrame();
        const double fresh = s_Side.Nanoseconds("SetUpLabels(int)", count);
        RunFrame();
        std::vector<double> after;
        double none = 0, firstHeap = 0;
        for (auto _ : state)
        {
            Opening("OpenShop()", none);
            const double ns = s_Side.Nanoseconds("SetUpLabels(int)", count);
            RunFrame();
            after.push_back(ns);
            state.SetIterationTime(ns * 1e-9);
            if (after.size() == 1)
            {
                state.PauseTiming();
                firstHeap = HeapBytes();
                state.ResumeTiming();
            }
        }
        state.counters["heap growth MB"] = (HeapBytes() - firstHeap) / double(1 << 20);
        const double n = double(after.size());
        const size_t tail = std::max<size_t>(1, after.size() / 10);
        const double total = std::accumulate(after.begin(), after.end(), 0.0);
        const double last = std::accumulate(after.end() - std::ptrdiff_t(tail), after.end(), 0.0) / double(tail);
        std::sort(after.begin(), after.end());
        state.counters["fresh us"] = fresh * 1e-3 / count;
        state.counters["after shop us"] = total * 1e-3 / (n * count);
        state.counters["ratio"] = total / (n * fresh);
        state.counters["median ratio"] = after[after.size() / 2] / fresh;
        state.counters["last tenth ratio"] = last / fresh;
        state.counters["worst ratio"] = after.back() / fresh;
    }
    BENCHMARK(BM_LabelSetUpAfterTheShop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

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
