#pragma once
#include "Runtime/Serialize/TransferFlags.h"
#include "math/AABB.h"
#include "math/Color.h"
#include "math/Matrix4x4.h"
#include "math/Vector3.h"
#include <cmath>
#include <cstdint>

// One strip vertex as the dynamic buffer lays out position, colour and first uv.
struct StripVertex
{
    Vector3f position;
    ColorRGBA32 color;
    float uv[2];
};
static_assert(sizeof(StripVertex) == 24);

// The widths and colours of a camera-facing strip, and where the next build writes. The caller sets
// output, bounds, colorTable and view before each build; the rest is serialized.
struct LineParameters
{
    StripVertex* output = nullptr;
    MinMaxAABB* bounds = nullptr;
    // Five colours from the first point to the last; when set, the start and end colours are unused.
    const ColorRGBA32* colorTable = nullptr;
    ColorRGBA32 startColor;
    ColorRGBA32 endColor;
    Matrix4x4f view = Matrix4x4f::identity;
    float startWidth = 1.0F;
    float endWidth = 1.0F;

    static const char* GetTypeString() { return "LineParameters"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(startWidth, "startWidth", kMetaSimpleEditor);
        transfer.Transfer(endWidth, "endWidth", kMetaSimpleEditor);
        transfer.Transfer(startColor, "m_StartColor", kMetaSimpleEditor);
        transfer.Transfer(endColor, "m_EndColor", kMetaSimpleEditor);
    }
};

// The view-space x and y offset, halfWidth long, that turns a strip along d through p to face the
// camera: the cross product p x d normalised in two dimensions. A zero cross gives no offset.
inline void StripSideOffset(const Vector3f& p, const Vector3f& d, float halfWidth, float& x, float& y)
{
    const float cx = p.y * d.z - p.z * d.y;
    const float cy = p.z * d.x - p.x * d.z;
    const float length = std::sqrt(cx * cx + cy * cy);
    const float scale = length > 0.0F ? halfWidth / length : 0.0F;
    x = cx * scale;
    y = cy * scale;
}

// Per channel a + floor((b - a) * f / 256), f in 0..255.
ColorRGBA32 LerpColor32(const ColorRGBA32& a, const ColorRGBA32& b, int f);
// The table blended at the 16.16 fixed-point position pos.
ColorRGBA32 SampleColorTable(const ColorRGBA32* table, uint32_t pos);

// Writes 2 * n view-space vertices of one triangle strip through the n >= 2 world-space points, in
// pairs across each point, u from 0 at the first point to 1 at the last, v 1 on one edge and 0 on the
// other; grows *params.bounds by every point.
void BuildStripVertices(const LineParameters& params, const Vector3f* points, int n);
