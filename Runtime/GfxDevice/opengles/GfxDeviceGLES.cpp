/*
 * Turns the engine's render state into OpenGL ES 1.1 fixed-function calls and sets up and resets
 * the device around them. Setters compare a request with the values remembered in m_State and
 * reach GL on a difference, so GL state changed behind the device's back stays wrong until
 * InvalidateState forgets the cache and applies the defaults again. Engine enums are looked up in
 * the tables at the top, where a marker value stands for blend factors that 1.1 lacks. The
 * capabilities have to be probed before the device is constructed, because the constructor already
 * resets the texture units by their reported count.
 */
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/ExtensionsGLES.h"
#include "Runtime/GfxDevice/opengles/VBOGLES.h"
#include "Runtime/Utilities/Console.h"
#include "Runtime/Utilities/LogAssert.h"
#include <algorithm>
#include <new>

namespace
{
    const char kGfxDeviceGLESFile[] = "Runtime/GfxDevice/opengles/GfxDeviceGLES.cpp";
    // No GL enum has this value, so it can mark table slots that have no 1.1 equivalent;
    // SetBlendState tests for it before it hands a colour factor to GL.
    const GLenum kUnsupported = ~0u;
    // 1.1 has no colour factors on the own side of the blend.
    const GLenum kSourceFactors[kBlendModeCount] = {
        GL_ZERO,      GL_ONE,       GL_DST_COLOR,           kUnsupported,          GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA,
        kUnsupported, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_SRC_ALPHA_SATURATE, GL_ONE_MINUS_SRC_ALPHA
    };
    const GLenum kDestFactors[kBlendModeCount] = { GL_ZERO,
                                                   GL_ONE,
                                                   kUnsupported,
                                                   GL_SRC_COLOR,
                                                   kUnsupported,
                                                   GL_SRC_ALPHA,
                                                   GL_ONE_MINUS_SRC_COLOR,
                                                   GL_DST_ALPHA,
                                                   GL_ONE_MINUS_DST_ALPHA,
                                                   kUnsupported,
                                                   GL_ONE_MINUS_SRC_ALPHA };
    // Indexed by the engine's compare function. SetBlendState switches the alpha test off for
    // kFuncDisabled and does not look that value up.
    const GLenum kCompareFuncs[kFuncCount] = { GL_NEVER,   GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                               GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS };
    // The last two slots repeat GL_INCR and GL_DECR, which clamp at the ends of the stencil range,
    // since core 1.1 has no wrapping operations.
    const GLenum kStencilOps[kStencilOpCount] = { GL_KEEP, GL_ZERO,   GL_REPLACE, GL_INCR,
                                                  GL_DECR, GL_INVERT, GL_INCR,    GL_DECR };

    void SetCapability(GLenum capability, bool on) { on ? glEnable(capability) : glDisable(capability); }

    void LogError(const char* message) { ErrorStringAt(message, kGfxDeviceGLESFile, __LINE__); }
}

GfxDeviceGLES::GfxDeviceGLES() : GfxDeviceGLESBuffers(kCompareFuncs, kStencilOps)
{
    // The indices are built once and reused by each quad batch in ImmediateEnd, so a batch must
    // never hold more than kGLESImmediateQuads quads.
    m_QuadIndices.resize(kGLESImmediateQuads * 6);
    FillQuadIndices(m_QuadIndices.data(), kGLESImmediateQuads);
    PrintConsole("Creating OpenGLES1.x graphics device\n");
    InvalidateState();
    m_Renderer = kGfxRendererOpenGLES;
}

GfxDeviceGLES::~GfxDeviceGLES()
{
    m_DynamicVBO.reset();
    if (m_State.sharedFramebuffer != 0 && GetExtensionsGLES().deleteFramebuffers)
        GetExtensionsGLES().deleteFramebuffers(1, &m_State.sharedFramebuffer);
}

