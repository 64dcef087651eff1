#pragma once
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"

// The built-in values a forward base pass lights by, for a level of that ambient under one directional
// light of that colour towards +z: the base pass takes its ambient from the harmonics, which hold the
// level's whole ambient, less the device's half of it.
inline void SetForwardBaseLight(BuiltinShaderParamValues& builtins, const float ambient[4], const float light[4])
{
    const auto vector = [](const char* name) { return FindBuiltinShaderParam(kBuiltinVectorParam, name); };
    builtins.SetVector(vector("glstate_lightmodel_ambient"), ambient);
    const char* const constant[3] = { "ziruz_SHAr", "ziruz_SHAg", "ziruz_SHAb" };
    const char* const quadratic[3] = { "ziruz_SHBr", "ziruz_SHBg", "ziruz_SHBb" };
    for (int c = 0; c < 3; ++c)
    {
        builtins.SetVector(vector(constant[c]), 0, 0, 0, 2 * ambient[c]);
        builtins.SetVector(vector(quadratic[c]), 0, 0, 0, 0);
    }
    builtins.SetVector(vector("ziruz_SHC"), 0, 0, 0, 0);
    builtins.SetVector(vector("_LightColor0"), light);
    builtins.SetVector(vector("_WorldSpaceLightPos0"), 0, 0, 1, 0);
}
