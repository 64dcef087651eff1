#include "External/zudizider/Library/Runtime/IntShader.h"
#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderLoopSteps.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include <algorithm>
#include <cmath>

using namespace ZudiziDer;

namespace
{
    const uint32_t kFirstPassBit = 1U << 16;
    const uint32_t kMultiPassBit = 1U << 17;

    struct ObjectData
    {
        int subShader = -1;
        size_t firstLight = 0;
        int lightCount = 0;
    };

    struct PassData
    {
        uint32_t object;
        uint32_t key;
    };

    struct VertexLitScratch
    {
        std::vector<ObjectData> objects;
        std::vector<Light*> lights;
        std::vector<LightCandidate> candidates;
        std::vector<PassData> passes;
    };

    VertexLitScratch& GetScratch()
    {
        static VertexLitScratch* scratch = new VertexLitScratch();
        return *scratch;
    }

    // What decides whether a pass record draws with the state the previous one set up.
    struct BatchKey
    {
        const RenderObjectData* object = nullptr;
        const ObjectData* data = nullptr;
        uint32_t passKey = 0;
        Vector4f lightmapTilingOffset;
    };

    bool CanBatchVertexLit(const BatchKey& a, const BatchKey& b, const std::vector<Light*>& lights)
    {
        if (a.object == nullptr || b.object == nullptr)
            return false;
        const RenderObjectData& oa = *a.object;
        const RenderObjectData& ob = *b.object;
        const VisibleNode& na = *oa.node;
        const VisibleNode& nb = *ob.node;
        const auto lightsOf = [&lights](const ObjectData& d) { return lights.begin() + ptrdiff_t(d.firstLight); };
        return na.renderer->GetRendererType() == nb.renderer->GetRendererType() &&
               na.transform.transformType == nb.transform.transformType && oa.material == ob.material &&
               oa.shader == ob.shader && a.data->lightCount == b.data->lightCount &&
               std::equal(lightsOf(*a.data), lightsOf(*a.data) + a.data->lightCount, lightsOf(*b.data)) &&
               a.data->subShader == b.data->subShader && (a.passKey & 0xFF) == (b.passKey & 0xFF) &&
               std::fabs(na.transform.invScale - nb.transform.invScale) < 1e-6F &&
               std::fabs(na.lodFade - nb.lodFade) < 0.0625F && oa.lightmapIndex == ob.lightmapIndex &&
               a.lightmapTilingOffset == b.lightmapTilingOffset;
    }
}

