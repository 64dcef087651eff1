/*
 * Sorts the lights that reach an object into a main light, additional per-pixel lights, vertex
 * lights and spherical harmonics (SH), and uploads the results as shader constants.
 * FindForwardLightsForObject makes that split for each object, writing a ForwardLightsBlock and
 * appending its lights to a shared list. SetupForwardBaseLights later reads the same block and
 * range to set SH, vertex light and main light constants and keywords. The two must agree on the
 * order within the range and on what the blend factors mean. SetupVertexLights serves the
 * fixed-function path instead.
 */
#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Camera/CullingParameters.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include <algorithm>
#include <cmath>

namespace
{
    // Four, because the positions are uploaded one axis per four-component vector
    // (ziruz_4LightPosX0 and so on), one component for each light.
    const int kMaxForwardVertexLights = 4;

    // Gives the zero vector for a length up to 1e-5, as when a light sits at the centre of an
    // object's bounds. SHBasis then leaves only coefficients 0 and 6 non-zero, so such a light has
    // no direction instead of a NaN.
    Vector3f NormalizeSafe(const Vector3f& v)
    {
        const float length = Magnitude(v);
        return length > 1.0e-5F ? v / length : Vector3f(0, 0, 0);
    }

    int Vector(const char* name) { return FindBuiltinShaderParam(kBuiltinVectorParam, name); }

    // Expects a unit vector. The order and signs are a contract with LightSHToShaderConstants,
    // which multiplies by the same signs again so that they cancel.
    void SHBasis(const Vector3f& d, float y[9])
    {
        y[0] = 0.2820948F;
        y[1] = -0.4886025F * d.y;
        y[2] = 0.4886025F * d.z;
        y[3] = -0.4886025F * d.x;
        y[4] = 1.0925485F * d.x * d.y;
        y[5] = -1.0925485F * d.y * d.z;
        y[6] = 0.9461747F * (d.z * d.z - 1.0F / 3.0F);
        y[7] = -1.0925485F * d.x * d.z;
        y[8] = 0.5462742F * (d.x * d.x - d.y * d.y);
    }

    // The fade of candidate i between its neighbours' importances; 1 for none.
    float Fade(const std::vector<LightCandidate>& candidates, size_t first, int i, int count)
    {
        // The first and last candidates lack a neighbour on one side and keep full weight; the
        // test also catches the -1 that stands for no fading light.
        if (i <= 0 || i >= count - 1)
            return 1;
        const float previous = candidates[first + i - 1].importance, next = candidates[first + i + 1].importance;
        const float d = previous - next;
        if (d >= 1000)
            return 1;
        // Falls to 0 as the candidate nears the importance of the next one, so two lights can
        // trade places without a visible jump. With importances 10, 6 and 2 the result is 4 /
        // 8.001, about 0.5. The 0.001 keeps the division valid when both neighbours are equal.
        return std::clamp((candidates[first + i].importance - next) / (d + 0.001F), 0.0F, 1.0F);
    }
}

void AddLightToSH(const VisibleNode& node, const Light& light, SHCoefficients& sh, float weight)
{
    const AABB& bounds = node.transform.worldAABB;
    Vector3f direction;
    float intensity = light.GetIntensity();
    if (light.GetType() == Light::kDirectional)
        direction = -light.GetWorldForward();
    else
    {
        // The direction points from the object to the light and is taken once, at the centre of
        // the bounds, so the whole object shares it.
        direction = NormalizeSafe(light.GetWorldPosition() - bounds.m_Center);
        const float invScale = node.transform.invScale;
        const float e2 = SqrMagnitude(node.transform.localAABB.m_Extent) / invScale;
        const float d2 = SqrMagnitude(bounds.m_Center - light.GetWorldPosition());
        const float range2 = light.GetRange() * light.GetRange();
        // An object larger than the light's range is only partly reached, so the light is thinned
        // in proportion: range 10 against e2 of 400 leaves 100 / 400, a quarter.
        if (e2 > range2)
            intensity *= range2 / e2;
        // The larger of the two squared distances keeps a light near or inside the object from
        // being attenuated as if it were at distance zero.
        intensity *= light.AttenuateApprox(std::max(e2, d2));
    }
    const ColorRGBAf c = ColorToActiveSpace(light.GetColor());
    const float color[3] = { c.r * intensity * weight, c.g * intensity * weight, c.b * intensity * weight };
    AddDirectionalLightToSH(direction, color, sh);
}

