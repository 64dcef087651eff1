#pragma once
#include "Runtime/Misc/ScreenManager.h"

// Screen orientation numbers: 1 portrait, 2 portrait upside down, 3 landscape left, 4 landscape
// right, 5 automatic (requests only), 0 undefined.
enum ScreenOrientation
{
    kOrientationUnknown = 0,
    kPortrait = 1,
    kPortraitUpsideDown = 2,
    kLandscapeLeft = 3,
    kLandscapeRight = 4,
    kAutoRotation = 5,
};

// Allowed-orientation bits.
enum
{
    kAllowPortrait = 1,
    kAllowPortraitUpsideDown = 2,
    kAllowLandscapeLeft = 4,
    kAllowLandscapeRight = 8,
};

inline bool IsLandscape(int orientation) { return orientation == kLandscapeLeft || orientation == kLandscapeRight; }

// The device's screen: its size sorted by orientation and kept in the preferences, its density and
// its idle timer. One instance, installed as the engine's screen manager. Main thread only.
class ScreenManagerIPhone : public ScreenManager
{
public:
    ScreenManagerIPhone() { m_IsFullscreen = true; }

    // Width and height become the smaller and larger of the two in portrait, the other way round
    // in landscape; the size is stored in the preferences. Always true.
    bool SetResolutionImmediate(int width, int height, bool fullscreen, int refreshRate) override;
    Resolution GetCurrentResolution() const override;
    // Changes to an orientation up to 5 that is not the current one, turning the size with it.
    void SetScreenOrientation(int orientation) override;
    // 15 while the screen may darken, -1 while it may not.
    int GetSleepTimeout() const override;
    void SetSleepTimeout(int timeout) override;
    float GetDPI() const override;
    // Tells the shell, which asks the system to turn to the device when rotation is automatic.
    void SetAllowedOrientation(int bit, bool enabled) override;
};

// The shell's screen, installed as the engine's on first use.
ScreenManagerIPhone& GetScreenManagerIPhone();
// A shut-down player leaves a new screen for the next start-up in the process, which would otherwise
// find the last orientation current and store no size in its preferences.
void ResetScreenManager();
