#include "Runtime/Misc/Player.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Platform/Host/DeviceFolders.h"
#include <gtest/gtest.h>
#include <unistd.h>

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

// Scripts cannot run without the engine's assembly: start-up stops with the reason once the global
// managers are loaded. A child process starts the player, as the shell would, and exits with the
// result of the graphics start.
TEST(PlayerStartup, FailsWithTheReasonWhenTheDataNamesAnEngineAssemblyThatIsMissing)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // The parent reads console lines on standard error.
            dup2(2, 1);
            host::SetBundlePath(ZIRUZ_SCRIPTLESS_APP);
            if (!PlayerInitEngineNoGraphics(ZIRUZ_SCRIPTLESS_APP "/Data", ZIRUZ_SCRIPTLESS_APP))
                _exit(2);
            _exit(PlayerInitEngineGraphics() ? 0 : 1);
        },
        testing::ExitedWithCode(1),
        "PlayerInitEngineGraphics: The engine assembly \"Managed/VarurIzorov.dll\" could not be loaded, so no "
        "script can run.");
}