void GfxDeviceGLES::InvalidateState()
{
    // The state-object pointers go too: the same object after a reset must reach GL again. The
    // shared framebuffer is deleted rather than forgotten, so that resets never leak one, unless a
    // render texture is drawn into through it now.
    const uint32_t framebuffer = m_State.sharedFramebuffer;
    // The framebuffer name has to be copied before this call, which drops it from m_State;
    // afterwards it could be neither restored nor deleted.
    ForgetState();
    if (m_ActiveColor != nullptr || m_ActiveDepth != nullptr)
        m_State.sharedFramebuffer = framebuffer;
    else if (framebuffer != 0 && GetExtensionsGLES().deleteFramebuffers)
        GetExtensionsGLES().deleteFramebuffers(1, &framebuffer);

    // The smaller count keeps the loop within both the units the context has and the units the
    // device tracks.
    const int units = std::min<int>(gGraphicsCaps.maxTexUnits, kGLESMaxTexUnits);
    for (int unit = 0; unit < units; ++unit)
    {
        glActiveTexture(GL_TEXTURE0 + unit);
        glDisable(GL_TEXTURE_2D);
    }
    glActiveTexture(GL_TEXTURE0);
    for (int light = 0; light < kGLESMaxLights; ++light)
        glDisable(GL_LIGHT0 + light);
    glDisable(GL_LIGHTING);
    glHint(GL_FOG_HINT, GL_NICEST);
    glLightModelf(GL_LIGHT_MODEL_TWO_SIDE, 0.0f);
    ApplyFrontFace();
    m_DynamicVBO.reset();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    UnbindAllArraysGLES();

    glFogf(GL_FOG_DENSITY, 0.0f);
    glDisable(GL_FOG);
    m_FogParams.mode = 0;
    m_FogParams.density = 0.0f;
}

void GfxDeviceGLES::InvalidatePropertyCache(const void*, bool)
{
    m_State.combiners = nullptr;
    m_State.combinerProperties = nullptr;
}

// A null colour surface means the back buffer, which takes colour; just a depth-format surface
// does not.
bool GfxDeviceGLES::CanTakeColor() const { return m_ActiveColor == nullptr || m_ActiveColor->format != kRTFormatDepth; }

void GfxDeviceGLES::SetBlendState(const DeviceBlendState* state, float alphaRef)
{
    // The alpha reference is not part of the state object, so the same pointer with another
    // reference must still go through.
    if (state == m_State.blendState && alphaRef == m_State.alphaValue)
        return;
    // Null is remembered too, without touching GL: the next non-null state then differs from the
    // cache and is applied in full.
    m_State.blendState = state;
    if (state == nullptr)
        return;
    const GfxBlendState& desc = state->sourceState;

    ApplyColorWriteMask(desc.renderTargetWriteMask);
    const GLenum src = kSourceFactors[desc.srcBlend], dst = kDestFactors[desc.dstBlend];
    if (src == kUnsupported || dst == kUnsupported)
    {
        LogError(dst == kUnsupported ? "Blend mode not supported by OpenGLES! Check destination factor"
                                     : "Blend mode not supported by OpenGLES! Check source factor");
        ApplyBlending(false);
    }
    else
    {
        const GLenum srcAlpha = kSourceFactors[desc.srcBlendAlpha], dstAlpha = kDestFactors[desc.dstBlendAlpha];
        // One and zero on both colour and alpha simply overwrite the target, so blending is turned
        // off. The cached factors stay as they were: going from alpha blending to opaque and back
        // to the same alpha blending only toggles the capability and needs no second glBlendFunc.
        const bool blending = !(src == GL_ONE && dst == GL_ZERO && srcAlpha == GL_ONE && dstAlpha == GL_ZERO);
        if (blending && (int32_t(src) != m_State.srcBlend || int32_t(dst) != m_State.destBlend ||
                         int32_t(srcAlpha) != m_State.srcBlendAlpha || int32_t(dstAlpha) != m_State.destBlendAlpha))
        {
            glBlendFunc(src, dst);
            m_State.srcBlend = int32_t(src);
            m_State.destBlend = int32_t(dst);
            m_State.srcBlendAlpha = int32_t(srcAlpha);
            m_State.destBlendAlpha = int32_t(dstAlpha);
        }
        ApplyBlending(blending);
    }

    int32_t alphaTest = desc.alphaTest;
    // On PowerVR a "greater" test with a tiny reference is dropped: a reference of 0.005 turns the
    // test off, while 0.5 keeps it. The changed value is what gets cached below, so repeated calls
    // compare equal.
    if (gGraphicsCaps.glesIsPowerVR && alphaTest == kFuncGreater && alphaRef <= 0.01f)
        alphaTest = kFuncDisabled;
    // The reference is stored even when the test is off, because the early return at the top
    // compares against it.
    if (alphaTest != m_State.alphaFunc || alphaRef != m_State.alphaValue)
    {
        if (alphaTest != kFuncDisabled)
        {
            glAlphaFunc(kCompareFuncs[alphaTest], alphaRef);
            glEnable(GL_ALPHA_TEST);
        }
        else
            glDisable(GL_ALPHA_TEST);
        m_State.alphaFunc = alphaTest;
        m_State.alphaValue = alphaRef;
    }
}

