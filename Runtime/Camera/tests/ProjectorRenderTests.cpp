/*
 * Draws a projector's shadow onto a white ground on a real GLES 2 surface and compares the pixels
 * with values worked out on the CPU. SetUp places a camera looking straight down and makes the
 * shadow material; MakeGround and MakeProjector then add the scene, RenderFrame draws it and reads
 * it back, and CountOffBlob counts the pixels that miss the expected shade. Two further tests skip
 * the pixels: one calls the projector's draw directly and checks the device matrices, the other
 * checks the queue under which the projector is listed. Tests that loop over cases destroy the
 * case's objects before the next one, since whatever stays in the scene is drawn again.
 */
#include "Runtime/Camera/Projector.h"
#include "Runtime/Camera/tests/TrackingCameraScene.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/TestSupport/GLES20Device/HeadlessGLES20Device.h"
#include "External/zudizider/Library/PropertySheet.h"
#include <GLES2/gl2.h>
#include <algorithm>
#include <cmath>

namespace
{
    const int kProjectorSize = 64;
    // The camera sees the ground from above, 3 units across the surface, +x to the right and +z up.
    const float kViewHalfSize = 1.5F;
    // A fully shadowed white pixel reads 255 x 0.2 = 51, well apart from both the black clear
    // colour and the unshadowed 255.
    const float kShadow = 0.2F;
    const int kGroundLayer = 8;

    // The ground's own colour, white, with or without the tag that turns projectors away.
    std::string GroundShaderText(bool ignoreProjector)
    {
        return std::string("Shader \"Test/Ground\" {\n SubShader {\n") +
               (ignoreProjector ? "  Tags { \"IgnoreProjector\" = \"True\" }\n" : "") +
               "  Pass {\n   Program \"vp\" {\n    SubProgram \"gles \" {\n     Bind \"vertex\" Vertex\n"
               "     \"!!GLES\n#ifdef VERTEX\nuniform highp mat4 glstate_matrix_mvp;\n"
               "attribute highp vec4 _glesVertex;\nvoid main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
               "#endif\n#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(1.0); }\n#endif\"\n"
               "    }\n   }\n  }\n }\n}\n";
    }

    // A quarter turn about x takes forward from +z to -y and up from +y to +z, which is why +z
    // points up the surface.
    Quaternionf LookingDown() { return AxisAngleToQuaternion(Vector3f(1, 0, 0), float(M_PI) / 2); }

    // A blob-shadow projector above the origin and white ground under it, seen from above through an
    // orthographic camera on the 64 x 64 headless surface (llvmpipe).
    class ProjectorRenderTests : public TrackingCameraScene<kProjectorSize>
    {
    protected:
        void SetUp() override
        {
            // A fatal failure inside the base SetUp returns from that function alone; the macro
            // makes this one return too, before it uses a scene that was not set up.
            ASSERT_NO_FATAL_FAILURE(TrackingCameraScene::SetUp());
            m_Camera = &MakeCamera("camera", Vector3f(0, 5, 0));
            m_Camera->SetOrthographic(true);
            m_Camera->SetOrthographicSize(kViewHalfSize);
            m_Camera->SetNear(0.1F);
            m_Camera->SetFar(20);
            m_Camera->SetClearFlags(Camera::kSolidColor);
            m_Camera->SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
            m_Camera->GetGameObject().QueryComponent<Transform>()->SetRotation(LookingDown());

            m_ShadowMaterial = Track(Material::CreateMaterial(*ShaderFromText(ReadText(ZIRUZ_BLOB_SHADOW_SHADER)), 0));
            ZudiziDer::FastPropertyName shadowColor;
            shadowColor.Init("_ShadowColor");
            m_ShadowMaterial->SetColor(shadowColor, ColorRGBAf(kShadow, kShadow, kShadow, 1));
        }

        Shader* ShaderFromText(const std::string& text)
        {
            Shader* shader = Track(ProduceTyped<Shader>());
            shader->Reset();
            // EXPECT rather than ASSERT, because gtest's fatal assertions need a function
            // returning void. A script that fails to parse is therefore reported and the shader is
            // still returned.
            EXPECT_TRUE(shader->SetScript(text));
            return shader;
        }

