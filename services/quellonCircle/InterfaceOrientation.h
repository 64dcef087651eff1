#pragma once

// The interface orientation as the shell knows it, by the device's numbers: 1 portrait, 2 upside
// down, 3 landscape right, 4 landscape left. The shell sets it when its view turns, before it posts
// kViewDidRotate, on which the services' views lay themselves out again. Main thread only.
namespace quellon
{
    inline constexpr const char* kViewWillRotate = "kZiruzViewWillRotate";
    inline constexpr const char* kViewDidRotate = "kZiruzViewDidRotate";

    int GetInterfaceOrientation();
    void SetInterfaceOrientation(int orientation);
    bool IsInterfaceLandscape();
}
