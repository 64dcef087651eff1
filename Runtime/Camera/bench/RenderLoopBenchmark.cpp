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
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/TestSupport/BenchmarkRatioReporter.h"
#include "Runtime/TestSupport/FrameAgreement.h"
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
    const float kMeshScales[] = { 1.0F, 0.5F, 0.1F };
    const int kMeshCount = 3;

    using bench_level::Name;
    using bench_level::PlainMesh;

    // What plain GL draws an object with.
    struct PlainObject
    {
        int mesh;
        int material;
        Matrix4x4f world;
    };

    struct Level
    {
        bench_level::Context context;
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
                tints[m] = ColorRGBAf(0.5F + 0.15F * m, 0.9F - 0.1F * m, 0.6F, 1);
                Texture2D* texture = ProduceTyped<Texture2D>();
                texture->Reset();
                texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1);
                std::vector<ColorRGBA32> texels(16);
                for (int i = 0; i < 16; ++i)
                    texels[i] = ColorRGBA32(uint8_t(40 * m + 8 * i), uint8_t(200 - 10 * i), uint8_t(60 + 30 * m), 255);
                texture->SetPixels32(0, texels.data(), 16);
                texture->UpdateImageData();
                textures[m] = bench_level::GLNameOf(*texture);
                materials[m] = Material::CreateMaterial(*diffuse, 0);
                materials[m]->SetTexture(Name("_MainTex"), texture);
                materials[m]->SetColor(Name("_Color"), tints[m]);
            }
            Mesh* engineMeshes[kMeshCount];
            for (int k = 0; k < kMeshCount; ++k)
                engineMeshes[k] = bench_level::MakePrimitiveMesh(kMeshNames[k], meshes[k]);

            // A 100 x 100 grid on the ground, the camera high above it looking down.
            for (int i = 0; i < kObjects; ++i)
            {
                const int mesh = i % kMeshCount, material = (i / kMeshCount) % kMaterials;
                GameObject& g = CreateGameObject("prop", { "Transform" });
                Transform& transform = *g.QueryComponent<Transform>();
                const Vector3f position(float(i % 100) * 1.5F - 74, 0, float(i / 100) * 1.5F - 74);
                transform.SetPosition(position);
                const float scale = kMeshScales[mesh];
                transform.SetLocalScale(Vector3f(scale, scale, scale));
                MeshFilter& filter = *static_cast<MeshFilter*>(AddComponentByName(g, "MeshFilter"));
                filter.SetSharedMesh(engineMeshes[mesh]);
                MeshRenderer& renderer = *static_cast<MeshRenderer*>(AddComponentByName(g, "MeshRenderer"));
                renderer.SetMaterialCount(1);
                renderer.SetMaterial(materials[material], 0);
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
            plain.resize(kObjects);
            for (int i = 0; i < kObjects; ++i)
                plain[i] = { i % kMeshCount, (i / kMeshCount) % kMaterials, transforms[i]->GetLocalToWorldMatrix() };
            std::stable_sort(plain.begin(), plain.end(), [](const PlainObject& a, const PlainObject& b) {
                return a.material != b.material ? a.material < b.material : a.mesh < b.mesh;
            });
        }

        // Every other object far to the side of the view, or all back on the grid.
        void MoveHalfOut(bool out)
        {
            for (int i = 0; i < kObjects; ++i)
                transforms[i]->SetPosition(out && i % 2 == 1 ? positions[i] + Vector3f(100000, 0, 0) : positions[i]);
            Renderer::UpdateAllRenderers();
            UpdatePlainMatrices();
        }
    };

    Level& GetLevel()
    {
        static Level level;
        return level;
    }

    void Report(benchmark::State& state, int draws)
    {
        state.counters["draws"] = draws;
        state.counters["draws per second"] =
            benchmark::Counter(double(draws), benchmark::Counter::kIsIterationInvariantRate);
    }

    // One frame as a hand-written renderer draws it.
    void DrawPlainFrame(const Level& level)
    {
        Matrix4x4f viewProjection = level.camera->GetProjectionMatrix();
        viewProjection *= level.camera->GetWorldToCameraMatrix();
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        const PlainDiffuseProgram& p = level.plainProgram;
        glUseProgram(p.program);
        glUniform4f(p.towardsLight, level.towardsSun.x, level.towardsSun.y, level.towardsSun.z, 0);
        glUniform4fv(p.lightColor, 1, &level.sunColor.r);
        glUniform4fv(p.ambient, 1, &level.ambientLight.r);
        glActiveTexture(GL_TEXTURE0);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        int material = -1, mesh = -1;
        for (const PlainObject& o : level.plain)
        {
            if (o.material != material)
            {
                material = o.material;
                glBindTexture(GL_TEXTURE_2D, level.textures[material]);
                glUniform4fv(p.color, 1, &level.tints[material].r);
            }
            if (o.mesh != mesh)
            {
                mesh = o.mesh;
                glBindBuffer(GL_ARRAY_BUFFER, level.meshes[mesh].vertices);
                glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, level.meshes[mesh].indices);
                glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 32, nullptr);
                glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<const void*>(12));
                glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<const void*>(24));
            }
            Matrix4x4f m = viewProjection;
            m *= o.world;
            glUniformMatrix4fv(p.mvp, 1, GL_FALSE, m.GetPtr());
            glUniformMatrix4fv(p.world, 1, GL_FALSE, o.world.GetPtr());
            glDrawElements(GL_TRIANGLES, level.meshes[mesh].indexCount, GL_UNSIGNED_SHORT, nullptr);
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

    void EngineFrame(benchmark::State& state, bool halfOut)
    {
        Level& level = GetLevel();
        if (!level.error.empty())
        {
            state.SkipWithError(level.error.c_str());
            return;
        }
        level.MoveHalfOut(halfOut);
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
        Report(state, device.GetFrameStats().counters.drawCalls);
        // The last frame against plain GL's of the same objects: the same objects in the same pixels,
        // lit within bench_level::kLightingTolerance.
        const std::vector<uint8_t> ours = bench_level::ReadFrame(kWidth, kHeight);
        DrawPlainFrame(level);
        const char* wrong = FrameDisagreement(ours, bench_level::ReadFrame(kWidth, kHeight), bench_level::kBlack,
                                              bench_level::kLightingTolerance);
        LeavePlainFrame();
        if (wrong != nullptr)
            state.SkipWithError(wrong);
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
        DrawPlainFrame(level);
        for (auto _ : state)
            DrawPlainFrame(level);
        Report(state, kObjects);
        LeavePlainFrame();
        level.MoveHalfOut(false);
    }
}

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
    BenchmarkRatioReporter reporter(
        { { "Renderers/EngineAllVisible", "Renderers/PlainGLAll", "per frame of 10,000 renderers" },
          { "Renderers/EngineHalfOutside", "Renderers/PlainGLAllHalfOutside",
            "per frame, half of them outside the view (plain GL draws all)" } });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
