#pragma once
#include "Platform/Host/GLSurface.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/ZiruzScene.h"
#include "Runtime/Camera/bench/PlainDiffuseProgram.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles20/TexturesGLES20.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/TestSupport/FrameAgreement.h"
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

// What the frame benchmarks' levels share: a headless 2.0 context with the engine's device and the
// managers a frame needs, the built-in "Diffuse" shader, textured materials, the packer's primitives as
// engine meshes and as the plain-GL buffers the reference draws, a camera looking down on the level
// under a sun, the timed engine frames and the plain frame they are checked against.
namespace bench_level
{
    inline ZudiziDer::FastPropertyName Name(const char* text)
    {
        ZudiziDer::FastPropertyName name;
        name.Init(text);
        return name;
    }

    // A mesh as plain GL draws it: interleaved position, normal and uv, 16-bit indices.
    struct PlainMesh
    {
        GLuint vertices = 0, indices = 0;
        GLsizei indexCount = 0;
    };

    struct Context
    {
        std::unique_ptr<host::GLSurface> surface;
        std::unique_ptr<GfxDevice> device;
        std::string error;

        // False, with the error, when no context can be made.
        bool Start(int width, int height, const ColorRGBAf& ambientLight)
        {
            host::SurfaceRequest request;
            request.width = width;
            request.height = height;
            request.apis = { 2 };
            surface = host::CreateGLSurface(request, error);
            if (!surface)
                return false;
            device.reset(CreateGfxDeviceGLES20());
            SetGfxDevice(device.get());
            StartObjectModelOnce([] {});
            SetManagerInContext(ManagerContext::kTimeManager, ProduceTyped<TimeManager>());
            RenderManager* manager = ProduceTyped<RenderManager>();
            manager->SetWindowRect(Rectf(0, 0, float(width), float(height)));
            SetManagerInContext(ManagerContext::kRenderManager, manager);
            SetManagerInContext(ManagerContext::kScene, ProduceTyped<Scene>());
            RenderSettings* settings = ProduceTyped<RenderSettings>();
            settings->Reset();
            settings->SetAmbientLight(ambientLight);
            SetManagerInContext(ManagerContext::kRenderSettings, settings);
            return true;
        }

        // Null, with the error, when the shader does not convert.
        Shader* LoadDiffuse()
        {
            std::ifstream file(ZIRUZ_BUILTIN_SHADERS_DIR "/Normal-Diffuse.shader");
            std::stringstream text;
            text << file.rdbuf();
            Shader* diffuse = ProduceTyped<Shader>();
            diffuse->Reset();
            if (diffuse->SetScript(text.str()))
                return diffuse;
            error = "the built-in Diffuse shader did not convert";
            return nullptr;
        }
    };

    // The packer's primitive as an engine mesh, and the same arrays into plain.
    inline Mesh* MakePrimitiveMesh(const char* primitive, PlainMesh& plain)
    {
        MeshArrays arrays;
        MakePrimitive(primitive, arrays);
        Mesh* mesh = ProduceTyped<Mesh>();
        mesh->Reset();
        mesh->AwakeAfterLoad(kAwakeAfterCopy);
        const uint32_t count = uint32_t(arrays.positions.size());
        mesh->SetVertices(arrays.positions.data(), count);
        mesh->SetNormals(arrays.normals.data(), count);
        mesh->SetUv(0, arrays.uv.data(), count);
        const std::vector<uint16_t> indices(arrays.triangles.begin(), arrays.triangles.end());
        mesh->SetIndices(indices.data(), uint32_t(indices.size()), 0, kIndicesSource16Bit);
        mesh->RecalculateBounds(true);

        std::vector<float> interleaved;
        for (size_t v = 0; v < arrays.positions.size(); ++v)
        {
            const Vector3f& p = arrays.positions[v];
            const Vector3f& n = arrays.normals[v];
            interleaved.insert(interleaved.end(),
                               { p.x, p.y, p.z, n.x, n.y, n.z, arrays.uv[v * 2], arrays.uv[v * 2 + 1] });
        }
        glGenBuffers(1, &plain.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, plain.vertices);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(interleaved.size() * sizeof(float)), interleaved.data(),
                     GL_STATIC_DRAW);
        glGenBuffers(1, &plain.indices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, plain.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
        plain.indexCount = GLsizei(indices.size());
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        return mesh;
    }

