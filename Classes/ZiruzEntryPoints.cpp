/*
 * Takes the player from start-up through its frames to shutdown, and hands the shell the settings
 * it needs. ZiruzInitApplication comes first, then ZiruzPrepareFirstFrame, then
 * ZiruzPlayerLoopEntry once a frame. Control also runs the other way: the graphics start-up calls
 * back into CreateGfxDevice, which has the application controller make the window and context. The
 * state lives in the engine, the screen manager and the controller, so the functions here hold
 * none of their own.
 */
#include "Classes/ZiruzEntryPoints.h"
#include "Classes/AppController.h"
#include "Classes/ScreenManagerIPhone.h"
#include "Classes/ScriptingRuntime.h"
#include "Classes/ShellEngineServices.h"
#include "PlatformDependent/iPhonePlayer/DeviceQueries.h"
#include "PlatformDependent/iPhonePlayer/PlayerPrefs.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInput.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Misc/CaptureScreenshot.h"
#include "Runtime/Misc/EngineServices.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Utilities/Console.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include <algorithm>
#include <cstdlib>

namespace
{
    // Does not return, so the start-up steps need no error path after it. The message goes through
    // "%s", so a percent sign in it stays plain text.
    [[noreturn]] void FailStartup(const char* message)
    {
        PrintConsole("%s", message);
        exit(1);
    }

    void ApplyOrientationSettings(const PlayerSettings& settings)
    {
        ScreenManagerIPhone& screen = GetScreenManagerIPhone();
        screen.SetAllowedOrientation(kAllowPortrait, settings.allowedAutorotateToPortrait);
        screen.SetAllowedOrientation(kAllowPortraitUpsideDown, settings.allowedAutorotateToPortraitUpsideDown);
        screen.SetAllowedOrientation(kAllowLandscapeRight, settings.allowedAutorotateToLandscapeRight);
        screen.SetAllowedOrientation(kAllowLandscapeLeft, settings.allowedAutorotateToLandscapeLeft);
        screen.SetRequestedOrientation(RequestedOrientationFromSetting(settings.defaultScreenOrientation));
    }
}

int RequestedOrientationFromSetting(int defaultScreenOrientation)
{
    // Landscape right and left swap their numbers between the setting and the screen.
    static const int orientations[] = { kPortrait, kPortraitUpsideDown, kLandscapeRight, kLandscapeLeft,
                                        kAutoRotation };
    // The bound of 5 must match the table's length. Setting 2 gives kLandscapeRight, 3 gives
    // kLandscapeLeft, and -1 or 5 gives kOrientationUnknown.
    const bool known = defaultScreenOrientation >= 0 && defaultScreenOrientation < 5;
    return known ? orientations[defaultScreenOrientation] : kOrientationUnknown;
}

void ZiruzInitApplication(const char* bundlePath)
{
    const std::string dataFolder = AppendPathName(bundlePath, "Data");
    const std::string managedFolder = AppendPathName(dataFolder, "Managed");
    // Without a scripting runtime the start-up goes on; only a runtime that fails to initialize
    // ends it.
    if (ScriptingRuntime* runtime = GetScriptingRuntime())
        if (!runtime->Initialize({ managedFolder }, managedFolder))
            FailStartup("   mono intialization failed\n");
    if (!PlayerInitEngineNoGraphics(dataFolder, bundlePath))
        FailStartup("   engine intialization failed\n");
    ZiruzInputInit();
    // Read before the graphics start, because the device's colour space comes from these settings.
    const PlayerSettings& settings = GetPlayerSettings();
    ApplyOrientationSettings(settings);
    // The factory must be registered before InitializeGfxDevice, which gets its device through it.
    SetGfxDeviceFactory(&CreateGfxDevice);
    if (!InitializeGfxDevice(static_cast<ColorSpace>(settings.m_ActiveColorSpace)))
        FailStartup("   gfx device intialization failed\n");
    // The callbacks capture nothing and look the view up at each call, so they hold no pointer
    // that could go stale.
    SetGfxPresentCallback([] { GetAppController().GetGLView().PresentSurface(); });
    SetGfxScreenResolveCallback([] { return GetAppController().GetGLView().ResolveScreen(); });
    SetEngineServices(&GetShellEngineServices());
    if (!PlayerInitEngineGraphics())
        FailStartup("   gfx intialization failed\n");
}

