#include "math/Color.h"
#include <algorithm>
#include <atomic>

namespace
{
    std::atomic<int> g_ActiveColorSpace { kUninitializedColorSpace };

    uint8_t ToByte(float value) { return static_cast<uint8_t>(std::clamp(value, 0.0F, 1.0F) * 255.0F + 0.5F); }
}

ColorRGBA32::ColorRGBA32(const ColorRGBAf& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

void SetActiveColorSpace(ColorSpace space) { g_ActiveColorSpace.store(space, std::memory_order_relaxed); }

ColorSpace GetActiveColorSpace() { return static_cast<ColorSpace>(g_ActiveColorSpace.load(std::memory_order_relaxed)); }