    // A 4 x 4 RGBA32 texture of the 16 texels.
    inline Texture2D* MakeTexture(const std::vector<ColorRGBA32>& texels)
    {
        Texture2D* texture = ProduceTyped<Texture2D>();
        texture->Reset();
        texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1);
        texture->SetPixels32(0, texels.data(), 16);
        texture->UpdateImageData();
        return texture;
    }

    // A material of the shader with the texture as "_MainTex" and the tint as "_Color".
    inline Material* MakeMaterial(Shader& shader, Texture2D& texture, const ColorRGBAf& tint)
    {
        Material* material = Material::CreateMaterial(shader, 0);
        material->SetTexture(Name("_MainTex"), &texture);
        material->SetColor(Name("_Color"), tint);
        return material;
    }

    // A forward-rendering camera at the height above the origin looking straight down.
    inline Camera* MakeCameraLookingDown(float height, float farPlane)
    {
        Quaternionf down;
        LookRotationToQuaternion(Vector3f(0, -1, 0), Vector3f(0, 0, 1), &down);
        GameObject& eye = CreateGameObject("camera", { "Transform", "Camera" });
        eye.QueryComponent<Transform>()->SetPosition(Vector3f(0, height, 0));
        eye.QueryComponent<Transform>()->SetRotation(down);
        Camera* camera = eye.QueryComponent<Camera>();
        camera->SetFieldOfView(60);
        camera->SetNear(1);
        camera->SetFar(farPlane);
        camera->SetClearFlags(Camera::kSolidColor);
        // The plain reference clears to black too, so the two frames can be compared.
        camera->SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
        camera->SetRenderingPath(1);
        return camera;
    }

    // The GL name of the texture, which plain GL binds: the device's texture IDs are not GL names.
    inline GLuint GLNameOf(const Texture& texture)
    {
        return static_cast<TexturesGLES20*>(GetTextureDevice())->GetGLName(texture.GetTextureID());
    }

    // The camera's background and the plain frame's clear colour.
    const uint8_t kBlack[3] = { 0, 0, 0 };
    // How far plain GL's lighting may stray from the engine's "Diffuse" per colour channel: the
    // engine's frame comes out up to 35 of 255 darker, while a wrong texture or a missing object
    // strays by far more.
    const int kLightingTolerance = 40;

    // The frame as read back, RGBA, for FrameDisagreement.
    inline std::vector<uint8_t> ReadFrame(int width, int height)
    {
        std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }

    // A directional light of the colour; the direction towards it.
    inline Vector3f MakeSun(const ColorRGBAf& color)
    {
        const Vector3f sunDirection = Normalize(Vector3f(-0.3F, -0.8F, 0.5F));
        Quaternionf sunward;
        LookRotationToQuaternion(sunDirection, Vector3f(0, 1, 0), &sunward);
        GameObject& sun = CreateGameObject("sun", { "Transform", "Light" });
        sun.QueryComponent<Transform>()->SetRotation(sunward);
        Light& light = *sun.QueryComponent<Light>();
        light.SetType(Light::kDirectional);
        light.SetColor(color);
        light.SetIntensity(1);
        return -sunDirection;
    }

    // Starts a plain frame of the program as the camera sees it: the viewport, cleared to black, depth
    // test and back-face culling on, the sun's and the ambient light's uniforms set, texture unit 0
    // active and the three attributes on. The camera's world-to-clip matrix.
    inline Matrix4x4f BeginPlainFrame(const Camera& camera, const PlainDiffuseProgram& p, int width, int height,
                                      const Vector3f& towardsSun, const ColorRGBAf& sunColor,
                                      const ColorRGBAf& ambientLight)
    {
        Matrix4x4f viewProjection = camera.GetProjectionMatrix();
        viewProjection *= camera.GetWorldToCameraMatrix();
        glViewport(0, 0, width, height);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glUseProgram(p.program);
        glUniform4f(p.towardsLight, towardsSun.x, towardsSun.y, towardsSun.z, 0);
        glUniform4fv(p.lightColor, 1, &sunColor.r);
        glUniform4fv(p.ambient, 1, &ambientLight.r);
        glActiveTexture(GL_TEXTURE0);
        for (GLuint a = 0; a < 3; ++a)
            glEnableVertexAttribArray(a);
        return viewProjection;
    }

    // Binds the mesh's buffers and points the program's attributes into them.
    inline void BindPlainMesh(const PlainMesh& mesh)
    {
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 32, nullptr);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<const void*>(12));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<const void*>(24));
    }

    // Draws the bound mesh at the world matrix.
    inline void DrawPlainMesh(const PlainDiffuseProgram& p, const Matrix4x4f& viewProjection, const Matrix4x4f& world,
                              const PlainMesh& mesh)
    {
        Matrix4x4f m = viewProjection;
        m *= world;
        glUniformMatrix4fv(p.mvp, 1, GL_FALSE, m.GetPtr());
        glUniformMatrix4fv(p.world, 1, GL_FALSE, world.GetPtr());
        glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr);
    }

    // What plain GL leaves bound, and the device's cache that it outdated.
    inline void LeavePlainFrame()
    {
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        GetGfxDevice().InvalidateState();
    }

    // The render manager's frames, timed; the device's frame statistics are then the last frame's.
    inline void TimeEngineFrames(benchmark::State& state)
    {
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
    }

    // The last engine frame against the frame drawPlain () draws of the same objects: the same objects
    // in the same pixels, lit within kLightingTolerance, or the benchmark fails.
    template<typename DrawPlain>
    void CheckAgainstPlainFrame(benchmark::State& state, int width, int height, DrawPlain drawPlain)
    {
        const std::vector<uint8_t> ours = ReadFrame(width, height);
        drawPlain();
        const char* wrong = FrameDisagreement(ours, ReadFrame(width, height), kBlack, kLightingTolerance);
        LeavePlainFrame();
        if (wrong != nullptr)
            state.SkipWithError(wrong);
    }
}
