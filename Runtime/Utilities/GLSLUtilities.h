#pragma once
#include <cstddef>
#include <string>

// Rewrites a GLSL ES program pair so that it applies fog itself, for a fog mode of 1 (linear),
// 2 (exponential) or 3 (exponential squared); other modes add the declarations only. The
// programs then expect the uniforms "_ziruz_FogParams" (vertex) and "_ziruz_FogColor"
// (fragment). False when an anchor is missing: the sources may be partly edited then and are
// meant to be discarded.
bool PatchGLSLFog(std::string& vertexSource, std::string& fragmentSource, int fogMode);

// Moves pos behind the next ';' and the line breaks after it; false when no ';' follows.
bool SkipToNextStatement(const std::string& text, size_t& pos);

// endsWithZeroIndex tells whether name (of length characters) ends with "[0]"; true when the
// uniform is an array by its reported size or by that name.
bool IsArrayUniformName(const char* name, int length, int reportedSize, bool* endsWithZeroIndex);

// The source with every lowp and mediump qualifier (whole words only) written highp.
std::string RaisePrecisionQualifiers(const std::string& source);
