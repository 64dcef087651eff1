/*
 * Renders a six-sided sky with a different solid colour on each face and reads the centre pixel to
 * tell which face was drawn. The fixture builds the sky material from the built-in shader, makes
 * it the level's sky and sets up one camera; the tests turn that camera, render a frame and
 * compare the pixel with the face's colour. Further tests cover which sky is used when the camera
 * has one of its own, and the device matrices after a direct call to draw the sky.
 */
#include "Runtime/Camera/Skybox.h"
#include "Runtime/Camera/tests/BuiltinResourcesCameraScene.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Shaders/Material.h"
#include "math/MathConstants.h"
#include <array>
#include <cstring>

namespace
{
    constexpr int kSkyboxSize = 32;

    // The built-in six-sided sky on a 32 x 32 headless surface, a solid colour on each face, seen by
    // a camera at the origin with a 90 degree view, so that each face fills it when looked at.
    class SkyboxPixelTests : public BuiltinResourcesCameraScene<kSkyboxSize>
    {
    protected:
        void SetUp() override
        {
            // A fatal failure inside the base SetUp returns only from that function, so the macro
            // is needed to stop here as well.
            ASSERT_NO_FATAL_FAILURE(BuiltinResourcesCameraScene::SetUp());
            Shader* shader = GetBuiltinResource<Shader>("skybox.shader");
            ASSERT_NE(shader, nullptr);
            m_Sky = Track(Material::CreateMaterial(*shader, 0));
            // The order matches kFaceColors index by index. Note that _LeftTex gets the +x colour:
            // it is the face seen after a turn to the right.
            const char* faces[6] = { "_FrontTex", "_BackTex", "_LeftTex", "_RightTex", "_UpTex", "_DownTex" };
            for (int i = 0; i < 6; ++i)
                m_Sky->SetTexture(Name(faces[i]), Solid(kFaceColors[i]));
            // The camera stands away from the origin, so a sky that stayed put instead of moving
            // with it would be seen off centre.
            m_Camera = &MakeCamera("camera", Vector3f(3, -1, 2));
            m_Camera->SetClearFlags(Camera::kSkybox);
            m_Camera->SetFieldOfView(90);
            m_Camera->SetNear(0.3F);
            m_Camera->SetFar(50);
            m_Settings->SetSkyboxMaterial(m_Sky);
        }

        static ZudiziDer::FastPropertyName Name(const char* text)
        {
            ZudiziDer::FastPropertyName name;
            name.Init(text);
            return name;
        }

        // All 16 texels have one colour, so filtering and the exact texture coordinate cannot
        // change what is sampled. The texels have to be set before UpdateImageData passes them on.
        Texture2D* Solid(const ColorRGBA32& color)
        {
            Texture2D* texture = Track(ProduceTyped<Texture2D>());
            texture->Reset();
            EXPECT_TRUE(texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1));
            ColorRGBA32 texels[16];
            std::fill(std::begin(texels), std::end(texels), color);
            EXPECT_TRUE(texture->SetPixels32(0, texels, 16));
            texture->UpdateImageData();
            return texture;
        }

        // The centre pixel after the camera, turned so, rendered.
        std::array<int, 3> Looking(const Quaternionf& rotation)
        {
            m_Camera->QueryComponent<Transform>()->SetRotation(rotation);
            m_RenderManager->RenderCameras();
            const std::vector<uint8_t> pixels = ReadSurface();
            // Four bytes a pixel, row by row: pixel (16, 16) starts at (16 x 32 + 16) x 4 = 2112.
            const size_t at = (size_t(kSkyboxSize / 2) * kSkyboxSize + kSkyboxSize / 2) * 4;
            return { pixels[at], pixels[at + 1], pixels[at + 2] };
        }

        static void ExpectColor(const std::array<int, 3>& drawn, const ColorRGBA32& expected, const char* what)
        {
            // A difference of 2 allows for rounding in the tint. Two face colours differ by 160 in
            // at least one channel, so a wrong face cannot pass.
            EXPECT_NEAR(drawn[0], expected.r, 2) << what;
            EXPECT_NEAR(drawn[1], expected.g, 2) << what;
            EXPECT_NEAR(drawn[2], expected.b, 2) << what;
        }

        // +z, -z, +x, -x, +y, -y; the default tint of one half, doubled, leaves them as they are.
        static inline const ColorRGBA32 kFaceColors[6] = { { 200, 40, 40, 255 },  { 40, 200, 40, 255 },
                                                           { 40, 40, 200, 255 },  { 200, 200, 40, 255 },
                                                           { 40, 200, 200, 255 }, { 200, 40, 200, 255 } };
        Material* m_Sky = nullptr;
        Camera* m_Camera = nullptr;
    };

    // Takes degrees for readable cases and converts them to the radians that AxisAngleToQuaternion
    // expects.
    Quaternionf Turn(const Vector3f& axis, float degrees) { return AxisAngleToQuaternion(axis, degrees * kDeg2Rad); }
}

