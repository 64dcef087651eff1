/*
 * Follows a GLES2 program from its text to its uploaded uniforms. Texts are checked for support
 * and cut into sections, fixed-function keys are turned into GLSL, and linked programs have their
 * parameters listed, looked up and filled. Keys pass through the two source generators,
 * CompileShader and MakeFixedFunctionProgram, while written programs enter through
 * CreateGpuProgram. The TEST cases compare strings, keys and lists without the device fixture; the
 * TEST_F cases need it because they compile, link or read values back from GL.
 */
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles20/GpuProgramsGLES20.h"
#include "Runtime/GfxDevice/opengles20/ShaderGeneratorGLES20.h"
#include "Runtime/TestSupport/GLES20Device/GLES20DeviceFixture.h"
#include <algorithm>
#include <map>

namespace
{
    bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

    // The search resumes one character after the start of the last match, so overlapping matches
    // count: "aa" occurs twice in "aaa".
    int Occurrences(const std::string& text, const std::string& part)
    {
        int count = 0;
        for (size_t pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + 1))
            ++count;
        return count;
    }

    // Texture times previous colour at scale 1. The tests put this one word in both the colour and
    // the alpha slot when they want a stage that the generator can write as a single rgba
    // statement.
    const uint32_t kModulate =
        PackCombiner(kCombModulate, kCombSrcTexture, kCombOperandColor, kCombSrcPrevious, kCombOperandColor, 1);

    typedef GLES20DeviceFixture GLES20Programs;
}

