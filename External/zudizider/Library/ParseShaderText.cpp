/*
 * Runs one parse from text to records: it builds a context with the default state at the bottom of
 * the stack, scans, runs the grammar and hands the records over only if the grammar accepted the
 * text.
 */
#include "External/zudizider/Library/ParseShaderText.h"
#include "External/zudizider/Library/ParseContext.h"
#include "External/zudizider/Library/ZudiziDerScanner.h"

namespace ZudiziDer
{
    namespace
    {
        std::string s_CurrentShaderName;
    }

    std::unique_ptr<ParserShader> ParseShaderText(const char* text, size_t length, int renderer, ShaderErrors& errors)
    {
        // Cleared first so that a failed scan leaves no earlier shader's name behind.
        s_CurrentShaderName.clear();
        std::unique_ptr<ParserShader> shader = std::make_unique<ParserShader>();
        ParseContext context;
        context.shader = shader.get();
        context.renderer = renderer;
        context.errors = &errors;
        context.states.push_back(std::make_unique<ParserShaderState>(MakeDefaultParserState()));

        context.scanner = ZudiziDerScanText(text, length, &errors);
        if (context.scanner == nullptr)
            return nullptr;
        int result = ZudiziDerParse(context);
        // The scanner is released before the result is judged, which covers rejected text too.
        ZudiziDerScanEnd(context.scanner);

        s_CurrentShaderName = context.shaderName;
        if (result != 0)
            return nullptr;
        return shader;
    }

    const std::string& GetCurrentShaderName() { return s_CurrentShaderName; }

    void SetCurrentShaderName(const std::string& name) { s_CurrentShaderName = name; }
}
