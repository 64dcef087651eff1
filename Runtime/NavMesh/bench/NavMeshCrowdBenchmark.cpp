// 200 and 1,000 agents across the courtyard fixture, each sent from a seeded point to another: one
// update of the engine's crowd against one of Detour's dtCrowd with the same agents, targets,
// steering flags and avoidance settings, on the same bytes. Time per update of 0.1 s, over the
// same 100 updates each (the agents walk, meet and arrive alike).
#include "Runtime/NavMesh/NavMeshCrowd.h"
#include "Runtime/TestSupport/NavMesh/NavMeshCourtyard.h"
#include "Runtime/TestSupport/BenchmarkRatioReporter.h"
#include <DetourCrowd.h>
#include <benchmark/benchmark.h>

namespace
{
    const float kStep = 0.1F;
    const float kRadius = 0.3F;
    const int kFlags = kCrowdObstacleAvoidance | kCrowdSeparation | kCrowdOptimizeVisibility | kCrowdOptimizeTopology;
    const float kExtents[3] = { 0.5F, 2.0F, 0.5F };

    void EngineCrowd(benchmark::State& state)
    {
        Courtyard& yard = GetCourtyard();
        const int agents = int(state.range(0));
        NavMeshCrowd crowd;
        crowd.Init(agents, kRadius, *yard.mesh->GetNavMeshData(), 100);
        CrowdAgentParams params;
        params.radius = kRadius;
        params.updateFlags = kFlags;
        const NavMeshQueryFilter filter;
        const dtQueryFilter detourFilter;
        for (int i = 0; i < agents; ++i)
        {
            const int index = crowd.AddAgent(&yard.ends[i].x, params, filter);
            dtPolyRef ref = 0;
            float target[3];
            crowd.GetQuery()->findNearestPoly(&yard.ends[1000 + i].x, kExtents, &detourFilter, &ref, target);
            crowd.RequestMoveTarget(index, ref, target);
        }
        crowd.Update(kStep);
        for (auto _ : state)
            crowd.Update(kStep);
    }

    void DetourCrowd(benchmark::State& state)
    {
        Courtyard& yard = GetCourtyard();
        const int agents = int(state.range(0));
        dtCrowd* crowd = dtAllocCrowd();
        crowd->init(agents, kRadius, yard.detour);
        // The engine's avoidance settings, so both steer alike.
        NavMeshCrowd engine;
        engine.Init(1, kRadius, *yard.mesh->GetNavMeshData(), 100);
        for (int set = 0; set < DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS; ++set)
            crowd->setObstacleAvoidanceParams(set, &engine.GetObstacleAvoidanceParams(set));
        dtCrowdAgentParams params = {};
        params.radius = kRadius;
        params.height = 2.0F;
        params.maxAcceleration = 8.0F;
        params.maxSpeed = 3.5F;
        params.collisionQueryRange = kRadius * 12.0F;
        params.pathOptimizationRange = kRadius * 30.0F;
        params.separationWeight = 2.0F;
        params.updateFlags = static_cast<unsigned char>(kFlags);
        for (int i = 0; i < agents; ++i)
        {
            const int index = crowd->addAgent(&yard.ends[i].x, &params);
            dtPolyRef ref = 0;
            float target[3];
            crowd->getNavMeshQuery()->findNearestPoly(&yard.ends[1000 + i].x, kExtents, crowd->getFilter(0), &ref,
                                                      target);
            crowd->requestMoveTarget(index, ref, target);
        }
        crowd->update(kStep, nullptr);
        for (auto _ : state)
            crowd->update(kStep, nullptr);
        dtFreeCrowd(crowd);
    }
}

// The sizes by name, so the ratio line finds the larger one.
BENCHMARK(EngineCrowd)->Name("NavMesh/EngineCrowd200Agents")->Arg(200)->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK(DetourCrowd)->Name("NavMesh/DetourCrowd200Agents")->Arg(200)->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK(EngineCrowd)
    ->Name("NavMesh/EngineCrowd1000Agents")
    ->Arg(1000)
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(DetourCrowd)
    ->Name("NavMesh/DetourCrowd1000Agents")
    ->Arg(1000)
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchmarkRatioReporter reporter("NavMesh/EngineCrowd1000Agents", "NavMesh/DetourCrowd1000Agents",
                                    "for an update of 1,000 agents");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
