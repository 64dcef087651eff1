#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles20/VBOGLES20.h"
#include "Runtime/Utilities/Console.h"
#include <GLES2/gl2.h>
#include <new>

GfxDeviceGLES20::GfxDeviceGLES20()
{
    PrintConsole("Creating OpenGLES2.0 graphics device\n");
    InvalidateState();
    m_Renderer = kGfxRendererOpenGLES20;
    m_UsesOpenGLConventions = true;
    m_UsesHalfTexelOffset = false;
    SetTextureDevice(&m_Textures);
}

GfxDeviceGLES20::~GfxDeviceGLES20()
{
    if (GetTextureDevice() == &m_Textures)
        SetTextureDevice(nullptr);
}

void GfxDeviceGLES20::InvalidateState()
{
    m_FogParams.mode = -1;
    m_FogParams.color[0] = m_FogParams.color[1] = m_FogParams.color[2] = m_FogParams.color[3] = -1.0f;
    m_FogParams.start = m_FogParams.end = m_FogParams.density = -1.0f;
    glGetIntegerv(GL_VIEWPORT, m_Viewport);
    UnbindAllArrays();
}

void GfxDeviceGLES20::Clear(uint32_t flags, const float color[4], float depth, int32_t stencil)
{
    GLbitfield mask = 0;
    // A depth-only render texture has no colour worth clearing.
    if ((flags & kGfxClearColor) && m_RenderTargets.CanTakeColor())
    {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(color[0], color[1], color[2], color[3]);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & kGfxClearDepth)
    {
        glDepthMask(GL_TRUE);
        glClearDepthf(depth);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & kGfxClearStencil)
    {
        glClearStencil(stencil);
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    glClear(mask);
}

void GfxDeviceGLES20::SetViewport(int32_t x, int32_t y, int32_t width, int32_t height)
{
    m_Viewport[0] = x;
    m_Viewport[1] = y;
    m_Viewport[2] = width;
    m_Viewport[3] = height;
    glViewport(x, y, width, height);
}

void GfxDeviceGLES20::GetViewport(int32_t out[4]) const
{
    for (int i = 0; i < 4; ++i)
        out[i] = m_Viewport[i];
}

void GfxDeviceGLES20::PresentFrame() { CallGfxPresentCallback(); }

void GfxDeviceGLES20::FinishRendering() { glFinish(); }

bool GfxDeviceGLES20::CaptureScreenshot(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* rgba32)
{
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba32);
    return true;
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
    InvalidateState();
}

void GfxDeviceGLES20::SetRenderTargets(int32_t count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int32_t,
                                       int32_t face)
{
    m_RenderTargets.SetTargets(count > 0 ? colors[0] : nullptr, depth, face, m_Stats);
}

void GfxDeviceGLES20::GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle, int32_t x, int32_t y,
                                            int32_t width, int32_t height)
{
    m_RenderTargets.Grab(color, x, y, width, height);
}

VBO* GfxDeviceGLES20::CreateVBO()
{
    GLES2VBO* vbo = new GLES2VBO(*this);
    m_VBOList.push_back(vbo->m_ListNode);
    return vbo;
}

DynamicVBO& GfxDeviceGLES20::GetDynamicVBO()
{
    if (m_DynamicVBO == nullptr)
        m_DynamicVBO = std::make_unique<DynamicGLES2VBO>(*this);
    return *m_DynamicVBO;
}

GfxDevice* CreateGfxDeviceGLES20()
{
    gGraphicsCaps.InitGLES20();
    return new (std::nothrow) GfxDeviceGLES20();
}
