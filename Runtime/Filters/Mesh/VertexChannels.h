#pragma once
#include <cstdint>

// Vertex channels by index; in masks each is 1 << index.
enum ShaderChannel
{
    kShaderChannelVertex = 0,
    kShaderChannelNormal = 1,
    kShaderChannelColor = 2,
    kShaderChannelTexCoord0 = 3,
    kShaderChannelTexCoord1 = 4,
    kShaderChannelTangent = 5,
    kShaderChannelCount = 6,
};

enum ShaderChannelMask : uint32_t
{
    kShaderChannelMaskVertex = 1 << kShaderChannelVertex,
    kShaderChannelMaskNormal = 1 << kShaderChannelNormal,
    kShaderChannelMaskColor = 1 << kShaderChannelColor,
    kShaderChannelMaskTexCoord0 = 1 << kShaderChannelTexCoord0,
    kShaderChannelMaskTexCoord1 = 1 << kShaderChannelTexCoord1,
    kShaderChannelMaskTangent = 1 << kShaderChannelTangent,
    kShaderChannelsAll = (1 << kShaderChannelCount) - 1,
};

// Bytes of one element of the channel: 12, 12, 4, 8, 8, 16.
int GetVertexChannelSize(int channel);
// Bytes of one vertex holding exactly the channels of the mask.
uint32_t GetVertexSizeOfChannels(uint32_t mask);
