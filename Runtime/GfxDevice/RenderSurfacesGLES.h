#pragma once
#include "Runtime/GfxDevice/GfxDevice.h"
#include <cstdint>

// A render surface of either OpenGL ES device: its texture, or a render buffer, or neither.
struct RenderSurfaceGLES : RenderSurfaceBase
{
    uint32_t renderbuffer = 0; // 0 when the surface has none
};

// A new surface with no GL storage yet.
RenderSurfaceGLES* NewRenderSurfaceGLES(TextureID texture, int32_t width, int32_t height, bool colorSurface,
                                        int32_t format, uint32_t flags);

// The given filtering, and edges clamped in both directions, for the 2D texture bound now.
void SetClampedFilteringGLES(uint32_t filter);

// A render texture's format by default: the colour target's, the back buffer's while activeColor is
// null; the 32-bit format when the driver renders into neither.
int32_t GetDefaultRTFormatGLES(const RenderSurfaceBase* activeColor);
