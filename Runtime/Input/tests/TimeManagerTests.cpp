/*
 * Runs a time manager on a simulated clock and checks how real time becomes frame time and fixed
 * steps. Each test starts with a fresh manager at 100 s; Frame moves the clock, updates, then
 * drains the fixed steps that are due. The first two frames ignore real time, so most tests pass
 * them first and then compare against exact sums of scaled deltas.
 */
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <gtest/gtest.h>
#include <limits>

namespace
{
    double s_Now = 0.0;
    // Lets the clock move by itself on each read, which a polling loop needs because nothing else
    // runs while it waits.
    double s_StepPerRead = 0.0;
    // Not cleared by SetUp, so a test that counts reads sets it to 0 first.
    int s_Reads = 0;
    double SimulatedClock()
    {
        ++s_Reads;
        s_Now += s_StepPerRead;
        return s_Now;
    }

    // A time manager on a simulated clock that starts at 100 s.
    class TimeManagerTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            s_Now = 100.0;
            s_StepPerRead = 0.0;
            // Installed before the manager is made, so that its startup time is 100 s and not a
            // system reading.
            TimeManager::SetClock(&SimulatedClock);
            time = ProduceTyped<TimeManager>();
        }
        void TearDown() override
        {
            Object::DestroyAndUnregister(time);
            TimeManager::SetClock(nullptr);
        }

        // Runs a frame that took the given real time; returns the number of fixed steps it ran.
        int Frame(double realSeconds)
        {
            s_Now += realSeconds;
            time->Update();
            int steps = 0;
            // The call that returns false also makes frame time the active state again, so the
            // getters show frame time after Frame returns.
            while (time->StepFixedTime())
                ++steps;
            return steps;
        }

        // The two frames after a reset: time 0, then the nominal 0.02 × scale.
        void PastTheFirstFrames()
        {
            Frame(0.0);
            Frame(0.0);
        }

        TimeManager* time = nullptr;
    };
}

TEST_F(TimeManagerTest, FirstFramesShowZeroThenANominalStep)
{
    // The 0.5 s of real time is ignored, and one fixed step is due at time 0.
    EXPECT_EQ(1, Frame(0.5));
    EXPECT_EQ(0.0, time->GetCurTime());
    EXPECT_FLOAT_EQ(0.02F, time->GetDeltaTime());
    EXPECT_FLOAT_EQ(50.0F, time->GetInvDeltaTime());
    time->SetTimeScale(0.5F);
    Frame(0.5);
    // The second frame is nominal as well: 0.02 * 0.5 = 0.01, whatever the clock did.
    EXPECT_NEAR(0.01, time->GetCurTime(), 1e-9);
    EXPECT_EQ(2, time->GetFrameCount());
    EXPECT_EQ(2, time->GetRenderedFrameCount());
    // Real time since startup takes no scale and skips no frame: 0.5 + 0.5.
    EXPECT_DOUBLE_EQ(1.0, time->GetRealtimeSinceStartup());
}

TEST_F(TimeManagerTest, FrameTimeFollowsRealTimeUnderEachScale)
{
    PastTheFirstFrames();
    Frame(0.016);
    // 0.02 from the nominal frame plus 0.016 of real time.
    EXPECT_NEAR(0.036, time->GetCurTime(), 1e-9);
    EXPECT_NEAR(0.016F, time->GetDeltaTime(), 1e-6F);
    // The smoothed delta takes a fifth of the new delta and keeps four fifths of the old: 0.0032 +
    // 0.016 = 0.0192.
    EXPECT_NEAR(0.2F * 0.016F + 0.8F * 0.02F, time->GetSmoothDeltaTime(), 1e-6F);

    time->SetTimeScale(0.5F);
    Frame(0.016);
    EXPECT_NEAR(0.044, time->GetCurTime(), 1e-6);
    EXPECT_NEAR(0.008F, time->GetDeltaTime(), 1e-6F);

    // A paused game: no movement, and an inverse delta of 1 rather than infinity.
    time->SetTimeScale(0.0F);
    Frame(0.016);
    EXPECT_EQ(0.0F, time->GetDeltaTime());
    EXPECT_EQ(1.0F, time->GetInvDeltaTime());
    const double paused = time->GetCurTime();
    // A frame of one microsecond is expected to move game time by 0.00001 s even at scale 0.
    Frame(0.000001);
    EXPECT_NEAR(paused + 0.00001, time->GetCurTime(), 1e-9);

    // A negative scale runs game time backwards; the fixed steps wait for it to come back.
    time->SetTimeScale(-1.0F);
    const double before = time->GetCurTime();
    // Frame time falls from about 0.044 to 0.028 while fixed time has already reached 0.04, so no
    // step is due.
    EXPECT_EQ(0, Frame(0.016));
    EXPECT_NEAR(before - 0.016, time->GetCurTime(), 1e-6);
    EXPECT_NEAR(-0.016F, time->GetDeltaTime(), 1e-6F);
}

