#pragma once
#include "Platform/Host/GLSurface.h"
#include "Platform/Host/MultisampleBuffers.h"
#include <memory>
#include <string>

namespace host
{
    struct MainScreen;
}

// The surface of the view that covers the screen in an orientation: its size in pixels and the
// pixels per point that touches are scaled by.
struct SurfaceSize
{
    int width = 0, height = 0;
    float contentScale = 1;
};
// The screen's bounds, turned for landscape (3 and 4), in pixels for a targetResolution of 0 or 2
// and in points for any other.
SurfaceSize SurfaceSizeFor(const host::MainScreen& screen, int targetResolution, int orientation);

// The GL view: the window (or pbuffer) with its OpenGL ES context and the render surface shown by
// each present. The window system owns the surface's framebuffer, so rebuilding it is a resize;
// while the quality level asks anti-aliasing, frames are drawn into multisampled buffers of the
// shell's, resolved into it before each present. Main thread only.
class EAGLView
{
public:
    // The window callback of the graphics start-up: makes the surface, trying each context
    // version of the request in turn; false, with the reason, when none can be made current.
    bool CreateWindowAndContext(const host::SurfaceRequest& request, float contentScale, std::string& error);
    bool HasSurface() const { return m_Surface != nullptr; }
    host::GLSurface& GetSurface() { return *m_Surface; }
    int GetAPI() const { return m_Surface->GetAPI(); }
    int GetWidth() const { return m_Surface->GetWidth(); }
    int GetHeight() const { return m_Surface->GetHeight(); }

    // Pixels per point of the surface, 1 until one is made on a scaled screen.
    float GetContentScale() const { return m_ContentScale; }

    // A new size (the orientation turned); false when the surface refused it.
    bool ResizeSurface(const SurfaceSize& size);
    // Finishes the context's work and drops the surface and its context.
    void DestroySurface();

    // Shows the frame, unless paused or suppressed, resolved first when multisampled; a pending
    // screenshot reads it then. A change of the display buffer's depth in the player settings or of
    // the anti-aliasing rebuilds the buffers after it.
    void PresentSurface();
    void SetPresentSuppressed(bool suppressed) { m_PresentSuppressed = suppressed; }
    void SetPaused(bool paused) { m_Paused = paused; }
    // Reads what the driver offers once the engine is up; a present then lets it drop the depth and
    // stencil it need not keep, and anti-aliasing multisamples.
    void QueryGLExtensions();
    bool IsDiscardSupported() const { return m_DiscardSupported; }
    bool IsMultisampleSupported() const { return m_MaxSamples >= 2; }
    // The samples a pixel the frames are drawn with; below 2 when they are not multisampled.
    int GetSamples() const { return m_Multisample.GetSamples(); }
    // Resolves the frame drawn so far into the window system's framebuffer and binds that, for
    // the devices to read; false when the screen is not multisampled.
    bool ResolveScreen();

private:
    void AfterPresentSurface();
    bool IsMultisampling() const { return m_Multisample.IsMade(); }
    // The multisampled buffers for the sample count at the surface's format and size, or none below
    // 2 samples; the devices draw the screen into what is made.
    void CreateMultisampleBuffers();

    std::unique_ptr<host::GLSurface> m_Surface;
    float m_ContentScale = 1;
    // The settings' depth the surface was last made for.
    bool m_32Bit = true;
    bool m_PresentSuppressed = false;
    bool m_Paused = false;
    bool m_DiscardSupported = false;
    int m_MaxSamples = 0;
    // The anti-aliasing asked when the buffers were last made; the driver may give more samples.
    int m_SampleCount = 0;
    host::MultisampleBuffers m_Multisample;
};
