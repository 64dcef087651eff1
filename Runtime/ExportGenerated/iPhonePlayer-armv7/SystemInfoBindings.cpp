#include "Runtime/ExportGenerated/iPhonePlayer-armv7/SystemInfoBindings.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include <thread>

namespace
{
    // The depth format of the managed RenderTextureFormat, which shadow maps need.
    const int kDepthRenderTextureFormat = 1;
}

int GetProcessorCountForScripts()
{
    const unsigned count = std::thread::hardware_concurrency();
    return count != 0 ? int(count) : 1;
}

bool SystemSupportsRenderTextures() { return gGraphicsCaps.hasRenderToTexture; }

bool SystemSupportsRenderTextureFormat(int format)
{
    return SystemSupportsRenderTextures() && format >= 0 && format < kRenderTextureFormatCount &&
           gGraphicsCaps.supportsRenderTextureFormat[format];
}

int GetSupportedRenderTargetCount() { return SystemSupportsRenderTextures() ? gGraphicsCaps.maxMRTs : 0; }

// Image effects draw through render textures with fragment programs.
bool SystemSupportsImageEffects() { return SystemSupportsRenderTextures() && gGraphicsCaps.hasFragmentPrograms; }

bool SystemSupportsShadows()
{
    return SystemSupportsRenderTextures() && SystemSupportsRenderTextureFormat(kDepthRenderTextureFormat);
}

// The host has no gyroscope.
bool SystemSupportsGyroscope() { return false; }
