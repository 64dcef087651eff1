#include "Classes/EAGLView.h"
#include "Classes/ZiruzEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/DeviceQueries.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Misc/CaptureScreenshot.h"
#include "Runtime/Utilities/Console.h"

bool EAGLView::CreateWindowAndContext(const host::SurfaceRequest& request, std::string& error)
{
    m_Surface = host::CreateGLSurface(request, error);
    m_32Bit = request.colourFormat == host::kColourRGBA8;
    return m_Surface != nullptr;
}

bool EAGLView::ResizeSurface(int width, int height)
{
    if (GfxDevice* device = GetGfxDevicePtr())
        device->FinishRendering();
    return m_Surface->Resize(width, height);
}

void EAGLView::DestroySurface()
{
    if (m_Surface == nullptr)
        return;
    if (GfxDevice* device = GetGfxDevicePtr())
        device->FinishRendering();
    SetRootView(nullptr);
    m_Surface.reset();
}

void EAGLView::PresentSurface()
{
    if (m_Paused || m_PresentSuppressed || m_Surface == nullptr)
        return;
    if (!m_Surface->IsCurrent())
        m_Surface->MakeCurrent();
    if (IsScreenshotRequested())
        UpdateCaptureScreenshot(GetWidth(), GetHeight());
    if (m_DiscardSupported)
        host::DiscardDepthAndStencil();
    m_Surface->Present();
    AfterPresentSurface();
}

void EAGLView::AfterPresentSurface()
{
    const bool deep = ZiruzUse32BitDisplayBuffer();
    if (deep == m_32Bit)
        return;
    m_32Bit = deep;
    if (!m_Surface->SetColourFormat(deep ? host::kColourRGBA8 : host::kColourRGB565))
        PrintConsole("The display buffer keeps its %s colours: the window cannot change them\n",
                     deep ? "16-bit" : "32-bit");
}

void EAGLView::QueryGLExtensions()
{
    if (m_Surface != nullptr && (m_Surface->IsCurrent() || m_Surface->MakeCurrent()))
        m_DiscardSupported = host::QueryGLDiscardSupport();
}
