#pragma once
#include "math/Color.h"
#include "math/Vector3.h"
#include <string>

// The natives of the managed Debug class.

// Level 0 logs, 1 warns, anything else is an error; the entry carries the script's call stack and
// points at the first frame in the project's sources, and at the context object when given.
void LogFromScript(int level, const std::string& message, int contextInstanceID);
bool IsDebugBuild();

extern "C"
{
    // There is no scene view to draw into.
    void VarurIzorov_Debug_INTERNAL_CALL_DrawLine(const Vector3f* start, const Vector3f* end, const ColorRGBAf* color,
                                                  float duration, bool depthTest);
}
