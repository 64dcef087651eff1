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

    // How a benchmark's managed side starts, besides its assembly.
    struct SideSetup
    {
        GameClock clock = GameClock::Real;
        // A headless ES 2.0 surface of this size, made before the player starts; none at 0.
        int width = 0, height = 0;
        // Before the player starts, after the surface (such as the shell's input layer).
        void (*beforeStart)() = nullptr;
        // Once the assembly is open (such as a managed set-up call through the side).
        void (*afterStart)() = nullptr;
        // Called once before the first measurement, and the finishing ones at exit after them.
        std::vector<std::string> prepare = {}, finish = {};
    };

    // A benchmark's managed side: its assembly, opened once the player runs as the setup asks on
    // the first call, and its static methods, called by signature after the prefix; the player
    // shuts down at exit. One side a program, made before main, in a program the build tells its
    // application and managed folders (ziruz_add_managed_benchmark).
    class ManagedSide
    {
    public:
        ManagedSide(std::string assembly, std::string prefix, SideSetup setup)
            : m_Assembly(std::move(assembly)), m_Prefix(std::move(prefix)), m_Setup(std::move(setup))
        {
            s_Side = this;
        }

        MonoImage* Image()
        {
            if (m_Image != nullptr)
                return m_Image;
            if (m_Setup.width > 0)
                StartHeadlessGLES20(m_Setup.width, m_Setup.height);
            if (m_Setup.beforeStart != nullptr)
                m_Setup.beforeStart();
            m_Image = StartPlayerWithAssembly(ZIRUZ_BENCH_APP, ZIRUZ_MANAGED_DIR, m_Assembly, m_Setup.clock);
            std::atexit([] {
                if (s_Side->m_Prepared)
                    for (const std::string& method : s_Side->m_Setup.finish)
                        s_Side->Call(method);
                PlayerShutdown(true, true);
            });
            if (m_Setup.afterStart != nullptr)
                m_Setup.afterStart();
            return m_Image;
        }

        MonoObject* Call(const std::string& method, void** args = nullptr)
        {
            return CallStatic(Image(), m_Prefix + method, args);
        }

        // The nanoseconds a method returns, for its runs.
        double Nanoseconds(const std::string& method, void** args)
        {
            return double(*static_cast<int64_t*>(mono_object_unbox(Call(method, args))));
        }

        // The method takes (int count), or (int first, int count) when first is given.
        double Nanoseconds(const std::string& method, int count, int* first = nullptr)
        {
            void* args[] = { &count };
            void* withFirst[] = { first, &count };
            return Nanoseconds(method, first ? withFirst : args);
        }

        void Prepare()
        {
            if (m_Prepared)
                return;
            m_Prepared = true;
            for (const std::string& method : m_Setup.prepare)
                Call(method);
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
        SideSetup m_Setup;
        MonoImage* m_Image = nullptr;
        bool m_Prepared = false;
    };
}
