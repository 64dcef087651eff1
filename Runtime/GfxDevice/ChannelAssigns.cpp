/*
 * Records which mesh channel feeds each vertex component and keeps bit maps and a direct-wiring
 * flag up to date as pairs are bound and unbound.
 */
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/Filters/Mesh/VertexChannels.h"

namespace
{
    bool IsDirectPair(int source, int target)
    {
        switch (target)
        {
        case kVertexCompVertex: return source == kShaderChannelVertex;
        case kVertexCompNormal: return source == kShaderChannelNormal;
        case kVertexCompColor: return source == kShaderChannelColor;
        case kVertexCompTexCoord0: return source == kShaderChannelTexCoord0;
        case kVertexCompTexCoord0 + 1: return source == kShaderChannelTexCoord1;
        // Tangents count as direct when they feed the third texture coordinate set. Generic
        // attributes and the shared kVertexCompTexCoord fall to the default and are never direct.
        case kVertexCompTexCoord0 + 2: return source == kShaderChannelTangent;
        default: return false;
        }
    }
}

void ChannelAssigns::Bind(int sourceChannel, int targetComponent)
{
    m_Channels[targetComponent] = int8_t(sourceChannel);
    m_TargetMap |= 1u << targetComponent;
    m_SourceMap |= 1u << sourceChannel;
    // One indirect pair turns the flag off, and later direct pairs do not turn it back on.
    m_DirectlyWired = m_DirectlyWired && IsDirectPair(sourceChannel, targetComponent);
}

void ChannelAssigns::Unbind(int targetComponent)
{
    m_TargetMap &= ~(1u << targetComponent);
    m_Channels[targetComponent] = kVertexCompNone;
    // The flag does not tell which pair turned it off, so it is worked out afresh from the pairs
    // that remain.
    m_DirectlyWired = true;
    for (int t = 0; t < kVertexCompCount; ++t)
        if (m_Channels[t] != kVertexCompNone && !IsDirectPair(m_Channels[t], t))
            m_DirectlyWired = false;
}

void ChannelAssigns::Clear()
{
    m_TargetMap = 0;
    m_SourceMap = 0;
    for (int8_t& channel : m_Channels)
        channel = kVertexCompNone;
    m_DirectlyWired = true;
}
