#include "Classes/EAGLView.h"
#include "Classes/ZiruzEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/DeviceQueries.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Misc/CaptureScreenshot.h"
#include "Runtime/Utilities/Console.h"
#include <algorithm>

bool EAGLView::CreateWindowAndContext(const host::SurfaceRequest& request, std::string& error)
{
    m_Surface = host::CreateGLSurface(request, error);
    m_32Bit = request.colourFormat == host::kColourRGBA8;
    m_SampleCount = 0;
    SetDefaultFramebuffer(0);
    return m_Surface != nullptr;
}

bool EAGLView::ResizeSurface(int width, int height)
{
    if (GfxDevice* device = GetGfxDevicePtr())
        device->FinishRendering();
    if (!m_Surface->Resize(width, height))
        return false;
    CreateMultisampleBuffers();
    return true;
}

void EAGLView::DestroySurface()
{
    if (m_Surface == nullptr)
        return;
    if (GfxDevice* device = GetGfxDevicePtr())
        device->FinishRendering();
    if (!m_Surface->IsCurrent())
        m_Surface->MakeCurrent();
    m_Multisample.Destroy();
    m_SampleCount = m_MaxSamples = 0;
    SetDefaultFramebuffer(0);
    SetRootView(nullptr);
    m_Surface.reset();
}

void EAGLView::PresentSurface()
{
    if (m_Paused || m_PresentSuppressed || m_Surface == nullptr)
        return;
    if (!m_Surface->IsCurrent())
        m_Surface->MakeCurrent();
    if (IsMultisampling())
        m_Multisample.Resolve();
    if (IsScreenshotRequested())
        UpdateCaptureScreenshot(GetWidth(), GetHeight());
    if (m_DiscardSupported)
    {
        if (IsMultisampling())
            m_Multisample.Discard();
        else
            host::DiscardDepthAndStencil();
    }
    m_Surface->Present();
    AfterPresentSurface();
}

void EAGLView::AfterPresentSurface()
{
    const bool deep = ZiruzUse32BitDisplayBuffer();
    if (deep != m_32Bit)
    {
        m_32Bit = deep;
        if (m_Surface->SetColourFormat(deep ? host::kColourRGBA8 : host::kColourRGB565))
            CreateMultisampleBuffers();
        else
            PrintConsole("The display buffer keeps its %s colours: the window cannot change them\n",
                         deep ? "16-bit" : "32-bit");
    }
    const int samples = ZiruzGetAntiAliasing(0);
    if (IsMultisampleSupported() && samples != m_SampleCount)
    {
        m_SampleCount = samples;
        CreateMultisampleBuffers();
    }
    if (IsMultisampling())
        m_Multisample.Bind();
}

bool EAGLView::ResolveScreen()
{
    if (!IsMultisampling())
        return false;
    m_Multisample.Resolve();
    return true;
}

void EAGLView::CreateMultisampleBuffers()
{
    m_Multisample.Destroy();
    if (m_SampleCount >= 2 && !m_Multisample.Create(std::min(m_SampleCount, m_MaxSamples), m_Surface->GetColourFormat(),
                                                    true, GetWidth(), GetHeight()))
        PrintConsole("The screen is drawn without multisampling: the driver refused %d samples at %d x %d\n",
                     m_SampleCount, GetWidth(), GetHeight());
    SetDefaultFramebuffer(m_Multisample.GetFramebuffer());
}

void EAGLView::QueryGLExtensions()
{
    if (m_Surface == nullptr || (!m_Surface->IsCurrent() && !m_Surface->MakeCurrent()))
        return;
    m_DiscardSupported = host::QueryGLDiscardSupport();
    m_MaxSamples = host::QueryMaxSamples();
}
