#pragma once
#include "Runtime/GfxDevice/GfxDeviceGLESCommon.h"
#include <memory>

// The vertex buffers of an OpenGL ES device: a mesh's MeshVBO, joined to the device's registry,
// and the one per-draw PerDrawVBO, made at its first use. Device is the device class itself, which
// both take. Made for the two devices alone (GfxDeviceGLESCommon.cpp), so that the buffer classes
// need not be complete where a device class is only named or derived from.
template<class Device, class State, class MeshVBO, class PerDrawVBO>
class GfxDeviceGLESBuffers : public GfxDeviceGLESCommon<State>
{
public:
    ~GfxDeviceGLESBuffers() override;
    VBO* CreateVBO() override;
    DynamicVBO& GetDynamicVBO() override;

protected:
    using GfxDeviceGLESCommon<State>::GfxDeviceGLESCommon;

    std::unique_ptr<PerDrawVBO> m_DynamicVBO;
};
