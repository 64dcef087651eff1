/*
 * Draws lens flares into a small offscreen surface and checks the pixels read back and the fade
 * values kept per camera. SetUp builds the physics manager, a camera with a flare layer and one
 * flare asset; a test then shapes that asset's element, places a source or a light that uses it,
 * calls Frame, and reads Pixel or Fade. The asset is shared by the sources of a test, so a change
 * to its element or layout shows from the next frame. The world stays stopped except in the timing
 * test, so elsewhere one frame takes a fade straight to its limit.
 */
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/LensFlare.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/tests/BuiltinResourcesCameraScene.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include <GLES2/gl2.h>
#include <array>
#include <cmath>
#include <cstdlib>

namespace
{
    // Width and height are equal, so the aspect is 1 and the same √3 = 1 / tan 30° scale holds
    // across and up; the 32 in the pixel formulas below is half of this.
    const int kSize = 64;
    typedef std::array<int, 3> RGB;

    // Flares seen by a camera with a flare layer at (0, 0, -5) looking down +z (fov 60°) on a 64 x 64
    // headless surface (llvmpipe), with the packed built-in flare shader, over black. A source at
    // depth d shows at viewport x = 0.5 + 0.5 · √3 · x / d; an element's half-width is
    // size / 100 · √3 · 32 pixels whatever the depth.
    class FlarePixelTests : public BuiltinTexturesCameraScene<kSize>
    {
    protected:
        // The physics manager is registered and awake before any test adds a BoxCollider or
        // renders a frame that tests occlusion.
        void SetUp() override
        {
            // A fatal failure inside the base set-up returns from that function alone; the wrapper
            // makes this one return too, before it builds on a scene that is not there.
            ASSERT_NO_FATAL_FAILURE(BuiltinTexturesCameraScene::SetUp());
            m_Physics = ProduceTyped<PhysicsManager>();
            SetManagerInContext(ManagerContext::kPhysicsManager, m_Physics);
            m_Physics->AwakeAfterLoad(kAwakeDefault);
            m_Camera = &MakeBlackCamera(Vector3f(0, 0, -5));
            AddComponentByName(m_Camera->GetGameObject(), "FlareLayer");
            // Layout 3 cuts the 2 x 2 texture into four cells of one texel, numbered from the top
            // left: 0 red, 1 green, 2 blue, 3 white. Each cell is a flat colour, so one pixel
            // tells which image was drawn.
            m_Flare = MakeFlare(Quadrants(), 3);
        }

        // The scene goes first, while the physics manager is still registered. The context then
        // lets go of the manager before it is destroyed, so it never holds a dangling pointer.
        void TearDown() override
        {
            BuiltinTexturesCameraScene::TearDown();
            SetManagerInContext(ManagerContext::kPhysicsManager, nullptr);
            Object::DestroyAndUnregister(m_Physics);
            // The playing state is global and would carry over into the next test; the timing test
            // turns it on.
            SetWorldPlaying(false);
        }

        // 2 x 2 texels sampled nearest: red, green on the image's top row, blue, white below.
        Texture2D* Quadrants()
        {
            // Nearest filtering and clamping keep the four texels from blending into each other or
            // across the borders, which the exact colour comparisons rely on.
            Texture2D* texture = Track(ProduceTyped<Texture2D>());
            texture->Reset();
            EXPECT_TRUE(texture->InitTexture(2, 2, kTexFormatRGBA32, 0, 1));
            // Rows from the bottom.
            const ColorRGBA32 colors[4] = { ColorRGBA32(0, 0, 255, 255), ColorRGBA32(255, 255, 255, 255),
                                            ColorRGBA32(255, 0, 0, 255), ColorRGBA32(0, 255, 0, 255) };
            EXPECT_TRUE(texture->SetPixels32(0, colors, 4));
            texture->SetFilterMode(kTexFilterNearest);
            texture->SetWrapMode(kTexWrapClamp);
            texture->UpdateImageData();
            return texture;
        }

        Flare* MakeFlare(Texture2D* texture, int layout)
        {
            Flare* flare = Track(ProduceTyped<Flare>());
            flare->Reset();
            flare->SetTexture(texture);
            flare->SetTextureLayout(layout);
            flare->SetUseFog(false);
            flare->AwakeAfterLoad(kAwakeDefault);
            return flare;
        }

