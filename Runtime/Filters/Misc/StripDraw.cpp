/*
 * Builds one strip in the device's dynamic buffer and draws it. The vertices are already in view
 * space, so the view matrix is identity during the draw and is restored afterwards.
 */
#include "Runtime/Filters/Misc/StripDraw.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Mesh/VertexChannels.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"

namespace
{
    // Must match StripVertex: 12 bytes of position, 4 of colour and 8 of uv make its 24.
    constexpr uint32_t kStripChannels =
        kShaderChannelMaskVertex | kShaderChannelMaskColor | kShaderChannelMaskTexCoord0;
}

void DrawStrip(LineParameters& params, const Vector3f* points, int n, const ChannelAssigns& channels)
{
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    void* vertices = nullptr;
    const uint32_t count = uint32_t(n) * 2;
    if (!vbo.GetChunk(kStripChannels, count, 0, kDynamicTriangleStrip, &vertices, nullptr))
        return;
    // Copied because the device's matrix is replaced before the draw.
    const Matrix4x4f view(device.GetViewMatrix());
    const Camera* camera = GetRenderManager().GetCurrentCamera();
    params.view = camera != nullptr ? camera->GetWorldToCameraMatrix() : view;
    params.output = static_cast<StripVertex*>(vertices);
    BuildStripVertices(params, points, n);
    // The pointer is of no use once the chunk is released.
    params.output = nullptr;
    vbo.ReleaseChunk(count, 0);
    device.SetViewMatrix(Matrix4x4f::identity.GetPtr());
    vbo.DrawChunk(channels);
    device.SetViewMatrix(view.GetPtr());
}
