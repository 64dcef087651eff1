/*
 * Calls SetupForwardBaseLights directly and checks what it leaves in the device's built-in shader
 * parameters and in the global keywords. Nothing is drawn: the tests make point lights, fill a
 * ForwardLightsBlock with counts and blends, and read the values back by name. The light array
 * holds the per-pixel lights first and the vertex lights after them. Parameters and keywords
 * outlive a call, which the tests use to see what is overwritten and what is kept.
 */
#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/tests/HeadlessCameraScene.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include <string>

namespace
{
    class ForwardBaseLights : public HeadlessCameraScene<16>
    {
    protected:
        Light& MakePoint(const std::string& name, const Vector3f& position, const ColorRGBAf& color, float intensity,
                         float range)
        {
            Light& light = *MakeGameObject(name, { "Light" }, position).QueryComponent<Light>();
            light.SetType(Light::kPoint);
            light.SetColor(color);
            light.SetIntensity(intensity);
            light.SetRange(range);
            return light;
        }

        // Looks the vector up by name on the device and returns a pointer to the values the device
        // holds, not a copy.
        static const float* Read(const char* name)
        {
            return GetGfxDevice().GetBuiltinParamValues().GetVector(FindBuiltinShaderParam(kBuiltinVectorParam, name));
        }
    };
}

// The base pass's vertex lights reach the shaders at twice their colour and intensity, the first
// faded by what the last per-pixel light left over and the last by its own fade, each with the
// quadratic attenuation of its range; the unused slots stay dark. A block without vertex lights
// turns the variant's keyword off and leaves the four-light vectors as they were.
TEST_F(ForwardBaseLights, VertexLightsReachTheShadersWithTheirFadesAndTheKeywordFollows)
{
    Light& pixel = MakePoint("pixel", Vector3f(9, 9, 9), ColorRGBAf(1, 1, 1, 1), 1, 10);
    Light& first = MakePoint("first", Vector3f(1, 2, 3), ColorRGBAf(1, 0.5F, 0.25F, 1), 0.8F, 5);
    Light& second = MakePoint("second", Vector3f(-4, 0.5F, 6), ColorRGBAf(0.2F, 0.4F, 1, 0.5F), 1.5F, 2);
    Light* const lights[] = { &pixel, &first, &second };
    ForwardLightsBlock block;
    // lights[0] is taken as the per-pixel light, so the vertex lights begin at lights[1].
    block.addLightCount = 1;
    block.vertexLightCount = 2;
    block.lastAddLightBlend = 0.25F;
    block.lastVertexLightBlend = 0.5F;
    const int keyword = GetShaderKeywordIndex("VERTEXLIGHT_ON");
    // The keyword set is global and may still be on from earlier work; clearing it shows that the
    // call itself turns it on.
    g_ShaderKeywords.Disable(keyword);
    SetupForwardBaseLights(block, lights);
    EXPECT_TRUE(g_ShaderKeywords.IsEnabled(keyword));

    struct Slot
    {
        const Light* light;
        float fade;
    };
    // The first fade is 1 - lastAddLightBlend = 1 - 0.25; the second is lastVertexLightBlend as it
    // stands.
    const Slot slots[] = { { &first, 0.75F }, { &second, 0.5F } };
    const char* const colors[] = { "ziruz_LightColor0", "ziruz_LightColor1", "ziruz_LightColor2", "ziruz_LightColor3" };
    // Each position vector holds one coordinate of four lights, so x[j], y[j] and z[j] together
    // give the place of vertex light j.
    const float* x = Read("ziruz_4LightPosX0");
    const float* y = Read("ziruz_4LightPosY0");
    const float* z = Read("ziruz_4LightPosZ0");
    const float* atten = Read("ziruz_4LightAtten0");
    for (int j = 0; j < 2; ++j)
    {
        const Light& light = *slots[j].light;
        const ColorRGBAf c = ColorToActiveSpace(light.GetColor());
        // For the first light 2 · 0.8 · 0.75 = 1.2, for the second 2 · 1.5 · 0.5 = 1.5. Alpha is
        // scaled like the other channels.
        const float scale = 2 * light.GetIntensity() * slots[j].fade;
        const float expected[4] = { c.r * scale, c.g * scale, c.b * scale, c.a * scale };
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(Read(colors[j])[k], expected[k], 1e-5F) << light.GetName() << " channel " << k;
        const Vector3f& p = light.GetWorldPosition();
        EXPECT_FLOAT_EQ(x[j], p.x) << light.GetName();
        EXPECT_FLOAT_EQ(y[j], p.y) << light.GetName();
        EXPECT_FLOAT_EQ(z[j], p.z) << light.GetName();
        // A range of 5 gives 25 / 25 = 1 and a range of 2 gives 25 / 4 = 6.25.
        EXPECT_FLOAT_EQ(atten[j], 25 / (light.GetRange() * light.GetRange())) << light.GetName();
    }
    EXPECT_FLOAT_EQ(x[0], 1);
    EXPECT_FLOAT_EQ(z[1], 6);
    for (int j = 2; j < 4; ++j)
    {
        EXPECT_EQ(x[j], 0);
        EXPECT_EQ(y[j], 0);
        EXPECT_EQ(z[j], 0);
        // An unused slot has an attenuation of 1, not 0; it stays dark because its colour is 0.
        EXPECT_EQ(atten[j], 1) << "slot " << j;
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(Read(colors[j])[k], 0) << "slot " << j << " channel " << k;
    }

    // A default block counts no lights, so the array passed along with it adds none.
    ForwardLightsBlock none;
    SetupForwardBaseLights(none, lights);
    EXPECT_FALSE(g_ShaderKeywords.IsEnabled(keyword));
    EXPECT_FLOAT_EQ(Read("ziruz_4LightPosX0")[0], 1) << "the positions are kept";
    EXPECT_FLOAT_EQ(Read("ziruz_4LightAtten0")[1], 6.25F) << "the attenuations are kept";
}

