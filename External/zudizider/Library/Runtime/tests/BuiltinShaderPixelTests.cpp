#include "External/zudizider/Library/Runtime/tests/RuntimeShaderFixture.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/tests/GLES11Oracle.h"
#include "Runtime/GfxDevice/tests/OracleQuad.h"
#include "Runtime/TestSupport/GLES20Device/ForwardBaseLight.h"
#include <algorithm>
#include <cmath>
#include <filesystem>

using namespace ZudiziDer;

namespace
{
    typedef RuntimeShaderFixture BuiltinShaderPixels;

    FastPropertyName Name(const char* text)
    {
        FastPropertyName name;
        name.Init(text);
        return name;
    }
}

// Every built-in shader text parses and converts here, keeps a subshader that runs on OpenGL ES 2.0
// through a program, and finds the shaders it falls back to.
TEST_F(BuiltinShaderPixels, EveryBuiltinShaderConvertsWithAnES2Program)
{
    std::vector<std::string> texts;
    for (const auto& entry : std::filesystem::directory_iterator(ZIRUZ_BUILTIN_SHADERS_DIR))
    {
        const std::string text = ReadBuiltinShader(entry.path().filename().c_str());
        ShaderErrors errors;
        ParseShaderText(text.c_str(), text.size(), kGfxRendererOpenGLES20, errors);
        AddShaderText(GetCurrentShaderName(), text);
        texts.push_back(text);
    }
    ASSERT_GE(texts.size(), 11u);
    for (const std::string& text : texts)
    {
        testing::internal::CaptureStdout();
        ShaderErrors errors;
        std::unique_ptr<IntShader> shader(Parse(text, errors));
        const std::string console = testing::internal::GetCapturedStdout();
        ASSERT_NE(shader, nullptr) << text.substr(0, 120) << "\n" << Messages(errors);
        EXPECT_EQ(Messages(errors), "") << shader->name;
        EXPECT_EQ(console.find("not found"), std::string::npos) << shader->name << ": " << console;
        bool programmed = false;
        for (int i = 0; i < shader->GetSubShaderCount(); ++i)
            for (int p = 0; p < shader->GetSubShader(i).GetPassCount(); ++p)
                programmed = programmed || shader->GetSubShader(i).GetPass(p).state.GetProgram(1) != nullptr;
        EXPECT_TRUE(programmed) << shader->name;
    }
}

