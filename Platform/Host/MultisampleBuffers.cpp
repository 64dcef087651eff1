/*
 * Draws with multisampling through an offscreen framebuffer whose colour, and optionally depth,
 * lie in multisampled renderbuffers, then resolves the colour into framebuffer 0 with a blit. A
 * frame runs Bind, drawing, Resolve and then Discard, with the GL context current throughout.
 * Create leaves the new framebuffer bound on success, while Resolve leaves framebuffer 0 bound.
 * The GL functions come from one table, looked up at first use.
 */
#include "Platform/Host/MultisampleBuffers.h"
#include "Platform/Host/GLConstants.h"
#include <algorithm>
#include <cstdio>

namespace host
{
    namespace
    {
        // The driver's entry points the buffers need, looked up once for the process.
        struct Calls
        {
            using GetString = const unsigned char* (*)(unsigned);
            using GetIntegerv = void (*)(unsigned, int*);
            using Names = void (*)(int, unsigned*);
            using Bind = void (*)(unsigned, unsigned);
            using Storage = void (*)(unsigned, int, unsigned, int, int);
            using Attach = void (*)(unsigned, unsigned, unsigned, unsigned);
            using Status = unsigned (*)(unsigned);
            using Blit = void (*)(int, int, int, int, int, int, int, int, unsigned, unsigned);
            using Discard = void (*)(unsigned, int, const unsigned*);

            template<class Function>
            static Function Get(const char* name)
            {
                return reinterpret_cast<Function>(GetGLProcAddress(name));
            }

            GetString getString = Get<GetString>("glGetString");
            GetIntegerv getIntegerv = Get<GetIntegerv>("glGetIntegerv");
            Names genFramebuffers = Get<Names>("glGenFramebuffers");
            Names deleteFramebuffers = Get<Names>("glDeleteFramebuffers");
            Names genRenderbuffers = Get<Names>("glGenRenderbuffers");
            Names deleteRenderbuffers = Get<Names>("glDeleteRenderbuffers");
            Bind bindFramebuffer = Get<Bind>("glBindFramebuffer");
            Bind bindRenderbuffer = Get<Bind>("glBindRenderbuffer");
            Storage storageMultisample = Get<Storage>("glRenderbufferStorageMultisample");
            Attach framebufferRenderbuffer = Get<Attach>("glFramebufferRenderbuffer");
            Status checkFramebufferStatus = Get<Status>("glCheckFramebufferStatus");
            Blit blitFramebuffer = Get<Blit>("glBlitFramebuffer");
            // An optional extension, so HasBuffers leaves it out and Discard tests it by itself.
            Discard discardFramebuffer = Get<Discard>("glDiscardFramebufferEXT");

            bool HasBuffers() const
            {
                return getString && getIntegerv && genFramebuffers && deleteFramebuffers && genRenderbuffers &&
                       deleteRenderbuffers && bindFramebuffer && bindRenderbuffer && storageMultisample &&
                       framebufferRenderbuffer && checkFramebufferStatus && blitFramebuffer;
            }
        };

        const Calls& GetCalls()
        {
            static const Calls calls;
            return calls;
        }

        // "OpenGL ES 3.0" and later name their major version after the prefix; 1.x and 2.0 have no blit.
        int ContextMajorVersion(const Calls& gl)
        {
            // "OpenGL ES 3.2" gives 3. "OpenGL ES-CM 1.1" and a desktop string such as "4.6.0" do
            // not match the pattern and give 0, which callers treat as too old.
            const char* version = reinterpret_cast<const char*>(gl.getString(kGLVersion));
            int major = 0, minor = 0;
            if (version == nullptr || sscanf(version, "OpenGL ES %d.%d", &major, &minor) != 2)
                return 0;
            return major;
        }
    }

    int QueryMaxSamples()
    {
        const Calls& gl = GetCalls();
        if (!gl.HasBuffers() || ContextMajorVersion(gl) < 3)
            return 0;
        int samples = 0;
        gl.getIntegerv(kGLMaxSamples, &samples);
        // A single sample smooths nothing, so 1 is reported as no support, in line with Create's
        // own minimum of 2.
        return samples >= 2 ? samples : 0;
    }