TEST_F(TimeManagerTest, AHitchIsBoundedByTheMaximumDelta)
{
    PastTheFirstFrames();
    for (float scale : { 1.0F, 2.0F })
    {
        time->SetTimeScale(scale);
        const double before = time->GetCurTime();
        const int steps = Frame(2.0);
        // The bound applies to real time before the scale: 2 s become 0.333 s, which is 0.667 s of
        // game time at scale 2.
        EXPECT_NEAR(before + scale * 0.33333334, time->GetCurTime(), 1e-6);
        // 0.333 / 0.02 is 16.7 and 0.667 / 0.02 is 33.3. The remainder left by earlier frames
        // decides whether one more step fits.
        const int lowest = scale == 1.0F ? 16 : 33;
        EXPECT_TRUE(steps == lowest || steps == lowest + 1) << steps;
        EXPECT_LT(time->GetCurTime() - time->GetFixedTime(), 0.02 + 1e-9);
    }
}

TEST_F(TimeManagerTest, FixedStepsReportFixedTimeWhileTheyRun)
{
    time->Update();
    ASSERT_TRUE(time->StepFixedTime());
    EXPECT_EQ(0.0, time->GetFixedTime());
    EXPECT_TRUE(time->IsUsingFixedTimeStep());
    EXPECT_FALSE(time->StepFixedTime());
    // The nominal frame reaches 0.02, but its fixed step is left undrained and is the first one
    // taken below.
    time->Update();
    s_Now += 0.05;
    time->Update();
    EXPECT_NEAR(0.07, time->GetCurTime(), 1e-6);
    ASSERT_TRUE(time->StepFixedTime());
    // Inside a step the current time is the fixed 0.02, although the frame is already at 0.07.
    EXPECT_NEAR(0.02, time->GetCurTime(), 1e-6);
    EXPECT_FLOAT_EQ(0.02F, time->GetDeltaTime());
    EXPECT_TRUE(time->StepFixedTime());
    EXPECT_TRUE(time->StepFixedTime());
    EXPECT_NEAR(0.06, time->GetFixedTime(), 1e-6);
    // The next step would be at 0.08, past the frame's 0.07, so the loop ends and frame time is
    // active again.
    EXPECT_FALSE(time->StepFixedTime());
    EXPECT_FALSE(time->IsUsingFixedTimeStep());
    EXPECT_NEAR(0.07, time->GetCurTime(), 1e-6);
}

TEST_F(TimeManagerTest, CaptureFramerateIgnoresRealTime)
{
    PastTheFirstFrames();
    time->SetCaptureFramerate(25);
    time->SetTimeScale(0.5F);
    const double before = time->GetCurTime();
    Frame(3.0);
    Frame(0.0);
    // Each frame counts as 1/25 s, halved by the scale to 0.02, so two frames give 0.04 whether 3
    // s or nothing passed.
    EXPECT_NEAR(before + 0.04, time->GetCurTime(), 1e-9);
}

TEST_F(TimeManagerTest, PauseChangesAndLevelLoadsRestartTheirClocks)
{
    PastTheFirstFrames();
    Frame(0.1);
    time->MarkPauseChange();
    time->SetTimeScale(2.0F);
    const double before = time->GetCurTime();
    Frame(5.0);
    // The frame after a pause change is nominal, 0.02 * 2, so the 5 s spent paused do not show up,
    // not even as a bounded hitch.
    EXPECT_NEAR(before + 0.04, time->GetCurTime(), 1e-9);

    time->MarkLevelLoaded();
    EXPECT_EQ(0.0, time->GetTimeSinceLevelLoad());
    Frame(0.01);
    // Time since the load is scaled game time: 0.01 * 2.
    EXPECT_NEAR(0.02, time->GetTimeSinceLevelLoad(), 1e-6);
}

