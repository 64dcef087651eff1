/*
 * Swaps in a fresh Game Center service and runs its callbacks on demand.
 */
#include "tools/managed-test-host/GameCenterProbe.h"
#include "PlatformDependent/iPhonePlayer/iPhoneGameCenter.h"
#include <chrono>
#include <memory>
#include <thread>

namespace
{
    std::unique_ptr<host::GameCenter> s_Service;
}

void RestartProbeGameCenter(const std::string& storePath, const std::string& descriptionsPath)
{
    // The reset precedes the assignment, which destroys the previous service.
    ResetGameCenter();
    s_Service = std::make_unique<host::GameCenter>(storePath, descriptionsPath);
    // Only a plain pointer is handed over; s_Service keeps the ownership.
    SetGameCenterService(s_Service.get());
}

bool PumpProbeGameCenterFrames(int count)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waits at most ten seconds; the pumping below runs even after a timeout.
    while (GetGameCenterQueuedCallbackCount() < size_t(count) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const bool queued = GetGameCenterQueuedCallbackCount() >= size_t(count);
    for (int i = 0; i < count; ++i)
        GameCenterPumpCallbacks();
    return queued;
}
