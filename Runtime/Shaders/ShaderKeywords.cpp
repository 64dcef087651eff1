/*
 * Numbers shader keyword names in the order they are first asked for, starting behind the built-in
 * ones, and defines the global keyword set. The first look-up makes the table and
 * CleanupShaderKeywords frees it; a name that is not built in may get another number afterwards,
 * so numbers kept from before may no longer match.
 */
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"
#include <map>
#include <memory>
#include <set>

ShaderKeywordSet g_ShaderKeywords;

namespace
{
    // The order is the numbering: SPOT is 0, HDR_LIGHT_PREPASS_ON is 18, and the first name added
    // later gets 19.
    const char* const kBuiltinKeywords[] = {
        "SPOT",           "DIRECTIONAL",      "DIRECTIONAL_COOKIE",    "POINT",
        "POINT_COOKIE",   "SHADOWS_OFF",      "SHADOWS_DEPTH",         "SHADOWS_SCREEN",
        "SHADOWS_CUBE",   "SHADOWS_SOFT",     "SHADOWS_SPLIT_SPHERES", "SHADOWS_NATIVE",
        "LIGHTMAP_OFF",   "LIGHTMAP_ON",      "DIRLIGHTMAP_OFF",       "DIRLIGHTMAP_ON",
        "VERTEXLIGHT_ON", "SOFTPARTICLES_ON", "HDR_LIGHT_PREPASS_ON",
    };

    struct KeywordTable
    {
        std::map<std::string, int> numbers;
        // Names turned away by the full table, each logged once.
        std::set<std::string> refused;
    };
    std::unique_ptr<KeywordTable> s_Keywords;
}

int GetShaderKeywordIndex(const std::string& name)
{
    if (!s_Keywords)
    {
        s_Keywords = std::make_unique<KeywordTable>();
        for (const char* builtin : kBuiltinKeywords)
            s_Keywords->numbers.emplace(builtin, static_cast<int>(s_Keywords->numbers.size()));
    }
    std::map<std::string, int>& numbers = s_Keywords->numbers;
    auto it = numbers.find(name);
    if (it != numbers.end())
        return it->second;
    // Checked after the search, so a full table still answers for names it holds.
    if (numbers.size() >= static_cast<size_t>(kShaderKeywordCount))
    {
        if (s_Keywords->refused.insert(name).second)
            ErrorStringAt(FormatString("Maximum number (%d) of shader keywords exceeded, keyword %s will be ignored.",
                                       kShaderKeywordCount, name.c_str()),
                          "Runtime/Shaders/ShaderKeywords", __LINE__);
        // 64 is outside every ShaderKeywordSet, so enabling it changes nothing.
        return kShaderKeywordCount;
    }
    int index = static_cast<int>(numbers.size());
    numbers.emplace(name, index);
    return index;
}

void CleanupShaderKeywords() { s_Keywords.reset(); }