GfxDevice* CreateGfxDevice()
{
    EAGLView& view = GetAppController().GetGLView();
    // The view's size, surface and API version are read only after this succeeds, since the
    // context decides them.
    if (!GetAppController().CreateWindowAndContext())
        return nullptr;
    SetRootView(&view.GetSurface());
    GetScreenManagerIPhone().SetScreenSize(view.GetWidth(), view.GetHeight());
    // Version 2 gets the GLES20 device; any other version gets the fixed-function one.
    GfxDevice* device = view.GetAPI() == 2 ? CreateGfxDeviceGLES20() : CreateGfxDeviceGLES();
    if (device != nullptr)
        device->SetViewport(0, 0, view.GetWidth(), view.GetHeight());
    return device;
}

void ZiruzPrepareFirstFrame()
{
    PlayerLoadFirstLevel();
    // Restarted after the load, so the time spent loading is not counted in the first frame.
    GetGfxDevice().BeginFrameStats();
}

void ZiruzPlayerLoopEntry()
{
    // A paused player processes no input either, and a quit request waits until it resumes.
    if (GetPlayerRunState() == kPlayerPaused)
        return;
    // Input goes first so that the loop's scripts see it in this frame.
    ZiruzInputProcess();
    PlayerLoop();
    // Asked after the loop, so the frame in which a script quits is still completed before the
    // clean-up.
    if (GetEngineServices().GetQuitting())
    {
        ZiruzCleanup();
        exit(0);
    }
}

void ZiruzFinishRendering() { GetGfxDevice().FinishRendering(); }

void ZiruzQueryGLExtensions() { GetAppController().GetGLView().QueryGLExtensions(); }

void ZiruzPause(bool pause)
{
    SetPlayerPause(pause ? kPlayerPaused : kPlayerRunning);
    // Written on pausing because iOS may end a suspended application without telling it again.
    PlayerPrefs::Sync();
}

void ZiruzCleanup()
{
    // The screenshot thread is waited for before the engine it may depend on is shut down.
    WaitForScreenshotThread();
    PlayerShutdown(true, true);
    ResetScreenManager();
    ZiruzInputShutdown();
    // The runtime goes after the player, whose shutdown may still reach script objects.
    if (ScriptingRuntime* runtime = GetScriptingRuntime())
        runtime->Cleanup();
    // Comes last so that preferences changed during the shutdown are written too.
    PlayerPrefs::Sync();
}

int ZiruzGetTargetFrameRate()
{
    const int rate = GetTargetFrameRate();
    // 45 stays 45, while 120 is cut to 60.
    return rate <= 0 ? 30 : rate >= 60 ? 60 : rate;
}

int ZiruzGetAccelerometerFrequency() { return GetPlayerSettings().accelerometerFrequency; }

int ZiruzGetTargetResolution() { return GetPlayerSettings().targetResolution; }

int ZiruzGetActivityIndicatorStyle() { return GetPlayerSettings().iosShowActivityIndicatorOnLoading; }

bool ZiruzUse32BitDisplayBuffer() { return GetPlayerSettings().use32BitDisplayBuffer; }

int ZiruzGetAntiAliasing(int fallback)
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    // The quality settings may not exist yet, so the pointer is checked as well as the run loop.
    if (!GetAppController().IsRunLoopReady() || quality == nullptr)
        return fallback;
    // A level that asks for 8 samples gets 4, and a negative one gets 0.
    return std::clamp(quality->GetCurrent().antiAliasing, 0, 4);
}

int ZiruzRequestedScreenOrientation() { return GetScreenManagerIPhone().GetRequestedOrientation(); }

void ZiruzSetScreenOrientation(int orientation) { GetScreenManagerIPhone().SetScreenOrientation(orientation); }
