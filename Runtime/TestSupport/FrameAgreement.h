#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

// Whether a drawing benchmark's two sides left the same picture, read back as RGBA bytes of the same
// size, and whether they drew at all: a side that draws nothing is fast, so a ratio means something
// only when this holds. Null when they agree, else what is wrong, for SkipWithError.
// Agreeing: on all but `maxOddFraction` of the pixels (edges two programs round apart) every colour
// channel within `tolerance`; drawing: at least `minDrawnFraction` of the pixels are not `clear`.
inline const char* FrameDisagreement(const std::vector<uint8_t>& ours, const std::vector<uint8_t>& reference,
                                     const uint8_t clear[3], int tolerance, double maxOddFraction = 0.01,
                                     double minDrawnFraction = 0.01)
{
    if (ours.size() != reference.size() || ours.empty())
        return "the two sides' frames differ in size";
    const size_t pixels = ours.size() / 4;
    size_t odd = 0, drawnOurs = 0, drawnReference = 0;
    for (size_t p = 0; p < pixels; ++p)
    {
        const uint8_t* a = &ours[p * 4];
        const uint8_t* b = &reference[p * 4];
        bool near = true, clearOurs = true, clearReference = true;
        for (int c = 0; c < 3; ++c)
        {
            near = near && std::abs(int(a[c]) - int(b[c])) <= tolerance;
            clearOurs = clearOurs && a[c] == clear[c];
            clearReference = clearReference && b[c] == clear[c];
        }
        odd += near ? 0 : 1;
        drawnOurs += clearOurs ? 0 : 1;
        drawnReference += clearReference ? 0 : 1;
    }
    if (double(drawnReference) < minDrawnFraction * double(pixels))
        return "the reference side drew nothing";
    if (double(drawnOurs) < minDrawnFraction * double(pixels))
        return "our side drew nothing";
    if (double(odd) > maxOddFraction * double(pixels))
        return "the two sides drew different pictures";
    return nullptr;
}
