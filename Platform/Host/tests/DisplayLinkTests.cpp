/*
 * Runs the display link on a fake clock, so no real time passes and ticks can be compared with
 * exact sums. FakeSleep records the sleep and moves s_Now forward by it, so the link finds its
 * tick reached afterwards. Both tests share these variables and set the ones they read before
 * building a link.
 */
#include "Platform/Host/DisplayLink.h"
#include <gtest/gtest.h>
#include <vector>

namespace
{
    double s_Now = 0.0;
    std::vector<double> s_Sleeps;
    double FakeClock() { return s_Now; }
    void FakeSleep(double seconds)
    {
        s_Sleeps.push_back(seconds);
        s_Now += seconds;
    }
}

TEST(DisplayLink, TicksAtSixtyHertzDividedByTheFrameInterval)
{
    struct Case
    {
        int interval;
        int effective;
    };
    // Intervals below 1 count as 1, so 0 and -4 tick at the full rate; 3 puts ticks 3/60 = 0.05 s
    // apart.
    for (Case c : { Case { 1, 1 }, Case { 2, 2 }, Case { 3, 3 }, Case { 0, 1 }, Case { -4, 1 } })
    {
        s_Now = 100.0;
        host::DisplayLink link(&FakeClock, &FakeSleep);
        link.SetFrameInterval(c.interval);
        EXPECT_EQ(link.GetFrameInterval(), c.effective);
        double previous = link.WaitForNextTick();
        EXPECT_EQ(previous, 100.0) << "the first tick is at once";
        for (int frame = 0; frame < 4; ++frame)
        {
            s_Now += 0.001; // the frame's own work
            const double tick = link.WaitForNextTick();
            EXPECT_NEAR(tick - previous, c.effective / 60.0, 1e-9) << "interval " << c.interval;
            EXPECT_NEAR(s_Now, tick, 1e-9) << "it slept until the tick";
            previous = tick;
        }
    }
}

TEST(DisplayLink, AStalledFrameDoesNotMakeTheNextOnesHurry)
{
    s_Now = 5.0;
    s_Sleeps.clear();
    host::DisplayLink link(&FakeClock, &FakeSleep);
    link.WaitForNextTick();
    // Half a second is thirty periods; a link that kept its old schedule would run those ticks
    // without sleeping.
    s_Now += 0.5; // far past the next tick
    EXPECT_EQ(link.WaitForNextTick(), s_Now) << "the late tick is taken at once";
    EXPECT_TRUE(s_Sleeps.empty());
    const double late = s_Now;
    EXPECT_NEAR(link.WaitForNextTick(), late + 1 / 60.0, 1e-9) << "and the ticks go on from it";
    ASSERT_EQ(s_Sleeps.size(), 1u);
}
