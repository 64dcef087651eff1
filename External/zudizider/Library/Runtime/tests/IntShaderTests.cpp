/*
 * Turns small shader texts into IntShader objects and checks the subshaders, passes, states and
 * programs that come out. Most tests go through the fixture's Parse, which converts the text,
 * builds its programs and computes the active subshaders, so anything set afterwards needs an
 * explicit recompute. Helpers below write the texts, and AddShaderText supplies the other shaders
 * that fallbacks and use-passes look up by name. The keyword set and the LOD limit are global: the
 * fixture resets the keywords before a test, while the limit is put back by the test that changes
 * it.
 */
#include "External/zudizider/Library/Runtime/tests/RuntimeShaderFixture.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <algorithm>
#include <climits>

using namespace ZudiziDer;

namespace
{
    // TEST_F uses the fixture class name as the suite name, so this alias names the suite and
    // keeps the fixture's SetUp and TearDown.
    typedef RuntimeShaderFixture IntShaderTest;

    // A program text the device builds: a flat colour.
    const char* const kFlatProgram = "\"!!GLES\n"
                                     "#ifdef VERTEX\n"
                                     "attribute highp vec4 _glesVertex;\n"
                                     "uniform highp mat4 glstate_matrix_mvp;\n"
                                     "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
                                     "#endif\n"
                                     "#ifdef FRAGMENT\n"
                                     "void main() { gl_FragColor = vec4(1.0); }\n"
                                     "#endif\"";

    std::string PassWithLightMode(const std::string& mode)
    {
        return "Pass { Tags { \"LightMode\" = \"" + mode + "\" } }\n";
    }

    // One subshader to write out: a pass for each light mode, in the order given.
    struct SubShaderSpec
    {
        std::vector<std::string> lightModes;
        // Written as the LOD line; a subshader whose value is above the limit in force is passed
        // over.
        int lod;
    };

    // Writes the subshaders in list order, so a position in the list is the index the shader later
    // reports. No Fallback line is written, so the shader can't gain subshaders from elsewhere.
    std::string ShaderText(const std::string& name, const std::vector<SubShaderSpec>& subShaders)
    {
        std::string text = "Shader \"" + name + "\" {\n";
        for (const SubShaderSpec& spec : subShaders)
        {
            text += "SubShader {\nLOD " + std::to_string(spec.lod) + "\n";
            for (const std::string& mode : spec.lightModes)
                text += PassWithLightMode(mode);
            text += "}\n";
        }
        return text + "}\n";
    }

    // Each inner list becomes one SubProgram in the same order, so its position is the index for
    // GetSubProgram. An empty list writes an empty Keywords block, a variant that asks for no
    // keyword. The program text is the same in each, which leaves keywords as the only difference.
    std::string ProgramPass(const std::vector<std::vector<std::string>>& variants)
    {
        std::string text = "Pass { Program \"vp\" {\n";
        for (const auto& keywords : variants)
        {
            text += "SubProgram \"gles \" { Keywords {";
            for (const std::string& keyword : keywords)
                text += " \"" + keyword + "\"";
            text += " } ";
            // The program text brings its own quotation marks, so none are added here.
            text += kFlatProgram;
            text += " }\n";
        }
        return text + "} }\n";
    }

    // Resets first, so that exactly the named keywords are on and nothing remains from the
    // previous case.
    void SetKeywords(const std::vector<std::string>& names)
    {
        g_ShaderKeywords.Reset();
        for (const std::string& name : names)
            g_ShaderKeywords.Enable(GetShaderKeywordIndex(name));
    }
}

TEST(RenderQueueTag, NamesWithOffsetsGiveTheirQueueAndAnythingElseLogsAndGives2000)
{
    struct Case
    {
        const char* value;
        int queue;
        bool logged;
    };
    // An offset is added to the base of the named queue: Transparent is 3000, so "+10" gives 3010.
    // Case is ignored, a space may come before the sign, and reading stops at the first character
    // that isn't a digit, so "+1abc" adds 1. Letters straight after a name make it unknown, as
    // with "transparentx".
    const Case cases[] = {
        { "Transparent+10", 3010, false }, { "Geometry-1", 1999, false },
        { "Overlay", 4000, false },        { "background", 1000, false },
        { "AlphaTest", 2450, false },      { "Geometry+1abc", 2001, false },
        { "Transparent +5", 3005, false }, { "Opaque", 2000, true },
        { "transparentx", 2000, true },    { "", 2000, true },
    };
    for (const Case& c : cases)
    {
        // A capture for each case, so a message from an earlier value can't satisfy this one.
        LogCapture log;
        EXPECT_EQ(ParseRenderQueue(c.value), c.queue) << c.value;
        // Checked both ways: a known queue must also leave the message out.
        EXPECT_EQ(log.Contains(std::string("Undefined Queue: '") + c.value + "'"), c.logged) << c.value;
    }
}

