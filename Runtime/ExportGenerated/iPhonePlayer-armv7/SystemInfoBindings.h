#pragma once

// What SystemInfo reports that is more than a field of the graphics capabilities or a device query.
// Render-texture answers are false (or 0) while render textures are unavailable.
int GetProcessorCountForScripts();
bool SystemSupportsRenderTextures();
// False for a format outside the capability record.
bool SystemSupportsRenderTextureFormat(int format);
int GetSupportedRenderTargetCount();
bool SystemSupportsImageEffects();
bool SystemSupportsShadows();
bool SystemSupportsGyroscope();