TEST(GpuProgramText, ThePrefixDecidesWhetherTheDeviceTakesIt)
{
    struct Case
    {
        int renderer;
        const char* text;
        bool supported;
    };
    // The answer depends on renderer and prefix together: "!!GLES" passes for 8 and 10 but not for
    // 7, and "vs_2_0" fails for 8 but passes for 4. An unknown text such as "xyz" passes too, so a
    // true result does not mean that a program can be made from it; CreateGpuProgram still refuses
    // that text with an error.
    const Case cases[] = {
        { 8, "!!GLES\nvoid main() {}", true },
        { 10, "!!GLES", true },
        { 7, "!!GLES", false },
        { 8, "!!ARBvp1.0 MOV", false },
        { 8, "3.0-!!ARBfp1.0", false },
        { 8, "!!GLSL", false },
        { 8, "vs_2_0", false },
        { 8, "sce_fp_rsx", false },
        { 8, "xyz", true },
        { 8, "3.0-!!ARBvp", true },
        { 4, "vs_2_0", true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsGpuProgramTextSupported(c.renderer, c.text), c.supported) << c.renderer << " " << c.text;
    // This prefix stands apart from the table because its refusal also prints a line. The capture
    // has to start before the call, or the line would go to the test's own output.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(IsGpuProgramTextSupported(8, "!!ATIfs1.0"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "@TODO: found ATIfs1.0 shader; those are not supported anymore\n");
}

TEST(GpuProgramParameters, PreparedListsFindParametersWhateverTheOrderTheyCameIn)
{
    // The parameters go in with names and indices in no sorted order, and the kinds are mixed, so
    // a look-up that relied on insertion order would fail below.
    GpuProgramParameters params;
    params.AddVectorParam(7, 4, "_Color");
    params.AddMatrixParam(3, "_Object2World", 4, 4);
    params.AddMatrixParam(9, "_LightMatrix0", 4, 4);
    params.AddMatrixParam(5, "glstate_matrix_mvp", 4, 4);
    params.AddVectorParam(2, 2, "_Offset");
    params.AddTextureParam(0, "_MainTex", 2);
    // The terms follow the order of the Add calls: 16 for _Color, 64 for _LightMatrix0, 16 for
    // _Offset and 80 for the texture, 176 in all. _Offset has two columns yet takes as much space
    // as a four-column vector.
    EXPECT_EQ(params.GetValuesSize(), 16 + 64 + 16 + 80) << "per-draw matrices take no value space";
    EXPECT_EQ(params.GetValueParams().size(), 3u);
    EXPECT_EQ(params.GetBuiltinMatrixBindings().matrices[kShaderMatMVP].location, 5);
    EXPECT_EQ(params.GetBuiltinMatrixBindings().matrices[kShaderMatWorld].location, 3);
    // A built-in matrix that was not added keeps location -1, which is also what GL returns for a
    // uniform it does not have.
    EXPECT_EQ(params.GetBuiltinMatrixBindings().matrices[kShaderMatProj].location, -1);

    ZudiziDer::FastPropertyName color, offset, light;
    color.Init("_Color");
    offset.Init("_Offset");
    light.Init("_LightMatrix0");
    // Preparation is lazy: adding leaves the lists unprepared and the first Find call prepares
    // them. The flag therefore has to be read before any look-up.
    EXPECT_FALSE(params.IsPrepared());
    ASSERT_NE(params.FindVectorParam(color), nullptr);
    EXPECT_TRUE(params.IsPrepared());
    EXPECT_EQ(params.FindVectorParam(color)->index, 7);
    EXPECT_EQ(params.FindVectorParam(offset)->columns, 2);
    EXPECT_EQ(params.FindVectorParam(light), nullptr) << "matrices are not in the vector index";
    ASSERT_NE(params.FindMatrixParam(light), nullptr);
    EXPECT_EQ(params.FindMatrixParam(light)->index, 9);

    // A parameter added afterwards makes the next look-up prepare again.
    ZudiziDer::FastPropertyName late;
    late.Init("_Late");
    params.AddVectorParam(11, 1, "_Late");
    // Adding clears the prepared mark at once, not at the next look-up. If it stayed set, the
    // search could run over lists that do not yet take _Late into account.
    EXPECT_FALSE(params.IsPrepared());
    ASSERT_NE(params.FindVectorParam(late), nullptr);
    EXPECT_EQ(params.FindVectorParam(late)->index, 11);
}

TEST(GlslText, SectionsAreCutAtTheirMatchingEndif)
{
    struct Case
    {
        const char* text;
        const char* section;
        const char* remainder;
    };
    // The section keeps the line break after its marker, while the one after its #endif is
    // dropped, so "common\n" and "rest" join without a blank line. In the second case the inner
    // #if has to be counted, otherwise its #endif would end the section before "v". A missing or
    // unclosed marker gives an empty section and leaves the text whole.
    const Case cases[] = {
        { "common\n#ifdef VERTEX\nv\n#endif\nrest", "\nv\n", "common\nrest" },
        { "a\n#ifdef VERTEX\n#if X\nx\n#endif\nv\n#endif\nb", "\n#if X\nx\n#endif\nv\n", "a\nb" },
        { "no marker", "", "no marker" },
        { "#ifdef VERTEX\nunclosed", "", "#ifdef VERTEX\nunclosed" },
    };
    for (const Case& c : cases)
    {
        // A fresh string for each case, so a remainder left from the case before cannot satisfy
        // the comparison.
        std::string remainder;
        EXPECT_EQ(ExtractSection(c.text, "VERTEX", remainder), c.section) << c.text;
        EXPECT_EQ(remainder, c.remainder) << c.text;
    }
    // GLSL wants #version ahead of everything but comments and white space, and #extension ahead
    // of ordinary code. Both lines are therefore lifted above the precision statement, with their
    // indentation kept, while the comment and the body follow it.
    EXPECT_EQ(PrefixShaderText("precision mediump float;\n", "// x\n#version 100\n  #extension GL_OES_a : enable\nb"),
              "#version 100\n  #extension GL_OES_a : enable\nprecision mediump float;\n// x\nb");
}

TEST(ShaderGenerator, TextsFollowTheKey)
{
    // The default key asks for no texture, fog, lighting or alpha test, so the texts must not
    // mention the inputs those features would need. An unused input would still cost an attribute
    // or a uniform.
    FixedFunctionStateGLES20 plain;
    const std::string plainVertex = GenerateVertexShaderSource(plain);
    const std::string plainFragment = GenerateFragmentShaderSource(plain);
    EXPECT_FALSE(Contains(plainVertex, "_glesMultiTexCoord"));
    EXPECT_FALSE(Contains(plainVertex, "glstate_matrix_modelview0")) << "no eye position is needed";
    EXPECT_TRUE(Contains(plainVertex, "    v_color = vertexColor;\n"));
    EXPECT_TRUE(Contains(plainFragment, "    gl_FragColor = color;\n"));
    EXPECT_FALSE(Contains(plainFragment, "discard"));
    EXPECT_FALSE(Contains(plainFragment, "_glesAlphaTestReference"));

    struct Case
    {
        const char* what;
        uint32_t color, alpha;
        const char* expected;
        // Number of colour assignments expected in the texture stage: 2 when rgb and alpha are
        // written separately, 1 when they are merged or when alpha needs no statement of its own.
        int statements;
    };
    // As the alpha word, dot3 adds no statement: the case below expects only the rgb line,
    // although the two words differ.
    const uint32_t dot3 =
        PackCombiner(kCombDot3, kCombSrcTexture, kCombOperandColor, kCombSrcPrimaryColor, kCombOperandColor, 1);
    // The constant is read through its alpha. In a merged rgba statement that operand has to be
    // spread to .aaaa, and the scale of 2 must multiply the whole sum, hence the outer brackets in
    // the expected text.
    const uint32_t doubled =
        PackCombiner(kCombAdd, kCombSrcTexture, kCombOperandColor, kCombSrcConstant, kCombOperandAlpha, 2);
    // The sources are packed as texture, previous, primary, but mix() takes the previous colour
    // first. With a primary alpha of 1 the result is the texture, with 0 it is the previous
    // colour; swapping the first two arguments would turn the blend round.
    const uint32_t lerp = PackCombiner3(0, kCombSrcTexture, kCombOperandColor, kCombSrcPrevious, kCombOperandColor,
                                        kCombSrcPrimaryColor, kCombOperandAlpha, 1);
    const Case cases[] = {
        { "equal words", kModulate, kModulate, "        color = (texture).rgba * (prev).rgba;\n", 1 },
        { "split words", kModulate, doubled, "        color.rgb = (texture).rgb * (prev).rgb;\n", 2 },
        { "scale", doubled, doubled, "        color = ((texture).rgba + (_glesTextureEnvColor0).aaaa) * float(2.0);\n",
          1 },
        { "dot3 alpha", kModulate, dot3, "        color.rgb = (texture).rgb * (prev).rgb;\n", 1 },
        { "lerp", lerp, lerp, "        color = mix((prev).rgba, (texture).rgba, (v_color).a);\n", 1 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        FixedFunctionStateGLES20 key;
        key.texUnitCount = 1;
        key.texUnitCombColor[0] = c.color;
        key.texUnitCombAlpha[0] = c.alpha;
        const std::string text = GenerateFragmentShaderSource(key);
        EXPECT_TRUE(Contains(text, c.expected)) << text;
        // The pattern includes eight spaces of indentation, so the final gl_FragColor line,
        // indented by four, is not counted.
        EXPECT_EQ(Occurrences(text, "        color"), c.statements) << text;
    }

    // The shader discards on the opposite of the wanted comparison: "greater" becomes "<=". With a
    // reference of 0.5, an alpha of 0.5 is dropped and 0.6 is kept.
    FixedFunctionStateGLES20 tested;
    tested.alphaTest = kFuncGreater;
    EXPECT_TRUE(Contains(GenerateFragmentShaderSource(tested),
                         "    if (color.a <=_glesAlphaTestReference)\n        discard;\n"));
    // Both modes read the same uniform and differ in the component that scales the distance. A
    // mix-up would still compile, so only the text shows it.
    for (int mode : { 2, 3 })
    {
        FixedFunctionStateGLES20 fogged;
        fogged.fogMode = static_cast<int8_t>(mode);
        EXPECT_TRUE(Contains(GenerateVertexShaderSource(fogged),
                             mode == 2 ? "_glesFogParams.y * fogFragCoord" : "_glesFogParams.x * fogFragCoord"));
    }
}

TEST(ShaderGenerator, KeysThatDifferInOneStageShareTheOtherStagesShader)
{
    // The comparers are orderings, not equality tests. Two keys count as the same when neither
    // sorts before the other, which is why each check asks in both directions.
    FixedFunctionStateGLES20 a, b;
    a.texUnitCount = b.texUnitCount = 1;
    a.texUnitCombColor[0] = a.texUnitCombAlpha[0] = kModulate;
    // This value only has to differ from kModulate; no shader is generated from it here.
    b.texUnitCombColor[0] = b.texUnitCombAlpha[0] = ~0u;
    VertexStateCompareGLES20 vertex;
    FragmentStateCompareGLES20 fragment;
    FullStateCompareGLES20 full;
    EXPECT_FALSE(vertex(a, b) || vertex(b, a)) << "combiners do not change the vertex shader";
    EXPECT_TRUE(fragment(a, b) || fragment(b, a));
    EXPECT_TRUE(full(a, b) || full(b, a));
    // Starting again from a leaves lighting as the single difference, so the results below cannot
    // come from the combiners.
    b = a;
    b.lightingEnabled = true;
    EXPECT_FALSE(fragment(a, b) || fragment(b, a)) << "lighting does not change the fragment shader";
    EXPECT_TRUE(vertex(a, b) || vertex(b, a));
    // Stages beyond the count do not take part.
    b = a;
    // The count is 1, so unit 3 is unused. If its leftover setting took part in the order, equal
    // shaders would be built and stored under several keys.
    b.texUnitGen[3] = kTexGenSphereMap;
    EXPECT_FALSE(full(a, b) || full(b, a));
}

TEST_F(GLES20Programs, EveryKindOfGeneratedProgramCompilesAndLinks)
{
    struct Case
    {
        const char* what;
        // A plain function pointer, so the lambdas below can capture nothing. Each one edits a
        // default key and leaves the fields it does not name at their defaults.
        void (*change)(FixedFunctionStateGLES20&);
    };
    const Case cases[] = {
        { "plain", [](FixedFunctionStateGLES20&) {} },
        { "directional lights",
          [](FixedFunctionStateGLES20& k) {
              k.lightingEnabled = k.onlyDirectionalLights = true;
              k.lightCount = 2;
          } },
        { "spot lights, no specular, colour material",
          [](FixedFunctionStateGLES20& k) {
              k.lightingEnabled = true;
              k.specularEnabled = false;
              k.lightCount = 4;
              k.useVertexColorAsAmbientAndDiffuse = true;
          } },
        { "lighting without lights, emission from colour",
          [](FixedFunctionStateGLES20& k) {
              k.lightingEnabled = true;
              k.useVertexColorAsEmission = true;
          } },
        { "three fogs and a constant colour",
          [](FixedFunctionStateGLES20& k) {
              k.fogMode = 3;
              k.useUniformInsteadOfVertexColor = true;
          } },
        { "tex-gen of every kind",
          [](FixedFunctionStateGLES20& k) {
              k.texUnitCount = 4;
              // The order matters to the loop below: the cube reflection stands at index 3, and i
              // == 3 marks that same unit as a cube texture. Move one and the other has to follow.
              const int gens[4] = { kTexGenSphereMap, kTexGenObject, kTexGenEyeLinear, kTexGenCubeReflect };
              for (int i = 0; i < 4; ++i)
              {
                  k.texUnitGen[i] = gens[i];
                  k.texUnitCube[i] = i == 3;
                  k.texUnitCombColor[i] = k.texUnitCombAlpha[i] = kModulate;
              }
              k.alphaTest = kFuncLEqual;
              k.fogMode = 1;
          } },
    };
    int32_t current = -1;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        FixedFunctionStateGLES20 key;
        c.change(key);
        const GLuint vertex = glCreateShader(GL_VERTEX_SHADER), fragment = glCreateShader(GL_FRAGMENT_SHADER);
        EXPECT_TRUE(CompileShader(vertex, GenerateVertexShaderSource(key)));
        EXPECT_TRUE(CompileShader(fragment, GenerateFragmentShaderSource(key)));
        std::unique_ptr<FixedFunctionProgramGLES20> program(MakeFixedFunctionProgram(vertex, fragment, current));
        EXPECT_NE(program->program, 0u);
        // GL gives -1 for a uniform that is not active, so a location of 0 or more shows that the
        // generated vertex shader really uses the matrix.
        EXPECT_GE(program->params.GetBuiltinMatrixBindings().matrices[kShaderMatMVP].location, 0);
        // The shaders may still be attached to the program here. GL then only marks them and frees
        // them once they are detached, so the order of these deletions and the program's own
        // release does not matter.
        glDeleteShader(vertex);
        glDeleteShader(fragment);
    }
}

TEST_F(GLES20Programs, UniformsAreRegisteredUnderTheirParameterNames)
{
    // One text holds both stages, each in its own section. Every uniform is read in main() because
    // a linker may drop unused ones, and reading _Taps[2] keeps the array at its full three
    // elements. gl_DepthRange is read so that a driver may list it among the active uniforms.
    const char* source = "!!GLES\n#ifdef VERTEX\n"
                         "uniform mat4 _Mat;\n"
                         "uniform mat4 glstate_matrix_mvp;\n"
                         "uniform vec4 _Taps[3];\n"
                         "struct Light { vec4 diffuse; };\n"
                         "uniform Light _glesLightSource[1];\n"
                         "attribute vec4 _glesVertex;\n"
                         "void main() { gl_Position = glstate_matrix_mvp * _glesVertex + _Taps[0] + _Taps[2]"
                         " + _Mat[0] + _glesLightSource[0].diffuse; }\n#endif\n"
                         "#ifdef FRAGMENT\nuniform sampler2D _MainTex;\nuniform samplerCube _Cube;\n"
                         "void main() { gl_FragColor = texture2D(_MainTex, vec2(0.5)) + textureCube(_Cube, "
                         "vec3(1.0)) + vec4(gl_DepthRange.near); }\n#endif\n";
    ShaderErrors errors;
    std::unique_ptr<GpuProgram> program(m_Device->CreateGpuProgram(source, errors));
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->IsSupported());
    GpuProgramParameters& params = static_cast<GlslGpuProgramGLES20&>(*program).GetParams(0);
    std::vector<std::string> names;
    for (const GpuProgramValueParameter& param : params.GetValueParams())
        names.push_back(param.name.GetName());
    // GL does not fix the order in which active uniforms are listed, so the names are sorted
    // before they are compared.
    std::sort(names.begin(), names.end());
    // An array gives one parameter per element, so _Taps[3] becomes _Taps0 to _Taps2, including
    // the middle one that the shader never reads. The light's diffuse member is registered under
    // another name, ziruz_LightColor0.
    const std::vector<std::string> expected = { "_Mat", "_Taps0", "_Taps1", "_Taps2", "ziruz_LightColor0" };
    EXPECT_EQ(names, expected) << "gl_ state and the per-draw matrix take no value parameter";
    EXPECT_GE(params.GetBuiltinMatrixBindings().matrices[kShaderMatMVP].location, 0);
    ASSERT_EQ(params.GetTextureParams().size(), 2u);
    // The two samplers may come in either order, so the sum of their dimensions is compared
    // instead of each entry.
    EXPECT_EQ(params.GetTextureParams()[0].dimension + params.GetTextureParams()[1].dimension, kTexDim2D + kTexDimCUBE);
    EXPECT_TRUE(static_cast<GlslGpuProgramGLES20&>(*program).GetAttributeMask() & (1u << kGLESAttribVertex));
}

