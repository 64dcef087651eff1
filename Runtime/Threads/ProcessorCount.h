#pragma once
#include <sched.h>
#include <unistd.h>

// The number of processors the calling thread may run on (a process started under taskset or
// in a container sees only its share); at least 1, also when the system cannot tell.
inline int QueryProcessorCount()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    long count =
        sched_getaffinity(0, sizeof(allowed), &allowed) == 0 ? CPU_COUNT(&allowed) : sysconf(_SC_NPROCESSORS_ONLN);
    return count < 1 ? 1 : count > 0x7fffffff ? 0x7fffffff : static_cast<int>(count);
}
