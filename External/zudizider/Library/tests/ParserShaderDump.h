#pragma once
#include "External/zudizider/Library/ParserRecords.h"
#include "External/zudizider/Library/ShaderErrors.h"
#include <string>

// Readable text of parsed records and messages, so a test can compare a whole parse with an expected
// text. Render states list only the fields that differ from the parse's default state; property
// handles and tags are written by name.
std::string DumpParserShader(const ZudiziDer::ParserShader& shader);
std::string DumpShaderErrors(const ShaderErrors& errors);
