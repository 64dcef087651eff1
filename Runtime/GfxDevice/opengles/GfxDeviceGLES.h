#pragma once
#include "Runtime/GfxDevice/GfxDeviceGLESBuffers.h"
#include "Runtime/GfxDevice/RenderSurfacesGLES.h"
#include "Runtime/GfxDevice/opengles/DeviceStateGLES.h"

class DynamicGLESVBO;
class GLESVBO;

// The device of an OpenGL ES 1.1 context: the fixed-function pipeline with texture combiners and
// client arrays, and no programs. It keeps its own copy of every GL state it sets and skips calls
// that change nothing. Texture upload and read-back are the textures' shared GL code. Created once
// the shell has a current 1.1 context; every call assumes that context is current on the main thread.
class GfxDeviceGLES : public GfxDeviceGLESBuffers<GfxDeviceGLES, DeviceStateGLES, GLESVBO, DynamicGLESVBO>
{
public:
    GfxDeviceGLES();
    ~GfxDeviceGLES() override;

    // Resets every cache, re-applies the defaults and destroys the dynamic buffer.
    void InvalidateState() override;
    // A render loop starts: the next SetTextureCombiners applies its stages whatever came before.
    void InvalidatePropertyCache(const void*, bool) override;

    void SetBlendState(const DeviceBlendState* state, float alphaRef) override;
    void SetDepthState(const DeviceDepthState* state) override;

    void SetWorldMatrix(const float m[16]) override;
    void SetViewMatrix(const float m[16]) override;
    void SetProjectionMatrix(const float m[16]) override;
    void GetWorldViewMatrix(float out[16]) override;
    void SetNormalizationBackface(int32_t normalizeMode, bool mirrored) override;
    void SetFFLighting(bool on, bool separateSpecular, int32_t colorMaterial) override;
    void SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4], const float emissive[4],
                     float shininess) override;
    void SetColor(const float color[4]) override;

    TextureCombinersHandle CreateTextureCombiners(int32_t count, const GfxTextureStage* stages,
                                                  const ZudiziDer::PropertySheet* properties) override;
    void DeleteTextureCombiners(TextureCombinersHandle& combiners) override;
    void SetTextureCombiners(TextureCombinersHandle combiners, const ZudiziDer::PropertySheet* properties) override;
    void SetTexture(int32_t unit, TextureID texture, int32_t dimension) override;
    void SetTextureParams(TextureID texture, int32_t dimension, int32_t filter, int32_t wrap, int32_t anisoLevel,
                          bool hasMipMaps) override;
    void SetTextureBias(int32_t unit, float bias) override;
    void SetTextureTransform(int32_t unit, int32_t dimension, int32_t texGen, bool identity,
                             const float m[16]) override;

    void SetShaders(GpuProgram* vertex, GpuProgram* fragment, const ZudiziDer::PropertySheet* properties) override;
    bool IsShaderActive() const override { return false; }
    // Fixed function has no program values to override.
    void SetMaterialProperties(const MaterialPropertyBlock&) override {}

    void DisableLights(int32_t startIndex) override;
    void SetLight(int32_t index, const GfxVertexLight& light) override;
    void SetAmbient(const float color[4]) override;
    void EnableFog(const GfxFogParams& fog) override;
    void DisableFog() override;
    void DeleteTexture(TextureID texture) override;

    void ImmediateVertex(float x, float y, float z) override;
    void ImmediateColor(float r, float g, float b, float a) override;
    void ImmediateTexCoordAll(float x, float y, float z) override;
    void ImmediateTexCoord(int32_t unit, float x, float y, float z) override;
    void ImmediateEnd() override;

    // Call right before glDrawArrays or glDrawElements: loads the units' texture matrices, which
    // also stand in for coordinate generation.
    void BeforeDrawCall(bool immediateMode) override;
    bool IsPositionRequiredForTexGen(int32_t unit) const override;
    bool IsNormalRequiredForTexGen(int32_t unit) const override;
    bool IsPositionRequiredForTexGenAnyUnit() const override { return m_State.positionTexGen != 0; }
    bool IsNormalRequiredForTexGenAnyUnit() const override { return m_State.normalTexGen != 0; }

    bool NeedsFrameForStandaloneRender() const override { return false; }

    RenderSurfaceHandle CreateRenderColorSurface(TextureID texture, int32_t width, int32_t height, int32_t format,
                                                 uint32_t flags) override;
    RenderSurfaceHandle CreateRenderDepthSurface(TextureID texture, int32_t width, int32_t height, int32_t depthFormat,
                                                 uint32_t flags) override;
    void DestroyRenderSurface(RenderSurfaceHandle& handle) override;
    void SetRenderTargets(int32_t count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int32_t mipLevel,
                          int32_t face) override;
    RenderSurfaceHandle GetActiveRenderColorSurface(int32_t) const override { return m_ActiveColor; }
    RenderSurfaceHandle GetActiveRenderDepthSurface() const override { return m_ActiveDepth; }
    void GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int32_t x, int32_t y,
                               int32_t width, int32_t height) override;
    int32_t GetDefaultRTFormat() const override { return GetDefaultRTFormatGLES(m_ActiveColor); }
    int32_t GetDefaultHDRRTFormat() const override { return GetDefaultRTFormat(); }

    // The GL name of a texture identifier, made on first use.
    uint32_t GetGLTextureName(TextureID texture) { return m_Textures.GetGLName(texture); }

private:
    void UpdateTexGenMasks(int32_t unit);
    void ApplyCombinerStage(TextureUnitStateGLES& unit, uint32_t color, uint32_t alpha);
    void DisableUnitsFrom(int32_t first);
    bool CanTakeColor() const override;
    void EnsureSharedFramebuffer();
    bool SetRenderTargetsGLES(RenderSurfaceGLES* color, RenderSurfaceGLES* depth, int32_t mipLevel);

    // Six indices a quad, for the immediate-mode batches.
    std::vector<uint16_t> m_QuadIndices;

    RenderSurfaceGLES* m_ActiveColor = nullptr;
    RenderSurfaceGLES* m_ActiveDepth = nullptr;
    int32_t m_ActiveMipLevel = 0;
};

// Probes the 1.1 capabilities and makes the device.
GfxDevice* CreateGfxDeviceGLES();
