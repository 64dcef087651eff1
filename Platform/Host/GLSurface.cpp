/*
 * Makes a window or headless surface behind one interface and offers GL helpers that fetch driver
 * functions by name at run time. The discard helpers belong together: QueryGLDiscardSupport tells
 * whether the driver has the extension, and DiscardDepthAndStencil uses its function.
 */
#include "Platform/Host/GLSurface.h"
#include "Platform/Host/GLConstants.h"
#include "Platform/Host/HeadlessSurface.h"
#include "Platform/Host/WindowSurface.h"
#include <EGL/egl.h>
#include <cstdlib>
#include <cstring>

namespace host
{
    namespace
    {
        template<class Surface>
        std::unique_ptr<GLSurface> Make(const SurfaceRequest& request, std::string& error)
        {
            // When Create fails, the surface is destroyed on return and the caller gets null.
            auto surface = std::make_unique<Surface>();
            if (!surface->Create(request, error))
                return nullptr;
            return surface;
        }
    }

    std::unique_ptr<GLSurface> CreateGLSurface(const SurfaceRequest& request, std::string& error)
    {
        if (request.width < 1 || request.height < 1)
        {
            error = "a surface needs a size of at least 1 x 1";
            return nullptr;
        }
        return request.mode == kWindowSurface ? Make<WindowSurface>(request, error)
                                              : Make<HeadlessSurface>(request, error);
    }

    bool HasGLExtension(const char* extensions, const char* name)
    {
        const size_t length = strlen(name);
        // Accepts a match only between spaces or the ends of the list, so a name that merely
        // begins a longer one is passed over and the search goes on behind it. The name must not
        // be empty, as its length is the step.
        for (const char* at = extensions; at != nullptr && (at = strstr(at, name)) != nullptr; at += length)
            if ((at == extensions || at[-1] == ' ') && (at[length] == ' ' || at[length] == 0))
                return true;
        return false;
    }

    // Needs a current context, since glGetString answers for that one. The extension list is
    // checked as well as the pointer because EGL may return a non-null address for a function the
    // driver lacks.
    bool QueryGLDiscardSupport()
    {
        using GetString = const unsigned char* (*)(unsigned);
        auto getString = reinterpret_cast<GetString>(GetGLProcAddress("glGetString"));
        const unsigned char* extensions = getString != nullptr ? getString(kGLExtensions) : nullptr;
        return extensions != nullptr &&
               HasGLExtension(reinterpret_cast<const char*>(extensions), "GL_EXT_discard_framebuffer") &&
               GetGLProcAddress("glDiscardFramebufferEXT") != nullptr;
    }

    void DiscardDepthAndStencil()
    {
        using Discard = void (*)(unsigned, int, const unsigned*);
        // Looked up on the first call and kept for the life of the process, a null result
        // included; the call then does nothing.
        static const auto discard = reinterpret_cast<Discard>(GetGLProcAddress("glDiscardFramebufferEXT"));
        const unsigned attachments[] = { kGLDepthExt, kGLStencilExt };
        if (discard != nullptr)
            discard(kGLFramebuffer, 2, attachments);
    }

    bool HasDisplay()
    {
        // A variable set to an empty text counts as unset. No connection to the display is tried.
        for (const char* variable : { "DISPLAY", "WAYLAND_DISPLAY" })
            if (const char* value = getenv(variable); value != nullptr && value[0] != 0)
                return true;
        return false;
    }

    // EGL answers for the window's context too: SDL2 makes its ES contexts through EGL on Linux.
    void* GetGLProcAddress(const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); }
}
