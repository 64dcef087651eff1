/*
 * Replaces the device's blend, depth, raster, shader and matrix state for drawing in pixels.
 * Nothing is saved or restored, so later drawing must set its own state.
 */
#include "Runtime/GfxDevice/ScreenPixelDrawing.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "math/Matrix4x4.h"

void SetupScreenPixelDrawing(GfxDevice& device, float width, float height, const GfxBlendState& blend)
{
    GfxDepthState depth;
    depth.depthWrite = false;
    depth.depthFunc = kFuncAlways;
    GfxRasterState raster;
    raster.cullMode = kCullOff;
    device.SetBlendState(device.CreateBlendState(blend), 0);
    device.SetDepthState(device.CreateDepthState(depth));
    device.SetRasterState(device.CreateRasterState(raster));
    device.SetShaders(nullptr, nullptr, nullptr);
    Matrix4x4f projection;
    // Passing height before 0 flips the vertical axis, putting y = 0 at the top edge.
    projection.SetOrtho(0, width, height, 0, -1, 1);
    device.SetProjectionMatrix(projection.GetPtr());
    device.SetViewMatrix(Matrix4x4f::identity.GetPtr());
    device.SetWorldMatrix(Matrix4x4f::identity.GetPtr());
}
