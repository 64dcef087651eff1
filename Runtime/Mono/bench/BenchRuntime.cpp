#include "Runtime/Mono/bench/BenchRuntime.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/ExportGenerated/InternalCallTable.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <cstdio>
#include <cstdlib>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/debug-helpers.h>
#include <mono/metadata/profiler.h>
#include <string>
#include <unistd.h>

namespace
{
    double s_Now = 1000.0;
    double SimulatedClock() { return s_Now; }

    // With ZIRUZ_PERF_MAP set, each compiled method and wrapper is written to /tmp/perf-PID.map,
    // where perf finds the names of the runtime's code.
    FILE* s_PerfMap = nullptr;

    void WritePerfMapEntry(MonoProfiler*, MonoMethod* method, MonoJitInfo* info)
    {
        char* name = mono_method_full_name(method, true);
        fprintf(s_PerfMap, "%lx %x %s\n", reinterpret_cast<unsigned long>(mono_jit_info_get_code_start(info)),
                unsigned(mono_jit_info_get_code_size(info)), name);
        fflush(s_PerfMap);
        mono_free(name);
    }

    void StartPerfMap()
    {
        if (std::getenv("ZIRUZ_PERF_MAP") == nullptr)
            return;
        char path[64];
        snprintf(path, sizeof(path), "/tmp/perf-%d.map", int(getpid()));
        s_PerfMap = fopen(path, "w");
        if (s_PerfMap == nullptr)
            return;
        MonoProfilerHandle profiler = mono_profiler_create(nullptr);
        mono_profiler_set_jit_done_callback(profiler, &WritePerfMapEntry);
    }
}

MonoImage* StartBenchRuntime()
{
    static MonoImage* scripts = [] {
        StartObjectModelOnce();
        StartPerfMap();
        InitializeMono({ ZIRUZ_MANAGED_DIR }, std::string(), &RegisterAllStrippedInternalCalls);
        MonoImage* images[] = { LoadScriptAssembly(ZIRUZ_MANAGED_DIR "/VarurIzorov.dll", "VarurIzorov.dll"), nullptr,
                                LoadScriptAssembly(ZIRUZ_MANAGED_DIR "/BenchScripts.dll", "BenchScripts.dll") };
        BindScriptAssemblies(images, 3);
        TimeManager::SetClock(&SimulatedClock);
        for (int slot :
             { ManagerContext::kTimeManager, ManagerContext::kDelayedCallManager, ManagerContext::kMonoManager })
        {
            Object* manager = Object::Produce(GetManagerContextTable().m_ManagerClassIDs[slot]);
            manager->Reset();
            SetManagerInContext(slot, manager);
        }
        return images[2];
    }();
    return scripts;
}

void AdvanceBenchClock(double seconds) { s_Now += seconds; }
