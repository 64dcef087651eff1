#pragma once
#include <unistd.h>

// The number of processors online; at least 1, also when the system cannot tell.
inline int QueryProcessorCount()
{
    long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count < 1 ? 1 : count > 0x7fffffff ? 0x7fffffff : static_cast<int>(count);
}