TEST_F(TimeManagerTest, SettersClampAndRefuse)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    time->SetFixedDeltaTime(0.0F);
    EXPECT_FLOAT_EQ(0.0001F, time->GetFixedDeltaTime());
    time->SetFixedDeltaTime(20.0F);
    EXPECT_FLOAT_EQ(10.0F, time->GetFixedDeltaTime());
    // A fixed step longer than the maximum delta raises the maximum with it, since a frame must be
    // able to hold at least one step.
    EXPECT_FLOAT_EQ(10.0F, time->GetMaximumDeltaTime());
    time->SetFixedDeltaTime(nan);
    EXPECT_FLOAT_EQ(10.0F, time->GetFixedDeltaTime());
    time->SetFixedDeltaTime(0.02F);
    for (float maximum : { 0.001F, 0.0F, -1.0F, nan })
    {
        time->SetMaximumDeltaTime(maximum);
        // The fixed step is the lower limit of the maximum; NaN ends at 0.02 too.
        EXPECT_FLOAT_EQ(0.02F, time->GetMaximumDeltaTime()) << maximum;
    }
    time->SetMaximumDeltaTime(0.5F);
    EXPECT_FLOAT_EQ(0.5F, time->GetMaximumDeltaTime());

    LogCapture log;
    for (float stored : { 99.9F, 0.0F, -0.5F, -std::numeric_limits<float>::infinity() })
    {
        time->SetTimeScale(stored);
        EXPECT_FLOAT_EQ(stored, time->GetTimeScale());
    }
    // A known value to fall back on: each refused scale must leave -0.5 in place.
    time->SetTimeScale(-0.5F);
    for (float refused : { 100.0F, std::numeric_limits<float>::infinity(), nan })
        time->SetTimeScale(refused);
    EXPECT_FLOAT_EQ(-0.5F, time->GetTimeScale());
    // One message per refusal. The capture also covers the scales stored above, so it shows that
    // they logged nothing.
    ASSERT_EQ(3u, log.Count());
    EXPECT_EQ("Time.timeScale is out of range. Needs to be between 0.01 and 100.", log.Entries()[0].message);
}

TEST_F(TimeManagerTest, LoadedValuesAreCheckedAndTheInverseDerived)
{
    time->SetFixedDeltaTime(0.05F);
    time->SetMaximumDeltaTime(0.06F);
    time->SetFixedDeltaTime(0.1F);
    time->CheckConsistency();
    time->AwakeAfterLoad(kAwakeDidLoadFromDisk);
    // The step of 0.1 had lifted the maximum from 0.06, and the checks after a load keep it there.
    EXPECT_FLOAT_EQ(0.1F, time->GetMaximumDeltaTime());
    EXPECT_FLOAT_EQ(10.0F, 1.0F / time->GetFixedDeltaTime());
}

TEST_F(TimeManagerTest, FrameRateWaitPollsUntilTheFrameIsOverOrTheClockStops)
{
    // Sets the moment from which the next wait measures its frame.
    time->WaitForTargetFrameRate(30);
    s_Now += 0.001;
    // A clock that stands still: the wait gives up after a thousand polls instead of spinning.
    s_Reads = 0;
    time->WaitForTargetFrameRate(30);
    // The thousand polls plus a few reads around the loop, hence the small margin.
    EXPECT_GE(s_Reads, 1000);
    EXPECT_LT(s_Reads, 1010);

    // A moving clock: polled until a whole frame has passed since the last one.
    const double start = s_Now;
    s_Now += 0.001;
    // 0.1 ms a read: the remaining 32 ms or so take about 320 reads, well under the limit for a
    // stopped clock.
    s_StepPerRead = 0.0001;
    s_Reads = 0;
    time->WaitForTargetFrameRate(30);
    EXPECT_GE(s_Now - start, 1.0 / 30 - 0.0001);
    EXPECT_LT(s_Now - start, 1.0 / 30 + 0.001);
    EXPECT_LT(s_Reads, 1000);

    s_Reads = 0;
    time->WaitForTargetFrameRate(0);
    // Without a target rate there is no polling, only two reads.
    EXPECT_EQ(2, s_Reads);
}
