/*
 * Checks the tokens, lines and messages the scanner produces for short texts. The scanner switches
 * between vocabularies as it reads, so the same word can be a keyword, a value or a plain
 * identifier depending on the words before it; the tables cover the ways into and out of each.
 * Most tests compare the text made by ScanToText. The later ones start the scanner themselves, to
 * read its current vocabulary or to see it refuse to start.
 */
#include "External/zudizider/Library/ZudiziDerScanner.h"
#include "External/zudizider/Library/tests/TokenText.h"
#include "ZudiziDerGrammar.hpp"
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>

namespace
{
    // A text and the words ScanToText should make of it, without line numbers. Some rows depend on
    // how a value is built: color mask letters are combined as bits, so "RGB" is 14 and "A0" is 1,
    // while "ARRG" is 13 because the second R adds nothing. Others depend on match length: in
    // "ColorMask 0" the channel and number rules match equally much and the channel rule wins, but
    // "0.5" is longer as a number.
    struct ScanCase
    {
        const char* text;
        // Ends with "EOF", or with "END:" and a negative code when a byte from 128 stops the scan.
        // Words that switch the vocabulary affect what follows them: "ZTest On Less Pass" gives
        // IDENT:On, since On is no keyword after ZTest and does not leave the comparison words,
        // whereas Off is one and does.
        const char* tokens;
    };

