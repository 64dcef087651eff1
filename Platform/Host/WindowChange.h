#pragma once

namespace host
{
    // What the desktop does to the window: the window system reports each as an event of its own.
    // Losing the focus or being minimised makes the application resign being active; the focus
    // regained or the window restored makes it active again.
    enum WindowChange
    {
        kWindowFocusLost,
        kWindowFocusGained,
        kWindowMinimised,
        kWindowRestored,
    };
}
