#pragma once
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class GfxDevice;

// Readies the device to draw over the whole frame in a screen's pixels, y down: no depth test or
// write, no culling, fixed-function shading, identity view and world. The viewport is the caller's.
void SetupScreenPixelDrawing(GfxDevice& device, float width, float height, const GfxBlendState& blend);
