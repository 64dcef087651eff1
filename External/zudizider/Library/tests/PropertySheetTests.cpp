/*
 * Checks how property values are stored in a sheet, looked up, blended and copied. Each test makes
 * its own handles and sheets after the fixture has started the library, and keeps none of them
 * beyond its end. Look-ups go either through the Resolve functions, which try several places and
 * report which one answered, or straight to one sheet. Sheets held by pointer are given up through
 * Release(), while the blending test uses plain local ones.
 */
#include "External/zudizider/Library/PropertySheet.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace ZudiziDer;

namespace
{
    FastPropertyName Name(const char* text)
    {
        FastPropertyName name;
        name.Init(text);
        return name;
    }

    // The texel size is the reciprocal of the size, 1/64 for a width of 64, so neither side may be
    // 0. Fields not set here keep their defaults, among them the UV scale that one test changes.
    TexEnvTexture Texture(int id, int dimension, int width, int height)
    {
        TexEnvTexture texture;
        texture.textureID = id;
        texture.dimension = dimension;
        texture.texelSizeX = 1.0f / width;
        texture.texelSizeY = 1.0f / height;
        texture.glWidth = width;
        texture.glHeight = height;
        return texture;
    }

    class PropertySheetTest : public testing::Test
    {
    protected:
        void SetUp() override { InitializeZudiziDer(); }
        void TearDown() override { CleanupZudiziDer(); }
    };

    // EXPECT_FLOAT_EQ allows a few units in the last place, for values that come out of
    // arithmetic. A failed check does not stop the test, so all differing components are reported.
    void ExpectVector(const Vector4& actual, const Vector4& expected, const char* what)
    {
        EXPECT_FLOAT_EQ(actual.x, expected.x) << what;
        EXPECT_FLOAT_EQ(actual.y, expected.y) << what;
        EXPECT_FLOAT_EQ(actual.z, expected.z) << what;
        EXPECT_FLOAT_EQ(actual.w, expected.w) << what;
    }
}

TEST_F(PropertySheetTest, ValuesResolveFromBuiltinsThenTheSheetThenTheGlobalSheet)
{
    PropertySheet* sheet = new PropertySheet();
    const FastPropertyName own = Name("_OwnValue"), global = Name("_GlobalValue"), both = Name("_BothValue"),
                           missing = Name("_Missing"), time = Name("_Time");
    sheet->SetVector(own, { 1, 2, 3, 4 });
    sheet->SetVector(both, { 5, 5, 5, 5 });
    sheet->SetFloat(own, 7);
    g_GlobalProperties->SetVector(global, { 9, 8, 7, 6 });
    g_GlobalProperties->SetVector(both, { 0, 0, 0, 1 });
    g_GlobalProperties->SetFloat(global, 3);
    // A global value under a built-in name must lose: _Time is expected to read 0.5, 1, 2, 3 and
    // not these hundreds.
    g_GlobalProperties->SetVector(time, { 100, 100, 100, 100 });
    GetBuiltinPropertyValues().SetVector(time.BuiltinIndex(), 0.5f, 1, 2, 3);

    struct Case
    {
        FastPropertyName name;
        Vector4 vector;
        float scalar;
        PropertySource source;
    };
    const Case cases[] = {
        { own, { 1, 2, 3, 4 }, 7, kPropertyFromSheet },     { both, { 5, 5, 5, 5 }, 0, kPropertyFromSheet },
        { global, { 9, 8, 7, 6 }, 3, kPropertyFromGlobal }, { time, { 0.5f, 1, 2, 3 }, 0.5f, kPropertyFromBuiltin },
        { missing, { 0, 0, 0, 0 }, 0, kPropertyNotFound },  { FastPropertyName(), { 0, 0, 0, 0 }, 0, kPropertyNoName },
    };
    for (const Case& c : cases)
    {
        PropertySource source;
        ExpectVector(ResolveVectorProperty(sheet, c.name, &source), c.vector, c.name.GetName());
        EXPECT_EQ(source, c.source) << c.name.GetName();
        const float scalar = ResolveFloatProperty(sheet, c.name, &source);
        // _BothValue is a vector in both sheets and a float in neither, so the float look-up finds
        // nothing. _Time does answer as a float, with its first component, 0.5.
        if (c.name == both)
            EXPECT_EQ(source, kPropertyNotFound) << "a vector is not a float";
        else
            EXPECT_EQ(scalar, c.scalar) << c.name.GetName();
    }
    PropertySource source;
    // A missing matrix comes back as identity, where a missing vector or float comes back as zero.
    const Matrix4x4f identity = ResolveMatrixProperty(sheet, missing, &source);
    EXPECT_EQ(source, kPropertyNotFound);
    EXPECT_EQ(identity.Get(0, 0), 1);
    EXPECT_EQ(identity.Get(3, 3), 1);
    EXPECT_EQ(identity.Get(0, 3), 0);
    sheet->Release();
}

