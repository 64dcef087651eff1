/*
 * Places halos on the view axis of a camera, then checks the colour of one pixel in the middle of
 * the surface and the records that the halo manager holds. Records arrive by three routes: Halo
 * components, lights with halo drawing switched on, and direct AddHalo and UpdateHalo calls. The
 * fixture puts a new manager into the context slot for each test, so records and handles start
 * afresh. Two tests empty that slot while a component starts and fill it again before rendering,
 * to show that the component joins during the next frame.
 */
#include "Runtime/Camera/Halo.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/tests/BuiltinResourcesCameraScene.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include <GLES2/gl2.h>
#include <array>
#include <cstdlib>
#include <functional>

namespace
{
    const int kHaloSize = 64;
    typedef std::array<int, 3> RGB;

    // Halos seen by a camera at (0, 0, -5) looking down +z on a 64 x 64 headless surface (llvmpipe),
    // with the packed built-in halo shader and the built-in radial falloff.
    class HaloPixelTests : public BuiltinTexturesCameraScene<kHaloSize>
    {
    protected:
        void SetUp() override
        {
            ASSERT_NO_FATAL_FAILURE(BuiltinTexturesCameraScene::SetUp());
            m_Settings->SetupHaloTexture();
            m_Halos = ProduceTyped<HaloManager>();
            SetManagerInContext(ManagerContext::kHaloManager, m_Halos);
            m_Halos->AwakeAfterLoad(kAwakeDefault);
            Camera& camera = MakeBlackCamera(Vector3f(0, 0, -5));
            // Layer 9 is the one layer this camera leaves out; MakeHalo's default layer 0 stays
            // visible.
            camera.SetCullingMask(~(1U << 9));
        }

        void TearDown() override
        {
            // The base teardown runs while the manager is still in its slot, so components that go
            // away there can still reach it. The slot is cleared before the manager is destroyed,
            // so the context never points at a dead object.
            BuiltinTexturesCameraScene::TearDown();
            SetManagerInContext(ManagerContext::kHaloManager, nullptr);
            Object::DestroyAndUnregister(m_Halos);
        }

        Halo& MakeHalo(float z, float size, int layer = 0)
        {
            GameObject& gameObject = MakeGameObject("halo", { "Halo" }, Vector3f(0, 0, z));
            gameObject.SetLayer(uint32_t(layer));
            Halo& halo = *gameObject.QueryComponent<Halo>();
            // Three different channel values, so that swapped channels would show in the pixel.
            halo.SetColor(ColorRGBA32(200, 100, 40, 255));
            halo.SetSize(size);
            return halo;
        }

