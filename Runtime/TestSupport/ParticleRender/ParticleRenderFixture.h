/*
 * Sets up a small GL scene in which tests draw particles and measure them in pixels. The surface
 * and device are made once per suite; managers, texture, material and camera are made anew for
 * each test. A test adds objects with Make, calls RenderFrame, then reads the result with Pixel or
 * LitSpan and compares it with HalfPixels through ExpectSpan.
 */
#pragma once
#include "External/zudizider/Library/PropertySheet.h"
#include "Platform/Host/GLSurface.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/ZiruzScene.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/TestSupport/GLES20Device/GLDriverLoaded.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "Runtime/Threads/JobScheduler.h"
#include "math/MathConstants.h"
#include <GLES2/gl2.h>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// The program defines ZIRUZ_BUILTIN_RESOURCES_FILE, the packed built-in resources it draws with.
inline constexpr char kParticleResourcesPath[] = "library/ziruz default resources";
inline constexpr int kParticleViewSize = 64;

// Particles seen by a perspective camera at the origin looking along +z (60 degrees, near 0.3,
// far 100) on the 64 x 64 headless surface (llvmpipe), drawn with the built-in "Particle Alpha
// Blend" shader on a white texture over a black clear.
class ParticleRenderFixture : public ::testing::Test
{
protected:
    // The surface comes first because the device is created on its GL context.
    static void SetUpTestSuite()
    {
        host::SurfaceRequest request;
        request.width = kParticleViewSize;
        request.height = kParticleViewSize;
        request.apis = { 2 };
        std::string error;
        // The static pointer takes over ownership; TearDownTestSuite deletes the surface.
        s_Surface = host::CreateGLSurface(request, error).release();
        ASSERT_NE(s_Surface, nullptr) << error;
        KeepGLDriverLoaded();
        // The captured text is dropped, which keeps whatever device creation prints out of the
        // test output.
        testing::internal::CaptureStdout();
        s_Device = CreateGfxDeviceGLES20();
        testing::internal::GetCapturedStdout();
        ASSERT_NE(s_Device, nullptr);
        SetGfxDevice(s_Device);
        CreateJobScheduler();
    }

    static void TearDownTestSuite()
    {
        // Shaders are cleaned up while the device is still set, and the device is deleted before
        // the surface it draws on.
        Shader::CleanupShaders();
        SetGfxDevice(nullptr);
        delete s_Device;
        s_Device = nullptr;
        delete s_Surface;
        s_Surface = nullptr;
    }

    // Done in the constructor, so the remap is in place before SetUp loads the built-in resources.
    ParticleRenderFixture() { m_Manager.SetPathRemap(kParticleResourcesPath, ZIRUZ_BUILTIN_RESOURCES_FILE); }

    void SetUp() override
    {
        // A fatal failure in SetUpTestSuite doesn't stop the tests from starting, so each one
        // checks for the device itself.
        ASSERT_NE(s_Device, nullptr);
        m_Managers.push_back(ProduceTyped<TimeManager>());
        static_cast<TimeManager*>(m_Managers.back())->Reset();
        SetManagerInContext(ManagerContext::kTimeManager, m_Managers.back());
        RenderManager* render = ProduceTyped<RenderManager>();
        // The window matches the surface, so a pixel read back is a pixel of the camera's view.
        render->SetWindowRect(Rectf(0, 0, kParticleViewSize, kParticleViewSize));
        m_Managers.push_back(render);
        SetManagerInContext(ManagerContext::kRenderManager, render);
        m_Managers.push_back(ProduceTyped<Scene>());
        SetManagerInContext(ManagerContext::kScene, m_Managers.back());
        RenderSettings* settings = ProduceTyped<RenderSettings>();
        settings->Reset();
        m_Managers.push_back(settings);
        SetManagerInContext(ManagerContext::kRenderSettings, settings);
        m_Table.InitializeDefaultResources();
        Shader* shader = static_cast<Shader*>(m_Table.GetResource(Shader::kClassID, "Particle Alpha Blend.shader"));
        ASSERT_NE(shader, nullptr);
        m_Texture = ProduceTyped<Texture2D>();
        m_Texture->Reset();
        ASSERT_TRUE(m_Texture->InitTexture(2, 2, kTexFormatRGBA32, 0, 1));
        const ColorRGBA32 white(255, 255, 255, 255);
        const ColorRGBA32 texels[4] = { white, white, white, white };
        ASSERT_TRUE(m_Texture->SetPixels32(0, texels, 4));
        m_Texture->UpdateImageData();
        m_Material = Material::CreateMaterial(*shader, 0);
        ZudiziDer::FastPropertyName name;
        name.Init("_MainTex");
        m_Material->SetTexture(name, m_Texture);

        // Made through Make, so TearDown destroys the camera along with the test's own objects.
        GameObject& camera = Make("camera", { "Camera" }, Vector3f(0, 0, 0));
        m_Camera = camera.QueryComponent<Camera>();
        m_Camera->SetFieldOfView(60.0F);
        m_Camera->SetNear(0.3F);
        m_Camera->SetFar(100.0F);
        m_Camera->SetClearFlags(Camera::kSolidColor);
        m_Camera->SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
    }

