#pragma once
#include "Platform/Host/GLSurface.h"
#include <EGL/egl.h>

namespace host
{
    // An EGL pbuffer with its context, on Mesa's surfaceless platform: no display needed.
    class HeadlessSurface : public GLSurface
    {
    public:
        ~HeadlessSurface() override;
        bool Create(const SurfaceRequest& request, std::string& error);

        int GetAPI() const override { return m_API; }
        int GetWidth() const override { return m_Width; }
        int GetHeight() const override { return m_Height; }
        bool MakeCurrent() override;
        bool IsCurrent() const override;
        void Present() override;
        bool Resize(int width, int height) override;
        void SetScreenSaverAllowed(bool) override {}

    private:
        EGLDisplay m_Display = EGL_NO_DISPLAY;
        EGLConfig m_Config = nullptr;
        EGLContext m_Context = EGL_NO_CONTEXT;
        EGLSurface m_Surface = EGL_NO_SURFACE;
        int m_API = 0;
        int m_Width = 0;
        int m_Height = 0;
    };
}
