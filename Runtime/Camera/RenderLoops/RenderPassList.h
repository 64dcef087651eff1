#pragma once
#include "External/zudizider/Library/Runtime/IntShader.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include <cstdint>
#include <vector>

// The pass list both loops build and sort: one record per pass to draw.

// A pass to draw: the object's index in the list being drawn, and the loop's key, whose low byte is the
// pass index within the subshader.
struct RenderPassData
{
    uint32_t object;
    uint32_t key;
    int PassIndex() const { return int(key & 0xFF); }
};

// What a loop's pass keys carry and how its passes are ordered, where the two loops differ.
struct PassListLayout
{
    // Set on the first drawn pass of an object.
    uint32_t firstPassBit;
    // Set on every pass of an object with two or more drawn passes.
    uint32_t multiPassBit;
    // The key holds the pass's light mode in bits 8-15.
    bool lightModeInKey;
    // Shaders are compared before materials.
    bool byShader;
    // Larger static batch indices come first.
    bool staticBatchDescending;
};

// Appends a record for each pass of the subshader that isSuitable (pass) accepts, in pass order.
template<typename IsSuitable>
void AppendPassRecords(const ZudiziDer::SubShader& sub, uint32_t object, const PassListLayout& layout,
                       IsSuitable isSuitable, std::vector<RenderPassData>& passes)
{
    int suitable = 0;
    for (int p = 0; p < sub.GetPassCount() && suitable < 2; ++p)
        suitable += isSuitable(sub.GetPass(p));
    bool firstAppended = true;
    for (int p = 0; p < sub.GetPassCount(); ++p)
    {
        const ZudiziDer::Pass& pass = sub.GetPass(p);
        if (!isSuitable(pass))
            continue;
        uint32_t key = uint32_t(p);
        if (layout.lightModeInKey)
            key |= uint32_t(pass.GetLightMode()) << 8;
        if (firstAppended)
            key |= layout.firstPassBit;
        if (suitable >= 2)
            key |= layout.multiPassBit;
        firstAppended = false;
        passes.push_back({ object, key });
    }
}

// Orders the records for drawing (not stable): by queue; in the transparent queues farthest first; first
// passes before the others; then by lightmap, static batch, material slot, shader (when the layout asks),
// material and pass; in the opaque queues nearest first; last by object index.
void SortPassRecords(const RenderLoop& loop, const RenderObjects& objects, const PassListLayout& layout,
                     std::vector<RenderPassData>& passes);
