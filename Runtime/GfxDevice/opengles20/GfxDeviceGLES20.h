#pragma once
#include "Runtime/GfxDevice/GfxDeviceGLESBuffers.h"
#include "Runtime/GfxDevice/opengles20/DeviceStateGLES20.h"
#include "Runtime/GfxDevice/opengles20/GpuProgramsGLES20.h"
#include "Runtime/GfxDevice/opengles20/RenderTextureGLES20.h"
#include "Runtime/GfxDevice/opengles20/ShaderGeneratorGLES20.h"
#include <map>
#include <memory>

class DynamicGLES2VBO;
class GLES2VBO;

// The device of an OpenGL ES 2.0 context: GLSL programs for everything, generated ones for
// fixed-function passes. It keeps its own copy of every GL state it sets and skips calls that
// change nothing. Created once the shell has a current 2.0 context; every call assumes that
// context is current on the main thread.
class GfxDeviceGLES20 : public GfxDeviceGLESBuffers<GfxDeviceGLES20, DeviceStateGLES20, GLES2VBO, DynamicGLES2VBO>
{
public:
    GfxDeviceGLES20();
    ~GfxDeviceGLES20() override;

    void InvalidateState() override;
    void InvalidatePropertyCache(const void*, bool) override {}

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
    bool IsShaderActive() const override { return m_State.vertexProgram != nullptr; }
    void SetMaterialProperties(const MaterialPropertyBlock& block) override { m_State.propertyOverrides = block; }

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

    // Call right before glDrawArrays or glDrawElements: program choice and every upload of the draw.
    void BeforeDrawCall(bool immediateMode) override;
    bool IsPositionRequiredForTexGen(int32_t unit) const override;
    bool IsNormalRequiredForTexGen(int32_t unit) const override;
    bool IsPositionRequiredForTexGenAnyUnit() const override;
    bool IsNormalRequiredForTexGenAnyUnit() const override;

    // The vertex buffers say before each draw whether the colour attribute is fed.
    void SetVertexColorPresent(bool present) { m_State.vertexColorPresent = present; }
    // Deletes every generated shader and program; the next fixed-function draws make them again.
    void DeleteGeneratedPrograms();

    bool NeedsFrameForStandaloneRender() const override { return true; }

    RenderSurfaceHandle CreateRenderColorSurface(TextureID texture, int32_t width, int32_t height, int32_t format,
                                                 uint32_t flags) override;
    RenderSurfaceHandle CreateRenderDepthSurface(TextureID texture, int32_t width, int32_t height, int32_t depthFormat,
                                                 uint32_t flags) override;
    void DestroyRenderSurface(RenderSurfaceHandle& handle) override;
    void SetRenderTargets(int32_t count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int32_t mipLevel,
                          int32_t face) override;
    RenderSurfaceHandle GetActiveRenderColorSurface(int32_t) const override { return m_RenderTargets.GetColor(); }
    RenderSurfaceHandle GetActiveRenderDepthSurface() const override { return m_RenderTargets.GetDepth(); }
    void GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int32_t x, int32_t y,
                               int32_t width, int32_t height) override;
    int32_t GetDefaultRTFormat() const override { return m_RenderTargets.GetCurrentFormat(); }
    int32_t GetDefaultHDRRTFormat() const override { return m_RenderTargets.GetCurrentFormat(); }

private:
    bool CanTakeColor() const override { return m_RenderTargets.CanTakeColor(); }
    void UpdateTexGenMasks(int32_t unit);
    void ApplyBuiltinValues();
    FixedFunctionStateGLES20 BuildFixedFunctionKey() const;
    FixedFunctionProgramGLES20& GetFixedFunctionProgram(const FixedFunctionStateGLES20& key);
    void UploadMatrices(const BuiltinMatrixBindings& bindings);
    void UploadTextureMatrix(int32_t unit, int32_t location);
    void ApplyErrorProgram();
    void BindProgramTextures(const GpuProgramParameters& params);

    // Generated shaders and programs by key; keys that differ only in the other stage share a shader.
    std::map<FixedFunctionStateGLES20, uint32_t, VertexStateCompareGLES20> m_VertexShaders;
    std::map<FixedFunctionStateGLES20, uint32_t, FragmentStateCompareGLES20> m_FragmentShaders;
    std::map<FixedFunctionStateGLES20, std::unique_ptr<FixedFunctionProgramGLES20>, FullStateCompareGLES20> m_Programs;
    // Drawn instead of a program that failed to build: solid magenta.
    std::unique_ptr<GlslGpuProgramGLES20> m_ErrorProgram;

    RenderTargetsGLES20 m_RenderTargets { m_Textures };
};

// Probes the capabilities (common part, then the 2.0 part) and makes the device.
GfxDevice* CreateGfxDeviceGLES20();
