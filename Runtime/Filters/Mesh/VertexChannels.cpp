/*
 * Looks channel sizes up in a table ordered by ShaderChannel and sums them for a mask, ignoring
 * bits past the sixth.
 */
#include "Runtime/Filters/Mesh/VertexChannels.h"

namespace
{
    const int kChannelSizes[kShaderChannelCount] = { 12, 12, 4, 8, 8, 16 };
}

int GetVertexChannelSize(int channel) { return kChannelSizes[channel]; }

uint32_t GetVertexSizeOfChannels(uint32_t mask)
{
    uint32_t size = 0;
    for (int c = 0; c < kShaderChannelCount; ++c)
        if (mask & (1u << c))
            size += uint32_t(kChannelSizes[c]);
    return size;
}
