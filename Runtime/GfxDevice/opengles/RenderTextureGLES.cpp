// Render textures as textures and render buffers attached in turn to one shared framebuffer
// object; the back buffer is the shell's framebuffer.
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/ExtensionsGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    // The format also serves as the internal format in glTexImage2D, since ES 1.1 requires the two
    // to match.
    struct ColorFormat
    {
        GLenum format, type;
    };

    // Formats without a case of their own get 8-bit RGBA. The depth format never arrives here,
    // because CreateRenderColorSurface returns before asking.
    ColorFormat GetColorFormat(int32_t format)
    {
        switch (format)
        {
        case kRTFormatRGB565: return { GL_RGB, GL_UNSIGNED_SHORT_5_6_5 };
        case kRTFormatARGB4444: return { GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4 };
        case kRTFormatARGB1555: return { GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1 };
        default: return { GL_RGBA, GL_UNSIGNED_BYTE };
        }
    }

    // Both the capability and the loaded entry point are required, so that a context reporting the
    // feature without the function is treated as having none.
    bool HasFramebufferObjects() { return gGraphicsCaps.hasRenderToTexture && GetExtensionsGLES().bindFramebuffer; }
}

// Creates the name on demand. InvalidateState may have deleted the earlier one, so it is called
// again before each use that needs the object.
void GfxDeviceGLES::EnsureSharedFramebuffer()
{
    if (m_State.sharedFramebuffer == 0 && HasFramebufferObjects())
        GetExtensionsGLES().genFramebuffers(1, &m_State.sharedFramebuffer);
}

RenderSurfaceHandle GfxDeviceGLES::CreateRenderColorSurface(TextureID texture, int32_t width, int32_t height,
                                                            int32_t format, uint32_t flags)
{
    EnsureSharedFramebuffer();
    // The range checks come before the table lookup, which a bad format would otherwise index out
    // of bounds.
    if (!HasFramebufferObjects() || format < 0 || format >= kRenderTextureFormatCount ||
        !gGraphicsCaps.supportsRenderTextureFormat[format])
        return nullptr;
    RenderSurfaceGLES* surface = NewRenderSurfaceGLES(texture, width, height, true, format, flags);
    // A depth-only target gets a colour surface without pixels, so that SetRenderTargetsGLES still
    // receives the two non-null surfaces it needs to leave the back buffer.
    if (format == kRTFormatDepth)
        return surface;
    SetTexture(0, texture, (flags & kSurfaceCreateCubeMap) ? kTexDimCUBE : kTexDim2D);
    // Nearest filtering reads no mipmaps, so the texture is usable with level 0 alone.
    SetClampedFilteringGLES(GL_NEAREST);
    const ColorFormat gl = GetColorFormat(format);
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(gl.format), width, height, 0, gl.format, gl.type, nullptr);
    // Sets up the smaller levels now. Their contents mean nothing until SetRenderTargetsGLES
    // regenerates them when the target is left.
    if ((flags & kSurfaceCreateMipmap) && GetExtensionsGLES().generateMipmap)
        GetExtensionsGLES().generateMipmap(GL_TEXTURE_2D);
    return surface;
}

RenderSurfaceHandle GfxDeviceGLES::CreateRenderDepthSurface(TextureID texture, int32_t width, int32_t height,
                                                            int32_t depthFormat, uint32_t flags)
{
    EnsureSharedFramebuffer();
    if (!HasFramebufferObjects())
        return nullptr;
    RenderSurfaceGLES* surface = NewRenderSurfaceGLES(texture, width, height, false, depthFormat, flags);
    if (texture != 0)
    {
        SetTexture(0, texture, kTexDim2D);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16_OES, width, height, 0, GL_DEPTH_COMPONENT16_OES,
                     GL_UNSIGNED_BYTE, nullptr);
        return surface;
    }
    // Format 0 asks for no depth. The surface is still returned, because a null one would send
    // rendering to the back buffer.
    if (depthFormat == 0)
        return surface;
    const ExtensionsGLES& ext = GetExtensionsGLES();
    // Format 1 asks for 16 bits; other formats get 24 where the hardware has them and fall back to
    // 16 where it does not.
    const GLenum storage =
        depthFormat == 1 || !gGraphicsCaps.glesHasDepth24 ? GL_DEPTH_COMPONENT16_OES : GL_DEPTH_COMPONENT24_OES;
    ext.genRenderbuffers(1, &surface->renderbuffer);
    ext.bindRenderbuffer(GL_RENDERBUFFER_OES, surface->renderbuffer);
    ext.renderbufferStorage(GL_RENDERBUFFER_OES, storage, width, height);
    return surface;
}