        void ExpectHalosFadeInBetweenOneAndTwoSizes()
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
                // The camera is at z = -5 and the size is 2, so 3 sizes away means z = 1.
                Halo& halo = MakeHalo(-5 + 2 * c.sizesAway, 2);
                const RGB got = Centre();
                for (int k = 0; k < 3; ++k)
                    EXPECT_LE(std::abs(got[k] - c.centre[k]), 4)
                        << c.sizesAway << " sizes away, channel " << k << ": " << got[k] << " for " << c.centre[k];
                // Every case uses the same pixel, so a halo left alive would still be there when
                // the next one is measured.
                Destroy(halo.GetGameObject());
            }
        }

        // Renders a frame and reads the pixel at (32, 32), which touches the exact middle of the
        // surface. Halos with x = y = 0 are centred there, where the falloff is near its peak.
        // Rendering is also what lets waiting halos join, so record checks before and after this
        // call can differ.
        RGB Centre()
        {
            m_RenderManager->RenderCameras();
            glFinish();
            uint8_t rgba[4] = {};
            glReadPixels(kHaloSize / 2, kHaloSize / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
            return { rgba[0], rgba[1], rgba[2] };
        }

        // Kept besides the context slot because some tests empty the slot and need this pointer to
        // put the same manager back.
        HaloManager* m_Halos = nullptr;
    };

    TEST_F(HaloPixelTests, AHaloFadesInBetweenOneAndTwoSizesInFrontOfTheCamera)
    {
        ExpectHalosFadeInBetweenOneAndTwoSizes();
    }

    // The same halos through the fixed-function subshader of the 1.1 device.
    class HaloPixelTestsGLES11 : public HaloPixelTests
    {
    protected:
        // A static function hides the inherited one instead of overriding it; GoogleTest calls the
        // version found through the fixture named in TEST_F.
        static void SetUpTestSuite() { Start(1); }
    };

    TEST_F(HaloPixelTestsGLES11, AHaloFadesInBetweenOneAndTwoSizesInFrontOfTheCamera)
    {
        ExpectHalosFadeInBetweenOneAndTwoSizes();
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
            // Zero can stand for "not set yet" because the handles of a fresh manager start at 1.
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
        // A new handle is one more than that of the last record, not the lowest free number: with
        // 1 and 3 left, the next is 4, and 2 stays unused.
        EXPECT_EQ(m_Halos->AddHalo(), 4);
        m_Halos->DeleteHalo(4);
        EXPECT_EQ(m_Halos->AddHalo(), 4) << "the last handle is taken again";
        // No record has this handle, and the list below shows that deleting it changes nothing.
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
        // Filling the slot again does not add the record by itself; the render inside Centre does.
        EXPECT_TRUE(m_Halos->GetHalos().empty());
        const RGB got = Centre();
        EXPECT_EQ(m_Halos->GetHalos().size(), 1U);
        EXPECT_GT(got[0], 190) << "it is drawn in the frame it joins";
    }

    TEST_F(HaloPixelTests, LightsDrawHalosOfTheirColourScaledByTheHaloStrength)
    {
        m_Settings->SetHaloStrength(0.5F);
        // Range 4 at strength 0.5 makes a halo of size 2, drawn 3 sizes from the camera.
        GameObject& gameObject = MakeGameObject("lamp", { "Light" }, Vector3f(0, 0, 1));
        Light& light = *gameObject.QueryComponent<Light>();
        light.SetRange(4);
        light.SetIntensity(1.5F);
        light.SetColor(ColorRGBAf(1, 0.5F, 0.25F, 1));
        // Range, intensity and colour are already set here, so none of them creates a record.
        EXPECT_TRUE(m_Halos->GetHalos().empty()) << "a light draws no halo unless asked";
        light.SetDrawHalo(true);
        ASSERT_EQ(m_Halos->GetHalos().size(), 1U);
        EXPECT_EQ(m_Halos->GetHalos()[0].size, 2.0F);
        struct Case
        {
            const char* change;
            std::function<void()> apply;
            RGB centre;
            float size;
        };
        // The colour is strength x intensity x alpha times each channel; the size strength x range.
        const Case cases[] = {
            { "as made", [] {}, { 191, 96, 48 }, 2 },
            { "a quarter strength", [&] { m_Settings->SetHaloStrength(0.25F); }, { 96, 48, 24 }, 1 },
            { "half alpha", [&] { light.SetColor(ColorRGBAf(1, 0.5F, 0.25F, 0.5F)); }, { 48, 24, 12 }, 1 },
            { "moved to 1.5 sizes",
              [&] { gameObject.QueryComponent<Transform>()->SetPosition(Vector3f(0, 0, -3.5F)); },
              { 24, 12, 6 },
              1 },
            { "alpha 0", [&] { light.SetColor(ColorRGBAf(1, 0.5F, 0.25F, 0)); }, { 0, 0, 0 }, 1 },
        };
        for (const Case& c : cases)
        {
            c.apply();
            ASSERT_EQ(m_Halos->GetHalos().size(), 1U) << c.change << ": the light keeps its one halo";
            // Checked before rendering, so a change to the light or to the strength must reach the
            // record without waiting for a frame.
            EXPECT_EQ(m_Halos->GetHalos()[0].size, c.size) << c.change;
            const RGB got = Centre();
            for (int k = 0; k < 3; ++k)
                EXPECT_LE(std::abs(got[k] - c.centre[k]), 4)
                    << c.change << ", channel " << k << ": " << got[k] << " for " << c.centre[k];
        }
        light.SetEnabled(false);
        EXPECT_TRUE(m_Halos->GetHalos().empty()) << "a disabled light takes its halo back";
        light.SetEnabled(true);
        EXPECT_EQ(m_Halos->GetHalos().size(), 1U);
        light.SetDrawHalo(false);
        EXPECT_TRUE(m_Halos->GetHalos().empty());
    }

    TEST_F(HaloPixelTests, ALightThatStartedBeforeTheHaloManagerHadItsSlotJoinsAtTheNextDraw)
    {
        SetManagerInContext(ManagerContext::kHaloManager, nullptr);
        GameObject& gameObject = MakeGameObject("lamp", { "Light" }, Vector3f(0, 0, 5));
        Light& light = *gameObject.QueryComponent<Light>();
        light.SetRange(4);
        light.SetDrawHalo(true);
        // Changed after halo drawing was switched on and while the slot is empty, so a light that
        // queued itself on every change would show up as a second record.
        light.SetIntensity(2);
        SetManagerInContext(ManagerContext::kHaloManager, m_Halos);
        EXPECT_TRUE(m_Halos->GetHalos().empty());
        const RGB got = Centre();
        ASSERT_EQ(m_Halos->GetHalos().size(), 1U) << "it joins once, however often it changed while waiting";
        EXPECT_EQ(m_Halos->GetHalos()[0].size, 0.5F * 4) << "at the reset halo strength";
        EXPECT_GT(got[0], 240) << "white at strength 0.5 and intensity 2, drawn in the frame it joins";
    }
} // namespace
