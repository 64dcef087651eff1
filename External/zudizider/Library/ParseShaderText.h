#pragma once
#include "External/zudizider/Library/ParserRecords.h"
#include "External/zudizider/Library/ShaderErrors.h"
#include <cstddef>
#include <memory>
#include <string>

namespace ZudiziDer
{
    // Parses shader text into its records for the given renderer number (it decides which SubPrograms
    // are kept). Messages are added to `errors`, which is not cleared first. Returns null when the text
    // was not accepted; a returned shader may still come with errors in `errors` (which make it unusable).
    std::unique_ptr<ParserShader> ParseShaderText(const char* text, size_t length, int renderer, ShaderErrors& errors);

    // The name of the shader parsed last (empty when its name was not reached); kept for the messages
    // of fallback and dependency resolution.
    const std::string& GetCurrentShaderName();
    // Puts back the name saved around the parse of another shader.
    void SetCurrentShaderName(const std::string& name);
}
