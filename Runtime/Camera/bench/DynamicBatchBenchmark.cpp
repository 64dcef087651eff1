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
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/TestSupport/BenchmarkRatioReporter.h"
#include "Runtime/TestSupport/FrameAgreement.h"
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
    const int kObjects = 2000;
    const int kWidth = 256, kHeight = 192;

    using bench_level::Name;

    struct Yard
    {
        bench_level::Context context;
        std::string& error = context.error;
        BuildSettings* buildSettings = nullptr;
        Camera* camera = nullptr;
        std::vector<Matrix4x4f> worlds;
        PlainDiffuseProgram plain;
        bench_level::PlainMesh cubeBuffers;
        GLuint texture = 0;
        ColorRGBAf tint { 0.9F, 0.8F, 0.6F, 1 };
        Vector3f towardsSun;
        ColorRGBAf sunColor { 1.0F, 0.95F, 0.8F, 1 }, ambientLight { 0.3F, 0.3F, 0.35F, 1 };

        Yard()
        {
            if (!context.Start(kWidth, kHeight, ambientLight))
                return;
            buildSettings = ProduceTyped<BuildSettings>();
            SetManagerInContext(ManagerContext::kBuildSettings, buildSettings);
            Shader* diffuse = context.LoadDiffuse();
            if (diffuse == nullptr)
                return;
            Texture2D* checker = ProduceTyped<Texture2D>();
            checker->Reset();
            checker->InitTexture(4, 4, kTexFormatRGBA32, 0, 1);
            std::vector<ColorRGBA32> texels(16);
            for (int i = 0; i < 16; ++i)
                texels[i] = (i + i / 4) % 2 ? ColorRGBA32(230, 220, 200, 255) : ColorRGBA32(90, 110, 140, 255);
            checker->SetPixels32(0, texels.data(), 16);
            checker->UpdateImageData();
            texture = bench_level::GLNameOf(*checker);
            Material* material = Material::CreateMaterial(*diffuse, 0);
            material->SetTexture(Name("_MainTex"), checker);
            material->SetColor(Name("_Color"), tint);

            Mesh* cube = bench_level::MakePrimitiveMesh("cube", cubeBuffers);

            // A 50 x 40 yard of crates, each turned its own way, the camera above looking down.
            for (int i = 0; i < kObjects; ++i)
            {
                GameObject& g = CreateGameObject("crate", { "Transform" });
                Transform& transform = *g.QueryComponent<Transform>();
                transform.SetPosition(Vector3f(float(i % 50) * 2.0F - 49, 0, float(i / 50) * 2.0F - 39));
                transform.SetRotation(AxisAngleToQuaternion(Vector3f(0, 1, 0), 0.1F * float(i % 31)));
                MeshFilter& filter = *static_cast<MeshFilter*>(AddComponentByName(g, "MeshFilter"));
                filter.SetSharedMesh(cube);
                MeshRenderer& renderer = *static_cast<MeshRenderer*>(AddComponentByName(g, "MeshRenderer"));
                renderer.SetMaterialCount(1);
                renderer.SetMaterial(material, 0);
                worlds.push_back(transform.GetLocalToWorldMatrix());
            }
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
        Matrix4x4f viewProjection = yard.camera->GetProjectionMatrix();
        viewProjection *= yard.camera->GetWorldToCameraMatrix();
        const PlainDiffuseProgram& p = yard.plain;
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glUseProgram(p.program);
        glUniform4f(p.towardsLight, yard.towardsSun.x, yard.towardsSun.y, yard.towardsSun.z, 0);
        glUniform4fv(p.lightColor, 1, &yard.sunColor.r);
        glUniform4fv(p.ambient, 1, &yard.ambientLight.r);
        glUniform4fv(p.color, 1, &yard.tint.r);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, yard.texture);
        glBindBuffer(GL_ARRAY_BUFFER, yard.cubeBuffers.vertices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, yard.cubeBuffers.indices);
        for (GLuint a = 0; a < 3; ++a)
            glEnableVertexAttribArray(a);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 32, nullptr);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<const void*>(12));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<const void*>(24));
        for (const Matrix4x4f& world : yard.worlds)
        {
            Matrix4x4f m = viewProjection;
            m *= world;
            glUniformMatrix4fv(p.mvp, 1, GL_FALSE, m.GetPtr());
            glUniformMatrix4fv(p.world, 1, GL_FALSE, world.GetPtr());
            glDrawElements(GL_TRIANGLES, yard.cubeBuffers.indexCount, GL_UNSIGNED_SHORT, nullptr);
        }
        glFinish();
    }

    // What plain GL leaves bound, and the device's cache that it outdated.
    void LeavePlainFrame()
    {
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        GetGfxDevice().InvalidateState();
    }

    void EngineFrame(benchmark::State& state, bool batching)
    {
        Yard& yard = GetYard();
        if (!yard.error.empty())
        {
            state.SkipWithError(yard.error.c_str());
            return;
        }
        yard.buildSettings->SetEnableDynamicBatching(batching);
        GfxDevice& device = GetGfxDevice();
        auto frame = [&] {
            device.ResetFrameStats();
            GetRenderManager().RenderCameras();
            glFinish();
        };
        // The driver finishes its programs on their first draws: one frame before the timing.
        frame();
        for (auto _ : state)
            frame();
        state.counters["draw calls"] = device.GetFrameStats().counters.drawCalls;
        state.counters["batched objects"] = device.GetFrameStats().counters.batchedObjects;
        // The last frame against plain GL's of the same cubes: the same cubes in the same pixels, lit
        // within bench_level::kLightingTolerance.
        const std::vector<uint8_t> ours = bench_level::ReadFrame(kWidth, kHeight);
        DrawPlainFrame(yard);
        const char* wrong = FrameDisagreement(ours, bench_level::ReadFrame(kWidth, kHeight), bench_level::kBlack,
                                              bench_level::kLightingTolerance);
        LeavePlainFrame();
        if (wrong != nullptr)
            state.SkipWithError(wrong);
    }

    void PlainFrame(benchmark::State& state)
    {
        Yard& yard = GetYard();
        if (!yard.error.empty())
        {
            state.SkipWithError(yard.error.c_str());
            return;
        }
        DrawPlainFrame(yard);
        for (auto _ : state)
            DrawPlainFrame(yard);
        state.counters["draw calls"] = double(yard.worlds.size());
        LeavePlainFrame();
    }
}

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
    BenchmarkRatioReporter reporter({ { "SmallMeshes/EngineDynamicBatching", "SmallMeshes/EngineWithoutBatching",
                                        "per frame of 2,000 small meshes, batched against one by one" },
                                      { "SmallMeshes/EngineDynamicBatching", "SmallMeshes/PlainGLOneByOne",
                                        "per frame of 2,000 small meshes, batched against plain GL one by one" } });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
