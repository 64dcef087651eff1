/*
 * Holds the steps a render loop runs around its sorted passes: calling renderables between queues,
 * setting lightmap keywords, drawing one object and deciding whether a vertex-lit pass applies. A
 * loop reports each queue through ReachQueue as it goes and calls Finish at the end. The drawing
 * step relies on the material pass being set beforehand.
 */
#include "Runtime/Camera/RenderLoops/RenderLoopSteps.h"
#include "External/zudizider/Library/Runtime/IntShader.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include <algorithm>
#include <climits>

using namespace ZudiziDer;

// Starts one below the range, so the first ReachQueue includes queueStart itself.
RenderableCaller::RenderableCaller(const RenderLoop& loop) : m_Loop(loop), m_CalledUpTo(loop.queueStart - 1) {}

void RenderableCaller::ReachQueue(int queue)
{
    if (m_Loop.skipRenderables || queue <= m_CalledUpTo)
        return;
    RenderManager* manager = GetRenderManagerPtr();
    if (manager == nullptr)
        return;
    const int from = m_CalledUpTo + 1;
    // Moved on before any call, so a queue reached again calls nothing: from queueStart 0,
    // reaching 2000 covers 0 to 2000, and reaching 2450 then covers 2001 to 2450.
    m_CalledUpTo = queue;
    // A renderable may remove itself or others: each is looked up again before its call.
    std::vector<Renderable*> due;
    const RenderManager::Renderables& all = manager->GetRenderables();
    for (auto it = all.lower_bound(from); it != all.end() && it->first <= queue; ++it)
        due.push_back(it->second);
    for (Renderable* renderable : due)
    {
        // Only pointers are compared, so one that has left the map is not dereferenced.
        const RenderManager::Renderables& now = manager->GetRenderables();
        if (std::any_of(now.begin(), now.end(), [renderable](const auto& entry) { return entry.second == renderable; }))
            renderable->RenderRenderable();
    }
}

// queueEnd is exclusive, so the last queue to reach is one below it.
void RenderableCaller::Finish() { ReachQueue(m_Loop.queueEnd - 1); }

void SetupLightmaps(const BaseRenderer&)
{
    static const int off = GetShaderKeywordIndex("LIGHTMAP_OFF");
    static const int on = GetShaderKeywordIndex("LIGHTMAP_ON");
    static const int dirOff = GetShaderKeywordIndex("DIRLIGHTMAP_OFF");
    static const int dirOn = GetShaderKeywordIndex("DIRLIGHTMAP_ON");
    g_ShaderKeywords.Enable(off);
    g_ShaderKeywords.Enable(dirOff);
    g_ShaderKeywords.Disable(on);
    g_ShaderKeywords.Disable(dirOn);
}

void DrawRenderObject(const RenderObjectData& object, const ChannelAssigns& channels)
{
    SetupObjectMatrix(object.node->transform.worldMatrix, object.node->transform.transformType);
    // Every kind of renderer draws with its overrides, so they are handed over here once.
    if (const MaterialPropertyBlock* properties = object.node->renderer->GetCustomProperties())
        GetGfxDevice().SetMaterialProperties(*properties);
    object.node->renderer->Render(object.subsetIndex, channels);
}

bool IsPassSuitableVertexLit(int options, int requirements, int lightMode, bool lightmapped, bool rgbmLightmaps)
{
    // Each bit a pass requires must be set in options: requirement 1 with options 0 leaves 1 and
    // rejects the pass, with options 1 it leaves 0.
    if ((requirements & ~options) != 0)
        return false;
    switch (lightMode)
    {
    case kLightModeAlways: return true;
    case kLightModeVertex: return !lightmapped;
    case kLightModeVertexLM: return lightmapped && !rgbmLightmaps;
    case kLightModeVertexLMRGBM: return lightmapped && rgbmLightmaps;
    default: return false;
    }
}
