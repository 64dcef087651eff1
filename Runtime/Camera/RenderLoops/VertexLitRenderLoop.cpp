/*
 * Draws one object list with vertex lighting in two walks. The first picks a subshader for each
 * object, gathers its lights and appends a record per suitable pass; the records are then sorted.
 * The second walk draws them in that order, and sets lights and material pass only when a record
 * cannot join the previous one. Both walks share a scratch store in which objects and lights are
 * found by index, so sorting the records leaves those links intact.
 */
#include "External/zudizider/Library/Runtime/IntShader.h"
#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Camera/RenderLoops/PassBatching.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderLoopSteps.h"
#include "Runtime/Camera/RenderLoops/RenderPassList.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include <algorithm>

using namespace ZudiziDer;

namespace
{
    // The bits lie above the pass index in the low byte: pass 2, drawn first of several, gets the
    // key 0x30002, and a later pass 3 gets 0x20003.
    const PassListLayout kVertexLitPasses { .firstPassBit = 1U << 16,
                                            .multiPassBit = 1U << 17,
                                            .lightModeInKey = false,
                                            .byShader = false,
                                            .staticBatchDescending = false };

    // What the first walk finds for one object. Its lights are a run in the shared light array,
    // held as an index because the array may move while it grows. subShader stays -1 for an object
    // that has no usable subshader and so gets no records.
    struct VertexLitObject
    {
        int subShader = -1;
        size_t firstLight = 0;
        int lightCount = 0;
    };

    // Reused from call to call so that the vectors keep their capacity; contents are valid for one
    // list only.
    struct VertexLitScratch
    {
        std::vector<VertexLitObject> objects;
        std::vector<Light*> lights;
        std::vector<LightCandidate> candidates;
        std::vector<RenderPassData> passes;
    };

    VertexLitScratch& GetVertexLitScratch()
    {
        // Created on first use and never deleted, so no destructor runs for it at exit.
        static VertexLitScratch* scratch = new VertexLitScratch();
        return *scratch;
    }

    // What decides whether a pass record draws with the state the previous one set up.
    struct VertexLitBatchKey
    {
        DrawKey draw;
        const VertexLitObject* data = nullptr;
    };

    // Vertex-lit keys batch with the same pass index.
    bool CanBatchVertexLit(const VertexLitBatchKey& a, const VertexLitBatchKey& b, const std::vector<Light*>& lights)
    {
        if (!CanBatchDraws(a.draw, b.draw, 0xFF))
            return false;
        const auto lightsOf = [&lights](const VertexLitObject& d) { return lights.begin() + ptrdiff_t(d.firstLight); };
        // Lights are compared as pointers in order, so the same two lights the other way round do
        // not match. The count test must come before std::equal, which takes the length of the
        // first run for both.
        return a.data->subShader == b.data->subShader && a.data->lightCount == b.data->lightCount &&
               std::equal(lightsOf(*a.data), lightsOf(*a.data) + a.data->lightCount, lightsOf(*b.data));
    }
}