    // May be called again, for example at a new size, as it destroys the earlier buffers first. On
    // failure nothing stays allocated and framebuffer 0 is bound if creation had begun.
    bool MultisampleBuffers::Create(int samples, ColourFormat format, bool depth, int width, int height)
    {
        Destroy();
        const Calls& gl = GetCalls();
        if (samples < 2 || !gl.HasBuffers())
            return false;
        // The resolve blit takes only a colour format like the system framebuffer's, alpha included.
        int alphaBits = 0;
        // The alpha query describes the framebuffer that is bound, so the system one must be bound
        // before asking.
        gl.bindFramebuffer(kGLFramebuffer, 0);
        gl.getIntegerv(kGLAlphaBits, &alphaBits);
        const unsigned colourFormat = format == kColourRGB565 ? kGLRGB565 : (alphaBits > 0 ? kGLRGBA8 : kGLRGB8);

        gl.genFramebuffers(1, &m_Framebuffer);
        gl.bindFramebuffer(kGLFramebuffer, m_Framebuffer);
        gl.genRenderbuffers(1, &m_Colour);
        gl.bindRenderbuffer(kGLRenderbuffer, m_Colour);
        gl.storageMultisample(kGLRenderbuffer, samples, colourFormat, width, height);
        gl.framebufferRenderbuffer(kGLFramebuffer, kGLColourAttachment, kGLRenderbuffer, m_Colour);
        if (depth)
        {
            gl.genRenderbuffers(1, &m_Depth);
            gl.bindRenderbuffer(kGLRenderbuffer, m_Depth);
            gl.storageMultisample(kGLRenderbuffer, samples, kGLDepth16, width, height);
            gl.framebufferRenderbuffer(kGLFramebuffer, kGLDepthAttachment, kGLRenderbuffer, m_Depth);
        }
        gl.bindRenderbuffer(kGLRenderbuffer, 0);
        // Tested while the new framebuffer is still bound; Destroy then frees whatever was
        // generated.
        if (gl.checkFramebufferStatus(kGLFramebuffer) != kGLFramebufferComplete)
        {
            Destroy();
            return false;
        }
        // The driver rounds the count up to one it has.
        gl.getIntegerv(kGLSamples, &m_Samples);
        m_Width = width;
        m_Height = height;
        return true;
    }

    // A zero m_Framebuffer means there is nothing to free, so repeated calls do nothing. The names
    // are zeroed afterwards so that none is deleted twice.
    void MultisampleBuffers::Destroy()
    {
        if (m_Framebuffer == 0)
            return;
        const Calls& gl = GetCalls();
        gl.bindFramebuffer(kGLFramebuffer, 0);
        gl.deleteFramebuffers(1, &m_Framebuffer);
        for (unsigned* renderbuffer : { &m_Colour, &m_Depth })
            if (*renderbuffer != 0)
                gl.deleteRenderbuffers(1, renderbuffer);
        m_Framebuffer = m_Colour = m_Depth = 0;
        m_Samples = m_Width = m_Height = 0;
    }

    // Both rectangles have the same size because a multisampled source cannot be scaled. Depth is
    // not carried over. An enabled scissor test would clip the copy.
    void MultisampleBuffers::Resolve()
    {
        const Calls& gl = GetCalls();
        gl.bindFramebuffer(kGLReadFramebuffer, m_Framebuffer);
        gl.bindFramebuffer(kGLDrawFramebuffer, 0);
        gl.blitFramebuffer(0, 0, m_Width, m_Height, 0, 0, m_Width, m_Height, kGLColourBit, kGLNearest);
        gl.bindFramebuffer(kGLFramebuffer, 0);
    }

    // Tells the driver that the contents are no longer needed, which can spare a tile-based GPU
    // writing them to memory. It must follow Resolve, as the colour is undefined afterwards.
    void MultisampleBuffers::Discard()
    {
        const Calls& gl = GetCalls();
        if (gl.discardFramebuffer == nullptr)
            return;
        // Depth stands last so that a count of 2 leaves it out when there is no depth
        // renderbuffer.
        const unsigned attachments[] = { kGLColourAttachment, kGLStencilAttachment, kGLDepthAttachment };
        gl.bindFramebuffer(kGLReadFramebuffer, m_Framebuffer);
        gl.discardFramebuffer(kGLReadFramebuffer, m_Depth != 0 ? 3 : 2, attachments);
        gl.bindFramebuffer(kGLFramebuffer, 0);
    }

    // After Destroy the name is 0, so this binds the system framebuffer.
    void MultisampleBuffers::Bind() { GetCalls().bindFramebuffer(kGLFramebuffer, m_Framebuffer); }
}
