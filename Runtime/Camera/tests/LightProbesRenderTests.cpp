#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/tests/TrackingCameraScene.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/TestSupport/GLES20Device/HeadlessGLES20Device.h"
#include <GLES2/gl2.h>
#include <array>

namespace
{
    const int kProbesSize = 64;
    // SH basis constant: a probe whose coefficient 0 is c / kY0 lights with c.
    const float kY0 = 0.2820948F;

    // The base pass's constant SH term as the colour.
    const char kProbeColorShader[] = R"(Shader "Test/ProbeColor" {
 SubShader {
  Pass {
   Tags { "LightMode" = "ForwardBase" }
   Program "vp" {
    SubProgram "gles " {
     Bind "vertex" Vertex
     "!!GLES
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
attribute highp vec4 _glesVertex;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
precision mediump float;
uniform mediump vec4 ziruz_SHAr;
uniform mediump vec4 ziruz_SHAg;
uniform mediump vec4 ziruz_SHAb;
void main() { gl_FragColor = vec4(ziruz_SHAr.w, ziruz_SHAg.w, ziruz_SHAb.w, 1.0); }
#endif"
    }
   }
  }
 }
})";

    // One tetrahedron of red, green, blue and black probes at the origin and the three unit axes, so
    // a point's weights are (x, y, z, 1 - x - y - z) and its light (x, y, z).
    std::vector<Tetrahedron> UnitCell()
    {
        Tetrahedron cell;
        cell.indices[0] = 1;
        cell.indices[1] = 2;
        cell.indices[2] = 3;
        cell.indices[3] = 0;
        for (int r = 0; r < 3; ++r)
            cell.matrix.e[r][r] = 1;
        return { cell };
    }

    std::vector<ProbeCoefficients> PrimaryProbes()
    {
        std::vector<ProbeCoefficients> probes(4);
        for (int c = 0; c < 3; ++c)
            probes[size_t(c + 1)].sh[c] = 1.0F / kY0;
        return probes;
    }

    // Small quads of probe-lit renderers seen from the front by an orthographic camera on the 64 x 64
    // headless surface (llvmpipe); no lights and black ambient, so only the probes light them.
    class LightProbesRenderTests : public TrackingCameraScene<kProbesSize>
    {
    protected:
        void SetUp() override
        {
            ASSERT_NO_FATAL_FAILURE(TrackingCameraScene::SetUp());
            m_Settings->SetAmbientLight(ColorRGBAf(0, 0, 0, 1));
            m_Lightmaps = Track(ProduceTyped<LightmapSettings>());
            m_Lightmaps->Reset();
            m_Lightmaps->SetLightmapsMode(0);
            SetManagerInContext(ManagerContext::kLightmapSettings, m_Lightmaps);
            m_Probes = Track(ProduceTyped<LightProbes>());
            m_Probes->Reset();
            ASSERT_TRUE(
                m_Probes->SetData({ Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1) },
                                  PrimaryProbes(), UnitCell(), std::vector<Vector3f>(4)));
            m_Lightmaps->SetLightProbes(m_Probes);

            Camera& camera = MakeCamera("camera", Vector3f(0.5F, 0.5F, -5));
            camera.SetOrthographic(true);
            camera.SetOrthographicSize(0.5F);
            camera.SetNear(0.1F);
            camera.SetFar(20);
            camera.SetClearFlags(Camera::kSolidColor);
            camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
            camera.SetRenderingPath(1);
            m_Camera = &camera;

            Shader* shader = Track(ProduceTyped<Shader>());
            shader->Reset();
            ASSERT_TRUE(shader->SetScript(kProbeColorShader));
            m_Material = Track(Material::CreateMaterial(*shader, 0));
        }

        void TearDown() override
        {
            CameraTestScene::TearDown();
            SetManagerInContext(ManagerContext::kLightmapSettings, nullptr);
            DestroyTracked();
        }

        // A 0.1-wide quad facing the camera, centred at the position.
        MeshRenderer& MakeQuad(const Vector3f& position, bool useProbes = true)
        {
            Mesh* mesh = Track(ProduceTyped<Mesh>());
            mesh->Reset();
            mesh->AwakeAfterLoad(kAwakeAfterCopy);
            const Vector3f corners[4] = { Vector3f(-0.05F, -0.05F, 0), Vector3f(-0.05F, 0.05F, 0),
                                          Vector3f(0.05F, 0.05F, 0), Vector3f(0.05F, -0.05F, 0) };
            const uint16_t indices[12] = { 0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2 };
            mesh->SetVertices(corners, 4);
            mesh->SetIndices(indices, 12, 0, kIndicesSource16Bit);
            mesh->RecalculateBounds(true);
            GameObject& quad = MakeGameObject("quad", { "MeshFilter", "MeshRenderer" }, position);
            quad.QueryComponent<MeshFilter>()->SetSharedMesh(mesh);
            MeshRenderer& renderer = *quad.QueryComponent<MeshRenderer>();
            renderer.SetMaterialCount(1);
            renderer.SetMaterial(m_Material, 0);
            renderer.SetUseLightProbes(useProbes);
            return renderer;
        }

        std::array<int, 3> PixelAt(const std::vector<uint8_t>& pixels, const Vector3f& world) const
        {
            const Vector3f screen = m_Camera->WorldToScreenPoint(world);
            const size_t at = (size_t(screen.y) * kProbesSize + size_t(screen.x)) * 4;
            return { pixels[at], pixels[at + 1], pixels[at + 2] };
        }

        std::vector<uint8_t> RenderFrame()
        {
            Renderer::UpdateAllRenderers();
            m_RenderManager->RenderCameras();
            glFinish();
            return ReadSurface();
        }

        LightmapSettings* m_Lightmaps = nullptr;
        LightProbes* m_Probes = nullptr;
        Camera* m_Camera = nullptr;
        Material* m_Material = nullptr;
    };
}

// Each quad shows the probes' light at its centre: (x, y, z) inside the cell. A quad that does not
// use probes stays black, and so does one once the set has no cells.
TEST_F(LightProbesRenderTests, RenderersShowTheProbeLightAtTheirCentre)
{
    const Vector3f centres[] = { Vector3f(0.2F, 0.2F, 0.3F), Vector3f(0.7F, 0.2F, 0.05F), Vector3f(0.2F, 0.6F, 0.1F),
                                 Vector3f(0.15F, 0.15F, 0.6F) };
    for (const Vector3f& c : centres)
        MakeQuad(c);
    const Vector3f unlit(0.8F, 0.8F, 0.1F);
    MakeQuad(unlit, false);
    const std::vector<uint8_t> pixels = RenderFrame();
    for (const Vector3f& c : centres)
    {
        const std::array<int, 3> got = PixelAt(pixels, c);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(got[size_t(k)], 255.0F * c[k], 4.0F) << "channel " << k << " at " << c.x << " " << c.y;
    }
    EXPECT_EQ(PixelAt(pixels, unlit), (std::array<int, 3> { 0, 0, 0 }));

    ASSERT_FALSE(m_Probes->SetData({}, {}, {}, { Vector3f(0, 0, 1) }));
    const std::vector<uint8_t> dark = RenderFrame();
    EXPECT_EQ(PixelAt(dark, centres[0]), (std::array<int, 3> { 0, 0, 0 }));
}
