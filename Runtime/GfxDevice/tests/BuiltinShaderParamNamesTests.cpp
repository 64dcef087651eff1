/*
 * Checks built-in shader parameter names against their numbers in both directions. A table of
 * sample names drives the lookup from name to number, and a second test walks each kind's numbers,
 * takes the name of each and sends it back through the same lookup. A third test calls the cleanup
 * first and then looks a name up again.
 */
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include <gtest/gtest.h>
#include <string>

namespace
{
    struct NameCase
    {
        BuiltinShaderParamKind kind;
        const char* name;
        // The expected number, or -1 for a name the given kind doesn't have.
        int number;
    };

    const NameCase kNameCases[] = {
        { kBuiltinVectorParam, "ziruz_LightColor0", 0 },
        { kBuiltinVectorParam, "_Time", 48 },
        { kBuiltinVectorParam, "ziruz_FogStart", 57 },
        { kBuiltinVectorParam, "ziruz_FogColor", 60 },
        { kBuiltinVectorParam, "white_TexelSize", 63 },
        { kBuiltinVectorParam, "ziruz_RandomRotation16_TexelSize", 78 },
        { kBuiltinVectorParam, "_glesFogParams", 95 },
        { kBuiltinVectorParam, "glstate_light2_position", 6 },
        { kBuiltinVectorParam, "glstate_light3_attenuation", 15 },
        { kBuiltinVectorParam, "glstate_light0_diffuse", 0 },
        { kBuiltinMatrixParam, "_WorldToCamera", 0 },
        { kBuiltinMatrixParam, "_LightMatrix0", 11 },
        { kBuiltinMatrixParam, "ziruz_World2Shadow0", 2 },
        { kBuiltinMatrixParam, "ziruz_World2Shadow3", 5 },
        { kBuiltinTexture, "white", 0 },
        { kBuiltinTexture, "ziruz_RandomRotation16", 13 },
        // Names of one kind are unknown to the others, and the match is case-sensitive.
        { kBuiltinTexture, "_Time", -1 },
        { kBuiltinVectorParam, "_time", -1 },
        { kBuiltinVectorParam, "_MainTex", -1 },
        { kBuiltinMatrixParam, "", -1 },
    };

    TEST(BuiltinShaderParamNames, NamesGiveTheirNumbers)
    {
        for (const NameCase& c : kNameCases)
            EXPECT_EQ(c.number, FindBuiltinShaderParam(c.kind, c.name)) << c.name;
    }

    TEST(BuiltinShaderParamNames, EveryNumberNamesItself)
    {
        for (int kind = 0; kind < kBuiltinParamKindCount; ++kind)
        {
            BuiltinShaderParamKind k = static_cast<BuiltinShaderParamKind>(kind);
            // The round trip also fails if two numbers of one kind share a name, since the lookup
            // can return only one of them.
            for (int i = 0; i < GetBuiltinShaderParamCount(k); ++i)
                EXPECT_EQ(i, FindBuiltinShaderParam(k, GetBuiltinShaderParamName(k, i))) << kind << " " << i;
            // Numbers run from 0 to the count less one, so the count itself and -1 are the nearest
            // values outside; both must give null.
            EXPECT_EQ(nullptr, GetBuiltinShaderParamName(k, GetBuiltinShaderParamCount(k)));
            EXPECT_EQ(nullptr, GetBuiltinShaderParamName(k, -1));
        }
        // Adding or removing a parameter changes these counts. With 14 textures the last number is
        // 13, the one the table expects for ziruz_RandomRotation16.
        EXPECT_EQ(96, GetBuiltinShaderParamCount(kBuiltinVectorParam));
        EXPECT_EQ(12, GetBuiltinShaderParamCount(kBuiltinMatrixParam));
        EXPECT_EQ(14, GetBuiltinShaderParamCount(kBuiltinTexture));
    }

    TEST(BuiltinShaderParamNames, CleanupThenLookupRebuilds)
    {
        CleanupBuiltinShaderParamNames();
        // Nothing between the two calls sets the names up again, so the lookup has to do that
        // itself and arrive at the same number.
        EXPECT_EQ(48, FindBuiltinShaderParam(kBuiltinVectorParam, "_Time"));
    }
}
