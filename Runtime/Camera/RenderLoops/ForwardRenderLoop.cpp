#include "External/zudizider/Library/Runtime/IntShader.h"
#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderLoopSteps.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include <algorithm>
#include <cmath>
#include <cstring>

using namespace ZudiziDer;

namespace
{
    const uint32_t kFirstPassBit = 1U << 24;
    const uint32_t kMultiPassBit = 1U << 25;

    struct ObjectData
    {
        int subShader = -1;
        size_t lightBlock = 0;
    };

    struct PassData
    {
        uint32_t object;
        uint32_t key;
        int PassIndex() const { return int(key & 0xFF); }
        int LightMode() const { return int((key >> 8) & 0xFF); }
    };

    // Scratch kept from render to render, so a warm loop allocates nothing.
    struct ForwardScratch
    {
        std::vector<ObjectData> objects;
        std::vector<ForwardLightsBlock> blocks;
        std::vector<Light*> lights;
        std::vector<LightCandidate> candidates;
        std::vector<PassData> passes;
    };

    ForwardScratch& GetScratch()
    {
        static ForwardScratch* scratch = new ForwardScratch();
        return *scratch;
    }

    // What decides whether a pass record draws with the state the previous one set up.
    struct BatchKey
    {
        const RenderObjectData* object = nullptr;
        const ForwardLightsBlock* block = nullptr;
        int subShader = -1;
        uint32_t passKey = 0;
        Vector4f lightmapTilingOffset;
    };

    bool SameLights(const ForwardLightsBlock& a, const ForwardLightsBlock& b, const std::vector<Light*>& lights)
    {
        if (a.mainLight != b.mainLight || a.addLightCount != b.addLightCount ||
            a.vertexLightCount != b.vertexLightCount || std::memcmp(a.sh, b.sh, sizeof(a.sh)) != 0 ||
            std::fabs(a.lastAddLightBlend - b.lastAddLightBlend) >= 1e-6F ||
            std::fabs(a.lastVertexLightBlend - b.lastVertexLightBlend) >= 1e-6F)
            return false;
        const size_t count = size_t(a.addLightCount + a.vertexLightCount);
        return std::equal(lights.begin() + ptrdiff_t(a.firstLight), lights.begin() + ptrdiff_t(a.firstLight + count),
                          lights.begin() + ptrdiff_t(b.firstLight));
    }

    bool CanBatchForward(const BatchKey& a, const BatchKey& b, const std::vector<Light*>& lights)
    {
        if (a.object == nullptr || b.object == nullptr)
            return false;
        const RenderObjectData& oa = *a.object;
        const RenderObjectData& ob = *b.object;
        const VisibleNode& na = *oa.node;
        const VisibleNode& nb = *ob.node;
        return na.renderer->GetRendererType() == nb.renderer->GetRendererType() &&
               na.transform.transformType == nb.transform.transformType && oa.material == ob.material &&
               oa.shader == ob.shader && SameLights(*a.block, *b.block, lights) && a.subShader == b.subShader &&
               (a.passKey & 0xFFFF) == (b.passKey & 0xFFFF) &&
               std::fabs(na.transform.invScale - nb.transform.invScale) < 1e-6F &&
               std::fabs(na.lodFade - nb.lodFade) < 0.0625F && oa.lightmapIndex == ob.lightmapIndex &&
               a.lightmapTilingOffset == b.lightmapTilingOffset;
    }
}

bool IsPassSuitableForward(int options, int requirements, int lightMode, bool lightmapped, bool rgbmLightmaps,
                           bool vertexLitSubShader, bool hasAddLights)
{
    if ((requirements & ~options) != 0)
        return false;
    if (vertexLitSubShader)
        return IsPassSuitableVertexLit(options, requirements, lightMode, lightmapped, rgbmLightmaps);
    return lightMode == kLightModeAlways || lightMode == kLightModeForwardBase ||
           (lightMode == kLightModeForwardAdd && hasAddLights);
}

