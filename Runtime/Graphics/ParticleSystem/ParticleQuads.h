#pragma once
#include "Runtime/Graphics/ParticleSystem/ParticleArrays.h"
#include "math/Matrix4x4.h"
#include <cmath>
#include <cstdint>

struct ParticleRenderValues;

// One particle vertex as the dynamic buffer lays out position, normal, colour, first uv and tangent.
struct ParticleVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
    float uv[2];
    // The next sheet frame's uv, the blend towards it, 0.
    float tangent[4];
};
static_assert(sizeof(ParticleVertex) == 52);

enum ParticleRenderMode
{
    kRenderBillboard = 0,
    kRenderStretched = 1,
    kRenderHorizontalBillboard = 2,
    kRenderVerticalBillboard = 3,
    kRenderMesh = 4,
};

// What every quad of one draw call shares; filled once by the renderer, read by all its jobs.
struct ParticleRenderParams
{
    Matrix4x4f view;
    Matrix4x4f world;
    Vector3f cameraVelocity = Vector3f(0, 0, 0);
    int renderMode = kRenderBillboard;
    int columns = 1;
    int rows = 1;
    float maxParticleSize = 0.5F;
    float cameraVelocityScale = 0.0F;
    float lengthScale = 2.0F;
    float velocityScale = 0.0F;
    float farViewWidth = 1.0F;
    float farClip = 1.0F;
    bool orthographic = false;
};

// The size limit at view depth z (negative in front): the view's width there times the largest
// size, or one width at every depth for an orthographic camera.
struct ScreenSizeLimit
{
    explicit ScreenSizeLimit(const ParticleRenderParams& p)
        : slope(p.orthographic ? 0.0F : -p.farViewWidth * p.maxParticleSize / p.farClip),
          offset(p.orthographic ? p.farViewWidth * p.maxParticleSize : 0.0F)
    {
    }
    float operator()(float z) const { return slope * z + offset; }
    float slope, offset;
};

// The header of one generator call: particles [first, first + count) into four vertices each.
struct ParticleQuadJob
{
    const ParticleRenderParams* params;
    const ParticleArrays* particles;
    const ParticleRenderValues* values;
    int first;
    int count;
    ParticleVertex* output;
};

// Writes the quads of the block's render mode in view space; a job function for the scheduler.
void* GenerateParticleQuads(void* job);
// The uv rectangle (x, y, width, height) of a sheet frame; row 0 is the top of the texture.
void SheetFrameRect(uint32_t frame, int columns, float columnWidth, float rowHeight, float out[4]);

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
