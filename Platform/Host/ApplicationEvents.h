#pragma once
#include "Platform/Host/InputEvents.h"
#include "Platform/Host/WindowChange.h"
#include <string>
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
        // A second start on the user folder asks the window to come forward.
        kComeForward,
    };

    // Makes SIGINT and SIGTERM arrive as kWillTerminate, and SIGUSR1 (AskToComeForward) as
    // kComeForward. Call once at launch.
    void CatchApplicationSignals();
    // The events since the last call, in order: the application's, and the input's (fingers, the
    // mouse as a finger where no touch screen is present, the pointer hovering and leaving, the
    // wheel, keys and text). Window system events only while its event queue runs.
    void PollApplicationEvents(std::vector<ApplicationEvent>& events, std::vector<InputEvent>& input);
    // Puts a change into the window system's event queue, as the desktop's window manager does, for
    // the next poll to take; headless, the queue starts for it. False, with the window system's
    // reason in error, when the queue takes nothing.
    bool PostWindowChange(WindowChange change, std::string& error);
}
