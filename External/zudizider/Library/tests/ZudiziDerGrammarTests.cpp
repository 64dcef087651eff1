/*
 * Parses whole shader texts and compares the resulting records and messages with what is expected.
 * Tests that look at single fields call ParseShaderText and walk from the shader through
 * subshaders and passes to the programs; the table-driven ones use ParseToText, which returns
 * records and messages as one text. Parsing also fills global tables of tags, property names and
 * keywords, so what one parse registers is still there for the next until the tables are emptied.
 */
#include "External/zudizider/Library/FastPropertyName.h"
#include "External/zudizider/Library/ParseShaderText.h"
#include "External/zudizider/Library/ShaderTags.h"
#include "External/zudizider/Library/tests/ParseText.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include <gtest/gtest.h>
#include <fstream>
#include <sstream>
#include <string>

using namespace ZudiziDer;

namespace
{
    // Empties the three global tables before each test. Tests here rely on exact numbers, such as
    // 19 for the first new keyword, which would shift if an earlier test had left names behind.
    class ZudiziDerGrammar : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            CleanupShaderTags();
            CleanupFastPropertyNames();
            CleanupShaderKeywords();
        }
    };

    // The built-in default shader, verbatim.
    const char kDefaultShader[] =
        "Shader \"Default\" {\tSubShader { Tags { \"ForceSupported\" = \"True\" } Pass{ Cull Off "
        "SetTexture[_Dummy] { constantColor (1,0,1,1) combine constant }}}\t \n}";

    TEST_F(ZudiziDerGrammar, DefaultShader)
    {
        ShaderErrors errors;
        // The literal's closing NUL is not part of the text, hence the minus one.
        std::unique_ptr<ParserShader> shader = ParseShaderText(kDefaultShader, sizeof(kDefaultShader) - 1, 8, errors);
        ASSERT_NE(nullptr, shader);
        EXPECT_TRUE(errors.empty());
        EXPECT_EQ("Default", shader->name);
        EXPECT_EQ("Default", GetCurrentShaderName());
        EXPECT_TRUE(shader->properties.empty());
        EXPECT_TRUE(shader->fallbackName.empty());
        EXPECT_FALSE(shader->fallbackOff);
        ASSERT_EQ(1u, shader->subShaders.size());
        const ParserSubShader& sub = *shader->subShaders[0];
        // Tag names and tag values are numbered by the same table, so both halves of the pair come
        // from GetShaderTagID.
        ParserTagMap expectedTags = { { GetShaderTagID("ForceSupported"), GetShaderTagID("True") } };
        EXPECT_EQ(expectedTags, sub.tags);
        EXPECT_EQ(0, sub.lod);
        ASSERT_EQ(1u, sub.passes.size());
        // The cast below is valid only for a normal pass; a subshader's list can also hold other
        // kinds, such as a grab pass. The assertion leaves the test before a wrong cast could
        // happen.
        ASSERT_EQ(kParserPassNormal, sub.passes[0]->type);
        const ParserPass& pass = static_cast<const ParserPass&>(*sub.passes[0]);
        EXPECT_EQ(0, pass.state.cull);
        // The pass itself names no tags; these come down from the subshader.
        EXPECT_EQ(expectedTags, pass.state.tags);
        // The text sets no ZTest, so this is the default. The scanner gives the same number, 4,
        // for LEqual.
        EXPECT_EQ(4, pass.state.zTest);
        ASSERT_EQ(1u, pass.textureStages.size());
        const ParserTextureStage& stage = pass.textureStages[0];
        EXPECT_EQ(GetPropertyNameIndex("_Dummy"), stage.textureProperty);
        EXPECT_TRUE(stage.hasConstantColor);
        const float rgba[4] = { 1, 0, 1, 1 };
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(rgba[i], stage.constantColor.channel[i].value);
            // A property of -1 marks a literal number. A reference such as [_Cutoff] would put a
            // property index here instead.
            EXPECT_EQ(-1, stage.constantColor.channel[i].property);
        }
        EXPECT_EQ(-1, stage.constantColor.wholeProperty);
        EXPECT_EQ(0x01020000u, stage.colorCombiner);
        // One expression without a comma serves for both color and alpha, so the two codes are
        // equal. A second expression after a comma sets alpha on its own, as the case with
        // "texture * primary Double, texture * primary" in the table below shows.
        EXPECT_EQ(0x01020000u, stage.alphaCombiner);
        EXPECT_EQ(-1, stage.matrixProperty);
        for (const auto& program : pass.programs)
            EXPECT_EQ(nullptr, program);
    }

    TEST_F(ZudiziDerGrammar, DefaultStateBindsTheFogProperties)
    {
        ParserShaderState state = MakeDefaultParserState();
        EXPECT_EQ(GetPropertyNameIndex("ziruz_FogColor"), state.fogColor.wholeProperty);
        EXPECT_EQ(GetPropertyNameIndex("ziruz_FogStart"), state.fogStart.property);
        EXPECT_EQ(GetPropertyNameIndex("ziruz_FogEnd"), state.fogEnd.property);
        EXPECT_EQ(GetPropertyNameIndex("ziruz_FogDensity"), state.fogDensity.property);
        // Pins the number itself. The comparisons above look the name up on both sides and would
        // still pass if the index changed.
        EXPECT_EQ(0x40000000 | 60, state.fogColor.wholeProperty);
        // These defaults use the scanner's own numbers: One is blend factor 1, and 15 is what
        // "rgba" gives for a color mask.
        EXPECT_EQ(1, state.srcBlend);
        EXPECT_EQ(15, state.colorMask);
        EXPECT_EQ(1.0f, state.color.channel[3].value);
    }

    // One text with the dump expected for it and the renderer number it is parsed for.
    struct ParseCase
    {
        const char* text;
        const char* expected;
        int renderer;
    };

    // The part before "--" lists the records, or says "rejected" when no shader results; the
    // messages follow it. A syntax error rejects the text, while errors such as a second "vp"
    // program or an invalid binding are reported and the shader is kept. Passes inherit the state
    // set before them: after "Lighting On" in the subshader the first pass prints "lighting 1",
    // and the second, which turns it off, prints no state at all. For tags the outer value wins,
    // so Queue stays Transparent although the pass asks for Geometry.
    const ParseCase kParseCases[] = {
        { "Shader \"X\" { }", "shader \"X\"\n--\n", 8 },
        { "Shader \"X\" { Properties { } }", "shader \"X\"\n--\n", 8 },
        { "Shader \"X\" { SubShader { } }", "rejected\n--\n1: error: Parse error: syntax error\n", 8 },
        { "Shader \"X\" {\nSubShader { Pass { } Lighting On }\n}",
          "rejected\n--\n2: error: Parse error: syntax error\n", 8 },
        { "Shader \"X\" { SubShader { Pass { SetTexture [_A] Lighting On } } }",
          "rejected\n--\n1: error: Parse error: syntax error\n", 8 },
        { "Shader \"X\" { Properties { _R (\"r\", Range(0,1)) = 0.5 _F (\"f\", Float) = (1,2,3) } }",
          "shader \"X\"\n"
          "  property _R \"r\" range 0.5 0 1 0\n"
          "  property _F \"f\" vector 1 2 3 1\n--\n",
          8 },
        { "Shader \"X\" { SubShader { Tags { \"Queue\" = \"Transparent\" } Pass { Tags { \"Queue\" = \"Geometry\" } } "
          "} }",
          "shader \"X\"\n"
          "  subshader lod 0 tags { Queue=Transparent }\n"
          "    pass\n"
          "      tags { Queue=Transparent }\n--\n",
          8 },
        { "Shader \"X\" { SubShader { Lighting On Pass { } Pass { Lighting Off } } }",
          "shader \"X\"\n"
          "  subshader lod 0 tags { }\n"
          "    pass\n"
          "      lighting 1\n"
          "    pass\n--\n",
          8 },
        { "Shader \"X\" { SubShader { Pass { Name \"base\" } GrabPass { \"_Grab\" } } }",
          "shader \"X\"\n"
          "  subshader lod 0 tags { }\n"
          "    pass\n"
          "      name BASE\n"
          "    grabpass name \"\" texture \"_Grab\" tags { }\n--\n",
          8 },
        { "Shader \"X\" { SubShader { Pass { Blend SrcAlpha OneMinusSrcAlpha } Pass { Blend One One Blend Off } } }",
          "shader \"X\"\n"
          "  subshader lod 0 tags { }\n"
          "    pass\n"
          "      blend 5 10, 5 10\n"
          "    pass\n--\n",
          8 },
        { "Shader \"X\" { SubShader { Pass { SetTexture [_T] { combine texture * primary Double, texture * primary } "
          "SetTexture [_U] { combine previous lerp(texture) constant } } } }",
          "shader \"X\"\n"
          "  subshader lod 0 tags { }\n"
          "    pass\n"
          "      stage [_T] color 0x02010103 alpha 0x01050107\n"
          "      stage [_U] color 0x01008102 alpha 0x01008102\n--\n",
          8 },
        { "Shader \"X\" { SubShader { Pass { AlphaTest Greater [_Cutoff] } } }",
          "shader \"X\"\n"
          "  subshader lod 0 tags { }\n"
          "    pass\n"
          "      alphaTest 5\n"
          "      alphaRef [_Cutoff]\n--\n",
          8 },
        { "Shader \"X\" { SubShader { Pass {\nProgram \"vp\" { }\nProgram \"vp\" { SubProgram { \"b\" } } } } }",
          "shader \"X\"\n"
          "  subshader lod 0 tags { }\n"
          "    pass\n"
          "      program vp (1 subprograms)\n"
          "        subprogram \"b\"\n--\n"
          "3: error: Shader program of type 'vp' already exists\n",
          8 },
        { "Shader \"X\" { SubShader { Pass { Program \"gp\" { } } } }",
          "shader \"X\"\n"
          "  subshader lod 0 tags { }\n"
          "    pass\n--\n"
          "1: error: Shader program had errors\n",
          8 },
        { "Shader \"X\" { SubShader { Pass { BindChannels { Bind \"normal\", color Bind \"Vertex\", vertex } } } }",
          "shader \"X\"\n"
          "  subshader lod 0 tags { }\n"
          "    pass\n"
          "      channels targets 0x2 sources 0x1 0->1\n--\n"
          "0: error: Invalid channel binding (1 to 2)\n",
          8 },
        { "Shader \"X\" { Fallback \"A\" Fallback Off }", "shader \"X\"\n  fallback \"A\"\n  fallback off\n--\n", 8 },
        // A program outside a pass is dropped when the next pass starts.
        { "Shader \"X\" { Category { Program \"vp\" { } SubShader { Program \"fp\" { } Pass { } } } }",
          "shader \"X\"\n"
          "  subshader lod 0 tags { }\n"
          "    pass\n--\n",
          8 },
    };

    TEST_F(ZudiziDerGrammar, RecordsAndMessagesOfSmallShaders)
    {
        // The tables are not emptied in this loop. That does no harm to the comparison, because
        // the dumps show tags and properties by name and not by number.
        for (const ParseCase& c : kParseCases)
            EXPECT_EQ(c.expected, ParseToText(c.text, c.renderer)) << c.text;
    }

    // A subprogram's platform text, the renderer to parse for, and whether the subprogram should
    // remain in the program.
    struct PlatformCase
    {
        const char* platform;
        int renderer;
        bool kept;
    };

    // Pairs platform texts with renderer numbers. Renderer 8 keeps "gles " and drops "glesdesktop
    // ", and renderer 10 does the reverse, so a shared beginning is not enough. A text may name
    // several platforms: renderer 0 drops "d3d9 " but keeps "d3d9 opengl ". Numbers 4, 7 and 42
    // keep subprograms whose text names no known platform.
    TEST_F(ZudiziDerGrammar, SubProgramsOfOtherRenderersAreSkipped)
    {
        const PlatformCase cases[] = {
            { "gles ", 8, true },
            { "gles ", 10, false },
            { "glesdesktop ", 8, false },
            { "glesdesktop ", 10, true },
            { "d3d9 opengl ", 0, true },
            { "d3d9 ", 0, false },
            { "d3d9 ", 1, true },
            { "d3d11 ", 2, true },
            { "ps3 ", 3, true },
            { "anything", 4, true },
            { "", 5, false },
            { "xbox360 ", 6, true },
            { "nothing", 7, true },
            { "flash ", 9, true },
            { "other", 42, true },
        };
        for (const PlatformCase& c : cases)
        {
            std::string text = std::string("Shader \"X\" { SubShader { Pass { Program \"vp\" { SubProgram \"") +
                               c.platform + "\" { Keywords { \"FIRST_NEW\" } \"text\" } } } } }";
            ShaderErrors errors;
            std::unique_ptr<ParserShader> shader = ParseShaderText(text.data(), text.size(), c.renderer, errors);
            ASSERT_NE(nullptr, shader) << c.platform;
            const ParserPass& pass = static_cast<const ParserPass&>(*shader->subShaders[0]->passes[0]);
            // Slot 1 is where a "vp" program ends up. The program exists even when its only
            // subprogram was skipped; just the list inside it is empty.
            ASSERT_NE(nullptr, pass.programs[1]);
            EXPECT_EQ(c.kept ? 1u : 0u, pass.programs[1]->subPrograms.size()) << c.platform << " " << c.renderer;
            // Each round parses the same new keyword, so the table is emptied to give every case
            // the same start.
            CleanupShaderKeywords();
        }
    }

    TEST_F(ZudiziDerGrammar, SkippedSubProgramRegistersNoKeyword)
    {
        std::string text = "Shader \"X\" { SubShader { Pass { Program \"vp\" { SubProgram \"d3d9 \" { Keywords { "
                           "\"SKIPPED\" } } SubProgram { Keywords { \"USED\" } } } } } }";
        ShaderErrors errors;
        ASSERT_NE(nullptr, ParseShaderText(text.data(), text.size(), 8, errors));
        // The order of these two lookups matters, because looking up an unknown keyword registers
        // it. "USED" was registered by the parse as the first new one and got 19; "SKIPPED" is
        // registered only here and gets 20. Had the skipped subprogram registered its keyword, the
        // numbers would be the other way round.
        EXPECT_EQ(19, GetShaderKeywordIndex("USED"));
        EXPECT_EQ(20, GetShaderKeywordIndex("SKIPPED"));
    }

    TEST_F(ZudiziDerGrammar, KeywordsBeyondTheTableSetNoBit)
    {
        // Takes indices 19 to 62 and so leaves exactly one free, 63, for the keywords of the text
        // below.
        for (int i = 19; i < 63; ++i)
            GetShaderKeywordIndex("K" + std::to_string(i));
        std::string text =
            "Shader \"X\" { SubShader { Pass { Program \"vp\" { SubProgram { Keywords { \"SPOT\" \"LAST\" "
            "\"REFUSED\" } } } } } }";
        ShaderErrors errors;
        std::unique_ptr<ParserShader> shader = ParseShaderText(text.data(), text.size(), 8, errors);
        ASSERT_NE(nullptr, shader);
        const ParserPass& pass = static_cast<const ParserPass&>(*shader->subShaders[0]->passes[0]);
        const ParserSubProgram& sub = *pass.programs[1]->subPrograms[0];
        EXPECT_EQ(1u, sub.keywordMask[0]);
        // "LAST" gets index 63, which is bit 63 - 32 = 31 of the second word. "REFUSED" finds the
        // table full and must leave both words untouched; "SPOT" accounts for bit 0 of the first
        // word.
        EXPECT_EQ(0x80000000u, sub.keywordMask[1]);
    }

    TEST_F(ZudiziDerGrammar, DeepNestingExhaustsTheStack)
    {
        std::string text = "Shader \"X\" {";
        // The braces are never closed, but the parser gives up on the depth before it reaches the
        // end of the text, so no syntax error joins the one message.
        for (int i = 0; i < 4000; ++i)
            text += " Category {";
        ShaderErrors errors;
        EXPECT_EQ(nullptr, ParseShaderText(text.data(), text.size(), 8, errors));
        ASSERT_EQ(1u, errors.size());
        EXPECT_EQ("Parse error: memory exhausted", errors.begin()->message);

        // Nesting below the limit parses.
        std::string nested = "Shader \"X\" {";
        // Every level sets a state before the next one opens, so the limit is tested with real
        // content and the innermost pass shows whether state is handed down through all 1000
        // levels.
        for (int i = 0; i < 1000; ++i)
            nested += " Category { Lighting On";
        nested += " SubShader { Pass { } }";
        for (int i = 0; i < 1000; ++i)
            nested += " }";
        nested += " }";
        // The first parse left its message in the collection, which would make the check for no
        // errors fail.
        errors.clear();
        std::unique_ptr<ParserShader> shader = ParseShaderText(nested.data(), nested.size(), 8, errors);
        ASSERT_NE(nullptr, shader);
        EXPECT_TRUE(errors.empty());
        EXPECT_TRUE(static_cast<const ParserPass&>(*shader->subShaders[0]->passes[0]).state.lighting);
    }

    // Such a byte reaches the parser as the end of the text. After the closing brace that is
    // harmless and the rest is not looked at; inside the braces the shader is incomplete, which is
    // a syntax error.
    TEST_F(ZudiziDerGrammar, ByteFrom128AfterTheShaderEndsTheText)
    {
        EXPECT_EQ("shader \"X\"\n--\n", ParseToText("Shader \"X\" { } \xFF garbage"));
        EXPECT_EQ("rejected\n--\n1: error: Parse error: syntax error\n", ParseToText("Shader \"X\" { \xFF }"));
    }

    TEST_F(ZudiziDerGrammar, FatalScannerMessagesEndTheTokens)
    {
        EXPECT_EQ("shader \"X\"\n--\n1: error: Parse error: Block comment not closed (EOF in comment)\n",
                  ParseToText("Shader \"X\" { } /* open"));
        EXPECT_EQ("rejected\n--\n"
                  "1: error: Parse error: #error not terminated\n"
                  "1: error: Parse error: syntax error\n",
                  ParseToText("Shader \"X\" { #error"));
    }

    // Reads in binary mode so that line breaks arrive unchanged, as the scanner tells "\r\n" from
    // "\n". A file that cannot be opened gives an empty string.
    std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // File names without their endings: ".shader" is added to the first and ".expected" to the
    // second. They are separate because one source can have several results, as "programs" does
    // for renderers 8 and 10.
    struct LibraryCase
    {
        const char* shader;
        const char* expected;
        int renderer;
    };

    // Hand-written shaders that together use every construct of the language; beside each, the
    // expected records and messages.
    const LibraryCase kLibrary[] = {
        { "properties", "properties", 8 },   { "states", "states", 8 },
        { "categories", "categories", 8 },   { "stages", "stages", 8 },
        { "programs", "programs", 8 },       { "programs", "programs_renderer10", 10 },
        { "passes", "passes", 8 },           { "directives", "directives", 8 },
        { "errors_kept", "errors_kept", 8 }, { "errors_syntax", "errors_syntax", 8 },
    };

    TEST_F(ZudiziDerGrammar, ShaderLibrary)
    {
        for (const LibraryCase& c : kLibrary)
        {
            // All cases run in one test, so the tables are emptied here by hand to give each file
            // the start a test of its own would have.
            SetUp();
            std::string data = std::string(ZUDIZIDER_TEST_DATA_DIR) + "/";
            std::string source = ReadFile(data + c.shader + ".shader");
            // Tells a missing source file apart from a parse that went wrong. It also ends the
            // whole test, so the cases after it do not run.
            ASSERT_FALSE(source.empty()) << c.shader;
            EXPECT_EQ(ReadFile(data + c.expected + ".expected"), ParseToText(source, c.renderer)) << c.expected;
        }
    }
}
