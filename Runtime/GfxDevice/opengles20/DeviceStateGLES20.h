#pragma once
#include "Runtime/GfxDevice/DeviceStateGLESCommon.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "math/Matrix4x4.h"
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class GlslGpuProgramGLES20;

// What the OpenGL ES 2.0 device remembers of GL and of the fixed-function state it emulates.
// -1 (or -1000 for offsets) means not known: the next request reaches GL whatever it asks.

enum
{
    kGLES20MaxTexUnits = 8,
    kGLES20MaxLights = 8,
};

struct TextureUnitStateGLES20
{
    int32_t texture = -1;
    int32_t dimension = 0;
    int32_t texGen = -1;
    Matrix4x4f matrix = Matrix4x4f::identity;
    bool identityMatrix = true;
    bool needsPosition = false;
    bool needsNormal = false;
    uint32_t combColor = ~0u;
    uint32_t combAlpha = ~0u;
    float constantColor[4] = { -1, -1, -1, -1 };
    float bias = 1.0e6f;
};

// Immediate-mode vertex: position, normal, RGBA bytes and eight texture coordinates (124 bytes).
struct ImmediateVertexGLES20
{
    float vertex[3];
    float normal[3];
    uint32_t color;
    float texCoords[8][3];
};
static_assert(sizeof(ImmediateVertexGLES20) == 124);

struct DeviceStateGLES20 : DeviceStateGLESCommon
{
    // Render-state cache beyond the common one.
    int32_t blendOp = -1, blendOpAlpha = -1;
    int32_t alphaTest = -1;

    // Fixed-function state.
    TextureUnitStateGLES20 textures[kGLES20MaxTexUnits];
    int32_t textureCount = 0;
    uint32_t positionTexGen = 0;
    uint32_t normalTexGen = 0;
    bool lighting = false;
    bool separateSpecular = false;
    int32_t colorMaterial = -1;
    float matDiffuse[4] = { -1, -1, -1, -1 };
    float matAmbient[4] = { -1, -1, -1, 1 };
    float matSpecular[4] = { -1, -1, -1, 1 };
    float matEmissive[4] = { -1, -1, -1, 1 };
    float matShininess = -1.0f;
    float ambient[4] = { -1, -1, -1, -1 };
    float ffColor[4] = { -1, -1, -1, -1 };
    int32_t lightCount = 0;
    int32_t lightTypes[kGLES20MaxLights] = { 1, 1, 1, 1, 1, 1, 1, 1 };

    // Transforms beyond world, view and projection; dirty bits world 1, view 2, projection 4.
    Matrix4x4f worldView = Matrix4x4f::identity;
    uint32_t dirtyMatrices = 7;

    GlslGpuProgramGLES20* vertexProgram = nullptr;
    // The sheet of the programs set last; null reads the global sheet alone.
    const ZudiziDer::PropertySheet* properties = nullptr;
    int32_t program = -1;
    bool vertexColorPresent = true;
    // Applied over the program's values at the next draw, then emptied.
    MaterialPropertyBlock propertyOverrides;

    // Immediate mode.
    std::vector<ImmediateVertexGLES20> immediateVertices;
    ImmediateVertexGLES20 immediateCurrent = {};
    uint32_t quadIndexBuffer = 0;
};
