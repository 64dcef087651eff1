/*
 * Translates engine render states into OpenGL ES 2.0 calls and records in m_State what was last
 * set, so repeated settings cost no GL call. The state setters compare with that record, call GL
 * and then update it. A record that disagreed with GL would suppress a call that is needed, so
 * InvalidateState drops it and sets known values again. Alpha test, normalization and texture bias
 * are just stored here. Render surfaces are handled by m_RenderTargets, and changing or destroying
 * them can reset parts of the record.
 */
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles20/VBOGLES20.h"
#include "Runtime/Utilities/Console.h"
#include "Runtime/Utilities/LogAssert.h"
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <algorithm>
#include <new>

namespace
{
    // Indexed by the engine's blend mode, as the tables below are by their own enums: the order of
    // the entries must follow the enum, or states silently turn into other GL values.
    const GLenum kBlendFactors[kBlendModeCount] = { GL_ZERO,
                                                    GL_ONE,
                                                    GL_DST_COLOR,
                                                    GL_SRC_COLOR,
                                                    GL_ONE_MINUS_DST_COLOR,
                                                    GL_SRC_ALPHA,
                                                    GL_ONE_MINUS_SRC_COLOR,
                                                    GL_DST_ALPHA,
                                                    GL_ONE_MINUS_DST_ALPHA,
                                                    GL_SRC_ALPHA_SATURATE,
                                                    GL_ONE_MINUS_SRC_ALPHA };
    const GLenum kBlendOps[kBlendOpCount] = { GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN_EXT,
                                              GL_MAX_EXT };
    const GLenum kCompareFuncs[kFuncCount] = { GL_NEVER,   GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                               GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS };
    const GLenum kStencilOps[kStencilOpCount] = { GL_KEEP, GL_ZERO,   GL_REPLACE,   GL_INCR,
                                                  GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP };
    const GLenum kWrapModes[2] = { GL_REPEAT, GL_CLAMP_TO_EDGE };
    // Indexed by the clamped filter of SetTextureParams: 0 takes the nearest texel of the nearest
    // level, 1 filters within one level, 2 also blends between two levels.
    const GLenum kMipFilters[3] = { GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_LINEAR };

    GLenum TextureTarget(int32_t dimension)
    {
        // 0 is no GL texture target, so callers can use it as the sign that there is nothing to
        // bind.
        return dimension == kTexDim2D ? GL_TEXTURE_2D : dimension == kTexDimCUBE ? GL_TEXTURE_CUBE_MAP : 0;
    }
}

GfxDeviceGLES20::GfxDeviceGLES20() : GfxDeviceGLESBuffers(kCompareFuncs, kStencilOps)
{
    PrintConsole("Creating OpenGLES2.0 graphics device\n");
    InvalidateState();
    m_Renderer = kGfxRendererOpenGLES20;
}

GfxDeviceGLES20::~GfxDeviceGLES20()
{
    // Both steps delete GL objects, so the context must still be current when the device is
    // destroyed.
    DeleteGeneratedPrograms();
    if (m_State.quadIndexBuffer)
        glDeleteBuffers(1, &m_State.quadIndexBuffer);
}

void GfxDeviceGLES20::InvalidateState()
{
    // The state-object pointers go too: GL code outside the device may have changed any state, so the
    // same object after a reset must reach GL again. The quad index buffer survives, a resource of the
    // context rather than a state.
    const GLuint quadIndexBuffer = m_State.quadIndexBuffer;
    ForgetState();
    m_State.quadIndexBuffer = quadIndexBuffer;
    // GL itself starts with counter-clockwise front faces, so the clockwise winding has to be set
    // again on each reset.
    glFrontFace(GL_CW);
    // Read back rather than set: the record has to hold the viewport GL really has, whoever set
    // it.
    glGetIntegerv(GL_VIEWPORT, m_State.viewport);
    UnbindAllArrays();

    // Starting values for shaders that read these before a setter has run: material and
    // fixed-function colour are all ones, while alpha reference, fog and texture environment
    // colours are zero.
    BuiltinShaderParamValues& values = m_BuiltinParamValues;
    for (int i = kShaderVecFrontMatEmission; i <= kShaderVecFrontMatShininess; ++i)
        values.SetVector(i, 1, 1, 1, 1);
    values.SetVector(kShaderVecAlphaTestRef, 0, 0, 0, 0);
    values.SetVector(kShaderVecFogColor, 0, 0, 0, 0);
    values.SetVector(kShaderVecFogParams, 0, 0, 0, 0);
    values.SetVector(kShaderVecFFColor, 1, 1, 1, 1);
    for (int i = 0; i < kGLES20MaxTexUnits; ++i)
        values.SetVector(kShaderVecTextureEnvColor0 + i, 0, 0, 0, 0);
}

