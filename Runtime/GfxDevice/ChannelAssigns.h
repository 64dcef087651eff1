#pragma once
#include <cstdint>

// What the pipeline consumes from vertex data: 1 position, 2 colour, 3 normal, 4 the coordinates of
// every stage without generation, 5-12 the coordinates of texture units 0-7, 13-28 generic
// attributes 0-15. 0 is not used.
enum VertexComponent
{
    kVertexCompNone = -1,
    kVertexCompVertex = 1,
    kVertexCompColor = 2,
    kVertexCompNormal = 3,
    kVertexCompTexCoord = 4,
    kVertexCompTexCoord0 = 5,
    kVertexCompTexCoord7 = 12,
    kVertexCompAttrib0 = 13,
    kVertexCompCount = 29,
};

// Which mesh channel (ShaderChannel) feeds which vertex component of a pass or program.
class ChannelAssigns
{
public:
    ChannelAssigns() { Clear(); }

    void Bind(int sourceChannel, int targetComponent);
    void Unbind(int targetComponent);
    void Clear();

    int GetSourceForTarget(int targetComponent) const { return m_Channels[targetComponent]; }
    // Bit t for each bound component t.
    uint32_t GetTargetMap() const { return m_TargetMap; }
    // Bit s for each channel s that feeds a component.
    uint32_t GetSourceMap() const { return m_SourceMap; }
    // Every bound pair is a mesh channel feeding its own component, so vertex array objects may
    // keep the attribute setup.
    bool IsDirectlyWired() const { return m_DirectlyWired; }

private:
    uint32_t m_TargetMap;
    uint32_t m_SourceMap;
    int8_t m_Channels[kVertexCompCount];
    bool m_DirectlyWired;
};
