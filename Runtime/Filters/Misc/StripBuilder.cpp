/*
 * Turns world-space points into the view-space vertex pairs of a strip. BuildStripVertices walks
 * the points once and takes each colour from SampleColorTable, which blends in integers, or from a
 * float blend of the start and end colours.
 */
#include "Runtime/Filters/Misc/StripBuilder.h"

// Rising from 0 to 255, f = 255 gives 65025 >> 8 = 254; falling from 255 to 0 floors to -255 and
// gives 0.
ColorRGBA32 LerpColor32(const ColorRGBA32& a, const ColorRGBA32& b, int f)
{
    // Arithmetic shift floors the negative steps as well.
    const auto channel = [f](int x, int y) { return uint8_t(x + (((y - x) * f) >> 8)); };
    return ColorRGBA32(channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a));
}

ColorRGBA32 SampleColorTable(const ColorRGBA32* table, uint32_t pos)
{
    // A pos of 0x18000 gives index 1 and f = 128, halfway between entries 1 and 2.
    const uint32_t index = pos >> 16;
    return LerpColor32(table[index], table[index + 1], int((pos >> 8) & 255));
}

void BuildStripVertices(const LineParameters& params, const Vector3f* points, int n)
{
    const Matrix4x4f& view = params.view;
    const ColorRGBAf start = params.startColor.ToColorRGBAf();
    const ColorRGBAf end = params.endColor.ToColorRGBAf();
    Vector3f next = view.MultiplyPoint3(points[0]);
    Vector3f d = next - view.MultiplyPoint3(points[1]);
    StripVertex* out = params.output;
    for (int i = 0; i < n; ++i)
    {
        const Vector3f p = next;
        // The last point starts no segment, so d keeps the previous direction.
        if (i < n - 1)
        {
            next = view.MultiplyPoint3(points[i + 1]);
            d = p - next;
        }
        const float t = float(i) / float(n - 1);
        const float w = (t * params.endWidth + (1.0F - t) * params.startWidth) * 0.5F;
        float sx, sy;
        StripSideOffset(p, d, w, sx, sy);
        // At t = 1 the position 262143 gives index 3 and f = 255, so table[4] is the last entry
        // read.
        const ColorRGBA32 color = params.colorTable != nullptr
                                      ? SampleColorTable(params.colorTable, uint32_t(t * 262143.0F))
                                      : ColorRGBA32(start * (1.0F - t) + end * t);
        out[0] = { Vector3f(p.x - sx, p.y - sy, p.z), color, { t, 1.0F } };
        out[1] = { Vector3f(p.x + sx, p.y + sy, p.z), color, { t, 0.0F } };
        out += 2;
        params.bounds->Encapsulate(points[i]);
    }
}
