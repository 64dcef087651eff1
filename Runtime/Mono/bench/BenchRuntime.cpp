/*
 * Sets up a script runtime for benchmarks and gives it a clock that moves only when told to. The
 * first StartBenchRuntime call does all the work in order: object model, Mono, assemblies, clock,
 * managers. Later calls return the same image.
 */
#include "Runtime/Mono/bench/BenchRuntime.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/ExportGenerated/InternalCallTable.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/TestSupport/MonoPerfMap/MonoPerfMap.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <string>

namespace
{
    double s_Now = 1000.0;
    double SimulatedClock() { return s_Now; }

}

MonoImage* StartBenchRuntime()
{
    // The static's initialiser runs once, which keeps Mono from being started twice in the
    // process.
    static MonoImage* scripts = [] {
        StartObjectModelOnce();
        StartMonoPerfMapWhenAsked();
        InitializeMono({ ZIRUZ_MANAGED_DIR }, std::string(), &RegisterAllStrippedInternalCalls);
        // The place in this array is the assembly's slot: the engine is 0, slot 1 is left empty
        // and the bench scripts are 2, the image returned below.
        MonoImage* images[] = { LoadScriptAssembly(ZIRUZ_MANAGED_DIR "/VarurIzorov.dll", "VarurIzorov.dll"), nullptr,
                                LoadScriptAssembly(ZIRUZ_MANAGED_DIR "/BenchScripts.dll", "BenchScripts.dll") };
        BindScriptAssemblies(images, 3);
        TimeManager::SetClock(&SimulatedClock);
        for (int slot :
             { ManagerContext::kTimeManager, ManagerContext::kDelayedCallManager, ManagerContext::kMonoManager })
        {
            // The context table gives the class for each slot, so the manager made always fits the
            // slot it is set in.
            Object* manager = Object::Produce(GetManagerContextTable().m_ManagerClassIDs[slot]);
            manager->Reset();
            SetManagerInContext(slot, manager);
        }
        return images[2];
    }();
    return scripts;
}

void AdvanceBenchClock(double seconds) { s_Now += seconds; }
