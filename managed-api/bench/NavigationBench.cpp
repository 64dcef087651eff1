// 100,000 samplings of the courtyard fixture's surface from points lifted half a metre above it, in
// the player: scripts' NavMesh.SamplePosition through its binding and the engine's SamplePosition
// called natively, each against Detour alone doing the same work on the same mesh, findNearestPoly
// and closestPointOnPoly (goals: the binding at most 1.5 times Detour, the native call 1.1 times).
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshData.h"
#include "Runtime/NavMesh/NavMeshSettings.h"
#include "Runtime/TestSupport/NavMesh/NavMeshCourtyard.h"
#include "Runtime/TestSupport/PlayerBench/PlayerBench.h"
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
    // Samples per side in one pass; the point list is reused from its start when it is shorter
    // than this.
    const int kSamples = 100000;
    // Less than the 1.0 search limit used by both native sides, so the surface point each sample
    // was lifted from stays within reach.
    const Vector3f kLift(0.0F, 0.5F, 0.0F);

    // Everything the three sides share. The mesh is the one the engine queries, and the Detour
    // query runs on that same mesh's data.
    struct Bench
    {
        MonoImage* image = nullptr;
        NavMesh* mesh = nullptr;
        dtNavMeshQuery* query = nullptr;
        std::vector<Vector3f> points;
    };

    Bench& GetBench()
    {
        // The initialiser runs once, on the first call, and every later call returns the same
        // object.
        static Bench bench = [] {
            bench::StartHeadlessGLES20(64, 64);
            Bench made;
            made.image = bench::StartPlayerWithAssembly(ZIRUZ_BENCH_APP, ZIRUZ_MANAGED_DIR,
                                                        "NavigationBenchManaged.dll", bench::GameClock::Simulated);
            // Exit handlers run in reverse order of registration. This one is registered before
            // the static is complete, so the point list is destroyed first and the player shuts
            // down after it.
            std::atexit([] { PlayerShutdown(true, true); });
            // The courtyard becomes the level's mesh, which the scripts' class queries.
            const std::vector<uint8_t> set = MakeNavMeshFixture(NavMeshFixture::kCourtyard);
            made.mesh = static_cast<NavMesh*>(Object::Produce(kNavMeshClassID));
            made.mesh->Reset();
            made.mesh->SetMeshData(set.data(), set.size());
            made.mesh->AwakeAfterLoad(kAwakeDidLoadFromDisk);
            NavMeshSettings* settings = GetNavMeshSettingsPtr();
            // Checked before the settings are used and before the Detour mesh is dereferenced for
            // the query below.
            if (settings == nullptr || made.mesh->GetNavMeshData() == nullptr)
                bench::Fail("the level has no navigation settings, or the courtyard did not load");
            settings->SetNavMesh(made.mesh);
            settings->AwakeAfterLoad(kAwakeDidLoadFromDisk);
            made.query = dtAllocNavMeshQuery();
            // 2048 is the size of Detour's search node pool.
            made.query->init(&made.mesh->GetNavMeshData()->GetDetourMesh(), 2048);
            made.points = CourtyardPoints(*made.mesh);
            // Scripts get the points as one flat array, three floats to a point: the y of point 2
            // is at 2 * 3 + 1 = 7.
            MonoArray* coordinates = mono_array_new(mono_domain_get(), mono_get_single_class(), made.points.size() * 3);
            for (size_t i = 0; i < made.points.size(); ++i)
                for (size_t k = 0; k < 3; ++k)
                    mono_array_set(coordinates, float, i * 3 + k, (&made.points[i].x)[k]);
            // The array is passed as the object itself, while the int in BindingNanoseconds is
            // passed as a pointer to its value.
            void* args[] = { coordinates };
            bench::CallStatic(made.image, "VarurIzorov.Bench.NavigationBench:Setup(single[])", args);
            return made;
        }();
        return bench;
    }

    // The managed method times its own loop and returns a boxed 64-bit count. The number found is
    // fetched by a second call, made after the time has been returned, so it adds nothing to it.
    double BindingNanoseconds(int& found)
    {
        Bench& b = GetBench();
        int count = kSamples;
        void* args[] = { &count };
        const double time = double(*static_cast<int64_t*>(
            mono_object_unbox(bench::CallStatic(b.image, "VarurIzorov.Bench.NavigationBench:Samples(int)", args))));
        found = *static_cast<int*>(
            mono_object_unbox(bench::CallStatic(b.image, "VarurIzorov.Bench.NavigationBench:Found()")));
        return time;
    }

    template<class Sample>
    double Nanoseconds(int& found, const Sample& sample)
    {
        // Fetched before the clock starts, so a first-time setup could not land in the
        // measurement.
        const std::vector<Vector3f>& points = GetBench().points;
        found = 0;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kSamples; ++i)
            found += sample(points[size_t(i) % points.size()] + kLift) ? 1 : 0;
        // Makes the count observable, so the compiler cannot discard the sampling loop.
        benchmark::DoNotOptimize(found);
        return double(
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count());
    }

    bool NativeSample(const Vector3f& source)
    {
        NavMeshHit hit;
        // The distance of 1.0 and the mask with every bit set correspond to DetourSample's limit
        // and its default filter.
        return GetBench().mesh->SamplePosition(source, 1.0F, ~0u, hit);
    }

    bool DetourSample(const Vector3f& source)
    {
        // Static, so that building the filter is not paid for on every sample.
        static const dtQueryFilter filter;
        // Half-sizes of the search box, which reaches further at its corners than the 1.0 limit. A
        // nearest point 0.9 away in both x and z lies in the box but is 1.27 from the source, so
        // the distance test below has to reject it.
        const float extents[3] = { 1.0F, 1.0F, 1.0F };
        dtPolyRef ref = 0;
        float nearest[3], closest[3];
        GetBench().query->findNearestPoly(&source.x, extents, &filter, &ref, nearest);
        // The reference is still 0 when no polygon was found. The tests run in this order because
        // closest is only filled once closestPointOnPoly has succeeded.
        return ref != 0 && dtStatusSucceed(GetBench().query->closestPointOnPoly(ref, &source.x, closest, nullptr)) &&
               Magnitude(Vector3f(closest[0], closest[1], closest[2]) - source) <= 1.0F;
    }

    // Each iteration runs the three sides one after the other, so that load on the machine falls on all.
    void BM_SamplePosition(benchmark::State& state)
    {
        // Starts the player and loads the mesh ahead of the loop, outside the timed iterations.
        GetBench();
        double binding = 0, native = 0, detour = 0;
        int foundBinding = 0, foundNative = 0, foundDetour = 0;
        for (auto _ : state)
        {
            binding += BindingNanoseconds(foundBinding);
            native += Nanoseconds(foundNative, NativeSample);
            detour += Nanoseconds(foundDetour, DetourSample);
        }
        // Each pass overwrites the counts, so this compares those of the last iteration. Unequal
        // counts would mean the sides did different work and the ratios say nothing.
        if (foundBinding != foundDetour || foundNative != foundDetour)
            state.SkipWithError("the sides found different counts");
        const double count = double(state.iterations());
        // Milliseconds for a whole pass, not for one sample: 25 ms here is 250 ns a sample.
        state.counters["ms_binding"] = binding / count / 1e6;
        state.counters["ms_native"] = native / count / 1e6;
        state.counters["ms_detour"] = detour / count / 1e6;
        // A ratio of summed times, so longer iterations weigh more: 30 ms over 20 ms gives 1.5.
        state.counters["ratio_binding"] = binding / detour;
        state.counters["ratio_native"] = native / detour;
        state.counters["found"] = foundDetour;
    }
    BENCHMARK(BM_SamplePosition)->Unit(benchmark::kMillisecond);
}
