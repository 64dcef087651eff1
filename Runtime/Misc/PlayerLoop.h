#pragma once
#include <cstdint>

// Where one frame's time went, in ticks of the steady clock; zeroed at the start of every frame
// after the first.
struct FrameStats
{
    uint64_t fixedBehaviourTime;
    uint64_t physicsTime;
    uint64_t behaviourUpdateTime;
    uint64_t delayedCallTime;
    uint64_t skinningTime;
    uint64_t animationTime;
    uint64_t renderTime;
    int32_t fixedStepCount;
};

// A long stall leaves many fixed steps due; a frame runs at most this many and leaves the rest
// to the frames after it, so one stall cannot hold the player in physics for seconds.
const int kMaximumFixedStepsPerFrame = 50;

// Runs one whole frame on the main thread; refuses to run inside itself. Always true.
bool PlayerLoop();
const FrameStats* GetFrameStats();

// -1 when no script set one.
void SetTargetFrameRate(int rate);
int GetTargetFrameRate();
// The rate the loop waits for: the vertical-sync rate when the quality level asks for one, else
// the target; within 1 to 1000, where 0 or less also means 1000.
int GetEffectiveFrameRate();
bool IsOutsideDrawingFrame();
void RunEndOfFrameCalls();
