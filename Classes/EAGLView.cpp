/*
 * Keeps the GL surface, its multisampled buffers and the default framebuffer the devices draw to
 * in step with each other. A surface starts with no multisampling; once the driver's limits have
 * been queried, the end of a present compares the player's settings with the members and rebuilds
 * what differs. Changes therefore take effect between frames, after the finished one has been
 * shown. Creation, resizing and teardown each reset or rebuild the default framebuffer, so that
 * devices don't keep the name of a destroyed one.
 */
#include "Classes/EAGLView.h"
#include "Classes/ScreenManagerIPhone.h"
#include "Classes/ZiruzEntryPoints.h"
#include "Platform/Host/MainScreen.h"
#include "PlatformDependent/iPhonePlayer/DeviceQueries.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Misc/CaptureScreenshot.h"
#include "Runtime/Utilities/Console.h"
#include <algorithm>
#include <cmath>

// The screen's bounds are in portrait points, so landscape swaps them. For 320 x 568 at scale 2,
// landscape gives 568 x 320: target 0 makes that 1136 x 640 with contentScale 2, target 1 leaves
// it with contentScale 1.
SurfaceSize SurfaceSizeFor(const host::MainScreen& screen, int targetResolution, int orientation)
{
    const bool landscape = IsLandscape(orientation);
    SurfaceSize size;
    float width = std::round(landscape ? screen.height : screen.width);
    float height = std::round(landscape ? screen.width : screen.height);
    if (targetResolution == 0 || targetResolution == 2)
    {
        width = std::round(width * screen.scale);
        height = std::round(height * screen.scale);
        size.contentScale = screen.scale;
    }
    size.width = int(width);
    size.height = int(height);
    return size;
}

bool EAGLView::CreateWindowAndContext(const host::SurfaceRequest& request, float contentScale, std::string& error)
{
    m_Surface = host::CreateGLSurface(request, error);
    if (m_Surface != nullptr)
        m_ContentScale = contentScale;
    m_32Bit = request.colourFormat == host::kColourRGBA8;
    m_SampleCount = 0;
    SetDefaultFramebuffer(0);
    return m_Surface != nullptr;
}

// Needs an existing surface. On refusal the old content scale and buffers stay, matching the size
// still in use.
bool EAGLView::ResizeSurface(const SurfaceSize& size)
{
    if (GfxDevice* device = GetGfxDevicePtr())
        device->FinishRendering();
    if (!m_Surface->Resize(size.width, size.height))
        return false;
    m_ContentScale = size.contentScale;
    CreateMultisampleBuffers();
    return true;
}

void EAGLView::DestroySurface()
{
    if (m_Surface == nullptr)
        return;
    if (GfxDevice* device = GetGfxDevicePtr())
        device->FinishRendering();
    // Deleting GL objects acts on the current context, so this one must be current before the
    // multisampled buffers go, and they must go before the surface.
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
    // The resolve comes before the screenshot, which reads the resolved frame, and before the
    // discard, which gives up buffer contents.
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
        // Stored even if the surface refuses the format; otherwise each present would try again
        // and print the message again.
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
        // Holds the count asked for, not the one granted: with 8 asked and a maximum of 4, buffers
        // get 4 while 8 is kept, so the next present sees no change.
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
    // Runs on every path, because the Destroy above has already ended the framebuffer the devices
    // were given.
    SetDefaultFramebuffer(m_Multisample.GetFramebuffer());
}

void EAGLView::QueryGLExtensions()
{
    // Returning here leaves the limits as they were; with m_MaxSamples still 0,
    // AfterPresentSurface ignores the anti-aliasing setting.
    if (m_Surface == nullptr || (!m_Surface->IsCurrent() && !m_Surface->MakeCurrent()))
        return;
    m_DiscardSupported = host::QueryGLDiscardSupport();
    m_MaxSamples = host::QueryMaxSamples();
}