TEST_F(IntShaderTest, EachPathTakesTheFirstSubShaderWithinTheLODUnlessASimplerPathServesEarlier)
{
    struct Case
    {
        const char* what;
        std::vector<SubShaderSpec> subShaders;
        // A shader limit of -1 leaves the global one in force; any other value here replaces it,
        // even when it is higher.
        int globalLOD, shaderLOD;
        // The expected subshader index for each path, -1 where the path has none.
        int active[kPathCount];
    };
    // Vertex passes serve path 0 and ForwardBase path 2. In the second case LOD 300 is above 200,
    // so only the Vertex subshader at index 1 is left. In "vertex, then forward" path 2 could use
    // subshader 1, but path 0 is already served by subshader 0, so path 2 gets -1. When one
    // subshader holds both modes neither comes earlier, and both paths keep it.
    const Case cases[] = {
        { "one Always pass", { { { "Always" }, 0 } }, INT_MAX, -1, { 0, -1, 0, -1 } },
        { "forward above the limit",
          { { { "ForwardBase" }, 300 }, { { "Vertex" }, 100 } },
          200,
          -1,
          { 1, -1, -1, -1 } },
        { "vertex and forward, then forward",
          { { { "Vertex", "ForwardBase" }, 0 }, { { "ForwardBase" }, 0 } },
          INT_MAX,
          -1,
          { 0, -1, 0, -1 } },
        { "vertex, then forward", { { { "Vertex" }, 0 }, { { "ForwardBase" }, 0 } }, INT_MAX, -1, { 0, -1, -1, -1 } },
        { "the shader's own limit",
          { { { "ForwardBase" }, 300 }, { { "ForwardBase" }, 100 } },
          200,
          400,
          { -1, -1, 0, -1 } },
        { "lightmapped and pre-pass", { { { "VertexLMRGBM", "PrePassBase" }, 0 } }, INT_MAX, -1, { -1, 0, -1, 0 } },
    };
    for (const Case& c : cases)
    {
        SetGlobalMaximumShaderLOD(c.globalLOD);
        ShaderErrors errors;
        std::unique_ptr<IntShader> shader(Parse(ShaderText("Paths", c.subShaders), errors));
        ASSERT_NE(shader, nullptr) << c.what << "\n" << Messages(errors);
        shader->SetMaximumLOD(c.shaderLOD);
        // Parse has already computed these with the shader's initial limit, so they must be
        // computed again for the new one to count.
        shader->ComputeActiveSubShaders();
        for (int path = 0; path < kPathCount; ++path)
            EXPECT_EQ(shader->GetActiveSubShaderIndex(path), c.active[path]) << c.what << ", path " << path;
    }
    // The limit outlives the test, so whatever the last row of the table set is undone here.
    SetGlobalMaximumShaderLOD(INT_MAX);
}

// The second subshader asks for Overlay, 4000, so a result of 3010 shows that its tags are not
// consulted. Without tags the queue is 2000 and the flag is off.
TEST_F(IntShaderTest, QueueAndProjectorFlagComeFromTheFirstSubShadersTags)
{
    ShaderErrors errors;
    std::unique_ptr<IntShader> shader(Parse("Shader \"Tagged\" {\n"
                                            "SubShader { Tags { \"Queue\" = \"Transparent+10\" \"IgnoreProjector\" = "
                                            "\"True\" } Pass { } }\n"
                                            "SubShader { Tags { \"Queue\" = \"Overlay\" } Pass { } }\n}",
                                            errors));
    ASSERT_NE(shader, nullptr) << Messages(errors);
    EXPECT_EQ(shader->GetQueue(), 3010);
    EXPECT_TRUE(shader->GetIgnoreProjector());
    std::unique_ptr<IntShader> plain(Parse("Shader \"Plain\" { SubShader { Pass { } } }", errors));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetQueue(), 2000);
    EXPECT_FALSE(plain->GetIgnoreProjector());
}