void AddDirectionalLightToSH(const Vector3f& direction, const float color[3], SHCoefficients& sh)
{
    float y[9];
    SHBasis(direction, y);
    // Adds to sh rather than setting it, so lights, ambient and probes can be summed in one set of
    // coefficients.
    for (int k = 0; k < 9; ++k)
        for (int channel = 0; channel < 3; ++channel)
            sh[k * 3 + channel] += color[channel] * 2.0F * 2.9567930F * y[k];
}

void FindForwardLightsForObject(const LightManager& manager, const VisibleNode& node, bool lightmapped,
                                bool vertexLitOnly, int maxPixelLights, bool noAddPasses, const ColorRGBAf& ambient,
                                ForwardLightsBlock& block, std::vector<Light*>& lights,
                                std::vector<LightCandidate>& scratch)
{
    const uint32_t layer = uint32_t(node.renderer->GetLayer());
    // A shift by 32 or more is undefined, so a layer outside the range gets an empty mask.
    const uint32_t layerMask = layer < 32 ? 1U << layer : 0U;
    // The caller's entries below first stay untouched; this object's candidates are appended after
    // them and cut off again before returning.
    const size_t first = scratch.size();
    const TransformInfo& info = node.transform;
    // Probes stand in for the baked lights, which therefore leave the candidates, unless the level's
    // dual lightmaps (mode 1) keep them as real-time lights.
    Renderer* probeLit = nullptr;
    const LightProbes* probes = GetLightProbes();
    // The renderer type is tested before the cast, so an intermediate renderer is never treated as
    // a Renderer and gets no probe lighting.
    if (probes != nullptr && probes->GetCellCount() > 0 && node.renderer->GetRendererType() != kRendererIntermediate)
        if (Renderer* renderer = static_cast<Renderer*>(node.renderer); renderer->GetUseLightProbes())
            probeLit = renderer;
    const LightmapSettings* lightmapSettings = GetLightmapSettingsPtr();
    const bool excludeAuto =
        probeLit != nullptr && !(lightmapSettings != nullptr && lightmapSettings->GetLightmapsMode() == 1);
    const int count = manager.FindLightsForObject(info.worldAABB, info.localAABB, info.worldMatrix, info.invScale,
                                                  layerMask, scratch, lightmapped || excludeAuto);
    block = ForwardLightsBlock();
    // An index and not a pointer, since later objects may make the list reallocate.
    block.firstLight = lights.size();
    if (vertexLitOnly)
    {
        // Vertex-lit objects take the leading candidates as they come. The block keeps its
        // defaults otherwise: no main light, no additional lights and zero SH, without ambient or
        // probes.
        const int n = std::min(count, std::min(gGraphicsCaps.maxLights, LightManager::kMaxVertexLights));
        for (int j = 0; j < n; ++j)
            lights.push_back(scratch[first + j].light);
        block.vertexLightCount = n;
        scratch.resize(first);
        return;
    }
    if (Light* main = manager.GetMainLight();
        main != nullptr && (main->GetCullingMask() & layerMask) != 0 && !main->HasCookie() &&
        !(excludeAuto && main->GetLightmappingForRender() == Light::kLightmappingAuto))
        block.mainLight = main;
    // Fills coefficient 0 of the three channels. The factor is 1 / 0.2820948, which
    // LightSHToShaderConstants multiplies back: ambient 0.2 is stored as 0.709 and reaches the
    // constant as 0.2 again.
    for (int k = 0; k < 3; ++k)
        block.sh[k] = (&ambient.r)[k] * 3.5449078F;

    std::vector<Light*> additional, vertex;
    int fadeIndex = -1;
    for (int j = 0; j < count; ++j)
    {
        const LightCandidate& candidate = scratch[first + j];
        Light& light = *candidate.light;
        const int mode = light.GetRenderMode();
        const bool realtimeOnLightmapped =
            lightmapped && light.GetLightmappingForRender() == Light::kLightmappingRealtimeOnly;
        // The main light usually turns up among the candidates too and is skipped here. A
        // realtime-only light on a lightmapped object goes on instead and is sorted like the
        // others.
        if (&light == block.mainLight && !realtimeOnLightmapped)
            continue;
        bool pixel;
        if (block.mainLight == nullptr && light.GetType() == Light::kDirectional && mode == Light::kRenderNotImportant)
            pixel = false;
        else if (block.mainLight == nullptr && light.GetType() == Light::kDirectional && !light.HasCookie() &&
                 !realtimeOnLightmapped)
        {
            // The first suitable directional light in candidate order wins; later ones find the
            // place taken and compete for the remaining slots.
            block.mainLight = &light;
            continue;
        }
        else if (mode == Light::kRenderImportant)
            pixel = true;
        else
            pixel = mode != Light::kRenderNotImportant && int(additional.size()) < maxPixelLights;
        // Important lights get a pixel pass even past maxPixelLights, yet they count towards it:
        // with a limit of 2, two important lights leave no room for an automatic one after them.
        // With noAddPasses, pixel lights fall through to vertex lights or SH.
        if (pixel && !noAddPasses)
        {
            // An unseen pixel light is left out entirely: it takes no slot and does not fall back
            // to vertex or SH lighting.
            if (!candidate.visible)
                continue;
            additional.push_back(&light);
            // Remembers the automatic light that fills the last slot, the one likely to lose its
            // place as importances change. An important light keeps its pass regardless, so it is
            // not faded.
            if (int(additional.size()) == maxPixelLights && mode != Light::kRenderImportant)
                fadeIndex = j;
            continue;
        }
        if (lightmapped)
            continue;
        // Vertex lights are uploaded by position, which a directional light does not have, so it
        // goes to SH, as do lights beyond the fourth.
        if (light.GetType() == Light::kDirectional || int(vertex.size()) == kMaxForwardVertexLights)
            AddLightToSH(node, light, block.sh, 1);
        else
            vertex.push_back(&light);
    }
    const int vertexBefore = int(vertex.size());
    bool dropped = false;
    if (const float f = Fade(scratch, first, fadeIndex, count); fadeIndex >= 0 && f != 1)
    {
        block.lastAddLightBlend = f;
        if (!lightmapped)
        {
            Light& light = *scratch[first + fadeIndex].light;
            if (light.GetType() == Light::kDirectional)
                AddLightToSH(node, light, block.sh, 1 - f);
            else
            {
                // Goes in front because SetupForwardBaseLights scales slot 0 by 1 -
                // lastAddLightBlend: at a blend of 0.7 the vertex copy carries the other 0.3.
                vertex.insert(vertex.begin(), &light);
                if (int(vertex.size()) > kMaxForwardVertexLights)
                {
                    vertex.pop_back();
                    dropped = true;
                }
            }
        }
    }
    if (!vertex.empty())
    {
        // Uses the vertex count from before the insertion, since the inserted light is already
        // counted in additional. Two additional and four vertex lights with one dropped give 2 + 4
        // - 1 - 1 = 4.
        const int i = int(additional.size()) + vertexBefore - 1 - (dropped ? 1 : 0);
        block.lastVertexLightBlend = Fade(scratch, first, i, count);
    }
    block.addLightCount = int(additional.size());
    block.vertexLightCount = int(vertex.size());
    lights.insert(lights.end(), additional.begin(), additional.end());
    lights.insert(lights.end(), vertex.begin(), vertex.end());
    // Must come after the last Fade call, which still reads the candidates.
    scratch.resize(first);
    if (probeLit != nullptr)
    {
        SHCoefficients probeSH;
        float weights[4];
        int cell = -1;
        probes->GetInterpolatedLightProbe(probeLit->GetLightProbeInterpolationPosition(), probeLit, probeSH, cell,
                                          weights);
        for (int k = 0; k < 27; ++k)
            block.sh[k] += probeSH[k];
    }
}

