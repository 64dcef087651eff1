// A camera's level-of-detail selection for 10,000 groups of three levels spread along a street it
// looks down, against a plain loop of the same squared-distance test over the same reference points
// and level distances: nanoseconds per group.
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/CullingParameters.h"
#include "Runtime/Camera/LODGroup.h"
#include "Runtime/Camera/LODGroupManager.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/TestSupport/BenchmarkRatioReporter.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>

namespace
{
    // Doubles as the divisor of the per-group times, so it has to equal the number of groups that
    // Street creates.
    const int kGroups = 10000;

    // Holds what both benchmarks read: the camera parameters and a copy of the manager's data for
    // each group. The copy is taken once, after the last group is made, so it matches the manager
    // only while no group is moved or changed afterwards.
    struct Street
    {
        Street()
        {
            StartObjectModelOnce([] {});
            for (int i = 0; i < kGroups; ++i)
            {
                GameObject& g = CreateGameObject("group", { "Transform" });
                // Ten groups to a row and 1000 rows: x runs from -15 to 12 in steps of 3, z from 0
                // to 1998 in steps of 2. Group 57, for example, stands at x = 6, z = 10.
                g.QueryComponent<Transform>()->SetPosition(Vector3f(float(i % 10) * 3 - 15, 0, float(i / 10) * 2));
                LODGroup& group = *static_cast<LODGroup*>(AddComponentByName(g, "LODGroup"));
                std::vector<LOD> lods(3);
                lods[0].screenRelativeHeight = 0.6F;
                lods[1].screenRelativeHeight = 0.3F;
                lods[2].screenRelativeHeight = 0.1F;
                group.SetLODs(lods);
            }
            parameters.fieldOfView = 60;
            parameters.lodPosition = Vector3f(0, 2, -5);
            const LODGroupManager& manager = GetLODGroupManager();
            // Copying from index 1 shifts everything by one: groups[k] here is the manager's group
            // k + 1. The comparison in EngineSelection relies on that offset.
            for (int g = 1; g < manager.GetLODGroupCount(); ++g)
                groups.push_back(manager.GetLODGroupData(g));
        }

        CullingParameters parameters;
        std::vector<LODGroupManager::LODGroupData> groups;
    };

    Street& GetStreet()
    {
        // Built on the first call, outside the timed loops, and then shared by both benchmarks.
        static Street street;
        return street;
    }

    // The plain squared-distance test: each group's mask, the first level it is near enough for, into
    // masks that nothing else points into.
    void PlainMasks(const Street& street, uint8_t* __restrict masks)
    {
        // Dividing by 360 turns degrees into radians and halves the angle in one step. For a field
        // of view of 60 this is 2 * tan(30 degrees), about 1.155, so squared distances grow by
        // about 1.333 below.
        const float factor = 2.0F * std::tan(street.parameters.fieldOfView * float(M_PI) / 360.0F);
        const Vector3f position = street.parameters.lodPosition;
        const LODGroupManager::LODGroupData* groups = street.groups.data();
        const size_t count = street.groups.size();
        for (size_t g = 0; g < count; ++g)
        {
            const LODGroupManager::LODGroupData& data = groups[g];
            const Vector3f d = data.worldReferencePoint - position;
            const float sqr = Dot(d, d) * factor * factor;
            // Stays 0 for a group beyond its last level's distance, meaning that no level is
            // shown.
            uint8_t mask = 0;
            for (int i = 0; i < data.lodCount; ++i)
                if (sqr < data.distances[i] * data.distances[i])
                {
                    // Level i becomes bit i: masks 1, 2 and 4 for the three levels. Stopping at
                    // the first match leaves at most one bit set.
                    mask = uint8_t(1U << i);
                    break;
                }
            masks[g] = mask;
        }
    }

    void EngineSelection(benchmark::State& state)
    {
        Street& street = GetStreet();
        LODGroupManager& manager = GetLODGroupManager();
        const uint8_t* ours = nullptr;
        for (auto _ : state)
            benchmark::DoNotOptimize(ours = manager.ComputeLODMasks(street.parameters));
        // Subtracts the unused entry 0, so the counter shows the real number of groups.
        state.counters["groups"] = double(manager.GetLODGroupCount() - 1);
        // The same levels must be picked as in the plain loop (the manager's group 0 is no group).
        std::vector<uint8_t> plain(street.groups.size());
        PlainMasks(street, plain.data());
        // Two all-zero results would agree without proving anything, so at least one group must
        // show a level.
        const bool someShown = std::any_of(plain.begin(), plain.end(), [](uint8_t mask) { return mask != 0; });
        if (ours == nullptr || !someShown || !std::equal(plain.begin(), plain.end(), ours + 1))
            state.SkipWithError("the manager and the plain loop pick different levels");
        // The rate multiplies the groups by the iterations and divides by the time; inverting it
        // gives seconds per group. An iteration of 20 microseconds gives 20e-6 / 10000 = 2e-9,
        // which is 2 ns.
        state.counters["ns per group"] =
            benchmark::Counter(double(kGroups),
                               benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }

    void PlainLoop(benchmark::State& state)
    {
        Street& street = GetStreet();
        // Allocated before the loop, so that the timing covers only the selection.
        std::vector<uint8_t> masks(street.groups.size());
        for (auto _ : state)
        {
            PlainMasks(street, masks.data());
            benchmark::DoNotOptimize(masks.data());
        }
        state.counters["ns per group"] =
            benchmark::Counter(double(kGroups),
                               benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }
}

// The reporter in main is given these same two names, so a rename has to be made in both places.
BENCHMARK(EngineSelection)->Name("LOD/Engine10000Groups")->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainLoop)->Name("LOD/PlainLoop10000Groups")->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchmarkRatioReporter reporter("LOD/Engine10000Groups", "LOD/PlainLoop10000Groups", "for 10,000 groups");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
