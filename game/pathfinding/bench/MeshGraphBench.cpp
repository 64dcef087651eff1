// The kit's navigation-mesh build and nearest-triangle query under Mono beside Detour on the same
// 20,000 triangles of a seeded height field, in one run: the build against a plain edge-map adjacency
// plus dtCreateNavMeshData, the query against findNearestPoly. The report ends with the kit's time
// over Detour's for each.
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourCommon.h>
#include <DetourNavMeshQuery.h>
#include <algorithm>
#include <unordered_map>
#include "ManagedBenchHost.h"

namespace
{
    constexpr int kCells = 100;
    constexpr int kSeed = 7;
    constexpr int kQueries = 100000;
    // The kit scans every triangle per query: it answers a slice of the queries per iteration.
    constexpr int kKitQueries = 200;
    constexpr float kCellSize = 0.01f;

    using bench::ArrayOf;
    using bench::FindMethod;
    using bench::Invoke;

    struct Managed
    {
        MonoMethod* build = nullptr;
        MonoMethod* nearest = nullptr;
        MonoMethod* nearestIndices = nullptr;
        std::vector<float> vertices;
        std::vector<int32_t> triangles;
        std::vector<float> queries;

        Managed()
        {
            MonoImage* image = bench::OpenAssembly(ZIRUZ_MANAGED_DIR, "MeshGraphBenchManaged");
            int cells = kCells, seed = kSeed, count = kQueries;
            void* setup[] = { &cells, &seed, &count };
            Invoke(FindMethod(image, "Morvask.Bench.MeshGraphBench:Setup(int,int,int)"), setup);
            build = FindMethod(image, "Morvask.Bench.MeshGraphBench:Build()");
            nearest = FindMethod(image, "Morvask.Bench.MeshGraphBench:Nearest(int)");
            nearestIndices = FindMethod(image, "Morvask.Bench.MeshGraphBench:NearestIndices(int)");
            vertices = ArrayOf<float>(Invoke(FindMethod(image, "Morvask.Bench.MeshGraphBench:Vertices()"), nullptr));
            triangles =
                ArrayOf<int32_t>(Invoke(FindMethod(image, "Morvask.Bench.MeshGraphBench:Triangles()"), nullptr));
            queries = ArrayOf<float>(Invoke(FindMethod(image, "Morvask.Bench.MeshGraphBench:Queries()"), nullptr));
        }
    };

    Managed& Runtime()
    {
        static Managed managed;
        return managed;
    }

    // Detour over the same triangles: neighbours from an edge map, then the tile data and a query.
    struct Detour
    {
        std::vector<int> neighbours;
        int64_t links = 0;
        dtNavMesh* mesh = nullptr;
        dtNavMeshQuery* query = nullptr;

        explicit Detour(const Managed& m) { Build(m); }

        ~Detour() { Release(); }

        void Release()
        {
            dtFreeNavMeshQuery(query);
            dtFreeNavMesh(mesh);
            query = nullptr;
            mesh = nullptr;
        }

