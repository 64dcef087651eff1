#include "External/zudizider/Library/PropertySheet.h"
#include "Platform/Host/GLSurface.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/ZiruzScene.h"
#include "Runtime/Filters/Misc/LineRenderer.h"
#include "Runtime/Filters/Misc/TrailRenderer.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/TestSupport/GLES20Device/GLDriverLoaded.h"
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
#include <GLES2/gl2.h>
#include <array>
#include <cmath>
#include <gtest/gtest.h>

namespace
{
    const char kResourcesPath[] = "library/ziruz default resources";
    const int kSize = 64;

    // Strips seen by a perspective camera at the origin looking along +z (60 degrees, near 0.3, far
    // 100) on the 64 x 64 headless surface (llvmpipe), drawn with the built-in "Particle Alpha Blend"
    // shader on a white texture over a black clear.
    class LineRenderTests : public ::testing::Test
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

        LineRenderTests() { m_Manager.SetPathRemap(kResourcesPath, ZIRUZ_BUILTIN_RESOURCES_FILE); }

        void SetUp() override
        {
            ASSERT_NE(s_Device, nullptr);
            m_Time = ProduceTyped<TimeManager>();
            m_Time->Reset();
            m_Managers.push_back(m_Time);
            SetManagerInContext(ManagerContext::kTimeManager, m_Time);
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

            Camera& camera = *Make("camera", "Camera", Vector3f(0, 0, 0)).QueryComponent<Camera>();
            camera.SetFieldOfView(60.0F);
            camera.SetNear(0.3F);
            camera.SetFar(100.0F);
            camera.SetClearFlags(Camera::kSolidColor);
            camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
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

        GameObject& Make(const char* name, const char* component, const Vector3f& position)
        {
            GameObject& gameObject = CreateGameObject(name, { "Transform" });
            gameObject.QueryComponent<Transform>()->SetPosition(position);
            AddComponentByName(gameObject, component);
            m_Objects.push_back(gameObject.GetInstanceID());
            if (Renderer* renderer = gameObject.QueryComponent<Renderer>())
            {
                renderer->SetMaterialCount(1);
                renderer->SetMaterial(m_Material, 0);
            }
            return gameObject;
        }

        static void RenderFrame()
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

        static bool Lit(int x, int y)
        {
            const std::array<int, 4> p = Pixel(x, y);
            return p[0] + p[1] + p[2] > 128;
        }

        // Where a point at (x, y, z) in front of the camera lands, in pixels from the bottom left.
        static float ScreenX(float x, float z) { return kSize * 0.5F * (1.0F + x / (z * std::tan(30.0F * kDeg2Rad))); }

        // Every pixel whose centre lies more than a pixel inside the rectangle is lit, every one more
        // than a pixel outside it is not.
        static void ExpectCoversRect(float x0, float x1, float y0, float y1)
        {
            int wrong = 0;
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x)
                {
                    const float cx = x + 0.5F, cy = y + 0.5F;
                    const bool inside = cx > x0 + 1 && cx < x1 - 1 && cy > y0 + 1 && cy < y1 - 1;
                    const bool outside = cx < x0 - 1 || cx > x1 + 1 || cy < y0 - 1 || cy > y1 + 1;
                    if ((inside && !Lit(x, y)) || (outside && Lit(x, y)))
                        ++wrong;
                }
            EXPECT_EQ(wrong, 0) << "[" << x0 << ", " << x1 << "] x [" << y0 << ", " << y1 << "]";
        }

        static inline host::GLSurface* s_Surface = nullptr;
        static inline GfxDevice* s_Device = nullptr;
        PathNamePersistentManager m_Manager { 2 };
        BuiltinResourceManager m_Table;
        std::vector<Object*> m_Managers;
        std::vector<int> m_Objects;
        TimeManager* m_Time = nullptr;
        Texture2D* m_Texture = nullptr;
        Material* m_Material = nullptr;
    };
}

// A line across the view at depth 5 covers its projected rectangle, red at the start blending to
// blue at the end.
TEST_F(LineRenderTests, LineCoversItsRectangleWithBlendedColours)
{
    LineRenderer& line = *Make("line", "LineRenderer", Vector3f(0, 0, 0)).QueryComponent<LineRenderer>();
    line.SetPosition(0, Vector3f(-1, 0, 5));
    line.SetPosition(1, Vector3f(1, 0, 5));
    line.SetWidth(1.5F, 1.5F);
    line.SetColors(ColorRGBAf(1, 0, 0, 1), ColorRGBAf(0, 0, 1, 1));
    RenderFrame();
    const float half = ScreenX(0.75F, 5.0F) - kSize * 0.5F;
    ExpectCoversRect(ScreenX(-1, 5), ScreenX(1, 5), kSize * 0.5F - half, kSize * 0.5F + half);
    const float x0 = ScreenX(-1, 5), x1 = ScreenX(1, 5);
    for (const float f : { 0.1F, 0.5F, 0.9F })
    {
        const int x = int(x0 + f * (x1 - x0));
        const float u = (x + 0.5F - x0) / (x1 - x0);
        const std::array<int, 4> p = Pixel(x, kSize / 2);
        EXPECT_NEAR(p[0], 255.0F * (1.0F - u), 6.0F) << f;
        EXPECT_NEAR(p[2], 255.0F * u, 6.0F) << f;
    }
}

// A trail whose object moved along x every 0.1 s for a second, with points living 0.35 s, reaches
// from the object back to the oldest living point.
TEST_F(LineRenderTests, TrailReachesBackToItsOldestLivingPoint)
{
    GameObject& gameObject = Make("trail", "TrailRenderer", Vector3f(-1.5F, 0, 5));
    TrailRenderer& trail = *gameObject.QueryComponent<TrailRenderer>();
    trail.SetTime(0.35F);
    trail.SetStartWidth(1.0F);
    trail.SetEndWidth(1.0F);
    for (ColorRGBA32* c = trail.GetColors(); c != trail.GetColors() + TrailColors::kCount; ++c)
        *c = ColorRGBA32(255, 255, 255, 255);
    Transform& transform = *gameObject.QueryComponent<Transform>();
    for (int i = 0; i <= 10; ++i)
    {
        m_Time->AdvanceTo(i * 0.1);
        transform.SetPosition(Vector3f(-1.5F + i * 0.2F, 0, 5));
        Renderer::UpdateAllRenderers();
    }
    // At 1.0 s the points of 0.7 s to 1.0 s live: x from -0.1 to 0.5.
    ASSERT_EQ(trail.GetPoints().size(), 4u);
    RenderFrame();
    const float half = ScreenX(0.5F, 5.0F) - kSize * 0.5F;
    ExpectCoversRect(ScreenX(-0.1F, 5), ScreenX(0.5F, 5), kSize * 0.5F - half, kSize * 0.5F + half);
    // Drawing redoes the bounds from the drawn points, widened by the larger width.
    const AABB& bounds = trail.GetBounds();
    EXPECT_NEAR(bounds.GetMin().x, -1.1F, 1e-5F);
    EXPECT_NEAR(bounds.GetMax().x, 1.5F, 1e-5F);
    EXPECT_NEAR(bounds.GetMax().y, 1.0F, 1e-5F);
    EXPECT_NEAR(bounds.GetMin().z, 4.0F, 1e-5F);
}
