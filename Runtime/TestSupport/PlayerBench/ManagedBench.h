// The measuring that the player benchmarks share: a managed method returns the nanoseconds its
// count of runs took, and a benchmark sets our side beside a reference, each iteration timing both
// so that the ratio compares measurements of the same run.
#pragma once

#include "Runtime/TestSupport/PlayerBench/PlayerBench.h"
#include <benchmark/benchmark.h>
#include <cstdint>
#include <string>

namespace bench
{
    // The method takes (int count), or (int first, int count) when first is given.
    inline double ManagedNanoseconds(MonoImage* image, const std::string& signature, int count, int* first = nullptr)
    {
        void* args[] = { &count };
        void* withFirst[] = { first, &count };
        return double(
            *static_cast<int64_t*>(mono_object_unbox(CallStatic(image, signature, first ? withFirst : args))));
    }

    // side(method, count) gives the nanoseconds of one method's runs; the iteration's time is ours,
    // and the counters give each side's time a run in unit, named by label.
    template<class Side>
    void CompareSides(benchmark::State& state, Side side, const char* ours, const char* reference, int count,
                      double unit, const char* label)
    {
        double mine = 0, theirs = 0;
        for (auto _ : state)
        {
            theirs += side(reference, count);
            const double ns = side(ours, count);
            mine += ns;
            state.SetIterationTime(ns * 1e-9);
        }
        const double calls = double(state.iterations()) * count;
        state.counters[std::string(label) + " ours"] = mine / calls / unit;
        state.counters[std::string(label) + " reference"] = theirs / calls / unit;
        state.counters["ratio"] = mine / theirs;
    }

    // One side alone, its time a run in milliseconds under the counter's name.
    template<class Side>
    void TimeSide(benchmark::State& state, Side side, const char* method, int count, const char* counter)
    {
        double total = 0;
        for (auto _ : state)
        {
            const double ns = side(method, count);
            total += ns;
            state.SetIterationTime(ns * 1e-9);
        }
        state.counters[counter] = total / (double(state.iterations()) * count) / 1e6;
    }
}
