/*
 * Times two ways of building the same patch meshes and reports how they compare. Both benchmarks
 * share one lazily built scene and run through BuildAll, which builds and destroys all the patches
 * once per iteration. The plain benchmark leaves its seconds per pass in a file-wide variable, and
 * the engine benchmark, which has to run after it to have a ratio, divides that by its own. Before
 * timing anything, the engine benchmark checks that both ways place their vertices alike, so the
 * ratio compares equal work.
 */
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "math/PerlinNoise.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <algorithm>
#include <cmath>
#include <vector>

// The grass meshes of the 16 detail patches nearest a camera, 16 × 16 cells each with up to eight
// tufts a cell, on a 513 × 513 terrain of noise hills: the engine's patch meshes against a plain loop
// a user would write that places the same tufts (same seeds, heights, normals and tints) and hands
// the same channels to a mesh.
namespace
{
    // 512 detail cells in patches of 16 make 32 patches a side; the benchmarks visit the 4 × 4 at
    // the terrain's origin, which is 64 × 64 cells.
    const int kSide = 513, kDetailResolution = 512, kPatchSamples = 16, kPatches = 4;
    const Vector3f kSize(1000.0F, 200.0F, 1000.0F);
    // Zero until the plain benchmark has run, which the engine benchmark takes as having no ratio
    // to report.
    double s_PlainSecondsPerPass = 0.0;

    double Seconds(std::chrono::steady_clock::time_point start)
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    struct Scene
    {
        TerrainData* data = nullptr;
        Texture2D* texture = nullptr;

        Scene()
        {
            // The object model has to be up before the first object is produced.
            StartObjectModelOnce();
            data = ProduceTyped<TerrainData>();
            data->Reset();
            data->AwakeAfterLoad(kAwakeDefault);
            Heightmap& map = data->GetHeightmap();
            map.SetResolution(kSide);
            map.SetSize(kSize);
            // Row by row, x fastest. Broad hills come from noise that crosses a lattice cell every
            // 50 samples, and smaller bumps from one every 10; the weights add up to 0.9, leaving
            // headroom below full height.
            std::vector<float> heights(size_t(kSide) * kSide);
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < kSide; ++x)
                    heights[size_t(y) * kSide + size_t(x)] = 0.6F * PerlinNoiseNormalized(x * 0.02F, y * 0.02F) +
                                                             0.3F * PerlinNoiseNormalized(x * 0.1F, y * 0.1F);
            map.SetHeights(0, 0, kSide, kSide, heights.data(), false);

            texture = ProduceTyped<Texture2D>();
            texture->Reset();
            texture->InitTexture(16, 16, kTexFormatRGBA32, Texture2D::kMipmapMask, 1);
            DetailPrototype grass;
            grass.prototypeTexture = texture;
            grass.minWidth = 0.5F;
            grass.maxWidth = 1.0F;
            grass.noiseSpread = 0.05F;
            DetailDatabase& details = data->GetDetailDatabase();
            details.SetDetailResolution(kDetailResolution, kPatchSamples);
            details.SetDetailPrototypes({ grass });
            details.RefreshPrototypes();
            const int cells = kPatches * kPatchSamples;
            // Only the cells of the visited patches get grass. The cast truncates: noise of 0.5
            // gives int(4.5) = 4 tufts, and noise below 1/9 leaves the cell empty.
            std::vector<int> counts(size_t(cells) * cells);
            for (int y = 0; y < cells; ++y)
                for (int x = 0; x < cells; ++x)
                    counts[size_t(y) * cells + size_t(x)] = int(9.0F * PerlinNoiseNormalized(x * 0.15F, y * 0.15F));
            details.SetLayers(0, 0, cells, cells, 0, counts.data());
        }