TEST_F(PropertySheetTest, PlacementMatricesMatchOnesWorkedByHand)
{
    struct Case
    {
        float scale[2], offset[2], pivot[2], rotation;
        // m00, m10, m01, m11, m03, m13
        float expected[6];
    };
    // The numbers fit this order: subtract the pivot, scale and rotate, add the pivot back, add
    // the offset. In the last row x becomes 2(x - 1), the half turn negates it to 2 - 2x, the
    // pivot makes it 3 - 2x and the offset 3.1 - 2x, hence -2 and 3.1. The quarter turn sends (x,
    // y) to (y, 1 - x).
    const Case cases[] = {
        { { 2, 3 }, { 0.5f, 0.25f }, { 0, 0 }, 0, { 2, 0, 0, 3, 0.5f, 0.25f } },
        // A quarter turn about the centre keeps the centre where it is.
        { { 1, 1 }, { 0, 0 }, { 0.5f, 0.5f }, 90, { 0, -1, 1, 0, 0, 1 } },
        { { 2, 1 }, { 0.1f, 0.2f }, { 1, 0 }, 180, { -2, 0, 0, -1, 3.1f, 0.2f } },
    };
    for (const Case& c : cases)
    {
        TexEnv texEnv;
        texEnv.SetScale(c.scale[0], c.scale[1]);
        texEnv.SetOffset(c.offset[0], c.offset[1]);
        texEnv.SetPivot(c.pivot[0], c.pivot[1]);
        texEnv.SetRotation(c.rotation);
        const Matrix4x4f& m = texEnv.GetPlacementMatrix();
        const float actual[6] = { m.Get(0, 0), m.Get(1, 0), m.Get(0, 1), m.Get(1, 1), m.Get(0, 3), m.Get(1, 3) };
        // Sine and cosine of these angles are not exact in float, so the elements get a tolerance;
        // the untouched diagonal ones below are compared exactly.
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(actual[i], c.expected[i], 1e-5f) << "rotation " << c.rotation << " element " << i;
        EXPECT_EQ(m.Get(2, 2), 1);
        EXPECT_EQ(m.Get(3, 3), 1);
        EXPECT_FALSE(texEnv.IsIdentity());
    }
}

TEST_F(PropertySheetTest, NearIdentityPlacementsStoreExactIdentityAndKeepTheFlag)
{
    TexEnv texEnv;
    // 1.0000005f is a float of its own, a little above 1, so the exact comparison that follows
    // passes only if the setter stored 1 itself. The offset is tested the same way against 0; for
    // the rotation only the flag is checked.
    texEnv.SetScale(1.0000005f, 1);
    EXPECT_EQ(texEnv.GetScale()[0], 1.0f);
    EXPECT_TRUE(texEnv.IsIdentity());
    texEnv.SetOffset(0.0000004f, 0);
    EXPECT_EQ(texEnv.GetOffset()[0], 0.0f);
    EXPECT_TRUE(texEnv.IsIdentity());
    texEnv.SetRotation(0.0000001f);
    EXPECT_TRUE(texEnv.IsIdentity());
    texEnv.SetScale(2, 1);
    EXPECT_FALSE(texEnv.IsIdentity());
    texEnv.Reset();
    EXPECT_TRUE(texEnv.IsIdentity());
    EXPECT_EQ(texEnv.GetPlacementMatrix().Get(0, 0), 1);
}

