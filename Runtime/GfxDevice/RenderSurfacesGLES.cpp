/*
 * Creates render-surface records, sets sampling for the bound texture and picks a default
 * render-texture format. The choice combines the active colour surface or the current
 * framebuffer's bit depths with gGraphicsCaps, so the capability probe must have run first.
 */
#include "Runtime/GfxDevice/RenderSurfacesGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include <GLES2/gl2.h>

// Every call here exists alike in ES 1.1 and 2.0, so one set of entry points serves both contexts.

namespace
{
    int32_t BackBufferFormat()
    {
        // Zeros make a failed query match none of the 16-bit layouts. Any other layout, such as
        // 8/8/8/8 or 8/8/8/0, ends as the 32-bit format.
        GLint r = 0, g = 0, b = 0, a = 0;
        glGetIntegerv(GL_RED_BITS, &r);
        glGetIntegerv(GL_GREEN_BITS, &g);
        glGetIntegerv(GL_BLUE_BITS, &b);
        glGetIntegerv(GL_ALPHA_BITS, &a);
        if (r == 4 && g == 4 && b == 4 && a == 4)
            return kRTFormatARGB4444;
        if (r == 5 && g == 5 && b == 5 && a == 1)
            return kRTFormatARGB1555;
        if (r == 5 && g == 6 && b == 5 && a == 0)
            return kRTFormatRGB565;
        return kRTFormatARGB32;
    }
}

RenderSurfaceGLES* NewRenderSurfaceGLES(TextureID texture, int32_t width, int32_t height, bool colorSurface,
                                        int32_t format, uint32_t flags)
{
    // The caller owns the result; renderbuffer stays 0.
    RenderSurfaceGLES* surface = new RenderSurfaceGLES();
    surface->textureID = texture;
    surface->width = width;
    surface->height = height;
    surface->colorSurface = colorSurface;
    surface->format = format;
    surface->flags = flags;
    return surface;
}

void SetClampedFilteringGLES(uint32_t filter)
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

int32_t GetDefaultRTFormatGLES(const RenderSurfaceBase* activeColor)
{
    const int32_t format = activeColor != nullptr ? activeColor->format : BackBufferFormat();
    // The range test guards the array index: -1 or 11 gives the 32-bit format without a lookup.
    return format >= 0 && format < kRenderTextureFormatCount && gGraphicsCaps.supportsRenderTextureFormat[format]
               ? format
               : kRTFormatARGB32;
}
