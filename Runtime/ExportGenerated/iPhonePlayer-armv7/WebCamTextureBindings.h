#pragma once
#include "math/Color.h"
#include <cstdint>
#include <mono/metadata/object.h>

// The natives of the managed WebCamTexture that make it, list the cameras or give colours and
// arrays. A dead or missing texture raises NullReferenceException.
extern "C"
{
    // Binds a new camera texture to self with the request; no capture starts.
    void VarurIzorov_WebCamTexture_Internal_CreateWebCamTexture(MonoObject* self, MonoString* device,
                                                                int32_t requestedWidth, int32_t requestedHeight,
                                                                int32_t requestedFPS);
    MonoArray* VarurIzorov_WebCamTexture_get_devices();
    ColorRGBAf VarurIzorov_WebCamTexture_GetPixel(MonoObject* self, int32_t x, int32_t y);
    // Null for a negative block or one of more pixels than 32 bits count.
    MonoArray* VarurIzorov_WebCamTexture_GetPixels(MonoObject* self, int32_t x, int32_t y, int32_t width,
                                                   int32_t height);
    // Into colors, or a new array when it is null; null, with an error, for an array of another length.
    MonoArray* VarurIzorov_WebCamTexture_GetPixels32(MonoObject* self, MonoArray* colors);
}
