/*
 * Converts float colours to bytes, applies the sRGB curves to single channels and holds the active
 * colour space. That space is one relaxed atomic, which orders no other memory between threads.
 */
#include "math/Color.h"
#include <algorithm>
#include <atomic>
#include <cmath>

namespace
{
    std::atomic<int> g_ActiveColorSpace { kUninitializedColorSpace };

    // Adding 0.5 before truncation rounds: 0.5 becomes 127.5 + 0.5 = 128.
    uint8_t ToByte(float value) { return static_cast<uint8_t>(std::clamp(value, 0.0F, 1.0F) * 255.0F + 0.5F); }
}

ColorRGBA32::ColorRGBA32(const ColorRGBAf& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

void SetActiveColorSpace(ColorSpace space) { g_ActiveColorSpace.store(space, std::memory_order_relaxed); }

ColorSpace GetActiveColorSpace() { return static_cast<ColorSpace>(g_ActiveColorSpace.load(std::memory_order_relaxed)); }

float GammaToLinearSpace(float value)
{
    // Negative values also take this linear piece and stay negative.
    if (value <= 0.04045F)
        return value / 12.92F;
    if (value < 1.0F)
        return std::pow((value + 0.055F) / 1.055F, 2.4F);
    return std::pow(value, 2.4F);
}

float LinearToGammaSpace(float value)
{
    if (value <= 0.0F)
        return 0.0F;
    if (value <= 0.0031308F)
        return value * 12.92F;
    if (value <= 1.0F)
        return 1.055F * std::pow(value, 0.41666F) - 0.055F;
    return std::pow(value, 0.41666F);
}
