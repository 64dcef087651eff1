#include "Runtime/Misc/Player.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/EngineServices.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Platform/Host/DeviceFolders.h"
#include <gtest/gtest.h>

namespace
{
    double s_Now = 1000.0;
    double SimulatedClock() { return s_Now; }
}

// A process may start the player again after shutting it down (the managed test host does): each
// start-up finds it running and not quitting, whatever the last shutdown left behind.
TEST(PlayerRestart, EveryStartUpAfterAShutdownIsRunningAndNotQuitting)
{
    TimeManager::SetClock(&SimulatedClock);
    host::SetBundlePath(ZIRUZ_PLAYER_APP);
    for (int round = 0; round < 3; ++round)
    {
        testing::internal::CaptureStdout();
        ASSERT_TRUE(PlayerInitEngineNoGraphics(ZIRUZ_PLAYER_APP "/Data", ZIRUZ_PLAYER_APP)) << round;
        ASSERT_TRUE(PlayerInitEngineGraphics()) << round;
        PlayerLoadFirstLevel();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(GetPlayerRunState(), kPlayerRunning) << round;
        EXPECT_FALSE(GetEngineServices().GetQuitting()) << round;
        EXPECT_EQ(GetLoadedLevel(), 0) << round;
        ASSERT_TRUE(PlayerShutdown(true, true)) << round;
    }
    TimeManager::SetClock(nullptr);
}
