// The kit's navigation-mesh build, nearest-triangle query and funnel under Mono beside Detour on the
// same 20,000 triangles of a seeded height field, in one run: the build against a plain edge-map
// adjacency plus dtCreateNavMeshData, the query against findNearestPoly, the funnel through 100,000
// corridors of about 50 triangles from findPath against findStraightPath on the same corridors, and
// 1,000 path searches between the first corridors' ends against findPath; and the build of the test
// level's Recast mesh against the same reference. The report ends with the kit's time over Detour's
// for each.
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourCommon.h>
#include <DetourNavMeshQuery.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <unordered_map>
#include "ManagedBenchHost.h"

namespace
{
    // Two triangles per cell make the 20,000. Detour's builder keeps neighbour indices in unsigned
    // shorts and reads the 0x8000 bit as a border mark, so a mesh given to Detour here must stay
    // at or below 32,768 triangles.
    constexpr int kCells = 100;
    constexpr int kSeed = 7;
    constexpr int kQueries = 100000;
    // The kit scans every triangle per query: it answers a slice of the queries per iteration.
    constexpr int kKitQueries = 200;
    // Step of the grid that Detour's vertices are rounded to, on all three axes. The coordinates
    // are unsigned shorts, so a mesh may span about 655 units per axis; a span of 100 units takes
    // 10,000 steps.
    constexpr float kCellSize = 0.01f;
    constexpr int kCorridors = 100000;
    // Capacity of the buffers for findPath and findStraightPath. Accepted corridors have at most
    // 60 polygons, so their straight paths fit with room to spare.
    constexpr int kMaxCorridorPolys = 256;
    // Must not exceed kCorridors, because the path searches index the first kPaths corridors
    // directly.
    constexpr int kPaths = 1000;

    using bench::ArrayOf;
    using bench::FindMethod;
    using bench::Invoke;

    // A mesh's triangles and the kit's method that builds a graph of them.
    struct MeshArrays
    {
        MonoMethod* build = nullptr;
        std::vector<float> vertices;
        std::vector<int32_t> triangles;
    };

    // Runs the managed setup once and holds the method handles together with native copies of its
    // data. The fields `vertices` and `triangles` are named as in MeshArrays, so the templates of
    // Detour accept either type as a mesh.
    struct Managed
    {
        MonoMethod* build = nullptr;
        MonoMethod* nearest = nullptr;
        MonoMethod* nearestDistances = nullptr;
        MonoMethod* setCorridors = nullptr;
        MonoMethod* funnel = nullptr;
        MonoMethod* setPairs = nullptr;
        MonoMethod* paths = nullptr;
        std::vector<float> vertices;
        std::vector<int32_t> triangles;
        std::vector<float> queries;
        MeshArrays level;

        Managed()
        {
            MonoImage* image = bench::OpenAssembly(ZIRUZ_MANAGED_DIR, "MeshGraphBenchManaged");
            // Mono takes value-type arguments as pointers to the values, so the ints need
            // addresses that stay valid through the call. Setup has to run before the arrays are
            // fetched below.
            int cells = kCells, seed = kSeed, count = kQueries;
            void* setup[] = { &cells, &seed, &count };
            Invoke(FindMethod(image, "Morvask.Bench.MeshGraphBench:Setup(int,int,int)"), setup);
            build = FindMethod(image, "Morvask.Bench.MeshGraphBench:Build()");
            nearest = FindMethod(image, "Morvask.Bench.MeshGraphBench:Nearest(int)");
            nearestDistances = FindMethod(image, "Morvask.Bench.MeshGraphBench:NearestDistances(int)");
            setCorridors = FindMethod(image, "Morvask.Bench.MeshGraphBench:SetCorridors(single[],single[],int[])");
            funnel = FindMethod(image, "Morvask.Bench.MeshGraphBench:Funnel()");
            setPairs = FindMethod(image, "Morvask.Bench.MeshGraphBench:SetPairs(int[],int[])");
            paths = FindMethod(image, "Morvask.Bench.MeshGraphBench:Paths()");
            vertices = ArrayOf<float>(Invoke(FindMethod(image, "Morvask.Bench.MeshGraphBench:Vertices()"), nullptr));
            triangles =
                ArrayOf<int32_t>(Invoke(FindMethod(image, "Morvask.Bench.MeshGraphBench:Triangles()"), nullptr));
            queries = ArrayOf<float>(Invoke(FindMethod(image, "Morvask.Bench.MeshGraphBench:Queries()"), nullptr));
            // A string is a reference type, so the object itself goes into the argument array
            // rather than the address of a variable. SetupLevel comes before the two level arrays
            // are read.
            void* obj[] = { mono_string_new(mono_domain_get(), ZIRUZ_LEVEL_MESH) };
            Invoke(FindMethod(image, "Morvask.Bench.MeshGraphBench:SetupLevel(string)"), obj);
            level.build = FindMethod(image, "Morvask.Bench.MeshGraphBench:BuildLevel()");
            level.vertices =
                ArrayOf<float>(Invoke(FindMethod(image, "Morvask.Bench.MeshGraphBench:LevelVertices()"), nullptr));
            level.triangles =
                ArrayOf<int32_t>(Invoke(FindMethod(image, "Morvask.Bench.MeshGraphBench:LevelTriangles()"), nullptr));
        }
    };