TEST_F(IntShaderTest, TheVariantWithTheBestKeywordScoreIsChosenAndTheFirstWinsATie)
{
    ShaderErrors errors;
    std::unique_ptr<IntShader> shader(
        Parse("Shader \"Variants\" { SubShader {\n" +
                  ProgramPass({ {}, { "LIGHTMAP_ON" }, { "LIGHTMAP_ON", "SHADOWS_SCREEN" }, { "POINT" }, { "SPOT" } }) +
                  "} }",
              errors));
    ASSERT_NE(shader, nullptr) << Messages(errors);
    // The "vp" program of the pass is found at index 1.
    Program* program = shader->GetSubShader(0).GetPass(0).state.GetProgram(1);
    ASSERT_NE(program, nullptr);
    ASSERT_EQ(program->GetSubProgramCount(), 5);
    EXPECT_TRUE(program->HasShadowVariants());

    struct Case
    {
        std::vector<std::string> keywords;
        int chosen;
    };
    // The scores fit 1 for a variant's keyword that is on and -16 for one that is off. With only
    // SHADOWS_SCREEN on, the first three variants score 0, -16 and 1 - 16 = -15, so the one
    // without keywords wins. An enabled keyword that a variant doesn't name costs it nothing.
    const Case cases[] = {
        { {}, 0 },
        // Scores 0, 1 and -15.
        { { "LIGHTMAP_ON" }, 1 },
        { { "LIGHTMAP_ON", "SHADOWS_SCREEN" }, 2 },
        { { "SHADOWS_SCREEN" }, 0 },
        // POINT and SPOT both score 1: the first of them.
        { { "POINT", "SPOT" }, 3 },
        { { "SPOT" }, 4 },
    };
    for (const Case& c : cases)
    {
        SetKeywords(c.keywords);
        EXPECT_EQ(program->GetMatchingSubProgram(), &program->GetSubProgram(c.chosen)) << c.chosen;
        // Asked again with the keywords unchanged, to cover a remembered answer; the next case
        // then needs that answer to be replaced.
        EXPECT_EQ(program->GetMatchingSubProgram(), &program->GetSubProgram(c.chosen)) << "cached";
    }
}

TEST_F(IntShaderTest, AKeywordBeyondAFullTableMarksNoVariant)
{
    // Each new name takes a slot, and a full table answers with kShaderKeywordCount, which ends
    // the loop.
    for (int i = 0; GetShaderKeywordIndex("FILLER_" + std::to_string(i)) < kShaderKeywordCount; ++i)
        ;
    ASSERT_EQ(GetShaderKeywordIndex("ONE_TOO_MANY"), kShaderKeywordCount);
    ShaderErrors errors;
    std::unique_ptr<IntShader> shader(
        Parse("Shader \"Full\" { SubShader {\n" + ProgramPass({ { "ONE_TOO_MANY" }, {} }) + "} }", errors));
    ASSERT_NE(shader, nullptr) << Messages(errors);
    Program* program = shader->GetSubShader(0).GetPass(0).state.GetProgram(1);
    // This index is one past the last valid one, so enabling it must leave the mask without a
    // single bit set.
    g_ShaderKeywords.Enable(kShaderKeywordCount);
    EXPECT_EQ(GetGlobalKeywordMask(), 0u);
    // The unregistered keyword adds nothing to its variant's score, so the two tie and the first
    // is taken.
    EXPECT_EQ(program->GetMatchingSubProgram(), &program->GetSubProgram(0)) << "both variants score 0";
    // The fillers would otherwise leave no room for the keywords other tests name.
    CleanupShaderKeywords();
}