        void Build(const Managed& m)
        {
            Release();
            size_t count = m.triangles.size() / 3;
            neighbours.assign(3 * count, -1);
            std::unordered_map<uint64_t, int> edges;
            edges.reserve(3 * count);
            links = 0;
            for (size_t t = 0; t < count; ++t)
            {
                for (int j = 0; j < 3; ++j)
                {
                    uint32_t a = m.triangles[3 * t + j], b = m.triangles[3 * t + (j + 1) % 3];
                    uint64_t key = static_cast<uint64_t>(std::min(a, b)) << 32 | std::max(a, b);
                    auto [it, added] = edges.emplace(key, static_cast<int>(3 * t + j));
                    if (!added)
                    {
                        neighbours[3 * t + j] = it->second / 3;
                        neighbours[it->second] = static_cast<int>(t);
                        links += 2;
                    }
                }
            }
            float bmin[3] = { 1e30f, 1e30f, 1e30f }, bmax[3] = { -1e30f, -1e30f, -1e30f };
            for (size_t i = 0; i < m.vertices.size(); i += 3)
            {
                for (int k = 0; k < 3; ++k)
                {
                    bmin[k] = std::min(bmin[k], m.vertices[i + k]);
                    bmax[k] = std::max(bmax[k], m.vertices[i + k]);
                }
            }
            std::vector<unsigned short> verts(m.vertices.size());
            for (size_t i = 0; i < m.vertices.size(); ++i)
                verts[i] = static_cast<unsigned short>((m.vertices[i] - bmin[i % 3]) / kCellSize + 0.5f);
            // Detour winds polygons the other way round: corners and their edges' neighbours reversed.
            std::vector<unsigned short> polys(6 * count);
            for (size_t t = 0; t < count; ++t)
            {
                for (int j = 0; j < 3; ++j)
                {
                    polys[6 * t + j] = static_cast<unsigned short>(m.triangles[3 * t + (3 - j) % 3]);
                    int n = neighbours[3 * t + (5 - j) % 3];
                    polys[6 * t + 3 + j] = n < 0 ? 0xffff : static_cast<unsigned short>(n);
                }
            }
            std::vector<unsigned short> flags(count, 1);
            std::vector<unsigned char> areas(count, 0);
            dtNavMeshCreateParams params = {};
            params.verts = verts.data();
            params.vertCount = static_cast<int>(verts.size() / 3);
            params.polys = polys.data();
            params.polyFlags = flags.data();
            params.polyAreas = areas.data();
            params.polyCount = static_cast<int>(count);
            params.nvp = 3;
            params.walkableHeight = 2.0f;
            params.walkableRadius = 0.5f;
            // No climb: a point over several polygons then scores each by its height above it.
            params.walkableClimb = 0.0f;
            dtVcopy(params.bmin, bmin);
            dtVcopy(params.bmax, bmax);
            params.cs = kCellSize;
            params.ch = kCellSize;
            params.buildBvTree = true;
            unsigned char* data = nullptr;
            int size = 0;
            if (!dtCreateNavMeshData(&params, &data, &size))
            {
                fprintf(stderr, "Detour refuses the mesh\n");
                exit(1);
            }
            mesh = dtAllocNavMesh();
            query = dtAllocNavMeshQuery();
            if (dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA)) || dtStatusFailed(query->init(mesh, 2048)))
            {
                fprintf(stderr, "Detour cannot open the mesh\n");
                exit(1);
            }
        }

        int Nearest(const float* p) const
        {
            const float extents[3] = { 2.0f, 4.0f, 2.0f };
            dtQueryFilter filter;
            dtPolyRef ref = 0;
            float point[3];
            query->findNearestPoly(p, extents, &filter, &ref, point);
            unsigned int salt, tile, poly;
            mesh->decodePolyId(ref, salt, tile, poly);
            return ref == 0 ? -1 : static_cast<int>(poly);
        }
    };

    void KitBuild(benchmark::State& state)
    {
        Managed& m = Runtime();
        int64_t links = 0;
        for (auto _ : state)
            links = bench::InvokeLong(m.build, nullptr);
        Detour reference(m);
        if (links != reference.links)
            state.SkipWithError("the kit and the edge map disagree on the links");
        state.counters["links"] = static_cast<double>(links);
    }

    void DetourBuild(benchmark::State& state)
    {
        Managed& m = Runtime();
        Detour detour(m);
        for (auto _ : state)
            detour.Build(m);
        state.counters["links"] = static_cast<double>(detour.links);
    }

    void KitNearest(benchmark::State& state)
    {
        Managed& m = Runtime();
        int count = kKitQueries;
        void* args[] = { &count };
        for (auto _ : state)
            benchmark::DoNotOptimize(bench::InvokeLong(m.nearest, args));
        state.counters["ns/query"] =
            benchmark::Counter(static_cast<double>(count),
                               benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
        // Outside the timing: how often the two agree on the triangle (ties on shared edges may differ).
        Detour detour(m);
        auto* found = reinterpret_cast<MonoArray*>(Invoke(m.nearestIndices, args));
        int agree = 0;
        for (int q = 0; q < count; ++q)
            agree += mono_array_get(found, int32_t, q) == detour.Nearest(&m.queries[3 * q]) ? 1 : 0;
        state.counters["agree"] = static_cast<double>(agree) / count;
    }

    void DetourNearest(benchmark::State& state)
    {
        Managed& m = Runtime();
        Detour detour(m);
        for (auto _ : state)
        {
            int64_t sum = 0;
            for (int q = 0; q < kQueries; ++q)
                sum += detour.Nearest(&m.queries[3 * q]);
            benchmark::DoNotOptimize(sum);
        }
        state.counters["ns/query"] =
            benchmark::Counter(static_cast<double>(kQueries),
                               benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }
}

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("MeshBuild/edgemap+detour/cpp", DetourBuild)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("MeshBuild/kit/mono", KitBuild)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("MeshNearest/detour/cpp", DetourNearest)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("MeshNearest/kit/mono", KitNearest)->Unit(benchmark::kMillisecond);
    bench::RatioReporter reporter("the kit over Detour, CPU time for the same work",
                                  { { "MeshBuild/kit/mono", "MeshBuild/edgemap+detour/cpp", 1.0 },
                                    { "MeshNearest/kit/mono", "MeshNearest/detour/cpp",
                                      static_cast<double>(kQueries) / kKitQueries } });
    return bench::Run(argc, argv, reporter);
}
