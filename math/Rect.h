/*
 * Holds an axis-aligned rectangle as a corner and a size, derives the far edges on demand, and
 * clips one rectangle against another.
 */
#pragma once
#include <algorithm>

struct Rectf
{
    float x, y, width, height;

    Rectf() : x(0.0F), y(0.0F), width(0.0F), height(0.0F) {}
    Rectf(float inX, float inY, float inWidth, float inHeight) : x(inX), y(inY), width(inWidth), height(inHeight) {}

    float GetXMax() const { return x + width; }
    float GetYMax() const { return y + height; }
    bool operator==(const Rectf& r) const { return x == r.x && y == r.y && width == r.width && height == r.height; }
};

// a clipped to b; rectangles that do not meet give a zero size.
inline Rectf RectIntersect(const Rectf& a, const Rectf& b)
{
    const float x = std::max(a.x, b.x);
    const float y = std::max(a.y, b.y);
    // Negative when the spans do not meet: x spans 0..4 and 6..9 give 4 - 6 = -2, which the return
    // clamps to 0.
    const float width = std::min(a.GetXMax(), b.GetXMax()) - x;
    const float height = std::min(a.GetYMax(), b.GetYMax()) - y;
    return Rectf(x, y, std::max(width, 0.0F), std::max(height, 0.0F));
}
