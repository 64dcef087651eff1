#pragma once
#include "Platform/Host/GLSurface.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include <memory>
#include <string>

// A headless OpenGL ES 2.0 context of a given size on Mesa's llvmpipe and the engine's 2.0 device
// made on it. What the device prints as it starts is kept, not shown; the GL driver stays loaded until
// the process ends so that the leak check knows its blocks. The device goes before the context.
// Main thread only.
class HeadlessGLES20Device
{
public:
    // False, with the reason, when no 2.0 context or device can be made.
    bool Start(int width, int height, std::string& error);
    ~HeadlessGLES20Device();

    GfxDeviceGLES20* GetDevice() const { return m_Device.get(); }
    // The device's start-up text.
    const std::string& GetConsole() const { return m_Console; }
    // Ends the device and then the context.
    void Stop();

private:
    std::unique_ptr<host::GLSurface> m_Surface;
    std::unique_ptr<GfxDeviceGLES20> m_Device;
    std::string m_Console;
};
