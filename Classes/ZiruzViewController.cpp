#include "Classes/ZiruzViewController.h"
#include "Classes/AppController.h"
#include "Classes/ScreenManagerIPhone.h"
#include "Classes/ZiruzEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/iPhoneKeyboard.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
    // The screen in portrait, in pixels.
    const int kScreenShortSide = 640;
    const int kScreenLongSide = 960;
}

void ZiruzViewController::ViewSizeFor(int orientation, int& width, int& height)
{
    width = IsLandscape(orientation) ? kScreenLongSide : kScreenShortSide;
    height = IsLandscape(orientation) ? kScreenShortSide : kScreenLongSide;
}

void ZiruzViewController::OrientView(int orientation)
{
    if (m_Application.IsRunLoopReady())
        ZiruzFinishRendering();
    ZiruzSetScreenOrientation(orientation);
    EAGLView& view = m_Application.GetGLView();
    if (m_Application.IsGLReady() && IsLandscape(orientation) != IsLandscape(m_Orientation))
    {
        int width, height;
        ViewSizeFor(orientation, width, height);
        KeyboardWillRotate();
        if (view.ResizeSurface(width, height))
        {
            GetScreenManagerIPhone().SetScreenSize(view.GetWidth(), view.GetHeight());
            GetGfxDevice().SetViewport(0, 0, view.GetWidth(), view.GetHeight());
            host::GetScreenKeyboard().SetWindowSize(float(view.GetWidth()), float(view.GetHeight()));
        }
        KeyboardDidRotate();
        // The new surface is filled before anything of it shows.
        view.SetPresentSuppressed(true);
        ZiruzPlayerLoopEntry();
        ZiruzPlayerLoopEntry();
        ZiruzFinishRendering();
        view.SetPresentSuppressed(false);
        view.PresentSurface();
    }
    m_Orientation = orientation;
}

void ZiruzViewController::CheckOrientationRequest()
{
    const int requested = ZiruzRequestedScreenOrientation();
    if (requested < kPortrait || requested > kLandscapeRight)
        return;
    if (requested != m_Orientation)
        OrientView(requested);
}
