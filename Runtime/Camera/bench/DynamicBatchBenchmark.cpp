// A frame of 2,000 small meshes (the packer's cube, 24 vertices) on one "Diffuse" material under a
// sun, culled and drawn by the camera's forward loop with dynamic batching and without it, against
// plain GL drawing the same cubes one by one with a program of the same lighting. Milliseconds and
// draw calls per frame, on one headless 2.0 context (llvmpipe).
#include "Platform/Host/GLSurface.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/ZiruzScene.h"
#include "Runtime/Camera/bench/PlainDiffuseProgram.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/TestSupport/BenchmarkRatioReporter.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "External/zudizider/Library/PropertySheet.h"
#include "tools/packer/MeshPrimitives.h"
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
    const int kObjects = 2000;
    const int kWidth = 256, kHeight = 192;

    ZudiziDer::FastPropertyName Name(const char* text)
    {
        ZudiziDer::FastPropertyName name;
        name.Init(text);
        return name;
    }

    struct Yard
    {
        std::unique_ptr<host::GLSurface> surface;
        std::unique_ptr<GfxDevice> device;
        std::string error;
        BuildSettings* buildSettings = nullptr;
        Camera* camera = nullptr;
        std::vector<Matrix4x4f> worlds;
        PlainDiffuseProgram plain;
        GLuint vertices = 0, indices = 0, texture = 0;
        GLsizei indexCount = 0;
        ColorRGBAf tint { 0.9F, 0.8F, 0.6F, 1 };
        Vector3f towardsSun;
        ColorRGBAf sunColor { 1.0F, 0.95F, 0.8F, 1 }, ambientLight { 0.3F, 0.3F, 0.35F, 1 };

        Yard()
        {
            host::SurfaceRequest request;
            request.width = kWidth;
            request.height = kHeight;
            request.apis = { 2 };
            surface = host::CreateGLSurface(request, error);
            if (!surface)
                return;
            device.reset(CreateGfxDeviceGLES20());
            SetGfxDevice(device.get());
            StartObjectModelOnce([] {});
            SetManagerInContext(ManagerContext::kTimeManager, ProduceTyped<TimeManager>());
            RenderManager* manager = ProduceTyped<RenderManager>();
            manager->SetWindowRect(Rectf(0, 0, kWidth, kHeight));
            SetManagerInContext(ManagerContext::kRenderManager, manager);
            SetManagerInContext(ManagerContext::kScene, ProduceTyped<Scene>());
            buildSettings = ProduceTyped<BuildSettings>();
            SetManagerInContext(ManagerContext::kBuildSettings, buildSettings);
            RenderSettings* settings = ProduceTyped<RenderSettings>();
            settings->Reset();
            settings->SetAmbientLight(ambientLight);
            SetManagerInContext(ManagerContext::kRenderSettings, settings);

            std::ifstream file(ZIRUZ_BUILTIN_SHADERS_DIR "/Normal-Diffuse.shader");
            std::stringstream text;
            text << file.rdbuf();
            Shader* diffuse = ProduceTyped<Shader>();
            diffuse->Reset();
            if (!diffuse->SetScript(text.str()))
            {
                error = "the built-in Diffuse shader did not convert";
                return;
            }
            Texture2D* checker = ProduceTyped<Texture2D>();
            checker->Reset();
            checker->InitTexture(4, 4, kTexFormatRGBA32, 0, 1);
            std::vector<ColorRGBA32> texels(16);
            for (int i = 0; i < 16; ++i)
                texels[i] = (i + i / 4) % 2 ? ColorRGBA32(230, 220, 200, 255) : ColorRGBA32(90, 110, 140, 255);
            checker->SetPixels32(0, texels.data(), 16);
            checker->UpdateImageData();
            texture = GLuint(checker->GetTextureID());
            Material* material = Material::CreateMaterial(*diffuse, 0);
            material->SetTexture(Name("_MainTex"), checker);
            material->SetColor(Name("_Color"), tint);

            MeshArrays arrays;
            MakePrimitive("cube", arrays);
            Mesh* cube = ProduceTyped<Mesh>();
            cube->Reset();
            cube->AwakeAfterLoad(kAwakeAfterCopy);
            const uint32_t count = uint32_t(arrays.positions.size());
            cube->SetVertices(arrays.positions.data(), count);
            cube->SetNormals(arrays.normals.data(), count);
            cube->SetUv(0, arrays.uv.data(), count);
            const std::vector<uint16_t> triangles(arrays.triangles.begin(), arrays.triangles.end());
            cube->SetIndices(triangles.data(), uint32_t(triangles.size()), 0, kIndicesSource16Bit);
            cube->RecalculateBounds(true);
            MakePlainCube(arrays, triangles);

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
            Quaternionf down, sunward;
            LookRotationToQuaternion(Vector3f(0, -1, 0), Vector3f(0, 0, 1), &down);
            GameObject& eye = CreateGameObject("camera", { "Transform", "Camera" });
            eye.QueryComponent<Transform>()->SetPosition(Vector3f(0, 80, 0));
            eye.QueryComponent<Transform>()->SetRotation(down);
            camera = eye.QueryComponent<Camera>();
            camera->SetFieldOfView(60);
            camera->SetNear(1);
            camera->SetFar(200);
            camera->SetClearFlags(Camera::kSolidColor);
            camera->SetRenderingPath(1);
            const Vector3f sunDirection = Normalize(Vector3f(-0.3F, -0.8F, 0.5F));
            towardsSun = -sunDirection;
            LookRotationToQuaternion(sunDirection, Vector3f(0, 1, 0), &sunward);
            GameObject& sun = CreateGameObject("sun", { "Transform", "Light" });
            sun.QueryComponent<Transform>()->SetRotation(sunward);
            Light& light = *sun.QueryComponent<Light>();
            light.SetType(Light::kDirectional);
            light.SetColor(sunColor);
            light.SetIntensity(1);
            Renderer::UpdateAllRenderers();
            if (!plain.Link())
                error = "the plain program did not link";
        }

        void MakePlainCube(const MeshArrays& arrays, const std::vector<uint16_t>& triangles)
        {
            std::vector<float> interleaved;
            for (size_t v = 0; v < arrays.positions.size(); ++v)
            {
                const Vector3f& p = arrays.positions[v];
                const Vector3f& n = arrays.normals[v];
                interleaved.insert(interleaved.end(),
                                   { p.x, p.y, p.z, n.x, n.y, n.z, arrays.uv[v * 2], arrays.uv[v * 2 + 1] });
            }
            glGenBuffers(1, &vertices);
            glBindBuffer(GL_ARRAY_BUFFER, vertices);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(interleaved.size() * sizeof(float)), interleaved.data(),
                         GL_STATIC_DRAW);
            glGenBuffers(1, &indices);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(triangles.size() * 2), triangles.data(), GL_STATIC_DRAW);
            indexCount = GLsizei(triangles.size());
            glBindBuffer(GL_ARRAY_BUFFER, 0);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        }
    };

    Yard& GetYard()
    {
        static Yard yard;
        return yard;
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
    }

    void PlainFrame(benchmark::State& state)
    {
        Yard& yard = GetYard();
        if (!yard.error.empty())
        {
            state.SkipWithError(yard.error.c_str());
            return;
        }
        Matrix4x4f viewProjection = yard.camera->GetProjectionMatrix();
        viewProjection *= yard.camera->GetWorldToCameraMatrix();
        const PlainDiffuseProgram& p = yard.plain;
        auto frame = [&] {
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
            glBindBuffer(GL_ARRAY_BUFFER, yard.vertices);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, yard.indices);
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
                glDrawElements(GL_TRIANGLES, yard.indexCount, GL_UNSIGNED_SHORT, nullptr);
            }
            glFinish();
        };
        frame();
        for (auto _ : state)
            frame();
        state.counters["draw calls"] = double(yard.worlds.size());
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        GetGfxDevice().InvalidateState();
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