void LightSHToShaderConstants(const SHCoefficients& sh)
{
    static const char* const kA[3] = { "ziruz_SHAr", "ziruz_SHAg", "ziruz_SHAb" };
    static const char* const kB[3] = { "ziruz_SHBr", "ziruz_SHBg", "ziruz_SHBb" };
    BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
    for (int c = 0; c < 3; ++c)
    {
        const auto at = [&sh, c](int k) { return sh[k * 3 + c]; };
        // Coefficient 6 holds z * z - 1/3, so its constant part, a third of 0.2365437, is
        // subtracted here. For a white light along +z, the parts for a normal along +z are 0.47 +
        // 0.94 + 0.88 - 0.29 = 2, the promised twice the colour.
        values.SetVector(Vector(kA[c]), -0.3257350F * at(3), -0.3257350F * at(1), 0.3257350F * at(2),
                         0.2820948F * at(0) - 0.0788479F * at(6));
        values.SetVector(Vector(kB[c]), 0.2731371F * at(4), -0.2731371F * at(5), 0.2365437F * at(6),
                         -0.2731371F * at(7));
    }
    values.SetVector(Vector("ziruz_SHC"), 0.1365685F * sh[24], 0.1365685F * sh[25], 0.1365685F * sh[26], 1);
}

// Here lights must point at the block's own range, its firstLight entry, because the vertex lights
// are found by skipping addLightCount entries from there.
void SetupForwardBaseLights(const ForwardLightsBlock& block, Light* const* lights)
{
    static const int vertexLightKeyword = GetShaderKeywordIndex("VERTEXLIGHT_ON");
    // Beside it, one or two lights choose a variant that lights only the slots in use.
    static const int oneVertexLightKeyword = GetShaderKeywordIndex("VERTEXLIGHT_ONE");
    static const int twoVertexLightsKeyword = GetShaderKeywordIndex("VERTEXLIGHT_TWO");
    LightSHToShaderConstants(block.sh);
    BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
    const int n = std::min(block.vertexLightCount, kMaxForwardVertexLights);
    if (n > 0)
    {
        // Slots without a light stay black, so a shader that sums all four gets nothing from them.
        float x[4] = {}, y[4] = {}, z[4] = {}, atten[4] = { 1, 1, 1, 1 };
        float colors[4][4] = {};
        Light* const* vertex = lights + block.addLightCount;
        for (int j = 0; j < n; ++j)
        {
            const Light& light = *vertex[j];
            float scale = 2 * light.GetIntensity();
            if (j == 0 && block.lastAddLightBlend != 1)
                scale *= 1 - block.lastAddLightBlend;
            else if (j == n - 1)
                scale *= block.lastVertexLightBlend;
            const ColorRGBAf c = ColorToActiveSpace(light.GetColor());
            colors[j][0] = c.r * scale, colors[j][1] = c.g * scale, colors[j][2] = c.b * scale,
            colors[j][3] = c.a * scale;
            const Vector3f p = light.GetWorldPosition();
            x[j] = p.x, y[j] = p.y, z[j] = p.z;
            atten[j] = LightQuadraticAttenuation(light.GetRange());
        }
        values.SetVector(Vector("ziruz_4LightPosX0"), x);
        values.SetVector(Vector("ziruz_4LightPosY0"), y);
        values.SetVector(Vector("ziruz_4LightPosZ0"), z);
        values.SetVector(Vector("ziruz_4LightAtten0"), atten);
        static const char* const kColors[4] = { "ziruz_LightColor0", "ziruz_LightColor1", "ziruz_LightColor2",
                                                "ziruz_LightColor3" };
        // All four colours are written, including the unused ones, so none is left over from an
        // object drawn before.
        for (int j = 0; j < 4; ++j)
            values.SetVector(Vector(kColors[j]), colors[j]);
    }
    // Keywords are global state that outlasts the object, so each is switched on or off on every
    // call. Three or four lights enable VERTEXLIGHT_ON alone.
    const auto set = [](int keyword, bool on) {
        on ? g_ShaderKeywords.Enable(keyword) : g_ShaderKeywords.Disable(keyword);
    };
    set(vertexLightKeyword, n > 0);
    set(oneVertexLightKeyword, n == 1);
    set(twoVertexLightsKeyword, n == 2);
    if (Light* main = block.mainLight)
    {
        const Vector3f back = -main->GetWorldForward();
        // The w of 0 marks a direction, pointing back towards the light, instead of a position.
        values.SetVector(Vector("_WorldSpaceLightPos0"), back.x, back.y, back.z, 0);
        Matrix4x4f lightMatrix = Matrix4x4f::identity;
        main->CalculateLightMatrix(main->GetWorldToLocalMatrix(), lightMatrix);
        values.SetExtraMatrix(FindBuiltinShaderParam(kBuiltinMatrixParam, "_LightMatrix0"), lightMatrix.GetPtr());
        main->SetLightKeyword();
        main->SetLightColorAndTexture(1);
    }
    else
        values.SetVector(Vector("_LightColor0"), 0, 0, 0, 0);
}

void SetupVertexLights(int count, Light* const* lights)
{
    // Lights past the device's limit are left out; with a count of 0 the loop is skipped and
    // disabling starts at slot 0.
    const int n = std::min(count, gGraphicsCaps.maxLights);
    for (int i = 0; i < n; ++i)
        lights[i]->SetVertexLight(i);
    GetGfxDevice().DisableLights(n);
}
