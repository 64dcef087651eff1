// Looking a vector up for drawing: ResolveVectorProperty on a material's sheet of 32 properties
// against std::map::find of the same handles in a plain map, 10 million look-ups each.
#include "External/zudizider/Library/PropertySheet.h"
#include "Runtime/TestSupport/BenchmarkRatioReporter.h"
#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

namespace
{
    const int kProperties = 32;
    const int kLookups = 10000000;

    // Both containers get the same 32 handles and values, so the two benchmarks differ only in how
    // they look a handle up.
    struct Fixture
    {
        ZudiziDer::PropertySheet sheet;
        std::map<ZudiziDer::FastPropertyName, ZudiziDer::Vector4> plain;
        // A fixed shuffle of the handles, as a draw reads its properties in no particular order.
        std::vector<ZudiziDer::FastPropertyName> order;

        Fixture()
        {
            ZudiziDer::InitializeZudiziDer();
            std::vector<ZudiziDer::FastPropertyName> names;
            for (int i = 0; i < kProperties; ++i)
            {
                ZudiziDer::FastPropertyName name;
                name.Init(("_BenchProperty" + std::to_string(i)).c_str());
                // x carries the index, so the sums the benchmarks build depend on which property
                // each look-up returned.
                const ZudiziDer::Vector4 value = { float(i), 1, 2, 3 };
                sheet.SetVector(name, value);
                plain[name] = value;
                names.push_back(name);
            }
            uint32_t seed = 12345;
            // The length must stay a power of two, because the loops wrap their index with & 4095:
            // look-up 4096 reads entry 0 again.
            for (int i = 0; i < 4096; ++i)
            {
                // The unsigned product wraps modulo 2^32, which gives the same sequence on every
                // run. The low bits of such a generator repeat after short cycles, so the index
                // comes from the upper half.
                seed = seed * 1664525u + 1013904223u;
                order.push_back(names[(seed >> 16) % kProperties]);
            }
        }
    };

    // Built on the first call and shared by both benchmarks. Each calls it before its timed loop,
    // so the setup isn't measured.
    Fixture& Get()
    {
        static Fixture fixture;
        return fixture;
    }

    void Resolve(benchmark::State& state)
    {
        Fixture& f = Get();
        for (auto _ : state)
        {
            float sum = 0;
            for (int i = 0; i < kLookups; ++i)
                sum += ZudiziDer::ResolveVectorProperty(&f.sheet, f.order[i & 4095]).x;
            // Without this use of sum the compiler could drop the whole look-up loop.
            benchmark::DoNotOptimize(sum);
        }
    }

    void MapFind(benchmark::State& state)
    {
        Fixture& f = Get();
        for (auto _ : state)
        {
            float sum = 0;
            for (int i = 0; i < kLookups; ++i)
            {
                auto it = f.plain.find(f.order[i & 4095]);
                // Every handle in order was also inserted into plain, so the 0.0f branch only
                // guards the dereference.
                sum += it != f.plain.end() ? it->second.x : 0.0f;
            }
            benchmark::DoNotOptimize(sum);
        }
    }
}

// main repeats both names as literals for the reporter, so a rename has to be made in both places.
BENCHMARK(MapFind)->Name("Properties/MapFind")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Resolve)->Name("Properties/ResolveVectorProperty")->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchmarkRatioReporter reporter("Properties/ResolveVectorProperty", "Properties/MapFind",
                                    "per 10 million look-ups in 32 properties");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
