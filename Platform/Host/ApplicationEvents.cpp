#include "Platform/Host/ApplicationEvents.h"
#include <SDL.h>
#include <csignal>

namespace host
{
    namespace
    {
        volatile sig_atomic_t s_TerminationRequested = 0;

        void OnTerminationSignal(int) { s_TerminationRequested = 1; }

        void TranslateWindowEvent(const SDL_WindowEvent& event, std::vector<ApplicationEvent>& events)
        {
            switch (event.event)
            {
            case SDL_WINDOWEVENT_FOCUS_LOST: events.push_back(kWillResignActive); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: events.push_back(kDidBecomeActive); break;
            default: break;
            }
        }
    }

    void CatchTerminationSignals()
    {
        signal(SIGINT, &OnTerminationSignal);
        signal(SIGTERM, &OnTerminationSignal);
    }

    void PollApplicationEvents(std::vector<ApplicationEvent>& events)
    {
        if (SDL_WasInit(SDL_INIT_VIDEO))
        {
            SDL_Event event;
            while (SDL_PollEvent(&event))
                if (event.type == SDL_QUIT)
                    events.push_back(kWillTerminate);
                else if (event.type == SDL_WINDOWEVENT)
                    TranslateWindowEvent(event.window, events);
        }
        if (s_TerminationRequested)
        {
            s_TerminationRequested = 0;
            events.push_back(kWillTerminate);
        }
    }
}
