#include "Runtime/Allocator/MemoryManager.h"
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>

// The engine's labels beside the heaps a user would pick instead: glibc's, and mimalloc and
// jemalloc loaded with dlopen so that they do not replace the process's malloc. Each workload
// runs on one and four threads; the program ends with each time as a ratio to glibc's.
namespace
{
    const size_t kCyclingSizes[8] = { 16, 24, 40, 64, 96, 128, 200, 256 };
    const int kLiveBlocks = 1024;

    // Mostly small objects, some strings and arrays, a few buffers.
    struct MixedSizes
    {
        size_t sizes[kLiveBlocks];
        MixedSizes()
        {
            uint32_t state = 12345;
            for (size_t& size : sizes)
            {
                state = state * 1664525u + 1013904223u;
                uint32_t r = state >> 8;
                size = r % 100 < 70 ? 16 + r % 49 : r % 100 < 95 ? 64 + r % 193 : 256 + r % 1793;
            }
        }
    };
    const MixedSizes kMixedSizes;

    struct Glibc
    {
        static void* Allocate(size_t size) { return malloc(size); }
        static void Free(void* p) { free(p); }
    };

    // A heap from a shared library, resolved once; absent when its package is not installed.
    struct LoadedHeap
    {
        void* (*allocate)(size_t) = nullptr;
        void (*free)(void*) = nullptr;
        LoadedHeap(const char* library, const char* allocateName, const char* freeName)
        {
            if (void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL))
            {
                allocate = reinterpret_cast<void* (*)(size_t)>(dlsym(handle, allocateName));
                free = reinterpret_cast<void (*)(void*)>(dlsym(handle, freeName));
            }
        }
    };
    const LoadedHeap& Mimalloc()
    {
        static const LoadedHeap heap("libmimalloc.so.2", "mi_malloc", "mi_free");
        return heap;
    }
    const LoadedHeap& Jemalloc()
    {
        static const LoadedHeap heap("libjemalloc.so.2", "malloc", "free");
        return heap;
    }
    template<const LoadedHeap& (*Heap)()>
    struct Loaded
    {
        static bool Available() { return Heap().allocate != nullptr && Heap().free != nullptr; }
        static void* Allocate(size_t size) { return Heap().allocate(size); }
        static void Free(void* p) { Heap().free(p); }
    };

    template<MemoryLabel Label>
    struct WithLabel
    {
        static void* Allocate(size_t size) { return AllocateWithLabel(size, 16, Label, 0, __FILE__, __LINE__); }
        static void Free(void* p) { FreeWithLabel(p, Label); }
    };

    struct NewDelete
    {
        static void* Allocate(size_t size) { return new char[size]; }
        static void Free(void* p) { delete[] static_cast<char*>(p); }
    };

    template<class Heap>
    bool Available(benchmark::State& state)
    {
        if constexpr (requires { Heap::Available(); })
            if (!Heap::Available())
            {
                state.SkipWithError("library not installed");
                return false;
            }
        return true;
    }

    // Each thread has its own temporary stack, as threads of Thread::Run do.
    struct ThreadTempStack
    {
        bool wanted;
        explicit ThreadTempStack(bool wanted) : wanted(wanted)
        {
            if (wanted)
                MemoryManager::ThreadInitialize(MemoryManager::kWorkerThreadTempSize);
        }
        ~ThreadTempStack()
        {
            if (wanted)
                MemoryManager::ThreadCleanup();
        }
    };
    template<class Heap>
    constexpr bool kUsesTempStack = false;
    template<>
    constexpr bool kUsesTempStack<WithLabel<kMemDefaultTemp>> = true;

    // One allocation and its release per iteration.
    template<class Heap>
    void AllocFree(benchmark::State& state)
    {
        if (!Available<Heap>(state))
            return;
        ThreadTempStack stack(kUsesTempStack<Heap>);
        size_t i = 0;
        for (auto _ : state)
        {
            void* p = Heap::Allocate(kCyclingSizes[i++ & 7]);
            benchmark::DoNotOptimize(p);
            Heap::Free(p);
        }
    }

    // Eight live blocks, released in reverse order; one iteration per block.
    template<class Heap>
    void Nested8(benchmark::State& state)
    {
        if (!Available<Heap>(state))
            return;
        ThreadTempStack stack(kUsesTempStack<Heap>);
        void* live[8];
        for (auto _ : state)
        {
            for (int k = 0; k < 8; ++k)
                live[k] = Heap::Allocate(kCyclingSizes[k]);
            benchmark::DoNotOptimize(live);
            for (int k = 7; k >= 0; --k)
                Heap::Free(live[k]);
        }
        state.SetItemsProcessed(state.iterations() * 8);
    }

    // Each thread keeps 1,024 blocks of mixed sizes live and replaces the oldest each iteration.
    template<class Heap>
    void LiveBlocks(benchmark::State& state)
    {
        if (!Available<Heap>(state))
            return;
        void* live[kLiveBlocks];
        for (int k = 0; k < kLiveBlocks; ++k)
            live[k] = Heap::Allocate(kMixedSizes.sizes[k]);
        size_t i = 0;
        for (auto _ : state)
        {
            size_t slot = i++ & (kLiveBlocks - 1);
            Heap::Free(live[slot]);
            live[slot] = Heap::Allocate(kMixedSizes.sizes[(slot * 7 + i) & (kLiveBlocks - 1)]);
            benchmark::DoNotOptimize(live[slot]);
        }
        for (void* p : live)
            Heap::Free(p);
    }

    typedef Loaded<&Mimalloc> MimallocHeap;
    typedef Loaded<&Jemalloc> JemallocHeap;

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

