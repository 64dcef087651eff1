/*
 * Keeps game time for frames and for fixed steps, and paces the frame rate. Update moves the frame
 * time once per frame; StepFixedTime is then called until it returns false, so that fixed time
 * catches up with it. m_ActiveState is a copy of whichever state is current. m_ZeroTime ties the
 * two clocks together: the clock reading minus m_ZeroTime is game time, and changes that depart
 * from real time have to move it.
 */
#include "Runtime/Input/TimeManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/LogAssert.h"
#include <algorithm>
#include <cmath>
#include <time.h>

namespace
{
    const char* const kTimeManagerFile = "Runtime/Input/TimeManager";
    const float kDefaultFixedDelta = 0.02F;
    const float kDefaultMaximumDelta = 0.33333334F;
    const float kNominalStep = 0.02F;
    const float kMinimumStep = 0.00001F;
    const float kMinimumFixedDelta = 0.0001F;
    const float kMaximumFixedDelta = 10.0F;
    const float kMaximumTimeScale = 100.0F;
    const int kPollsPerClockCheck = 1000;

    // Seconds from a clock that changes of the wall time don't move. A double keeps small frame
    // deltas exact even after long uptimes.
    double MonotonicClock()
    {
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
    }

    // Shared by every TimeManager, as SetClock is static.
    TimeManager::Clock* s_Clock = &MonotonicClock;

    // Zero, tiny and negative deltas, as in a paused or reversed game, give 1 instead of a
    // division by zero or a negative rate.
    float InverseOf(float x) { return x > 0.00001F ? 1.0F / x : 1.0F; }

    void Smooth(TimeState& state)
    {
        state.m_InverseDelta = InverseOf(state.m_Delta);
        // A smoothed delta of 0 means no history, so the first frame seeds it. Later 0.02 followed
        // by a frame of 0.03 gives 0.006 + 0.016 = 0.022.
        state.m_SmoothedDelta =
            state.m_SmoothedDelta == 0.0F ? state.m_Delta : 0.2F * state.m_Delta + 0.8F * state.m_SmoothedDelta;
    }

    // NaN stays out: it would make every fixed step due forever.
    float ClampFixedDelta(float delta, float fallback)
    {
        if (std::isnan(delta))
            return fallback;
        return std::clamp(delta, kMinimumFixedDelta, kMaximumFixedDelta);
    }
}

IMPLEMENT_CLASS(TimeManager)
IMPLEMENT_OBJECT_SERIALIZE(TimeManager)

template<class TransferFunction>
void TimeManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_FixedState.m_Delta, "Fixed Timestep", kMetaSimpleEditor);
    transfer.Transfer(m_MaximumDeltaTime, "Maximum Allowed Timestep", kMetaSimpleEditor);
    transfer.Transfer(m_TimeScale, "m_TimeScale", kMetaSimpleEditor);
}

// Null brings back the monotonic clock. m_ZeroTime and m_StartupTime hold readings of the former
// clock until ResetTime takes new ones.
void TimeManager::SetClock(Clock* clock) { s_Clock = clock != nullptr ? clock : &MonotonicClock; }

double TimeManager::ReadClock() { return s_Clock(); }