// One or two vertex lights also pick the variant that lights only the slots in use; three or four,
// or none, leave both of those keywords off.
TEST_F(ForwardBaseLights, TheVertexLightCountPicksItsVariant)
{
    // Five lights, so that the case with a count of five, one more than the four slots, still has
    // a light behind every index.
    Light* lights[5];
    for (int j = 0; j < 5; ++j)
        lights[j] = &MakePoint("light " + std::to_string(j), Vector3f(float(j), 0, 0), ColorRGBAf(1, 1, 1, 1), 1, 5);
    const int on = GetShaderKeywordIndex("VERTEXLIGHT_ON");
    const int one = GetShaderKeywordIndex("VERTEXLIGHT_ONE");
    const int two = GetShaderKeywordIndex("VERTEXLIGHT_TWO");
    struct Case
    {
        int count;
        bool on, one, two;
    };
    // The keywords carry over from case to case, so the order matters: going from 1 to 2 has to
    // clear the first variant, 0 has to clear everything, and the last case shows that the
    // keywords come back after that.
    const Case cases[] = { { 1, true, true, false },  { 2, true, false, true },  { 3, true, false, false },
                           { 4, true, false, false }, { 5, true, false, false }, { 0, false, false, false },
                           { 2, true, false, true } };
    for (const Case& c : cases)
    {
        ForwardLightsBlock block;
        block.vertexLightCount = c.count;
        SetupForwardBaseLights(block, lights);
        EXPECT_EQ(g_ShaderKeywords.IsEnabled(on), c.on) << c.count << " lights";
        EXPECT_EQ(g_ShaderKeywords.IsEnabled(one), c.one) << c.count << " lights";
        EXPECT_EQ(g_ShaderKeywords.IsEnabled(two), c.two) << c.count << " lights";
    }
}