void GfxDeviceGLES::DestroyRenderSurface(RenderSurfaceHandle& handle)
{
    if (handle == nullptr)
        return;
    RenderSurfaceGLES* surface = static_cast<RenderSurfaceGLES*>(handle);
    if (surface->textureID != 0)
        DeleteTexture(surface->textureID);
    if (surface == m_ActiveColor || surface == m_ActiveDepth)
    {
        WarningStringAt("RenderTexture warning: Destroying active render texture. Switching to main context.",
                        "Runtime/GfxDevice/opengles/RenderTextureGLES.cpp", __LINE__);
        // The surface is going: nothing of it may be touched on the way back.
        if (surface == m_ActiveColor)
            m_ActiveColor = nullptr;
        if (surface == m_ActiveDepth)
            m_ActiveDepth = nullptr;
        // No real request uses level -1, so the call below cannot match the cached target. With
        // both surfaces already null and level 0 it would return early and leave the dying surface
        // bound.
        m_ActiveMipLevel = -1;
        SetRenderTargetsGLES(nullptr, nullptr, 0);
    }
    // Comes after the switch to the back buffer, so the renderbuffer is not deleted while it is
    // still being rendered to.
    if (surface->renderbuffer != 0 && GetExtensionsGLES().deleteRenderbuffers)
        GetExtensionsGLES().deleteRenderbuffers(1, &surface->renderbuffer);
    delete surface;
    // Clears the caller's handle only; other copies of it now dangle.
    handle = nullptr;
    // With no render texture active this also deletes the shared framebuffer, which
    // EnsureSharedFramebuffer makes again on next use.
    InvalidateState();
}

// Returns true only when the target was really switched, which SetRenderTargets uses to decide
// whether the blend state must be applied again.
bool GfxDeviceGLES::SetRenderTargetsGLES(RenderSurfaceGLES* color, RenderSurfaceGLES* depth, int32_t mipLevel)
{
    if (color == m_ActiveColor && depth == m_ActiveDepth && mipLevel == m_ActiveMipLevel)
        return false;
    const ExtensionsGLES& ext = GetExtensionsGLES();
    if (ext.bindFramebuffer == nullptr)
        return false;
    ++m_Stats.counters.renderTargetChanges;
    // Rendering goes off screen only with both surfaces present; if either is null the back buffer
    // is bound.
    if (color != nullptr && depth != nullptr)
    {
        EnsureSharedFramebuffer();
        ext.bindFramebuffer(GL_FRAMEBUFFER_OES, m_State.sharedFramebuffer);
        if (color->textureID != 0 && color->format != kRTFormatDepth)
            ext.framebufferTexture2D(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D,
                                     GetGLTextureName(color->textureID), 0);
        else
            ext.framebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES,
                                        color->renderbuffer);
        if (depth->textureID != 0)
            ext.framebufferTexture2D(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_TEXTURE_2D,
                                     GetGLTextureName(depth->textureID), 0);
        else
            ext.framebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES,
                                        depth->renderbuffer);
    }
    else
    {
        // Errors left by earlier calls are drained first, so that the check after the query
        // concerns the query alone.
        while (glGetError() != GL_NO_ERROR)
        {
        }
        const GLint screen = GLint(GetDefaultFramebuffer());
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &bound);
        // When the binding cannot be read, it is taken to be the screen, which skips the detaching
        // below.
        if (glGetError() != GL_NO_ERROR)
            bound = screen;
        // Detaching works only on the bound framebuffer, so it has to happen before the screen is
        // bound. Otherwise the shared object would hold on to the old texture or renderbuffer
        // after its surface is destroyed.
        if (bound != screen)
        {
            GLint kind = 0;
            ext.getFramebufferAttachmentParameteriv(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES,
                                                    GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE_OES, &kind);
            if (kind == GL_RENDERBUFFER_OES)
                ext.framebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES, 0);
            else
                ext.framebufferTexture2D(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, 0, 0);
            ext.framebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES, 0);
        }
        ext.bindFramebuffer(GL_FRAMEBUFFER_OES, GLuint(screen));
    }
    // m_ActiveColor is still the target being left, now that drawing into it is finished, so this
    // must run before the members below are overwritten.
    if (m_ActiveColor != nullptr && (m_ActiveColor->flags & kSurfaceCreateMipmap) && m_ActiveColor->textureID != 0 &&
        ext.generateMipmap)
    {
        SetTexture(0, m_ActiveColor->textureID, kTexDim2D);
        ext.generateMipmap(GL_TEXTURE_2D);
    }
    m_ActiveColor = color;
    m_ActiveDepth = depth;
    m_ActiveMipLevel = mipLevel;
    return true;
}

void GfxDeviceGLES::SetRenderTargets(int32_t count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                                     int32_t mipLevel, int32_t)
{
    // Only the first colour surface is used, and a count of zero selects no colour surface.
    RenderSurfaceGLES* color = count > 0 ? static_cast<RenderSurfaceGLES*>(colors[0]) : nullptr;
    // The colour mask of the blend state depends on whether the new target takes colour.
    if (SetRenderTargetsGLES(color, static_cast<RenderSurfaceGLES*>(depth), mipLevel))
        m_State.blendState = nullptr;
}

void GfxDeviceGLES::GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle, int32_t x, int32_t y,
                                          int32_t width, int32_t height)
{
    // The copy needs a texture to write to, so a missing surface or one without a texture is
    // ignored.
    if (color == nullptr || color->textureID == 0)
        return;
    SetTexture(0, color->textureID, kTexDim2D);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Reads from the framebuffer bound at the moment, with x and y as the corner of the source
    // area, and writes to level 0 starting at the texture's origin. The storage must already exist
    // and be at least width by height.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
}