// The forward base pass of "Diffuse" lights a tinted texel by the ambient colour plus the light's
// colour times the cosine between the normal and the light.
TEST_F(BuiltinShaderPixels, DiffuseForwardBaseLightsTheTexelByLambertsLaw)
{
    AddShaderText("VertexLit", ReadBuiltinShader("Normal-VertexLit.shader"));
    ShaderErrors errors;
    std::unique_ptr<IntShader> shader(Parse(ReadBuiltinShader("Normal-Diffuse.shader"), errors));
    ASSERT_NE(shader, nullptr) << Messages(errors);
    const int forward = shader->GetActiveSubShaderIndex(kPathForward);
    ASSERT_EQ(forward, 0);
    EXPECT_EQ(shader->GetActiveSubShaderIndex(kPathVertexLit), 1);
    Pass& base = shader->GetSubShader(forward).GetPass(0);
    ASSERT_EQ(base.GetLightMode(), kLightModeForwardBase);

    // Left half and right half of the texture differ, so the coordinates and the placement are seen.
    const uint8_t texels[] = { 200, 100, 50, 255, 40, 220, 120, 255, 200, 100, 50, 255, 40, 220, 120, 255 };
    const TextureID texture = MakeTexture(2, 2, texels);
    m_Device->SetTextureParams(texture, kTexDim2D, kTexFilterNearest, kTexWrapClamp, 1, false);
    PropertySheet* material = shader->CreatePropertySheet();
    TexEnvTexture binding;
    binding.textureID = texture;
    binding.dimension = kTexDim2D;
    material->SetTexture(Name("_MainTex"), &binding);
    const float tint[4] = { 1.0f, 0.8f, 0.6f, 1.0f };
    material->SetVector(Name("_Color"), { tint[0], tint[1], tint[2], tint[3] });

    const float ambient[4] = { 0.1f, 0.15f, 0.2f, 1 };
    const float light[4] = { 0.9f, 0.7f, 0.5f, 1 };
    SetForwardBaseLight(m_Device->GetBuiltinParamValues(), ambient, light);

    struct Case
    {
        float normal[3];
        float scaleX; // of the texture placement
    };
    const Case cases[] = {
        { { 0, 0, 1 }, 1 },
        { { 0, 0.6f, 0.8f }, 1 },
        { { 0.8f, 0, -0.6f }, 1 },
        // Half the texture across the quad: its left texel everywhere.
        { { 0, 0.6f, 0.8f }, 0.5f },
    };
    for (const Case& c : cases)
    {
        material->SetTextureScale(Name("_MainTex"), c.scaleX, 1);
        ClearTo(0, 0, 0);
        const ChannelAssigns* channels = base.ApplyPass(material);
        ASSERT_NE(channels, nullptr);
        m_Device->SetViewMatrix(Matrix4x4f::identity.GetPtr());
        m_Device->SetProjectionMatrix(Matrix4x4f::identity.GetPtr());
        m_Device->ImmediateBegin(kPrimitiveQuads);
        // Front faces wind clockwise on screen.
        const float corners[4][2] = { { -1, -1 }, { -1, 1 }, { 1, 1 }, { 1, -1 } };
        for (const auto& corner : corners)
        {
            m_Device->ImmediateNormal(c.normal[0], c.normal[1], c.normal[2]);
            m_Device->ImmediateTexCoordAll((corner[0] + 1) / 2, (corner[1] + 1) / 2, 0);
            m_Device->ImmediateVertex(corner[0], corner[1], 0);
        }
        m_Device->ImmediateEnd();

        const float lambert = std::max(0.0f, c.normal[2]);
        for (const int x : { 5, 35 })
        {
            const bool left = x < kWidth / 2 || c.scaleX < 1;
            const uint8_t* texel = texels + (left ? 0 : 4);
            std::array<float, 4> expected;
            for (int i = 0; i < 3; ++i)
                expected[i] = std::min(1.0f, texel[i] / 255.0f * tint[i] * (ambient[i] + light[i] * lambert));
            expected[3] = 1;
            EXPECT_TRUE(PixelIs(x, 12, expected)) << "normal z " << c.normal[2] << ", scale " << c.scaleX;
        }
    }
    material->Release();
}

