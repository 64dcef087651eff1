/*
 * Creates colour and depth surfaces, attaches them to framebuffer objects and tracks which pair is
 * being drawn to. A surface is backed by a texture or by a renderbuffer, and the attach and
 * destroy steps choose by which one it holds. Framebuffers are shared by size, so switching
 * targets attaches the surfaces anew each time. The current colour, depth and face are remembered
 * to skip repeated switches, to refresh mipmaps once a target is left, and to move off a surface
 * before it is deleted.
 */
#include "Runtime/GfxDevice/opengles20/RenderTextureGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles20/ScreenReadbackGLES20.h"
#include "Runtime/GfxDevice/opengles20/TexturesGLES20.h"
#include "Runtime/Utilities/LogAssert.h"
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <algorithm>
#include <string>

namespace
{
    const char kRenderTextureGLES20File[] = "Runtime/GfxDevice/opengles20/RenderTextureGLES20.cpp";

    struct GLColorForm
    {
        GLenum format;
        GLenum type;
    };

    // Both formats hold depth alone; a colour surface of either kind gets a small renderbuffer as
    // its colour attachment.
    bool IsDepthFormat(int32_t format) { return format == kRTFormatDepth || format == kRTFormatShadowMap; }

    // ES 2.0 wants the internal format of a texture to equal its pixel format, so one value serves
    // for both and the type alone sets the bits per channel. Formats without a case get 8 bits per
    // channel.
    GLColorForm GetColorForm(int32_t format)
    {
        switch (format)
        {
        case kRTFormatRGB565: return { GL_RGB, GL_UNSIGNED_SHORT_5_6_5 };
        case kRTFormatARGB4444: return { GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4 };
        case kRTFormatARGB1555: return { GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1 };
        case kRTFormatARGBHalf: return { GL_RGBA, GL_HALF_FLOAT_OES };
        default: return { GL_RGBA, GL_UNSIGNED_BYTE };
        }
    }

    // Surfaces are made only in sizes the driver renders into.
    bool IsSurfaceSizeValid(int32_t width, int32_t height)
    {
        if (width >= 1 && height >= 1 && width <= gGraphicsCaps.maxRenderTextureSize &&
            height <= gGraphicsCaps.maxRenderTextureSize)
            return true;
        ErrorStringAt("Render surface of " + std::to_string(width) + " x " + std::to_string(height) +
                          " is beyond what the driver renders into",
                      kRenderTextureGLES20File, __LINE__);
        return false;
    }
}

RenderTargetsGLES20::~RenderTargetsGLES20()
{
    // Only the framebuffers are released here; surfaces are freed one by one through Destroy.
    for (const auto& entry : m_Framebuffers)
        glDeleteFramebuffers(1, &entry.second);
}

RenderSurfaceHandle RenderTargetsGLES20::CreateColorSurface(TextureID texture, int32_t width, int32_t height,
                                                            int32_t format, uint32_t flags)
{
    // The range test must precede the table lookup that format indexes. The size test comes last,
    // so its error is logged only when the format itself is usable, and nothing has been allocated
    // yet on failure.
    if (!gGraphicsCaps.hasRenderToTexture || format < 0 || format >= kRenderTextureFormatCount ||
        !gGraphicsCaps.supportsRenderTextureFormat[format] || !IsSurfaceSizeValid(width, height))
        return nullptr;
    RenderSurfaceGLES* surface = NewRenderSurfaceGLES(texture, width, height, true, format, flags);
    if (IsDepthFormat(format))
    {
        // Depth-only targets still need a colour attachment for the framebuffer to be complete.
        glGenRenderbuffers(1, &surface->renderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, surface->renderbuffer);
        // GL_RGBA4 is a colour format that ES 2.0 can always render to, at two bytes per pixel.
        // The size must match the depth surface, since attachments of different sizes make an ES
        // 2.0 framebuffer incomplete.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA4, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        return surface;
    }
    const GLColorForm form = GetColorForm(format);
    if (flags & kSurfaceCreateCubeMap)
    {
        m_Textures.Bind(texture, kTexDimCUBE);
        for (int face = 0; face < 6; ++face)
            glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GLint(form.format), width, height, 0, form.format,
                         form.type, nullptr);
        return surface;
    }
    m_Textures.Bind(texture, kTexDim2D);
    // GL's default minification filter expects mipmaps, and a texture with only level 0 would
    // count as incomplete under it.
    SetClampedFilteringGLES(GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(form.format), width, height, 0, form.format, form.type, nullptr);
    if (flags & kSurfaceCreateMipmap)
    {
        WarningStringAt("WARNING: Render target created with mip-map chain - potential performance penalty!\n",
                        kRenderTextureGLES20File, __LINE__);
        // Allocates the smaller levels now; their contents are made again when SetTargets leaves
        // this surface.
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    return surface;
}

