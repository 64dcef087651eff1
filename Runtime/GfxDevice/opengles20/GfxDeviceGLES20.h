#pragma once
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles20/RenderTextureGLES20.h"
#include "Runtime/GfxDevice/opengles20/TexturesGLES20.h"
#include <memory>

class DynamicGLES2VBO;

// The device of an OpenGL ES 2.0 context: GLSL programs for everything. Created once the shell
// has a current 2.0 context; every call assumes that context is current on the main thread.
class GfxDeviceGLES20 : public GfxDevice
{
public:
    GfxDeviceGLES20();
    ~GfxDeviceGLES20() override;

    void InvalidateState() override;
    void Clear(uint32_t flags, const float color[4], float depth, int32_t stencil) override;
    void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void GetViewport(int32_t out[4]) const override;

    void BeginFrame() override {}
    void EndFrame() override {}
    bool NeedsFrameForStandaloneRender() const override { return true; }
    void PresentFrame() override;
    bool IsValidState() override { return true; }
    void FinishRendering() override;
    bool CaptureScreenshot(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* rgba32) override;
    // Nothing is deferred to the draw, and no unit generates coordinates, until the device keeps
    // fixed-function texture state.
    void BeforeDrawCall(bool) override {}
    bool IsPositionRequiredForTexGen(int32_t) const override { return false; }
    bool IsNormalRequiredForTexGen(int32_t) const override { return false; }
    bool IsPositionRequiredForTexGenAnyUnit() const override { return false; }
    bool IsNormalRequiredForTexGenAnyUnit() const override { return false; }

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

    VBO* CreateVBO() override;
    DynamicVBO& GetDynamicVBO() override;

private:
    int32_t m_Viewport[4] = {};
    std::unique_ptr<DynamicGLES2VBO> m_DynamicVBO;
    TexturesGLES20 m_Textures;
    RenderTargetsGLES20 m_RenderTargets { m_Textures };
};

// Probes the capabilities (common part, then the 2.0 part) and makes the device.
GfxDevice* CreateGfxDeviceGLES20();
