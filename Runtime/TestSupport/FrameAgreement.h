#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

// The share of a read-back RGBA frame's pixels whose colour is not `clear`.
inline double DrawnFraction(const std::vector<uint8_t>& frame, const uint8_t clear[3])
{
    size_t drawn = 0;
    for (size_t p = 0; p + 3 < frame.size(); p += 4)
        drawn += frame[p] != clear[0] || frame[p + 1] != clear[1] || frame[p + 2] != clear[2] ? 1 : 0;
    return frame.empty() ? 0.0 : double(drawn) / double(frame.size() / 4);
}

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
    if (DrawnFraction(reference, clear) < minDrawnFraction)
        return "the reference side drew nothing";
    if (DrawnFraction(ours, clear) < minDrawnFraction)
        return "our side drew nothing";
    size_t odd = 0;
    for (size_t p = 0; p < pixels; ++p)
    {
        bool near = true;
        for (int c = 0; c < 3; ++c)
            near = near && std::abs(int(ours[p * 4 + c]) - int(reference[p * 4 + c])) <= tolerance;
        odd += near ? 0 : 1;
    }
    if (double(odd) > maxOddFraction * double(pixels))
        return "the two sides drew different pictures";
    return nullptr;
}
