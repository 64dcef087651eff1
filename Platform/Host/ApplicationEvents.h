#pragma once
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
    // The events since the last call, in order; window events only while a window exists.
    void PollApplicationEvents(std::vector<ApplicationEvent>& events);
}