    // Built on the first call, so main can register the benchmarks without starting the managed
    // setup. The benchmarks call it before their timed loops, which keeps that cost out of the
    // results.
    Managed& Runtime()
    {
        static Managed managed;
        return managed;
    }

    // Detour over the same triangles: neighbours from an edge map, then the tile data and a query.
    struct Detour
    {
        // One entry per triangle edge: slot 3 * t + j is the edge from corner j to corner j + 1 of
        // triangle t, and -1 means that no triangle lies across it.
        std::vector<int> neighbours;
        // Six entries per triangle in Detour's input layout: three corner indices, then the
        // neighbour across each edge, with 0xffff for none. It is kept after the build because
        // Portal reads it.
        std::vector<unsigned short> polys;
        // The vertices after rounding to the grid, which are the positions Detour itself works
        // with. Portals taken from the unrounded input would differ slightly from Detour's own.
        std::vector<float> placed;
        // Directed neighbour links: an edge shared by two triangles counts twice, once from either
        // side. KitBuild compares the kit's count with this.
        int64_t links = 0;
        // This object owns both pointers, and Release frees them.
        dtNavMesh* mesh = nullptr;
        dtNavMeshQuery* query = nullptr;

        template<typename Mesh>
        explicit Detour(const Mesh& m)
        {
            Build(m);
        }

        ~Detour() { Release(); }

        // The query goes first because it refers to the mesh. Null pointers are accepted by both
        // free functions, so this also works before the first build, and resetting to null lets
        // the destructor run after an explicit call.
        void Release()
        {
            dtFreeNavMeshQuery(query);
            dtFreeNavMesh(mesh);
            query = nullptr;
            mesh = nullptr;
        }

