#include "Runtime/Misc/Player.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkManager.h"
#include "Platform/Host/DeviceFolders.h"
#include <gtest/gtest.h>
#include <cstdio>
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

// Data written in another order: a manager stored at another's place, or past the table, still fills
// its own slot with what the file holds; a slot emptied later is filled with a default manager when a
// call needs it.
TEST(PlayerStartup, FindsGlobalManagersStoredAtOtherPlaces)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            host::SetBundlePath(ZIRUZ_MISPLACED_APP);
            if (!PlayerInitEngineNoGraphics(ZIRUZ_MISPLACED_APP "/Data", ZIRUZ_MISPLACED_APP) ||
                !PlayerInitEngineGraphics())
                _exit(2);
            const auto* network = dynamic_object_cast<NetworkManager>(GetNetworkManagerPtr());
            const auto* physics = dynamic_object_cast<PhysicsManager>(GetPhysicsManagerPtr());
            const auto* master = dynamic_object_cast<MasterServerInterface>(
                GetManagerPtrFromContext(ManagerContext::kMasterServerInterface));
            fprintf(stderr, "network %g physics %g time %g delayed %d master %d\n",
                    network ? network->GetSendRate() : -1.0, physics ? physics->GetGravity().y : 0.0,
                    GetTimeManager().GetFixedDeltaTime(),
                    dynamic_object_cast<DelayedCallManager>(
                        GetManagerPtrFromContext(ManagerContext::kDelayedCallManager)) != nullptr,
                    master != nullptr);
            SetManagerInContext(ManagerContext::kNetworkManager, nullptr);
            fprintf(stderr, "made %g\n", GetNetworkManager().GetSendRate());
            _exit(GetNetworkManagerPtr() == &GetNetworkManager() ? 0 : 3);
        },
        testing::ExitedWithCode(0), "network 7 physics -3 time 0.05 delayed 1 master 1\nmade 15\n");
}
