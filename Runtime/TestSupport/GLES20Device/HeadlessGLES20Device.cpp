#include "Runtime/TestSupport/GLES20Device/HeadlessGLES20Device.h"
#include "Runtime/TestSupport/GLES20Device/GLDriverLoaded.h"
#include <gtest/gtest.h>

bool HeadlessGLES20Device::Start(int width, int height, std::string& error)
{
    // Makes a second Start begin afresh, with the old device gone before its context.
    Stop();
    host::SurfaceRequest request;
    request.width = width;
    request.height = height;
    request.apis = { 2 };
    m_Surface = host::CreateGLSurface(request, error);
    if (m_Surface == nullptr)
        return false;
    // Needs the context made first, because it looks for the driver among the modules already
    // loaded.
    KeepGLDriverLoaded();
    testing::internal::CaptureStdout();
    m_Device.reset(static_cast<GfxDeviceGLES20*>(CreateGfxDeviceGLES20()));
    m_Console = testing::internal::GetCapturedStdout();
    if (m_Device == nullptr)
    {
        // The surface was made, so it is dropped here to leave nothing half started.
        error = "no OpenGL ES 2.0 device on the headless context";
        m_Surface.reset();
        return false;
    }
    m_Device->SetViewport(0, 0, width, height);
    return true;
}

HeadlessGLES20Device::~HeadlessGLES20Device() { Stop(); }

void HeadlessGLES20Device::Stop()
{
    m_Device.reset();
    m_Surface.reset();
}
