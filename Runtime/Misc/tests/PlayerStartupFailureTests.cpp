#include "Runtime/Misc/Player.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Platform/Host/DeviceFolders.h"
#include <gtest/gtest.h>

namespace
{
    // What start-up prints, and its result.
    std::string StartWithoutGraphics(const std::string& application, bool& started)
    {
        host::SetBundlePath(application);
        testing::internal::CaptureStdout();
        started = PlayerInitEngineNoGraphics(application + "/Data", application);
        return testing::internal::GetCapturedStdout();
    }
}

// Both run in this one process: the first fails before the engine starts, the second after.
TEST(PlayerStartup, FailsWithTheReasonWhenMainDataOrAPreloadedManagerIsMissing)
{
    bool started = true;
    EXPECT_EQ(StartWithoutGraphics(ZIRUZ_PLAYER_APP "/nowhere", started),
              "No mainData file was found, quitting player!\n");
    EXPECT_FALSE(started);
    EXPECT_EQ(GetManagerPtrFromContext(ManagerContext::kPlayerSettings), nullptr) << "nothing was started";

    EXPECT_EQ(StartWithoutGraphics(ZIRUZ_BROKEN_APP, started),
              "PlayerInitEngineNoGraphics settings: Could not preload global game manager #13\n");
    EXPECT_FALSE(started);
}
