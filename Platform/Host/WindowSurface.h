/*
 * Declares the surface that owns its window, context and share of SDL's video subsystem; Create
 * has to succeed before the drawing and size methods are used.
 */
#pragma once
#include "Platform/Host/GLSurface.h"

// Declared by name so that files including this one need no SDL headers.
struct SDL_Window;

namespace host
{
    // An SDL2 window with an OpenGL ES context through EGL.
    class WindowSurface : public GLSurface
    {
    public:
        ~WindowSurface() override;
        bool Create(const SurfaceRequest& request, std::string& error);

        int GetAPI() const override { return m_API; }
        int GetWidth() const override;
        int GetHeight() const override;
        bool MakeCurrent() override;
        bool IsCurrent() const override;
        void Present() override;
        bool Resize(int width, int height) override;
        void SetScreenSaverAllowed(bool allowed) override;
        void ComeForward() override;
        ColourFormat GetColourFormat() const override { return m_ColourFormat; }
        bool SetColourFormat(ColourFormat format) override;

    private:
        SDL_Window* m_Window = nullptr;
        void* m_Context = nullptr;
        // Stays 0 until Create has a current context.
        int m_API = 0;
        ColourFormat m_ColourFormat = kColourRGBA8;
        // Tells the destructor whether there is a start of video to balance.
        bool m_VideoStarted = false;
    };
}