        // Can be called again on the same object: it releases the old mesh first and refills the
        // vectors, which lets TimeDetourBuild repeat it in its loop. A mesh that Detour rejects
        // ends the program.
        template<typename Mesh>
        void Build(const Mesh& m)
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
                    // Ordering the two corners makes the key independent of direction: the edge 5
                    // to 9 in one triangle and 9 to 5 in the next both give 5 in the high half and
                    // 9 in the low half.
                    uint64_t key = static_cast<uint64_t>(std::min(a, b)) << 32 | std::max(a, b);
                    auto [it, added] = edges.emplace(key, static_cast<int>(3 * t + j));
                    // A failed insert means an earlier triangle has this edge, and the map returns
                    // that triangle's slot. With slot 2 stored and t = 4, j = 1, slot 13 receives
                    // 2 / 3 = 0 and slot 2 receives 4. This relies on at most two triangles
                    // sharing an edge.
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
            placed.resize(m.vertices.size());
            for (size_t i = 0; i < m.vertices.size(); ++i)
            {
                // Adding 0.5 before the truncation rounds to the nearest step, which moves a
                // coordinate by at most 0.005. An offset of 1.234 becomes 123.9, is stored as 123
                // and is placed at 1.23. Subtracting the minimum keeps the value non-negative, as
                // the unsigned type needs.
                verts[i] = static_cast<unsigned short>((m.vertices[i] - bmin[i % 3]) / kCellSize + 0.5f);
                placed[i] = bmin[i % 3] + verts[i] * kCellSize;
            }
            // The kit's winding is Detour's: corners in order, each edge's neighbour beside it.
            polys.assign(6 * count, 0);
            for (size_t t = 0; t < count; ++t)
            {
                for (int j = 0; j < 3; ++j)
                {
                    polys[6 * t + j] = static_cast<unsigned short>(m.triangles[3 * t + j]);
                    int n = neighbours[3 * t + j];
                    polys[6 * t + 3 + j] = n < 0 ? 0xffff : static_cast<unsigned short>(n);
                }
            }
            // The default dtQueryFilter accepts a polygon only if it has some flag set, so zero
            // here would hide the whole mesh from the queries. Area 0 has the filter's default
            // cost of 1.
            std::vector<unsigned short> flags(count, 1);
            std::vector<unsigned char> areas(count, 0);
            // Zeroed so that the optional inputs stay absent: there are no off-mesh connections,
            // and without a detail mesh Detour derives the heights from the polygons themselves.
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
            // DT_TILE_FREE_DATA hands `data` to the mesh, so it is not freed here. The query gets
            // 2,048 search nodes; a search that runs out of them returns a partial path, which is
            // why callers compare the last polygon with the target.
            if (dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA)) || dtStatusFailed(query->init(mesh, 2048)))
            {
                fprintf(stderr, "Detour cannot open the mesh\n");
                exit(1);
            }
        }

        // The whole mesh is one tile and Detour keeps the input order of the polygons, so the
        // polygon part of a reference is the triangle's index in the source arrays. The managed
        // side can therefore be given the same number.
        static int Index(const dtNavMesh* mesh, dtPolyRef ref)
        {
            unsigned int salt, tile, poly;
            mesh->decodePolyId(ref, salt, tile, poly);
            return static_cast<int>(poly);
        }

        // The edge the two polygons share, its ends in the first polygon's order, as Detour's own
        // portal points are.
        void Portal(dtPolyRef from, dtPolyRef to, std::vector<float>& left, std::vector<float>& right) const
        {
            // The two polygons must be neighbours, as consecutive polygons of a findPath result
            // are here. Otherwise nothing is appended, and the portal count recorded by Corridors
            // would no longer match the data.
            int a = Index(mesh, from), b = Index(mesh, to);
            for (int j = 0; j < 3; ++j)
            {
                if (polys[6 * a + 3 + j] != b)
                    continue;
                const float* l = &placed[3 * polys[6 * a + j]];
                const float* r = &placed[3 * polys[6 * a + (j + 1) % 3]];
                left.insert(left.end(), l, l + 3);
                right.insert(right.end(), r, r + 3);
                return;
            }
        }

        // The polygon nearest to p and, in `distance`, how far its nearest point lies.
        int Nearest(const float* p, float* distance = nullptr) const
        {
            // Half sizes of the search box around p. If no polygon lies within it the reference
            // stays 0, and the method returns -1 and a distance of 1e30 without reading `point`,
            // which has no value then.
            const float extents[3] = { 2.0f, 4.0f, 2.0f };
            dtQueryFilter filter;
            dtPolyRef ref = 0;
            float point[3];
            query->findNearestPoly(p, extents, &filter, &ref, point);
            if (distance != nullptr)
                *distance = ref == 0 ? 1e30f : dtVdist(p, point);
            return ref == 0 ? -1 : Index(mesh, ref);
        }
    };

    // Corridors of about 50 triangles from Detour's findPath between seeded points: the polygons for
    // findStraightPath and the portals, with the ends as first and last entries, for the kit's funnel.
    struct Corridors
    {
        std::vector<std::vector<dtPolyRef>> polys;
        std::vector<std::array<float, 3>> starts;
        std::vector<std::array<float, 3>> ends;
        // Total length from Straight in thousandths of a unit; 0 means not measured yet.
        // DetourStraightPath fills it and KitFunnel checks against it.
        int64_t straightLength = 0;

        // Draws random pairs until kCorridors of them pass the filters, then sends the portals to
        // the managed side. The fixed seed repeats the same draws from run to run, and the kit's
        // funnel depends on the final SetCorridors call.
        explicit Corridors(Managed& m, const Detour& detour)
        {
            std::mt19937 random(kSeed);
            std::uniform_real_distribution<float> at(1.0f, kCells - 1.0f);
            std::vector<float> left, right;
            std::vector<int32_t> counts;
            dtQueryFilter filter;
            const float extents[3] = { 2.0f, 4.0f, 2.0f };
            while (static_cast<int>(polys.size()) < kCorridors)
            {
                // The initialisers in braces are evaluated left to right, so x is drawn before z
                // and the sequence stays reproducible. The height is just a starting value;
                // findNearestPoly replaces it below.
                std::array<float, 3> a = { at(random), 1.0f, at(random) };
                // The position range serves as radians too: 98 radians are more than 15 full
                // turns, so the directions come out nearly even.
                float angle = at(random);
                std::array<float, 3> b = { a[0] + 17.0f * std::cos(angle), 1.0f, a[2] + 17.0f * std::sin(angle) };
                if (b[0] < 1.0f || b[2] < 1.0f || b[0] > kCells - 1.0f || b[2] > kCells - 1.0f)
                    continue;
                dtPolyRef from = 0, to = 0;
                // The same array is passed in and out, so each end moves onto the mesh before the
                // path search and the portals use it.
                detour.query->findNearestPoly(a.data(), extents, &filter, &from, a.data());
                detour.query->findNearestPoly(b.data(), extents, &filter, &to, b.data());
                std::vector<dtPolyRef> path(kMaxCorridorPolys);
                int count = 0;
                detour.query->findPath(from, to, a.data(), b.data(), &filter, path.data(), &count, kMaxCorridorPolys);
                // The length test comes first, so a failed search with a count of 0 is dropped
                // before path[count - 1] is read. The last test drops partial paths, so
                // DetourFindPath can expect to reach the target when it repeats these searches.
                if (count < 40 || count > 60 || path[count - 1] != to)
                    continue;
                path.resize(count);
                // A corridor of `count` polygons has count - 1 shared edges, plus its start and
                // end as portals of zero width: 50 polygons give 49 + 2 = 51 entries.
                counts.push_back(count + 1);
                left.insert(left.end(), a.begin(), a.end());
                right.insert(right.end(), a.begin(), a.end());
                for (int i = 0; i + 1 < count; ++i)
                    detour.Portal(path[i], path[i + 1], left, right);
                left.insert(left.end(), b.begin(), b.end());
                right.insert(right.end(), b.begin(), b.end());
                polys.push_back(std::move(path));
                starts.push_back(a);
                ends.push_back(b);
            }
            // The corridors lie end to end in two flat arrays of three floats per portal, and
            // `counts` tells where one stops and the next begins.
            MonoDomain* domain = mono_domain_get();
            MonoArray* l = mono_array_new(domain, mono_get_single_class(), left.size());
            MonoArray* r = mono_array_new(domain, mono_get_single_class(), right.size());
            MonoArray* c = mono_array_new(domain, mono_get_int32_class(), counts.size());
            std::copy(left.begin(), left.end(), mono_array_addr(l, float, 0));
            std::copy(right.begin(), right.end(), mono_array_addr(r, float, 0));
            std::copy(counts.begin(), counts.end(), mono_array_addr(c, int32_t, 0));
            void* args[] = { l, r, c };
            Invoke(m.setCorridors, args);
        }

        // Runs findStraightPath over the stored corridors and returns the summed length in
        // thousandths, truncated, so a total of 17.25 gives 17250. The integer can be compared
        // directly with what the kit's funnel returns.
        int64_t Straight(const Detour& detour)
        {
            double length = 0;
            std::vector<float> points(3 * kMaxCorridorPolys);
            for (size_t i = 0; i < polys.size(); ++i)
            {
                int count = 0;
                detour.query->findStraightPath(starts[i].data(), ends[i].data(), polys[i].data(),
                                               static_cast<int>(polys[i].size()), points.data(), nullptr, nullptr,
                                               &count, kMaxCorridorPolys);
                // Measures on the ground plane: index 3k - 3 is the previous point's x and 3k - 1
                // its z. Height is left out of the sum.
                for (int k = 1; k < count; ++k)
                    length += std::hypot(points[3 * k] - points[3 * k - 3], points[3 * k + 2] - points[3 * k - 1]);
            }
            return static_cast<int64_t>(length * 1000);
        }
    };

    // The argument matters on the first call only, when the corridors are built. Their polygon
    // references belong to that mesh, so callers pass the one from SharedDetour.
    Corridors& SharedCorridors(const Detour& detour)
    {
        static Corridors corridors(Runtime(), detour);
        return corridors;
    }

    Detour& SharedDetour()
    {
        static Detour detour(Runtime());
        return detour;
    }

    void DetourStraightPath(benchmark::State& state)
    {
        Detour& detour = SharedDetour();
        Corridors& corridors = SharedCorridors(detour);
        int64_t length = 0;
        for (auto _ : state)
            length = corridors.Straight(detour);
        corridors.straightLength = length;
        state.counters["ns/corridor"] =
            benchmark::Counter(static_cast<double>(kCorridors),
                               benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }

    // Both sides handle the same corridors in an iteration, so the times compare directly. The
    // length of the last iteration is checked after the loop.
    void KitFunnel(benchmark::State& state)
    {
        Managed& m = Runtime();
        Detour& detour = SharedDetour();
        Corridors& corridors = SharedCorridors(detour);
        int64_t length = 0;
        for (auto _ : state)
            length = bench::InvokeLong(m.funnel, nullptr);
        // Zero when this benchmark runs without DetourStraightPath before it, for example under a
        // filter, so the reference is then computed here, outside the timing.
        if (corridors.straightLength == 0)
            corridors.straightLength = corridors.Straight(detour);
        // The same portals give the same lines, up to float rounding.
        if (std::abs(length - corridors.straightLength) > corridors.straightLength / 10000)
            state.SkipWithError("the funnel and findStraightPath disagree on the lines' length");
        state.counters["ns/corridor"] =
            benchmark::Counter(static_cast<double>(kCorridors),
                               benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }

    // The first corridors' end triangles, searched again from scratch by both sides.
    void SharePairs(Managed& m, const Detour& detour, const Corridors& corridors)
    {
        // The library may call a benchmark function several times while it settles the iteration
        // count, and the flag keeps the pairs from being sent again.
        static bool shared = false;
        if (shared)
            return;
        shared = true;
        MonoDomain* domain = mono_domain_get();
        MonoArray* starts = mono_array_new(domain, mono_get_int32_class(), kPaths);
        MonoArray* ends = mono_array_new(domain, mono_get_int32_class(), kPaths);
        for (int p = 0; p < kPaths; ++p)
        {
            mono_array_set(starts, int32_t, p, Detour::Index(detour.mesh, corridors.polys[p].front()));
            mono_array_set(ends, int32_t, p, Detour::Index(detour.mesh, corridors.polys[p].back()));
        }
        void* args[] = { starts, ends };
        Invoke(m.setPairs, args);
    }

    void DetourFindPath(benchmark::State& state)
    {
        Detour& detour = SharedDetour();
        Corridors& corridors = SharedCorridors(detour);
        dtQueryFilter filter;
        std::vector<dtPolyRef> path(kMaxCorridorPolys);
        int64_t reached = 0;
        for (auto _ : state)
        {
            // Reset per iteration, so the value checked after the loop counts a single pass and
            // can be compared with kPaths.
            reached = 0;
            for (int p = 0; p < kPaths; ++p)
            {
                int count = 0;
                dtPolyRef to = corridors.polys[p].back();
                detour.query->findPath(corridors.polys[p].front(), to, corridors.starts[p].data(),
                                       corridors.ends[p].data(), &filter, path.data(), &count, kMaxCorridorPolys);
                reached += count > 0 && path[count - 1] == to ? 1 : 0;
            }
        }
        if (reached != kPaths)
            state.SkipWithError("Detour did not reach every target");
        state.counters["paths/s"] =
            benchmark::Counter(static_cast<double>(kPaths), benchmark::Counter::kIsIterationInvariantRate);
    }

    void KitPaths(benchmark::State& state)
    {
        Managed& m = Runtime();
        Detour& detour = SharedDetour();
        SharePairs(m, detour, SharedCorridors(detour));
        int64_t reached = 0;
        for (auto _ : state)
            reached = bench::InvokeLong(m.paths, nullptr);
        if (reached != kPaths)
            state.SkipWithError("the kit did not reach every target");
        state.counters["paths/s"] =
            benchmark::Counter(static_cast<double>(kPaths), benchmark::Counter::kIsIterationInvariantRate);
    }

    void KitBuild(benchmark::State& state, bool level)
    {
        Managed& m = Runtime();
        int64_t links = 0;
        for (auto _ : state)
            links = bench::InvokeLong(level ? m.level.build : m.build, nullptr);
        // The reference is a temporary Detour built after the loop, so its cost is not timed, and
        // it is destroyed as soon as its link count has been read.
        int64_t expected = level ? Detour(m.level).links : Detour(m).links;
        if (links != expected)
            state.SkipWithError("the kit and the edge map disagree on the links");
        state.counters["links"] = static_cast<double>(links);
    }

    template<typename Mesh>
    void TimeDetourBuild(benchmark::State& state, const Mesh& mesh)
    {
        // The constructor already does one build outside the timing, so the timed builds reuse the
        // capacity of the member vectors. Each timed build also includes freeing the previous
        // mesh.
        Detour detour(mesh);
        for (auto _ : state)
            detour.Build(mesh);
        state.counters["links"] = static_cast<double>(detour.links);
    }

    // The two meshes have different types, so the choice is made by branching into two instances
    // of the template.
    void DetourBuild(benchmark::State& state, bool level)
    {
        Managed& m = Runtime();
        if (level)
            TimeDetourBuild(state, m.level);
        else
            TimeDetourBuild(state, m);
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
        // Outside the timing: the kit's point is never farther than Detour's (Detour scores a point
        // over a polygon by its height above it, so the two may pick different triangles).
        Detour detour(m);
        // The first `count` queries are compared one by one. Rounding moves a corner by at most
        // 0.005 per axis, about 0.0087 in space, so a tolerance of 0.01 covers Detour's shifted
        // surface. Where Detour finds nothing the reference is 1e30 and the test passes.
        auto* found = reinterpret_cast<MonoArray*>(Invoke(m.nearestDistances, args));
        for (int q = 0; q < count; ++q)
        {
            float reference = 0.0f;
            detour.Nearest(&m.queries[3 * q], &reference);
            if (mono_array_get(found, float, q) > reference + 0.01f)
                state.SkipWithError("the kit found a point farther than Detour's");
        }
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
            // Consuming the sum keeps the compiler from dropping the queries, whose results are
            // not used otherwise.
            benchmark::DoNotOptimize(sum);
        }
        state.counters["ns/query"] =
            benchmark::Counter(static_cast<double>(kQueries),
                               benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }
}

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("MeshBuild/edgemap+detour/cpp", DetourBuild, false)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("MeshBuild/kit/mono", KitBuild, false)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LevelMeshBuild/edgemap+detour/cpp", DetourBuild, true)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("LevelMeshBuild/kit/mono", KitBuild, true)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("MeshNearest/detour/cpp", DetourNearest)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("MeshNearest/kit/mono", KitNearest)->Unit(benchmark::kMillisecond);
    // Registered before the kit's funnel so that, in the default order, the reference length is
    // already stored when KitFunnel needs it.
    benchmark::RegisterBenchmark("Funnel/findStraightPath/cpp", DetourStraightPath)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Funnel/kit/mono", KitFunnel)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("MeshPaths/findPath/cpp", DetourFindPath)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("MeshPaths/kit/mono", KitPaths)->Unit(benchmark::kMillisecond);
    // The pairs must repeat the registered names exactly. The nearest query carries the factor
    // 100,000 / 200 = 500, because one Detour iteration answers that many times more queries than
    // one of the kit's.
    bench::RatioReporter reporter("the kit over Detour, CPU time for the same work",
                                  { { "MeshBuild/kit/mono", "MeshBuild/edgemap+detour/cpp", 1.0 },
                                    { "LevelMeshBuild/kit/mono", "LevelMeshBuild/edgemap+detour/cpp", 1.0 },
                                    { "MeshNearest/kit/mono", "MeshNearest/detour/cpp",
                                      static_cast<double>(kQueries) / kKitQueries },
                                    { "Funnel/kit/mono", "Funnel/findStraightPath/cpp", 1.0 },
                                    { "MeshPaths/kit/mono", "MeshPaths/findPath/cpp", 1.0 } });
    return bench::Run(argc, argv, reporter);
}
