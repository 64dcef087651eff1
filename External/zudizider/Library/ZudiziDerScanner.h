#pragma once
#include "External/zudizider/Library/ShaderErrors.h"
#include <cstddef>
#include <stdexcept>

typedef void* yyscan_t;
union ZDZSTYPE;

// The scanner of shader text: one instance per parse, so parses hold no global state.
namespace ZudiziDer
{
    // The scanner's vocabularies; kScanGeneral is where every text starts.
    enum ScannerVocabulary
    {
        kScanGeneral,
        kScanCompare,
        kScanColorMask,
        kScanTexture,
        kScanFog,
        kScanColorMaterial,
        kScanTexGen,
        kScanBindTarget,
    };

    // Longest text the scanner takes: its buffer sizes are 32-bit.
    const size_t kMaxShaderTextLength = 0x7FFFFFF0u;

    // A scanner over a copy of `length` bytes of `text`, at line 1 in kScanGeneral, reporting into
    // `errors` (which must outlive it). On failure the reason is added to `errors` and null is returned.
    yyscan_t ZudiziDerScanText(const char* text, size_t length, ShaderErrors* errors);
    void ZudiziDerScanEnd(yyscan_t scanner);

    // The next token code (0 at the end of the text, also after a fatal scanner message); a value token
    // leaves its value in `value`: IDENT, STRING and PROPREF texts are malloc'ed for the taker to free.
    int ZudiziDerLex(ZDZSTYPE* value, yyscan_t scanner);

    // Adds "Parse error: <message>" as an error at the current line.
    void ZudiziDerReportParseError(yyscan_t scanner, const char* message);
    int ZudiziDerCurrentLine(yyscan_t scanner);
    ScannerVocabulary ZudiziDerCurrentVocabulary(yyscan_t scanner);

    // The allocator behind the scanner's buffers (null restores malloc); lets tests make buffers fail.
    typedef void* (*ScannerAllocFunction)(size_t size);
    void SetScannerAllocFunction(ScannerAllocFunction alloc);
}
