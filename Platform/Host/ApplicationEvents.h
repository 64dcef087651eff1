#pragma once
#include "Platform/Host/InputEvents.h"
#include <vector>

// Stands in for the application delegate's lifecycle calls: the window system's focus and close
// events, and the termination signals, as the events an application receives.
namespace host
{
    enum ApplicationEvent
    {
        kWillResignActive,
        kDidBecomeActive,
        kWillTerminate,
    };

    // Makes SIGINT and SIGTERM arrive as kWillTerminate. Call once at launch.
    void CatchTerminationSignals();
    // The events since the last call, in order: the application's, and the input's (fingers, the
    // mouse as a finger where no touch screen is present, the pointer hovering and leaving, the
    // wheel, keys and text). Window system events only while its event queue runs.
    void PollApplicationEvents(std::vector<ApplicationEvent>& events, std::vector<InputEvent>& input);
}
