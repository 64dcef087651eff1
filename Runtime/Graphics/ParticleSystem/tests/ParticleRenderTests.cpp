#include "External/zudizider/Library/PropertySheet.h"
#include "Platform/Host/GLSurface.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/ZiruzScene.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/TestSupport/GLES20Device/GLDriverLoaded.h"
#include "Runtime/Graphics/ParticleSystem/ParticleQuads.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSorting.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystem.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "Runtime/Threads/JobScheduler.h"
#include <GLES2/gl2.h>
#include <array>
#include <cmath>
#include <gtest/gtest.h>

namespace
{
    const char kResourcesPath[] = "library/ziruz default resources";
    const int kSize = 64;

    // Particles seen by a perspective camera at the origin looking along +z (60 degrees, near 0.3,
    // far 100) on the 64 x 64 headless surface (llvmpipe), drawn with the built-in "Particle Alpha
    // Blend" shader on a white texture over a black clear.
    class ParticleRenderTests : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite()
        {
            host::SurfaceRequest request;
            request.width = kSize;
            request.height = kSize;
            request.apis = { 2 };
            std::string error;
            s_Surface = host::CreateGLSurface(request, error).release();
            ASSERT_NE(s_Surface, nullptr) << error;
            KeepGLDriverLoaded();
            testing::internal::CaptureStdout();
            s_Device = CreateGfxDeviceGLES20();
            testing::internal::GetCapturedStdout();
            ASSERT_NE(s_Device, nullptr);
            SetGfxDevice(s_Device);
            CreateJobScheduler();
        }

        static void TearDownTestSuite()
        {
            Shader::CleanupShaders();
            SetGfxDevice(nullptr);
            delete s_Device;
            s_Device = nullptr;
            delete s_Surface;
            s_Surface = nullptr;
        }

        ParticleRenderTests() { m_Manager.SetPathRemap(kResourcesPath, ZIRUZ_BUILTIN_RESOURCES_FILE); }

        void SetUp() override
        {
            ASSERT_NE(s_Device, nullptr);
            m_Managers.push_back(ProduceTyped<TimeManager>());
            static_cast<TimeManager*>(m_Managers.back())->Reset();
            SetManagerInContext(ManagerContext::kTimeManager, m_Managers.back());
            RenderManager* render = ProduceTyped<RenderManager>();
            render->SetWindowRect(Rectf(0, 0, kSize, kSize));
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
            for (int id : m_Objects)
                if (GameObject* gameObject = PPtr<GameObject>(id))
                    DestroyObjectImmediately(gameObject);
            Renderer::UpdateAllRenderers();
            Object::DestroyAndUnregister(m_Material);
            Object::DestroyAndUnregister(m_Texture);
            for (auto it = m_Managers.rbegin(); it != m_Managers.rend(); ++it)
                Object::DestroyAndUnregister(*it);
            for (const auto slot : { ManagerContext::kTimeManager, ManagerContext::kRenderManager,
                                     ManagerContext::kScene, ManagerContext::kRenderSettings })
                SetManagerInContext(slot, nullptr);
        }

        GameObject& Make(const char* name, std::initializer_list<const char*> components, const Vector3f& position)
        {
            GameObject& gameObject = CreateGameObject(name, { "Transform" });
            gameObject.QueryComponent<Transform>()->SetPosition(position);
            for (const char* component : components)
                AddComponentByName(gameObject, component);
            m_Objects.push_back(gameObject.GetInstanceID());
            return gameObject;
        }

