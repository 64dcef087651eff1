#pragma once
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkUtility.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Network/PingTime.h"
#include "math/Quaternion.h"
#include "math/Vector3.h"
#include <cstdint>
#include <string>
#include <vector>

typedef struct _MonoString MonoString;

typedef struct _MonoObject MonoObject;

// The natives of the managed networking classes beyond plain forwards, and the script side of
// engine networking (NetworkScriptBridge): remote procedure calls by method name with their
// arguments, OnSerializeNetworkView through a bound BitStream, OnNetworkInstantiate, and the RPC
// names of every script class bound. Main thread only.

// Installed when the internal calls are registered.
void InstallNetworkScriptBridge();

// A managed string array as texts; null gives none.
std::vector<std::string> ManagedStringsToCpp(MonoObject* array);
// A new NetworkPlayer array of the connected players, in the manager's order.
MonoObject* ConnectedPlayersForScript();
// A new HostData array of the master server's last host list, in its order.
MonoObject* HostListForScript();
// A dead or null prefab raises NullReferenceException.
Object* InstantiateForScript(MonoObject* prefab, const Vector3f& position, const Quaternionf& rotation, int group);

// A bool as an int: any non-zero value travels as 1, and 0 or 1 comes back.
void SerializeBoolForScript(BitstreamPacker& packer, int32_t& value);
// The character's low byte travels; a read replaces only that byte.
void SerializeCharForScript(BitstreamPacker& packer, uint16_t& value);
// Writing sends the variable's text; reading stores the text read into the variable.
void SerializeStringForScript(BitstreamPacker& packer, MonoString*& value);

// A script's ping holds one reference to its record and hands the worker another; after
// DestroyPing it is done never, its time -1 and its address empty.
void CreatePingForScript(MonoObject* ping, const std::string& ip);
void DestroyPingForScript(MonoObject* ping);
bool PingIsDoneForScript(MonoObject* ping);
int PingTimeForScript(MonoObject* ping);
std::string PingIPForScript(MonoObject* ping);