void VertexLitPerformRendering(RenderLoop& loop, RenderObjects& objects)
{
    GfxDevice& device = GetGfxDevice();
    device.InvalidatePropertyCache(nullptr, false);
    VertexLitScratch& scratch = GetVertexLitScratch();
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
        // Added even when the object is skipped below, since a record's object index is used for
        // both arrays: without it, a skipped object 0 would give object 1 the wrong data.
        scratch.objects.push_back(VertexLitObject());
        IntShader& shader = o.shader->GetRuntimeShader();
        const int subShader =
            o.subShader >= 0 ? o.subShader
                             : shader.GetActiveSubShaderIndex(lightmapped ? kPathVertexLitLightmapped : kPathVertexLit);
        if (subShader < 0)
            continue;
        VertexLitObject& data = scratch.objects.back();
        data.subShader = subShader;
        // Without render settings the run stays empty: it starts at the current end and lightCount
        // remains 0.
        data.firstLight = scratch.lights.size();
        if (settings != nullptr)
        {
            const TransformInfo& info = o.node->transform;
            // Shifting a 32-bit value by 32 or more is undefined, so a layer outside 0 to 31 gives
            // an empty mask; a negative one turns into a large unsigned number and ends there too.
            const uint32_t layer = uint32_t(o.node->renderer->GetLayer());
            const size_t first = scratch.candidates.size();
            const int count =
                settings->GetLightManager().FindLightsForObject(info.worldAABB, info.localAABB, info.worldMatrix,
                                                                info.invScale, layer < 32 ? 1U << layer : 0U,
                                                                scratch.candidates, lightmapped);
            // Lights past the limit are dropped from the end: with 10 found and a limit of 8, the
            // first 8 are kept.
            data.lightCount = std::min(count, maxLights);
            for (int j = 0; j < data.lightCount; ++j)
                scratch.lights.push_back(scratch.candidates[first + j].light);
            // The light pointers are copied by now, so the candidates are cut back to where this
            // object's began.
            scratch.candidates.resize(first);
        }
        AppendPassRecords(
            shader.GetSubShader(subShader), i, kVertexLitPasses,
            [&](const Pass& pass) {
                return IsPassSuitableVertexLit(options, pass.GetRequirements(), pass.GetLightMode(), lightmapped,
                                               false);
            },
            scratch.passes);
    }
    SortPassRecords(loop, objects, kVertexLitPasses, scratch.passes);

    static BatchRenderer* batcher = new BatchRenderer();
    BatchedPassDrawer<VertexLitBatchKey> drawer(loop, *batcher);
    const auto canBatch = [&scratch](const VertexLitBatchKey& a, const VertexLitBatchKey& b) {
        return CanBatchVertexLit(a, b, scratch.lights);
    };
    // -1 means nothing has been drawn yet; an unsigned lightmap index cannot equal it, so the
    // first record causes no invalidation.
    int previousLightmap = -1;
    for (const RenderPassData& entry : scratch.passes)
    {
        RenderObjectData& o = objects[entry.object];
        const VertexLitObject& data = scratch.objects[entry.object];
        drawer.ReachQueue(o.queue);
        BaseRenderer& renderer = *o.node->renderer;
        // A renderer with values of its own and a multi-pass object outside a static batch never reuse
        // the state set up for another draw.
        const bool alone = renderer.GetCustomProperties() != nullptr ||
                           (o.staticBatchIndex == 0 && (entry.key & kVertexLitPasses.multiPassBit) != 0);
        // The key keeps a pointer into scratch.objects, which holds because that vector no longer
        // grows in this walk.
        const bool joins = drawer.Join({ DrawKey(o, entry.key), &data }, alone, canBatch);
        // Lightmaps are bound behind the device's state cache.
        if (previousLightmap != -1 && o.lightmapIndex != previousLightmap)
            device.InvalidateState();
        previousLightmap = o.lightmapIndex;
        device.SetWorldMatrix(Matrix4x4f::identity.GetPtr());
        if (settings != nullptr)
            settings->SetupAmbient();
        SetupObjectScaleAndLODFade(o.node->lodFade, o.node->transform.invScale);
        const ChannelAssigns* channels = drawer.Channels();
        // A joining record draws with the lights and pass already set, which is why the batch key
        // compares subshader and lights. Otherwise keywords and lights are set first, so that they
        // are in place when the pass is applied.
        if (!joins)
        {
            SetupLightmaps(renderer);
            SetupVertexLights(data.lightCount, scratch.lights.data() + data.firstLight);
            channels = o.material->SetPassWithShader(entry.PassIndex(), o.shader, data.subShader);
        }
        // Without channels there is nothing to draw with, and the record is passed over.
        if (channels != nullptr)
            drawer.Draw(o, *channels, alone);
    }
    drawer.Finish();
}