RenderSurfaceHandle RenderTargetsGLES20::CreateDepthSurface(TextureID texture, int32_t width, int32_t height,
                                                            int32_t depthFormat, uint32_t flags)
{
    if (!gGraphicsCaps.hasRenderToTexture || !IsSurfaceSizeValid(width, height))
        return nullptr;
    RenderSurfaceGLES* surface = NewRenderSurfaceGLES(texture, width, height, false, depthFormat, flags);
    // Starts from 16-bit depth without stencil. Format 2 is raised to packed 24-bit depth with
    // 8-bit stencil where supported, else to plain 24-bit depth, else it stays at 16. The storage
    // value matters only for a renderbuffer; a texture uses format and type.
    GLenum format = GL_DEPTH_COMPONENT, type = GL_UNSIGNED_INT, storage = GL_DEPTH_COMPONENT16;
    if (depthFormat == 2 && gGraphicsCaps.hasPackedDepthStencil)
    {
        format = GL_DEPTH_STENCIL_OES;
        type = GL_UNSIGNED_INT_24_8_OES;
        storage = GL_DEPTH24_STENCIL8_OES;
    }
    else if (depthFormat == 2 && gGraphicsCaps.gles20HasDepth24)
        storage = GL_DEPTH_COMPONENT24_OES;

    if (texture != 0 && gGraphicsCaps.hasNativeDepthTexture)
    {
        m_Textures.Bind(texture, kTexDim2D);
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), width, height, 0, format, type, nullptr);
        SetClampedFilteringGLES(GL_LINEAR);
    }
    else if (depthFormat != 0)
    {
        // Dropping the texture ID makes AttachDepth and Destroy work with the renderbuffer
        // instead.
        surface->textureID = 0;
        glGenRenderbuffers(1, &surface->renderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, surface->renderbuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, storage, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
    }
    return surface;
}

void RenderTargetsGLES20::Destroy(RenderSurfaceHandle& handle)
{
    RenderSurfaceGLES* surface = static_cast<RenderSurfaceGLES*>(handle);
    if (surface == nullptr)
        return;
    // An active surface has to be detached first, and m_Color and m_Depth must not keep pointing
    // at freed memory. Going through SetTargets does both.
    if (surface == m_Color || surface == m_Depth)
    {
        WarningStringAt("RenderTexture warning: Destroying active render texture. Switching to main context.",
                        kRenderTextureGLES20File, __LINE__);
        // A throwaway record keeps this forced switch out of the frame's statistics.
        GfxDeviceStats ignored;
        SetTargets(nullptr, nullptr, -1, ignored);
    }
    if (surface->textureID != 0)
        m_Textures.DeleteTexture(surface->textureID);
    if (surface->renderbuffer != 0)
        glDeleteRenderbuffers(1, &surface->renderbuffer);
    delete surface;
    // Nulling the caller's handle makes a second Destroy on it a no-op; other copies of the handle
    // are left dangling.
    handle = nullptr;
}

uint32_t RenderTargetsGLES20::GetFramebuffer(int32_t width, int32_t height)
{
    // The reference points into the map, where a new size starts at 0, so the generated name is
    // stored directly and found again on the next call.
    uint32_t& framebuffer = m_Framebuffers[{ width, height }];
    if (framebuffer == 0)
        glGenFramebuffers(1, &framebuffer);
    return framebuffer;
}

