/*
 * Runs one parse with its own error list and joins both results, so that a rejected text still
 * shows the messages that explain it.
 */
#include "External/zudizider/Library/tests/ParseText.h"
#include "External/zudizider/Library/ParseShaderText.h"
#include "External/zudizider/Library/tests/ParserShaderDump.h"

std::string ParseToText(const std::string& text, int renderer)
{
    ShaderErrors errors;
    std::unique_ptr<ZudiziDer::ParserShader> shader =
        ZudiziDer::ParseShaderText(text.data(), text.size(), renderer, errors);
    return (shader ? DumpParserShader(*shader) : std::string("rejected\n")) + "--\n" + DumpShaderErrors(errors);
}
