#pragma once
#include "Runtime/Network/NetworkViewID.h"
#include <cstdint>
#include <string>

class BitstreamPacker;
class NetworkView;
class Transform;
namespace netkit
{
    class BitStream;
}
namespace Ziruz
{
    class Component;
}

// What a script is told of a call or a state it receives, laid out as the managed
// NetworkMessageInfo: the timestamp in seconds, the sender's player index (-1 when no connection
// has the address) and the view the message was addressed to.
struct NetworkMessageInfo
{
    double timestamp = -1.0;
    int32_t sender = -1;
    NetworkViewID viewID;
};

// The script side of engine networking. The network code sits below the script runtime, which
// installs these at start-up; without them scripts take no calls and serialize no state. Every
// call-out may destroy any object, its own included: callers hold instance IDs across them, never
// pointers. Main thread only.
struct NetworkScriptBridge
{
    // Writes the arguments (a managed object array, null for none) of the call for the game
    // object's first script that declares the method, after checking every such script accepts
    // them; false, reported, when the call cannot go.
    bool (*packRPC)(int gameObjectID, const std::string& name, netkit::BitStream& stream, void* arguments,
                    int viewInstanceID);
    // Reads the arguments from the stream's read position and invokes the method on the first
    // script of the game object that takes them; reports when none does.
    void (*invokeRPC)(int gameObjectID, const std::string& name, netkit::BitStream& stream,
                      const NetworkMessageInfo& info, int viewInstanceID);
    // Hands the packer to the script's OnSerializeNetworkView; false when the component is not a
    // script, true (and nothing serialized) when it is one without a live instance or the method.
    bool (*serializeScript)(Ziruz::Component& script, BitstreamPacker& packer, const NetworkMessageInfo& info);
    // Calls OnNetworkInstantiate on every script of the hierarchy, depth first.
    void (*sendOnNetworkInstantiate)(int rootTransformID, const NetworkMessageInfo& info);
    // Destroys the game object as a script's Destroy does, without delay.
    void (*destroyGameObject)(int gameObjectID);
};

void SetNetworkScriptBridge(const NetworkScriptBridge& bridge);
// Null until installed.
const NetworkScriptBridge* GetNetworkScriptBridge();