    void TearDown() override
    {
        // An ID whose object the test has already destroyed resolves to null and is skipped.
        for (int id : m_Objects)
            if (GameObject* gameObject = PPtr<GameObject>(id))
                DestroyObjectImmediately(gameObject);
        Renderer::UpdateAllRenderers();
        // The material goes before the texture it refers to, and both after the objects that draw
        // with them.
        Object::DestroyAndUnregister(m_Material);
        Object::DestroyAndUnregister(m_Texture);
        // Managers are destroyed in the reverse of the order they were made in.
        for (auto it = m_Managers.rbegin(); it != m_Managers.rend(); ++it)
            Object::DestroyAndUnregister(*it);
        // Clears the slots SetUp filled, so that the context doesn't keep pointers to destroyed
        // managers.
        for (const auto slot : { ManagerContext::kTimeManager, ManagerContext::kRenderManager, ManagerContext::kScene,
                                 ManagerContext::kRenderSettings })
            SetManagerInContext(slot, nullptr);
    }

    // Creates the object with its Transform alone, places it, and then adds the components in the
    // order given, so they are added to an object already in position.
    GameObject& Make(const char* name, std::initializer_list<const char*> components, const Vector3f& position)
    {
        GameObject& gameObject = CreateGameObject(name, { "Transform" });
        gameObject.QueryComponent<Transform>()->SetPosition(position);
        for (const char* component : components)
            AddComponentByName(gameObject, component);
        m_Objects.push_back(gameObject.GetInstanceID());
        return gameObject;
    }

    void RenderFrame()
    {
        Renderer::UpdateAllRenderers();
        GetRenderManager().RenderCameras();
        // Waits until the drawing is complete.
        glFinish();
    }

    // Rows count from the bottom, as in GL. The channels come back as ints, so tests can subtract
    // them without wrapping and print them as numbers.
    static std::array<int, 4> Pixel(int x, int y)
    {
        uint8_t rgba[4];
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return { rgba[0], rgba[1], rgba[2], rgba[3] };
    }

    // The lit pixels of one row, as [first, last].
    static std::pair<int, int> LitSpan(int y, int x0 = 0, int x1 = kParticleViewSize)
    {
        // Stays { -1, -1 } when no pixel is lit. x1 is exclusive, and dark pixels between lit ones
        // don't split the span: only 10 and 20 lit gives { 10, 20 }.
        int first = -1, last = -1;
        for (int x = x0; x < x1; ++x)
            if (Pixel(x, y)[0] > 128)
            {
                if (first < 0)
                    first = x;
                last = x;
            }
        return { first, last };
    }

    // Half the width in pixels of something s wide at distance z.
    static float HalfPixels(float s, float z)
    {
        // The view reaches z * tan(30°) to each side of its centre, which covers 32 pixels. For s
        // = 2 at z = 10 that is 1 / 5.77 * 32, about 5.5. The 30 is half the field of view set in
        // SetUp and must change with it.
        return s * 0.5F / (z * std::tan(30.0F * kDeg2Rad)) * kParticleViewSize * 0.5F;
    }

    // Shared by the tests of a suite and reset to null after it, so the next suite makes its own.
    static inline host::GLSurface* s_Surface = nullptr;
    static inline GfxDevice* s_Device = nullptr;
    PathNamePersistentManager m_Manager { 2 };
    BuiltinResourceManager m_Table;
    std::vector<Object*> m_Managers;
    // Instance IDs rather than pointers, as a test may destroy an object before TearDown.
    std::vector<int> m_Objects;
    Texture2D* m_Texture = nullptr;
    Material* m_Material = nullptr;
    // Owned by its game object, not by the fixture.
    Camera* m_Camera = nullptr;
};

// Whether the pixel's centre lies more than a pixel inside or outside [centre - h, centre + h].
inline void ExpectSpan(const std::pair<int, int>& span, float centre, float h, const char* what)
{
    // Adding 0.5 gives the pixel's centre. With centre 32 and h 5.5 the edges are 26.5 and 37.5,
    // which the span { 26, 37 } meets exactly.
    EXPECT_NEAR(span.first + 0.5F, centre - h, 1.0F) << what;
    EXPECT_NEAR(span.second + 0.5F, centre + h, 1.0F) << what;
}
