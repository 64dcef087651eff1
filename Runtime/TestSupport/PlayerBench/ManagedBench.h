// The measuring that the player benchmarks share: a benchmark's managed side in the player, whose
// methods return the nanoseconds their count of runs took, and our side set beside a reference,
// each iteration timing both so that the ratio compares measurements of the same run.
#pragma once

#include "Runtime/TestSupport/PlayerBench/PlayerBench.h"
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace bench
{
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

    // A benchmark's managed side: its assembly, opened once the player runs on the real clock, and
    // its static methods, called by signature after the prefix. The preparing methods run once,
    // before the first measurement; then the finishing ones and the player's shutdown at exit. One
    // side a program, made before main, in a program the build tells its application and managed
    // folders (ziruz_add_managed_benchmark).
    class ManagedSide
    {
    public:
        ManagedSide(std::string assembly, std::string prefix, std::vector<std::string> prepare,
                    std::vector<std::string> finish)
            : m_Assembly(std::move(assembly)), m_Prefix(std::move(prefix)), m_Prepare(std::move(prepare)),
              m_Finish(std::move(finish))
        {
            s_Side = this;
        }

        MonoObject* Call(const std::string& method, void** args = nullptr)
        {
            if (m_Image == nullptr)
                m_Image = StartPlayerWithAssembly(ZIRUZ_BENCH_APP, ZIRUZ_MANAGED_DIR, m_Assembly, GameClock::Real);
            return CallStatic(m_Image, m_Prefix + method, args);
        }

        // The method takes (int count), or (int first, int count) when first is given.
        double Nanoseconds(const std::string& method, int count, int* first = nullptr)
        {
            void* args[] = { &count };
            void* withFirst[] = { first, &count };
            return double(*static_cast<int64_t*>(mono_object_unbox(Call(method, first ? withFirst : args))));
        }

        void Prepare()
        {
            if (m_Prepared)
                return;
            m_Prepared = true;
            for (const std::string& method : m_Prepare)
                Call(method);
            std::atexit([] {
                for (const std::string& method : s_Side->m_Finish)
                    s_Side->Call(method);
                PlayerShutdown(true, true);
            });
        }

        void Compare(benchmark::State& state, const char* ours, const char* reference, int count, double unit,
                     const char* label)
        {
            Prepare();
            CompareSides(
                state, [this](const char* name, int n) { return Nanoseconds(name, n); }, ours, reference, count, unit,
                label);
        }

        void Time(benchmark::State& state, const char* method, int count, const char* counter)
        {
            Prepare();
            TimeSide(
                state, [this](const char* name, int n) { return Nanoseconds(name, n); }, method, count, counter);
        }

    private:
        static inline ManagedSide* s_Side = nullptr;
        std::string m_Assembly, m_Prefix;
        std::vector<std::string> m_Prepare, m_Finish;
        MonoImage* m_Image = nullptr;
        bool m_Prepared = false;
    };
}
