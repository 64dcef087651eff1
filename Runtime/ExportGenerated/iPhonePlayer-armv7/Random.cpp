/*
 * Keeps one generator for all callers, who advance the same sequence through the returned
 * reference.
 */
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/Random.h"
#include <ctime>

namespace
{
    RandomGenerator s_Random(uint32_t(std::time(nullptr)));
}

RandomGenerator& GetScriptingRandom() { return s_Random; }