    // Longest match, first rule on a tie, and every vocabulary with the words that enter and leave it.
    const ScanCase kScanCases[] = {
        // keywords are case-insensitive; longer words are identifiers
        { "subshader SubShader SUBSHADER", "SubShader SubShader SubShader EOF" },
        { "Pass Passes", "Pass IDENT:Passes EOF" },
        { "Shader \"Name\" { }", "Shader STRING:Name '{' '}' EOF" },
        { "On True Off False", "On On Off Off EOF" },
        { "Front Back", "CULLMODE:1 CULLMODE:2 EOF" },
        { "Zero One DstColor SrcColor OneMinusDstColor SrcAlpha OneMinusSrcColor DstAlpha OneMinusDstAlpha "
          "SrcAlphaSaturate OneMinusSrcAlpha",
          "BLENDFACTOR:0 BLENDFACTOR:1 BLENDFACTOR:2 BLENDFACTOR:3 BLENDFACTOR:4 BLENDFACTOR:5 BLENDFACTOR:6 "
          "BLENDFACTOR:7 BLENDFACTOR:8 BLENDFACTOR:9 BLENDFACTOR:10 EOF" },
        { "ConstantColor ConstantAlpha OneMinusConstantColor OneMinusConstantAlpha",
          "BLENDFACTOR:1 BLENDFACTOR:1 BLENDFACTOR:0 BLENDFACTOR:0 EOF" },
        { "Add Sub RevSub Min Max", "BLENDOPVALUE:0 BLENDOPVALUE:1 BLENDOPVALUE:2 BLENDOPVALUE:3 BLENDOPVALUE:4 EOF" },
        { "Properties Range BindChannels Tags LOD Category Fallback Dependency SeparateSpecular Offset Name ZWrite",
          "Properties Range BindChannels Tags LOD Category Fallback Dependency SeparateSpecular Offset Name ZWrite "
          "EOF" },
        { "AlphaToMask Cull Material Ambient Diffuse Specular Emission Shininess Blend BlendOp Color Lighting",
          "AlphaToMask Cull Material Ambient Diffuse Specular Emission Shininess Blend BlendOp Color Lighting EOF" },
        { "GrabPass UsePass Program SubProgram Float Vector Matrix Keywords ConstBuffer BindCB",
          "GrabPass UsePass Program SubProgram Float Vector Matrix Keywords ConstBuffer BindCB EOF" },
        // texture-block words are identifiers outside texture blocks
        { "Combine Previous Quad", "IDENT:Combine IDENT:Previous IDENT:Quad EOF" },

        // comparison words
        { "ztest lequal", "ZTest CMPFUNC:4 EOF" },
        { "ZTEST LEQUAL", "ZTest CMPFUNC:4 EOF" },
        { "ZTest Never ZTest Less ZTest Equal ZTest Greater ZTest NotEqual ZTest GEqual ZTest Always",
          "ZTest CMPFUNC:1 ZTest CMPFUNC:2 ZTest CMPFUNC:3 ZTest CMPFUNC:5 ZTest CMPFUNC:6 ZTest CMPFUNC:7 "
          "ZTest CMPFUNC:8 EOF" },
        { "ZTest True", "ZTest CMPFUNC:4 EOF" },
        { "ZTest Off Lighting", "ZTest Off Lighting EOF" },
        { "AlphaTest False Lighting", "AlphaTest Off Lighting EOF" },
        { "ZTest On Less Pass", "ZTest IDENT:On CMPFUNC:2 Pass EOF" },
        { "AlphaTest Greater [_Cutoff]", "AlphaTest CMPFUNC:5 PROPREF:_Cutoff EOF" },

        // channel letters; the channel rule wins over the number rule on a tie
        { "ColorMask RGB", "ColorMask COLORMASKVALUE:14 EOF" },
        { "ColorMask 0", "ColorMask COLORMASKVALUE:0 EOF" },
        { "ColorMask ARRG", "ColorMask COLORMASKVALUE:13 EOF" },
        { "ColorMask rgba Pass", "ColorMask COLORMASKVALUE:15 Pass EOF" },
        { "ColorMask A0", "ColorMask COLORMASKVALUE:1 EOF" },
        { "ColorMask Off RGB", "ColorMask IDENT:Off COLORMASKVALUE:14 EOF" },
        { "ColorMask 0.5", "ColorMask NUMBER:0.5 EOF" },

        // numbers
        { "-.5 -0.5 5. 12 .25", "NUMBER:-0.5 NUMBER:-0.5 NUMBER:5 NUMBER:12 NUMBER:0.25 EOF" },
        { "+1", "'+' NUMBER:1 EOF" },
        { "1e5", "NUMBER:1 IDENT:e5 EOF" },
        { "- 1", "'-' NUMBER:1 EOF" },
        { "1.5.5", "NUMBER:1.5 NUMBER:0.5 EOF" },

        // property references and identifiers
        { "[_MainTex]", "PROPREF:_MainTex EOF" },
        { "[ _MainTex ]", "'[' IDENT:_MainTex ']' EOF" },
        { "[1x]", "'[' NUMBER:1 IDENT:x ']' EOF" },
        { "#pragma _a#b", "IDENT:#pragma IDENT:_a#b EOF" },
        { "#LINEX", "IDENT:#LINEX EOF" },

        // texture blocks
        { "SetTexture [_MainTex] { combine previous alpha * texture alpha, one - primary }",
          "SetTexture PROPREF:_MainTex '{' Combine COMBINESOURCE:4 '*' COMBINESOURCE:5 ',' One '-' COMBINESOURCE:3 '}' "
          "EOF" },
        { "SetTexture [_A] { combine previous  alpha }",
          "SetTexture PROPREF:_A '{' Combine COMBINESOURCE:0 IDENT:alpha '}' EOF" },
        { "SetTexture [_A] { combine previous\talpha }",
          "SetTexture PROPREF:_A '{' Combine COMBINESOURCE:0 IDENT:alpha '}' EOF" },
        { "SetTexture [_A] { constantColor (1,0,1,1) combine constant alpha lerp(texture) primary Double }",
          "SetTexture PROPREF:_A '{' ConstantColor '(' NUMBER:1 ',' NUMBER:0 ',' NUMBER:1 ',' NUMBER:1 ')' Combine "
          "COMBINESOURCE:6 Lerp '(' COMBINESOURCE:1 ')' COMBINESOURCE:3 Double '}' EOF" },
        { "SetTexture [_A] { Dot3 Dot3rgba Quad LightmapMode Bind Vertex Matrix Float }",
          "SetTexture PROPREF:_A '{' Dot3 Dot3rgba Quad LightmapMode Bind IDENT:Vertex Matrix Float '}' EOF" },
        { "SetTexture [_A] { Pass } Pass", "SetTexture PROPREF:_A '{' IDENT:Pass '}' Pass EOF" },
        { "SetTexture [_A] { TexGen CubeNormal combine texture }",
          "SetTexture PROPREF:_A '{' TexGen TEXGENMODE:5 Combine COMBINESOURCE:1 '}' EOF" },
        { "2D 3D Cube Rect Any", "TEXDIMENSION:2 TEXDIMENSION:3 TEXDIMENSION:4 TEXDIMENSION:2 TEXDIMENSION:5 EOF" },
        { "2 2D", "NUMBER:2 TEXDIMENSION:2 EOF" },
        // after a dimension only the texture vocabulary applies until the next "}"
        { "_A (\"a\", 2D) = \"white\" _B (\"b\", Color) = (1,1,1,1) }",
          "IDENT:_A '(' STRING:a ',' TEXDIMENSION:2 ')' '=' STRING:white IDENT:_B '(' STRING:b ',' IDENT:Color ')' "
          "'=' '(' NUMBER:1 ',' NUMBER:1 ',' NUMBER:1 ',' NUMBER:1 ')' '}' EOF" },
        { "_A (\"a\", 2D) = \"\" {} _B (\"b\", Color)",
          "IDENT:_A '(' STRING:a ',' TEXDIMENSION:2 ')' '=' STRING: '{' '}' IDENT:_B '(' STRING:b ',' Color ')' EOF" },

        // texgen modes add to the general vocabulary
        { "SetTexture [_A] { TexGen Pass SphereMap Pass }",
          "SetTexture PROPREF:_A '{' TexGen Pass TEXGENMODE:1 IDENT:Pass '}' EOF" },
        { "SetTexture [_A] { TexGen ObjectLinear TexGen EyeLinear TexGen CubeReflect }",
          "SetTexture PROPREF:_A '{' TexGen TEXGENMODE:2 TexGen TEXGENMODE:3 TexGen TEXGENMODE:4 '}' EOF" },

        // fog words
        { "Fog { Color (1,1,1) Mode Exp2 Density 0.5 Range 1, 2 }",
          "Fog '{' Color '(' NUMBER:1 ',' NUMBER:1 ',' NUMBER:1 ')' Mode FOGMODE:3 Density NUMBER:0.5 Range NUMBER:1 "
          "',' NUMBER:2 '}' EOF" },
        { "Fog { Mode Off Mode Linear Mode Exp Mode Global Lighting } Lighting",
          "Fog '{' Mode FOGMODE:0 Mode FOGMODE:1 Mode FOGMODE:2 Mode FOGMODE:-1 IDENT:Lighting '}' Lighting EOF" },

        // colour material: everything else is skipped
        { "ColorMaterial   AmbientAndDiffuse", "ColorMaterial COLORMATERIALMODE:2 EOF" },
        { "ColorMaterial junk { Emission Pass", "ColorMaterial COLORMATERIALMODE:1 Pass EOF" },
        { "ColorMaterial nothing", "ColorMaterial EOF" },

        // bind targets
        { "Bind \"vertex\", Vertex", "Bind STRING:vertex ',' VERTEXCOMPONENT:1 EOF" },
        { "Bind \"color\", Color Color", "Bind STRING:color ',' VERTEXCOMPONENT:2 Color EOF" },
        { "Bind \"x\", color0 Bind \"x\", normal Bind \"x\", texcoord Bind \"x\", TexCoord0 Bind \"x\", texcoord7",
          "Bind STRING:x ',' VERTEXCOMPONENT:2 Bind STRING:x ',' VERTEXCOMPONENT:3 Bind STRING:x ',' "
          "VERTEXCOMPONENT:4 Bind STRING:x ',' VERTEXCOMPONENT:5 Bind STRING:x ',' VERTEXCOMPONENT:12 EOF" },
        { "Bind \"x\", ATTR0 Bind \"x\", attr9 Bind \"x\", ATTR10 Bind \"x\", ATTR15",
          "Bind STRING:x ',' VERTEXCOMPONENT:13 Bind STRING:x ',' VERTEXCOMPONENT:22 Bind STRING:x ',' "
          "VERTEXCOMPONENT:23 Bind STRING:x ',' VERTEXCOMPONENT:28 EOF" },
        { "Bind \"x\", ATTR16", "Bind STRING:x ',' IDENT:ATTR16 EOF" },
        { "Bind Pass Normal", "Bind Pass VERTEXCOMPONENT:3 EOF" },

        // comments and blanks
        { "/* a /* b */ c */ Pass", "Pass EOF" },
        { "Pass // Lighting\nLighting", "Pass Lighting EOF" },
        { "Pass/**/Lighting", "Pass Lighting EOF" },
        { "/*/ still comment */ Pass", "Pass EOF" },
        { "Pass /", "Pass '/' EOF" },
        // characters no rule names come out as themselves; bytes from 128 as negative codes
        { "Pass ; @", "Pass ';' '@' EOF" },
        { "Pass \xC3 Pass", "Pass END:-61" },
        // a quote without its partner is a character
        { "\"open", "'\"' IDENT:open EOF" },
    };

