// Arbitrary bytes as shader text: the scanner over the whole text, then a full parse and the conversion
// of what parses into a runtime shader. There is no graphics device, so no program is built and nothing
// draws; use-passes and fallbacks find no shader. None of it may crash, hang or end the process.
#include "External/zudizider/Library/FastPropertyName.h"
#include "External/zudizider/Library/ParseShaderText.h"
#include "External/zudizider/Library/Runtime/ConvertParsedShader.h"
#include "External/zudizider/Library/ShaderTags.h"
#include "External/zudizider/Library/ZudiziDerScanner.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "ZudiziDerGrammar.hpp"
#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);

    ShaderErrors scanErrors;
    if (yyscan_t scanner = ZudiziDer::ZudiziDerScanText(text, size, &scanErrors))
    {
        ZDZSTYPE value;
        for (int token; (token = ZudiziDer::ZudiziDerLex(&value, scanner)) > 0;)
            if (token == TOK_IDENT || token == TOK_STRING || token == TOK_PROPREF)
                std::free(value.str);
        ZudiziDer::ZudiziDerScanEnd(scanner);
    }

    std::unique_ptr<ZudiziDer::ParserShader> parsed;
    ShaderErrors errors;
    delete ZudiziDer::ParseShader(text, size, parsed, errors, 8);

    // Each input starts from empty name tables, so a finding replays alone.
    ZudiziDer::CleanupShaderTags();
    ZudiziDer::CleanupFastPropertyNames();
    CleanupShaderKeywords();
    return 0;
}
