#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"
#include <map>
#include <memory>

ShaderKeywordSet g_ShaderKeywords;

namespace
{
    const char* const kBuiltinKeywords[] = {
        "SPOT", "DIRECTIONAL", "DIRECTIONAL_COOKIE", "POINT", "POINT_COOKIE", "SHADOWS_OFF", "SHADOWS_DEPTH",
        "SHADOWS_SCREEN", "SHADOWS_CUBE", "SHADOWS_SOFT", "SHADOWS_SPLIT_SPHERES", "SHADOWS_NATIVE",
        "LIGHTMAP_OFF", "LIGHTMAP_ON", "DIRLIGHTMAP_OFF", "DIRLIGHTMAP_ON", "VERTEXLIGHT_ON",
        "SOFTPARTICLES_ON", "HDR_LIGHT_PREPASS_ON",
    };

    std::unique_ptr<std::map<std::string, int>> s_Keywords;
}

int GetShaderKeywordIndex(const std::string& name)
{
    if (!s_Keywords)
    {
        s_Keywords = std::make_unique<std::map<std::string, int>>();
        for (const char* builtin : kBuiltinKeywords)
            s_Keywords->emplace(builtin, static_cast<int>(s_Keywords->size()));
    }
    auto it = s_Keywords->find(name);
    if (it != s_Keywords->end())
        return it->second;
    if (s_Keywords->size() >= static_cast<size_t>(kShaderKeywordCount))
    {
        ErrorStringAt(FormatString("Maximum number (%d) of shader keywords exceeded, keyword %s will be ignored.",
                                   kShaderKeywordCount, name.c_str()),
                      "Runtime/Shaders/ShaderKeywords", __LINE__);
        return kShaderKeywordCount;
    }
    int index = static_cast<int>(s_Keywords->size());
    s_Keywords->emplace(name, index);
    return index;
}

void CleanupShaderKeywords()
{
    s_Keywords.reset();
}