        // One element of that image, colour and size; plain unless changed by the caller.
        FlareElement& Element(uint32_t image, float size, const ColorRGBAf& color)
        {
            // Uses the element a reset flare already has; at() throws if there is none. The
            // assignment of a fresh FlareElement puts the fields not set below, such as m_Position
            // and m_Fade, back to their defaults, so nothing carries over from an earlier case.
            // The reference points into the flare's own list, so the caller can go on changing the
            // element in place.
            FlareElement& element = m_Flare->GetElements().at(0);
            element = FlareElement();
            element.m_ImageIndex = image;
            element.m_Size = size;
            element.m_Color = color;
            element.m_UseLightColor = false;
            element.m_Zoom = false;
            return element;
        }

        // The source refers to the shared m_Flare, so Element may be called before or after this,
        // as long as it comes before the frame.
        LensFlare& MakeSource(const Vector3f& position, int layer = 0)
        {
            GameObject& gameObject = MakeGameObject("source", {}, position);
            gameObject.SetLayer(uint32_t(layer));
            AddComponentByName(gameObject, "LensFlare");
            LensFlare& source = *gameObject.QueryComponent<LensFlare>();
            source.SetFlare(m_Flare);
            return source;
        }

        void Frame()
        {
            // Time advances ahead of the rendering, so the fades of this frame move by this
            // frame's time step. In a stopped world the clock is left alone.
            if (IsWorldPlaying())
                GetTimeManager().Update();
            m_RenderManager->RenderCameras();
            // Waits until the drawing is complete, so the pixel reads that follow see this frame.
            glFinish();
        }

        // Rows count from the bottom, as GL does: on this surface (32, 32) is the pixel just right
        // of and above the centre. Alpha is dropped.
        static RGB Pixel(int x, int y)
        {
            uint8_t rgba[4] = {};
            glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
            return { rgba[0], rgba[1], rgba[2] };
        }

        // Reads the camera's last slot, so the value belongs to the given source only while that
        // source holds the last slot; the tests that call this keep one flare enabled at a time.
        // It gives -1, which no fade reaches, when the camera has no list of fades or an empty
        // one.
        float Fade(const LensFlare& source)
        {
            const std::vector<float>* fades = GetFlareManager().GetFades(m_Camera->GetInstanceID());
            return fades != nullptr && !fades->empty() ? fades->back() : -1.0F;
        }

