/*
 * Adds up per-frame timings and remembers the longest frame, then prints averages and starts a new
 * period. Two kinds of time meet here: the loop's sums are clock ticks, converted only when
 * printed, while the wall and CPU marks are seconds. Each period begins by resetting the sums and
 * marks together, so averages cover the same span as the frame count.
 */
#include "Classes/FrameProfile.h"
#include "Runtime/Utilities/Console.h"
#include <chrono>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace
{
    // A steady clock, so setting the system time can't make a frame negative or huge.
    double WallSeconds()
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }

    // Counts the CPU time of all the process's threads, so the figure a frame can exceed the wall
    // time.
    double CpuSeconds()
    {
        timespec now {};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
    }

    // The second number of statm is the resident page count: 25600 pages of 4096 bytes give 100
    // MiB. Gives 0 if the file can't be opened or parsed.
    double ResidentMiB()
    {
        long pages = 0, resident = 0;
        FILE* statm = fopen("/proc/self/statm", "r");
        if (statm == nullptr)
            return 0;
        const bool read = fscanf(statm, "%ld %ld", &pages, &resident) == 2;
        fclose(statm);
        return read ? double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
    }

    // The loop's sums are ticks of the steady clock.
    double Milliseconds(uint64_t ticks)
    {
        using Period = std::chrono::steady_clock::period;
        // With a nanosecond period (1 / 1000000000), 2500000 ticks become 2.5 ms.
        return double(ticks) * 1000.0 * double(Period::num) / double(Period::den);
    }

    double Script(const FrameStats& stats)
    {
        return Milliseconds(stats.fixedBehaviourTime + stats.behaviourUpdateTime + stats.delayedCallTime);
    }

    double Animation(const FrameStats& stats) { return Milliseconds(stats.animationTime + stats.skinningTime); }
}

FrameProfile::FrameProfile() { Restart(); }

void FrameProfile::Restart()
{
    m_Sum = {};
    m_Slowest = {};
    m_SlowestWall = 0;
    m_Frames = 0;
    m_StartWall = m_LastFrameWall = WallSeconds();
    m_StartCpu = CpuSeconds();
}

void FrameProfile::AddFrame(const FrameStats& stats)
{
    m_Sum.fixedBehaviourTime += stats.fixedBehaviourTime;
    m_Sum.physicsTime += stats.physicsTime;
    m_Sum.behaviourUpdateTime += stats.behaviourUpdateTime;
    m_Sum.delayedCallTime += stats.delayedCallTime;
    m_Sum.skinningTime += stats.skinningTime;
    m_Sum.animationTime += stats.animationTime;
    m_Sum.renderTime += stats.renderTime;
    m_Sum.fixedStepCount += stats.fixedStepCount;
    ++m_Frames;
    const double now = WallSeconds();
    // Measured from the previous frame's end, or from the restart for the first frame, so it
    // includes time spent outside the timed parts; the printed split can add up to less than the
    // slowest frame. On a tie the earlier frame stays.
    if (now - m_LastFrameWall > m_SlowestWall)
    {
        m_SlowestWall = now - m_LastFrameWall;
        m_Slowest = stats;
    }
    m_LastFrameWall = now;
}

void FrameProfile::Report()
{
    if (m_Frames == 0)
    {
        // Moves the start marks forward, so time without frames doesn't inflate the next averages.
        Restart();
        return;
    }
    // A double keeps the fractions: 90 fixed steps over 60 frames print as 1.5.
    const double frames = m_Frames;
    const double wall = (WallSeconds() - m_StartWall) * 1000.0 / frames;
    const double cpu = (CpuSeconds() - m_StartCpu) * 1000.0 / frames;
    PrintConsole("Frame profile over %d frames: %.2f ms a frame (CPU %.2f ms), script %.2f, physics %.2f, "
                 "animation %.2f, rendering %.2f ms; %.1f fixed steps a frame; resident %.1f MiB; "
                 "slowest frame %.2f ms: script %.2f, physics %.2f, animation %.2f, rendering %.2f ms\n",
                 m_Frames, wall, cpu, Script(m_Sum) / frames, Milliseconds(m_Sum.physicsTime) / frames,
                 Animation(m_Sum) / frames, Milliseconds(m_Sum.renderTime) / frames, m_Sum.fixedStepCount / frames,
                 ResidentMiB(), m_SlowestWall * 1000.0, Script(m_Slowest), Milliseconds(m_Slowest.physicsTime),
                 Animation(m_Slowest), Milliseconds(m_Slowest.renderTime));
    Restart();
}
