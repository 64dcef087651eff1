/*
 * Looks up the GL extension entry points by name through the host and hands them out as one shared
 * table. The first caller fills it, and later calls get the same table without asking the driver
 * again.
 */
#include "Runtime/GfxDevice/opengles/ExtensionsGLES.h"
#include "Platform/Host/GLSurface.h"

namespace
{
    // The cast is unchecked, so the type named at each use must be the one that belongs to the
    // string.
    template<typename Function>
    Function Fetch(const char* name)
    {
        return reinterpret_cast<Function>(host::GetGLProcAddress(name));
    }
}

const ExtensionsGLES& GetExtensionsGLES()
{
    // The initializers are positional and must keep the order of the struct's fields. Some types
    // are interchangeable, such as those for generating framebuffers and renderbuffers, so a swap
    // there would compile and call the wrong function.
    static const ExtensionsGLES s_Functions = {
        Fetch<PFNGLGENFRAMEBUFFERSOESPROC>("glGenFramebuffersOES"),
        Fetch<PFNGLDELETEFRAMEBUFFERSOESPROC>("glDeleteFramebuffersOES"),
        Fetch<PFNGLBINDFRAMEBUFFEROESPROC>("glBindFramebufferOES"),
        Fetch<PFNGLFRAMEBUFFERTEXTURE2DOESPROC>("glFramebufferTexture2DOES"),
        Fetch<PFNGLFRAMEBUFFERRENDERBUFFEROESPROC>("glFramebufferRenderbufferOES"),
        Fetch<PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVOESPROC>("glGetFramebufferAttachmentParameterivOES"),
        Fetch<PFNGLGENRENDERBUFFERSOESPROC>("glGenRenderbuffersOES"),
        Fetch<PFNGLDELETERENDERBUFFERSOESPROC>("glDeleteRenderbuffersOES"),
        Fetch<PFNGLBINDRENDERBUFFEROESPROC>("glBindRenderbufferOES"),
        Fetch<PFNGLRENDERBUFFERSTORAGEOESPROC>("glRenderbufferStorageOES"),
        Fetch<PFNGLGENERATEMIPMAPOESPROC>("glGenerateMipmapOES"),
        Fetch<PFNGLGENVERTEXARRAYSOESPROC>("glGenVertexArraysOES"),
        Fetch<PFNGLBINDVERTEXARRAYOESPROC>("glBindVertexArrayOES"),
        Fetch<PFNGLDELETEVERTEXARRAYSOESPROC>("glDeleteVertexArraysOES"),
    };
    return s_Functions;
}