        // Runs each case with a source of its own in a stopped world, so a single frame shows the
        // flare at full fade. It lives in the fixture so that both device suites run the same
        // cases.
        void ExpectElementsTakeTheirCellColourAndPlace()
        {
            // Source at x = 1, depth 10: viewport x = 0.5 + 0.5 · √3 / 10, pixel 37.5.
            const float sourceX = 32.0F + 16.0F * std::sqrt(3.0F) / 10.0F * 2.0F;
            struct Case
            {
                const char* what;
                uint32_t image;
                // Place along the line from the source (0) through the view centre (1) to the
                // mirrored point (2): x = sourceX + position · (32 - sourceX), so 2 gives 64 -
                // 37.5 = 26.5.
                float position;
                float brightness;
                // Without useLightColor the element's colour is scaled by the brightness. With it
                // the source's colour multiplies the element's, and brightness counts only if fade
                // is set too.
                bool useLightColor, fade;
                float pixelX;
                RGB centre;
            };
            // Green differs from the other channels, so the light's colour can be told from plain
            // brightness: at brightness 0.5 with both flags, green is 0.5 · 0.5 · 255 = 63.75,
            // expected as 64.
            const ColorRGBAf light(1, 0.5F, 1, 1);
            for (const Case& c : {
                     Case { "image 0 is the image's top left", 0, 0, 1, false, false, sourceX, { 255, 0, 0 } },
                     Case { "image 1 its top right", 1, 0, 1, false, false, sourceX, { 0, 255, 0 } },
                     Case { "image 3 its bottom right", 3, 0, 1, false, false, sourceX, { 255, 255, 255 } },
                     Case { "brightness scales it", 3, 0, 0.5F, false, false, sourceX, { 128, 128, 128 } },
                     Case {
                         "without light colour fade is ignored", 3, 0, 0.5F, false, true, sourceX, { 128, 128, 128 } },
                     Case { "light colour without fade ignores brightness",
                            3,
                            0,
                            0.5F,
                            true,
                            false,
                            sourceX,
                            { 255, 128, 255 } },
                     Case { "light colour with fade takes both", 3, 0, 0.5F, true, true, sourceX, { 128, 64, 128 } },
                     Case { "position 1 is the view centre", 2, 1, 1, false, false, 32, { 0, 0, 255 } },
                     Case { "position 2 mirrors it across", 2, 2, 1, false, false, 64 - sourceX, { 0, 0, 255 } },
                 })
            {
                FlareElement& element = Element(c.image, 4, ColorRGBAf(1, 1, 1, 1));
                element.m_UseLightColor = c.useLightColor;
                element.m_Fade = c.fade;
                element.m_Position = c.position;
                LensFlare& source = MakeSource(Vector3f(1, 0, 5));
                source.SetBrightness(c.brightness);
                source.SetColor(light);
                Frame();
                // A 4 % element is 2.2 pixels wide on each side: the quadrant is the pixel beside the centre.
                const int x = int(std::floor(c.pixelX));
                // For a source at 37.54 the quad spans about 35.3 to 39.8: pixel 37 is inside, and
                // pixel 41, four to the right, is outside.
                ExpectNear(Pixel(x, 32), c.centre, c.what);
                ExpectNear(Pixel(x + 4, 32), { 0, 0, 0 }, std::string(c.what) + ", outside");
                // Leaves the next case alone on the screen; a source left behind would draw the
                // shared flare a second time.
                Destroy(source.GetGameObject());
            }
        }

        static void ExpectNear(const RGB& got, const RGB& want, const std::string& what)
        {
            // A difference of 3 in 255 is let through because halves do not land on whole values:
            // 0.5 · 255 = 127.5 may be stored as 127 or 128. RGB holds int, so the difference can
            // be negative without wrapping.
            for (int k = 0; k < 3; ++k)
                EXPECT_LE(std::abs(got[k] - want[k]), 3)
                    << what << ", channel " << k << ": " << got[k] << " for " << want[k];
        }

        PhysicsManager* m_Physics = nullptr;
        Camera* m_Camera = nullptr;
        Flare* m_Flare = nullptr;
    };

    TEST_F(FlarePixelTests, ElementsTakeTheirCellColourAndPlaceAlongTheLineToTheCentre)
    {
        ExpectElementsTakeTheirCellColourAndPlace();
    }

    // The same flares through the fixed-function subshader of the 1.1 device.
    class FlarePixelTestsGLES11 : public FlarePixelTests
    {
    protected:
        // Hides the base fixture's static function for this suite. It runs once before the suite's
        // first test, so the device is chosen before SetUp builds the scene; SetUp itself is
        // inherited.
        static void SetUpTestSuite() { Start(1); }
    };

    TEST_F(FlarePixelTestsGLES11, ElementsTakeTheirCellColourAndPlaceAlongTheLineToTheCentre)
    {
        ExpectElementsTakeTheirCellColourAndPlace();
    }

    TEST_F(FlarePixelTests, ALayoutBelowZeroFromAFileDrawsTheWholeTextureAsLayoutTwoDoes)
    {
        // A file may hold any integer; below zero it must not make a grid of no cells.
        const int samples[4][2] = { { 26, 38 }, { 38, 38 }, { 26, 26 }, { 38, 26 } };
        std::vector<RGB> frames[2];
        const int layouts[2] = { 2, -3 };
        for (int which = 0; which < 2; ++which)
        {
            m_Flare->SetTextureLayout(layouts[which]);
            Element(0, 20, ColorRGBAf(1, 1, 1, 1));
            LensFlare& source = MakeSource(Vector3f(0, 0, 5));
            Frame();
            for (const auto& sample : samples)
                frames[which].push_back(Pixel(sample[0], sample[1]));
            Destroy(source.GetGameObject());
        }
        // Equality alone would also hold for two black frames; the pairwise check that follows
        // rules that out.
        EXPECT_EQ(frames[0], frames[1]);
        // The whole 2 x 2 texture is over the quad: its four corners differ.
        for (size_t i = 0; i < 4; ++i)
            for (size_t j = i + 1; j < 4; ++j)
                EXPECT_NE(frames[0][i], frames[0][j]) << i << ", " << j;
    }