        // A 4 x 4 square at height 0 on the ground layer.
        MeshRenderer& MakeGround(bool ignoreProjector = false)
        {
            Mesh* mesh = Track(ProduceTyped<Mesh>());
            mesh->Reset();
            mesh->AwakeAfterLoad(kAwakeAfterCopy);
            // The square reaches 2 units each way and the camera sees 1.5, so ground lies behind
            // every pixel and the black background stays out of the counts. Seen from above, both
            // triangles of the index list wind clockwise, so they face the same way.
            const Vector3f corners[4] = { Vector3f(-2, 0, -2), Vector3f(-2, 0, 2), Vector3f(2, 0, 2),
                                          Vector3f(2, 0, -2) };
            const uint16_t indices[6] = { 0, 1, 2, 0, 2, 3 };
            mesh->SetVertices(corners, 4);
            mesh->SetIndices(indices, 6, 0, kIndicesSource16Bit);
            mesh->RecalculateBounds(true);
            GameObject& ground = MakeGameObject("ground", { "MeshFilter", "MeshRenderer" });
            ground.SetLayer(kGroundLayer);
            ground.QueryComponent<MeshFilter>()->SetSharedMesh(mesh);
            MeshRenderer& renderer = *ground.QueryComponent<MeshRenderer>();
            renderer.SetMaterialCount(1);
            renderer.SetMaterial(Track(Material::CreateMaterial(*ShaderFromText(GroundShaderText(ignoreProjector)), 0)),
                                 0);
            return renderer;
        }

        // Hangs 2 above the ground, which lies between the near plane at 0.1 and the far plane at
        // 5. Size and field of view are both set, so the flag alone decides which shape is
        // projected.
        Projector& MakeProjector(bool orthographic)
        {
            GameObject& gameObject = MakeGameObject("projector", { "Projector" }, Vector3f(0, 2, 0));
            gameObject.QueryComponent<Transform>()->SetRotation(LookingDown());
            Projector& projector = *gameObject.QueryComponent<Projector>();
            projector.SetOrthographic(orthographic);
            projector.SetOrthographicSize(1);
            projector.SetFieldOfView(90);
            projector.SetNear(0.1F);
            projector.SetFar(5);
            projector.SetMaterial(m_ShadowMaterial);
            return projector;
        }

        std::vector<uint8_t> RenderFrame()
        {
            // Renderers are brought up to date before the cameras draw, so objects added or
            // changed since the last frame are seen as they now are. glFinish then waits until the
            // frame's commands have run, ahead of the read.
            Renderer::UpdateAllRenderers();
            m_RenderManager->RenderCameras();
            glFinish();
            return ReadSurface();
        }

        // The ground's red at each pixel against the shadow blob of radius 1 / scale, worked by hand:
        // the pixel's ground point at distance r from the axis is darkened by 1 - r scale towards the
        // shadow colour. The count of pixels off by more than the tolerance.
        static int CountOffBlob(const std::vector<uint8_t>& pixels, float scale)
        {
            int off = 0;
            for (int j = 0; j < kProjectorSize; ++j)
                for (int i = 0; i < kProjectorSize; ++i)
                {
                    // Samples at pixel centres: i = 0 gives -1.5 + 0.5 x 3 / 64 = -1.477 and i =
                    // 32 gives 0.023. The blob is symmetric about the axis, so it does not matter
                    // whether row 0 is the top or the bottom of the surface.
                    const float x = -kViewHalfSize + (float(i) + 0.5F) * 2 * kViewHalfSize / kProjectorSize;
                    const float z = -kViewHalfSize + (float(j) + 0.5F) * 2 * kViewHalfSize / kProjectorSize;
                    // The clamp keeps points beyond the radius at full white. With a scale of 1000
                    // even the centre nearest the axis, at r = 0.033, gives 1 - 33 and clamps to
                    // 0, so the tests pass 1000 to ask for white everywhere.
                    const float blob = std::clamp(1.0F - std::sqrt(x * x + z * z) * scale, 0.0F, 1.0F);
                    const float expected = 255.0F * (1.0F - (1.0F - kShadow) * blob);
                    // Four bytes a pixel, of which red is read; the comparison adds 1 for a pixel
                    // more than 5 levels off.
                    off += std::fabs(float(pixels[size_t(j * kProjectorSize + i) * 4]) - expected) > 5.0F;
                }
            return off;
        }

        Camera* m_Camera = nullptr;
        Material* m_ShadowMaterial = nullptr;
    };
}

// Orthographic of size 1 from 2 above: the blob spans radius 1. Perspective of 90 degrees from 2
// above: the frustum is 2 wide at the ground, the blob spans radius 2.
TEST_F(ProjectorRenderTests, BlobShadowDarkensTheGroundByItsDistanceFromTheAxis)
{
    MakeGround();
    for (const auto& [orthographic, scale] : { std::pair { true, 1.0F }, std::pair { false, 0.5F } })
    {
        Projector& projector = MakeProjector(orthographic);
        const std::vector<uint8_t> pixels = RenderFrame();
        EXPECT_EQ(CountOffBlob(pixels, scale), 0) << (orthographic ? "orthographic" : "perspective");
        // Pixel (32, 32) touches the axis but its centre is 0.033 away, so at scale 1 the expected
        // red is 255 x (1 - 0.8 x 0.967) = 57.8, under the limit of 61.
        EXPECT_LE(pixels[size_t(kProjectorSize / 2 * kProjectorSize + kProjectorSize / 2) * 4], 255 * kShadow + 10)
            << "dark under the axis";
        // The ground is shared by both rounds, so a projector left behind would darken it again in
        // the next frame.
        Destroy(projector.GetGameObject());
    }
    EXPECT_EQ(CountOffBlob(RenderFrame(), 1000.0F), 0) << "no projector, no shadow";
}