void RenderTargetsGLES20::AttachColor(RenderSurfaceGLES& color, int32_t face)
{
    // The depth test comes first because such a surface may carry a texture ID while its colour
    // attachment is the renderbuffer. A face of -1, meaning none chosen, falls back to the first
    // cube face.
    if (IsDepthFormat(color.format) || color.textureID == 0)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color.renderbuffer);
    else if (color.flags & kSurfaceCreateCubeMap)
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_POSITIVE_X + std::max(face, 0),
                               m_Textures.GetGLName(color.textureID), 0);
    else
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               m_Textures.GetGLName(color.textureID), 0);
}

// Sets both the depth and the stencil point on each call, since the framebuffer may still hold
// those of an earlier target of the same size. A null depth, or one without storage, detaches
// both.
void RenderTargetsGLES20::AttachDepth(RenderSurfaceGLES* depth)
{
    const bool packed = depth != nullptr && depth->format == 2 && gGraphicsCaps.hasPackedDepthStencil;
    if (depth != nullptr && depth->textureID != 0)
    {
        const GLuint name = m_Textures.GetGLName(depth->textureID);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, name, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_TEXTURE_2D, packed ? name : 0, 0);
        return;
    }
    const GLuint renderbuffer = depth != nullptr ? depth->renderbuffer : 0;
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffer);
    // A packed buffer serves both attachment points; ES 2.0 has no combined one.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, packed ? renderbuffer : 0);
}

bool RenderTargetsGLES20::SetTargets(RenderSurfaceHandle colorHandle, RenderSurfaceHandle depthHandle, int32_t face,
                                     GfxDeviceStats& stats)
{
    RenderSurfaceGLES* color = static_cast<RenderSurfaceGLES*>(colorHandle);
    RenderSurfaceGLES* depth = static_cast<RenderSurfaceGLES*>(depthHandle);
    // Returns false when nothing changes, so neither GL nor the change counter is touched. The
    // face counts too: another side of the same cube map is a new target.
    if (color == m_Color && depth == m_Depth && face == m_Face)
        return false;
    ++stats.counters.renderTargetChanges;

    // An offscreen target needs both surfaces; with either one null the default framebuffer is
    // bound.
    if (color != nullptr && depth != nullptr)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, GetFramebuffer(color->width, color->height));
        AttachColor(*color, face);
        AttachDepth(depth);
    }
    else
    {
        const GLuint screen = GetDefaultFramebuffer();
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        // Attachments are removed while the offscreen framebuffer is still bound, so it no longer
        // refers to surfaces that may be deleted. The check matters because GL rejects such
        // changes on framebuffer 0.
        if (GLuint(bound) != screen)
        {
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
            AttachDepth(nullptr);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, screen);
    }

    // m_Color is still the previous target here. Its mipmaps are rebuilt only after the switch,
    // when drawing into level 0 is over, so this must stay ahead of the assignments below.
    if (m_Color != nullptr && (m_Color->flags & kSurfaceCreateMipmap) && m_Color->textureID != 0)
    {
        m_Textures.Bind(m_Color->textureID, kTexDim2D);
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    m_Color = color;
    m_Depth = depth;
    m_Face = face;
    return true;
}

void RenderTargetsGLES20::Grab(RenderSurfaceHandle colorHandle, int32_t x, int32_t y, int32_t width, int32_t height)
{
    RenderSurfaceGLES* color = static_cast<RenderSurfaceGLES*>(colorHandle);
    if (color == nullptr || color->textureID == 0 || IsDepthFormat(color->format))
        return;
    // The copy lands at the texture's origin: only what fits the texture is copied.
    width = std::min(width, color->width);
    // A 1024 x 768 request into a 512 x 512 texture copies 512 x 512 pixels, starting at the same
    // x and y on the source.
    height = std::min(height, color->height);
    if (width <= 0 || height <= 0)
        return;
    // Lives until the function returns, so its scope spans the copy.
    ScreenReadbackGLES20 readback;
    m_Textures.Bind(color->textureID, kTexDim2D);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
}

// The screen, recorded as a null colour, counts as a colour target; a depth-only target does not,
// as its colour attachment is just a placeholder.
bool RenderTargetsGLES20::CanTakeColor() const { return m_Color == nullptr || !IsDepthFormat(m_Color->format); }
