#include "Classes/FrameProfile.h"
#include "Runtime/Utilities/Console.h"
#include <chrono>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace
{
    double WallSeconds()
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }

    double CpuSeconds()
    {
        timespec now {};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
    }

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
        return double(ticks) * 1000.0 * double(Period::num) / double(Period::den);
    }
}

FrameProfile::FrameProfile() { Restart(); }

void FrameProfile::Restart()
{
    m_Sum = {};
    m_Frames = 0;
    m_StartWall = WallSeconds();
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
}

void FrameProfile::Report()
{
    if (m_Frames == 0)
    {
        Restart();
        return;
    }
    const double frames = m_Frames;
    const double wall = (WallSeconds() - m_StartWall) * 1000.0 / frames;
    const double cpu = (CpuSeconds() - m_StartCpu) * 1000.0 / frames;
    const double script = Milliseconds(m_Sum.fixedBehaviourTime + m_Sum.behaviourUpdateTime + m_Sum.delayedCallTime);
    PrintConsole("Frame profile over %d frames: %.2f ms a frame (CPU %.2f ms), script %.2f, physics %.2f, "
                 "animation %.2f, rendering %.2f ms; %.1f fixed steps a frame; resident %.1f MiB\n",
                 m_Frames, wall, cpu, script / frames, Milliseconds(m_Sum.physicsTime) / frames,
                 Milliseconds(m_Sum.animationTime + m_Sum.skinningTime) / frames,
                 Milliseconds(m_Sum.renderTime) / frames, m_Sum.fixedStepCount / frames, ResidentMiB());
    Restart();
}
