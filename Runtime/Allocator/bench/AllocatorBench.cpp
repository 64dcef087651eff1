#include "Runtime/Allocator/bench/HeapWorkloads.h"
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <utility>

// The engine's labels beside the heaps a user would pick instead: glibc's, and mimalloc and
// jemalloc loaded with dlopen so that they do not replace the process's malloc. Each workload
// runs on one and four threads; the program ends with each time as a ratio to glibc's.
// On a loaded machine, give each heap the same share of the load:
//   --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
// and see count-instructions.sh for ratios the load does not move.
namespace
{
    using namespace HeapWorkloads;

    template<template<class> class Workload, class Heap>
    void Run(benchmark::State& state)
    {
        if (!IsAvailable<Heap>())
        {
            state.SkipWithError("library not installed");
            return;
        }
        ThreadTempStack<Heap> stack;
        Workload<Heap> workload;
        for (auto _ : state)
            workload.Step();
        if (Workload<Heap>::kBlocksPerStep > 1)
            state.SetItemsProcessed(state.iterations() * Workload<Heap>::kBlocksPerStep);
    }

    // Keeps the time of each run, or the median when runs repeat, and prints the ratios last.
    class RatioReporter : public benchmark::ConsoleReporter
    {
    public:
        void ReportRuns(const std::vector<Run>& runs) override
        {
            ConsoleReporter::ReportRuns(runs);
            for (const Run& run : runs)
            {
                bool wanted = run.run_type == Run::RT_Aggregate ? run.aggregate_name == "median" : run.repetitions <= 1;
                if (wanted && !run.error_occurred)
                    m_Times[{ run.run_name.function_name, run.threads }] = run.GetAdjustedRealTime();
            }
        }

        void Finalize() override
        {
            ConsoleReporter::Finalize();
            printf("\nRatio to glibc in the same run (time per operation, lower is better):\n");
            for (const auto& [key, time] : m_Times)
            {
                const auto& [name, threads] = key;
                std::string family = name.substr(0, name.find('/'));
                auto reference = m_Times.find({ family + "/glibc", threads });
                if (reference == m_Times.end() || reference->first.first == name)
                    continue;
                printf("  %-24s %d thread%s  %8.2f ns  glibc %7.2f ns  ratio %5.2f", name.c_str(), int(threads),
                       threads == 1 ? " " : "s", time, reference->second, time / reference->second);
                auto single = m_Times.find({ name, 1 });
                if (threads > 1 && single != m_Times.end())
                    printf("  throughput x%.2f of one thread", single->second / time);
                printf("\n");
            }
        }

    private:
        std::map<std::pair<std::string, int64_t>, double> m_Times;
    };
}

#define ZIRUZ_HEAP_BENCHMARK(Workload, Heap, name) \
    BENCHMARK(Run<Workload, Heap>)->Name(#Workload "/" name)->Threads(1)->Threads(4)->UseRealTime()
#define ZIRUZ_HEAP_BENCHMARKS(Workload)                                      \
    ZIRUZ_HEAP_BENCHMARK(Workload, Glibc, "glibc");                          \
    ZIRUZ_HEAP_BENCHMARK(Workload, MimallocHeap, "mimalloc");                \
    ZIRUZ_HEAP_BENCHMARK(Workload, JemallocHeap, "jemalloc");                \
    ZIRUZ_HEAP_BENCHMARK(Workload, WithLabel<kMemDefault>, "Default");       \
    ZIRUZ_HEAP_BENCHMARK(Workload, WithLabel<kMemBaseObject>, "BaseObject"); \
    ZIRUZ_HEAP_BENCHMARK(Workload, NewDelete, "NewDelete")

ZIRUZ_HEAP_BENCHMARKS(AllocFree);
ZIRUZ_HEAP_BENCHMARKS(Nested8);
ZIRUZ_HEAP_BENCHMARKS(LiveBlocks);
// The temporary stack releases in order only, so it takes part in the first two workloads.
ZIRUZ_HEAP_BENCHMARK(AllocFree, WithLabel<kMemDefaultTemp>, "DefaultTemp");
ZIRUZ_HEAP_BENCHMARK(Nested8, WithLabel<kMemDefaultTemp>, "DefaultTemp");

// Replaces the benchmark library's main, for the ratio table.
int main(int argc, char** argv)
{
    RestartWithStaticTlsSurplus(argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