// Each direction of view meets the face of that side, wherever the camera stands.
TEST_F(SkyboxPixelTests, EachFaceIsDrawnWithItsOwnPassOnItsSide)
{
    // Positive turns about y go from +z towards +x, and positive turns about x tip the view down,
    // so looking up takes -90.
    const struct
    {
        Quaternionf rotation;
        int face;
        const char* what;
    } cases[] = {
        { Quaternionf::identity, 0, "ahead, +z" },
        { Turn(Vector3f(0, 1, 0), 180), 1, "behind, -z" },
        { Turn(Vector3f(0, 1, 0), 90), 2, "turned right, +x" },
        { Turn(Vector3f(0, 1, 0), -90), 3, "turned left, -x" },
        { Turn(Vector3f(1, 0, 0), -90), 4, "up, +y" },
        { Turn(Vector3f(1, 0, 0), 90), 5, "down, -y" },
    };
    for (const auto& c : cases)
        ExpectColor(Looking(c.rotation), kFaceColors[c.face], c.what);
}

// A camera's own enabled sky comes before the level's; a disabled one, or one without a material,
// leaves the level's.
TEST_F(SkyboxPixelTests, ACamerasOwnSkyComesFirstWhileEnabled)
{
    Shader* shader = GetBuiltinResource<Shader>("skybox.shader");
    // The grey is none of the six face colours, so the pixel tells the camera's own sky from the
    // level's.
    Material* grey = Track(Material::CreateMaterial(*shader, 0));
    for (const char* face : { "_FrontTex", "_BackTex", "_LeftTex", "_RightTex", "_UpTex", "_DownTex" })
        grey->SetTexture(Name(face), Solid(ColorRGBA32(90, 90, 90, 255)));
    GameObject& cameraObject = m_Camera->GetGameObject();
    Skybox& own = *static_cast<Skybox*>(AddComponentByName(cameraObject, "Skybox"));
    // The component has just been added and has no material yet, so the level's front face has to
    // show.
    ExpectColor(Looking(Quaternionf::identity), kFaceColors[0], "a sky without a material");
    own.SetMaterial(grey);
    ExpectColor(Looking(Quaternionf::identity), ColorRGBA32(90, 90, 90, 255), "the camera's own");
    // The material stays set, so only the enabled flag can bring the level's sky back.
    own.SetEnabled(false);
    ExpectColor(Looking(Quaternionf::identity), kFaceColors[0], "disabled");
}

// The sky draws under matrices of its own and gives the device's back as it found them.
TEST_F(SkyboxPixelTests, DrawingTheSkyRestoresTheDevicesMatrices)
{
    GfxDevice& device = GetGfxDevice();
    Matrix4x4f view, world, projection;
    // Three different matrices, none of them the identity, so a reset to the identity or a mix-up
    // between them would be noticed.
    view.SetTRS(Vector3f(1, 2, 3), Turn(Vector3f(0, 1, 0), 30), Vector3f(1, 1, 1));
    world.SetScale(Vector3f(2, 3, 4));
    projection.SetPerspective(40, 1.5F, 1, 20);
    device.SetViewMatrix(view.GetPtr());
    device.SetWorldMatrix(world.GetPtr());
    device.SetProjectionMatrix(projection.GetPtr());
    // The values are copied into vectors because the getters return pointers, and what they point
    // at may change while the sky is drawn.
    const std::vector<float> before[3] = { { device.GetViewMatrix(), device.GetViewMatrix() + 16 },
                                           { device.GetWorldMatrix(), device.GetWorldMatrix() + 16 },
                                           { device.GetProjectionMatrix(), device.GetProjectionMatrix() + 16 } };
    // Called directly instead of through RenderCameras, whose own camera setup could replace the
    // matrices set above.
    Skybox::RenderSkybox(m_Sky, *m_Camera);
    const std::vector<float> after[3] = { { device.GetViewMatrix(), device.GetViewMatrix() + 16 },
                                          { device.GetWorldMatrix(), device.GetWorldMatrix() + 16 },
                                          { device.GetProjectionMatrix(), device.GetProjectionMatrix() + 16 } };
    const char* names[3] = { "view", "world", "projection" };
    // The comparison is exact: the saved values have to come back, not values worked out again.
    for (int m = 0; m < 3; ++m)
        EXPECT_EQ(before[m], after[m]) << names[m];
}
