/*
 * Maps built-in shader value names to fixed numbers and back. A number is a position in one of
 * three constant lists, so those lists are the source of truth and their order is the numbering.
 * Name look-up goes through separate sorted tables that also hold the aliases; they are filled
 * from the lists on first use and dropped by the cleanup call, after which the next look-up fills
 * them again. Number-to-name and count queries read the constant lists directly and need no
 * tables.
 */
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
    // The order is a contract: BuiltinVectorIndex names some of these positions by number, such as
    // 40 for ziruz_Scale, 79 for _glesFFColor and 88 for _glesFrontMaterial.emission. Inserting or
    // moving an entry shifts every later number, so the enumeration and the aliases have to change
    // with it.
    const char* const kVectorNames[] = {
        "ziruz_LightColor0",
        "ziruz_LightColor1",
        "ziruz_LightColor2",
        "ziruz_LightColor3",
        "ziruz_LightPosition0",
        "ziruz_LightPosition1",
        "ziruz_LightPosition2",
        "ziruz_LightPosition3",
        "glstate_light0_spotDirection",
        "glstate_light1_spotDirection",
        "glstate_light2_spotDirection",
        "glstate_light3_spotDirection",
        "ziruz_LightAtten0",
        "ziruz_LightAtten1",
        "ziruz_LightAtten2",
        "ziruz_LightAtten3",
        "glstate_lightmodel_ambient",
        "_WorldSpaceLightPos0",
        "_LightColor0",
        "_WorldSpaceCameraPos",
        "_ProjectionParams",
        "_ScreenParams",
        "_ZBufferParams",
        "_LightPositionRange",
        "ziruz_Ambient",
        "ziruz_LightmapFade",
        "_ShadowOffsets0",
        "_ShadowOffsets1",
        "_ShadowOffsets2",
        "_ShadowOffsets3",
        "_LightShadowData",
        "ziruz_LightShadowBias",
        "_LightSplitsNear",
        "_LightSplitsFar",
        "ziruz_ShadowSplitSpheres0",
        "ziruz_ShadowSplitSpheres1",
        "ziruz_ShadowSplitSpheres2",
        "ziruz_ShadowSplitSpheres3",
        "ziruz_ShadowSplitSqRadii",
        "ziruz_ShadowFadeCenterAndType",
        "ziruz_Scale",
        "ziruz_SHAr",
        "ziruz_SHAg",
        "ziruz_SHAb",
        "ziruz_SHBr",
        "ziruz_SHBg",
        "ziruz_SHBb",
        "ziruz_SHC",
        "_Time",
        "_SinTime",
        "_CosTime",
        "_PiTime",
        "ziruz_4LightPosX0",
        "ziruz_4LightPosY0",
        "ziruz_4LightPosZ0",
        "ziruz_4LightAtten0",
        "ziruz_LightmapST",
        "ziruz_FogStart",
        "ziruz_FogEnd",
        "ziruz_FogDensity",
        "ziruz_FogColor",
        "ziruz_ColorSpaceGrey",
        "ziruz_NPOTScale",
        "white_TexelSize",
        "black_TexelSize",
        "red_TexelSize",
        "gray_TexelSize",
        "grey_TexelSize",
        "grayscaleRamp_TexelSize",
        "greyscaleRamp_TexelSize",
        "bump_TexelSize",
        "lightmap_TexelSize",
        "ziruz_Lightmap_TexelSize",
        "ziruz_LightmapInd_TexelSize",
        "ziruz_LightmapThird_TexelSize",
        "_LightTextureB0_TexelSize",
        "_GUIClipTexture_TexelSize",
        "_DitherMaskLOD_TexelSize",
        "ziruz_RandomRotation16_TexelSize",
        "_glesFFColor",
        "_glesTextureEnvColor0",
        "_glesTextureEnvColor1",
        "_glesTextureEnvColor2",
        "_glesTextureEnvColor3",
        "_glesTextureEnvColor4",
        "_glesTextureEnvColor5",
        "_glesTextureEnvColor6",
        "_glesTextureEnvColor7",
        "_glesFrontMaterial.emission",
        "_glesFrontMaterial.ambient",
        "_glesFrontMaterial.diffuse",
        "_glesFrontMaterial.specular",
        "_glesFrontMaterial.shininess",
        "_glesAlphaTestReference",
        "_glesFogColor",
        "_glesFogParams",
    };

    const char* const kMatrixNames[] = {
        "_WorldToCamera",     "_CameraToWorld", "_World2Shadow",         "_World2Shadow1",
        "_World2Shadow2",     "_World2Shadow3", "ziruz_LightmapMatrix",  "_Projector",
        "_ProjectorDistance", "_ProjectorClip", "_GUIClipTextureMatrix", "_LightMatrix0",
    };

    const char* const kTextureNames[] = {
        "white",
        "black",
        "red",
        "gray",
        "grey",
        "grayscaleRamp",
        "greyscaleRamp",
        "bump",
        "lightmap",
        "ziruz_Lightmap",
        "ziruz_LightmapInd",
        "ziruz_LightmapThird",
        "_DitherMaskLOD",
        "ziruz_RandomRotation16",
    };

    // Serves both as an entry of the alias lists and as an entry of the sorted tables, where fixed
    // names and aliases look the same.
    struct Alias
    {
        const char* name;
        int number;
    };

    // Second names for numbers that already exist. For example, glstate_light2_attenuation gives
    // 14, the position of ziruz_LightAtten2 above. Reading the name of 14 back gives the fixed
    // name, not the alias.
    const Alias kVectorAliases[] = {
        { "glstate_light0_diffuse", 0 },      { "glstate_light1_diffuse", 1 },
        { "glstate_light2_diffuse", 2 },      { "glstate_light3_diffuse", 3 },
        { "glstate_light0_position", 4 },     { "glstate_light1_position", 5 },
        { "glstate_light2_position", 6 },     { "glstate_light3_position", 7 },
        { "glstate_light0_attenuation", 12 }, { "glstate_light1_attenuation", 13 },
        { "glstate_light2_attenuation", 14 }, { "glstate_light3_attenuation", 15 },
    };

    // ziruz_World2Shadow and ziruz_World2Shadow0 both give 2, the position of _World2Shadow.
    const Alias kMatrixAliases[] = {
        { "ziruz_World2Shadow", 2 },  { "ziruz_World2Shadow0", 2 }, { "ziruz_World2Shadow1", 3 },
        { "ziruz_World2Shadow2", 4 }, { "ziruz_World2Shadow3", 5 },
    };

    // The sizes are repeated as plain numbers in kLists, so a list that grows or shrinks stops the
    // build here until both places are brought into line.
    static_assert(sizeof(kVectorNames) / sizeof(kVectorNames[0]) == 96);
    static_assert(sizeof(kMatrixNames) / sizeof(kMatrixNames[0]) == 12);
    static_assert(sizeof(kTextureNames) / sizeof(kTextureNames[0]) == 14);

    struct KindList
    {
        const char* const* names;
        int count;
        const Alias* aliases;
        int aliasCount;
    };

    // Indexed by BuiltinShaderParamKind, so the rows must stay in the order of that enumeration:
    // vectors, matrices, textures.
    const KindList kLists[kBuiltinParamKindCount] = {
        { kVectorNames, 96, kVectorAliases, 12 },
        { kMatrixNames, 12, kMatrixAliases, 5 },
        { kTextureNames, 14, nullptr, 0 },
    };

    // Sorting and searching must use this same order, or the binary search would miss names that
    // are present.
    bool ByName(const Alias& a, const Alias& b) { return std::strcmp(a.name, b.name) < 0; }

    // Sorted look-up tables, one per kind; empty until built.
    std::vector<Alias> s_Sorted[kBuiltinParamKindCount];
    bool s_Built = false;

    // kBuiltinParamKindCount is itself a value of the enumeration but not a kind, so it is refused
    // along with anything outside the range.
    bool IsKind(BuiltinShaderParamKind kind) { return kind >= kBuiltinVectorParam && kind < kBuiltinParamKindCount; }
}

