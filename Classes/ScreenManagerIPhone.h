#pragma once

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

// The engine's screen: size in pixels, current and requested orientation, the orientations scripts
// allow, the sleep timeout. One instance. Main thread only.
class ScreenManagerIPhone
{
public:
    // Width and height become the smaller and larger of the two in portrait, the other way round
    // in landscape; the size is stored in the preferences. Always true.
    bool SetResolution(int width, int height, bool fullScreen, int refreshRate);
    void GetCurrentResolution(int& width, int& height, int& refreshRate) const;
    // Changes to an orientation up to 5 that is not the current one, turning the size with it.
    void SetScreenOrientation(int orientation);
    int GetScreenOrientation() const { return m_CurrentOrientation; }

    void SetRequestedOrientation(int orientation) { m_RequestedOrientation = orientation; }
    int GetRequestedOrientation() const { return m_RequestedOrientation; }
    void SetAllowedOrientation(int bit, bool allowed);
    bool IsOrientationEnabled(int bit) const { return (m_AllowedOrientations & bit) != 0; }

    // 15 while the screen may darken, -1 while it may not.
    int GetSleepTimeout() const;
    void SetSleepTimeout(int timeout);

    // Stores the surface size, as the graphics start-up and a rebuilt surface tell it.
    void SetScreenSize(int width, int height);
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    float GetDPI() const;
    bool IsFullScreen() const { return m_FullScreen; }
    bool GetCursorInsideWindow() const { return m_CursorInsideWindow; }
    void SetCursorInsideWindow(bool inside) { m_CursorInsideWindow = inside; }

private:
    int m_Width = 0;
    int m_Height = 0;
    int m_AllowedOrientations = 0;
    int m_CurrentOrientation = kPortrait;
    int m_RequestedOrientation = kOrientationUnknown;
    bool m_FullScreen = true;
    bool m_CursorInsideWindow = false;
};

ScreenManagerIPhone& GetScreenManager();
// A shut-down player leaves a new screen for the next start-up in the process, which would otherwise
// find the last orientation current and store no size in its preferences.
void ResetScreenManager();