    TEST(ZudiziDerScanner, TokensOfEachVocabulary)
    {
        // The default arguments leave out line numbers and messages, so a row here would not
        // notice an unexpected message. Cases that should report something belong in the line
        // table below.
        for (const ScanCase& c : kScanCases)
            EXPECT_EQ(c.tokens, ScanToText(c.text)) << c.text;
    }

    // The length must be given, since a string made from the literal alone would stop at the NUL.
    // It counts 4 letters, a blank, the NUL, a blank and 4 letters, which is 11. The NUL comes out
    // as token 0, the same as the real end, so the second word is not seen.
    TEST(ZudiziDerScanner, NulByteEndsTheTokens) { EXPECT_EQ("Pass EOF", ScanToText(std::string("Pass \0 Pass", 11))); }

    struct LineCase
    {
        const char* text;
        const char* tokens;
        const char* messages;
    };

    // Line counting, directives and the fatal scanner messages (all "Parse error: ..." errors).
    const LineCase kLineCases[] = {
        { "A\nB\r\nC\n\rD\rE\n\nF", "IDENT:A@1 IDENT:B@2 IDENT:C@3 IDENT:D@4 IDENT:E@5 IDENT:F@7 EOF", "" },
        { "A \"x\ny\nz\" B", "IDENT:A@1 STRING:x\ny\nz@3 IDENT:B@3 EOF", "" },
        { "A /* \n\r\n */ B", "IDENT:A@1 IDENT:B@3 EOF", "" },
        { "A // c\r\nB", "IDENT:A@1 IDENT:B@2 EOF", "" },
        { "#LINE 40\nA\nB", "IDENT:A@40 IDENT:B@41 EOF", "" },
        { "#line 1 2\nA", "IDENT:A@12 EOF", "" },
        { "#LINE\nA", "IDENT:A@0 EOF", "" },
        { "#LINE 7 Pass", "IDENT:ass@7 EOF", "" },
        { "#LINE 12\r\nA", "IDENT:A@13 EOF", "" },
        { "A\n#LINE 99999999999999999999\nB\nC", "IDENT:A@1 IDENT:B@2147483647 IDENT:C@2147483647 EOF", "" },
        { "#LINE 5", "EOF", "1: error: Parse error: EOF in #LINE directive\n" },
        { "A\n#WARNING use a newer version\nB", "IDENT:A@1 IDENT:B@3 EOF", "2: warning: use a newer version\n" },
        { "#error  broken thing \nB", "IDENT:B@2 EOF", "1: error: broken thing \n" },
        { "A #warning\nB", "IDENT:A@1 EOF", "1: error: Parse error: #warning not terminated\n" },
        { "#ERROR   ", "EOF", "1: error: Parse error: #error not terminated\n" },
        { "#warning at the end", "EOF", "1: error: Parse error: #warning not terminated\n" },
        { "A\n/* /* */\n", "IDENT:A@1 EOF", "3: error: Parse error: Block comment not closed (EOF in comment)\n" },
        { "ColorMaterial\n\n\nPass", "ColorMaterial@1 EOF", "" },
        { "ColorMaterial\n\nEmission\nPass", "ColorMaterial@1 COLORMATERIALMODE:1@1 Pass@2 EOF", "" },
        { "ZTest #LINE 3\nLess", "ZTest@1 CMPFUNC:2@3 EOF", "" },
    };

