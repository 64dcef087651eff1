#pragma once
#include <cstdint>
#include <string>

// What the GL implementation offers. One process-wide record, made with the defaults at start and
// filled once by the device's creation (each GL version has its own probe); read-only afterwards.
// The probes need a current context.

enum
{
    kTextureFormatCount = 41,
    kRenderTextureFormatCount = 11,
};

struct GraphicsCaps
{
    GraphicsCaps();

    std::string rendererString;
    std::string vendorString;
    std::string versionString;
    std::string fixedVersionString;
    std::string driverVersionString;
    int32_t vendorID = 0;
    int32_t rendererID = 0;
    int32_t shaderCaps = 5;
    float videoMemoryMB = 16.0f;

    int32_t maxLights = 8;
    int32_t maxAnisoLevel = 1;
    int32_t maxTexImageUnits = 1;
    int32_t maxTexCoords = 1;
    int32_t maxTexUnits = 1;
    int32_t maxTextureSize = 256;
    int32_t maxCubeMapSize = 64;
    int32_t maxRenderTextureSize = 128;
    int32_t maxMRTs = 1;

    bool hasAnisoFilter = false;
    bool hasMipLevelBias = false;
    bool hasMipMaxLevel = false;
    bool hasVertexPrograms = false;
    bool hasFragmentPrograms = false;
    // Per-pixel forward rendering (the programmable device); cameras fall back to vertex lit without.
    bool hasForwardRendering = false;
    bool hasMultiSample = false;
    bool hasBlendSquare = false;
    bool hasSeparateAlphaBlend = false;
    bool hasBlendMinMax = false;
    bool hasRenderTextureMipMaps = false;

    // By texture-format code: sampled directly, else converted before upload.
    bool supportsTextureFormat[kTextureFormatCount];
    // By render-texture-format code.
    bool supportsRenderTextureFormat[kRenderTextureFormatCount];

    bool hasCubeMaps = false;
    bool has3DTextures = false;
    // Non-power-of-two textures: 0 none, 1 limited (no mip maps, clamp only), 2 full.
    int32_t npotRT = 0;
    bool hasSRGBReadWrite = false;
    bool hasRenderToTexture = false;
    bool hasRenderToCubemap = false;
    bool hasPackedDepthStencil = false;
    bool hasNativeDepthTexture = false;
    bool hasDepthBufferTexture = false;
    bool hasNativeShadowMap = false;
    bool hasTwoSidedStencil = false;
    // Read by the forward render loops when more than two texture units exist.
    bool renderLoopFlag = true;
    // Read by the skinned-mesh code.
    bool skinningFlag = false;

    // Written by the OpenGL ES 1.1 probe only.
    bool glesHasVertexArrayObject = false;
    bool glesHasDepth24 = false;
    // PowerVR: the alpha test Greater with a tiny reference is dropped.
    bool glesIsPowerVR = false;
    bool glesIsMali = false;

    // Written by the OpenGL ES 2.0 probe only.
    bool gles20HasGLSL = false;
    int32_t gles20MaxVertexAttribs = 0;
    bool gles20HasDepth24 = false;
    bool gles20HasVertexArrayObject = false;
    bool gles20HasMapBuffer = false;
    bool gles20AlphaTestWorkaround = false;
    bool gles20ColorMaskWorkaround = false;
    bool gles20DynamicInClientMemory = false;
    bool gles20IsTegra = false;
    // A software rasteriser computes every precision in full and pays for converting to the lower
    // ones: programs are compiled with every qualifier raised to highp.
    bool gles20FullPrecision = false;

    // Render textures keep a depth buffer of their own instead of taking their depth texture.
    bool noDepthBufferFromTexture = false;
    // Dynamic batching skips passes whose flags have bit 5 (32) set.
    bool disableBatchingOfFlaggedPasses = false;

    // The identification strings and the memory estimate, printed to the console; every probe
    // starts with it.
    void InitGLStrings();
    // The OpenGL ES 2.0 probe.
    void InitGLES20();
    // The OpenGL ES 1.1 probe.
    void InitGLES11();
};

extern GraphicsCaps gGraphicsCaps;

// The driver part of a version text "OpenGL ES <number> <driver...>": everything after the space
// that follows the number, or "n/a" when the text has another shape.
std::string DriverVersionFromGLVersion(const char* version);

// Non-power-of-two support a 1.1 driver's extension list gives: 0 none, 1 limited, 2 full.
int32_t NpotLevelFromExtensions(const char* extensions);
// The fixed-function units to use for the GL_MAX_TEXTURE_UNITS a driver reports: 1 to 8.
int32_t FixedFunctionTexUnits(int32_t reported);

// A guess at video memory from system memory, both in megabytes.
int32_t EstimateVideoMemoryMB(int32_t systemMemoryMB);

// Render-texture format probes: an 8 x 8 framebuffer with a 16-bit depth buffer, each probe
// attaching an 8 x 8 colour texture of the given format. The previous bindings come back at the end.
struct RenderTextureFormatProbe
{
    int32_t previousFramebuffer = 0;
    int32_t previousRenderbuffer = 0;
    uint32_t framebuffer = 0;
    uint32_t depthBuffer = 0;
    uint32_t texture = 0;
};
void BeginRenderTextureFormatProbes(RenderTextureFormatProbe& probe);
bool CheckRenderTextureFormat(RenderTextureFormatProbe& probe, uint32_t internalFormat, uint32_t format, uint32_t type);
void EndRenderTextureFormatProbes(RenderTextureFormatProbe& probe);
