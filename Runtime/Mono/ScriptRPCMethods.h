#pragma once
#include "Runtime/Mono/MonoScript.h"
#include <string>

// Script methods marked with the RPC attribute, which other peers may call by name. The networking
// installs a hook that hears the name of every such method as each script class is bound.
using RPCMethodHook = void (*)(const std::string& name);
void SetRPCMethodHook(RPCMethodHook hook);
bool HasRPCAttribute(MonoMethod* method);
// Tells the hook of every method of the map that carries the attribute.
void ReportRPCMethods(const ScriptMethodMap& methods);