// Without programs the GUI clip masks by the clip texture laid on by the eye-space position: the
// texture is a global property, which the declaration names only as its default, and its coordinates
// are still generated as the declaration says.
TEST_F(BuiltinShaderPixels, GUIClipWithoutProgramsMasksByTheEyeSpacePosition)
{
    ShaderErrors errors;
    std::unique_ptr<IntShader> shader(Parse(ReadBuiltinShader("Internal-GUITextureClip.shader"), errors));
    ASSERT_NE(shader, nullptr) << Messages(errors);
    ASSERT_EQ(shader->GetSubShaderCount(), 2);
    Pass& pass = shader->GetSubShader(1).GetPass(0);
    ASSERT_EQ(pass.state.GetProgram(1), nullptr);

    // Clipped on the left texel, open on the right one.
    const uint8_t clipTexels[] = { 255, 255, 255, 0, 255, 255, 255, 255 };
    const TextureID clip = MakeTexture(2, 1, clipTexels);
    m_Device->SetTextureParams(clip, kTexDim2D, kTexFilterNearest, kTexWrapClamp, 1, false);
    TexEnvTexture binding;
    binding.textureID = clip;
    binding.dimension = kTexDim2D;
    g_GlobalProperties->SetTexture(Name("_GUIClipTexture"), &binding);
    // s = eye x + 0.75: open from eye x = -0.25, a quarter of the way left of the centre (screen
    // column 15). The quad is drawn shifted by its world matrix, so a matrix that left out the
    // model-view one would open it from column 5.
    Matrix4x4f clipMatrix = Matrix4x4f::identity;
    clipMatrix.Get(0, 3) = 0.75f;
    clipMatrix.Get(1, 1) = 0;
    clipMatrix.Get(1, 3) = 0.5f;
    m_Device->GetBuiltinParamValues().SetExtraMatrix(FindBuiltinShaderParam(kBuiltinMatrixParam,
                                                                            "_GUIClipTextureMatrix"),
                                                     clipMatrix.GetPtr());

    PropertySheet* material = shader->CreatePropertySheet();
    const uint8_t white[4] = { 255, 255, 255, 255 };
    TexEnvTexture mainTexture;
    mainTexture.textureID = MakeNearestTexture(1, 1, white);
    mainTexture.dimension = kTexDim2D;
    material->SetTexture(Name("_MainTex"), &mainTexture);
    ClearTo(1, 0, 0);
    m_Device->SetViewMatrix(Matrix4x4f::identity.GetPtr());
    m_Device->SetProjectionMatrix(Matrix4x4f::identity.GetPtr());
    Matrix4x4f world;
    world.SetTranslate(Vector3f(-0.5f, 0, 0));
    m_Device->SetWorldMatrix(world.GetPtr());
    SetSceneFogMode(0);
    ASSERT_NE(pass.ApplyPass(material), nullptr);
    const std::array<float, 4> color = { 0.2f, 0.6f, 1.0f, 1.0f };
    m_Device->ImmediateBegin(kPrimitiveQuads);
    const float corners[4][2] = { { -0.5f, -1 }, { -0.5f, 1 }, { 1.5f, 1 }, { 1.5f, -1 } };
    for (const auto& corner : corners)
    {
        // Immediate mode has no position stream of its own for generated coordinates: the positions
        // go in as the texture coordinates, as the vertex buffers put them.
        m_Device->ImmediateColor(color[0], color[1], color[2], color[3]);
        m_Device->ImmediateTexCoordAll(corner[0], corner[1], 0);
        m_Device->ImmediateVertex(corner[0], corner[1], 0);
    }
    m_Device->ImmediateEnd();
    for (const int x : { 3, 12 })
        EXPECT_TRUE(PixelIs(x, 12, { 1, 0, 0, 1 })) << "clipped at column " << x;
    for (const int x : { 17, 36 })
        EXPECT_TRUE(PixelIs(x, 12, color)) << "open at column " << x;
    material->Release();
}

namespace
{
    // The vertex-lit pass of "VertexLit" lights as OpenGL ES 1.1's own pipeline does: the scene is
    // drawn there first (one EGL display serves both contexts), then through the runtime shader.
    class VertexLitOracle : public RuntimeShaderFixture
    {
    protected:
        void SetUp() override
        {
            OracleScene& scene = m_Scene;
            scene.width = kWidth;
            scene.height = kHeight;
            Matrix4x4f projection;
            projection.SetOrtho(-1, 1, -1, 1, 0.1f, 100.0f);
            std::copy_n(projection.GetPtr(), 16, scene.projection);
            const float toLight[4] = { -0.3f, 0.4f, 0.866f, 0 };
            const float length = std::sqrt(0.09f + 0.16f + 0.866f * 0.866f);
            for (int i = 0; i < 4; ++i)
                scene.light[i] = toLight[i] / length;
            scene.quadraticAttenuation = 0;
            const float lightColor[4] = { 0.9f, 0.8f, 0.6f, 1 }, ambient[4] = { 0.2f, 0.2f, 0.25f, 1 };
            std::copy_n(lightColor, 4, scene.lightColor);
            std::copy_n(ambient, 4, scene.sceneAmbient);
            std::copy_n(kColor, 4, scene.matAmbient);
            std::copy_n(kColor, 4, scene.matDiffuse);
            std::copy_n(kSpecular, 4, scene.matSpecular);
            std::copy_n(kEmission, 4, scene.matEmission);
            scene.shininess = kShininess * 128;
            // Fog that starts far behind the quad changes nothing.
            const float fogColor[4] = { 0, 0, 0, 1 };
            std::copy_n(fogColor, 4, scene.fogColor);
            scene.fogMode = 1;
            scene.fogStart = 1000;
            scene.fogEnd = 2000;
            scene.fogDensity = 0;
            const uint8_t texels[16] = { 255, 255, 255, 255, 200, 100, 50, 255, 60, 180, 240, 255, 128, 128, 128, 255 };
            std::copy_n(texels, 16, scene.texels);
            const float corners[4][2] = { { -1, -1 }, { 1, -1 }, { 1, 1 }, { -1, 1 } };
            for (int i = 0; i < 4; ++i)
            {
                scene.positions[i][0] = corners[i][0];
                scene.positions[i][1] = corners[i][1];
                scene.positions[i][2] = -10;
                const float n[3] = { 0.35f * corners[i][0], 0.3f * corners[i][1], 1 };
                const float nl = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
                for (int k = 0; k < 3; ++k)
                    scene.normals[i][k] = n[k] / nl;
                scene.uvs[i][0] = (corners[i][0] + 1) / 2;
                scene.uvs[i][1] = (corners[i][1] + 1) / 2;
            }
            std::string error;
            m_Expected = DrawWithGLES11(scene, error);
            ASSERT_FALSE(m_Expected.empty()) << error;
            RuntimeShaderFixture::SetUp();
        }