    TEST_F(FlarePixelTests, AnElementsHalfWidthIsItsSizeInHundredthsOfTheDepth)
    {
        // With the whole texture on the quad, all four quarters have a colour other than black, so
        // any covered pixel passes the inequality.
        m_Flare->SetTexture(Quadrants());
        m_Flare->SetTextureLayout(2);
        for (const float depth : { 5.0F, 20.0F })
        {
            Element(0, 20, ColorRGBAf(1, 1, 1, 1));
            LensFlare& source = MakeSource(Vector3f(0, 0, depth - 5));
            Frame();
            // 0.2 · √3 · 32 = 11.09 pixels on each side of the centre at any depth.
            for (const int offset : { 10, -11 })
            {
                EXPECT_NE(Pixel(32 + offset, 32), (RGB { 0, 0, 0 })) << depth << ", " << offset;
                EXPECT_NE(Pixel(32, 32 + offset), (RGB { 0, 0, 0 })) << depth << ", " << offset;
            }
            for (const int offset : { 12, -13 })
            {
                EXPECT_EQ(Pixel(32 + offset, 32), (RGB { 0, 0, 0 })) << depth << ", " << offset;
                EXPECT_EQ(Pixel(32, 32 + offset), (RGB { 0, 0, 0 })) << depth << ", " << offset;
            }
            Destroy(source.GetGameObject());
        }
    }

    TEST_F(FlarePixelTests, FlaresFadeInOverAThirdOfASecondAndOutOverTwoThirdsBehindAnOccluder)
    {
        SetWorldPlaying(true);
        // Every Update now advances by exactly 1/30 s however long the frame really takes, which
        // makes the fades below predictable.
        GetTimeManager().SetCaptureFramerate(30);
        Element(3, 20, ColorRGBAf(1, 1, 1, 1));
        LensFlare& source = MakeSource(Vector3f(0, 0, 5));
        // 3 × 1/30 s a frame in: ten frames are a third of a second.
        for (int frame = 1; frame <= 10; ++frame)
        {
            Frame();
            EXPECT_NEAR(Fade(source), std::min(0.1F * float(frame), 1.0F), 1e-5F) << "frame " << frame;
            // The fade scales the drawn colour too: white after one frame is 25.5, after five
            // 127.5.
            EXPECT_NEAR(Pixel(32, 32)[0], 255.0F * 0.1F * float(frame), 2.0F) << "frame " << frame;
        }
        // Compared exactly, since the fade has to stop at 1 and not merely come close.
        EXPECT_EQ(Fade(source), 1.0F);
        // An occluder on an ignored layer does not hide it.
        GameObject& ignored = MakeGameObject("ignored", {}, Vector3f(0, 0, 0));
        // The layer is set before the collider is added, so the collider starts out on it.
        ignored.SetLayer(2);
        AddComponentByName(ignored, "BoxCollider");
        Frame();
        EXPECT_EQ(Fade(source), 1.0F);
        // Gone before the wall appears, so the fading that follows can come from the wall alone.
        Destroy(ignored);
        // Stands at the origin, halfway between the camera at z = -5 and the source at z = 5.
        GameObject& wall = MakeGameObject("wall", { "BoxCollider" }, Vector3f(0, 0, 0));
        // Going out is half as fast as coming in: 1.5 · 1/30 = 0.05 a frame, so 20 frames from 1
        // to 0.
        for (int frame = 1; frame <= 20; ++frame)
        {
            Frame();
            EXPECT_NEAR(Fade(source), std::max(1.0F - 0.05F * float(frame), 0.0F), 1e-5F) << "frame " << frame;
        }
        EXPECT_EQ(Fade(source), 0.0F) << "gone two thirds of a second after the wall hid it";
        EXPECT_EQ(Pixel(32, 32), (RGB { 0, 0, 0 }));
        Destroy(wall);
        Frame();
        EXPECT_NEAR(Fade(source), 0.1F, 1e-5F) << "it fades in again";
    }

