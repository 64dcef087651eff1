#pragma once
#include "Runtime/Mono/MonoRuntime.h"
#include <cstddef>

// The internal calls of the engine assembly: each key with its native, generated at build time
// from InternalCalls.txt, where the argument conversions and null guards are written once.

// One area's calls, and what installs its subsystem's bridges to scripts (null when it has none).
struct InternalCallList
{
    const InternalCall* calls;
    size_t count;
    void (*installBridges)() = nullptr;
};

// Hands every key and its native to the runtime and installs the areas' bridges between their
// subsystems and scripts; once, after the root domain exists.
void RegisterAllStrippedInternalCalls();
bool IsInternalCallRegistered(const char* key);
