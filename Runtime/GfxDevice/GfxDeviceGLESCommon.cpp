/*
 * Sends culling, stencil, masks, viewport, scissor and clears to OpenGL ES and records them in
 * m_State, so that many calls which would change nothing are skipped. The skipping works only
 * while GL and the record agree, so a GL call made past these methods has to be matched in the
 * record or followed by ForgetState. Immediate-mode vertices gather in the same record until their
 * batch is drawn. The second template puts the vertex buffers on top, and the instantiations make
 * the code for both devices.
 */
#include "Runtime/GfxDevice/GfxDeviceGLESCommon.h"
#include "Runtime/GfxDevice/GfxDeviceGLESBuffers.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/DeviceStateGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/VBOGLES.h"
#include "Runtime/GfxDevice/opengles20/DeviceStateGLES20.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles20/VBOGLES20.h"
#include <GLES2/gl2.h>
#include <algorithm>
#include <type_traits>

// Every call here exists alike in ES 1.1 and 2.0, so one set of entry points serves both contexts.

template<class State>
void GfxDeviceGLESCommon<State>::SetRasterState(const DeviceRasterState* state)
{
    // A null state is only recorded: GL keeps its culling and offset. Both are compared by value
    // below, so the next real state sends just what differs.
    m_State.rasterState = state;
    if (state == nullptr)
        return;
    const GfxRasterState& desc = state->sourceState;
    if (desc.cullMode != m_State.culling)
    {
        if (desc.cullMode == kCullOff)
            glDisable(GL_CULL_FACE);
        else
        {
            // Set whenever culling goes on or changes sides, since the kCullOff branch leaves GL's
            // cull face as it was.
            glCullFace(desc.cullMode == kCullFront ? GL_FRONT : GL_BACK);
            glEnable(GL_CULL_FACE);
        }
        m_State.culling = desc.cullMode;
    }
    const float factor = desc.slopeScaledDepthBias;
    const float units = static_cast<float>(desc.depthBias);
    // One call carries both values, so a change in either resends both. A depth bias of 1 with
    // slope 0 gives units 1.0 and turns the offset on; going back to 0 and 0 turns it off.
    if (factor != m_State.offsetFactor || units != m_State.offsetUnits)
    {
        glPolygonOffset(factor, units);
        if (factor != 0.0f || units != 0.0f)
            glEnable(GL_POLYGON_OFFSET_FILL);
        else
            glDisable(GL_POLYGON_OFFSET_FILL);
        m_State.offsetFactor = factor;
        m_State.offsetUnits = units;
    }
}

template<class State>
void GfxDeviceGLESCommon<State>::SetStencilState(const DeviceStencilState* state, int32_t stencilRef)
{
    // GL takes the reference together with the compare function, so it is part of the check: the
    // same state with reference 2 after 1 is sent again in full.
    if (state == m_State.stencilState && stencilRef == m_State.stencilRef)
        return;
    m_State.stencilState = state;
    if (state == nullptr)
        return;
    const GfxStencilState& desc = state->sourceState;
    desc.stencilEnable ? glEnable(GL_STENCIL_TEST) : glDisable(GL_STENCIL_TEST);
    // 1.1 has no separate faces; its capabilities never claim them.
    if (gGraphicsCaps.hasTwoSidedStencil)
    {
        glStencilFuncSeparate(GL_FRONT, state->stencilFuncFront, stencilRef, desc.readMask);
        glStencilOpSeparate(GL_FRONT, state->stencilFailOpFront, state->stencilZFailOpFront, state->stencilPassOpFront);
        glStencilFuncSeparate(GL_BACK, state->stencilFuncBack, stencilRef, desc.readMask);
        glStencilOpSeparate(GL_BACK, state->stencilFailOpBack, state->stencilZFailOpBack, state->stencilPassOpBack);
    }
    else
    {
        // Without separate faces the front values serve both sides.
        glStencilFunc(state->stencilFuncFront, stencilRef, desc.readMask);
        glStencilOp(state->stencilFailOpFront, state->stencilZFailOpFront, state->stencilPassOpFront);
    }
    glStencilMask(desc.writeMask);
    m_State.stencilRef = stencilRef;
}

