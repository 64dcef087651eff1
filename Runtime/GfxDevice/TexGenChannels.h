#pragma once
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Filters/Mesh/VertexChannels.h"

// Calls feed(unit, channel) for each of the first units units that generates its coordinates from
// positions or normals the data holds: channel is the one the unit reads as its coordinates. Both
// OpenGL ES devices feed them so (1.1 turns them with the texture matrix, 2.0 in the program);
// missingChannels are channels the data lacks.
template<class Feed>
void FeedTexGenChannels(const GfxDevice& device, const ChannelAssigns& channels, uint32_t missingChannels, int units,
                        Feed feed)
{
    const uint32_t sources = channels.GetSourceMap() & ~missingChannels;
    const bool positions = device.IsPositionRequiredForTexGenAnyUnit() && (sources & kShaderChannelMaskVertex);
    const bool normals = device.IsNormalRequiredForTexGenAnyUnit() && (sources & kShaderChannelMaskNormal);
    for (int unit = 0; unit < units && (positions || normals); ++unit)
    {
        if (positions && device.IsPositionRequiredForTexGen(unit))
            feed(unit, kShaderChannelVertex);
        else if (normals && device.IsNormalRequiredForTexGen(unit))
            feed(unit, kShaderChannelNormal);
    }
}