TimeManager::TimeManager(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : GlobalGameManager(memoryLabel, mode), m_SkipNextAdvance(true), m_NominalNextStep(true), m_FirstFixedStep(true),
      m_FrameCount(0), m_RenderedFrameCount(0), m_CaptureFramerate(0), m_ZeroTime(0.0), m_StartupTime(0.0),
      m_LevelLoadOffset(0.0), m_InFixedStep(false), m_TimeScale(1.0F), m_MaximumDeltaTime(kDefaultMaximumDelta),
      m_LastSyncTime(0.0)
{
    // Must come before ResetTime, which divides by it.
    m_FixedState.m_Delta = kDefaultFixedDelta;
    ResetTime();
}

// Restarts time but keeps the settings: fixed delta, time scale and maximum delta are not touched.
void TimeManager::ResetTime()
{
    m_FrameState.m_CurrentTime = m_FrameState.m_PreviousTime = 0.0;
    m_FixedState.m_CurrentTime = m_FixedState.m_PreviousTime = 0.0;
    m_FrameCount = 0;
    m_RenderedFrameCount = 0;
    m_FrameState.m_Delta = kNominalStep;
    m_FrameState.m_InverseDelta = 1.0F / kNominalStep;
    m_FrameState.m_SmoothedDelta = 0.0F;
    m_FixedState.m_InverseDelta = 1.0F / m_FixedState.m_Delta;
    m_ActiveState = m_FrameState;
    m_SkipNextAdvance = true;
    m_NominalNextStep = true;
    m_FirstFixedStep = true;
    m_LevelLoadOffset = 0.0;
    m_CaptureFramerate = 0;
    m_ZeroTime = m_StartupTime = ReadClock();
}

void TimeManager::SetFrameTime(double time, float delta)
{
    m_FrameState.m_PreviousTime = m_FrameState.m_CurrentTime;
    m_FrameState.m_CurrentTime = time;
    m_FrameState.m_Delta = delta;
    Smooth(m_FrameState);
    m_ActiveState = m_FrameState;
}

void TimeManager::AdvanceTo(double time)
{
    // The delta is worked out against the old current time, before SetFrameTime replaces it.
    SetFrameTime(time, time == 0.0 ? kNominalStep : float(time - m_FrameState.m_CurrentTime));
    // Rebasing makes the next clock reading continue from the new game time. Without it, real time
    // that was capped or scaled away would come back in the next frame's delta.
    m_ZeroTime = ReadClock() - m_FrameState.m_CurrentTime;
}

void TimeManager::Update(int)
{
    ++m_FrameCount;
    ++m_RenderedFrameCount;
    const double current = m_FrameState.m_CurrentTime;
    if (m_CaptureFramerate > 0)
    {
        // Real time plays no part here: a rate of 25 at scale 1 moves each frame by 0.04, however
        // long it took to render.
        AdvanceTo(current + m_TimeScale * (1.0 / m_CaptureFramerate));
        return;
    }
    // The first frame after a reset stays at time 0, with the nominal delta that ResetTime set.
    if (m_SkipNextAdvance)
    {
        m_SkipNextAdvance = false;
        return;
    }
    if (m_NominalNextStep)
    {
        // One step of fixed size stands in for a real interval that may include loading or a
        // pause; AdvanceTo then rebases the clock.
        m_NominalNextStep = false;
        AdvanceTo(current + m_TimeScale * kNominalStep);
        return;
    }
    // A stall of 2 seconds with the default maximum moves time by 0.333 and drops the rest; a
    // clock that stood still or went back still gives a small forward step. At scale 1 time
    // follows the clock directly and m_ZeroTime stays put, so rebasing adds no drift.
    const double real = ReadClock() - m_ZeroTime;
    const double delta = real - current;
    if (delta > m_MaximumDeltaTime)
        AdvanceTo(current + m_TimeScale * m_MaximumDeltaTime);
    else if (delta < kMinimumStep)
        AdvanceTo(current + kMinimumStep);
    else if (std::fabs(m_TimeScale - 1.0F) < 0.000001F)
        SetFrameTime(real, float(delta));
    else
        AdvanceTo(current + m_TimeScale * delta);
}

bool TimeManager::StepFixedTime()
{
    // The first step runs at time 0 without advancing. With a delta of 0.02 and the frame at 0.05,
    // steps run at 0, 0.02 and 0.04; 0.06 lies past the frame, so the call returns false and makes
    // the frame state active again.
    if (m_FixedState.m_CurrentTime + m_FixedState.m_Delta > m_FrameState.m_CurrentTime && !m_FirstFixedStep)
    {
        m_ActiveState = m_FrameState;
        m_InFixedStep = false;
        return false;
    }
    m_FixedState.m_PreviousTime = m_FixedState.m_CurrentTime;
    if (!m_FirstFixedStep)
        m_FixedState.m_CurrentTime += m_FixedState.m_Delta;
    m_ActiveState = m_FixedState;
    m_FirstFixedStep = false;
    m_InFixedStep = true;
    return true;
}

void TimeManager::WaitForTargetFrameRate(int targetFrameRate)
{
    const double now = ReadClock();
    // A target of 0 or less means no limit; the time is still recorded, so a limit set later
    // starts from a recent frame.
    if (targetFrameRate <= 0 || std::fabs(float(now) - float(m_LastSyncTime)) < 0.000001F)
    {
        m_LastSyncTime = ReadClock();
        return;
    }
    const double frame = 1.0 / targetFrameRate - 0.0001;
    const double elapsed = now - m_LastSyncTime;
    // A late frame restarts the count from now, so later frames are not shortened to make up for
    // it.
    if (elapsed >= frame)
    {
        m_LastSyncTime = ReadClock();
        return;
    }
    // Sleep covers the bulk of the wait and the loop below polls away what is left, as a sleep
    // need not end on time.
    Thread::Sleep(frame - elapsed);
    double lastCheck = ReadClock();
    for (int polls = 1; ReadClock() - m_LastSyncTime < frame; ++polls)
    {
        if (polls % kPollsPerClockCheck != 0)
            continue;
        // A clock that stands still would keep this loop spinning forever.
        const double clock = ReadClock();
        if (clock == lastCheck)
        {
            m_LastSyncTime = clock;
            return;
        }
        lastCheck = clock;
    }
    // Adds the planned length instead of reading the clock, so a slight overshoot shortens the
    // next wait and the average rate holds.
    m_LastSyncTime += frame;
}

// Adding the offset to the frame time gives the time since this call: marked at 12, it is -12, and
// at 15 the sum is 3.
void TimeManager::MarkLevelLoaded() { m_LevelLoadOffset = -m_FrameState.m_CurrentTime; }

// Keeps the real time that passed during the pause out of the next clock-driven step.
void TimeManager::MarkPauseChange() { m_NominalNextStep = true; }

void TimeManager::SetTimeScale(float scale)
{
    // Zero pauses the game and a negative scale runs game time backwards (the fixed steps then
    // wait for it); NaN fails the comparison and is refused with the scales too large.
    if (scale < kMaximumTimeScale)
        m_TimeScale = scale;
    else
        ErrorStringAt("Time.timeScale is out of range. Needs to be between 0.01 and 100.", kTimeManagerFile, __LINE__);
}

void TimeManager::SetFixedDeltaTime(float delta)
{
    delta = ClampFixedDelta(delta, m_FixedState.m_Delta);
    m_FixedState.m_Delta = delta;
    m_FixedState.m_SmoothedDelta = delta;
    m_FixedState.m_InverseDelta = 1.0F / delta;
    // The frame cap may not be smaller than one fixed step.
    m_MaximumDeltaTime = std::max(m_MaximumDeltaTime, delta);
}

void TimeManager::SetMaximumDeltaTime(float delta)
{
    // Written so that NaN, zero and negatives all take the fixed delta.
    m_MaximumDeltaTime = delta > m_FixedState.m_Delta ? delta : m_FixedState.m_Delta;
}

// Reads the clock directly, so time scale, pauses and the frame cap don't affect it.
double TimeManager::GetRealtimeSinceStartup() const { return ReadClock() - m_StartupTime; }

void TimeManager::CheckConsistency()
{
    GlobalGameManager::CheckConsistency();
    // The fixed delta is repaired first, because SetMaximumDeltaTime uses it as its lower bound.
    m_FixedState.m_Delta = ClampFixedDelta(m_FixedState.m_Delta, kDefaultFixedDelta);
    SetMaximumDeltaTime(m_MaximumDeltaTime);
}

void TimeManager::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    GlobalGameManager::AwakeAfterLoad(mode);
    // Only the delta itself is loaded, so the values derived from it are rebuilt here.
    m_FixedState.m_SmoothedDelta = m_FixedState.m_Delta;
    m_FixedState.m_InverseDelta = 1.0F / m_FixedState.m_Delta;
}
