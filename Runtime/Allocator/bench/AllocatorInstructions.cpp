// Runs one allocator workload a given number of steps, for an instruction counter: under
//   valgrind --tool=callgrind --toggle-collect='*MeasuredSteps*' AllocatorInstructions AllocFree Default 100000
// only the steps are counted, so counts of two heaps compare exactly, however loaded the machine.
// count-instructions.sh runs every heap and prints the ratios.
#include "Runtime/Allocator/bench/HeapWorkloads.h"
#include <cstdio>
#include <cstring>

namespace
{
    using namespace HeapWorkloads;

    template<class Workload>
    __attribute__((noinline)) void MeasuredSteps(Workload& workload, long steps)
    {
        for (long i = 0; i < steps; ++i)
            workload.Step();
    }

    template<template<class> class Workload, class Heap>
    bool Drive(long steps)
    {
        if (!IsAvailable<Heap>())
            return false;
        ThreadTempStack<Heap> stack;
        Workload<Heap> workload;
        // A first round outside the count fills the caches, as the benchmark's warm-up would.
        for (int i = 0; i < kLiveBlocks; ++i)
            workload.Step();
        MeasuredSteps(workload, steps);
        return true;
    }

    struct Entry
    {
        const char* workload;
        const char* heap;
        bool (*drive)(long steps);
    };

#define ZIRUZ_HEAP_ENTRIES(Workload)                                                                            \
    { #Workload, "glibc", &Drive<Workload, Glibc> }, { #Workload, "mimalloc", &Drive<Workload, MimallocHeap> }, \
        { #Workload, "jemalloc", &Drive<Workload, JemallocHeap> },                                              \
        { #Workload, "Default", &Drive<Workload, WithLabel<kMemDefault>> },                                     \
    {                                                                                                           \
#Workload, "NewDelete", &Drive < Workload, NewDelete>                                                   \
    }

    // The temporary stack releases in order only, so it takes part in the first two workloads.
    const Entry kEntries[] = { ZIRUZ_HEAP_ENTRIES(AllocFree),
                               ZIRUZ_HEAP_ENTRIES(Nested8),
                               ZIRUZ_HEAP_ENTRIES(LiveBlocks),
                               { "AllocFree", "DefaultTemp", &Drive<AllocFree, WithLabel<kMemDefaultTemp>> },
                               { "Nested8", "DefaultTemp", &Drive<Nested8, WithLabel<kMemDefaultTemp>> } };
#undef ZIRUZ_HEAP_ENTRIES
}

int main(int argc, char** argv)
{
    RestartWithStaticTlsSurplus(argv);
    long steps = argc == 4 ? strtol(argv[3], nullptr, 10) : 0;
    for (const Entry& entry : kEntries)
        if (steps > 0 && strcmp(argv[1], entry.workload) == 0 && strcmp(argv[2], entry.heap) == 0)
        {
            if (entry.drive(steps))
                return 0;
            fprintf(stderr, "%s: library not installed\n", entry.heap);
            return 2;
        }
    fprintf(stderr, "usage: %s workload heap steps (steps > 0)\n", argv[0]);
    for (const Entry& entry : kEntries)
        fprintf(stderr, "  %s %s\n", entry.workload, entry.heap);
    return 1;
}
