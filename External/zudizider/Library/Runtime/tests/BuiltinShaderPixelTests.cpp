#include "External/zudizider/Library/Runtime/tests/RuntimeShaderFixture.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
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

    int BuiltinVector(const char* name) { return FindBuiltinShaderParam(kBuiltinVectorParam, name); }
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
    BuiltinShaderParamValues& builtins = m_Device->GetBuiltinParamValues();
    builtins.SetVector(BuiltinVector("glstate_lightmodel_ambient"), ambient);
    builtins.SetVector(BuiltinVector("_LightColor0"), light);
    builtins.SetVector(BuiltinVector("_WorldSpaceLightPos0"), 0, 0, 1, 0);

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
