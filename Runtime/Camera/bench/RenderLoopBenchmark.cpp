// A frame of 10,000 mesh renderers (a cube, a cylinder and a plane; four materials on the built-in
// "Diffuse" shader) under a sun, culled and drawn by the camera's forward loop, against plain GL
// drawing the same meshes with a program of the same lighting formula, sorted by material and mesh
// as a hand-written renderer would. Once with every object in view, once with half of them moved out
// of it (plain GL still draws all). Milliseconds per frame and draws per second, on one headless 2.0
// context (llvmpipe).
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/TestSupport/BenchmarkRatioReporter.h"
#include "Runtime/Camera/bench/BenchLevel.h"
#include "Runtime/Camera/bench/PlainDiffuseProgram.h"
#include <GLES2/gl2.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
    const int kObjects = 10000;
    const int kMaterials = 4;
    const int kWidth = 256, kHeight = 192;
    const char* const kMeshNames[] = { "cube", "cylinder", "plane" };
    // Runs parallel to kMeshNames: entry k scales mesh k, and both arrays need kMeshCount entries.
    const float kMeshScales[] = { 1.0F, 0.5F, 0.1F };
    const int kMeshCount = 3;

    using bench_level::PlainMesh;

    // What plain GL draws an object with.
    struct PlainObject
    {
        int mesh;
        int material;
        Matrix4x4f world;
    };

    // Holds the scene for both sides: engine objects on one, and on the other the GL names, tints
    // and matrices that plain GL needs to draw the same picture. The constructor returns early
    // when a setup step fails, leaving camera null and the lists empty, so the benchmarks look at
    // error before they touch anything else.
    struct Level
    {
        bench_level::Context context;
        // An alias of the context's string, so a link failure noted in PreparePlain is found in
        // the same place as the context's own errors.
        std::string& error = context.error;
        Camera* camera = nullptr;
        std::vector<Transform*> transforms;
        std::vector<Vector3f> positions;
        std::vector<PlainObject> plain;
        PlainMesh meshes[kMeshCount];
        PlainDiffuseProgram plainProgram;
        GLuint textures[kMaterials] = {};
        ColorRGBAf tints[kMaterials];
        Vector3f towardsSun;
        ColorRGBAf sunColor { 1.0F, 0.95F, 0.8F, 1 }, ambientLight { 0.3F, 0.3F, 0.35F, 1 };

        Level()
        {
            if (!context.Start(kWidth, kHeight, ambientLight))
                return;
            Shader* diffuse = context.LoadDiffuse();
            if (diffuse == nullptr)
                return;
            Material* materials[kMaterials];
            for (int m = 0; m < kMaterials; ++m)
            {
                // Gives each material its own tint: red rises from 0.5 to 0.95 and green falls
                // from 0.9 to 0.6 over the four materials.
                tints[m] = ColorRGBAf(0.5F + 0.15F * m, 0.9F - 0.1F * m, 0.6F, 1);
                std::vector<ColorRGBA32> texels(16);
                // The values stay within a byte: at m = 3, i = 15 red is 240, green 50 and blue
                // 150. Larger counts of materials or texels would have to be checked against 255.
                for (int i = 0; i < 16; ++i)
                    texels[i] = ColorRGBA32(uint8_t(40 * m + 8 * i), uint8_t(200 - 10 * i), uint8_t(60 + 30 * m), 255);
                Texture2D* texture = bench_level::MakeTexture(texels);
                // Plain GL binds the very texture that the engine's material uses, so the two
                // images can be compared.
                textures[m] = bench_level::GLNameOf(*texture);
                materials[m] = bench_level::MakeMaterial(*diffuse, *texture, tints[m]);
            }
            Mesh* engineMeshes[kMeshCount];
            for (int k = 0; k < kMeshCount; ++k)
                engineMeshes[k] = bench_level::MakePrimitiveMesh(kMeshNames[k], meshes[k]);

            // A 100 x 100 grid on the ground, the camera high above it looking down.
            for (int i = 0; i < kObjects; ++i)
            {
                // The mesh changes with every object and the material after every three, so the
                // pattern repeats every 12 objects. Object 7 gets mesh 1 and material 2.
                // UpdatePlainMatrices repeats these formulas and has to stay in step with them.
                const int mesh = i % kMeshCount, material = (i / kMeshCount) % kMaterials;
                GameObject& g = CreateGameObject("prop", { "Transform" });
                Transform& transform = *g.QueryComponent<Transform>();
                // Both coordinates run from -74 to 74.5 in steps of 1.5, which centres the grid
                // close to the origin.
                const Vector3f position(float(i % 100) * 1.5F - 74, 0, float(i / 100) * 1.5F - 74);
                transform.SetPosition(position);
                const float scale = kMeshScales[mesh];
                transform.SetLocalScale(Vector3f(scale, scale, scale));
                MeshFilter& filter = *static_cast<MeshFilter*>(AddComponentByName(g, "MeshFilter"));
                filter.SetSharedMesh(engineMeshes[mesh]);
                MeshRenderer& renderer = *static_cast<MeshRenderer*>(AddComponentByName(g, "MeshRenderer"));
                renderer.SetMaterialCount(1);
                renderer.SetMaterial(materials[material], 0);
                // Entry i of both lists belongs to object i; moving the objects and rebuilding the
                // plain list depend on this shared index.
                transforms.push_back(&transform);
                positions.push_back(position);
            }
            camera = bench_level::MakeCameraLookingDown(150, 400);
            towardsSun = bench_level::MakeSun(sunColor);
            Renderer::UpdateAllRenderers();
            PreparePlain();
        }

        // The program, and the objects' world matrices in material and mesh order.
        void PreparePlain()
        {
            if (!plainProgram.Link())
                error = "the plain program did not link";
            UpdatePlainMatrices();
        }

        void UpdatePlainMatrices()
        {
            // Rebuilds every entry instead of only refreshing the matrices, because the previous
            // sort has broken the link between a place in this list and an object's index.
            plain.resize(kObjects);
            for (int i = 0; i < kObjects; ++i)
                plain[i] = { i % kMeshCount, (i / kMeshCount) % kMaterials, transforms[i]->GetLocalToWorldMatrix() };
            // Leaves 12 runs of equal material and mesh, so a plain frame binds a texture 4 times
            // and a mesh 12 times for its 10,000 draws.
            std::stable_sort(plain.begin(), plain.end(), [](const PlainObject& a, const PlainObject& b) {
                return a.material != b.material ? a.material < b.material : a.mesh < b.mesh;
            });
        }

        // Every other object far to the side of the view, or all back on the grid.
        void MoveHalfOut(bool out)
        {
            // Positions are set from the saved grid and not added to the current ones, so repeated
            // calls do not drift. The odd indices, 5000 objects, are the ones moved out.
            for (int i = 0; i < kObjects; ++i)
                transforms[i]->SetPosition(out && i % 2 == 1 ? positions[i] + Vector3f(100000, 0, 0) : positions[i]);
            Renderer::UpdateAllRenderers();
            // The plain list stores copies of the matrices, so it has to be rebuilt after each
            // move or the two sides would draw different scenes.
            UpdatePlainMatrices();
        }
    };

    Level& GetLevel()
    {
        // One level serves all four benchmarks. A benchmark that moves objects therefore puts them
        // back before it ends.
        static Level level;
        return level;
    }

    void Report(benchmark::State& state, int draws)
    {
        state.counters["draws"] = draws;
        // The library multiplies the draws by the iteration count and divides by the elapsed time:
        // 10,000 draws in a 5 ms frame give 2 million per second.
        state.counters["draws per second"] =
            benchmark::Counter(double(draws), benchmark::Counter::kIsIterationInvariantRate);
    }

    // One frame as a hand-written renderer draws it.
    void DrawPlainFrame(const Level& level)
    {
        const PlainDiffuseProgram& p = level.plainProgram;
        const Matrix4x4f viewProjection =
            bench_level::BeginPlainFrame(*level.camera, p, kWidth, kHeight, level.towardsSun, level.sunColor,
                                         level.ambientLight);
        // No material or mesh has index -1, so the first object always binds both.
        int material = -1, mesh = -1;
        for (const PlainObject& o : level.plain)
        {
            if (o.material != material)
            {
                material = o.material;
                glBindTexture(GL_TEXTURE_2D, level.textures[material]);
                // Passes the address of the first channel; GL reads four consecutive floats from
                // it, so the colour has to keep r, g, b and a adjacent.
                glUniform4fv(p.color, 1, &level.tints[material].r);
            }
            if (o.mesh != mesh)
            {
                mesh = o.mesh;
                bench_level::BindPlainMesh(level.meshes[mesh]);
            }
            bench_level::DrawPlainMesh(p, viewProjection, o.world, level.meshes[mesh]);
        }
        // Waits until GL has finished the drawing. Without it the timer could stop while commands
        // were still queued.
        glFinish();
    }

    void EngineFrame(benchmark::State& state, bool halfOut)
    {
        Level& level = GetLevel();
        if (!level.error.empty())
        {
            state.SkipWithError(level.error.c_str());
            return;
        }
        // Done before the timing starts, so moving the objects and sorting the plain list are not
        // part of the measured frames.
        level.MoveHalfOut(halfOut);
        bench_level::TimeEngineFrames(state);
        // Takes the draw count from the device's frame statistics and not from kObjects, since
        // culling and batching may change it. It is read before the plain comparison frame is
        // drawn.
        Report(state, GetGfxDevice().GetFrameStats().counters.drawCalls);
        // Hands over the plain renderer as a callback, while the objects are still where the
        // engine drew them.
        bench_level::CheckAgainstPlainFrame(state, kWidth, kHeight, [&level] { DrawPlainFrame(level); });
        level.MoveHalfOut(false);
    }

    void PlainFrame(benchmark::State& state, bool halfOut)
    {
        Level& level = GetLevel();
        if (!level.error.empty())
        {
            state.SkipWithError(level.error.c_str());
            return;
        }
        level.MoveHalfOut(halfOut);
        // An untimed frame first, so that one-time work in the driver does not count towards the
        // first measured frame.
        DrawPlainFrame(level);
        for (auto _ : state)
            DrawPlainFrame(level);
        // The plain side has no culling and submits every object even when half are outside the
        // view, so the count is fixed.
        Report(state, kObjects);
        // Called after the last plain draw, so that a following engine benchmark does not start in
        // the middle of plain drawing.
        bench_level::LeavePlainFrame();
        level.MoveHalfOut(false);
    }
}

// Wall-clock time is used because a software rasterizer may draw on other threads, whose work the
// main thread's CPU time would miss.
BENCHMARK_CAPTURE(PlainFrame, all, false)->Name("Renderers/PlainGLAll")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EngineFrame, all, false)
    ->Name("Renderers/EngineAllVisible")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PlainFrame, half, true)
    ->Name("Renderers/PlainGLAllHalfOutside")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EngineFrame, half, true)
    ->Name("Renderers/EngineHalfOutside")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Each pair compares an engine run with the plain run of the same object layout. The names
    // must match the registrations above exactly.
    BenchmarkRatioReporter reporter(
        { { "Renderers/EngineAllVisible", "Renderers/PlainGLAll", "per frame of 10,000 renderers" },
          { "Renderers/EngineHalfOutside", "Renderers/PlainGLAllHalfOutside",
            "per frame, half of them outside the view (plain GL draws all)" } });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
