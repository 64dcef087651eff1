#include "Runtime/Allocator/MemoryManager.h"
#include <benchmark/benchmark.h>
#include <cstdlib>

// One allocation and its release per iteration, sizes cycling through small-object sizes.
namespace
{
    const size_t kSizes[8] = { 16, 24, 40, 64, 96, 128, 200, 256 };

    void Malloc(benchmark::State& state)
    {
        size_t i = 0;
        for (auto _ : state)
        {
            void* p = malloc(kSizes[i++ & 7]);
            benchmark::DoNotOptimize(p);
            free(p);
        }
    }

    template<MemoryLabel Label>
    void WithLabel(benchmark::State& state)
    {
        size_t i = 0;
        for (auto _ : state)
        {
            void* p = AllocateWithLabel(kSizes[i++ & 7], 16, Label, 0, __FILE__, __LINE__);
            benchmark::DoNotOptimize(p);
            FreeWithLabel(p, Label);
        }
    }

    void NewDelete(benchmark::State& state)
    {
        size_t i = 0;
        for (auto _ : state)
        {
            char* p = new char[kSizes[i++ & 7]];
            benchmark::DoNotOptimize(p);
            delete[] p;
        }
    }

    // Each benchmark thread gets its own temporary stack, as threads of Thread::Run do.
    void TempStack(benchmark::State& state)
    {
        MemoryManager::ThreadInitialize(MemoryManager::kWorkerThreadTempSize);
        size_t i = 0;
        for (auto _ : state)
        {
            void* p = AllocateWithLabel(kSizes[i++ & 7], 16, kMemDefaultTemp, 0, __FILE__, __LINE__);
            benchmark::DoNotOptimize(p);
            FreeWithLabel(p, kMemDefaultTemp);
        }
        MemoryManager::ThreadCleanup();
    }

    // Eight live temporary blocks, released in reverse order.
    void TempStackNested(benchmark::State& state)
    {
        MemoryManager::ThreadInitialize(MemoryManager::kWorkerThreadTempSize);
        void* live[8];
        for (auto _ : state)
        {
            for (int k = 0; k < 8; ++k)
                live[k] = AllocateWithLabel(kSizes[k], 16, kMemDefaultTemp, 0, __FILE__, __LINE__);
            benchmark::DoNotOptimize(live);
            for (int k = 7; k >= 0; --k)
                FreeWithLabel(live[k], kMemDefaultTemp);
        }
        state.SetItemsProcessed(state.iterations() * 8);
        MemoryManager::ThreadCleanup();
    }
}

BENCHMARK(Malloc)->ThreadRange(1, 4)->UseRealTime();
BENCHMARK(WithLabel<kMemDefault>)->Name("AllocateWithLabel/Default")->ThreadRange(1, 4)->UseRealTime();
BENCHMARK(WithLabel<kMemBaseObject>)->Name("AllocateWithLabel/BaseObject")->ThreadRange(1, 4)->UseRealTime();
BENCHMARK(NewDelete)->ThreadRange(1, 4)->UseRealTime();
BENCHMARK(TempStack)->ThreadRange(1, 4)->UseRealTime();
BENCHMARK(TempStackNested);
