/*
 * Runs the scanner over a text and writes what it returns as one line of words, so that a test can
 * compare a whole token sequence with a single string. ScanToText owns the message collection and
 * the scanner, and asks for tokens until a code of zero or below arrives. TokenWord turns each
 * token before that into a word and releases the text some tokens carry. The two name tables
 * separate tokens printed with their number from those printed by name alone.
 */
#include "External/zudizider/Library/tests/TokenText.h"
#include "External/zudizider/Library/ZudiziDerScanner.h"
#include "External/zudizider/Library/tests/ParserShaderDump.h"
#include "Runtime/Utilities/Word.h"
#include "ZudiziDerGrammar.hpp"
#include <cstdlib>
#include <map>

using namespace ZudiziDer;

namespace
{
    const std::map<int, const char*>& KeywordNames()
    {
        static const std::map<int, const char*> names = {
            { TOK_Properties, "Properties" },
            { TOK_Range, "Range" },
            { TOK_Bind, "Bind" },
            { TOK_BindChannels, "BindChannels" },
            { TOK_Tags, "Tags" },
            { TOK_LOD, "LOD" },
            { TOK_Shader, "Shader" },
            { TOK_SubShader, "SubShader" },
            { TOK_Category, "Category" },
            { TOK_Fallback, "Fallback" },
            { TOK_Dependency, "Dependency" },
            { TOK_On, "On" },
            { TOK_Off, "Off" },
            { TOK_SeparateSpecular, "SeparateSpecular" },
            { TOK_Offset, "Offset" },
            { TOK_Name, "Name" },
            { TOK_ZWrite, "ZWrite" },
            { TOK_ZTest, "ZTest" },
            { TOK_AlphaTest, "AlphaTest" },
            { TOK_Fog, "Fog" },
            { TOK_ColorMask, "ColorMask" },
            { TOK_AlphaToMask, "AlphaToMask" },
            { TOK_Cull, "Cull" },
            { TOK_Material, "Material" },
            { TOK_Ambient, "Ambient" },
            { TOK_Diffuse, "Diffuse" },
            { TOK_Specular, "Specular" },
            { TOK_Emission, "Emission" },
            { TOK_Shininess, "Shininess" },
            { TOK_Blend, "Blend" },
            { TOK_BlendOp, "BlendOp" },
            { TOK_ColorMaterial, "ColorMaterial" },
            { TOK_Color, "Color" },
            { TOK_Lighting, "Lighting" },
            { TOK_Pass, "Pass" },
            { TOK_GrabPass, "GrabPass" },
            { TOK_UsePass, "UsePass" },
            { TOK_Program, "Program" },
            { TOK_SubProgram, "SubProgram" },
            { TOK_SetTexture, "SetTexture" },
            { TOK_Float, "Float" },
            { TOK_Vector, "Vector" },
            { TOK_Matrix, "Matrix" },
            { TOK_Keywords, "Keywords" },
            { TOK_ConstBuffer, "ConstBuffer" },
            { TOK_BindCB, "BindCB" },
            { TOK_ConstantColor, "ConstantColor" },
            { TOK_Combine, "Combine" },
            { TOK_One, "One" },
            { TOK_Quad, "Quad" },
            { TOK_Double, "Double" },
            { TOK_Lerp, "Lerp" },
            { TOK_Dot3, "Dot3" },
            { TOK_Dot3rgba, "Dot3rgba" },
            { TOK_LightmapMode, "LightmapMode" },
            { TOK_TexGen, "TexGen" },
            { TOK_Mode, "Mode" },
            { TOK_Density, "Density" },
        };
        return names;
    }

    // Tokens whose meaning lies in value.ival, so the number is printed after the name, as in
    // "CMPFUNC:4". A token of this kind listed in KeywordNames instead would lose its number in
    // the output, and tests could not tell its values apart.
    const std::map<int, const char*>& ValueNames()
    {
        static const std::map<int, const char*> names = {
            { TOK_CMPFUNC, "CMPFUNC" },
            { TOK_CULLMODE, "CULLMODE" },
            { TOK_BLENDFACTOR, "BLENDFACTOR" },
            { TOK_BLENDOPVALUE, "BLENDOPVALUE" },
            { TOK_COLORMASKVALUE, "COLORMASKVALUE" },
            { TOK_FOGMODE, "FOGMODE" },
            { TOK_COLORMATERIALMODE, "COLORMATERIALMODE" },
            { TOK_COMBINESOURCE, "COMBINESOURCE" },
            { TOK_TEXDIMENSION, "TEXDIMENSION" },
            { TOK_TEXGENMODE, "TEXGENMODE" },
            { TOK_VERTEXCOMPONENT, "VERTEXCOMPONENT" },
        };
        return names;
    }

    // Takes over value.str for the three tokens that carry text; the caller must not use or free
    // it afterwards. For other tokens that member is not read, as the value then holds a number or
    // nothing of use.
    std::string TokenWord(int token, ZDZSTYPE& value)
    {
        if (token == TOK_IDENT || token == TOK_STRING || token == TOK_PROPREF)
        {
            std::string word = std::string(token == TOK_IDENT    ? "IDENT:"
                                           : token == TOK_STRING ? "STRING:"
                                                                 : "PROPREF:") +
                               value.str;
            std::free(value.str);
            return word;
        }
        if (token == TOK_NUMBER)
            return FormatString("NUMBER:%g", value.num);
        auto valueName = ValueNames().find(token);
        if (valueName != ValueNames().end())
            return FormatString("%s:%d", valueName->second, value.ival);
        auto keyword = KeywordNames().find(token);
        if (keyword != KeywordNames().end())
            return keyword->second;
        // Single characters are their own token codes, so "{" prints as '{' in quotes.
        if (token > 0 && token < 256)
            return FormatString("'%c'", static_cast<char>(token));
        // A token in neither table still prints, as "?" and its code, so a comparison fails
        // visibly instead of passing over it.
        return FormatString("?%d", token);
    }
}

std::string ScanToText(const std::string& text, bool withLines, std::string* messages)
{
    // The scanner is given a pointer to this collection, so it is declared first and outlives the
    // scanner. It is dumped even when no scanner could be made; the returned words are then empty.
    ShaderErrors errors;
    yyscan_t scanner = ZudiziDerScanText(text.data(), text.size(), &errors);
    std::string words;
    if (scanner != nullptr)
    {
        for (;;)
        {
            ZDZSTYPE value;
            int token = ZudiziDerLex(&value, scanner);
            if (!words.empty())
                words += " ";
            // The end gets no "@line", even with withLines set. A negative code stops the loop
            // just like zero, so nothing after such a character is scanned: byte 0xC3 gives
            // "END:-61".
            if (token <= 0)
            {
                words += token == 0 ? "EOF" : FormatString("END:%d", token);
                break;
            }
            words += TokenWord(token, value);
            if (withLines)
                words += FormatString("@%d", ZudiziDerCurrentLine(scanner));
        }
        ZudiziDerScanEnd(scanner);
    }
    if (messages)
        *messages = DumpShaderErrors(errors);
    return words;
}