template<class State>
void GfxDeviceGLESCommon<State>::ForgetState()
{
    // The fog record lies outside m_State, so the reset below would not reach it.
    m_FogParams.mode = -1;
    m_FogParams.color[0] = m_FogParams.color[1] = m_FogParams.color[2] = m_FogParams.color[3] = -1.0f;
    m_FogParams.start = m_FogParams.end = m_FogParams.density = -1.0f;
    // The buffer is swapped out before the record is overwritten, then emptied and swapped back,
    // so no old vertices survive the reset.
    decltype(m_State.immediateVertices) immediate;
    immediate.swap(m_State.immediateVertices);
    m_State = State();
    immediate.clear();
    m_State.immediateVertices.swap(immediate);
}

template<class State>
void GfxDeviceGLESCommon<State>::ApplyColorWriteMask(int32_t renderTargetWriteMask)
{
    // A target without colour forces 0. Otherwise each bit opens one channel: 10 is kColorWriteR
    // (8) plus kColorWriteB (2), so green and alpha stay untouched.
    const int32_t mask = CanTakeColor() ? renderTargetWriteMask : 0;
    if (mask == m_State.colorWriteMask)
        return;
    glColorMask((mask & kColorWriteR) != 0, (mask & kColorWriteG) != 0, (mask & kColorWriteB) != 0,
                (mask & kColorWriteA) != 0);
    m_State.colorWriteMask = mask;
}

template<class State>
void GfxDeviceGLESCommon<State>::ApplyBlending(bool on)
{
    if (m_State.blending == int32_t(on))
        return;
    on ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
    m_State.blending = int32_t(on);
}

template<class State>
void GfxDeviceGLESCommon<State>::ApplyDepthWrite(bool write)
{
    const int32_t mask = write ? GL_TRUE : GL_FALSE;
    if (mask == m_State.depthWrite)
        return;
    glDepthMask(static_cast<GLboolean>(mask));
    m_State.depthWrite = mask;
}

template<class State>
void GfxDeviceGLESCommon<State>::ActivateTextureUnit(int32_t unit)
{
    if (m_State.activeTextureUnit == unit)
        return;
    glActiveTexture(GL_TEXTURE0 + GLenum(unit));
    m_State.activeTextureUnit = unit;
}

template<class State>
void GfxDeviceGLESCommon<State>::ApplyFrontFace()
{
    // Two reversals cancel out: with neither or both set, front faces are clockwise, with just one
    // they are counter-clockwise. Both setters must store their flag before calling this.
    glFrontFace(m_State.appBackfaceMode == m_State.userBackfaceMode ? GL_CW : GL_CCW);
}

template<class State>
void GfxDeviceGLESCommon<State>::SetUserBackfaceMode(bool reverse)
{
    if (m_State.userBackfaceMode == reverse)
        return;
    m_State.userBackfaceMode = reverse;
    ApplyFrontFace();
}

template<class State>
void GfxDeviceGLESCommon<State>::SetAppBackfaceMode(bool mirrored)
{
    if (m_State.appBackfaceMode == mirrored)
        return;
    m_State.appBackfaceMode = mirrored;
    ApplyFrontFace();
}

template<class State>
void GfxDeviceGLESCommon<State>::Clear(uint32_t flags, const float color[4], float depth, int32_t stencil)
{
    GLbitfield mask = 0;
    if ((flags & kGfxClearColor) && CanTakeColor())
    {
        // glClear obeys the colour mask, so a closed channel would keep its old contents. The
        // bound blend state is forgotten because the mask it asked for no longer holds in GL.
        if (m_State.colorWriteMask != kColorWriteAll)
        {
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            m_State.colorWriteMask = kColorWriteAll;
            m_State.blendState = nullptr;
        }
        glClearColor(color[0], color[1], color[2], color[3]);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & kGfxClearDepth)
    {
        // Depth clears obey the depth mask too. Dropping depthState keeps the record from naming a
        // state whose depth write may be off.
        glDepthMask(GL_TRUE);
        m_State.depthWrite = GL_TRUE;
        m_State.depthState = nullptr;
        glClearDepthf(depth);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & kGfxClearStencil)
    {
        glClearStencil(stencil);
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    // If colour and depth are asked of a depth-only target, just the depth bit arrives here;
    // colour alone leaves 0, which clears nothing.
    glClear(mask);
}

template<class State>
void GfxDeviceGLESCommon<State>::SetViewport(int32_t x, int32_t y, int32_t width, int32_t height)
{
    m_State.viewport[0] = x;
    m_State.viewport[1] = y;
    m_State.viewport[2] = width;
    m_State.viewport[3] = height;
    glViewport(x, y, width, height);
}

template<class State>
void GfxDeviceGLESCommon<State>::GetViewport(int32_t out[4]) const
{
    std::copy_n(m_State.viewport, 4, out);
}

template<class State>
void GfxDeviceGLESCommon<State>::SetScissorRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (m_State.scissor != 1)
    {
        glEnable(GL_SCISSOR_TEST);
        m_State.scissor = 1;
    }
    m_State.scissorRect[0] = x;
    m_State.scissorRect[1] = y;
    m_State.scissorRect[2] = width;
    m_State.scissorRect[3] = height;
    glScissor(x, y, width, height);
}