// Applies colour mask, blending and alpha test of a state object. The same object can come with
// another alphaRef, so both must match to skip the work. A null state clears the remembered
// pointer and leaves GL as it is.
void GfxDeviceGLES20::SetBlendState(const DeviceBlendState* state, float alphaRef)
{
    if (state == m_State.blendState && alphaRef == m_State.alphaValue)
        return;
    m_State.blendState = state;
    if (state == nullptr)
        return;
    const GfxBlendState& desc = state->sourceState;
    const GLint src = kBlendFactors[desc.srcBlend], dst = kBlendFactors[desc.dstBlend];
    const GLint srcAlpha = kBlendFactors[desc.srcBlendAlpha], dstAlpha = kBlendFactors[desc.dstBlendAlpha];
    const GLint op = kBlendOps[desc.blendOp], opAlpha = kBlendOps[desc.blendOpAlpha];
    // Factors One and Zero for both colour and alpha count as no blending. Factors and equations
    // are then not sent, and the record keeps the last ones GL received, so a later blending state
    // sends just what differs.
    const bool blending = !(src == GL_ONE && dst == GL_ZERO && srcAlpha == GL_ONE && dstAlpha == GL_ZERO);

    ApplyColorWriteMask(desc.renderTargetWriteMask);
    if (blending)
    {
        if (src != m_State.srcBlend || dst != m_State.destBlend || srcAlpha != m_State.srcBlendAlpha ||
            dstAlpha != m_State.destBlendAlpha)
        {
            glBlendFuncSeparate(src, dst, srcAlpha, dstAlpha);
            m_State.srcBlend = src;
            m_State.destBlend = dst;
            m_State.srcBlendAlpha = srcAlpha;
            m_State.destBlendAlpha = dstAlpha;
        }
        if (gGraphicsCaps.hasBlendMinMax && (op != m_State.blendOp || opAlpha != m_State.blendOpAlpha))
        {
            glBlendEquationSeparate(op, opAlpha);
            m_State.blendOp = op;
            m_State.blendOpAlpha = opAlpha;
        }
    }
    ApplyBlending(blending);

    int32_t alphaTest = desc.alphaTest;
    // With the workaround on, a Greater test against a reference up to 0.01 is dropped: 0.005
    // disables the test, 0.5 keeps it.
    if (gGraphicsCaps.gles20AlphaTestWorkaround && alphaTest == kFuncGreater && alphaRef <= 0.01f)
        alphaTest = kFuncDisabled;
    // ES 2.0 has no alpha test of its own, so there is no GL call to make; the fragment shader has
    // to discard the pixels.
    m_State.alphaTest = alphaTest;
    m_State.alphaValue = alphaRef;
}

void GfxDeviceGLES20::SetDepthState(const DeviceDepthState* state)
{
    if (state == m_State.depthState)
        return;
    m_State.depthState = state;
    if (state == nullptr)
        return;
    // Compare function and depth writes are tracked apart, so two states that differ in writes
    // alone cause no depth function call.
    const int32_t func = static_cast<int32_t>(state->depthFunc);
    if (func != m_State.depthFunc)
    {
        if (func == GL_NEVER)
            glDisable(GL_DEPTH_TEST);
        else
        {
            glDepthFunc(func);
            glEnable(GL_DEPTH_TEST);
        }
        m_State.depthFunc = func;
    }
    ApplyDepthWrite(state->sourceState.depthWrite);
}

void GfxDeviceGLES20::SetNormalizationBackface(int32_t normalizeMode, bool mirrored)
{
    m_State.normalization = normalizeMode;
    SetAppBackfaceMode(mirrored);
}

