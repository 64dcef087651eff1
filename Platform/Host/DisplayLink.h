#pragma once

// Stands in for the display's refresh timer: ticks at 60 Hz divided by the frame interval. A
// late frame does not make the next ones hurry: after a stall the ticks start again from now.
// Main thread only.
namespace host
{
    class DisplayLink
    {
    public:
        static constexpr double kRefreshRate = 60.0;

        // Seconds on a steady clock, and a sleep; tests give simulated ones.
        using Clock = double (*)();
        using Sleep = void (*)(double seconds);
        explicit DisplayLink(Clock clock = nullptr, Sleep sleep = nullptr);

        // Refreshes per tick; values below 1 become 1.
        void SetFrameInterval(int interval);
        int GetFrameInterval() const { return m_FrameInterval; }

        // Waits for the next tick and answers its time.
        double WaitForNextTick();

    private:
        Clock m_Clock;
        Sleep m_Sleep;
        int m_FrameInterval = 1;
        double m_NextTick = -1.0;
    };
}
