// With ZIRUZ_PERF_MAP set, every method and wrapper the runtime compiles from then on is listed in
// /tmp/perf-PID.map, where perf finds the names of the samples in compiled managed code. Call it
// before the runtime starts, so that no method is missed.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <mono/metadata/debug-helpers.h>
#include <mono/metadata/profiler.h>
#include <string>
#include <unistd.h>

inline void StartMonoPerfMapWhenAsked()
{
    if (std::getenv("ZIRUZ_PERF_MAP") == nullptr)
        return;
    static FILE* map = std::fopen(("/tmp/perf-" + std::to_string(getpid()) + ".map").c_str(), "w");
    if (map == nullptr)
    {
        std::fprintf(stderr, "cannot write the perf map\n");
        return;
    }
    MonoProfilerHandle profiler = mono_profiler_create(nullptr);
    mono_profiler_set_jit_done_callback(profiler, [](MonoProfiler*, MonoMethod* method, MonoJitInfo* info) {
        char* name = mono_method_full_name(method, true);
        std::fprintf(map, "%lx %x %s\n", reinterpret_cast<unsigned long>(mono_jit_info_get_code_start(info)),
                     unsigned(mono_jit_info_get_code_size(info)), name);
        std::fflush(map);
        mono_free(name);
    });
}