        ~Scene()
        {
            // The atlas is reached through the terrain data, so it has to go while the data still
            // exists.
            Object::DestroyAndUnregister(data->GetDetailDatabase().GetAtlasTexture());
            Object::DestroyAndUnregister(data);
            Object::DestroyAndUnregister(texture);
        }
    };

    Scene& TheScene()
    {
        // Built on the first call. Both benchmarks call this before their clocks start, so the
        // setup is not in their times.
        static Scene scene;
        return scene;
    }

    // Keeps the low 23 bits and scales by 1 / 8388607, so the result runs from 0 to 1 with both
    // ends included.
    float Draw(RandomGenerator& random) { return float(random.Get() & 0x7FFFFFU) * 1.1920930376163597e-07F; }

    // The plain loop: every tuft of the patch's grass layer at full density, a quad turned about the
    // vertical by sine and cosine, straight into the arrays a mesh takes.
    Mesh* PlainPatchMesh(TerrainData& data, int patchX, int patchY)
    {
        const DetailDatabase& details = data.GetDetailDatabase();
        const Heightmap& map = data.GetHeightmap();
        const DetailPrototype& grass = details.GetDetailPrototypes()[0];
        // Patches lie row by row: with 32 a side, patch (2, 1) is entry 2 + 1 * 32 = 34.
        const DetailPatch& patch = details.GetPatches()[size_t(patchX + patchY * details.GetPatchCount())];
        const int s = details.GetPatchSamples(), n = details.GetPatchCount();
        const float resolution = float(details.GetResolution());
        std::vector<Vector3f> positions, normals;
        std::vector<Vector2f> uvs, uv2s;
        std::vector<ColorRGBA32> colors;
        std::vector<uint16_t> indices;
        RandomGenerator random;
        for (int y = 0; y < s; ++y)
            for (int x = 0; x < s; ++x)
            {
                const int count = patch.numberOfObjects[size_t(y * s + x)];
                // Reseeding for each cell makes its tufts independent of the counts in other
                // cells. The patch is numbered by column here, unlike the index above: patch (2,
                // 1) gives 2 * 32 + 1 = 65. The formula has to stay in step with the engine's, or
                // the vertex comparison fails.
                random.SetSeed(uint32_t(y * s + x) + uint32_t(patchX * n + patchY) * 1013U);
                for (int o = 0; o < count; ++o)
                {
                    // Each tuft takes three draws in a fixed order: u, v, then the angle. Swapping
                    // them would move the tufts. Patch 2, cell 3 starts at 2 / 32 + 3 / 512 =
                    // 0.0684, about 68.4 units along x, and the draw moves the tuft by up to one
                    // cell.
                    const float u = float(patchX) / float(n) + float(x) / resolution + Draw(random) / resolution;
                    const float v = float(patchY) / float(n) + float(y) / resolution + Draw(random) / resolution;
                    const Vector3f point(kSize.x * u, map.GetInterpolatedHeight(u, v), kSize.z * v);
                    // One noise value at the tuft's ground position drives tint, width and height
                    // together, so neighbours look alike: 0 gives dry colour and the smallest
                    // size, 1 healthy colour and the largest. At 0.5 the width is 0.75.
                    const float noise = PerlinNoiseNormalized(point.x * grass.noiseSpread, point.z * grass.noiseSpread);
                    const ColorRGBA32 tint(grass.dryColor * (1.0F - noise) + grass.healthyColor * noise);
                    const float angle = Draw(random) * 6.283185005187988F;
                    const float c = std::cos(angle), sn = std::sin(angle);
                    const float width = noise * grass.maxWidth + (1.0F - noise) * grass.minWidth;
                    const float height = noise * grass.maxHeight + (1.0F - noise) * grass.minHeight;
                    const Vector3f ground = map.GetInterpolatedNormal(u, v);
                    // Indices have 16 bits. Even nine tufts in each of 256 cells, at four vertices
                    // a tuft, make 9216 vertices, well within range.
                    const uint16_t base = uint16_t(positions.size());
                    for (size_t i = 0; i < grass.vertices.size(); ++i)
                    {
                        const Vector3f& corner = grass.vertices[i];
                        const float cx = corner.x * width, cz = corner.z * width;
                        // Turns the scaled corner about the vertical and leaves its height alone:
                        // at a quarter turn, a corner at x = 0.5 lands at z = -0.5.
                        positions.push_back(point + Vector3f(c * cx + sn * cz, corner.y * height, c * cz - sn * cx));
                        // All corners take the ground's normal, not the one of the turned quad.
                        normals.push_back(ground);
                        const ColorRGBA32& own = grass.colors[i];
                        // Multiplies as integers with 255 standing for one: 200 * 128 / 255 = 100.
                        // The bytes widen to int first, so the product does not overflow.
                        colors.push_back(ColorRGBA32(uint8_t(own.r * tint.r / 255), uint8_t(own.g * tint.g / 255),
                                                     uint8_t(own.b * tint.b / 255), uint8_t(own.a * tint.a / 255)));
                        uvs.push_back(grass.uvs[i]);
                        // The second set holds the tuft's place on the terrain, the same for all
                        // its corners.
                        uv2s.push_back(Vector2f(u, v));
                    }
                    // The prototype's triangles count from its own first vertex, so they are moved
                    // up to where this tuft starts.
                    for (uint16_t index : grass.triangles)
                        indices.push_back(uint16_t(base + index));
                }
            }
        const uint32_t vertexCount = uint32_t(positions.size());
        const uint32_t channels = kShaderChannelMaskVertex | kShaderChannelMaskNormal | kShaderChannelMaskColor |
                                  kShaderChannelMaskTexCoord0 | kShaderChannelMaskTexCoord1;
        // The caller owns the returned mesh and has to destroy it.
        Mesh* mesh = ProduceTyped<Mesh>();
        mesh->Reset();
        mesh->AwakeAfterLoad(kAwakeAfterCopy);
        // Sizes the mesh for all five channels before the setters below fill them; the same mask
        // marks them dirty afterwards.
        mesh->ResizeVertices(vertexCount, channels);
        mesh->SetVertices(positions.data(), vertexCount);
        mesh->SetColors32(colors.data(), vertexCount);
        mesh->SetNormals(normals.data(), vertexCount);
        mesh->SetUv(0, &uvs.data()->x, vertexCount);
        mesh->SetUv(1, &uv2s.data()->x, vertexCount);
        mesh->SetIndices(indices.data(), uint32_t(indices.size()), 0, kIndicesSource16Bit);
        mesh->SetChannelsDirty(channels, true);
        mesh->RecalculateBounds(true);
        return mesh;
    }

    // The farthest apart two meshes' vertices lie; infinite when their counts differ.
    float Apart(Mesh& a, Mesh& b)
    {
        std::vector<Vector3f> first, second;
        a.GetVertices(first);
        b.GetVertices(second);
        // Two empty meshes also count as infinitely apart, so a patch without grass cannot pass
        // for a match. Vertices are compared by index, which makes their order part of the match.
        if (first.size() != second.size() || first.empty())
            return INFINITY;
        float apart = 0.0F;
        for (size_t i = 0; i < first.size(); ++i)
            apart = std::max(apart, Magnitude(first[i] - second[i]));
        return apart;
    }

    // Calls build(px, py) for every visited patch, once per benchmark iteration, and returns the
    // vertices built over all iterations. The builder has to hand over ownership of its mesh.
    template<class Build>
    int64_t BuildAll(benchmark::State& state, Build build)
    {
        int64_t vertices = 0;
        for (auto _ : state)
            for (int py = 0; py < kPatches; ++py)
                for (int px = 0; px < kPatches; ++px)
                {
                    Mesh* mesh = build(px, py);
                    vertices += int64_t(mesh->GetVertexCount());
                    // Destroying inside the loop keeps meshes from piling up; its cost falls on
                    // both benchmarks alike.
                    Object::DestroyAndUnregister(mesh);
                }
        return vertices;
    }

    void PlainDetailPatches(benchmark::State& state)
    {
        Scene& scene = TheScene();
        const auto start = std::chrono::steady_clock::now();
        const int64_t vertices = BuildAll(state, [&](int px, int py) { return PlainPatchMesh(*scene.data, px, py); });
        // The library may call this function several times while it settles on an iteration count;
        // the last call's value stays.
        s_PlainSecondsPerPass = Seconds(start) / double(state.iterations());
        state.counters["vertices_per_s"] = benchmark::Counter(double(vertices), benchmark::Counter::kIsRate);
    }

    // Compares all patches first, outside the timed loop, and gives up with an error if the two
    // ways disagree. Only then does it time the engine's meshes.
    void EngineDetailPatches(benchmark::State& state)
    {
        Scene& scene = TheScene();
        DetailDatabase& details = scene.data->GetDetailDatabase();
        float apart = 0.0F;
        for (int py = 0; py < kPatches; ++py)
            for (int px = 0; px < kPatches; ++px)
            {
                Mesh* engine = details.CreatePatchMesh(px, py, kSize, kDetailGrass, 1.0F);
                Mesh* plain = PlainPatchMesh(*scene.data, px, py);
                apart = std::max(apart, Apart(*engine, *plain));
                Object::DestroyAndUnregister(engine);
                Object::DestroyAndUnregister(plain);
            }
        // Written as a negation so that NaN fails along with infinity and distances of a
        // thousandth of a unit or more.
        if (!(apart < 1e-3F))
        {
            state.SkipWithError("the plain loop builds other patches");
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        const int64_t vertices =
            BuildAll(state, [&](int px, int py) { return details.CreatePatchMesh(px, py, kSize, kDetailGrass, 1.0F); });
        // A plain pass of 10 ms against an engine pass of 4 ms reports 2.5.
        const double perPass = Seconds(start) / double(state.iterations());
        // Patches per second against the plain loop's: higher is better.
        if (s_PlainSecondsPerPass > 0.0)
            state.counters["x_plain"] = s_PlainSecondsPerPass / perPass;
        state.counters["apart"] = apart;
        state.counters["vertices_per_s"] = benchmark::Counter(double(vertices), benchmark::Counter::kIsRate);
    }
}

// Benchmarks run in the order they are registered, so the plain one has to stay first. If a filter
// leaves it out, the engine one still runs but reports no ratio.
BENCHMARK(PlainDetailPatches)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(EngineDetailPatches)->Unit(benchmark::kMillisecond)->UseRealTime();
