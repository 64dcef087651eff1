/*
 * Renders off screen through EGL: Create opens the surfaceless display and tries the requested
 * context versions until one has a matching configuration, a context and a current pbuffer.
 * Create, Resize and SetColourFormat all go through ReplaceSurface, which swaps the pbuffer under
 * a living context and records its configuration and size. Changing the colour format relies on a
 * context made without a configuration, which Create uses where the display offers it. Create must
 * succeed before the other operations are used.
 */
#include "Platform/Host/HeadlessSurface.h"
#include "Platform/Host/LibraryResidency.h"
#include <EGL/eglext.h>

namespace host
{
    namespace
    {
        // Any version other than 2 is matched against OpenGL ES 1.x configurations.
        EGLint RenderableBit(int api) { return api == 2 ? EGL_OPENGL_ES2_BIT : EGL_OPENGL_ES_BIT; }
    }

    HeadlessSurface::~HeadlessSurface()
    {
        // Without a display, Create got no further than opening one, and there is nothing to
        // release.
        if (m_Display == EGL_NO_DISPLAY)
            return;
        // Released first, because EGL puts off destroying a surface or context for as long as it
        // is current.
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
        // An extension function, so it has to be looked up at run time, and it may be absent.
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
            // Reset so that the destructor does not use or terminate a display that was not
            // initialised.
            m_Display = EGL_NO_DISPLAY;
            error = "no EGL display on the surfaceless platform";
            return false;
        }
        KeepLoadedLibrariesResident();
        eglBindAPI(EGL_OPENGL_ES_API);
        const char* extensions = eglQueryString(m_Display, EGL_EXTENSIONS);
        // A context made without a configuration can be used with pbuffers of differing formats;
        // SetColourFormat tests this flag.
        m_ConfiglessContext = HasGLExtension(extensions, "EGL_KHR_no_config_context");
        for (int api : request.apis)
        {
            EGLConfig config = ChooseConfig(api, request.colourFormat);
            if (config == nullptr)
                continue;
            const EGLint contextAttributes[] = { EGL_CONTEXT_CLIENT_VERSION, api, EGL_NONE };
            m_Context = eglCreateContext(m_Display, m_ConfiglessContext ? EGL_NO_CONFIG_KHR : config, EGL_NO_CONTEXT,
                                         contextAttributes);
            // A version that fails at any step moves on to the next: with { 2, 1 }, 1 is tried
            // only after 2 has failed.
            if (m_Context == EGL_NO_CONTEXT)
                continue;
            m_API = api;
            if (ReplaceSurface(config, request.width, request.height))
            {
                m_ColourFormat = request.colourFormat;
                return true;
            }
            // The context belongs to the version that failed, so it is dropped before the next
            // try; after the last one, no context is left for the destructor.
            eglDestroyContext(m_Display, m_Context);
            m_Context = EGL_NO_CONTEXT;
            m_API = 0;
        }
        error = "no OpenGL ES context of the versions asked for";
        return false;
    }

    EGLConfig HeadlessSurface::ChooseConfig(int api, ColourFormat format) const
    {
        const bool deep = format == kColourRGBA8;
        // Red, green, blue and alpha bits: 8, 8, 8, 8 or 5, 6, 5, 0. The order must match names in
        // the loop below, which compares the two by index.
        const EGLint sizes[] = { deep ? 8 : 5, deep ? 8 : 6, deep ? 8 : 5, deep ? 8 : 0 };
        const EGLint attributes[] = { EGL_SURFACE_TYPE,
                                      EGL_PBUFFER_BIT,
                                      EGL_RENDERABLE_TYPE,
                                      RenderableBit(api),
                                      EGL_RED_SIZE,
                                      sizes[0],
                                      EGL_GREEN_SIZE,
                                      sizes[1],
                                      EGL_BLUE_SIZE,
                                      sizes[2],
                                      EGL_ALPHA_SIZE,
                                      sizes[3],
                                      EGL_DEPTH_SIZE,
                                      16,
                                      EGL_NONE };
        // The sizes asked are minimums and deeper configurations sort first: take the exact one.
        EGLConfig configs[64];
        // At most 64 configurations are returned and looked at. Depth stays a minimum of 16 bits
        // and is not compared, so a deeper depth buffer is accepted.
        EGLint count = 0;
        if (!eglChooseConfig(m_Display, attributes, configs, 64, &count))
            return nullptr;
        for (EGLint i = 0; i < count; ++i)
        {
            const EGLint names[] = { EGL_RED_SIZE, EGL_GREEN_SIZE, EGL_BLUE_SIZE, EGL_ALPHA_SIZE };
            bool exact = true;
            for (int channel = 0; channel < 4 && exact; ++channel)
            {
                EGLint size = -1;
                // A failed query counts as a mismatch, and the first mismatch ends the channel
                // loop. An 8-8-8-8 configuration, which meets the 5-6-5 minimums, is turned down
                // at red.
                exact = eglGetConfigAttrib(m_Display, configs[i], names[channel], &size) && size == sizes[channel];
            }
            if (exact)
                return configs[i];
        }
        return nullptr;
    }

    // Makes the new pbuffer and binds it before the old one is destroyed, so on failure the old
    // surface, configuration and size all remain in use. On success the context is current on the
    // calling thread, even if it was not before.
    bool HeadlessSurface::ReplaceSurface(EGLConfig config, int width, int height)
    {
        const EGLint attributes[] = { EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE };
        EGLSurface surface = eglCreatePbufferSurface(m_Display, config, attributes);
        if (surface == EGL_NO_SURFACE)
            return false;
        if (!eglMakeCurrent(m_Display, surface, surface, m_Context))
        {
            // A failed make-current leaves the old surface current.
            eglDestroySurface(m_Display, surface);
            return false;
        }
        if (m_Surface != EGL_NO_SURFACE)
            eglDestroySurface(m_Display, m_Surface);
        m_Surface = surface;
        m_Config = config;
        m_Width = width;
        m_Height = height;
        return true;
    }

    bool HeadlessSurface::MakeCurrent() { return eglMakeCurrent(m_Display, m_Surface, m_Surface, m_Context); }

    // Compares only the context, and only for the calling thread.
    bool HeadlessSurface::IsCurrent() const { return eglGetCurrentContext() == m_Context; }

    // A pbuffer is never shown, and swapping one does nothing, not even hand the frame's commands to
    // the rasteriser as a window's swap does: llvmpipe kept them until its bins filled, a few seconds
    // of frames, and then drew them all in one frame (a 1.2 s frame every 3 s on one thread). The
    // flush draws each frame in its own, as a display would.
    void HeadlessSurface::Present()
    {
        using Flush = void (*)();
        // Looked up on the first present and kept for the life of the process, a null result
        // included.
        static const auto flush = reinterpret_cast<Flush>(GetGLProcAddress("glFlush"));
        if (flush != nullptr)
            flush();
        eglSwapBuffers(m_Display, m_Surface);
    }

    // Uses the configuration of the current pbuffer, so a format set earlier survives the new
    // size.
    bool HeadlessSurface::Resize(int width, int height) { return ReplaceSurface(m_Config, width, height); }

    bool HeadlessSurface::SetColourFormat(ColourFormat format)
    {
        // Nothing is rebuilt for the same format, so the contents survive in this case.
        if (format == m_ColourFormat)
            return true;
        // Such a context is tied to the configuration it was created with, so a pbuffer of another
        // format could not be bound to it.
        if (!m_ConfiglessContext)
            return false;
        EGLConfig config = ChooseConfig(m_API, format);
        if (config == nullptr || !ReplaceSurface(config, m_Width, m_Height))
            return false;
        // Recorded only after the swap succeeded, so that GetColourFormat keeps matching the
        // pbuffer in use.
        m_ColourFormat = format;
        return true;
    }
}
