#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkManager.h"
#include "Platform/Host/DeviceFolders.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/TestSupport/TemporaryFolder.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>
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

// The managers are found by class, so a main-data object of a class this engine does not know is
// passed over; the reader's line still names its class, and the rest starts the player. When the
// preload step needs that object, start-up stops, and the line comes before the reason.
TEST(PlayerStartup, AMainDataObjectOfAnUnknownClassIsPassedOverWithItsLine)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case
    {
        int32_t identifier;
        int16_t classID;
        int exitCode;
        const char* printed;
    };
    const Case cases[] = {
        { 3, int16_t(TagManager::kClassID), 0, "Could not produce class with ID 30000" },
        { 1, int16_t(PlayerSettings::kClassID), 2,
          "Could not produce class with ID 30000.*Could not preload global game manager #0" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.identifier);
        TemporaryFolder folder;
        const std::string application = folder / "app";
        std::filesystem::copy(ZIRUZ_PLAYER_APP, application, std::filesystem::copy_options::recursive);
        // The object table's entry of the manager at the local identifier names class 30000 instead:
        // identifier, data start, size, type, then the 16-bit class ID.
        const std::string path = application + "/Data/mainData";
        std::vector<char> bytes;
        {
            std::ifstream in(path, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        int patched = 0;
        for (size_t i = 0; i + 18 <= bytes.size(); ++i)
        {
            int32_t identifier = 0;
            int16_t classID = 0;
            std::memcpy(&identifier, &bytes[i], 4);
            std::memcpy(&classID, &bytes[i + 16], 2);
            if (identifier == c.identifier && classID == c.classID)
            {
                const int16_t unknown = 30000;
                std::memcpy(&bytes[i + 16], &unknown, 2);
                ++patched;
            }
        }
        ASSERT_EQ(patched, 1);
        std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
        EXPECT_EXIT(
            {
                dup2(2, 1);
                host::SetBundlePath(application);
                if (!PlayerInitEngineNoGraphics(application + "/Data", application))
                    _exit(2);
                _exit(PlayerInitEngineGraphics() ? 0 : 3);
            },
            testing::ExitedWithCode(c.exitCode), c.printed);
    }
}
