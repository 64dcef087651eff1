#pragma once
#include "Runtime/GfxDevice/DeviceStateGLESCommon.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "math/Matrix4x4.h"
#include <cstdint>
#include <vector>

// What the OpenGL ES 1.1 device remembers of the GL state it set. -1 (or -1000 for offsets and
// spot angles) means not known: the next request reaches GL whatever it asks.

enum
{
    kGLESMaxTexUnits = 8,
    kGLESMaxLights = 8,
    // Immediate-mode draws hold at most this many vertices, so quads fit the quad indices.
    kGLESImmediateQuads = 256,
};

struct TextureUnitStateGLES
{
    int32_t texture = -1;
    uint32_t combColor = ~0u;
    uint32_t combAlpha = ~0u;
    int32_t texGen = -1;
    Matrix4x4f matrix = Matrix4x4f::identity;
    float bias = 1.0e6f;
    float constantColor[4] = { -1, -1, -1, -1 };
    bool identityMatrix = true;
    bool identityLoaded = false;
    bool enabled = false;
    bool needsPosition = false;
    bool needsNormal = false;
};

struct LightStateGLES
{
    int32_t enabled = -1;
    float quadAtten = -1.0f;
    float spotAngle = -1000.0f;
};

// Immediate-mode vertex: position, normal, RGBA bytes and eight texture coordinates (92 bytes).
struct ImmediateVertexGLES
{
    float vertex[3];
    float normal[3];
    uint8_t color[4];
    float texCoords[8][2];
};
static_assert(sizeof(ImmediateVertexGLES) == 92);

struct DeviceStateGLES : DeviceStateGLESCommon
{
    int32_t alphaFunc = -1;
    int32_t lighting = -1;
    float matDiffuse[4] = { -1, -1, -1, -1 };
    float matAmbient[4] = { -1, -1, -1, -1 };
    float matSpecular[4] = { -1, -1, -1, -1 };
    float matEmissive[4] = { -1, -1, -1, -1 };
    float ambient[4] = { -1, -1, -1, -1 };
    float matShininess = -1.0f;
    int32_t colorMaterial = -1;
    float color[4] = { -1, -1, -1, -1 };

    TextureUnitStateGLES textures[kGLESMaxTexUnits];
    uint32_t positionTexGen = 0;
    uint32_t normalTexGen = 0;
    LightStateGLES lights[kGLESMaxLights];

    // The combiners and sheet given last; the pair again skips the stages inside vertex-lit loops.
    const void* combiners = nullptr;
    const void* combinerProperties = nullptr;

    std::vector<ImmediateVertexGLES> immediateVertices;
    ImmediateVertexGLES immediateCurrent = {};

    // The framebuffer all render textures attach to; 0 until the first surface needs it.
    uint32_t sharedFramebuffer = 0;
};