TEST_F(IntShaderTest, UsePassSharesThePassesOfThatNameFromTheOtherShadersFirstSubShader)
{
    // "Base" is used for passes 0 and 2 with "Add" between them, so one use-pass has to collect
    // passes that aren't adjacent.
    AddShaderText("Lib/Passes", "Shader \"Lib/Passes\" { SubShader {\n"
                                "Pass { Name \"Base\" Color (1, 0, 0, 1) }\n"
                                "Pass { Name \"Add\" }\n"
                                "Pass { Name \"Base\" Color (0, 1, 0, 1) }\n} }");
    AddShaderText("Deep/Lib/Passes", "Shader \"Deep/Lib/Passes\" { SubShader { Pass { Name \"Add\" } } }");
    struct Case
    {
        const char* usePass;
        int passes; // -1: no shader
        const char* error;
    };
    // Pass names are matched in upper case against the use-pass text as written, so "BASE" finds
    // "Base" but "base" doesn't. The last slash splits shader from pass: "Deep/Lib/Passes/ADD"
    // asks for ADD in "Deep/Lib/Passes". With no slash, or nothing before it, there is no shader
    // part to look up.
    const Case cases[] = {
        { "Lib/Passes/BASE", 2, nullptr },
        { "Lib/Passes/ADD", 1, nullptr },
        { "Lib/Passes/base", -1, nullptr },
        { "Missing/BASE", -1, nullptr },
        { "Deep/Lib/Passes/ADD", 1, nullptr },
        { "NoSlash", -1, "UsePass: unable to separate shader/passname part in 'NoSlash'" },
        { "/BASE", -1, "UsePass: unable to separate shader/passname part in '/BASE'" },
    };
    for (const Case& c : cases)
    {
        ShaderErrors errors;
        std::unique_ptr<IntShader> shader(
            Parse(std::string("Shader \"User\" { SubShader { UsePass \"") + c.usePass + "\" } }", errors));
        if (c.passes < 0)
        {
            EXPECT_EQ(shader, nullptr) << c.usePass;
            // A null error searches for "~", which no message is expected to contain, so both
            // sides are false. Those rows settle only that no shader results.
            EXPECT_EQ(Messages(errors).find(c.error ? c.error : "~") != std::string::npos, c.error != nullptr)
                << Messages(errors);
            continue;
        }
        ASSERT_NE(shader, nullptr) << c.usePass << "\n" << Messages(errors);
        EXPECT_EQ(shader->GetSubShader(0).GetPassCount(), c.passes) << c.usePass;
        EXPECT_EQ(shader->referencedShaders.size(), 1u) << "the other shader is kept alive";
    }
    // The two "BASE" passes are the library's own, in order.
    ShaderErrors errors;
    std::unique_ptr<IntShader> shader(Parse("Shader \"User\" { SubShader { UsePass \"Lib/Passes/BASE\" } }", errors));
    int unused;
    // The finder keeps each shader it has parsed, so this is the same object the use-pass drew on
    // and addresses can be compared.
    IntShader* library = FindZudiziDerShader("Lib/Passes", unused);
    ASSERT_NE(library, nullptr);
    // Equal addresses mean the passes are shared, not copied. The fixture deletes the library in
    // TearDown, after the shaders local to this test are gone.
    EXPECT_EQ(&shader->GetSubShader(0).GetPass(0), &library->GetSubShader(0).GetPass(0));
    EXPECT_EQ(&shader->GetSubShader(0).GetPass(1), &library->GetSubShader(0).GetPass(2));
}

TEST_F(IntShaderTest, ShadersThatFallBackToEachOtherEndWithTheNotFoundMessage)
{
    AddShaderText("B", "Shader \"B\" { SubShader { Pass { Color (0, 0, 1, 1) } } Fallback \"A\" }");
    const std::string a = "Shader \"A\" { SubShader { Pass { Color (1, 0, 0, 1) } } Fallback \"B\" }";
    // A is made findable too, so "not found" must come from the guard against the cycle and not
    // from a missing text.
    AddShaderText("A", a);
    // B is converted inside the finder with an error set of its own, so its message can be seen
    // only on the console.
    testing::internal::CaptureStdout();
    ShaderErrors errors;
    std::unique_ptr<IntShader> shader(Parse(a, errors));
    const std::string console = testing::internal::GetCapturedStdout();
    ASSERT_NE(shader, nullptr);
    EXPECT_NE(console.find("Shader 'B': fallback shader 'A' not found\n"), std::string::npos) << console;
    EXPECT_EQ(shader->GetSubShaderCount(), 2) << "its own and B's";
    // The single lookup is A asking for B.
    EXPECT_EQ(m_Lookups, 1) << "A is never asked for while A converts";

    ShaderErrors selfErrors;
    std::unique_ptr<IntShader> self(Parse("Shader \"Self\" { SubShader { Pass { } } Fallback \"Self\" }", selfErrors));
    ASSERT_NE(self, nullptr);
    EXPECT_NE(Messages(selfErrors).find("warning: can't fallback to the same shader name 'Self'"), std::string::npos);
    // Clearing the name leaves no fallback to follow later.
    EXPECT_TRUE(self->fallbackName.empty());
}

