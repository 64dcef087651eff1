#pragma once
#include "Runtime/GfxDevice/GLStateObjects.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles20/TexturesGLES20.h"
#include <cstdint>

// What the OpenGL ES 1.1 and 2.0 devices do call for call: the state objects, culling and polygon
// offset, stencil, the front face, viewport and scissor, clears, the transforms they keep, the
// active texture unit, immediate-mode begin and normals and the end of a frame. State is the
// device's record of the GL state it set: a DeviceStateGLESCommon, with the immediate-mode
// vertices of the device's layout. Its calls are made for the two records alone
// (GfxDeviceGLESCommon.cpp).
template<class State>
class GfxDeviceGLESCommon : public GfxDevice
{
public:
    const DeviceBlendState* CreateBlendState(const GfxBlendState& state) override
    {
        return m_StateObjects.CreateBlendState(state);
    }
    const DeviceDepthState* CreateDepthState(const GfxDepthState& state) override
    {
        return m_StateObjects.CreateDepthState(state);
    }
    const DeviceStencilState* CreateStencilState(const GfxStencilState& state) override
    {
        return m_StateObjects.CreateStencilState(state);
    }
    const DeviceRasterState* CreateRasterState(const GfxRasterState& state) override
    {
        return m_StateObjects.CreateRasterState(state);
    }
    void SetRasterState(const DeviceRasterState* state) override;
    void SetStencilState(const DeviceStencilState* state, int32_t stencilRef) override;
    void SetSRGBWrite(bool) override {}
    bool GetSRGBWrite() override { return false; }
    void SetUserBackfaceMode(bool reverse) override;
    void Clear(uint32_t flags, const float color[4], float depth, int32_t stencil) override;

    const float* GetWorldMatrix() const override { return m_State.world.GetPtr(); }
    const float* GetViewMatrix() const override { return m_State.view.GetPtr(); }
    const float* GetProjectionMatrix() const override { return m_State.projection.GetPtr(); }
    const float* GetDeviceProjectionMatrix() const override { return m_State.projection.GetPtr(); }

    void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void GetViewport(int32_t out[4]) const override;
    void SetScissorRect(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void DisableScissor() override;
    bool IsScissorEnabled() const override { return m_State.scissor == 1; }
    void GetScissorRect(int32_t out[4]) const override;

    void ImmediateBegin(int32_t mode) override;
    void ImmediateNormal(float x, float y, float z) override;

    void BeginFrame() override {}
    void EndFrame() override {}
    bool IsValidState() override { return true; }
    void PresentFrame() override { CallGfxPresentCallback(); }
    void FinishRendering() override;
    bool CaptureScreenshot(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* rgba32) override;

protected:
    GfxDeviceGLESCommon(const uint32_t (&compareFuncs)[kFuncCount], const uint32_t (&stencilOps)[kStencilOpCount])
        : m_StateObjects(compareFuncs, stencilOps)
    {
        m_UsesOpenGLConventions = true;
        m_UsesHalfTexelOffset = false;
        SetTextureDevice(&m_Textures);
    }
    ~GfxDeviceGLESCommon() override
    {
        if (GetTextureDevice() == &m_Textures)
            SetTextureDevice(nullptr);
    }

    // A depth-only render texture has no colour to clear or write.
    virtual bool CanTakeColor() const = 0;
    // Forgets every recorded state, the fog's too, keeping the immediate-mode buffer's memory.
    void ForgetState();
    // The blend state's colour mask, none while the target takes no colour.
    void ApplyColorWriteMask(int32_t renderTargetWriteMask);
    void ApplyBlending(bool on);
    void ApplyDepthWrite(bool write);
    void ActivateTextureUnit(int32_t unit);
    void ApplyFrontFace();
    // Mirrored transforms turn the front face, on top of the user's reversal.
    void SetAppBackfaceMode(bool mirrored);
    // Draws the immediate-mode vertices so far and goes on in the same mode; a strip goes on from its
    // last edge, or the triangles across the cut would be lost. Cut at an even count, the winding holds.
    void CutImmediateBatch();

    State m_State;
    GLStateObjects m_StateObjects;
    // Both devices upload, bind and read back textures through the same GL calls.
    TexturesGLES20 m_Textures { *this };
};
