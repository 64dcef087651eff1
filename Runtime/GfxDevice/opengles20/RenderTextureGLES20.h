#pragma once
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/RenderSurfacesGLES.h"
#include <map>
#include <utility>

class TexturesGLES20;

// Render targets of the 2.0 device as framebuffer objects: one framebuffer per target size, whose
// attachments change with the targets, and the shell's default framebuffer for the screen. Main
// thread.
class RenderTargetsGLES20
{
public:
    explicit RenderTargetsGLES20(TexturesGLES20& textures) : m_Textures(textures) {}
    ~RenderTargetsGLES20();
    RenderTargetsGLES20(const RenderTargetsGLES20&) = delete;
    RenderTargetsGLES20& operator=(const RenderTargetsGLES20&) = delete;

    RenderSurfaceHandle CreateColorSurface(TextureID texture, int32_t width, int32_t height, int32_t format,
                                           uint32_t flags);
    RenderSurfaceHandle CreateDepthSurface(TextureID texture, int32_t width, int32_t height, int32_t depthFormat,
                                           uint32_t flags);
    // Frees the surface, switching back to the main framebuffer first when it is a current target.
    void Destroy(RenderSurfaceHandle& handle);
    // False when the targets were already these.
    bool SetTargets(RenderSurfaceHandle color, RenderSurfaceHandle depth, int32_t face, GfxDeviceStats& stats);
    void Grab(RenderSurfaceHandle color, int32_t x, int32_t y, int32_t width, int32_t height);

    RenderSurfaceHandle GetColor() const { return m_Color; }
    RenderSurfaceHandle GetDepth() const { return m_Depth; }
    // The current colour target's format when it can be rendered into, else 0.
    int32_t GetCurrentFormat() const { return GetDefaultRTFormatGLES(m_Color); }
    // False while a depth-format colour surface is the target.
    bool CanTakeColor() const;
    // Forgets the framebuffers of a lost context.
    void ReleaseFramebufferCache() { m_Framebuffers.clear(); }

private:
    uint32_t GetFramebuffer(int32_t width, int32_t height);
    void AttachColor(RenderSurfaceGLES& color, int32_t face);
    void AttachDepth(RenderSurfaceGLES* depth);

    TexturesGLES20& m_Textures;
    std::map<std::pair<int32_t, int32_t>, uint32_t> m_Framebuffers;
    RenderSurfaceGLES* m_Color = nullptr;
    RenderSurfaceGLES* m_Depth = nullptr;
    int32_t m_Face = -1;
};
