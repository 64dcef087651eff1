// Arbitrary bytes as shader text: the scanner over the whole text, then a full parse. Neither may
// crash, hang or end the process.
#include "External/zudizider/Library/FastPropertyName.h"
#include "External/zudizider/Library/ParseShaderText.h"
#include "External/zudizider/Library/ShaderTags.h"
#include "External/zudizider/Library/ZudiziDerScanner.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "ZudiziDerGrammar.hpp"
#include <cstdint>
#include <cstdlib>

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

    ShaderErrors errors;
    ZudiziDer::ParseShaderText(text, size, 8, errors);

    // Each input starts from empty name tables, so a finding replays alone.
    ZudiziDer::CleanupShaderTags();
    ZudiziDer::CleanupFastPropertyNames();
    CleanupShaderKeywords();
    return 0;
}
