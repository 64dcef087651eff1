#pragma once
#include "External/zudizider/Library/ParserRecords.h"
#include <deque>
#include <memory>
#include <string>

typedef void* yyscan_t;

namespace ZudiziDer
{
    // Everything one parse works on; each parse has its own, so parses share no state beyond the
    // process-wide name tables.
    struct ParseContext
    {
        ParserShader* shader = nullptr;
        // back() is the top; the bottom entry holds the defaults the parse starts from.
        std::deque<std::unique_ptr<ParserShaderState>> states;
        std::unique_ptr<ParserProgram> programs[3]; // of the pass being parsed
        bool skipSubProgram = false;
        int renderer = 0;
        ShaderErrors* errors = nullptr;
        std::string shaderName;
        yyscan_t scanner = nullptr;

        ParserShaderState& Top() { return *states.back(); }
    };

    // Pushes a copy of the top state / pops and frees the top state.
    void PushParserState(ParseContext& context);
    void PopParserState(ParseContext& context);

    // Runs the grammar over the context's scanner: 0 accepted, 1 syntax error, 2 stack exhausted.
    int ZudiziDerParse(ParseContext& context);
}