    TEST(ZudiziDerScanner, LinesDirectivesAndComments)
    {
        for (const LineCase& c : kLineCases)
        {
            std::string messages;
            // This call also fills messages, so it has to come before the comparison of the
            // messages below.
            EXPECT_EQ(c.tokens, ScanToText(c.text, true, &messages)) << c.text;
            EXPECT_EQ(c.messages, messages) << c.text;
        }
    }

    // The directive collects its digits up to a fixed limit, and a longer number must neither run
    // past that limit nor wrap around to a wrong line.
    TEST(ZudiziDerScanner, LongLineNumberStopsAtTheDigitLimit)
    {
        // 255 digits are read; the 256th ends the directive and the rest is scanned again.
        std::string digits(255, '1');
        std::string messages;
        // The 1 of "123" is the 256th digit and is taken in as the character that ends the
        // directive, so the number left to scan is 23. The 255 digits before it are far beyond the
        // range of a line number and give the largest one.
        EXPECT_EQ("NUMBER:23@2147483647 EOF", ScanToText("#LINE " + digits + "123", true, &messages));
        EXPECT_EQ("", messages);
    }

    // Starts the scanner directly because ScanToText closes its own before returning, and the
    // vocabulary can be read only while the scanner is open.
    TEST(ZudiziDerScanner, VocabularyFollowsTheWords)
    {
        struct
        {
            const char* text;
            // The vocabulary in force once the whole text has been read. Some words switch and
            // others switch back: "ZTest" alone leaves the comparison words active, and "ZTest
            // Less" returns to the general ones. Inside a texture block the way back from TexGen
            // leads to the texture words, not to the general ones.
            ZudiziDer::ScannerVocabulary after;
        } cases[] = {
            { "ZTest", ZudiziDer::kScanCompare },
            { "ZTest Less", ZudiziDer::kScanGeneral },
            { "ColorMask", ZudiziDer::kScanColorMask },
            { "SetTexture", ZudiziDer::kScanTexture },
            { "SetTexture [_A] { TexGen", ZudiziDer::kScanTexGen },
            { "SetTexture [_A] { TexGen SphereMap", ZudiziDer::kScanTexture },
            { "Fog", ZudiziDer::kScanFog },
            { "Fog { }", ZudiziDer::kScanGeneral },
            { "ColorMaterial", ZudiziDer::kScanColorMaterial },
            { "Bind", ZudiziDer::kScanBindTarget },
            { "Bind \"a\", Normal", ZudiziDer::kScanGeneral },
        };
        for (const auto& c : cases)
        {
            ShaderErrors errors;
            std::string text = c.text;
            yyscan_t scanner = ZudiziDer::ZudiziDerScanText(text.data(), text.size(), &errors);
            ASSERT_NE(nullptr, scanner);
            ZDZSTYPE value;
            int tokens = 0;
            // Tokens of this table carry no text except STRING and PROPREF ones.
            for (int token; (token = ZudiziDer::ZudiziDerLex(&value, scanner)) > 0;)
            {
                // The text of a token belongs to the caller and is freed here. A new row that
                // yields an IDENT token needs that token added to this condition, as it carries
                // text too.
                if (token == TOK_STRING || token == TOK_PROPREF)
                    std::free(value.str);
                ++tokens;
            }
            // Without this, a text that gave no tokens at all could still pass in the rows that
            // expect the general vocabulary, if that is where the scanner starts.
            EXPECT_GT(tokens, 0);
            // Has to be read before ZudiziDerScanEnd, which ends the life of the scanner.
            EXPECT_EQ(c.after, ZudiziDer::ZudiziDerCurrentVocabulary(scanner)) << c.text;
            ZudiziDer::ZudiziDerScanEnd(scanner);
        }
    }

