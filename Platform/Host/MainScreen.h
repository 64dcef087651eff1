#pragma once
#include <string>

// Stands in for the device's main screen and its interface idiom: the screen's bounds in points,
// held in portrait, and its pixels per point. The desktop has no such screen, so it is described by
// ZIRUZ_SCREEN, "<width>x<height>" in points with an optional "@<scale>" and a leading "tablet:"
// for a tablet ("320x568@2", "tablet:768x1024@2"); without it, a phone of 320 x 480 points at
// scale 2. Main thread only.
namespace host
{
    struct MainScreen
    {
        float width = 320, height = 480; // bounds in points, the shorter side first
        float scale = 2; // pixels per point
        bool tablet = false;
    };

    // The description's screen, false (the screen untouched) when it is not one: sides from 1 to
    // 4096 points, a scale from 1 to 4, at most 4096 pixels a side. The sides may come in either
    // order.
    bool ParseMainScreen(const std::string& description, MainScreen& screen);
    // ZIRUZ_SCREEN's screen on first use; a description that is not one is reported on the standard
    // error and the default screen taken.
    const MainScreen& GetMainScreen();
    // Tests describe their own screen.
    void SetMainScreen(const MainScreen& screen);
}
