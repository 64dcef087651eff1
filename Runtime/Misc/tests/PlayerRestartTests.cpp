#include "Runtime/Misc/Player.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/tests/CountingVideoTexture.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/EngineServices.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Platform/Host/DeviceFolders.h"
#include <gtest/gtest.h>

namespace
{
    double s_Now = 1000.0;
    double SimulatedClock() { return s_Now; }

    // Counts the cursor resets that also show the cursor.
    class CursorServices : public EngineServices
    {
    public:
        int shownResets = 0;
        void ResetCursor(bool show) override { shownResets += show ? 1 : 0; }
    };

    void StartPlayer()
    {
        testing::internal::CaptureStdout();
        ASSERT_TRUE(PlayerInitEngineNoGraphics(ZIRUZ_PLAYER_APP "/Data", ZIRUZ_PLAYER_APP));
        ASSERT_TRUE(PlayerInitEngineGraphics());
        PlayerLoadFirstLevel();
        testing::internal::GetCapturedStdout();
    }
}

// A process may start the player again after shutting it down (the managed test host does): each
// start-up finds it running and not quitting, with the built-in textures made anew, whatever the last
// shutdown left behind.
TEST(PlayerRestart, EveryStartUpAfterAShutdownIsRunningAndNotQuitting)
{
    TimeManager::SetClock(&SimulatedClock);
    host::SetBundlePath(ZIRUZ_PLAYER_APP);
    for (int round = 0; round < 3; ++round)
    {
        StartPlayer();
        if (HasFatalFailure())
            return;
        EXPECT_EQ(GetPlayerRunState(), kPlayerRunning) << round;
        EXPECT_FALSE(GetEngineServices().GetQuitting()) << round;
        EXPECT_EQ(GetLoadedLevel(), 0) << round;
        EXPECT_NE(GetWhiteTexture(), nullptr) << round;
        EXPECT_NE(GetAttenuationTexture(), nullptr) << round;
        ASSERT_TRUE(PlayerShutdown(true, true)) << round;
    }
    TimeManager::SetClock(nullptr);
}

// A quit that goes ahead stops every video texture and shows the cursor with the pointer outside
// the screen.
TEST(PlayerRestart, AQuitStopsTheVideoTexturesAndResetsTheCursor)
{
    TimeManager::SetClock(&SimulatedClock);
    host::SetBundlePath(ZIRUZ_PLAYER_APP);
    CursorServices services;
    SetEngineServices(&services);
    StartPlayer();
    if (HasFatalFailure())
        return;
    {
        VideoTextureHolder video;
        video->Play();
        EXPECT_TRUE(RequestPlayerQuit(false));
        EXPECT_FALSE(video->IsPlaying());
        EXPECT_EQ(services.shownResets, 1);
    }
    ASSERT_TRUE(PlayerShutdown(true, true));
    SetEngineServices(nullptr);
    TimeManager::SetClock(nullptr);
}
