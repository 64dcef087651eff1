#pragma once
#include <string>

namespace ZudiziDer
{
    // A large shader (about 400 KB) as the shader compiler hands it over: a lit, normal-mapped character
    // surface with every keyword variant of its forward, deferred and shadow passes compiled for four
    // platforms, then a cheaper sub-shader without normal maps and a fixed-function one. The same
    // text on every call.
    std::string MakeLargeShaderText();
}