void GfxDeviceGLES20::SetTexture(int32_t unit, TextureID texture, int32_t dimension)
{
    if (unit < 0 || unit >= kGLES20MaxTexUnits)
        return;
    TextureUnitStateGLES20& record = m_State.textures[unit];
    // Must come before the early return: SetTextureParams relies on this unit being active even
    // when the texture is already bound.
    ActivateTextureUnit(unit);
    // A record counts only below textureCount. With a count of 2, setting unit 3 binds whatever
    // its record says and raises the count to 4.
    if (unit < m_State.textureCount && record.texture == texture)
        return;
    if (const GLenum target = TextureTarget(dimension))
        glBindTexture(target, m_Textures.GetGLName(texture));
    m_State.textureCount = std::max(m_State.textureCount, unit + 1);
    record.texture = texture;
    record.dimension = dimension;
    // -1 means that no texgen mode has been chosen yet; a mode already set on the unit is kept.
    if (record.texGen == -1)
        record.texGen = kTexGenDisabled;
    UpdateTexGenMasks(unit);
}

void GfxDeviceGLES20::SetTextureParams(TextureID texture, int32_t dimension, int32_t filter, int32_t wrap,
                                       int32_t anisoLevel, bool hasMipMaps)
{
    const GLenum target = TextureTarget(dimension);
    if (target == 0)
        return;
    // glTexParameteri changes the texture bound to the active unit, so the texture goes to unit 0
    // first. It stays bound there, and the record says so.
    SetTexture(0, texture, dimension);
    // GL refuses a level below 1, which textures without anisotropic filtering may carry.
    if (gGraphicsCaps.hasAnisoFilter)
        glTexParameteri(target, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                        std::max(1, std::min(anisoLevel, gGraphicsCaps.maxAnisoLevel)));
    const GLenum wrapMode = kWrapModes[wrap == 1 ? 1 : 0];
    glTexParameteri(target, GL_TEXTURE_WRAP_S, wrapMode);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, wrapMode);
    // Out-of-range filters are clamped, so 7 acts as 2. That gives GL_LINEAR_MIPMAP_LINEAR with
    // mip maps and GL_LINEAR without; a mipmap filter on a texture lacking its levels would make
    // it incomplete.
    const int filterIndex = std::clamp(filter, 0, 2);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, filterIndex == 0 ? GL_NEAREST : GL_LINEAR);
    const GLenum minFilter = hasMipMaps ? kMipFilters[filterIndex] : filterIndex == 0 ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, minFilter);
}

void GfxDeviceGLES20::SetTextureBias(int32_t unit, float bias)
{
    if (unit >= 0 && unit < kGLES20MaxTexUnits)
        m_State.textures[unit].bias = bias;
}

void GfxDeviceGLES20::DeleteTexture(TextureID texture)
{
    m_Textures.ReleaseGLName(texture);
    // A record left behind would make SetTexture skip the bind if the same id were used again for
    // a new texture.
    for (int unit = 0; unit < std::min<int>(gGraphicsCaps.maxTexUnits, kGLES20MaxTexUnits); ++unit)
        if (m_State.textures[unit].texture == texture)
            m_State.textures[unit] = TextureUnitStateGLES20();
}

RenderSurfaceHandle GfxDeviceGLES20::CreateRenderColorSurface(TextureID texture, int32_t width, int32_t height,
                                                              int32_t format, uint32_t flags)
{
    return m_RenderTargets.CreateColorSurface(texture, width, height, format, flags);
}

RenderSurfaceHandle GfxDeviceGLES20::CreateRenderDepthSurface(TextureID texture, int32_t width, int32_t height,
                                                              int32_t depthFormat, uint32_t flags)
{
    return m_RenderTargets.CreateDepthSurface(texture, width, height, depthFormat, flags);
}

void GfxDeviceGLES20::DestroyRenderSurface(RenderSurfaceHandle& handle)
{
    if (handle == nullptr)
        return;
    m_RenderTargets.Destroy(handle);
    // Destroying a surface can change bindings behind the record, so all state is set up afresh.
    InvalidateState();
}

void GfxDeviceGLES20::SetRenderTargets(int32_t count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int32_t,
                                       int32_t face)
{
    // The colour mask of the blend state depends on whether the new target takes colour.
    if (m_RenderTargets.SetTargets(count > 0 ? colors[0] : nullptr, depth, face, m_Stats))
        m_State.blendState = nullptr;
}

void GfxDeviceGLES20::GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle, int32_t x, int32_t y,
                                            int32_t width, int32_t height)
{
    m_RenderTargets.Grab(color, x, y, width, height);
}

GfxDevice* CreateGfxDeviceGLES20()
{
    // Needs a current context and must precede the constructor, so that the device starts with its
    // capabilities known. A failed allocation returns null.
    gGraphicsCaps.InitGLES20();
    return new (std::nothrow) GfxDeviceGLES20();
}