void InitializeBuiltinShaderParamNames()
{
    if (s_Built)
        return;
    for (int kind = 0; kind < kBuiltinParamKindCount; ++kind)
    {
        const KindList& list = kLists[kind];
        std::vector<Alias>& table = s_Sorted[kind];
        table.reserve(list.count + list.aliasCount);
        // The number is taken from the position before sorting, since the sort below scatters the
        // entries.
        for (int i = 0; i < list.count; ++i)
            table.push_back({ list.names[i], i });
        for (int i = 0; i < list.aliasCount; ++i)
            table.push_back(list.aliases[i]);
        // Names should be unique within a kind, aliases included: with two equal names, which
        // number a search returns would depend on how the sort happened to place them.
        std::sort(table.begin(), table.end(), ByName);
    }
    s_Built = true;
}

void CleanupBuiltinShaderParamNames()
{
    // Swapping with an empty temporary gives the memory back; clear() would keep the capacity.
    for (std::vector<Alias>& table : s_Sorted)
        std::vector<Alias>().swap(table);
    // Without this reset the next look-up would skip the build and search empty tables.
    s_Built = false;
}

int FindBuiltinShaderParam(BuiltinShaderParamKind kind, const char* name)
{
    if (!IsKind(kind) || name == nullptr)
        return -1;
    InitializeBuiltinShaderParamNames();
    const std::vector<Alias>& table = s_Sorted[kind];
    // ByName compares names only, so the number in the key has no effect.
    Alias key = { name, 0 };
    auto it = std::lower_bound(table.begin(), table.end(), key, ByName);
    // The search gives the first entry not below the name, which may be a different one. Looking
    // up "glstate_light0" stops at "glstate_light0_attenuation", and only this comparison turns
    // that into -1.
    if (it == table.end() || std::strcmp(it->name, name) != 0)
        return -1;
    return it->number;
}

const char* GetBuiltinShaderParamName(BuiltinShaderParamKind kind, int number)
{
    // The bound is the fixed count, without aliases: vector numbers run from 0 to 95 although the
    // sorted table has 108 entries.
    if (!IsKind(kind) || number < 0 || number >= kLists[kind].count)
        return nullptr;
    return kLists[kind].names[number];
}

int GetBuiltinShaderParamCount(BuiltinShaderParamKind kind) { return IsKind(kind) ? kLists[kind].count : 0; }
