/*
 * Runs the shader warmup on a headless GLES 2 device and checks that it draws once for each
 * variant of each pass, then puts the shader keywords and the projection matrix back. The fixture
 * installs the device and a shader name lookup as globals; its helper captures the line the warmup
 * prints and parses the counts from it, while the draws come from the device's own frame counters.
 * The counts may include shaders loaded elsewhere, so the test warms up once before it makes its
 * own shaders and once after, and compares only the differences.
 */
#include "Runtime/Camera/ShaderWarmup.h"
#include "External/zudizider/Library/Runtime/IntShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/TestSupport/GLES20Device/HeadlessGLES20Device.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace
{
    // A flat colour the device builds.
    const char* const kFlatProgram = "\"!!GLES\n"
                                     "#ifdef VERTEX\n"
                                     "attribute highp vec4 _glesVertex;\n"
                                     "uniform highp mat4 glstate_matrix_mvp;\n"
                                     "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
                                     "#endif\n"
                                     "#ifdef FRAGMENT\n"
                                     "void main() { gl_FragColor = vec4(1.0); }\n"
                                     "#endif\"";

    Shader* s_Library = nullptr;

    Shader* FindLibrary(const std::string& name) { return name == "Warm/Library" ? s_Library : nullptr; }

    struct WarmupReport
    {
        // The -1 marks a count that was not parsed, so a changed message cannot pass for a warmup
        // of zero shaders.
        int shaders = -1, combinations = -1, draws = 0;
    };

    class ShaderWarmupTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            std::string error;
            ASSERT_TRUE(m_Device.Start(8, 8, error)) << error;
            SetGfxDevice(m_Device.GetDevice());
            Shader::SetNameLookup(&FindLibrary);
        }

        void TearDown() override
        {
            // Ids are kept instead of pointers, so a shader that is already gone is skipped by the
            // lookup. The shaders go while the device is still installed.
            for (int id : m_Shaders)
                if (Object* object = FindLoadedObjectByInstanceID(id))
                    Object::DestroyAndUnregister(object);
            Shader::SetNameLookup(nullptr);
            Shader::CleanupShaders();
            SetGfxDevice(nullptr);
            m_Device.Stop();
        }

        Shader* ShaderFromText(const std::string& text)
        {
            Shader* shader = ProduceTyped<Shader>();
            shader->Reset();
            shader->SetScript(text);
            m_Shaders.push_back(shader->GetInstanceID());
            return shader;
        }

        WarmupReport Warmup()
        {
            // The draw counter runs on between warmups, so the draws of this one are a difference.
            const int drawsBefore = m_Device.GetDevice()->GetFrameStats().counters.drawCalls;
            testing::internal::CaptureStdout();
            WarmupAllShaders();
            const std::string printed = testing::internal::GetCapturedStdout();
            WarmupReport report;
            float seconds = -1;
            // sscanf returns the number of values it converted: less than 3 means that the text
            // before one of them differs from the format.
            EXPECT_EQ(std::sscanf(printed.c_str(), "Shader warmup: %d shaders %d combinations %fs", &report.shaders,
                                  &report.combinations, &seconds),
                      3)
                << printed;
            EXPECT_GE(seconds, 0.0F);
            report.draws = m_Device.GetDevice()->GetFrameStats().counters.drawCalls - drawsBefore;
            return report;
        }

        HeadlessGLES20Device m_Device;
        std::vector<int> m_Shaders;
    };
}

// The library's first pass runs one program of three keyword variants, its second none; the user's
// own pass has no program, and the two passes it borrows from the library were drawn with it already.
TEST_F(ShaderWarmupTest, EachVariantOfEachPassIsDrawnOnceAndTheKeywordsAndMatricesComeBack)
{
    const WarmupReport before = Warmup();
    // The library has to be parsed and stored in s_Library first, because the user's UsePass lines
    // name it and FindLibrary returns null until then.
    s_Library =
        ShaderFromText(std::string("Shader \"Warm/Library\" { SubShader { Pass { Name \"LIT\" Program \"vp\" {\n") +
                       "SubProgram \"gles \" { Keywords { \"WARM_A\" } " + kFlatProgram + " }\n" +
                       "SubProgram \"gles \" { Keywords { \"WARM_B\" } " + kFlatProgram + " }\n" +
                       "SubProgram \"gles \" { Keywords { } " + kFlatProgram + " }\n} }\n" +
                       "Pass { Name \"FLAT\" Color (0, 1, 0, 1) } } }");
    ShaderFromText("Shader \"Warm/User\" { SubShader { Pass { Color (1, 0, 0, 1) } UsePass \"Warm/Library/LIT\" "
                   "UsePass \"Warm/Library/FLAT\" } }");
    // If the parser merged or dropped a variant, the totals below would be wrong for a reason
    // outside the warmup, so the test stops here.
    ASSERT_EQ(s_Library->GetRuntimeShader().GetSubShader(0).GetPass(0).state.GetProgram(1)->GetSubProgramCount(), 3);

    g_ShaderKeywords.Reset();
    // One of the variants' own keywords is on beforehand, so a warmup that left the set empty or
    // on its last variant would show.
    g_ShaderKeywords.Enable(GetShaderKeywordIndex("WARM_B"));
    const ShaderKeywordSet keywords = g_ShaderKeywords;
    Matrix4x4f projection;
    projection.SetOrtho(-3, 5, -2, 7, 0.5F, 20);
    m_Device.GetDevice()->SetProjectionMatrix(projection.GetPtr());

    const WarmupReport after = Warmup();
    EXPECT_EQ(after.shaders - before.shaders, 2);
    // Three variants of LIT, one draw for FLAT and one for the user's own pass make 5; counting
    // the borrowed passes again would give 9.
    EXPECT_EQ(after.combinations - before.combinations, 5);
    EXPECT_EQ(after.draws - before.draws, 5) << "one draw a combination";
    EXPECT_EQ(g_ShaderKeywords.bits[0], keywords.bits[0]);
    EXPECT_EQ(g_ShaderKeywords.bits[1], keywords.bits[1]);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m_Device.GetDevice()->GetProjectionMatrix()[i], projection.GetPtr()[i]) << i;
    g_ShaderKeywords.Reset();
}
