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
        void ComeForward() override {}
        ColourFormat GetColourFormat() const override { return m_ColourFormat; }
        bool SetColourFormat(ColourFormat format) override;

    private:
        // The pbuffer configuration of exactly the format's channel sizes, with a 16-bit depth.
        EGLConfig ChooseConfig(int api, ColourFormat format) const;
        // A new pbuffer of the configuration made current in place of the old one.
        bool ReplaceSurface(EGLConfig config, int width, int height);

        EGLDisplay m_Display = EGL_NO_DISPLAY;
        EGLConfig m_Config = nullptr;
        EGLContext m_Context = EGL_NO_CONTEXT;
        EGLSurface m_Surface = EGL_NO_SURFACE;
        int m_API = 0;
        ColourFormat m_ColourFormat = kColourRGBA8;
        // Made without a configuration where EGL allows it, so pbuffers of any format can follow.
        bool m_ConfiglessContext = false;
        int m_Width = 0;
        int m_Height = 0;
    };
}