        static constexpr float kColor[4] = { 0.8f, 0.6f, 0.9f, 1 };
        static constexpr float kSpecular[4] = { 0.3f, 0.3f, 0.2f, 1 };
        static constexpr float kEmission[4] = { 0.05f, 0, 0.1f, 1 };
        static constexpr float kShininess = 0.25f;
        OracleScene m_Scene;
        std::vector<uint8_t> m_Expected;
    };
}

TEST_F(VertexLitOracle, TheFixedFunctionPassMatchesTheGLES11Pipeline)
{
    ShaderErrors errors;
    std::unique_ptr<IntShader> shader(Parse(ReadBuiltinShader("Normal-VertexLit.shader"), errors));
    ASSERT_NE(shader, nullptr) << Messages(errors);
    const int vertexLit = shader->GetActiveSubShaderIndex(kPathVertexLit);
    ASSERT_EQ(vertexLit, 1);
    EXPECT_EQ(shader->GetActiveSubShaderIndex(kPathForward), 0) << "the program serves forward rendering";
    Pass& pass = shader->GetSubShader(vertexLit).GetPass(0);
    ASSERT_EQ(pass.state.GetProgram(1), nullptr);

    const TextureID texture = MakeTexture(2, 2, m_Scene.texels);
    m_Device->SetTextureParams(texture, kTexDim2D, kTexFilterNearest, kTexWrapClamp, 1, false);
    PropertySheet* material = shader->CreatePropertySheet();
    TexEnvTexture binding;
    binding.textureID = texture;
    material->SetTexture(Name("_MainTex"), &binding);
    material->SetVector(Name("_Color"), { kColor[0], kColor[1], kColor[2], kColor[3] });
    material->SetVector(Name("_SpecColor"), { kSpecular[0], kSpecular[1], kSpecular[2], kSpecular[3] });
    material->SetVector(Name("_Emission"), { kEmission[0], kEmission[1], kEmission[2], kEmission[3] });
    material->SetFloat(Name("_Shininess"), kShininess);

    ClearTo(0, 0, 0);
    m_Device->SetViewMatrix(Matrix4x4f::identity.GetPtr());
    m_Device->SetProjectionMatrix(m_Scene.projection);
    GfxVertexLight light;
    light.type = kLightDirectional;
    // A directional light is given by the direction it travels.
    for (int i = 0; i < 3; ++i)
        light.position[i] = -m_Scene.light[i];
    std::copy_n(m_Scene.lightColor, 4, light.color);
    m_Device->SetLight(0, light);
    m_Device->DisableLights(1);
    m_Device->SetAmbient(m_Scene.sceneAmbient);
    SetSceneFogMode(0);
    ASSERT_NE(pass.ApplyPass(material), nullptr);
    // The 1.1 scene winds its quad the other way round; culling is not what is compared.
    GfxRasterState noCulling;
    noCulling.cullMode = kCullOff;
    m_Device->SetRasterState(m_Device->CreateRasterState(noCulling));
    DrawOracleQuad(*m_Device, m_Scene);

    std::vector<uint8_t> drawn(m_Expected.size());
    ASSERT_TRUE(m_Device->CaptureScreenshot(0, 0, kWidth, kHeight, drawn.data()));
    const OracleDifference difference = CompareWithOracle(drawn, m_Expected);
    EXPECT_LE(difference.worst, 2) << "largest difference of a channel from the 1.1 pipeline's pixels";
    EXPECT_GT(difference.lit, kWidth * kHeight) << "the oracle drew the quad";
    material->Release();
}