    // A refused text gives a null scanner and one message. The length passed is far larger than
    // the one-letter literal, so the call is only valid as long as the check comes before any
    // access to the text.
    TEST(ZudiziDerScanner, TextBeyondTheBufferSizesIsRefused)
    {
        ShaderErrors errors;
        // The length is checked before the text is read.
        EXPECT_EQ(nullptr, ZudiziDer::ZudiziDerScanText("x", ZudiziDer::kMaxShaderTextLength + 1, &errors));
        ASSERT_EQ(1u, errors.size());
        EXPECT_EQ("Parse error: shader text too long", errors.begin()->message);
    }

    // Stands in for the scanner's allocator: requests of up to 512 bytes succeed and larger ones
    // fail. The limit lets small blocks through, so that the failure hits the buffer for the text.
    void* RefuseLargeBlocks(size_t size) { return size > 512 ? nullptr : std::malloc(size); }

    // Flex by default ends the process when it cannot get memory. Here the failure has to come
    // back to the caller as a null scanner and an ordinary error entry.
    TEST(ZudiziDerScanner, BufferFailureIsAParseErrorNotAnExit)
    {
        ZudiziDer::SetScannerAllocFunction(&RefuseLargeBlocks);
        // The text must stay longer than the 512 bytes the allocator grants, or its buffer would
        // be allocated and the scanner would start.
        std::string text(2048, ' ');
        ShaderErrors errors;
        yyscan_t scanner = ZudiziDer::ZudiziDerScanText(text.data(), text.size(), &errors);
        // The allocator is a global setting, so it is put back before the first check. ASSERT_EQ
        // leaves the test at once when it fails, and later tests would then still run with the
        // refusing allocator.
        ZudiziDer::SetScannerAllocFunction(nullptr);
        EXPECT_EQ(nullptr, scanner);
        ASSERT_EQ(1u, errors.size());
        EXPECT_EQ("Parse error: out of dynamic memory in yy_scan_bytes()", errors.begin()->message);
        // No text has been scanned at this point, so the message carries the first line.
        EXPECT_EQ(1, errors.begin()->line);
        EXPECT_FALSE(errors.begin()->warning);
    }
}
