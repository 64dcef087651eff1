/*
 * Checks that resolution and fullscreen requests wait for Update and then reach
 * SetResolutionImmediate, and what a screen without a platform answers. RecordingScreen plays the
 * platform: its override logs the call and adopts the values, so a test runs Update and reads from
 * the log what was applied and how often. The last two tests look at the base class's own answers
 * and at the global screen that SetScreenManager swaps.
 */
#include "Runtime/Misc/ScreenManager.h"
#include <gtest/gtest.h>
#include <vector>

namespace
{
    // A screen whose platform applies every resolution and records it.
    class RecordingScreen : public ScreenManager
    {
    public:
        struct Applied
        {
            int width, height;
            bool fullscreen;
            int refreshRate;
        };

        bool SetResolutionImmediate(int width, int height, bool fullscreen, int refreshRate) override
        {
            applied.push_back({ width, height, fullscreen, refreshRate });
            // Adopting the size and mode keeps the manager's own state in step with the log, as a
            // platform that accepts the change would.
            SetScreenSize(width, height);
            m_IsFullscreen = fullscreen;
            return true;
        }

        std::vector<Applied> applied;
    };
}

TEST(ScreenManagerTests, ResolutionRequestsWaitForTheNextUpdateAndTheLastOneWins)
{
    RecordingScreen screen;
    screen.RequestResolution(640, 480, false, 30);
    screen.RequestResolution(800, 600, true, 60);
    EXPECT_TRUE(screen.applied.empty()) << "nothing changes before the frame starts";
    screen.Update();
    ASSERT_EQ(screen.applied.size(), 1u);
    EXPECT_EQ(screen.applied[0].width, 800);
    EXPECT_EQ(screen.applied[0].height, 600);
    EXPECT_TRUE(screen.applied[0].fullscreen);
    EXPECT_EQ(screen.applied[0].refreshRate, 60);
    // Nothing is pending any more; a request left uncleared would add a second entry here.
    screen.Update();
    EXPECT_EQ(screen.applied.size(), 1u) << "a request is applied once";
}

TEST(ScreenManagerTests, ARequestWithAnUnknownSideStaysPending)
{
    // A side of -1 is unknown, and one such side is enough to hold the whole request back.
    const int sides[][2] = { { -1, 480 }, { 640, -1 }, { -1, -1 } };
    for (const auto& side : sides)
    {
        RecordingScreen screen;
        screen.RequestResolution(side[0], side[1], false, 0);
        screen.Update();
        screen.Update();
        EXPECT_TRUE(screen.applied.empty()) << side[0] << " x " << side[1];
        screen.RequestResolution(320, 240, false, 0);
        screen.Update();
        EXPECT_EQ(screen.applied.size(), 1u) << "a later request replaces the pending one";
    }
}

TEST(ScreenManagerTests, FullScreenSwitchesReapplyTheCurrentSize)
{
    RecordingScreen screen;
    screen.SetScreenSize(320, 480);
    screen.SetIsFullscreen(false);
    EXPECT_TRUE(screen.applied.empty()) << "the mode it is in already";
    // Asks for the mode alone, so the 320 x 480 comes from SetScreenSize and the refresh rate goes
    // out as 0.
    screen.RequestSetFullscreen(true);
    screen.Update();
    ASSERT_EQ(screen.applied.size(), 1u);
    EXPECT_EQ(screen.applied[0].width, 320);
    EXPECT_EQ(screen.applied[0].height, 480);
    EXPECT_TRUE(screen.applied[0].fullscreen);
    EXPECT_EQ(screen.applied[0].refreshRate, 0);
    screen.Update();
    EXPECT_EQ(screen.applied.size(), 1u);
}

TEST(ScreenManagerTests, APlainScreenAnswersWithoutAPlatform)
{
    ScreenManager screen;
    screen.SetScreenSize(100, 50);
    // The base refuses, so the size stays 100 x 50 instead of becoming 10 x 10.
    EXPECT_FALSE(screen.SetResolutionImmediate(10, 10, true, 60));
    EXPECT_EQ(screen.GetWidth(), 100);
    const ScreenManager::Resolution current = screen.GetCurrentResolution();
    EXPECT_EQ(current.width, 100);
    EXPECT_EQ(current.height, 50);
    EXPECT_EQ(current.refreshRate, 0);
    EXPECT_TRUE(screen.GetResolutions().empty());
    screen.SetLockCursor(true);
    screen.SetShowCursor(false);
    EXPECT_FALSE(screen.GetLockCursor());
    EXPECT_TRUE(screen.GetShowCursor());
    EXPECT_EQ(screen.GetSleepTimeout(), -1);
    EXPECT_EQ(screen.GetScreenOrientation(), 1);
    // Orientations are held separately: clearing 4 leaves 8 enabled, and 1 and 2 were not set.
    screen.SetAllowedOrientation(4, true);
    screen.SetAllowedOrientation(8, true);
    screen.SetAllowedOrientation(4, false);
    EXPECT_FALSE(screen.IsOrientationEnabled(4));
    EXPECT_TRUE(screen.IsOrientationEnabled(8));
    EXPECT_FALSE(screen.IsOrientationEnabled(1) || screen.IsOrientationEnabled(2));
}

TEST(ScreenManagerTests, TheInstalledScreenIsTheEnginesUntilRemoved)
{
    ScreenManager& plain = GetScreenManager();
    RecordingScreen screen;
    SetScreenManager(&screen);
    EXPECT_EQ(&GetScreenManager(), &screen);
    // Must come before the local screen goes out of scope, or the global pointer would outlive it.
    SetScreenManager(nullptr);
    EXPECT_EQ(&GetScreenManager(), &plain);
}
