/*
 * Draws one lit, fogged, textured quad twice, with plain GLES 1.1 calls as the reference and
 * through a graphics device, and compares the pixels. MakeScene builds the scene from fixed
 * numbers; SetUp has the reference drawn before it sets up the device, and DrawAndCompare then
 * gives the device the same scene and reads its pixels back. One fixture template serves both the
 * 2.0 and the 1.1 device, so both are held to the same reference.
 */
#include "Runtime/GfxDevice/opengles20/ShaderGeneratorGLES20.h"
#include "Runtime/GfxDevice/tests/GLES11Oracle.h"
#include "Runtime/GfxDevice/tests/OracleQuad.h"
#include "Runtime/TestSupport/GLES20Device/GLES11DeviceFixture.h"
#include "Runtime/TestSupport/GLES20Device/GLES20DeviceFixture.h"
#include <cmath>
#include <cstring>

namespace
{
    struct OracleCase
    {
        const char* name;
        bool pointLight;
        // 1 is linear, 2 exponential and 3 exponential squared; the number goes unchanged to the
        // device's fog parameters and picks the GL mode in the oracle.
        int fogMode;
    };

    OracleScene MakeScene(const OracleCase& c, int width, int height)
    {
        OracleScene scene;
        scene.width = width;
        scene.height = height;
        Matrix4x4f projection;
        // The box spans -1 to 1 as the quad's corners do, so the quad fills the target whatever
        // its size, and its depth of 10 lies between the near and far planes.
        projection.SetOrtho(-1, 1, -1, 1, 0.1f, 100.0f);
        std::memcpy(scene.projection, projection.GetPtr(), sizeof(scene.projection));
        const float toLight[3] = { -0.3f, 0.4f, 0.866f };
        const float length = std::sqrt(toLight[0] * toLight[0] + toLight[1] * toLight[1] + toLight[2] * toLight[2]);
        const float pointLight[4] = { 0.6f, 0.9f, -7.5f, 1.0f };
        // As in GL, the fourth component tells the lights apart: 1 makes the vector a position, 0
        // a direction towards the light. Only the direction is normalised.
        for (int i = 0; i < 4; ++i)
            scene.light[i] = c.pointLight ? pointLight[i] : i < 3 ? toLight[i] / length : 0.0f;
        // The point light hangs 2.5 in front of the quad. Straight below it the light is scaled by
        // 1 / (1 + 0.05 * 2.5 * 2.5), about 0.76, and by less further out.
        scene.quadraticAttenuation = c.pointLight ? 0.05f : 0.0f;
        const float lightColor[4] = { 0.9f, 0.8f, 0.6f, 1 };
        const float sceneAmbient[4] = { 0.2f, 0.2f, 0.25f, 1 };
        const float ambient[4] = { 0.5f, 0.4f, 0.3f, 1 }, diffuse[4] = { 0.6f, 0.5f, 0.7f, 1 };
        const float specular[4] = { 0.3f, 0.3f, 0.3f, 1 }, emission[4] = { 0.05f, 0.0f, 0.1f, 1 };
        const float fogColor[4] = { 0.1f, 0.3f, 0.9f, 1 };
        std::memcpy(scene.lightColor, lightColor, sizeof(lightColor));
        std::memcpy(scene.sceneAmbient, sceneAmbient, sizeof(sceneAmbient));
        std::memcpy(scene.matAmbient, ambient, sizeof(ambient));
        std::memcpy(scene.matDiffuse, diffuse, sizeof(diffuse));
        std::memcpy(scene.matSpecular, specular, sizeof(specular));
        std::memcpy(scene.matEmission, emission, sizeof(emission));
        std::memcpy(scene.fogColor, fogColor, sizeof(fogColor));
        // GL's exponent runs up to 128, while the device is given a fraction of that; this is 32
        // for the oracle and 0.25 for the device.
        scene.shininess = 0.25f * 128.0f;
        scene.fogMode = c.fogMode;
        // At depth 10 the linear fog keeps (20 - 10) / (20 - 4) = 0.625 of the lit colour, the
        // exponential one e^-0.7, about 0.50, and the squared one e^-0.49, about 0.61. None of
        // them hides the lighting or leaves the fog unseen.
        scene.fogStart = 4.0f;
        scene.fogEnd = 20.0f;
        scene.fogDensity = 0.07f;
        // Four different colours, so that a flipped or swapped texture coordinate changes the
        // picture.
        const uint8_t texels[16] = { 255, 255, 255, 255, 200, 100, 50, 255, 60, 180, 240, 255, 128, 128, 128, 255 };
        std::memcpy(scene.texels, texels, sizeof(texels));
        // A quad at eye depth 10, its normals leaning apart so the light changes across it.
        const float corners[4][2] = { { -1, -1 }, { 1, -1 }, { 1, 1 }, { -1, 1 } };
        for (int i = 0; i < 4; ++i)
        {
            scene.positions[i][0] = corners[i][0];
            scene.positions[i][1] = corners[i][1];
            scene.positions[i][2] = -10.0f;
            const float n[3] = { 0.35f * corners[i][0], 0.3f * corners[i][1], 1.0f };
            const float nl = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            for (int k = 0; k < 3; ++k)
                scene.normals[i][k] = n[k] / nl;
            scene.uvs[i][0] = (corners[i][0] + 1) / 2;
            scene.uvs[i][1] = (corners[i][1] + 1) / 2;
        }
        return scene;
    }