TEST_F(GLES20Programs, FloatAndShortVectorUniformsTakeTheirMaterialValues)
{
    // The swizzles widen each uniform to four components, so that all of them can be added to the
    // position and stay active.
    const char* source = "!!GLES\n#ifdef VERTEX\n"
                         "uniform mat4 glstate_matrix_mvp;\n"
                         "uniform float _Amount;\nuniform vec2 _Pair;\nuniform vec3 _Triple;\nuniform vec4 _Quad;\n"
                         "attribute vec4 _glesVertex;\n"
                         "void main() { gl_Position = glstate_matrix_mvp * _glesVertex + vec4(_Amount) + _Pair.xyxy"
                         " + _Triple.xyzx + _Quad; }\n#endif\n"
                         "#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(1.0); }\n#endif\n";
    ShaderErrors errors;
    std::unique_ptr<GpuProgram> program(m_Device->CreateGpuProgram(source, errors));
    ASSERT_NE(program, nullptr);
    auto& glsl = static_cast<GlslGpuProgramGLES20&>(*program);
    const GpuProgramParameters& params = glsl.GetParams(0);
    std::map<std::string, int> columns;
    for (const GpuProgramValueParameter& param : params.GetValueParams())
        columns[param.name.GetName()] = param.columns;
    const std::map<std::string, int> expected = { { "_Amount", 1 }, { "_Pair", 2 }, { "_Triple", 3 }, { "_Quad", 4 } };
    EXPECT_EQ(columns, expected) << "each uniform is uploaded at its own width";

    // A float uniform reads the material's float of its name; a vector of that name comes first.
    auto name = [](const char* text) {
        ZudiziDer::FastPropertyName n;
        n.Init(text);
        return n;
    };
    ZudiziDer::PropertySheet sheet;
    sheet.SetFloat(name("_Amount"), 0.25F);
    // The sheet stores four components, but only the first two fit the vec2.
    sheet.SetVector(name("_Pair"), { 1, 2, 0, 0 });
    const GLuint id = glsl.GetProgram(0);
    // glUniform calls write to the program in use, so it must be bound before UploadValueParams
    // runs.
    glUseProgram(id);
    UploadValueParams(params, m_Device->GetBuiltinParamValues(), &sheet);
    // The start values differ from every expected one, so a read that writes nothing cannot pass.
    GLfloat amount = -1, pair[2] = { -1, -1 };
    glGetUniformfv(id, glGetUniformLocation(id, "_Amount"), &amount);
    glGetUniformfv(id, glGetUniformLocation(id, "_Pair"), pair);
    EXPECT_EQ(amount, 0.25F);
    EXPECT_EQ(pair[0], 1.0F);
    EXPECT_EQ(pair[1], 2.0F);
    // The float 0.25 is still in the sheet. The new vector wins over it, and its x component,
    // 0.75, is what reaches the uniform.
    sheet.SetVector(name("_Amount"), { 0.75F, 0, 0, 0 });
    UploadValueParams(params, m_Device->GetBuiltinParamValues(), &sheet);
    glGetUniformfv(id, glGetUniformLocation(id, "_Amount"), &amount);
    EXPECT_EQ(amount, 0.75F);
    // An upload whose type does not match its uniform raises GL_INVALID_OPERATION and changes
    // nothing; this last check catches one on uniforms that were not read back.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GLES20Programs, TextsOfNoProgramKindReportWhy)
{
    struct Case
    {
        const char* text;
        // Null means that the text is refused without an entry in errors; what the refusal prints,
        // if anything, is in console.
        const char* error;
        const char* console;
    };
    // The message quotes at most ten characters: the sixteen-character text is cut after "9",
    // while "xyz" appears whole. Either way " ..." follows.
    const Case cases[] = {
        { "xyz", "Unrecognized program string: xyz ...", "" },
        { "0123456789abcdef", "Unrecognized program string: 0123456789 ...", "" },
        { "", "Empty program string", "" },
        { "!!error", nullptr, "Shader had programs with errors, disabling subshader\n" },
        { "vs_2_0 dcl", nullptr, "" },
        { "!!ATIfs1.0", nullptr, "@TODO: found ATIfs1.0 shader; those are not supported anymore\n" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        ShaderErrors errors;
        // gtest allows one stdout capture at a time, so each case has to end its own before the
        // next one begins.
        testing::internal::CaptureStdout();
        EXPECT_EQ(m_Device->CreateGpuProgram(c.text, errors), nullptr);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.console);
        // This is an ASSERT because the block below dereferences errors.begin(), which needs an
        // entry to be there.
        ASSERT_EQ(errors.size(), c.error ? 1u : 0u);
        if (c.error)
        {
            EXPECT_EQ(errors.begin()->message, c.error);
            // The fault lies with the text as a whole, so the entry has -1 instead of a line
            // number.
            EXPECT_EQ(errors.begin()->line, -1);
            EXPECT_FALSE(errors.begin()->warning);
        }
    }
}
