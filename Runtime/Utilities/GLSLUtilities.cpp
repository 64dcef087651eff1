#include "Runtime/Utilities/GLSLUtilities.h"
#include "Runtime/Utilities/Word.h"
#include <cctype>
#include <cstring>
#include <string_view>

namespace
{
    const char kVertexFogDeclarations[] = "uniform highp vec4 _ziruz_FogParams;\nvarying lowp float _ziruz_FogVar;\n";
    const char kFragmentFogDeclarations[] = "uniform lowp vec4 _ziruz_FogColor;\nvarying lowp float _ziruz_FogVar;\n";
    const char kLocalColorDeclaration[] = "lowp vec4 _patchFragColor;\n";
    const char kLocalColor[] = "_patchFragColor";

    const char* VertexFogCode(int fogMode)
    {
        switch (fogMode)
        {
        case 1: return "  _ziruz_FogVar = clamp (_ziruz_FogParams.z * gl_Position.z + _ziruz_FogParams.w, 0.0, 1.0);\n";
        case 2:
            return "  float _patchFog = _ziruz_FogParams.y * gl_Position.z;\n"
                   "  _ziruz_FogVar = clamp (exp2(-_patchFog), 0.0, 1.0);\n";
        case 3:
            return "  float _patchFog = _ziruz_FogParams.x * gl_Position.z;\n"
                   "  _patchFog = _patchFog * _patchFog;\n"
                   "  _ziruz_FogVar = clamp (exp2(-_patchFog), 0.0, 1.0);\n";
        default: return "";
        }
    }

    bool IsGLSLSpace(char c) { return c == ' ' || (c >= 9 && c <= 13); }
}

bool SkipToNextStatement(const std::string& text, size_t& pos)
{
    const size_t semicolon = text.find(';', pos);
    if (semicolon == std::string::npos)
        return false;
    pos = semicolon + 1;
    while (pos < text.size() && (text[pos] == '\r' || text[pos] == '\n'))
        ++pos;
    return true;
}

bool PatchGLSLFog(std::string& vertexSource, std::string& fragmentSource, int fogMode)
{
    vertexSource.insert(0, kVertexFogDeclarations);
    fragmentSource.insert(0, kFragmentFogDeclarations);

    size_t afterPosition = vertexSource.find("gl_Position");
    if (afterPosition == std::string::npos || !SkipToNextStatement(vertexSource, afterPosition))
        return false;
    vertexSource.insert(afterPosition, VertexFogCode(fogMode));

    const char* output = fragmentSource.find("gl_FragData[0]") != std::string::npos ? "gl_FragData[0]" : "gl_FragColor";
    const size_t firstWrite = fragmentSource.find(output);
    if (firstWrite == std::string::npos)
        return false;
    ReplaceString(fragmentSource, output, kLocalColor);

    // The first write's statement starts behind the previous ';' or '{' and its whitespace.
    size_t statementStart = firstWrite;
    while (statementStart > 0 && fragmentSource[statementStart - 1] != ';' && fragmentSource[statementStart - 1] != '{')
        --statementStart;
    while (statementStart < fragmentSource.size() && IsGLSLSpace(fragmentSource[statementStart]))
        ++statementStart;
    // Fog is mixed in behind the last statement of the block that holds the first write: a later write,
    // of the alpha alone or of anything, must reach the output too.
    size_t blockEnd = firstWrite;
    for (int depth = 0; blockEnd < fragmentSource.size(); ++blockEnd)
    {
        if (fragmentSource[blockEnd] == '{')
            ++depth;
        else if (fragmentSource[blockEnd] == '}' && depth-- == 0)
            break;
    }
    size_t mixAt = fragmentSource.rfind(';', blockEnd);
    if (blockEnd == fragmentSource.size() || mixAt == std::string::npos || mixAt < firstWrite)
        return false;
    SkipToNextStatement(fragmentSource, mixAt);
    const std::string fogMix = std::string("  _patchFragColor.rgb = mix (_ziruz_FogColor.rgb, _patchFragColor.rgb, "
                                           "_ziruz_FogVar); ") +
                               output + " = _patchFragColor;\n";
    fragmentSource.insert(mixAt, fogMix);
    fragmentSource.insert(statementStart, kLocalColorDeclaration);
    return true;
}

bool IsArrayUniformName(const char* name, int length, int reportedSize, bool* endsWithZeroIndex)
{
    *endsWithZeroIndex = length >= 4 && std::strncmp(name + length - 3, "[0]", 3) == 0;
    return reportedSize > 1 || *endsWithZeroIndex;
}

std::string RaisePrecisionQualifiers(const std::string& source)
{
    const auto isIdentifier = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    std::string result;
    result.reserve(source.size());
    size_t pos = 0;
    while (pos < source.size())
    {
        if (!isIdentifier(source[pos]))
        {
            result += source[pos++];
            continue;
        }
        size_t end = pos;
        while (end < source.size() && isIdentifier(source[end]))
            ++end;
        const std::string_view word(source.data() + pos, end - pos);
        if (word == "lowp" || word == "mediump")
            result += "highp";
        else
            result += word;
        pos = end;
    }
    return result;
}
