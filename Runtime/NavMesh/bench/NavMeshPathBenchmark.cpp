// 1,000 paths with their corners across the courtyard fixture (1,498 polygons, pillars and a wall
// with two openings): the engine's CalculatePath and CalculateCorners, with their layer filter and
// sliced search, against Detour alone doing the same work on the same bytes: the nearest polygon of
// each end, findPath and findStraightPath. Time per path.
#include "Runtime/TestSupport/NavMesh/NavMeshCourtyard.h"
#include "Runtime/TestSupport/BenchmarkRatioReporter.h"
#include <benchmark/benchmark.h>

namespace
{
    // Path i runs from point 2 * i to point 2 * i + 1, so the 1,000 paths read points 0 to 1,999.
    const int kPaths = 1000;

    void Counters(benchmark::State& state, int corners)
    {
        // The rate counts kPaths for each iteration, and the inversion turns paths per second into
        // seconds per path: an iteration of 50 ms shows as 50 microseconds.
        state.counters["per path"] = benchmark::Counter(double(kPaths), benchmark::Counter::kIsIterationInvariantRate |
                                                                            benchmark::Counter::kInvert);
        // Lets a reader compare how many corners the two sides found.
        state.counters["corners"] = double(corners);
    }

    void EnginePaths(benchmark::State& state)
    {
        Courtyard& yard = GetCourtyard();
        const NavMeshQueryFilter filter;
        NavMeshPath path;
        // The corner call below may ask for count + 2 corners; with a full path of 256 polygons
        // that is 258, the size of this array.
        Vector3f corners[kNavMeshMaxPathPolygons + 2];
        int total = 0;
        for (auto _ : state)
        {
            // Starts again in each iteration, so the counter shows the corners of one pass and
            // does not grow with the iteration count.
            total = 0;
            for (int i = 0; i < kPaths; ++i)
                if (const int count = yard.mesh->CalculatePath(yard.ends[2 * i], yard.ends[2 * i + 1], filter, path))
                    total += yard.mesh->CalculateCorners(path, corners, count + 2);
            // Keeps the compiler from dropping the searches as unused work.
            benchmark::DoNotOptimize(total);
        }
        Counters(state, total);
    }

    void DetourPaths(benchmark::State& state)
    {
        Courtyard& yard = GetCourtyard();
        const dtQueryFilter filter;
        // Half sizes: the search box is 1 wide, 4 high and 1 deep around each point.
        const float extents[3] = { 0.5F, 2.0F, 0.5F };
        dtPolyRef polygons[kNavMeshMaxPathPolygons];
        // Detour writes three floats per corner, 258 * 3 = 774 in all.
        float corners[(kNavMeshMaxPathPolygons + 2) * 3];
        int total = 0;
        for (auto _ : state)
        {
            total = 0;
            for (int i = 0; i < kPaths; ++i)
            {
                float start[3], end[3];
                dtPolyRef startRef = 0, endRef = 0;
                yard.query->findNearestPoly(&yard.ends[2 * i].x, extents, &filter, &startRef, start);
                yard.query->findNearestPoly(&yard.ends[2 * i + 1].x, extents, &filter, &endRef, end);
                int count = 0;
                yard.query->findPath(startRef, endRef, start, end, &filter, polygons, &count, kNavMeshMaxPathPolygons);
                int cornerCount = 0;
                // Without a path there are no corners to find, and the path adds 0 to the total.
                if (count > 0)
                    yard.query->findStraightPath(start, end, polygons, count, corners, nullptr, nullptr, &cornerCount,
                                                 count + 2);
                total += cornerCount;
            }
            benchmark::DoNotOptimize(total);
        }
        Counters(state, total);
    }
}

// Both names appear again in main, where the reporter takes them; change them together.
BENCHMARK(EnginePaths)->Name("NavMesh/Engine1000PathsWithCorners")->Unit(benchmark::kMillisecond);
BENCHMARK(DetourPaths)->Name("NavMesh/Detour1000PathsWithCorners")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchmarkRatioReporter reporter("NavMesh/Engine1000PathsWithCorners", "NavMesh/Detour1000PathsWithCorners",
                                    "for 1,000 paths with corners");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
