#pragma once
#include "Runtime/Utilities/LogAssert.h"
#include <string>

// The network code's three logs: errors show from log level 0, informational lines from 1, full lines
// from 2 (a negative level silences all three). The network manager sets the level from its
// m_DebugLevel. Formats are printf's; a non-zero instance ID is the report's context object.
void SetNetworkLogLevel(int level);
int GetNetworkLogLevel();

void NetworkError(int contextInstanceID, const char* format, ...) __attribute__((format(printf, 2, 3)));
void NetworkInfo(int contextInstanceID, const char* format, ...) __attribute__((format(printf, 2, 3)));
void NetworkLogFull(int contextInstanceID, const char* format, ...) __attribute__((format(printf, 2, 3)));

// An error shown whatever the level, as the engine's own, at the caller's file and line.
inline void EngineError(const std::string& message, const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    ErrorStringAt(message, file, line);
}