    TEST_F(FlarePixelTests, OnlyFlaresStrictlyInsideTheViewAndOutsideTheirIgnoredLayersFade)
    {
        Element(3, 20, ColorRGBAf(1, 1, 1, 1));
        // A stopped world moves the fades by 3 in and 1.5 out: straight to 1 or 0.
        LensFlare& source = MakeSource(Vector3f(0, 0, 5));
        Frame();
        EXPECT_EQ(Fade(source), 1.0F);
        EXPECT_EQ(Pixel(32, 32), (RGB { 255, 255, 255 }));
        // On the view's edges exactly, which an orthographic view of half-size 4 puts at x, y = ±4.
        m_Camera->SetOrthographic(true);
        m_Camera->SetOrthographicSize(4);
        // The first three points lie exactly on the left, right and top edges and count as
        // outside. The last, just within a corner, must bring the fade back to 1, which shows that
        // the zeros came from the positions.
        for (const Vector3f& edge :
             { Vector3f(-4, 0, 5), Vector3f(4, 0, 5), Vector3f(0, 4, 5), Vector3f(3.9F, 3.9F, 5) })
        {
            source.GetGameObject().QueryComponent<Transform>()->SetPosition(edge);
            Frame();
            EXPECT_EQ(Fade(source), edge.x == 3.9F ? 1.0F : 0.0F) << edge.x << ", " << edge.y;
        }
        m_Camera->SetOrthographic(false);
        // Past the far plane.
        m_Camera->SetFar(9);
        source.GetGameObject().QueryComponent<Transform>()->SetPosition(Vector3f(0, 0, 5));
        Frame();
        EXPECT_EQ(Fade(source), 0.0F);
        m_Camera->SetFar(1000);
        Frame();
        EXPECT_EQ(Fade(source), 1.0F);
        // A flare on one of its own ignored layers keeps the fade it has.
        source.SetIgnoreLayers(6 | 1U << 4);
        source.GetGameObject().SetLayer(4);
        source.PushState();
        // This wall would take the fade of an ordinary source to 0 in one frame. A fade still at 1
        // therefore shows that it was not updated at all.
        MakeGameObject("wall", { "BoxCollider" }, Vector3f(0, 0, 0));
        Frame();
        EXPECT_EQ(Fade(source), 1.0F);
        EXPECT_EQ(Pixel(32, 32), (RGB { 255, 255, 255 })) << "and draws with it";
    }

    TEST_F(FlarePixelTests, ACameraFadesAndDrawsFlaresOnlyWithAnEnabledFlareLayer)
    {
        Element(3, 20, ColorRGBAf(1, 1, 1, 1));
        LensFlare& source = MakeSource(Vector3f(0, 0, 5));
        FlareLayer& layer = *m_Camera->GetGameObject().QueryComponent<FlareLayer>();
        layer.SetEnabled(false);
        Frame();
        // With the layer off the camera has no list of fades, rather than a list of zeros.
        EXPECT_EQ(GetFlareManager().GetFades(m_Camera->GetInstanceID()), nullptr);
        EXPECT_EQ(Pixel(32, 32), (RGB { 0, 0, 0 }));
        layer.SetEnabled(true);
        // The list exists as soon as the layer is enabled, before any frame is drawn.
        ASSERT_NE(GetFlareManager().GetFades(m_Camera->GetInstanceID()), nullptr);
        EXPECT_EQ(Fade(source), 0.0F) << "a new layer starts every fade at 0";
        Frame();
        EXPECT_EQ(Pixel(32, 32), (RGB { 255, 255, 255 }));
        // A disabled source frees its slot, which the next source takes with a fade of 0.
        const size_t slots = GetFlareManager().GetFlares().size();
        source.SetEnabled(false);
        // No frame runs between this and the checks. The slot held a fade of 1 when it was freed,
        // so reading 0 shows that the new owner does not inherit it.
        LensFlare& next = MakeSource(Vector3f(0, 0, 5));
        EXPECT_EQ(GetFlareManager().GetFlares().size(), slots);
        EXPECT_EQ(Fade(next), 0.0F);
    }