        // A world-space system holding exactly the given particles, updated once so its renderer
        // has its bounds.
        ParticleSystemRenderer& MakeSystem(const std::vector<ParticleSystemParticle>& particles)
        {
            // World-space particles draw where they are, wherever their game object stands.
            GameObject& gameObject = Make("particles", { "ParticleSystem" }, Vector3f(3, -2, 1));
            gameObject.QueryComponent<Transform>()->SetRotation(Quaternionf(-0.70710678F, 0, 0, 0.70710678F));
            ParticleSystem& system = *gameObject.QueryComponent<ParticleSystem>();
            system.GetSettings().moveWithTransform = false;
            system.m_Emission.enabled = false;
            system.Play();
            system.SetParticles(particles.data(), int(particles.size()));
            ParticleSystem::UpdateAll(ParticleSystem::GetActiveSystems(), 0.001F, false);
            ParticleSystemRenderer& renderer = *gameObject.QueryComponent<ParticleSystemRenderer>();
            renderer.SetMaterialCount(1);
            renderer.SetMaterial(m_Material, 0);
            return renderer;
        }

        static ParticleSystemParticle Particle(const Vector3f& position, float size, const ColorRGBA32& color,
                                               const Vector3f& velocity = Vector3f(0, 0, 0))
        {
            ParticleSystemParticle p {};
            p.position = position;
            p.velocity = velocity;
            p.size = size;
            p.color = color;
            p.lifetime = p.startLifetime = 100.0F;
            return p;
        }

        void RenderFrame()
        {
            Renderer::UpdateAllRenderers();
            GetRenderManager().RenderCameras();
            glFinish();
        }

        static std::array<int, 4> Pixel(int x, int y)
        {
            uint8_t rgba[4];
            glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
            return { rgba[0], rgba[1], rgba[2], rgba[3] };
        }

        // The lit pixels of one row, as [first, last].
        static std::pair<int, int> LitSpan(int y, int x0 = 0, int x1 = kSize)
        {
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
        static float HalfPixels(float s, float z) { return s * 0.5F / (z * std::tan(30.0F * kDeg2Rad)) * kSize * 0.5F; }

        static inline host::GLSurface* s_Surface = nullptr;
        static inline GfxDevice* s_Device = nullptr;
        PathNamePersistentManager m_Manager { 2 };
        BuiltinResourceManager m_Table;
        std::vector<Object*> m_Managers;
        std::vector<int> m_Objects;
        Texture2D* m_Texture = nullptr;
        Material* m_Material = nullptr;
        Camera* m_Camera = nullptr;
    };

    // Whether the pixel's centre lies more than a pixel inside or outside [centre - h, centre + h].
    void ExpectSpan(const std::pair<int, int>& span, float centre, float h, const char* what)
    {
        EXPECT_NEAR(span.first + 0.5F, centre - h, 1.0F) << what;
        EXPECT_NEAR(span.second + 0.5F, centre + h, 1.0F) << what;
    }
}

// A billboard of size s at depth z covers the square of half side s / 2 projected to the screen.
TEST_F(ParticleRenderTests, BillboardCoversItsProjectedSquare)
{
    const struct
    {
        float size, depth;
    } cases[] = { { 2.0F, 5.0F }, { 1.0F, 8.0F } };
    for (const auto& c : cases)
    {
        MakeSystem({ Particle(Vector3f(0, 0, c.depth), c.size, ColorRGBA32(255, 255, 255, 255)) });
        RenderFrame();
        const float h = HalfPixels(c.size, c.depth);
        ExpectSpan(LitSpan(kSize / 2), kSize / 2, h, "row through the centre");
        int top = -1, bottom = -1;
        for (int y = 0; y < kSize; ++y)
            if (Pixel(kSize / 2, y)[0] > 128)
            {
                bottom = bottom < 0 ? y : bottom;
                top = y;
            }
        ExpectSpan({ bottom, top }, kSize / 2, h, "column through the centre");
        EXPECT_EQ(Pixel(1, 1), (std::array<int, 4> { 0, 0, 0, 255 }));
        DestroyObjectImmediately(PPtr<GameObject>(m_Objects.back()));
        m_Objects.pop_back();
    }
}

// Larger than maxParticleSize of the view's width at its depth, a particle is drawn at that limit.
TEST_F(ParticleRenderTests, SizeIsLimitedToAShareOfTheView)
{
    ParticleSystemRenderer& renderer =
        MakeSystem({ Particle(Vector3f(0, 0, 4), 50.0F, ColorRGBA32(255, 255, 255, 255)) });
    renderer.SetMaxParticleSize(0.25F);
    RenderFrame();
    ExpectSpan(LitSpan(kSize / 2), kSize / 2, kSize * 0.25F * 0.5F, "a quarter of the view");
}

