#pragma once
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Network/NetworkLog.h"
#include "Runtime/Utilities/LogAssert.h"
#include <cstdint>
#include <string>

// What the network manager's source files share, and only they include: the names of the engine's
// own calls, the log line, the notice every object is sent, the group masks' test and an address
// as the log writes it.
namespace networkmanager
{
    inline constexpr char kRequestViewIDBatch[] = "__RPCRequestViewIDBatch";
    inline constexpr char kReceiveViewIDBatch[] = "__RPCReceiveViewIDBatch";
    inline constexpr char kNetworkInstantiate[] = "__RPCNetworkInstantiate";
    inline constexpr char kNetworkDestroy[] = "__RPCNetworkDestroy";

    // Logged at the caller's place.
    inline void EngineLog(const std::string& message, const char* file = __builtin_FILE(), int line = __builtin_LINE())
    {
        LogStringAt(message, file, line);
    }

    inline void Notify(const MessageIdentifier& message, MessageData data = MessageData())
    {
        SendMessageToEveryone(message, data);
    }

    // Groups 0..31; any other is never set.
    inline bool GroupBit(uint32_t mask, int group) { return group >= 0 && group < 32 && (mask >> group & 1u) != 0; }

    inline std::string Text(netkit::SystemAddress address) { return address.ToString(true); }
}
