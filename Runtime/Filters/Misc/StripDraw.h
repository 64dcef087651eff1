#pragma once
#include "Runtime/Filters/Misc/StripBuilder.h"
#include <memory>

class ChannelAssigns;

// The world points of one strip draw: on the stack up to kInline points, allocated beyond.
class StripPoints
{
public:
    static constexpr int kInline = 165;
    explicit StripPoints(int n) : m_Heap(n > kInline ? new Vector3f[size_t(n)] : nullptr) {}
    Vector3f* data() { return m_Heap ? m_Heap.get() : m_Inline; }

private:
    Vector3f m_Inline[kInline];
    std::unique_ptr<Vector3f[]> m_Heap;
};

// Builds the strip through the n >= 2 points in the current camera's view space straight into the
// device's dynamic buffer and draws it with the pass already set; nothing is drawn when the buffer
// has no room. The caller sets params' bounds and colour table.
void DrawStrip(LineParameters& params, const Vector3f* points, int n, const ChannelAssigns& channels);