void VertexLitPerformRendering(RenderLoop& loop, RenderObjects& objects)
{
    GfxDevice& device = GetGfxDevice();
    device.InvalidatePropertyCache(nullptr, false);
    VertexLitScratch& scratch = GetScratch();
    scratch.objects.clear();
    scratch.lights.clear();
    scratch.passes.clear();
    const int options = GetRenderOptions();
    RenderSettings* settings = GetRenderSettingsPtr();
    const int maxLights = std::min(gGraphicsCaps.maxLights, LightManager::kMaxVertexLights);

    for (uint32_t i = 0; i < objects.size(); ++i)
    {
        RenderObjectData& o = objects[i];
        // No lightmaps are loaded here, so no object counts as lightmapped.
        const bool lightmapped = false;
        scratch.objects.push_back(ObjectData());
        IntShader& shader = o.shader->GetRuntimeShader();
        const int subShader =
            o.subShader >= 0 ? o.subShader
                             : shader.GetActiveSubShaderIndex(lightmapped ? kPathVertexLitLightmapped : kPathVertexLit);
        if (subShader < 0)
            continue;
        ObjectData& data = scratch.objects.back();
        data.subShader = subShader;
        data.firstLight = scratch.lights.size();
        if (settings != nullptr)
        {
            const TransformInfo& info = o.node->transform;
            const uint32_t layer = uint32_t(o.node->renderer->GetLayer());
            const size_t first = scratch.candidates.size();
            const int count =
                settings->GetLightManager().FindLightsForObject(info.worldAABB, info.localAABB, info.worldMatrix,
                                                                info.invScale, layer < 32 ? 1U << layer : 0U,
                                                                scratch.candidates, lightmapped);
            data.lightCount = std::min(count, maxLights);
            for (int j = 0; j < data.lightCount; ++j)
                scratch.lights.push_back(scratch.candidates[first + j].light);
            scratch.candidates.resize(first);
        }
        SubShader& sub = shader.GetSubShader(subShader);
        int suitable = 0;
        for (int p = 0; p < sub.GetPassCount() && suitable < 2; ++p)
            suitable += IsPassSuitableVertexLit(options, sub.GetPass(p).GetRequirements(),
                                                sub.GetPass(p).GetLightMode(), lightmapped, false);
        bool firstAppended = true;
        for (int p = 0; p < sub.GetPassCount(); ++p)
        {
            Pass& pass = sub.GetPass(p);
            if (!IsPassSuitableVertexLit(options, pass.GetRequirements(), pass.GetLightMode(), lightmapped, false))
                continue;
            uint32_t key = uint32_t(p);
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
            return da.staticBatchIndex < db.staticBatchIndex;
        if (da.staticBatchIndex == 0 && da.materialIndex != db.materialIndex)
            return da.materialIndex < db.materialIndex;
        if (da.material->GetInstanceID() != db.material->GetInstanceID())
            return da.material->GetInstanceID() < db.material->GetInstanceID();
        if ((a.key & 0xFF) != (b.key & 0xFF))
            return (a.key & 0xFF) < (b.key & 0xFF);
        if (opaque && da.distance != db.distance)
            return da.distance > db.distance;
        return a.object < b.object;
    });

    device.SetViewMatrix(loop.worldToCamera.GetPtr());
    RenderableCaller renderables(loop);
    static BatchRenderer* batcher = new BatchRenderer();
    BatchKey previous;
    const ChannelAssigns* previousChannels = nullptr;
    int currentQueue = loop.queueStart;
    int previousLightmap = -1;
    for (const PassData& entry : scratch.passes)
    {
        RenderObjectData& o = objects[entry.object];
        const ObjectData& data = scratch.objects[entry.object];
        if (o.queue > currentQueue)
        {
            batcher->Flush();
            previous = BatchKey();
            currentQueue = o.queue;
        }
        renderables.ReachQueue(o.queue);
        BaseRenderer& renderer = *o.node->renderer;
        const BatchKey key { &o, &data, entry.key,
                             o.staticBatchIndex != 0 ? Vector4f(1, 1, 0, 0) : renderer.GetLightmapTilingOffset() };
        // A renderer with values of its own and a multi-pass object outside a static batch never reuse
        // the state set up for another draw.
        const bool alone =
            renderer.GetCustomProperties() != nullptr || (o.staticBatchIndex == 0 && (entry.key & kMultiPassBit) != 0);
        const bool joins = !alone && previousChannels != nullptr && CanBatchVertexLit(previous, key, scratch.lights);
        if (!joins)
        {
            batcher->Flush();
            previous = alone ? BatchKey() : key;
            previousChannels = nullptr;
        }
        // Lightmaps are bound behind the device's state cache.
        if (previousLightmap != -1 && o.lightmapIndex != previousLightmap)
            device.InvalidateState();
        previousLightmap = o.lightmapIndex;
        device.SetWorldMatrix(Matrix4x4f::identity.GetPtr());
        if (settings != nullptr)
            settings->SetupAmbient();
        SetupObjectScaleAndLODFade(o.node->lodFade, o.node->transform.invScale);
        const ChannelAssigns* channels = previousChannels;
        if (!joins)
        {
            SetupLightmaps(renderer);
            SetupVertexLights(data.lightCount, scratch.lights.data() + data.firstLight);
            channels = o.material->SetPassWithShader(int(entry.key & 0xFF), o.shader, data.subShader);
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
