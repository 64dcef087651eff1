#include "Platform/Host/HeadlessSurface.h"
#include "Platform/Host/LibraryResidency.h"
#include <EGL/eglext.h>

namespace host
{
    namespace
    {
        EGLint RenderableBit(int api) { return api == 2 ? EGL_OPENGL_ES2_BIT : EGL_OPENGL_ES_BIT; }
    }

    HeadlessSurface::~HeadlessSurface()
    {
        if (m_Display == EGL_NO_DISPLAY)
            return;
        eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (m_Surface != EGL_NO_SURFACE)
            eglDestroySurface(m_Display, m_Surface);
        if (m_Context != EGL_NO_CONTEXT)
            eglDestroyContext(m_Display, m_Context);
        eglTerminate(m_Display);
        eglReleaseThread();
    }

    bool HeadlessSurface::Create(const SurfaceRequest& request, std::string& error)
    {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay == nullptr)
        {
            error = "EGL offers no platform displays";
            return false;
        }
        m_Display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        if (m_Display == EGL_NO_DISPLAY || !eglInitialize(m_Display, &major, &minor))
        {
            m_Display = EGL_NO_DISPLAY;
            error = "no EGL display on the surfaceless platform";
            return false;
        }
        KeepLoadedLibrariesResident();
        eglBindAPI(EGL_OPENGL_ES_API);
        for (int api : request.apis)
        {
            const EGLint configAttributes[] = { EGL_SURFACE_TYPE,
                                                EGL_PBUFFER_BIT,
                                                EGL_RENDERABLE_TYPE,
                                                RenderableBit(api),
                                                EGL_RED_SIZE,
                                                8,
                                                EGL_GREEN_SIZE,
                                                8,
                                                EGL_BLUE_SIZE,
                                                8,
                                                EGL_ALPHA_SIZE,
                                                8,
                                                EGL_DEPTH_SIZE,
                                                16,
                                                EGL_NONE };
            EGLint count = 0;
            if (!eglChooseConfig(m_Display, configAttributes, &m_Config, 1, &count) || count < 1)
                continue;
            const EGLint contextAttributes[] = { EGL_CONTEXT_CLIENT_VERSION, api, EGL_NONE };
            m_Context = eglCreateContext(m_Display, m_Config, EGL_NO_CONTEXT, contextAttributes);
            if (m_Context == EGL_NO_CONTEXT)
                continue;
            if (Resize(request.width, request.height))
            {
                m_API = api;
                return true;
            }
            eglDestroyContext(m_Display, m_Context);
            m_Context = EGL_NO_CONTEXT;
        }
        error = "no OpenGL ES context of the versions asked for";
        return false;
    }

    bool HeadlessSurface::MakeCurrent() { return eglMakeCurrent(m_Display, m_Surface, m_Surface, m_Context); }

    bool HeadlessSurface::IsCurrent() const { return eglGetCurrentContext() == m_Context; }

    // A pbuffer is never shown; presenting only ends the frame's commands.
    void HeadlessSurface::Present() { eglSwapBuffers(m_Display, m_Surface); }

    bool HeadlessSurface::Resize(int width, int height)
    {
        const EGLint attributes[] = { EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE };
        EGLSurface surface = eglCreatePbufferSurface(m_Display, m_Config, attributes);
        if (surface == EGL_NO_SURFACE)
            return false;
        if (!eglMakeCurrent(m_Display, surface, surface, m_Context))
        {
            eglDestroySurface(m_Display, surface);
            return false;
        }
        if (m_Surface != EGL_NO_SURFACE)
            eglDestroySurface(m_Display, m_Surface);
        m_Surface = surface;
        m_Width = width;
        m_Height = height;
        return true;
    }
}