    TEST_F(FlarePixelTests, ADirectionalFlareShowsOppositeItsForwardAxisAndARayAlongItHidesIt)
    {
        Element(3, 20, ColorRGBAf(1, 1, 1, 1));
        // Shining along -z: the sun is far ahead of the camera, at the view centre.
        GameObject& sun = MakeGameObject("sun", {}, Vector3f(50, 50, 50));
        // As x, y, z, w this is a half turn about y, which takes the forward axis from +z to -z.
        sun.QueryComponent<Transform>()->SetRotation(Quaternionf(0, 1, 0, 0));
        AddComponentByName(sun, "LensFlare");
        LensFlare& source = *sun.QueryComponent<LensFlare>();
        // From here the position (50, 50, 50) no longer matters. Taken as a point it would show at
        // viewport x = 0.5 + 0.5 · √3 · 50 / 55 = 1.29, off the screen.
        source.SetDirectional(true);
        source.SetFlare(m_Flare);
        Frame();
        EXPECT_EQ(Fade(source), 1.0F);
        EXPECT_EQ(Pixel(32, 32), (RGB { 255, 255, 255 }));
        // The pixel's centre is 18.5 above the middle, beyond the half-width of 11.09, so the
        // flare is one quad and not a filled screen.
        EXPECT_EQ(Pixel(32, 50), (RGB { 0, 0, 0 }));
        // Far behind the object's own z of 50, so only a ray that follows the direction on past
        // that position can meet it.
        GameObject& wall = MakeGameObject("wall", { "BoxCollider" }, Vector3f(0, 0, 500));
        wall.QueryComponent<Transform>()->SetLocalScale(Vector3f(100, 100, 1));
        Frame();
        EXPECT_EQ(Fade(source), 0.0F) << "a wall 505 units away still hides the sun";
    }

    TEST_F(FlarePixelTests, ALightWithAFlareDrawsItInItsColourAtTheScenesFlareStrength)
    {
        FlareElement& element = Element(3, 20, ColorRGBAf(1, 1, 1, 1));
        element.m_UseLightColor = true;
        GameObject& lamp = MakeGameObject("lamp", { "Light" }, Vector3f(0, 0, 5));
        Light& light = *lamp.QueryComponent<Light>();
        light.SetColor(ColorRGBAf(1, 0.5F, 0.25F, 1));
        m_Settings->SetFlareStrength(0.5F);
        light.SetFlare(m_Flare);
        Frame();
        ExpectNear(Pixel(32, 32), { 128, 64, 32 }, "the light's colour at half strength");
        // The light already has its flare here: the new strength has to reach it without the flare
        // being set again.
        m_Settings->SetFlareStrength(1);
        Frame();
        ExpectNear(Pixel(32, 32), { 255, 128, 64 }, "the strength moves every light's flare");
        const size_t slots = GetFlareManager().GetFlares().size();
        light.SetEnabled(false);
        Frame();
        EXPECT_EQ(Pixel(32, 32), (RGB { 0, 0, 0 })) << "a disabled light gives its flare back";
        light.SetEnabled(true);
        // Checked before the next frame, so the slot is taken by enabling the light and not by
        // rendering.
        EXPECT_EQ(GetFlareManager().GetFlares().size(), slots) << "and takes the freed slot again";
        // A directional light's flare shows opposite its forward axis: shining along -z, ahead.
        lamp.QueryComponent<Transform>()->SetPosition(Vector3f(40, -40, 0));
        lamp.QueryComponent<Transform>()->SetRotation(Quaternionf(0, 1, 0, 0));
        light.SetType(Light::kDirectional);
        Frame();
        ExpectNear(Pixel(32, 32), { 255, 128, 64 }, "the directional light's flare");
        light.SetFlare(nullptr);
        Frame();
        EXPECT_EQ(Pixel(32, 32), (RGB { 0, 0, 0 })) << "without its flare";
    }
}
