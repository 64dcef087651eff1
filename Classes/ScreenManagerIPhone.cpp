#include "Classes/ScreenManagerIPhone.h"
#include "PlatformDependent/iPhonePlayer/DeviceQueries.h"
#include "PlatformDependent/iPhonePlayer/PlayerPrefs.h"
#include <algorithm>

namespace
{
    const int kRefreshRate = 60;
    const int kDarkenTimeout = 15;
}

bool ScreenManagerIPhone::SetResolution(int width, int height, bool, int)
{
    if (m_CurrentOrientation == kPortrait || m_CurrentOrientation == kPortraitUpsideDown)
    {
        m_Width = std::min(width, height);
        m_Height = std::max(width, height);
    }
    else if (IsLandscape(m_CurrentOrientation))
    {
        m_Width = std::max(width, height);
        m_Height = std::min(width, height);
    }
    PlayerPrefs::SetInt("Screenmanager Resolution Width", m_Width);
    PlayerPrefs::SetInt("Screenmanager Resolution Height", m_Height);
    PlayerPrefs::SetInt("Screenmanager Is Fullscreen mode", IsFullScreen());
    return true;
}

void ScreenManagerIPhone::GetCurrentResolution(int& width, int& height, int& refreshRate) const
{
    width = m_Width;
    height = m_Height;
    refreshRate = kRefreshRate;
}

void ScreenManagerIPhone::SetScreenOrientation(int orientation)
{
    if (orientation == m_CurrentOrientation || orientation > kAutoRotation)
        return;
    m_CurrentOrientation = orientation;
    SetResolution(GetWidth(), GetHeight(), true, kRefreshRate);
}

void ScreenManagerIPhone::SetAllowedOrientation(int bit, bool allowed)
{
    m_AllowedOrientations = allowed ? m_AllowedOrientations | bit : m_AllowedOrientations & ~bit;
}

int ScreenManagerIPhone::GetSleepTimeout() const { return GetScreenCanDarken() ? kDarkenTimeout : -1; }

void ScreenManagerIPhone::SetSleepTimeout(int timeout) { SetScreenCanDarken(timeout != -1); }

void ScreenManagerIPhone::SetScreenSize(int width, int height)
{
    m_Width = width;
    m_Height = height;
}

float ScreenManagerIPhone::GetDPI() const { return GetScreenDPI(); }

ScreenManagerIPhone& GetScreenManager()
{
    static ScreenManagerIPhone screen;
    return screen;
}

void ResetScreenManager() { GetScreenManager() = ScreenManagerIPhone(); }
