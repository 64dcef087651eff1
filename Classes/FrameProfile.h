#pragma once
#include "Runtime/Misc/PlayerLoop.h"

// The player's frame profile (--profile): the player loop's timings summed over the frames since the
// last report (the shell reports with each frame rate and as a level loads), printed as milliseconds
// a frame for the scripts (fixed and per-frame behaviours, coroutines and delayed calls), physics,
// animation (with skinning) and rendering, beside the wall and the process's CPU time a frame and
// its resident memory, and the same split of the slowest frame (the longest from one frame's end to
// the next's), which an average over hundreds of frames hides.
class FrameProfile
{
public:
    FrameProfile();

    void AddFrame(const FrameStats& stats);
    // Prints "Frame profile over N frames: ..." and starts counting again; without frames it only
    // starts again, so frames the player loop did not run (a movie's) are left out.
    void Report();

private:
    void Restart();

    FrameStats m_Sum = {};
    FrameStats m_Slowest = {};
    double m_SlowestWall = 0;
    int m_Frames = 0;
    double m_StartWall = 0;
    double m_LastFrameWall = 0;
    double m_StartCpu = 0;
};