template<class State>
void GfxDeviceGLESCommon<State>::DisableScissor()
{
    if (m_State.scissor == 0)
        return;
    // The rectangle stays recorded, so GetScissorRect still gives the last one set while the test
    // is off.
    glDisable(GL_SCISSOR_TEST);
    m_State.scissor = 0;
}

template<class State>
void GfxDeviceGLESCommon<State>::GetScissorRect(int32_t out[4]) const
{
    std::copy_n(m_State.scissorRect, 4, out);
}

template<class State>
void GfxDeviceGLESCommon<State>::ImmediateBegin(int32_t mode)
{
    m_State.immediateMode = mode;
    // Vertices left from an earlier batch are dropped, not drawn.
    m_State.immediateVertices.clear();
}

template<class State>
void GfxDeviceGLESCommon<State>::CutImmediateBatch()
{
    auto& vertices = m_State.immediateVertices;
    const int32_t mode = m_State.immediateMode;
    const bool strip = mode == kPrimitiveTriangleStripDeprecated && vertices.size() >= 2;
    // The last two vertices are copied out first because ImmediateBegin empties the buffer. After
    // a cut at six vertices, v4 and v5 open the new batch and v6 completes the triangle v4, v5,
    // v6: place 4 in the old strip, place 0 in the new, both even.
    typename std::remove_reference_t<decltype(vertices)>::value_type carried[2];
    if (strip)
        std::copy(vertices.end() - 2, vertices.end(), carried);
    ImmediateEnd();
    ImmediateBegin(mode);
    if (strip)
        vertices.assign(carried, carried + 2);
}

template<class State>
void GfxDeviceGLESCommon<State>::ImmediateNormal(float x, float y, float z)
{
    // Adds no vertex; the normal stays current until the next call or ForgetState.
    float* normal = m_State.immediateCurrent.normal;
    normal[0] = x;
    normal[1] = y;
    normal[2] = z;
}

template<class State>
void GfxDeviceGLESCommon<State>::FinishRendering()
{
    glFinish();
}

template<class State>
bool GfxDeviceGLESCommon<State>::CaptureScreenshot(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* rgba32)
{
    // Rows are packed without padding, so rgba32 must hold width * height * 4 bytes: 16 for 2 by 2
    // pixels. GL writes the bottom row first.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba32);
    return true;
}

// The bodies above are defined in this source file, so another record type would need its own line
// here to link.
template class GfxDeviceGLESCommon<DeviceStateGLES>;
template class GfxDeviceGLESCommon<DeviceStateGLES20>;

// Defaulted where PerDrawVBO is complete, as unique_ptr needs the full type to delete it. The
// per-draw buffer goes before the base class, so m_State still exists during its destruction.
template<class Device, class State, class MeshVBO, class PerDrawVBO>
GfxDeviceGLESBuffers<Device, State, MeshVBO, PerDrawVBO>::~GfxDeviceGLESBuffers() = default;

template<class Device, class State, class MeshVBO, class PerDrawVBO>
VBO* GfxDeviceGLESBuffers<Device, State, MeshVBO, PerDrawVBO>::CreateVBO()
{
    return this->RegisterVBO(new MeshVBO(static_cast<Device&>(*this)));
}

template<class Device, class State, class MeshVBO, class PerDrawVBO>
DynamicVBO& GfxDeviceGLESBuffers<Device, State, MeshVBO, PerDrawVBO>::GetDynamicVBO()
{
    // Later calls return this same object, which the device owns, so the reference must not
    // outlive the device.
    if (m_DynamicVBO == nullptr)
        m_DynamicVBO = std::make_unique<PerDrawVBO>(static_cast<Device&>(*this));
    return *m_DynamicVBO;
}

template class GfxDeviceGLESBuffers<GfxDeviceGLES, DeviceStateGLES, GLESVBO, DynamicGLESVBO>;
template class GfxDeviceGLESBuffers<GfxDeviceGLES20, DeviceStateGLES20, GLES2VBO, DynamicGLES2VBO>;
