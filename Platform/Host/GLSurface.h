#pragma once
#include <memory>
#include <string>
#include <vector>

// Stands in for the device's window, GL view layer and rendering context: an SDL2 window with an
// OpenGL ES context, or for headless runs an EGL pbuffer on Mesa's surfaceless platform. The
// window system owns the default framebuffer (0), which a present shows. Main thread only.
namespace host
{
    enum SurfaceMode
    {
        kWindowSurface,
        kHeadlessSurface,
    };

    // The colour buffer's layout: 8 bits a channel with alpha, or the 16-bit 5-6-5 one without.
    enum ColourFormat
    {
        kColourRGBA8,
        kColourRGB565,
    };

    struct SurfaceRequest
    {
        SurfaceMode mode = kHeadlessSurface;
        int width = 0;
        int height = 0;
        std::string title;
        // Context versions to try, in order (2 is OpenGL ES 2.0, 1 is 1.1).
        std::vector<int> apis = { 2, 1 };
        ColourFormat colourFormat = kColourRGBA8;
    };

    class GLSurface
    {
    public:
        virtual ~GLSurface() {}
        // The context's version, 2 or 1.
        virtual int GetAPI() const = 0;
        // Size of the default framebuffer in pixels.
        virtual int GetWidth() const = 0;
        virtual int GetHeight() const = 0;
        virtual bool MakeCurrent() = 0;
        virtual bool IsCurrent() const = 0;
        virtual void Present() = 0;
        // A new size in pixels; the contents are undefined afterwards.
        virtual bool Resize(int width, int height) = 0;
        virtual ColourFormat GetColourFormat() const = 0;
        // Rebuilds the surface at the same size with another colour format, the context and its
        // objects kept; the contents are undefined afterwards. False, with the old format kept, when
        // the window system cannot change it in place.
        virtual bool SetColourFormat(ColourFormat format) = 0;
        // Whether the display may sleep while this surface shows.
        virtual void SetScreenSaverAllowed(bool allowed) = 0;
        // Brings the window forward, restored and focused, where the desktop lets it.
        virtual void ComeForward() = 0;
    };

    // The surface with a current context of the first version in the request that works; null,
    // with the reason, when none does.
    std::unique_ptr<GLSurface> CreateGLSurface(const SurfaceRequest& request, std::string& error);

    // The driver's entry point of a GL extension function; null when it has none.
    void* GetGLProcAddress(const char* name);

    // Whether the space-separated extension list names the extension, as a whole word.
    bool HasGLExtension(const char* extensions, const char* name);
    // Whether the current context can be told that the default framebuffer's depth and stencil need
    // not outlive a present ("GL_EXT_discard_framebuffer").
    bool QueryGLDiscardSupport();
    // Tells the current context so, for the default framebuffer; only where it is supported.
    void DiscardDepthAndStencil();

    // Whether a display server is named in the environment (X11 or Wayland).
    bool HasDisplay();
}
