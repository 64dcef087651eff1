#pragma once
#include "External/zudizider/Library/ValueRefs.h"
#include "Runtime/GfxDevice/TextureDevice.h"
#include <cstdint>

// The fixed render state of a pass as four small value records. The device turns each distinct
// description into one state object (created on first use, kept for the device's life) and binds
// those objects by pointer afterwards. Descriptions compare field by field.

enum BlendMode
{
    kBlendZero = 0,
    kBlendOne,
    kBlendDstColor,
    kBlendSrcColor,
    kBlendOneMinusDstColor,
    kBlendSrcAlpha,
    kBlendOneMinusSrcColor,
    kBlendDstAlpha,
    kBlendOneMinusDstAlpha,
    kBlendSrcAlphaSaturate,
    kBlendOneMinusSrcAlpha,
    kBlendModeCount
};

enum BlendOp
{
    kBlendOpAdd = 0,
    kBlendOpSub,
    kBlendOpRevSub,
    kBlendOpMin,
    kBlendOpMax,
    kBlendOpCount
};

enum CompareFunction
{
    kFuncDisabled = 0,
    kFuncNever,
    kFuncLess,
    kFuncEqual,
    kFuncLEqual,
    kFuncGreater,
    kFuncNotEqual,
    kFuncGEqual,
    kFuncAlways,
    kFuncCount
};

enum StencilOp
{
    kStencilOpKeep = 0,
    kStencilOpZero,
    kStencilOpReplace,
    kStencilOpIncrSat,
    kStencilOpDecrSat,
    kStencilOpInvert,
    kStencilOpIncrWrap,
    kStencilOpDecrWrap,
    kStencilOpCount
};

enum CullMode
{
    kCullOff = 0,
    kCullFront,
    kCullBack,
    kCullModeCount
};

// Colour write mask bits.
enum
{
    kColorWriteA = 1,
    kColorWriteB = 2,
    kColorWriteG = 4,
    kColorWriteR = 8,
    kColorWriteAll = 15
};

struct GfxBlendState
{
    int32_t srcBlend = kBlendOne;
    int32_t dstBlend = kBlendZero;
    int32_t srcBlendAlpha = kBlendOne;
    int32_t dstBlendAlpha = kBlendZero;
    int32_t blendOp = kBlendOpAdd;
    int32_t blendOpAlpha = kBlendOpAdd;
    int32_t renderTargetWriteMask = kColorWriteAll;
    int32_t alphaTest = kFuncDisabled;
    bool alphaToMask = false;
    friend bool operator==(const GfxBlendState&, const GfxBlendState&) = default;
    friend auto operator<=>(const GfxBlendState&, const GfxBlendState&) = default;
};

struct GfxDepthState
{
    bool depthWrite = true;
    int32_t depthFunc = kFuncLess;
    friend bool operator==(const GfxDepthState&, const GfxDepthState&) = default;
    friend auto operator<=>(const GfxDepthState&, const GfxDepthState&) = default;
};

struct GfxStencilState
{
    bool stencilEnable = false;
    uint8_t readMask = 255;
    uint8_t writeMask = 255;
    int32_t stencilFuncFront = kFuncAlways;
    int32_t stencilFailOpFront = kStencilOpKeep;
    int32_t stencilZFailOpFront = kStencilOpKeep;
    int32_t stencilPassOpFront = kStencilOpKeep;
    int32_t stencilFuncBack = kFuncAlways;
    int32_t stencilFailOpBack = kStencilOpKeep;
    int32_t stencilZFailOpBack = kStencilOpKeep;
    int32_t stencilPassOpBack = kStencilOpKeep;
    friend bool operator==(const GfxStencilState&, const GfxStencilState&) = default;
    friend auto operator<=>(const GfxStencilState&, const GfxStencilState&) = default;
};

// The depth bias is in whole depth units; the slope-scaled bias multiplies the polygon's slope.
struct GfxRasterState
{
    int32_t cullMode = kCullBack;
    int32_t depthBias = 0;
    float slopeScaledDepthBias = 0.0f;
    friend bool operator==(const GfxRasterState&, const GfxRasterState&) = default;
    friend auto operator<=>(const GfxRasterState&, const GfxRasterState&) = default;
};

// The device's state objects: the description and what the device derived from it (GL values).
struct DeviceBlendState
{
    GfxBlendState sourceState;
};

struct DeviceDepthState
{
    GfxDepthState sourceState;
    uint32_t depthFunc = 0;
};

struct DeviceStencilState
{
    GfxStencilState sourceState;
    uint32_t stencilFuncFront = 0, stencilFailOpFront = 0, stencilZFailOpFront = 0, stencilPassOpFront = 0;
    uint32_t stencilFuncBack = 0, stencilFailOpBack = 0, stencilZFailOpBack = 0, stencilPassOpBack = 0;
};

struct DeviceRasterState
{
    GfxRasterState sourceState;
};

enum LightType
{
    kLightSpot = 0,
    kLightDirectional = 1,
    kLightPoint = 2,
};

// One fixed-function light as the renderers give it. A directional light's position holds its
// direction; a spot angle of 0 or less means no cone.
struct GfxVertexLight
{
    float position[4] = { 0, 0, 0, 1 };
    float spotDirection[4] = { 0, 0, 1, 0 };
    float color[4] = { 0, 0, 0, 0 };
    float quadAtten = 0.0f;
    float spotAngle = -1.0f;
    int32_t type = kLightDirectional;
};

// Texture-coordinate generation of a unit.
enum TexGenMode
{
    kTexGenDisabled = 0,
    kTexGenSphereMap,
    kTexGenObject,
    kTexGenEyeLinear,
    kTexGenCubeReflect,
    kTexGenCubeNormal,
};

// One texture stage of a fixed-function pass. Without a texture name the texture and constant colour
// are given as they are; with one, both are taken from the drawing sheet (the matrix name, when set,
// replacing the texture's placement). Combiner words pack sources, operands, operation and scale (see
// the generator).
struct GfxTextureStage
{
    int32_t texture = 0;
    int32_t dimension = kTexDim2D;
    uint32_t combinerColor = 0;
    uint32_t combinerAlpha = 0;
    float constantColor[4] = { 0, 0, 0, 0 };
    ZudiziDer::FastPropertyName textureName;
    ZudiziDer::FastPropertyName matrixName;
    ZudiziDer::ColorRef constantColorRef;
};

// A fixed-function pass's texture stages prepared for one device (opaque, owned by the device);
// null when the device cannot draw them.
typedef void* TextureCombinersHandle;

// Immediate-mode primitives.
enum GfxPrimitiveType
{
    kPrimitiveTriangles = 0,
    kPrimitiveTriangleStripDeprecated = 1,
    kPrimitiveQuads = 2,
    kPrimitiveLines = 3,
};
