/*
 * Draws one queue range of objects with forward lighting, in two stages. The first stage chooses a
 * subshader for each object, gathers its lights into a block and appends a record for every
 * suitable pass. The records are then sorted, and the second stage walks them, setting up lights,
 * lightmaps and pass only where a record cannot share the state of the one before. Records,
 * objects and blocks refer to each other by index, so the first stage must be complete before the
 * second takes pointers into the scratch lists.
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
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include <algorithm>
#include <cmath>
#include <cstring>

using namespace ZudiziDer;

namespace
{
    // The two flags at bits 24 and 25 stay clear of the light mode in bits 8 to 15, and of the low
    // 16 bits that batching compares.
    const PassListLayout kForwardPasses { .firstPassBit = 1U << 24,
                                          .multiPassBit = 1U << 25,
                                          .lightModeInKey = true,
                                          .byShader = true,
                                          .staticBatchDescending = true };

    struct ForwardObject
    {
        // Stays -1 for an object with no usable subshader; such an object gets no pass records, so
        // its light block index is not read.
        int subShader = -1;
        size_t lightBlock = 0;
    };

    // A key of 0x01000402 gives 4: the shift drops the low byte and the mask removes the flags
    // above bit 15.
    int LightModeOf(const RenderPassData& entry) { return int((entry.key >> 8) & 0xFF); }

    // Scratch kept from render to render, so a warm loop allocates nothing.
    struct ForwardScratch
    {
        std::vector<ForwardObject> objects;
        std::vector<ForwardLightsBlock> blocks;
        // One list for all objects. Blocks hold a start index into it instead of a pointer,
        // because the list can reallocate while objects are still being added.
        std::vector<Light*> lights;
        std::vector<LightCandidate> candidates;
        std::vector<RenderPassData> passes;
    };

    ForwardScratch& GetForwardScratch()
    {
        static ForwardScratch* scratch = new ForwardScratch();
        return *scratch;
    }

    // What decides whether a pass record draws with the state the previous one set up.
    struct ForwardBatchKey
    {
        DrawKey draw;
        const ForwardLightsBlock* block = nullptr;
        int subShader = -1;
    };

    bool SameLights(const ForwardLightsBlock& a, const ForwardLightsBlock& b, const std::vector<Light*>& lights)
    {
        // The cheap counts and main light are tested first. The harmonics must match bit for bit,
        // while the two blend factors may differ by less than 1e-6.
        if (a.mainLight != b.mainLight || a.addLightCount != b.addLightCount ||
            a.vertexLightCount != b.vertexLightCount || std::memcmp(a.sh, b.sh, sizeof(a.sh)) != 0 ||
            std::fabs(a.lastAddLightBlend - b.lastAddLightBlend) >= 1e-6F ||
            std::fabs(a.lastVertexLightBlend - b.lastVertexLightBlend) >= 1e-6F)
            return false;
        // An object's additive lights come first in its range and its vertex lights follow, so 2
        // additive and 3 vertex lights compare five pointers. The order counts: the same lights
        // listed differently do not match.
        const size_t count = size_t(a.addLightCount + a.vertexLightCount);
        return std::equal(lights.begin() + ptrdiff_t(a.firstLight), lights.begin() + ptrdiff_t(a.firstLight + count),
                          lights.begin() + ptrdiff_t(b.firstLight));
    }

    // Forward keys batch with the same pass index and light mode.
    bool CanBatchForward(const ForwardBatchKey& a, const ForwardBatchKey& b, const std::vector<Light*>& lights)
    {
        // The mask leaves out the first-pass and multi-pass flags, so two records that differ only
        // there can still share a set-up.
        return CanBatchDraws(a.draw, b.draw, 0xFFFF) && a.subShader == b.subShader &&
               SameLights(*a.block, *b.block, lights);
    }
}

bool IsPassSuitableForward(int options, int requirements, int lightMode, bool lightmapped, bool rgbmLightmaps,
                           bool vertexLitSubShader, bool hasAddLights)
{
    // Every required bit must be on offer. Requirements 0b110 against options 0b010 leave 0b100,
    // and the pass is refused.
    if ((requirements & ~options) != 0)
        return false;
    if (vertexLitSubShader)
        return IsPassSuitableVertexLit(options, requirements, lightMode, lightmapped, rgbmLightmaps);
    return lightMode == kLightModeAlways || lightMode == kLightModeForwardBase ||
           (lightMode == kLightModeForwardAdd && hasAddLights);
}

void ForwardPerformRendering(RenderLoop& loop, RenderObjects& objects)
{
    // No light casts shadows here: every pass takes its shadowless variant.
    SetNoShadowsKeywords();
    ForwardScratch& scratch = GetForwardScratch();
    scratch.objects.clear();
    scratch.blocks.clear();
    scratch.lights.clear();
    scratch.passes.clear();
    const int options = GetRenderOptions();
    QualitySettings* quality = GetQualitySettingsPtr();
    // Without quality settings the pixel light limit is zero.
    const int maxPixelLights = quality != nullptr ? quality->GetCurrent().pixelLightCount : 0;
    RenderSettings* settings = GetRenderSettingsPtr();
    const ColorRGBAf ambient = settings != nullptr ? ColorToActiveSpace(settings->GetAmbientLight()) : ColorRGBAf();

    for (uint32_t i = 0; i < objects.size(); ++i)
    {
        RenderObjectData& o = objects[i];
        const bool lightmapped = o.node->renderer->IsLightmapped();
        // Added before anything can skip the object, so that scratch.objects[i] belongs to
        // objects[i]; the records use one index for both lists.
        scratch.objects.push_back(ForwardObject());
        IntShader& shader = o.shader->GetRuntimeShader();
        // A subshader already fixed by shader replacement wins over the shader's own forward
        // choice.
        int subShader = o.subShader >= 0 ? o.subShader : shader.GetActiveSubShaderIndex(kPathForward);
        bool vertexLit = false, noAddPasses = false;
        if (subShader >= 0)
            noAddPasses = !shader.GetSubShader(subShader).HasForwardAddPass();
        else
        {
            // With no forward subshader the object falls back to a vertex-lit one, chosen by
            // whether it is lightmapped. The vertexLit flag then changes both the light search and
            // the pass test.
            subShader = shader.GetActiveSubShaderIndex(lightmapped ? kPathVertexLitLightmapped : kPathVertexLit);
            vertexLit = true;
        }
        if (subShader < 0)
            continue;
        scratch.objects.back().subShader = subShader;
        // The index is taken before the block is appended, so it names the new last element.
        scratch.objects.back().lightBlock = scratch.blocks.size();
        scratch.blocks.emplace_back();
        if (settings != nullptr)
            FindForwardLightsForObject(settings->GetLightManager(), *o.node, lightmapped, vertexLit, maxPixelLights,
                                       noAddPasses, ambient, scratch.blocks.back(), scratch.lights, scratch.candidates);
        // Has to follow the light search, which fills in the count; an object with no additive
        // lights gets no additive record.
        const bool hasAddLights = scratch.blocks.back().addLightCount != 0;
        const SubShader& sub = shader.GetSubShader(subShader);
        AppendPassRecords(
            sub, i, kForwardPasses,
            [&](const Pass& pass) {
                return IsPassSuitableForward(options, pass.GetRequirements(), pass.GetLightMode(), lightmapped, false,
                                             vertexLit, hasAddLights);
            },
            scratch.passes);
    }
    // From here on the scratch lists no longer grow, so the block and light pointers held by the
    // batch keys stay valid through the drawing.
    SortPassRecords(loop, objects, kForwardPasses, scratch.passes);

    GfxDevice& device = GetGfxDevice();
    static BatchRenderer* batcher = new BatchRenderer();
    BatchedPassDrawer<ForwardBatchKey> drawer(loop, *batcher);
    const auto canBatch = [&scratch](const ForwardBatchKey& a, const ForwardBatchKey& b) {
        return CanBatchForward(a, b, scratch.lights);
    };
    for (const RenderPassData& entry : scratch.passes)
    {
        RenderObjectData& o = objects[entry.object];
        const ForwardObject& data = scratch.objects[entry.object];
        const ForwardLightsBlock& block = scratch.blocks[data.lightBlock];
        Light* const* lights = scratch.lights.data() + block.firstLight;
        drawer.ReachQueue(o.queue);
        BaseRenderer& renderer = *o.node->renderer;
        const int lightMode = LightModeOf(entry);
        // A renderer with values of its own, a multi-pass object outside a static batch and an
        // additive pass never reuse the state set up for another draw.
        const bool alone = renderer.GetCustomProperties() != nullptr || lightMode == kLightModeForwardAdd ||
                           (o.staticBatchIndex == 0 && (entry.key & kForwardPasses.multiPassBit) != 0);
        // Must come before any state is changed for this record: when the record does not join,
        // the draws still queued are flushed here and need the state they were collected under.
        const bool joins = drawer.Join({ DrawKey(o, entry.key), &block, data.subShader }, alone, canBatch);
        if (settings != nullptr)
            settings->SetupAmbient();
        SetupObjectScaleAndLODFade(o.node->lodFade, o.node->transform.invScale);
        if (lightMode == kLightModeForwardAdd)
        {
            // Each additive light is a full draw of the object. Only the last one is scaled: with
            // three lights the fades are 1, 1 and lastAddLightBlend.
            for (int j = 0; j < block.addLightCount; ++j)
            {
                const float fade = j == block.addLightCount - 1 ? block.lastAddLightBlend : 1.0F;
                lights[j]->SetupForwardAddLight(fade);
                if (const ChannelAssigns* channels =
                        o.material->SetPassWithShader(entry.PassIndex(), o.shader, data.subShader))
                    DrawRenderObject(o, *channels);
            }
            // Additive records are always alone, so Join has already cleared the batch's channels
            // and the next record sets up its own state.
            continue;
        }
        // Null unless the record joins, in which case the set-up of the previous draw is used as
        // it stands.
        const ChannelAssigns* channels = drawer.Channels();
        if (!joins)
        {
            if (lightMode == kLightModeAlways)
            {
                // This mode takes no lighting, so lights and harmonics left by an earlier record
                // are cleared.
                device.DisableLights(0);
                const SHCoefficients none = {};
                LightSHToShaderConstants(none);
                SetupLightmaps(renderer);
            }
            else if (lightMode == kLightModeVertex || lightMode == kLightModeVertexLM ||
                     lightMode == kLightModeVertexLMRGBM)
            {
                // Replaces the matrix left by the last object before the lights are set up; the
                // object's own matrix follows when the instance is drawn.
                device.SetWorldMatrix(Matrix4x4f::identity.GetPtr());
                SetupLightmaps(renderer);
                // Skips the additive lights at the front of the object's range to reach its vertex
                // lights.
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
        // Null channels drop the record. The batch then has no channels either, so the following
        // record cannot join and sets up afresh.
        if (channels != nullptr)
            drawer.Draw(o, *channels, alone);
    }
    // Draws the last collected run, which no later record would flush; the batcher is static and
    // would otherwise carry it into the next render.
    drawer.Finish();
}
