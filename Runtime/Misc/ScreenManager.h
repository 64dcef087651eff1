#pragma once
#include <vector>

// The engine's one record of the screen: its size in pixels, full screen, its orientation and the
// orientations automatic rotation may choose, and the cursor. Scripts' resolution and full-screen
// requests wait for the next Update, at the start of a frame. This base answers as a screen without
// a platform does; the shell installs its device's variant. Main thread only.
class ScreenManager
{
public:
    struct Resolution
    {
        int width = 0;
        int height = 0;
        int refreshRate = 0;
    };

    virtual ~ScreenManager() = default;

    // Applies the pending resolution request (kept while either side is -1), then the pending
    // full-screen switch.
    virtual void Update();
    // False, and nothing changes, without a platform.
    virtual bool SetResolutionImmediate(int width, int height, bool fullscreen, int refreshRate);
    virtual std::vector<Resolution> GetResolutions() const { return {}; }
    virtual Resolution GetCurrentResolution() const { return { GetWidth(), GetHeight(), 0 }; }
    virtual bool GetShowCursor() const { return true; }
    virtual void SetShowCursor(bool) {}
    virtual bool GetLockCursor() const { return false; }
    virtual void SetLockCursor(bool) {}
    // -1: the screen never sleeps.
    virtual int GetSleepTimeout() const { return -1; }
    virtual void SetSleepTimeout(int) {}
    virtual float GetDPI() const { return 0.0F; }
    virtual void SetScreenOrientation(int orientation) { m_ScreenOrientation = orientation; }
    // Sets or clears one of the allowed-orientation bits (1, 2, 4, 8).
    virtual void SetAllowedOrientation(int bit, bool enabled);

    bool GetCursorInsideWindow() const { return m_CursorInsideWindow; }
    // The platform re-applies the cursor's visibility.
    void SetCursorInsideWindow(bool inside);
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    bool IsFullscreen() const { return m_IsFullscreen; }
    int GetScreenOrientation() const { return m_ScreenOrientation; }
    void SetScreenSize(int width, int height);
    bool IsOrientationEnabled(int bit) const { return (m_AllowedOrientations & bit) != 0; }
    int GetRequestedOrientation() const { return m_RequestedOrientation; }
    void SetRequestedOrientation(int orientation) { m_RequestedOrientation = orientation; }

    // A second request before the next Update replaces the first.
    void RequestResolution(int width, int height, bool fullscreen, int refreshRate);
    void RequestSetFullscreen(bool fullscreen) { m_FullscreenRequest = fullscreen ? 1 : 0; }
    // The current size again, in the other mode; nothing when the mode is already this one.
    void SetIsFullscreen(bool fullscreen);
    void SetAllowCursorLock(bool allow);

protected:
    int m_RequestedWidth = -1;
    int m_RequestedHeight = -1;
    int m_FullscreenRequest = -1;
    int m_RequestedRefreshRate = -1;
    bool m_RequestedResolutionFullscreen = false;
    bool m_AllowCursorLock = true;
    bool m_CursorInsideWindow = false;
    bool m_IsFullscreen = false;
    int m_Width = 0;
    int m_Height = 0;
    int m_AllowedOrientations = 0;
    int m_ScreenOrientation = 1;
    int m_RequestedOrientation = 0;
};

// The installed screen manager, or a plain one while none is installed.
ScreenManager& GetScreenManager();
// Null goes back to the plain one. The caller keeps the manager alive while it is installed.
void SetScreenManager(ScreenManager* manager);
