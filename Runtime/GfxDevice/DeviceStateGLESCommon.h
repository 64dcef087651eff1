#pragma once
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "math/Matrix4x4.h"
#include <cstdint>

// What both OpenGL ES devices remember alike of the GL state they set, and the transforms and
// immediate-mode primitive they keep. -1 (or -1000 for offsets) means not known: the next request
// reaches GL whatever it asks.
struct DeviceStateGLESCommon
{
    // The compare function on 1.1, its GL value on 2.0 (where disabled and never both turn the test off).
    int32_t depthFunc = -1;
    int32_t depthWrite = -1;
    int32_t blending = -1;
    int32_t srcBlend = -1, destBlend = -1, srcBlendAlpha = -1, destBlendAlpha = -1;
    float alphaValue = -1.0f;
    int32_t culling = -1;
    float offsetFactor = -1000.0f, offsetUnits = -1000.0f;
    int32_t colorWriteMask = -1;
    bool appBackfaceMode = false;
    bool userBackfaceMode = false;
    int32_t normalization = -1;
    int32_t scissor = -1;
    int32_t scissorRect[4] = {};
    int32_t viewport[4] = {};
    int32_t activeTextureUnit = -1;
    int32_t stencilRef = -1;
    const DeviceBlendState* blendState = nullptr;
    const DeviceDepthState* depthState = nullptr;
    const DeviceStencilState* stencilState = nullptr;
    const DeviceRasterState* rasterState = nullptr;

    Matrix4x4f world = Matrix4x4f::identity;
    Matrix4x4f view = Matrix4x4f::identity;
    Matrix4x4f projection = Matrix4x4f::identity;

    int32_t immediateMode = kPrimitiveTriangles;
};
