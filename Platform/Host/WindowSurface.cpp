/*
 * Drives an SDL window and its OpenGL ES context through the function table of the SDL library
 * opened at run time. Create opens that library, starts video and tries the requested APIs in
 * order until a context can be made current; the other methods then work on the window and context
 * it left. The colour format and API reported are those actually obtained. Whatever Create managed
 * to make, even when it failed, is released by the destructor.
 */
#include "Platform/Host/WindowSurface.h"
#include "Platform/Host/LibraryResidency.h"
#include "Platform/Host/SdlLibrary.h"

namespace host
{
    // Undoes Create in reverse: the context belongs to the window, and the window to the video
    // subsystem. Each test lets a surface that got only part of the way be destroyed, including
    // one for which the SDL library never opened.
    WindowSurface::~WindowSurface()
    {
        if (m_Context != nullptr)
            OpenedSdlLibrary().GL_DeleteContext(m_Context);
        if (m_Window != nullptr)
            OpenedSdlLibrary().DestroyWindow(m_Window);
        if (m_VideoStarted)
            OpenedSdlLibrary().QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool WindowSurface::Create(const SurfaceRequest& request, std::string& error)
    {
        if (OpenSdlLibrary(error) == nullptr)
            return false;
        // OpenGL ES through EGL on X11 too, so the engine's GL calls and the context agree.
        OpenedSdlLibrary().SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
        // Both hints are set before video starts, as the choice of driver is made from there on.
        OpenedSdlLibrary().SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
        if (OpenedSdlLibrary().InitSubSystem(SDL_INIT_VIDEO) != 0)
        {
            error = OpenedSdlLibrary().GetError();
            return false;
        }
        // Noted at once, so the destructor balances the start even if no window follows.
        m_VideoStarted = true;
        for (int api : request.apis)
        {
            // SDL reads the attributes when it makes the window and context, so they are set
            // first, and reset so that nothing carries over from the previous attempt.
            OpenedSdlLibrary().GL_ResetAttributes();
            OpenedSdlLibrary().GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
            // API 2 asks for ES 2.0, any other value for ES 1.1.
            OpenedSdlLibrary().GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, api == 2 ? 2 : 1);
            OpenedSdlLibrary().GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, api == 2 ? 0 : 1);
            const bool deep = request.colourFormat == kColourRGBA8;
            OpenedSdlLibrary().GL_SetAttribute(SDL_GL_RED_SIZE, deep ? 8 : 5);
            OpenedSdlLibrary().GL_SetAttribute(SDL_GL_GREEN_SIZE, deep ? 8 : 6);
            OpenedSdlLibrary().GL_SetAttribute(SDL_GL_BLUE_SIZE, deep ? 8 : 5);
            OpenedSdlLibrary().GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
            m_Window = OpenedSdlLibrary().CreateWindow(request.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                                       SDL_WINDOWPOS_CENTERED, request.width, request.height,
                                                       SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
            // A failed window ends the search, while a failed context moves on to the next API.
            if (m_Window == nullptr)
            {
                error = OpenedSdlLibrary().GetError();
                return false;
            }
            m_Context = OpenedSdlLibrary().GL_CreateContext(m_Window);
            if (m_Context != nullptr && OpenedSdlLibrary().GL_MakeCurrent(m_Window, m_Context) == 0)
            {
                m_API = api;
                // The sizes asked are minimums: a display of deeper visuals only gives those.
                int green = 0;
                // Green tells the two formats apart: 6 bits mean RGB565. A request for 565 on a
                // display that gives 8 is recorded as RGBA8.
                OpenedSdlLibrary().GL_GetAttribute(SDL_GL_GREEN_SIZE, &green);
                m_ColourFormat = green == 6 ? kColourRGB565 : kColourRGBA8;
                KeepLoadedLibrariesResident();
                // The display link paces frames; the swap must not wait for the monitor too.
                OpenedSdlLibrary().GL_SetSwapInterval(0);
                return true;
            }
            // Read before the clean-up, whose own SDL calls could replace the message.
            error = OpenedSdlLibrary().GetError();
            if (m_Context != nullptr)
                OpenedSdlLibrary().GL_DeleteContext(m_Context);
            m_Context = nullptr;
            // The window goes too, since its pixel format was chosen for the attributes of this
            // attempt.
            OpenedSdlLibrary().DestroyWindow(m_Window);
            m_Window = nullptr;
        }
        return false;
    }

    // Measured in pixels of the drawable, not in window units: on a high-density display scaled by
    // two, a window 480 wide can give 960.
    int WindowSurface::GetWidth() const
    {
        int width = 0, height = 0;
        OpenedSdlLibrary().GL_GetDrawableSize(m_Window, &width, &height);
        return width;
    }

    int WindowSurface::GetHeight() const
    {
        int width = 0, height = 0;
        OpenedSdlLibrary().GL_GetDrawableSize(m_Window, &width, &height);
        return height;
    }

    // A window's pixel format is fixed when it is made.
    bool WindowSurface::SetColourFormat(ColourFormat format) { return format == m_ColourFormat; }

    bool WindowSurface::MakeCurrent() { return OpenedSdlLibrary().GL_MakeCurrent(m_Window, m_Context) == 0; }

    bool WindowSurface::IsCurrent() const { return OpenedSdlLibrary().GL_GetCurrentContext() == m_Context; }

    void WindowSurface::Present() { OpenedSdlLibrary().GL_SwapWindow(m_Window); }

    // Takes window units, as Create does, so GetWidth may then return a larger number. SDL's call
    // reports no result, hence the constant true.
    bool WindowSurface::Resize(int width, int height)
    {
        OpenedSdlLibrary().SetWindowSize(m_Window, width, height);
        return true;
    }

    void WindowSurface::SetScreenSaverAllowed(bool allowed)
    {
        if (allowed)
            OpenedSdlLibrary().EnableScreenSaver();
        else
            OpenedSdlLibrary().DisableScreenSaver();
    }

    void WindowSurface::ComeForward()
    {
        // A minimised window is restored first, so that there is a window on the desktop to raise.
        if ((OpenedSdlLibrary().GetWindowFlags(m_Window) & SDL_WINDOW_MINIMIZED) != 0)
            OpenedSdlLibrary().RestoreWindow(m_Window);
        OpenedSdlLibrary().RaiseWindow(m_Window);
    }
}
