#pragma once
#include <GLES/gl.h>
#include <GLES/glext.h>

// The OpenGL ES 1.1 extension functions the device calls, fetched from the driver once. An entry is
// null when the driver lacks it, whatever the capabilities say.
struct ExtensionsGLES
{
    PFNGLGENFRAMEBUFFERSOESPROC genFramebuffers;
    PFNGLDELETEFRAMEBUFFERSOESPROC deleteFramebuffers;
    PFNGLBINDFRAMEBUFFEROESPROC bindFramebuffer;
    PFNGLFRAMEBUFFERTEXTURE2DOESPROC framebufferTexture2D;
    PFNGLFRAMEBUFFERRENDERBUFFEROESPROC framebufferRenderbuffer;
    PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVOESPROC getFramebufferAttachmentParameteriv;
    PFNGLGENRENDERBUFFERSOESPROC genRenderbuffers;
    PFNGLDELETERENDERBUFFERSOESPROC deleteRenderbuffers;
    PFNGLBINDRENDERBUFFEROESPROC bindRenderbuffer;
    PFNGLRENDERBUFFERSTORAGEOESPROC renderbufferStorage;
    PFNGLGENERATEMIPMAPOESPROC generateMipmap;
    PFNGLGENVERTEXARRAYSOESPROC genVertexArrays;
    PFNGLBINDVERTEXARRAYOESPROC bindVertexArray;
    PFNGLDELETEVERTEXARRAYSOESPROC deleteVertexArrays;
};

const ExtensionsGLES& GetExtensionsGLES();