TEST_F(PropertySheetTest, ATexturePropertyBringsItsCompanionVectorsAndTheTextureFillsThem)
{
    PropertySheet* sheet = new PropertySheet();
    const FastPropertyName mainTex = Name("_MainTex"), st = Name("_MainTex_ST"), texel = Name("_MainTex_TexelSize");
    // Set before the texture record exists: creating the record must keep a scale-offset vector
    // that is already there and add only the missing texel size vector.
    sheet->SetVector(st, { 3, 3, 3, 3 });
    TexEnv* texEnv = sheet->GetOrCreateTexEnv(mainTex);
    ExpectVector(sheet->GetVector(st), { 3, 3, 3, 3 }, "an existing scale-offset vector stays");
    ExpectVector(sheet->GetVector(texel), { 1, 1, 1, 1 }, "texel size starts at one");

    sheet->SetTextureScale(mainTex, 2, 4);
    sheet->SetTextureOffset(mainTex, 0.5f, 0.25f);
    TexEnvTexture texture = Texture(12, 2, 64, 32);
    // The texture's own UV scale multiplies the property's: 0.5 × 2 gives the 1 expected in x,
    // while y keeps its 4.
    texture.uvScaleX = 0.5f;
    sheet->SetTexture(mainTex, &texture);
    EXPECT_EQ(texEnv->GetEffectiveTexture(), 12);
    ExpectVector(sheet->GetVector(st), { 1, 4, 0.5f, 0.25f }, "UV scale × scale, offset");
    ExpectVector(sheet->GetVector(texel), { 1.0f / 64, 1.0f / 32, 64, 32 }, "texel size and device size");

    // A null texture unbinds: the id goes to 0 and both companions return to neutral values,
    // although a scale of 2, 4 was set before.
    sheet->SetTexture(mainTex, nullptr);
    EXPECT_EQ(texEnv->GetTextureID(), 0);
    ExpectVector(sheet->GetVector(st), { 1, 1, 0, 0 }, "dropped");
    ExpectVector(sheet->GetVector(texel), { 1, 1, 1, 1 }, "dropped");
    sheet->Release();
}

TEST_F(PropertySheetTest, ATextureOfTheWrongDimensionLogsBothMessagesAndIsStillBound)
{
    PropertySheet* sheet = new PropertySheet();
    const FastPropertyName cube = Name("_Declared2D");
    // Dimension 2 is 2D and 4 a cubemap, as the expected messages show. The declaration comes
    // first because the texture is checked against it.
    sheet->GetOrCreateTexEnv(cube)->Declare(2, FastPropertyName(), FastPropertyName(), 0);
    LogCapture log;
    const TexEnvTexture texture = Texture(5, 4, 8, 8);
    sheet->SetTexture(cube, &texture);
    const auto entries = log.Entries();
    // Fatal on purpose: with fewer messages, reading entries[1] would go past the end.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].message, "Error assigning cubemap texture to 2D texture property: Dimensions must match");
    EXPECT_EQ(entries[1].message,
              "Error assigning cubemap texture to 2D texture property '_Declared2D': Dimensions must match");
    // The mismatch is only reported: the cubemap is bound and the record takes over its dimension,
    // 4.
    EXPECT_EQ(sheet->GetTexEnv(cube)->GetEffectiveTexture(), 5);
    EXPECT_EQ(sheet->GetTexEnv(cube)->GetDimension(), 4);
    sheet->Release();
}

