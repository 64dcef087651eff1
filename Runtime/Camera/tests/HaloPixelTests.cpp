#include "Runtime/Camera/Halo.h"
#include "Runtime/Camera/tests/HeadlessCameraScene.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/TestSupport/GLES20Device/HeadlessGLES20Device.h"
#include <GLES2/gl2.h>
#include <array>
#include <cstdlib>

namespace
{
    const int kSize = 64;
    typedef std::array<int, 3> RGB;

    // Halos seen by a camera at (0, 0, -5) looking down +z on a 64 x 64 headless surface (llvmpipe),
    // with the packed built-in halo shader and the built-in radial falloff.
    class HaloPixelTests : public HeadlessCameraScene<kSize>
    {
    protected:
        static void SetUpTestSuite()
        {
            HeadlessCameraScene<kSize>::SetUpTestSuite();
            InitializeBuiltinTextures();
        }

        static void TearDownTestSuite()
        {
            CleanupBuiltinTextures();
            HeadlessCameraScene<kSize>::TearDownTestSuite();
        }

        HaloPixelTests() { m_Manager.SetPathRemap("library/ziruz default resources", ZIRUZ_BUILTIN_RESOURCES_FILE); }

        void SetUp() override
        {
            ASSERT_NE(s_Headless, nullptr);
            CameraTestScene::SetUp();
            m_RenderManager->SetWindowRect(Rectf(0, 0, kSize, kSize));
            GetBuiltinResourceManager().InitializeDefaultResources();
            m_Settings->SetupHaloTexture();
            m_Halos = ProduceTyped<HaloManager>();
            SetManagerInContext(ManagerContext::kHaloManager, m_Halos);
            m_Halos->AwakeAfterLoad(kAwakeDefault);
            Camera& camera = MakeCamera("camera", Vector3f(0, 0, -5));
            camera.SetClearFlags(Camera::kSolidColor);
            camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
            camera.SetCullingMask(~(1U << 9));
        }

        void TearDown() override
        {
            CameraTestScene::TearDown();
            SetManagerInContext(ManagerContext::kHaloManager, nullptr);
            Object::DestroyAndUnregister(m_Halos);
        }

        Halo& MakeHalo(float z, float size, int layer = 0)
        {
            GameObject& gameObject = MakeGameObject("halo", { "Halo" }, Vector3f(0, 0, z));
            gameObject.SetLayer(uint32_t(layer));
            Halo& halo = *gameObject.QueryComponent<Halo>();
            halo.SetColor(ColorRGBA32(200, 100, 40, 255));
            halo.SetSize(size);
            return halo;
        }

        RGB Centre()
        {
            m_RenderManager->RenderCameras();
            glFinish();
            uint8_t rgba[4] = {};
            glReadPixels(kSize / 2, kSize / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
            return { rgba[0], rgba[1], rgba[2] };
        }

        PathNamePersistentManager m_Manager { 2 };
        HaloManager* m_Halos = nullptr;
    };

    TEST_F(HaloPixelTests, AHaloFadesInBetweenOneAndTwoSizesInFrontOfTheCamera)
    {
        struct Case
        {
            float sizesAway;
            RGB centre;
        };
        // f = floor(255 (d / s - 1) + 0.5) scales each channel by f / 256 inside two sizes.
        for (const Case& c :
             { Case { 3, { 200, 100, 40 } }, Case { 2, { 200, 100, 40 } }, Case { 1.5F, { 100, 50, 20 } },
               Case { 1, { 0, 0, 0 } }, Case { 0.5F, { 0, 0, 0 } }, Case { -2, { 0, 0, 0 } } })
        {
            Halo& halo = MakeHalo(-5 + 2 * c.sizesAway, 2);
            const RGB got = Centre();
            for (int k = 0; k < 3; ++k)
                EXPECT_LE(std::abs(got[k] - c.centre[k]), 4)
                    << c.sizesAway << " sizes away, channel " << k << ": " << got[k] << " for " << c.centre[k];
            Destroy(halo.GetGameObject());
        }
    }

    TEST_F(HaloPixelTests, HalosOnCulledLayersOrPastTheStripsRoomAreNotDrawn)
    {
        Halo& culled = MakeHalo(0, 1, 9);
        EXPECT_EQ(Centre(), (RGB { 0, 0, 0 })) << "layer 9 is culled";
        Destroy(culled.GetGameObject());
        // 3,120 halos behind the camera fill the strip: the 3,121st, in view, is not considered.
        int first = 0;
        for (size_t i = 0; i < HaloManager::kMaxHalos; ++i)
        {
            const int handle = m_Halos->AddHalo();
            first = first == 0 ? handle : first;
            m_Halos->UpdateHalo(handle, Vector3f(0, 0, -10), ColorRGBA32(255, 255, 255, 255), 1, 1);
        }
        m_Halos->UpdateHalo(m_Halos->AddHalo(), Vector3f(0, 0, 0), ColorRGBA32(255, 255, 255, 255), 1, 1);
        EXPECT_EQ(Centre(), (RGB { 0, 0, 0 }));
        m_Halos->DeleteHalo(first);
        EXPECT_GT(Centre()[0], 200) << "with one record fewer the last halo is among the first 3,120";
    }

    TEST_F(HaloPixelTests, HandlesFollowTheLastRecordAndDeletingKeepsTheOthers)
    {
        EXPECT_EQ(m_Halos->AddHalo(), 1);
        EXPECT_EQ(m_Halos->AddHalo(), 2);
        EXPECT_EQ(m_Halos->AddHalo(), 3);
        m_Halos->DeleteHalo(2);
        EXPECT_EQ(m_Halos->AddHalo(), 4);
        m_Halos->DeleteHalo(4);
        EXPECT_EQ(m_Halos->AddHalo(), 4) << "the last handle is taken again";
        m_Halos->DeleteHalo(99);
        std::vector<int> handles;
        for (const HaloManager::HaloRecord& record : m_Halos->GetHalos())
            handles.push_back(record.handle);
        EXPECT_EQ(handles, (std::vector<int> { 1, 3, 4 }));
        Halo& halo = MakeHalo(0, 1);
        ASSERT_EQ(m_Halos->GetHalos().size(), 4U);
        EXPECT_EQ(m_Halos->GetHalos().back().size, 1.0F);
        halo.GetGameObject().QueryComponent<Transform>()->SetPosition(Vector3f(1, 2, 3));
        EXPECT_EQ(m_Halos->GetHalos().back().position.y, 2.0F) << "a moved halo hands on its position";
        halo.SetEnabled(false);
        EXPECT_EQ(m_Halos->GetHalos().size(), 3U);
    }
    TEST_F(HaloPixelTests, AHaloThatStartedBeforeItsManagerHadItsSlotJoinsAtTheNextDraw)
    {
        SetManagerInContext(ManagerContext::kHaloManager, nullptr);
        MakeHalo(-5 + 2 * 3, 2);
        SetManagerInContext(ManagerContext::kHaloManager, m_Halos);
        EXPECT_TRUE(m_Halos->GetHalos().empty());
        const RGB got = Centre();
        EXPECT_EQ(m_Halos->GetHalos().size(), 1U);
        EXPECT_GT(got[0], 190) << "it is drawn in the frame it joins";
    }
} // namespace