// Stretched along its velocity: velocityScale per unit of speed plus lengthScale times its size.
TEST_F(ParticleRenderTests, StretchedParticleRunsBackAlongItsVelocity)
{
    ParticleSystemRenderer& renderer =
        MakeSystem({ Particle(Vector3f(1, 0, 6), 0.4F, ColorRGBA32(255, 255, 255, 255), Vector3f(2, 0, 0)) });
    renderer.SetRenderMode(kRenderStretched);
    renderer.SetVelocityScale(0.5F);
    renderer.SetLengthScale(2.0F);
    RenderFrame();
    // From x = 1 back to 1 - (0.5 * 2 + 0.4 * 2) = -0.8, at depth 6.
    const float pixelsPerUnit = HalfPixels(2.0F, 6.0F);
    const std::pair<int, int> span = LitSpan(kSize / 2);
    EXPECT_NEAR(span.second + 0.5F, kSize / 2 + 1.0F * pixelsPerUnit, 1.0F);
    EXPECT_NEAR(span.first + 0.5F, kSize / 2 - 0.8F * pixelsPerUnit, 1.0F);
    int lit = 0;
    for (int y = 0; y < kSize; ++y)
        lit += Pixel(kSize / 2, y)[0] > 128;
    EXPECT_NEAR(lit, 2.0F * HalfPixels(0.4F, 6.0F), 1.5F) << "its width is its size";
}

// Two half-transparent particles, red behind green: sorted by distance the far one is drawn first,
// so green lies over red (0.5 green + 0.25 red); in storage order red would lie over green.
TEST_F(ParticleRenderTests, DistanceSortingBlendsBackToFront)
{
    const std::vector<ParticleSystemParticle> particles = {
        Particle(Vector3f(0, 0, 4), 1.0F, ColorRGBA32(0, 255, 0, 128)),
        Particle(Vector3f(0, 0, 8), 3.0F, ColorRGBA32(255, 0, 0, 128)),
    };
    const struct
    {
        int mode;
        int red, green;
    } cases[] = { { kSortByDistance, 64, 128 }, { kSortNone, 128, 64 } };
    for (const auto& c : cases)
    {
        ParticleSystemRenderer& renderer = MakeSystem(particles);
        renderer.SetSortMode(c.mode);
        RenderFrame();
        const std::array<int, 4> centre = Pixel(kSize / 2, kSize / 2);
        EXPECT_NEAR(centre[0], c.red, 3) << "sort mode " << c.mode;
        EXPECT_NEAR(centre[1], c.green, 3) << "sort mode " << c.mode;
        DestroyObjectImmediately(PPtr<GameObject>(m_Objects.back()));
        m_Objects.pop_back();
    }
}

// The built-in "Default-Particle.mat" draws a soft disc: opaque white at the centre, nothing at the
// square's corners, and half way out about the smoothstep of one half.
TEST_F(ParticleRenderTests, DefaultParticleMaterialDrawsASoftDisc)
{
    Material* material = static_cast<Material*>(m_Table.GetResource(Material::kClassID, "Default-Particle.mat"));
    ASSERT_NE(material, nullptr);
    ParticleSystemRenderer& renderer =
        MakeSystem({ Particle(Vector3f(0, 0, 5), 2.5F, ColorRGBA32(255, 255, 255, 255)) });
    renderer.SetMaterial(material, 0);
    RenderFrame();
    const float h = HalfPixels(2.5F, 5.0F);
    EXPECT_GT(Pixel(kSize / 2, kSize / 2)[0], 240);
    EXPECT_LT(Pixel(int(kSize / 2 - h * 0.9F), int(kSize / 2 - h * 0.9F))[0], 8);
    EXPECT_NEAR(Pixel(int(kSize / 2 + h * 0.5F), kSize / 2)[0], 128, 24);
}
