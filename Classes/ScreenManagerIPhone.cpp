/*
 * Keeps the screen's size in step with its orientation and writes it to the preferences, while the
 * idle timer and density go through the device queries. A change of orientation runs through the
 * same sizing step as a new resolution.
 */
#include "Classes/ScreenManagerIPhone.h"
#include "Classes/AppController.h"
#include "PlatformDependent/iPhonePlayer/DeviceQueries.h"
#include "PlatformDependent/iPhonePlayer/PlayerPrefs.h"
#include <algorithm>

namespace
{
    const int kRefreshRate = 60;
    const int kDarkenTimeout = 15;
}

bool ScreenManagerIPhone::SetResolutionImmediate(int width, int height, bool, int)
{
    // In any other orientation the size stays as it was, yet it is still written to the
    // preferences.
    if (m_ScreenOrientation == kPortrait || m_ScreenOrientation == kPortraitUpsideDown)
    {
        m_Width = std::min(width, height);
        m_Height = std::max(width, height);
    }
    else if (IsLandscape(m_ScreenOrientation))
    {
        m_Width = std::max(width, height);
        m_Height = std::min(width, height);
    }
    PlayerPrefs::SetInt("Screenmanager Resolution Width", m_Width);
    PlayerPrefs::SetInt("Screenmanager Resolution Height", m_Height);
    PlayerPrefs::SetInt("Screenmanager Is Fullscreen mode", IsFullscreen());
    return true;
}

ScreenManager::Resolution ScreenManagerIPhone::GetCurrentResolution() const
{
    return { m_Width, m_Height, kRefreshRate };
}

void ScreenManagerIPhone::SetScreenOrientation(int orientation)
{
    if (orientation == m_ScreenOrientation || orientation > kAutoRotation)
        return;
    // Set before the resize, which reads it: 480x320 turned to portrait becomes 320x480.
    m_ScreenOrientation = orientation;
    SetResolutionImmediate(GetWidth(), GetHeight(), true, kRefreshRate);
}

int ScreenManagerIPhone::GetSleepTimeout() const { return GetScreenCanDarken() ? kDarkenTimeout : -1; }

// Only -1 keeps the screen lit; a length such as 30 is not stored.
void ScreenManagerIPhone::SetSleepTimeout(int timeout) { SetScreenCanDarken(timeout != -1); }

float ScreenManagerIPhone::GetDPI() const { return GetScreenDPI(); }

void ScreenManagerIPhone::SetAllowedOrientation(int bit, bool enabled)
{
    ScreenManager::SetAllowedOrientation(bit, enabled);
    ZiruzNoteAllowedOrientationsChanged();
}

ScreenManagerIPhone& GetScreenManagerIPhone()
{
    static ScreenManagerIPhone screen;
    SetScreenManager(&screen);
    return screen;
}

// Assigns over the one instance, so pointers and references to it stay valid.
void ResetScreenManager() { GetScreenManagerIPhone() = ScreenManagerIPhone(); }