void ForwardPerformRendering(RenderLoop& loop, RenderObjects& objects)
{
    ForwardScratch& scratch = GetScratch();
    scratch.objects.clear();
    scratch.blocks.clear();
    scratch.lights.clear();
    scratch.passes.clear();
    const int options = GetRenderOptions();
    QualitySettings* quality = GetQualitySettingsPtr();
    const int maxPixelLights = quality != nullptr ? quality->GetCurrent().pixelLightCount : 0;
    RenderSettings* settings = GetRenderSettingsPtr();
    const ColorRGBAf ambient = settings != nullptr ? ColorToActiveSpace(settings->GetAmbientLight()) : ColorRGBAf();

    for (uint32_t i = 0; i < objects.size(); ++i)
    {
        RenderObjectData& o = objects[i];
        const bool lightmapped = o.node->renderer->IsLightmapped();
        scratch.objects.push_back(ObjectData());
        IntShader& shader = o.shader->GetRuntimeShader();
        int subShader = o.subShader >= 0 ? o.subShader : shader.GetActiveSubShaderIndex(kPathForward);
        bool vertexLit = false, noAddPasses = false;
        if (subShader >= 0)
            noAddPasses = !shader.GetSubShader(subShader).HasForwardAddPass();
        else
        {
            subShader = shader.GetActiveSubShaderIndex(lightmapped ? kPathVertexLitLightmapped : kPathVertexLit);
            vertexLit = true;
        }
        if (subShader < 0)
            continue;
        scratch.objects.back().subShader = subShader;
        scratch.objects.back().lightBlock = scratch.blocks.size();
        scratch.blocks.emplace_back();
        if (settings != nullptr)
            FindForwardLightsForObject(settings->GetLightManager(), *o.node, lightmapped, vertexLit, maxPixelLights,
                                       noAddPasses, ambient, scratch.blocks.back(), scratch.lights, scratch.candidates);
        const bool hasAddLights = scratch.blocks.back().addLightCount != 0;
        SubShader& sub = shader.GetSubShader(subShader);
        int suitable = 0;
        for (int p = 0; p < sub.GetPassCount() && suitable < 2; ++p)
        {
            Pass& pass = sub.GetPass(p);
            suitable += IsPassSuitableForward(options, pass.GetRequirements(), pass.GetLightMode(), lightmapped, false,
                                              vertexLit, hasAddLights);
        }
        bool firstAppended = true;
        for (int p = 0; p < sub.GetPassCount(); ++p)
        {
            Pass& pass = sub.GetPass(p);
            if (!IsPassSuitableForward(options, pass.GetRequirements(), pass.GetLightMode(), lightmapped, false,
                                       vertexLit, hasAddLights))
                continue;
            uint32_t key = uint32_t(p) | (uint32_t(pass.GetLightMode()) << 8);
            if (firstAppended)
                key |= kFirstPassBit;
            if (suitable >= 2)
                key |= kMultiPassBit;
            firstAppended = false;
            scratch.passes.push_back({ i, key });
        }
    }

    const bool opaque = loop.queueStart < 2501;
    std::sort(scratch.passes.begin(), scratch.passes.end(), [&objects, opaque](const PassData& a, const PassData& b) {
        const RenderObjectData& da = objects[a.object];
        const RenderObjectData& db = objects[b.object];
        if (da.queue != db.queue)
            return da.queue < db.queue;
        if (!opaque && da.distance != db.distance)
            return da.distance < db.distance;
        const bool fa = (a.key & kFirstPassBit) != 0, fb = (b.key & kFirstPassBit) != 0;
        if (fa != fb)
            return fa;
        if (da.lightmapIndex != db.lightmapIndex)
            return da.lightmapIndex < db.lightmapIndex;
        if (da.staticBatchIndex != db.staticBatchIndex)
            return da.staticBatchIndex > db.staticBatchIndex;
        if (da.staticBatchIndex == 0 && da.materialIndex != db.materialIndex)
            return da.materialIndex < db.materialIndex;
        if (da.shader->GetInstanceID() != db.shader->GetInstanceID())
            return da.shader->GetInstanceID() < db.shader->GetInstanceID();
        if (da.material->GetInstanceID() != db.material->GetInstanceID())
            return da.material->GetInstanceID() < db.material->GetInstanceID();
        if (a.PassIndex() != b.PassIndex())
            return a.PassIndex() < b.PassIndex();
        if (opaque && da.distance != db.distance)
            return da.distance > db.distance;
        return a.object < b.object;
    });

    GfxDevice& device = GetGfxDevice();
    device.SetViewMatrix(loop.worldToCamera.GetPtr());
    RenderableCaller renderables(loop);
    static BatchRenderer* batcher = new BatchRenderer();
    BatchKey previous;
    const ChannelAssigns* previousChannels = nullptr;
    int currentQueue = loop.queueStart;
    for (const PassData& entry : scratch.passes)
    {
        RenderObjectData& o = objects[entry.object];
        const ObjectData& data = scratch.objects[entry.object];
        const ForwardLightsBlock& block = scratch.blocks[data.lightBlock];
        Light* const* lights = scratch.lights.data() + block.firstLight;
        if (o.queue > currentQueue)
        {
            batcher->Flush();
            previous = BatchKey();
            currentQueue = o.queue;
        }
        renderables.ReachQueue(o.queue);
        BaseRenderer& renderer = *o.node->renderer;
        const int lightMode = entry.LightMode();
        const BatchKey key { &o, &block, data.subShader, entry.key,
                             o.staticBatchIndex != 0 ? Vector4f(1, 1, 0, 0) : renderer.GetLightmapTilingOffset() };
        // A renderer with values of its own, a multi-pass object outside a static batch and an
        // additive pass never reuse the state set up for another draw.
        const bool alone = renderer.GetCustomProperties() != nullptr || lightMode == kLightModeForwardAdd ||
                           (o.staticBatchIndex == 0 && (entry.key & kMultiPassBit) != 0);
        const bool joins = !alone && previousChannels != nullptr && CanBatchForward(previous, key, scratch.lights);
        if (!joins)
        {
            batcher->Flush();
            previous = alone ? BatchKey() : key;
            previousChannels = nullptr;
        }
        if (settings != nullptr)
            settings->SetupAmbient();
        SetupObjectScaleAndLODFade(o.node->lodFade, o.node->transform.invScale);
        if (lightMode == kLightModeForwardAdd)
        {
            for (int j = 0; j < block.addLightCount; ++j)
            {
                const float fade = j == block.addLightCount - 1 ? block.lastAddLightBlend : 1.0F;
                lights[j]->SetupForwardAddLight(fade);
                if (const ChannelAssigns* channels =
                        o.material->SetPassWithShader(entry.PassIndex(), o.shader, data.subShader))
                    DrawRenderObject(o, *channels);
            }
            continue;
        }
        const ChannelAssigns* channels = previousChannels;
        if (!joins)
        {
            if (lightMode == kLightModeAlways)
            {
                device.DisableLights(0);
                const SHCoefficients none = {};
                LightSHToShaderConstants(none);
                SetupLightmaps(renderer);
            }
            else if (lightMode == kLightModeVertex || lightMode == kLightModeVertexLM ||
                     lightMode == kLightModeVertexLMRGBM)
            {
                device.SetWorldMatrix(Matrix4x4f::identity.GetPtr());
                SetupLightmaps(renderer);
                SetupVertexLights(block.vertexLightCount, lights + block.addLightCount);
            }
            else if (lightMode == kLightModeForwardBase)
            {
                device.SetWorldMatrix(Matrix4x4f::identity.GetPtr());
                SetupForwardBaseLights(block, lights);
                SetupLightmaps(renderer);
            }
            channels = o.material->SetPassWithShader(entry.PassIndex(), o.shader, data.subShader);
        }
        if (channels == nullptr)
            continue;
        if (alone)
            DrawRenderObject(o, *channels);
        else
        {
            batcher->Add(renderer, o.subsetIndex, *channels, o.node->transform.worldMatrix,
                         uint32_t(o.node->transform.transformType));
            previousChannels = channels;
        }
    }
    batcher->Flush();
    renderables.Finish();
    device.SetViewMatrix(loop.worldToCamera.GetPtr());
}
