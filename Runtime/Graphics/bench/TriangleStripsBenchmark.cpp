/*
 * Times ConvertTrianglesToStrip against meshopt_stripify on the same shuffled grids. Each
 * benchmark builds its grid before the timed loop, so only the conversion is measured, and then
 * reports the triangle count and strip length as counters. The main function runs both under a
 * reporter that is given the two registered names.
 */
#include "Runtime/Graphics/TriangleStrips.h"
#include "Runtime/TestSupport/BenchmarkRatioReporter.h"
#include <meshoptimizer.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace
{
    // A terrain-like grid of about the given number of triangles, in a shuffled triangle order.
    std::vector<uint32_t> Grid(int triangles, uint32_t& vertexCount)
    {
        // Two triangles per cell make 2 × side² in all, so the count comes out a little low:
        // 60,000 gives side 173 and 59,858 triangles.
        const int side = std::max(1, int(std::sqrt(double(triangles) / 2.0)));
        std::vector<std::array<uint32_t, 3>> list;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
            {
                // A row has one more vertex than it has cells, hence the stride of side + 1; both
                // triangles share the diagonal from a to d.
                const uint32_t a = uint32_t(y * (side + 1) + x), b = a + 1, c = a + uint32_t(side + 1), d = c + 1;
                list.push_back({ a, b, d });
                list.push_back({ a, d, c });
            }
        // The fixed seed gives both benchmarks the same triangle order, so their times and strip
        // lengths can be compared.
        std::mt19937 random(5);
        std::shuffle(list.begin(), list.end(), random);
        std::vector<uint32_t> indices;
        for (const auto& t : list)
            indices.insert(indices.end(), t.begin(), t.end());
        vertexCount = uint32_t((side + 1) * (side + 1));
        return indices;
    }

    void Ziruz(benchmark::State& state)
    {
        uint32_t vertices = 0;
        const std::vector<uint32_t> indices = Grid(int(state.range(0)), vertices);
        std::vector<uint32_t> strip;
        for (auto _ : state)
        {
            ConvertTrianglesToStrip(indices.data(), int(indices.size()), strip);
            benchmark::DoNotOptimize(strip.data());
        }
        state.counters["triangles"] = double(indices.size() / 3);
        state.counters["strip_length"] = double(strip.size());
    }

    void Meshoptimizer(benchmark::State& state)
    {
        uint32_t vertices = 0;
        const std::vector<uint32_t> indices = Grid(int(state.range(0)), vertices);
        std::vector<uint32_t> strip(meshopt_stripifyBound(indices.size()));
        size_t length = 0;
        for (auto _ : state)
        {
            // Restart index 0 makes the library join strips with degenerate triangles, which count
            // towards the length.
            length = meshopt_stripify(strip.data(), indices.data(), indices.size(), vertices, 0);
            benchmark::DoNotOptimize(strip.data());
        }
        state.counters["triangles"] = double(indices.size() / 3);
        state.counters["strip_length"] = double(length);
    }
}

// The sizes the terrain's patches and script meshes have, up to a large mesh; the ratio line is for
// the largest.
BENCHMARK(Ziruz)
    ->Name("Stripify/Ziruz")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(60000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Meshoptimizer)
    ->Name("Stripify/meshopt_stripify")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(60000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchmarkRatioReporter reporter("Stripify/Ziruz", "Stripify/meshopt_stripify", "for about 60,000 triangles");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