void GfxDeviceGLES::SetDepthState(const DeviceDepthState* state)
{
    if (state == m_State.depthState)
        return;
    m_State.depthState = state;
    if (state == nullptr)
        return;
    const int32_t func = state->sourceState.depthFunc;
    // The cache holds the engine's compare value, while GL is given the enum kept ready in the
    // state object.
    if (func != m_State.depthFunc)
    {
        if (func != kFuncDisabled)
        {
            glDepthFunc(state->depthFunc);
            glEnable(GL_DEPTH_TEST);
        }
        else
            glDisable(GL_DEPTH_TEST);
        m_State.depthFunc = func;
    }
    ApplyDepthWrite(state->sourceState.depthWrite);
}

void GfxDeviceGLES::SetNormalizationBackface(int32_t normalizeMode, bool mirrored)
{
    if (normalizeMode != m_State.normalization)
    {
        // Mode 0 turns both capabilities off, 2 selects the cheaper GL_RESCALE_NORMAL, which suits
        // uniformly scaled unit normals, and other values select full GL_NORMALIZE. The two are
        // never on together.
        SetCapability(GL_NORMALIZE, normalizeMode != 0 && normalizeMode != 2);
        SetCapability(GL_RESCALE_NORMAL, normalizeMode == 2);
        m_State.normalization = normalizeMode;
    }
    SetAppBackfaceMode(mirrored);
}

void GfxDeviceGLES::SetColor(const float color[4])
{
    if (std::equal(color, color + 4, m_State.color))
        return;
    glColor4f(color[0], color[1], color[2], color[3]);
    std::copy_n(color, 4, m_State.color);
    // ImmediateEnd draws with a colour array, which takes the place of the glColor4f colour, so a
    // new colour must also go into the vertex being built.
    ImmediateColor(color[0], color[1], color[2], color[3]);
}

void GfxDeviceGLES::SetShaders(GpuProgram* vertex, GpuProgram* fragment, const ZudiziDer::PropertySheet*)
{
    // Two null programs are accepted silently, so callers may clear shaders on this device;
    // anything else is logged and ignored.
    if (vertex != nullptr || fragment != nullptr)
        LogError("Shaders are not supported by OpenGLES!");
}

GfxDevice* CreateGfxDeviceGLES()
{
    // Must come before the constructor, whose InvalidateState reads maxTexUnits.
    gGraphicsCaps.InitGLES11();
    // Gives null when the device object itself cannot be allocated, so the caller has to check the
    // result.
    return new (std::nothrow) GfxDeviceGLES();
}