// Each of these leaves the ground white everywhere.
TEST_F(ProjectorRenderTests, GroundOutsideTheProjectionStaysWhite)
{
    struct Case
    {
        const char* what;
        std::function<void(Projector&, MeshRenderer&)> change;
        // The tag is part of the shader's text, so this has to be known when the ground is made;
        // the other changes are applied afterwards through the callback.
        bool ignoringGround = false;
    };
    const Case cases[] = {
        { "ground layer ignored", [](Projector& p, MeshRenderer&) { p.SetIgnoreLayers(1U << kGroundLayer); } },
        { "projector's layer not drawn by the camera",
          [this](Projector& p, MeshRenderer&) {
              p.GetGameObject().SetLayer(3);
              // Clears bit 3 alone. The ground on layer 8 must still be drawn, or the surface
              // would be black instead of white.
              m_Camera->SetCullingMask(~(1U << 3));
          } },
        { "ground shader ignores projectors", [](Projector&, MeshRenderer&) {}, true },
        { "far plane above the ground", [](Projector& p, MeshRenderer&) { p.SetFar(1.5F); } },
        { "orthographic far at near", [](Projector& p, MeshRenderer&) { p.SetFar(0.1F); } },
        { "aspect 0", [](Projector& p, MeshRenderer&) { p.SetAspectRatio(0); } },
        { "no material", [](Projector& p, MeshRenderer&) { p.SetMaterial(nullptr); } },
    };
    for (const Case& c : cases)
    {
        MeshRenderer& ground = MakeGround(c.ignoringGround);
        Projector& projector = MakeProjector(true);
        c.change(projector, ground);
        const std::vector<uint8_t> pixels = RenderFrame();
        EXPECT_EQ(CountOffBlob(pixels, 1000.0F), 0) << c.what;
        // The camera outlives the case, so its mask is reset here for the next one.
        m_Camera->SetCullingMask(~0U);
        Destroy(projector.GetGameObject());
        Destroy(ground.GetGameObject());
    }
}

TEST_F(ProjectorRenderTests, DrawingLeavesTheDeviceMatricesAsTheyWere)
{
    MakeGround();
    Projector& projector = MakeProjector(false);
    Renderer::UpdateAllRenderers();
    // RenderRenderable is called directly rather than through RenderCameras, so the current camera
    // is set by hand here and cleared again at the end.
    m_RenderManager->SetCurrentCamera(m_Camera);
    GfxDevice& device = GetGfxDevice();
    Matrix4x4f view, world;
    // Two different matrices, neither of them identity, so that a reset to identity or a mix-up of
    // the two would fail the comparison.
    view.SetTranslate(Vector3f(1, 2, 3));
    world.SetScale(Vector3f(2, 3, 4));
    device.SetViewMatrix(view.GetPtr());
    device.SetWorldMatrix(world.GetPtr());
    projector.RenderRenderable();
    EXPECT_TRUE(CompareApproximately(Matrix4x4f(device.GetViewMatrix()), view, 1e-6F));
    EXPECT_TRUE(CompareApproximately(Matrix4x4f(device.GetWorldMatrix()), world, 1e-6F));
    m_RenderManager->SetCurrentCamera(nullptr);
}

// The material's queue, except the geometry queue, which would draw the projection under the
// opaque scene; a new material's queue counts from the next enabling.
TEST_F(ProjectorRenderTests, ListedAtItsMaterialsQueue)
{
    Projector& projector = MakeProjector(true);
    // The material sits at 2000, yet the projector is listed at 2501.
    EXPECT_EQ(m_ShadowMaterial->GetActualRenderQueue(), 2000);
    EXPECT_EQ(m_RenderManager->GetRenderables().count(2501), 1U);
    // The list is keyed by the queue found at enabling, so this change alone moves nothing;
    // switching off and on lists the projector again at 3000.
    m_ShadowMaterial->SetCustomRenderQueue(3000);
    EXPECT_EQ(m_RenderManager->GetRenderables().count(3000), 0U);
    projector.SetEnabled(false);
    projector.SetEnabled(true);
    EXPECT_EQ(m_RenderManager->GetRenderables().count(3000), 1U);
    // A total of one shows that the entry at 2501 was removed and not left beside the new one.
    EXPECT_EQ(m_RenderManager->GetRenderables().size(), 1U);
}
