/*
 * Paces a loop by remembering when the next tick is due, sleeping until then and moving the due
 * time on by one period.
 */
#include "Platform/Host/DisplayLink.h"
#include <chrono>
#include <thread>

namespace host
{
    namespace
    {
        double SteadySeconds()
        {
            return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        }

        void SleepSeconds(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }
    }

    DisplayLink::DisplayLink(Clock clock, Sleep sleep)
        : m_Clock(clock != nullptr ? clock : &SteadySeconds), m_Sleep(sleep != nullptr ? sleep : &SleepSeconds)
    {
    }

    void DisplayLink::SetFrameInterval(int interval) { m_FrameInterval = interval < 1 ? 1 : interval; }

    double DisplayLink::WaitForNextTick()
    {
        const double period = m_FrameInterval / kRefreshRate;
        double now = m_Clock();
        // A negative due time means no tick yet. With an interval of 2 the period is 33.3 ms: a
        // call 10 ms late skips the sleep and keeps the schedule, one 40 ms late restarts it.
        if (m_NextTick < 0.0 || now - m_NextTick > period)
            m_NextTick = now;
        else if (m_NextTick > now)
            m_Sleep(m_NextTick - now);
        const double tick = m_NextTick;
        m_NextTick = tick + period;
        return tick;
    }
}
