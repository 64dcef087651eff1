// 100,000 samplings of the courtyard fixture's surface from points lifted half a metre above it:
// the engine's SamplePosition, with its layer mask and distance check, against Detour alone doing
// the same work on the same bytes, findNearestPoly and closestPointOnPoly. Time per sample.
#include "Runtime/TestSupport/NavMesh/NavMeshCourtyard.h"
#include "Runtime/TestSupport/BenchmarkRatioReporter.h"
#include <benchmark/benchmark.h>

namespace
{
    // A float counts exactly up to 16,777,216, so adding 1 up to 100,000 times loses nothing in
    // found.
    const int kSamples = 100000;
    const Vector3f kLift(0.0F, 0.5F, 0.0F);

    void PerSample(benchmark::State& state, float found)
    {
        // The rate form multiplies the count by the iterations and divides by the time; kInvert
        // turns that into seconds per sample. An iteration of 100 ms shows as 1 µs.
        state.counters["per sample"] =
            benchmark::Counter(double(kSamples),
                               benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
        state.counters["found"] = double(found);
    }

    void EngineSamples(benchmark::State& state)
    {
        Courtyard& yard = GetCourtyard();
        float found = 0.0F;
        for (auto _ : state)
        {
            // Starts over in each iteration, so the counter reports the hits of one pass, at most
            // kSamples, and not a sum that grows with the iteration count.
            found = 0.0F;
            for (int i = 0; i < kSamples; ++i)
            {
                NavMeshHit hit;
                if (yard.mesh->SamplePosition(yard.ends[size_t(i) % yard.ends.size()] + kLift, 1.0F, ~0u, hit))
                    found += 1.0F;
            }
            benchmark::DoNotOptimize(found);
        }
        PerSample(state, found);
    }

    void DetourSamples(benchmark::State& state)
    {
        Courtyard& yard = GetCourtyard();
        const dtQueryFilter filter;
        const float extents[3] = { 1.0F, 1.0F, 1.0F };
        float found = 0.0F;
        for (auto _ : state)
        {
            found = 0.0F;
            for (int i = 0; i < kSamples; ++i)
            {
                const Vector3f source = yard.ends[size_t(i) % yard.ends.size()] + kLift;
                // Stays 0 when the box holds no polygon, which the test below relies on.
                dtPolyRef ref = 0;
                float nearest[3], closest[3];
                yard.query->findNearestPoly(&source.x, extents, &filter, &ref, nearest);
                // The search box reaches 1 along each axis, so its corners are about 1.73 away.
                // The length check cuts that down to a sphere of radius 1, the distance the engine
                // is given.
                if (ref != 0 && dtStatusSucceed(yard.query->closestPointOnPoly(ref, &source.x, closest, nullptr)) &&
                    Magnitude(Vector3f(closest[0], closest[1], closest[2]) - source) <= 1.0F)
                    found += 1.0F;
            }
            benchmark::DoNotOptimize(found);
        }
        PerSample(state, found);
    }
}

BENCHMARK(EngineSamples)->Name("NavMesh/Engine100000Samples")->Unit(benchmark::kMillisecond);
BENCHMARK(DetourSamples)->Name("NavMesh/Detour100000Samples")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Both strings repeat the names registered above, so a rename has to change both places.
    BenchmarkRatioReporter reporter("NavMesh/Engine100000Samples", "NavMesh/Detour100000Samples",
                                    "for 100,000 samples");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