TEST_F(PropertySheetTest, TextureStagesResolveThroughTheSheetItsDefaultNameAndTheGlobalSheet)
{
    PropertySheet* sheet = new PropertySheet();
    const FastPropertyName bound = Name("_Bound"), defaulted = Name("_Defaulted"), globalName = Name("_GlobalTex"),
                           unknown = Name("_NowhereTex"), white = Name("white");
    ASSERT_TRUE(white.IsBuiltinTexture());
    const TexEnvTexture flat = Texture(21, 2, 4, 4);
    sheet->SetTexture(bound, &flat);
    sheet->GetOrCreateTexEnv(defaulted)->Declare(2, white, FastPropertyName(), 0);
    const TexEnvTexture builtinWhite = Texture(30, 2, 4, 4);
    GetBuiltinTexEnv(white.BuiltinIndex())->SetTexture(builtinWhite, nullptr);
    const TexEnvTexture globalTexture = Texture(40, 2, 4, 4);
    g_GlobalProperties->SetTexture(globalName, &globalTexture);

    struct Case
    {
        FastPropertyName name;
        int dimension;
        int texture;
        PropertySource source;
    };
    // The ids 21, 30 and 40 tell which record answered. The requested dimension filters what is
    // found: 5 accepts the 2D texture of _Bound, but 4 does not. _Defaulted has no texture of its
    // own, so its default name, white, leads to texture 30, and the source is reported as built-in
    // although the sheet has a record for the name.
    const Case cases[] = {
        { bound, 2, 21, kPropertyFromSheet },       { bound, 5, 21, kPropertyFromSheet },
        { bound, 4, 0, kPropertyNotFound },         { defaulted, 2, 30, kPropertyFromBuiltin },
        { globalName, 2, 40, kPropertyFromGlobal }, { unknown, 2, 0, kPropertyNotFound },
        { white, 2, 30, kPropertyFromBuiltin },
    };
    for (const Case& c : cases)
    {
        PropertySource source;
        TexEnv* texEnv = ResolveTexEnv(sheet, c.name, c.dimension, &source);
        ASSERT_NE(texEnv, nullptr);
        EXPECT_EQ(source, c.source) << c.name.GetName();
        EXPECT_EQ(texEnv->GetEffectiveTexture(), c.texture) << c.name.GetName();
        // A failed look-up gives the shared default record for the requested dimension instead of
        // null.
        if (c.source == kPropertyNotFound)
        {
            EXPECT_EQ(texEnv, &GetDefaultTexEnv(c.dimension)) << c.name.GetName();
        }
    }
    EXPECT_EQ(sheet->GetTexEnv(defaulted)->GetEffectiveTexture(), 30) << "the default name stands in";
    int dimension, texGen;
    // Unlike ResolveTexEnv, this reports an unknown name as -1 in both outputs instead of falling
    // back to a default.
    GetTexEnvGenInfo(sheet, unknown, dimension, texGen);
    EXPECT_EQ(dimension, -1);
    EXPECT_EQ(texGen, -1);
    GetTexEnvGenInfo(sheet, globalName, dimension, texGen);
    EXPECT_EQ(dimension, 2);
    EXPECT_EQ(texGen, 0);
    sheet->Release();
}

TEST_F(PropertySheetTest, LerpWalksTheStartSheetAndReadsMissingEndValuesAsZero)
{
    const FastPropertyName shared = Name("_SharedF"), startOnly = Name("_StartOnlyF"), endOnly = Name("_EndOnlyF"),
                           color = Name("_LerpColor");
    PropertySheet from, to;
    from.SetFloat(shared, 2);
    from.SetFloat(startOnly, 4);
    from.SetVector(color, { 0, 1, 0, 1 });
    to.SetFloat(shared, 6);
    to.SetFloat(endOnly, 10);
    to.SetVector(color, { 1, 0, 0, 1 });

    struct Case
    {
        float t, shared, startOnly;
        Vector4 color;
    };
    // The results are start + (end - start) × t, with a missing end value read as 0: _StartOnlyF
    // goes from 4 to 2 at half way. t is not clamped, so at 1.5 _SharedF reaches 2 + 4 × 1.5 = 8
    // and _StartOnlyF -2.
    const Case cases[] = {
        { 0, 2, 4, { 0, 1, 0, 1 } },
        { 0.5f, 4, 2, { 0.5f, 0.5f, 0, 1 } },
        { 1, 6, 0, { 1, 0, 0, 1 } },
        { 1.5f, 8, -2, { 1.5f, -0.5f, 0, 1 } },
    };
    for (const Case& c : cases)
    {
        PropertySheet target;
        target.LerpProperties(from, to, c.t);
        EXPECT_FLOAT_EQ(target.GetFloat(shared), c.shared) << c.t;
        EXPECT_FLOAT_EQ(target.GetFloat(startOnly), c.startOnly) << c.t;
        EXPECT_EQ(target.FindFloat(endOnly), nullptr) << "what only the end holds is not walked";
        ExpectVector(target.GetVector(color), c.color, "colour");
    }
}