TEST_F(IntShaderTest, ASubShaderWithoutAnES2ProgramIsDroppedAndAFallbackCanSupplyOne)
{
    // Its only SubProgram is for d3d9, while Parse converts for the OpenGL ES 2.0 renderer.
    const std::string onlyD3D = "Pass { Program \"vp\" { SubProgram \"d3d9 \" { \"vs_2_0\" } } }";
    ShaderErrors errors;
    EXPECT_EQ(Parse("Shader \"Desktop\" { SubShader { " + onlyD3D + " } }", errors), nullptr);
    EXPECT_NE(Messages(errors).find("warning: No subshaders can run on this graphics card"), std::string::npos);
    EXPECT_EQ(Parse("Shader \"Desktop\" { SubShader { " + onlyD3D + " } Fallback Off }", errors), nullptr);
    // The set still held the previous parse's warning when it was passed in, so an empty text also
    // shows that parsing clears old messages.
    EXPECT_EQ(Messages(errors), "") << "Fallback Off says nothing";

    AddShaderText("Mobile", "Shader \"Mobile\" { SubShader {\n" + ProgramPass({ {} }) + "} }");
    std::unique_ptr<IntShader> shader(
        Parse("Shader \"Desktop\" { SubShader { " + onlyD3D + " } Fallback \"Mobile\" }", errors));
    ASSERT_NE(shader, nullptr) << Messages(errors);
    // Only Mobile's subshader is counted, since Desktop's own was dropped.
    EXPECT_EQ(shader->GetSubShaderCount(), 1);
    EXPECT_NE(shader->GetSubShader(0).GetPass(0).state.GetProgram(1), nullptr);
}

// The driver's compiler runs when the programs are built, not while converting; a subshader whose
// program fails to build goes then, and the next one takes its place.
TEST_F(IntShaderTest, BuildingTheProgramsDropsASubShaderWhoseProgramFailsAndConvertingBuildsNone)
{
    std::string broken = kFlatProgram;
    // Takes out the semicolon that ends the statement in main. The 14 characters include the
    // closing brace, so the attribute declaration, where a line break follows the semicolon, isn't
    // matched.
    broken.replace(broken.find("_glesVertex; }"), 14, "_glesVertex }");
    const std::string text = "Shader \"Broken\" { SubShader { Pass { Program \"vp\" { SubProgram \"gles \" { " +
                             broken + " } } } } SubShader { Pass { } } }";
    std::unique_ptr<ParserShader> parsed;
    ShaderErrors errors;
    testing::internal::CaptureStdout();
    // Called directly because the fixture's Parse would build the programs as well, and the two
    // stages have to be captured apart.
    std::unique_ptr<IntShader> shader(ParseShader(text.c_str(), text.size(), parsed, errors, kGfxRendererOpenGLES20));
    const std::string converting = testing::internal::GetCapturedStdout();
    ASSERT_NE(shader, nullptr) << Messages(errors);
    EXPECT_EQ(converting.find("failed to compile"), std::string::npos) << converting;
    EXPECT_EQ(shader->GetSubShaderCount(), 2) << "nothing known against the program yet";

    testing::internal::CaptureStdout();
    shader->BuildPrograms();
    // The second call must neither compile nor report again.
    shader->BuildPrograms();
    const std::string building = testing::internal::GetCapturedStdout();
    EXPECT_NE(building.find("GLES20: failed to compile vertex shader"), std::string::npos) << building;
    // The first and last match are at the same position, so the message occurs once.
    EXPECT_EQ(building.find("failed to compile"), building.rfind("failed to compile")) << "built once";
    ASSERT_EQ(shader->GetSubShaderCount(), 1);
    EXPECT_EQ(shader->GetSubShader(0).GetPass(0).state.GetProgram(1), nullptr) << "the program-less one stays";
    // Computed after building, because the drop moves the second subshader to index 0.
    shader->ComputeActiveSubShaders();
    EXPECT_EQ(shader->GetActiveSubShaderIndex(kPathForward), 0);
}

