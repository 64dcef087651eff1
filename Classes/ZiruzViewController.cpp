/*
 * Turns the interface to a new orientation along two paths and gives the GL surface the matching
 * shape. A script request goes through OrientView, while a device turn passes the rotation rules
 * and then the will and did callbacks. Both paths meet in RebuildSurfaceFor, and only when the
 * turn crosses between portrait and landscape. They share m_Orientation, so each has to compare
 * shapes against the value from before the turn.
 */
#include "Classes/ZiruzViewController.h"
#include "Classes/AppController.h"
#include "Classes/ScreenManagerIPhone.h"
#include "Classes/ZiruzEntryPoints.h"
#include "Platform/Host/MainScreen.h"
#include "Platform/Host/MotionSensors.h"
#include "Platform/Host/NotificationCenter.h"
#include "PlatformDependent/iPhonePlayer/iPhoneKeyboard.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
    // Interface-orientation mask bits are 1 << orientation: both landscapes, and all four the
    // application lists for its window.
    const int kLandscapeMask = (1 << kLandscapeLeft) | (1 << kLandscapeRight);
    const int kApplicationMask = (1 << kPortrait) | (1 << kPortraitUpsideDown) | kLandscapeMask;
}

void ZiruzViewController::RebuildSurfaceFor(int orientation, bool fill)
{
    EAGLView& view = m_Application.GetGLView();
    KeyboardWillRotate();
    // The sizes are read back from the view after the resize, so the screen manager, viewport and
    // keyboard all get the surface's own numbers. They keep their old ones when ResizeSurface
    // returns false.
    if (view.ResizeSurface(SurfaceSizeFor(host::GetMainScreen(), ZiruzGetTargetResolution(), orientation)))
    {
        GetScreenManagerIPhone().SetScreenSize(view.GetWidth(), view.GetHeight());
        GetGfxDevice().SetViewport(0, 0, view.GetWidth(), view.GetHeight());
        host::GetScreenKeyboard().SetWindowSize(float(view.GetWidth()), float(view.GetHeight()));
    }
    KeyboardDidRotate();
    if (!fill)
        return;
    // The new surface is filled before anything of it shows.
    view.SetPresentSuppressed(true);
    ZiruzPlayerLoopEntry();
    ZiruzPlayerLoopEntry();
    ZiruzFinishRendering();
    view.SetPresentSuppressed(false);
    // The two frames above ran with presenting suppressed, so the filled surface has to be
    // presented explicitly.
    view.PresentSurface();
}

void ZiruzViewController::OrientView(int orientation)
{
    if (m_Application.IsRunLoopReady())
        ZiruzFinishRendering();
    ZiruzSetScreenOrientation(orientation);
    if (m_Application.IsGLReady() && IsLandscape(orientation) != IsLandscape(m_Orientation))
        RebuildSurfaceFor(orientation, true);
    // Stored last because the shape test above needs the old value. A turn from one landscape to
    // the other changes only this and the engine's orientation.
    m_Orientation = orientation;
}

void ZiruzViewController::CheckOrientationRequest()
{
    const int requested = ZiruzRequestedScreenOrientation();
    if (requested == kAutoRotation && m_Application.GetSystemVersionFlags().atLeast5_0 && m_AttemptRotation)
    {
        AttemptRotationToDeviceOrientation();
        // One attempt for each change of the allowed orientations, whether or not it led to a
        // turn. Before system 5.0 the flag is not consumed here.
        m_AttemptRotation = false;
    }
    // Drops 0 and automatic rotation (5), which name no orientation to turn to.
    if (requested < kPortrait || requested > kLandscapeRight)
        return;
    if (requested != m_Orientation)
        OrientView(requested);
}

bool ZiruzViewController::ShouldAutorotateToInterfaceOrientation(int orientation) const
{
    PublisherServices& publisher = m_Application.GetPublisherServices();
    if (publisher.IsLiveDialogShowing() && !publisher.IsIPad())
        return orientation == kPortrait;
    return IsLandscape(orientation);
}

bool ZiruzViewController::ShouldAutorotate() const
{
    PublisherServices& publisher = m_Application.GetPublisherServices();
    // From 6.0 a phone showing the dialog refuses every turn, even to portrait, unlike the rule
    // per orientation above.
    return publisher.IsLiveDialogShowing() ? publisher.IsIPad() : true;
}

int ZiruzViewController::SupportedInterfaceOrientations() const { return kLandscapeMask; }

bool ZiruzViewController::AllowsRotationTo(int orientation) const
{
    if ((kApplicationMask & (1 << orientation)) == 0)
        return false;
    if (m_Application.GetSystemVersionFlags().atLeast6_0)
        return ShouldAutorotate() && (SupportedInterfaceOrientations() & (1 << orientation)) != 0;
    return ShouldAutorotateToInterfaceOrientation(orientation);
}

void ZiruzViewController::AttemptRotationToDeviceOrientation()
{
    // A device orientation of 1 to 4 is the interface orientation of the same number.
    const int device = host::ReadDeviceOrientation();
    if (device < kPortrait || device > kLandscapeRight || device == m_Orientation || !AllowsRotationTo(device))
        return;
    // Kept because the will callback overwrites m_Orientation, and the did callback compares
    // shapes with the old one.
    const int from = m_Orientation;
    WillRotateToInterfaceOrientation(device);
    DidRotateFromInterfaceOrientation(from);
}

void ZiruzViewController::WillRotateToInterfaceOrientation(int orientation)
{
    m_Orientation = orientation;
    m_Application.GetSplashView().Orient(orientation);
    host::GetNotificationCenter().Post("kZiruzViewWillRotate");
}

void ZiruzViewController::DidRotateFromInterfaceOrientation(int orientation)
{
    ZiruzSetScreenOrientation(m_Orientation);
    if (m_Application.IsGLReady() && IsLandscape(orientation) != IsLandscape(m_Orientation))
    {
        if (m_Application.IsRunLoopReady())
            ZiruzFinishRendering();
        RebuildSurfaceFor(m_Orientation, m_Application.IsRunLoopReady());
    }
    // Until the run loop is prepared the launch image is all the view shows.
    if (!m_Application.IsRunLoopReady())
        m_Application.ShowSplash();
    host::GetNotificationCenter().Post("kZiruzViewDidRotate");
}