TEST_F(PropertySheetTest, ACopiedSheetOwnsItsTextureRecordsAndCompanions)
{
    const FastPropertyName mainTex = Name("_CopyTex"), st = Name("_CopyTex_ST");
    PropertySheet* original = new PropertySheet();
    original->AddColorName(Name("_CopyColor"));
    const TexEnvTexture texture = Texture(3, 2, 16, 16);
    original->SetTextureOffset(mainTex, 0.5f, 0);
    original->SetTexture(mainTex, &texture);
    PropertySheet* copy = new PropertySheet(*original);
    EXPECT_TRUE(copy->IsColor(Name("_CopyColor")));
    ASSERT_NE(copy->GetTexEnv(mainTex), nullptr);
    EXPECT_NE(copy->GetTexEnv(mainTex), original->GetTexEnv(mainTex));
    EXPECT_EQ(copy->GetTexEnv(mainTex)->GetEffectiveTexture(), 3);
    ExpectVector(copy->GetVector(st), { 1, 1, 0.5f, 0 }, "copied companion");
    // Released before the copy is written to: if the copied record still pointed at the original's
    // companion vector, the new offset would not reach the copy's own.
    original->Release();
    copy->SetTextureOffset(mainTex, 0.25f, 0.75f);
    ExpectVector(copy->GetVector(st), { 1, 1, 0.25f, 0.75f }, "the copy's companion lives in the copy");
    copy->Release();
}

TEST_F(PropertySheetTest, EveryVectorIsFoundThroughGrowthAndInACopyAndNothingElseIs)
{
    PropertySheet* sheet = new PropertySheet();
    std::vector<FastPropertyName> held, absent;
    // held[k] ends up as the name numbered 2k with x = 2k, which the checks at the end rely on.
    for (int i = 0; i < 300; ++i)
    {
        // Every other name stays out of the sheet, so that look-ups miss between the ones it holds.
        const FastPropertyName name = Name(("_ManyVectors" + std::to_string(i)).c_str());
        (i % 2 == 0 ? held : absent).push_back(name);
        if (i % 2 == 0)
            sheet->SetVector(name, { float(i), 0, 0, 1 });
        // Sampling k = 0, 37, 74 and so on after each step catches a look-up broken by one
        // particular growth step without checking all vectors every time.
        for (size_t k = 0; k < held.size(); k += 37)
            ASSERT_NE(sheet->FindVector(held[k]), nullptr) << "after " << held.size() << " vectors";
    }
    // One change before the copy and one after it: both sheets must read -1 at 5, but at 7 the
    // copy still reads 14 while the original reads -2.
    sheet->SetVector(held[5], { -1, 0, 0, 1 });
    PropertySheet* copy = new PropertySheet(*sheet);
    sheet->SetVector(held[7], { -2, 0, 0, 1 });
    for (size_t k = 0; k < held.size(); ++k)
    {
        const float expected = k == 5 ? -1.0f : float(k * 2);
        ASSERT_NE(copy->FindVector(held[k]), nullptr) << k;
        EXPECT_EQ(copy->FindVector(held[k])->x, expected) << k;
        EXPECT_EQ(sheet->FindVector(held[k])->x, k == 7 ? -2.0f : expected) << k;
    }
    for (const FastPropertyName& name : absent)
        EXPECT_EQ(copy->FindVector(name), nullptr) << name.GetName();
    EXPECT_EQ(copy->FindVector(FastPropertyName()), nullptr);
    EXPECT_EQ(copy->FindVector(Name("_Time")), nullptr) << "a built-in handle is no sheet entry";
    EXPECT_EQ(PropertySheet().FindVector(held[0]), nullptr) << "an empty sheet";
    sheet->Release();
    copy->Release();
}