    // The oracle draws first: one EGL display serves both contexts, and ending one ends it. The
    // device draws the same scene through its fixed-function operations.
    template<typename DeviceFixture>
    class OracleFixture : public DeviceFixture, public testing::WithParamInterface<OracleCase>
    {
    protected:
        void SetUp() override
        {
            m_Scene = MakeScene(this->GetParam(), DeviceFixture::kWidth, DeviceFixture::kHeight);
            std::string error;
            m_Expected = DrawWithGLES11(m_Scene, error);
            // An empty image means the reference couldn't be drawn. The assertion leaves SetUp
            // before the device is set up, and GoogleTest then doesn't run the test body.
            ASSERT_FALSE(m_Expected.empty()) << error;
            DeviceFixture::SetUp();
        }

        void DrawAndCompare()
        {
            const int kWidth = DeviceFixture::kWidth, kHeight = DeviceFixture::kHeight;
            // The base class depends on the template parameter, so its members are found only
            // through this-> or a qualified name.
            auto& m_Device = this->m_Device;
            const OracleScene& scene = m_Scene;
            const TextureID texture = this->MakeTexture(2, 2, scene.texels);
            m_Device->SetTextureParams(texture, kTexDim2D, 0, 1, 1, false);
            GfxTextureStage stage;
            stage.texture = texture;
            // Texel times previous colour is what the oracle's GL_MODULATE computes, here with the
            // lit colour as the previous one.
            stage.combinerColor = stage.combinerAlpha =
                PackCombiner(kCombModulate, kCombSrcTexture, kCombOperandColor, kCombSrcPrevious, kCombOperandColor, 1);
            TextureCombinersHandle combiners = m_Device->CreateTextureCombiners(1, &stage, nullptr);
            m_Device->SetTextureCombiners(combiners, nullptr);

            // The oracle never enables culling, which GL has off by default, so the device must
            // not cull either.
            GfxRasterState noCulling;
            noCulling.cullMode = kCullOff;
            m_Device->SetRasterState(m_Device->CreateRasterState(noCulling));
            m_Device->SetBlendState(m_Device->CreateBlendState(GfxBlendState()), 0.0f);
            m_Device->SetDepthState(m_Device->CreateDepthState(GfxDepthState()));
            this->ClearTo(0, 0, 0);
            m_Device->SetViewMatrix(Matrix4x4f::identity.GetPtr());
            m_Device->SetProjectionMatrix(scene.projection);

            GfxVertexLight light;
            light.type = this->GetParam().pointLight ? kLightPoint : kLightDirectional;
            // A directional light is given by the direction it travels.
            for (int i = 0; i < 3; ++i)
                light.position[i] = this->GetParam().pointLight ? scene.light[i] : -scene.light[i];
            // This stays 1 for a directional light too, although the oracle's scene has 0 there;
            // on this side the type field carries the kind.
            light.position[3] = 1;
            light.quadAtten = scene.quadraticAttenuation;
            std::memcpy(light.color, scene.lightColor, sizeof(light.color));
            m_Device->SetLight(0, light);
            m_Device->DisableLights(1);
            m_Device->SetAmbient(scene.sceneAmbient);
            m_Device->SetMaterial(scene.matAmbient, scene.matDiffuse, scene.matSpecular, scene.matEmission,
                                  scene.shininess / 128.0f);
            m_Device->SetFFLighting(true, true, 0);
            GfxFogParams fog = { scene.fogMode, {}, scene.fogStart, scene.fogEnd, scene.fogDensity };
            std::memcpy(fog.color, scene.fogColor, sizeof(fog.color));
            m_Device->EnableFog(fog);

            DrawOracleQuad(*m_Device, scene);

            std::vector<uint8_t> drawn(m_Expected.size());
            ASSERT_TRUE(m_Device->CaptureScreenshot(0, 0, kWidth, kHeight, drawn.data()));
            const OracleDifference difference = CompareWithOracle(drawn, m_Expected);
            EXPECT_LE(difference.worst, 3) << "largest difference of a channel from the 1.1 pipeline's pixels";
            // Two blank images would agree as well, so the comparison counts only if enough of the
            // picture is lit.
            EXPECT_GT(difference.lit, kWidth * kHeight) << "the oracle drew the quad";
            m_Device->DeleteTextureCombiners(combiners);
            m_Device->DeleteTexture(texture);
        }

        OracleScene m_Scene;
        std::vector<uint8_t> m_Expected;
    };

    class FixedFunctionOracle : public OracleFixture<GLES20DeviceFixture>
    {
    };
    class GLES11FixedFunctionOracle : public OracleFixture<GLES11DeviceFixture>
    {
    };
}

TEST_P(FixedFunctionOracle, ALitFoggedTexturedQuadMatchesTheGLES11Pipeline) { DrawAndCompare(); }

TEST_P(GLES11FixedFunctionOracle, TheGLES11DeviceDrawsTheSameLitFoggedTexturedQuad) { DrawAndCompare(); }

// Each fog mode runs once, linear with the directional light and the two exponential ones with the
// point light.
INSTANTIATE_TEST_SUITE_P(LightsAndFogs, FixedFunctionOracle,
                         testing::Values(OracleCase { "DirectionalLinear", false, 1 },
                                         OracleCase { "PointExponential", true, 2 },
                                         OracleCase { "PointExponentialSquared", true, 3 }),
                         [](const testing::TestParamInfo<OracleCase>& info) { return info.param.name; });
// The same cases as for the 2.0 device; a case added to one list needs adding to the other to keep
// both covered.
INSTANTIATE_TEST_SUITE_P(LightsAndFogs, GLES11FixedFunctionOracle,
                         testing::Values(OracleCase { "DirectionalLinear", false, 1 },
                                         OracleCase { "PointExponential", true, 2 },
                                         OracleCase { "PointExponentialSquared", true, 3 }),
                         [](const testing::TestParamInfo<OracleCase>& info) { return info.param.name; });
