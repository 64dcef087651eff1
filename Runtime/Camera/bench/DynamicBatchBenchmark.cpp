// A frame of 2,000 small meshes (the packer's cube, 24 vertices) on one "Diffuse" material under a
// sun, culled and drawn by the camera's forward loop with dynamic batching and without it, against
// plain GL drawing the same cubes one by one with a program of the same lighting. Milliseconds and
// draw calls per frame, on one headless 2.0 context (llvmpipe).
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/bench/BenchLevel.h"
#include "Runtime/Camera/bench/PlainDiffuseProgram.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/TestSupport/BenchmarkRatioReporter.h"
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
    // Fills the 50 x 40 yard exactly. The 50 is written out in the placement below.
    const int kObjects = 2000;
    const int kWidth = 256, kHeight = 192;

    // The constructor returns at the first failure with the error set, leaving later members null
    // or empty. Each benchmark therefore tests the error before it uses anything else.
    struct Yard
    {
        bench_level::Context context;
        // An alias, so failures of the context, the shader and the plain program all end up in one
        // string. The context must stay declared before it.
        std::string& error = context.error;
        BuildSettings* buildSettings = nullptr;
        Camera* camera = nullptr;
        // One matrix per crate, in creation order, for the plain frame to draw from.
        std::vector<Matrix4x4f> worlds;
        PlainDiffuseProgram plain;
        bench_level::PlainMesh cubeBuffers;
        GLuint texture = 0;
        ColorRGBAf tint { 0.9F, 0.8F, 0.6F, 1 };
        Vector3f towardsSun;
        // The engine's light and settings and the plain program's uniforms are fed from these same
        // values, which the comparison of the two frames relies on.
        ColorRGBAf sunColor { 1.0F, 0.95F, 0.8F, 1 }, ambientLight { 0.3F, 0.3F, 0.35F, 1 };

        Yard()
        {
            if (!context.Start(kWidth, kHeight, ambientLight))
                return;
            // Kept in a member because EngineFrame switches batching through it before each run.
            buildSettings = ProduceTyped<BuildSettings>();
            SetManagerInContext(ManagerContext::kBuildSettings, buildSettings);
            Shader* diffuse = context.LoadDiffuse();
            if (diffuse == nullptr)
                return;
            std::vector<ColorRGBA32> texels(16);
            // The i / 4 shifts every row by one texel, which makes a checkerboard: texel 0 gives 0
            // and is dark, 1 gives 1 and is light, 4 gives 5 and is light, 5 gives 6 and is dark.
            for (int i = 0; i < 16; ++i)
                texels[i] = (i + i / 4) % 2 ? ColorRGBA32(230, 220, 200, 255) : ColorRGBA32(90, 110, 140, 255);
            Texture2D* checker = bench_level::MakeTexture(texels);
            texture = bench_level::GLNameOf(*checker);
            Material* material = bench_level::MakeMaterial(*diffuse, *checker, tint);

            // Fills the engine's mesh and the plain buffers from the same arrays, so both sides
            // draw the same geometry.
            Mesh* cube = bench_level::MakePrimitiveMesh("cube", cubeBuffers);

            // A 50 x 40 yard of crates, each turned its own way, the camera above looking down.
            for (int i = 0; i < kObjects; ++i)
            {
                GameObject& g = CreateGameObject("crate", { "Transform" });
                Transform& transform = *g.QueryComponent<Transform>();
                // Centred on the origin: crate 0 is at (-49, 0, -39) and crate 1999 at (49, 0,
                // 39).
                transform.SetPosition(Vector3f(float(i % 50) * 2.0F - 49, 0, float(i / 50) * 2.0F - 39));
                // The angle runs from 0 to 3.0 in 31 steps. As 31 does not divide 50, rows do not
                // repeat each other: crate 50 starts the second row at 1.9.
                transform.SetRotation(AxisAngleToQuaternion(Vector3f(0, 1, 0), 0.1F * float(i % 31)));
                MeshFilter& filter = *static_cast<MeshFilter*>(AddComponentByName(g, "MeshFilter"));
                filter.SetSharedMesh(cube);
                MeshRenderer& renderer = *static_cast<MeshRenderer*>(AddComponentByName(g, "MeshRenderer"));
                renderer.SetMaterialCount(1);
                renderer.SetMaterial(material, 0);
                // Read after the position and rotation are set, so that the plain cube lands on
                // the engine's.
                worlds.push_back(transform.GetLocalToWorldMatrix());
            }
            // The yard's ground is 80 below the camera, between its near plane at 1 and the far
            // plane at 200.
            camera = bench_level::MakeCameraLookingDown(80, 200);
            towardsSun = bench_level::MakeSun(sunColor);
            Renderer::UpdateAllRenderers();
            if (!plain.Link())
                error = "the plain program did not link";
        }
    };

    Yard& GetYard()
    {
        static Yard yard;
        return yard;
    }

    // One frame as a hand-written renderer draws it, one cube at a time.
    void DrawPlainFrame(const Yard& yard)
    {
        const PlainDiffuseProgram& p = yard.plain;
        // Comes first because it clears the frame and makes the program current, and the uniform
        // calls after it write to the current program.
        const Matrix4x4f viewProjection =
            bench_level::BeginPlainFrame(*yard.camera, p, kWidth, kHeight, yard.towardsSun, yard.sunColor,
                                         yard.ambientLight);
        glUniform4fv(p.color, 1, &yard.tint.r);
        glBindTexture(GL_TEXTURE_2D, yard.texture);
        // Bound once for the whole frame: all crates share the mesh, so only the matrices change
        // in the loop.
        bench_level::BindPlainMesh(yard.cubeBuffers);
        for (const Matrix4x4f& world : yard.worlds)
            bench_level::DrawPlainMesh(p, viewProjection, world, yard.cubeBuffers);
        // Waits until the drawing is done, so the time covers the rendering and not just the
        // issuing of commands.
        glFinish();
    }

    void EngineFrame(benchmark::State& state, bool batching)
    {
        Yard& yard = GetYard();
        if (!yard.error.empty())
        {
            state.SkipWithError(yard.error.c_str());
            return;
        }
        // The yard is shared, so the flag still holds the previous run's value. It is set before
        // TimeEngineFrames so that the untimed first frame already runs in the chosen mode.
        yard.buildSettings->SetEnableDynamicBatching(batching);
        bench_level::TimeEngineFrames(state);
        GfxDevice& device = GetGfxDevice();
        // Counts of a single frame, since each frame resets the statistics before it renders.
        state.counters["draw calls"] = device.GetFrameStats().counters.drawCalls;
        state.counters["batched objects"] = device.GetFrameStats().counters.batchedObjects;
        // Reads the last engine frame back from the framebuffer first, so nothing may draw between
        // the timing and this call.
        bench_level::CheckAgainstPlainFrame(state, kWidth, kHeight, [&yard] { DrawPlainFrame(yard); });
    }

    void PlainFrame(benchmark::State& state)
    {
        Yard& yard = GetYard();
        if (!yard.error.empty())
        {
            state.SkipWithError(yard.error.c_str());
            return;
        }
        // An untimed frame, so that the first draw's setup in the driver stays out of the
        // measurement.
        DrawPlainFrame(yard);
        for (auto _ : state)
            DrawPlainFrame(yard);
        // One draw call per matrix, so 2,000.
        state.counters["draw calls"] = double(yard.worlds.size());
        // The raw GL calls went past the device, so its cached state must be dropped before an
        // engine benchmark runs on the same context.
        bench_level::LeavePlainFrame();
    }
}

// Real time rather than the calling thread's CPU time, because llvmpipe rasterises on worker
// threads that CPU time would miss.
BENCHMARK(PlainFrame)->Name("SmallMeshes/PlainGLOneByOne")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EngineFrame, off, false)
    ->Name("SmallMeshes/EngineWithoutBatching")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EngineFrame, on, true)
    ->Name("SmallMeshes/EngineDynamicBatching")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Each entry names the measured benchmark, the one it is compared with and the text for the
    // result. The names must match those registered above.
    BenchmarkRatioReporter reporter({ { "SmallMeshes/EngineDynamicBatching", "SmallMeshes/EngineWithoutBatching",
                                        "per frame of 2,000 small meshes, batched against one by one" },
                                      { "SmallMeshes/EngineDynamicBatching", "SmallMeshes/PlainGLOneByOne",
                                        "per frame of 2,000 small meshes, batched against plain GL one by one" } });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
