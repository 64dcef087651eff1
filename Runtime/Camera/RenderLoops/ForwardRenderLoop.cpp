#include "External/zudizider/Library/Runtime/IntShader.h"
#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderLoopSteps.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include <algorithm>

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
    for (const PassData& entry : scratch.passes)
    {
        RenderObjectData& o = objects[entry.object];
        const ObjectData& data = scratch.objects[entry.object];
        const ForwardLightsBlock& block = scratch.blocks[data.lightBlock];
        Light* const* lights = scratch.lights.data() + block.firstLight;
        renderables.ReachQueue(o.queue);
        if (settings != nullptr)
            settings->SetupAmbient();
        SetupObjectScaleAndLODFade(o.node->lodFade, o.node->transform.invScale);
        BaseRenderer& renderer = *o.node->renderer;
        const int lightMode = entry.LightMode();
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
        if (const ChannelAssigns* channels = o.material->SetPassWithShader(entry.PassIndex(), o.shader, data.subShader))
            DrawRenderObject(o, *channels);
    }
    renderables.Finish();
    device.SetViewMatrix(loop.worldToCamera.GetPtr());
}