#define ZIRUZ_HEAP_BENCHMARKS(Workload)                                                                        \
    BENCHMARK(Workload<Glibc>)->Name(#Workload "/glibc")->Threads(1)->Threads(4)->UseRealTime();               \
    BENCHMARK(Workload<MimallocHeap>)->Name(#Workload "/mimalloc")->Threads(1)->Threads(4)->UseRealTime();     \
    BENCHMARK(Workload<JemallocHeap>)->Name(#Workload "/jemalloc")->Threads(1)->Threads(4)->UseRealTime();     \
    BENCHMARK(Workload<WithLabel<kMemDefault>>)->Name(#Workload "/Default")->Threads(1)->Threads(4)->UseRealTime(); \
    BENCHMARK(Workload<WithLabel<kMemBaseObject>>)->Name(#Workload "/BaseObject")->Threads(1)->Threads(4)->UseRealTime(); \
    BENCHMARK(Workload<NewDelete>)->Name(#Workload "/NewDelete")->Threads(1)->Threads(4)->UseRealTime()

ZIRUZ_HEAP_BENCHMARKS(AllocFree);
ZIRUZ_HEAP_BENCHMARKS(Nested8);
ZIRUZ_HEAP_BENCHMARKS(LiveBlocks);
// The temporary stack releases in order only, so it takes part in the first two workloads.
BENCHMARK(AllocFree<WithLabel<kMemDefaultTemp>>)->Name("AllocFree/DefaultTemp")->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(Nested8<WithLabel<kMemDefaultTemp>>)->Name("Nested8/DefaultTemp")->Threads(1)->Threads(4)->UseRealTime();

// Replaces the benchmark library's main, for the ratio table.
int main(int argc, char** argv)
{
    // jemalloc's library keeps its thread state in static TLS, which a library loaded later only
    // gets from the surplus the loader sets aside at start: start again with a larger surplus.
    const char* tunables = getenv("GLIBC_TUNABLES");
    if (tunables == nullptr || strstr(tunables, "optional_static_tls") == nullptr)
    {
        std::string value = std::string(tunables ? tunables : "") + (tunables ? ":" : "") +
                            "glibc.rtld.optional_static_tls=65536";
        setenv("GLIBC_TUNABLES", value.c_str(), 1);
        execv("/proc/self/exe", argv);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
