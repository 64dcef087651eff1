#include "Runtime/Misc/ScreenManager.h"

namespace
{
    ScreenManager* g_Installed = nullptr;
}

void ScreenManager::Update()
{
    if (m_RequestedWidth != -1 && m_RequestedHeight != -1)
    {
        SetResolutionImmediate(m_RequestedWidth, m_RequestedHeight, m_RequestedResolutionFullscreen,
                               m_RequestedRefreshRate);
        m_RequestedWidth = m_RequestedHeight = -1;
    }
    if (m_FullscreenRequest != -1)
    {
        const bool fullscreen = m_FullscreenRequest != 0;
        m_FullscreenRequest = -1;
        SetIsFullscreen(fullscreen);
    }
}

bool ScreenManager::SetResolutionImmediate(int, int, bool, int) { return false; }

void ScreenManager::SetAllowedOrientation(int bit, bool enabled)
{
    m_AllowedOrientations = enabled ? m_AllowedOrientations | bit : m_AllowedOrientations & ~bit;
}

void ScreenManager::SetCursorInsideWindow(bool inside)
{
    m_CursorInsideWindow = inside;
    SetShowCursor(GetShowCursor());
}

void ScreenManager::SetScreenSize(int width, int height)
{
    m_Width = width;
    m_Height = height;
}

void ScreenManager::RequestResolution(int width, int height, bool fullscreen, int refreshRate)
{
    m_RequestedWidth = width;
    m_RequestedHeight = height;
    m_RequestedResolutionFullscreen = fullscreen;
    m_RequestedRefreshRate = refreshRate;
}

void ScreenManager::SetIsFullscreen(bool fullscreen)
{
    if (fullscreen != IsFullscreen())
        SetResolutionImmediate(GetWidth(), GetHeight(), fullscreen, 0);
}

void ScreenManager::SetAllowCursorLock(bool allow)
{
    m_AllowCursorLock = allow;
    if (!allow)
        SetLockCursor(false);
}

ScreenManager& GetScreenManager()
{
    static ScreenManager plain;
    return g_Installed != nullptr ? *g_Installed : plain;
}

void SetScreenManager(ScreenManager* manager) { g_Installed = manager; }