TEST_F(IntShaderTest, ASubShaderOfMorePassesThanARenderKeyCountsIsRefused)
{
    // Tries both sides of the boundary: exactly the maximum is accepted and one more is refused.
    for (int passes : { kMaxPassesPerSubShader, kMaxPassesPerSubShader + 1 })
    {
        std::string text = "Shader \"Many\" { SubShader {\n";
        for (int i = 0; i < passes; ++i)
            text += "Pass { }\n";
        // With no fallback to supply a subshader, refusing this one leaves no shader at all.
        text += "} Fallback Off }";
        ShaderErrors errors;
        std::unique_ptr<IntShader> shader(Parse(text, errors));
        EXPECT_EQ(shader != nullptr, passes <= kMaxPassesPerSubShader) << passes << "\n" << Messages(errors);
    }
}

TEST_F(IntShaderTest, StatesTakeTheirValuesPropertiesAndOffsetsFromTheText)
{
    ShaderErrors errors;
    std::unique_ptr<IntShader> shader(Parse("Shader \"States\" { Properties { _Color (\"C\", Color) = (1, 0, 0, 1) }\n"
                                            "SubShader {\n"
                                            "Pass { Offset -1, -1 Color [_Color] AlphaTest Greater [_Cutoff] }\n"
                                            "Pass { Offset 0.5, 1.5 Material { Diffuse [_Color] } AlphaTest Greater "
                                            "[_Cutoff] }\n} }",
                                            errors));
    ASSERT_NE(shader, nullptr) << Messages(errors);
    const SubShader& subShader = shader->GetSubShader(0);
    struct Case
    {
        int depthBias;
        float slope;
    };
    // The first Offset number is the slope and the second the bias, which is cut to an integer:
    // "0.5, 1.5" gives a slope of 0.5 and a bias of 1.
    const Case cases[] = { { -1, -1.0f }, { 1, 0.5f } };
    for (int i = 0; i < 2; ++i)
    {
        const ShaderState& state = subShader.GetPass(i).state;
        EXPECT_EQ(state.rasterDescription.depthBias, cases[i].depthBias) << i;
        EXPECT_EQ(state.rasterDescription.slopeScaledDepthBias, cases[i].slope) << i;
        ASSERT_NE(state.rasterState, nullptr);
        // The device's state object must have been made from this very description.
        EXPECT_EQ(state.rasterState->sourceState, state.rasterDescription);
    }
    FastPropertyName color, cutoff;
    color.Init("_Color");
    cutoff.Init("_Cutoff");
    const std::vector<FastPropertyName>& used = subShader.usedProperties;
    EXPECT_EQ(std::count(used.begin(), used.end(), color), 1) << "once, though both passes read it";
    // _Cutoff isn't declared under Properties, yet reading it in AlphaTest is enough to list it.
    EXPECT_EQ(std::count(used.begin(), used.end(), cutoff), 1);
    EXPECT_EQ(subShader.GetPass(0).state.color.whole, color);
    EXPECT_TRUE(shader->GetDefaultProperties().IsColor(color));
    EXPECT_EQ(shader->GetDefaultProperties().GetVector(color), (Vector4 { 1, 0, 0, 1 }));
}

TEST_F(IntShaderTest, ATextureDeclarationBecomesARecordWithItsDefaultTextureAndCompanions)
{
    ShaderErrors errors;
    std::unique_ptr<IntShader> shader(Parse("Shader \"Tex\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} }\n"
                                            "SubShader { Pass { SetTexture [_MainTex] { combine texture } } } }",
                                            errors));
    ASSERT_NE(shader, nullptr) << Messages(errors);
    FastPropertyName mainTex, st;
    mainTex.Init("_MainTex");
    // The text never declares this name; it comes with the texture.
    st.Init("_MainTex_ST");
    const TexEnv* texEnv = shader->GetDefaultProperties().GetTexEnv(mainTex);
    ASSERT_NE(texEnv, nullptr);
    EXPECT_EQ(texEnv->GetDeclaredDimension(), 2);
    EXPECT_TRUE(texEnv->GetDefaultName().IsBuiltinTexture());
    EXPECT_STREQ(texEnv->GetDefaultName().GetName(), "white");
    EXPECT_TRUE(texEnv->IsIdentity());
    // A scale of 1, 1 and an offset of 0, 0, in agreement with the identity check above.
    EXPECT_EQ(shader->GetDefaultProperties().GetVector(st), (Vector4 { 1, 1, 0, 0 }));
    // A fixed-function pass with a texture stage reads positions and first coordinates.
    EXPECT_EQ(shader->GetSubShader(0).GetChannels(), (1u << 0) | (1u << 3));
}
