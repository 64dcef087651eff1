/*
 * Times two weld functions over copies of one generated mesh and has BenchmarkRatioReporter set
 * one against the other. Both run through the same templated loop, which also verifies the number
 * of unique vertices, so a weld that merges too little or too much is reported as an error. The
 * mesh is built once, on first use, and stays unchanged because each iteration welds its own copy,
 * made while the clock is paused.
 */
#include "Runtime/Misc/WeldVertices.h"
#include "Runtime/TestSupport/BenchmarkRatioReporter.h"
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>

// The weld against the plain answer, a std::unordered_map from position to unique vertex, on the
// same mesh: a 256 × 256 height-field of quads that each carry their own four vertices, as an
// exporter writes a faceted surface (262,144 vertices, 65,536 unique, 393,216 indices).
namespace
{
    const int kQuads = 256;

    struct Mesh
    {
        std::vector<Vector3f> positions;
        std::vector<uint32_t> indices;
    };

    const Mesh& FacetedGrid()
    {
        static Mesh mesh = [] {
            Mesh m;
            // The height depends only on the corner, so neighbouring quads repeat the shared
            // corner bit for bit. For x = 1, z = 2: 33 % 17 = 16, times 0.25 is 4.0.
            auto height = [](int x, int z) { return float((x * 7 + z * 13) % 17) * 0.25F; };
            for (int z = 0; z < kQuads; ++z)
                for (int x = 0; x < kQuads; ++x)
                {
                    uint32_t first = uint32_t(m.positions.size());
                    for (int corner = 0; corner < 4; ++corner)
                    {
                        // Corners 0 to 3 are (0,0), (1,0), (1,1) and (0,1) in x and z, so the
                        // index pattern below makes two triangles along the diagonal 0-2.
                        int cx = x + (corner == 1 || corner == 2), cz = z + (corner >= 2);
                        m.positions.push_back(Vector3f(float(cx) * 0.5F, height(cx, cz), float(cz) * 0.5F));
                    }
                    for (uint32_t c : { 0u, 1u, 2u, 0u, 2u, 3u })
                        m.indices.push_back(first + c);
                }
            return m;
        }();
        return mesh;
    }

    struct PositionKeyHash
    {
        size_t operator()(const Vector3f& p) const
        {
            uint32_t bits[3];
            // Copies all three floats from p.x on, which relies on x, y and z lying side by side.
            // Hashing bits agrees with == here because the grid has no negative zero.
            std::memcpy(bits, &p.x, sizeof(bits));
            return std::hash<uint64_t>()((uint64_t(bits[0]) << 32 | bits[1]) ^
                                         (uint64_t(bits[2]) * 0x9E3779B97F4A7C15ull));
        }
    };

    bool UnorderedMapWeld(std::vector<Vector3f>& positions, std::vector<uint32_t>& indices,
                          std::vector<uint32_t>& remap)
    {
        std::unordered_map<Vector3f, uint32_t, PositionKeyHash> unique;
        remap.resize(positions.size());
        uint32_t count = 0;
        for (size_t j = 0; j < positions.size(); ++j)
        {
            // An existing entry is left alone, so it->second is the first unique vertex at that
            // position; count is stored before it is advanced.
            auto [it, inserted] = unique.emplace(positions[j], count);
            if (inserted)
                positions[count++] = positions[j];
            remap[j] = it->second;
        }
        if (count == positions.size())
            return false;
        positions.resize(count);
        for (uint32_t& index : indices)
            index = remap[index];
        return true;
    }

    template<bool (*Weld)(std::vector<Vector3f>&, std::vector<uint32_t>&, std::vector<uint32_t>&)>
    void WeldGrid(benchmark::State& state)
    {
        const Mesh& grid = FacetedGrid();
        std::vector<uint32_t> remap;
        for (auto _ : state)
        {
            state.PauseTiming();
            Mesh mesh = grid;
            state.ResumeTiming();
            bool merged = Weld(mesh.positions, mesh.indices, remap);
            // 256 quads a side have 257 × 257 = 66,049 distinct corners.
            if (!merged || mesh.positions.size() != size_t(kQuads + 1) * (kQuads + 1))
                state.SkipWithError("the weld did not find the grid's shared corners");
            benchmark::DoNotOptimize(mesh.indices.data());
        }
        state.SetItemsProcessed(state.iterations() * int64_t(grid.positions.size()));
    }
}

// The reporter in main is given the same two names, so both places must change together.
BENCHMARK(WeldGrid<&UnorderedMapWeld>)->Name("WeldGrid/unordered_map")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(WeldGrid<&WeldVertices>)->Name("WeldGrid/WeldVertices")->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchmarkRatioReporter reporter("WeldGrid/WeldVertices", "WeldGrid/unordered_map", "per mesh");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
