#pragma once
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include <cstdint>

// One clock of the time manager.
struct TimeState
{
    double m_CurrentTime = 0.0;
    double m_PreviousTime = 0.0;
    float m_Delta = 0.0F;
    float m_SmoothedDelta = 0.0F;
    float m_InverseDelta = 0.0F;
};

// Owns game time. Once per frame the player loop waits for the target frame rate, advances the
// frame time (Update) and then runs fixed steps while StepFixedTime says one is due. Readers see
// the active state: fixed time inside a fixed step, frame time otherwise. Main thread only.
class TimeManager : public GlobalGameManager
{
    REGISTER_DERIVED_CLASS(TimeManager, GlobalGameManager, kTimeManagerClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    // Seconds from an arbitrary origin, never going back.
    typedef double Clock();

    TimeManager(MemoryLabel memoryLabel, ObjectCreationMode mode);

    void Update(int unused = 0);
    bool StepFixedTime();
    void WaitForTargetFrameRate(int targetFrameRate);
    void ResetTime();
    void MarkLevelLoaded();
    void MarkPauseChange();
    void AdvanceTo(double time);

    void SetTimeScale(float scale);
    void SetFixedDeltaTime(float delta);
    void SetMaximumDeltaTime(float delta);
    void SetCaptureFramerate(int rate) { m_CaptureFramerate = rate; }

    const TimeState& GetActiveState() const { return m_ActiveState; }
    double GetCurTime() const { return m_ActiveState.m_CurrentTime; }
    float GetDeltaTime() const { return m_ActiveState.m_Delta; }
    float GetSmoothDeltaTime() const { return m_ActiveState.m_SmoothedDelta; }
    float GetInvDeltaTime() const { return m_ActiveState.m_InverseDelta; }
    double GetFixedTime() const { return m_FixedState.m_CurrentTime; }
    float GetFixedDeltaTime() const { return m_FixedState.m_Delta; }
    float GetMaximumDeltaTime() const { return m_MaximumDeltaTime; }
    float GetTimeScale() const { return m_TimeScale; }
    double GetTimeSinceLevelLoad() const { return m_ActiveState.m_CurrentTime + m_LevelLoadOffset; }
    double GetRealtimeSinceStartup() const;
    int GetFrameCount() const { return m_FrameCount; }
    int GetRenderedFrameCount() const { return m_RenderedFrameCount; }
    int GetCaptureFramerate() const { return m_CaptureFramerate; }
    bool IsUsingFixedTimeStep() const { return m_InFixedStep; }

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;

    // The clock of every time manager; null restores the monotonic clock of the system.
    static void SetClock(Clock* clock);
    static double ReadClock();

protected:
    ~TimeManager() override {}

private:
    void SetFrameTime(double time, float delta);

    TimeState m_FixedState;
    TimeState m_FrameState;
    TimeState m_ActiveState;
    bool m_SkipNextAdvance;
    bool m_NominalNextStep;
    bool m_FirstFixedStep;
    int32_t m_FrameCount;
    int32_t m_RenderedFrameCount;
    int32_t m_CaptureFramerate;
    double m_ZeroTime;
    double m_StartupTime;
    double m_LevelLoadOffset;
    bool m_InFixedStep;
    float m_TimeScale;
    float m_MaximumDeltaTime;
    double m_LastSyncTime;
};

inline TimeManager& GetTimeManager()
{
    return static_cast<TimeManager&>(GetManagerFromContext(ManagerContext::kTimeManager));
}
