/*
 * Keeps one set of script callbacks and hands out a pointer to it, null until set.
 */
#include "Runtime/Network/NetworkScriptBridge.h"
#include <optional>

namespace
{
    std::optional<NetworkScriptBridge> s_Bridge;
}

void SetNetworkScriptBridge(const NetworkScriptBridge& bridge) { s_Bridge = bridge; }

const NetworkScriptBridge* GetNetworkScriptBridge() { return s_Bridge ? &*s_Bridge : nullptr; }
