#pragma once
#include "Platform/Host/GLSurface.h"

// The device's multisampled render surface: colour (and depth) buffers of several samples a pixel
// that the frame is drawn into, resolved into the window system's framebuffer (0) before each
// present. The resolve is OpenGL ES 3.0's framebuffer blit, so a context that offers no such blit
// has no multisampling. Calls go through the driver's entry points; the surface's context must be
// current. Main thread only.
namespace host
{
    // The most samples a pixel the current context's multisampled buffers take; 0 when it cannot
    // resolve them by a blit.
    int QueryMaxSamples();

    class MultisampleBuffers
    {
    public:
        MultisampleBuffers() = default;
        MultisampleBuffers(const MultisampleBuffers&) = delete;
        MultisampleBuffers& operator=(const MultisampleBuffers&) = delete;
        ~MultisampleBuffers() { Destroy(); }

        // Buffers of the sample count (2 or more), the colour format, a 16-bit depth when asked and
        // the size, their framebuffer bound; false, with nothing made and framebuffer 0 bound, when
        // the driver refuses them.
        bool Create(int samples, ColourFormat format, bool depth, int width, int height);
        void Destroy();
        bool IsMade() const { return m_Framebuffer != 0; }
        unsigned GetFramebuffer() const { return m_Framebuffer; }
        int GetSamples() const { return m_Samples; }

        // Blits the samples, averaged, into framebuffer 0 at the same size, which is bound
        // afterwards for reading the frame.
        void Resolve();
        // Tells the driver the colour, depth and stencil need not outlive the resolve
        // ("GL_EXT_discard_framebuffer", where QueryGLDiscardSupport says so); framebuffer 0 stays
        // bound.
        void Discard();
        // Makes the multisampled framebuffer the one drawn into.
        void Bind();

    private:
        unsigned m_Framebuffer = 0;
        unsigned m_Colour = 0;
        unsigned m_Depth = 0;
        int m_Samples = 0;
        int m_Width = 0;
        int m_Height = 0;
    };
}
