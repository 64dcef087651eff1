#pragma once
#include "Runtime/GfxDevice/GfxDeviceGLESCommon.h"
#include <memory>

// The vertex buffers of an OpenGL ES device: a mesh's MeshVBO, joined to the device's registry,
// and the one per-draw PerDrawVBO, made at its first use. Device is the device class itself, which
// both take. The buffer classes need only be complete where the device is made.
template<class Device, class State, class MeshVBO, class PerDrawVBO>
class GfxDeviceGLESBuffers : public GfxDeviceGLESCommon<State>
{
public:
    VBO* CreateVBO() override { return this->RegisterVBO(new MeshVBO(static_cast<Device&>(*this))); }
    DynamicVBO& GetDynamicVBO() override
    {
        if (m_DynamicVBO == nullptr)
            m_DynamicVBO = std::make_unique<PerDrawVBO>(static_cast<Device&>(*this));
        return *m_DynamicVBO;
    }

protected:
    using GfxDeviceGLESCommon<State>::GfxDeviceGLESCommon;

    std::unique_ptr<PerDrawVBO> m_DynamicVBO;
};
