// The immediate-mode GUI from scripts, in the player over a headless OpenGL ES 2.0 device: a panel of
// 50 labels and 50 buttons laid out by GUILayout against the same controls at fixed rectangles
// through GUI (goal: at most twice), one mouse move and one repaint a frame; and GetControlID in a
// steady pass against a Dictionary<int, int> look-up (goal: at most 1.5 times). Each case runs both
// sides in every iteration and reports the time of each and their ratio (ours over the reference);
// and one input event dispatched to 100 empty OnGUIs against the behaviour pass over 100 empty Updates
// (goal: at most three times) and against the same scripts' passes begun and ended by a managed loop,
// the managed GUI's own floor.
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/GUIEventManager.h"
#include "Runtime/Misc/InputEvent.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/TestSupport/PlayerBench/ManagedBench.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <mono/metadata/class.h>
#include <string>

namespace
{
    const int kSurface = 512;

    bench::ManagedSide s_Side(
        "GUIBenchManaged.dll", "VarurIzorov.Bench.GUIBench:",
        { .clock = bench::GameClock::Simulated, .width = kSurface, .height = kSurface, .afterStart = [] {
             GetScreenManager().SetScreenSize(kSurface, kSurface);
             s_Side.Call("Setup()");
         } });

    void BM_PanelOfOneHundredControls(benchmark::State& state)
    {
        int frames = 10;
        MonoBoolean laidOut = true, fixedRects = false;
        void* layoutArgs[] = { &frames, &laidOut };
        void* fixedArgs[] = { &frames, &fixedRects };
        double ours = 0, reference = 0;
        for (auto _ : state)
        {
            ours += s_Side.Nanoseconds("Frames(int,bool)", layoutArgs);
            reference += s_Side.Nanoseconds("Frames(int,bool)", fixedArgs);
        }
        const double count = double(state.iterations()) * frames;
        state.counters["ms_guilayout"] = ours / count / 1e6;
        state.counters["ms_gui_fixed"] = reference / count / 1e6;
        state.counters["ratio"] = ours / reference;
    }
    BENCHMARK(BM_PanelOfOneHundredControls)->Unit(benchmark::kMillisecond);

    void BM_GetControlID(benchmark::State& state)
    {
        int calls = 100000;
        void* args[] = { &calls };
        double ours = 0, reference = 0;
        for (auto _ : state)
        {
            ours += s_Side.Nanoseconds("ControlIDs(int)", args);
            reference += s_Side.Nanoseconds("DictionaryLookups(int)", args);
        }
        const double count = double(state.iterations()) * calls;
        state.counters["ns_getcontrolid"] = ours / count;
        state.counters["ns_dictionary"] = reference / count;
        state.counters["ratio"] = ours / reference;
    }
    BENCHMARK(BM_GetControlID)->Unit(benchmark::kMillisecond);

    // 100 behaviours with an empty OnGUI: one key release queued and dispatched to them (a layout pass and the
    // event for each) against the behaviour pass over 100 empty Updates (goal: at most three times), and
    // against the same two passes of 100 scripts begun and ended by a managed loop, with no dispatch:
    // what the managed GUI's own set-up of a script's pass costs, below which no dispatch goes.
    void BM_OneHundredEmptyOnGUIs(benchmark::State& state)
    {
        static const bool made = [] {
            for (const char* name : { "EmptyGUI", "EmptyUpdate" })
            {
                MonoClass* klass = mono_class_from_name(s_Side.Image(), "VarurIzorov.Bench", name);
                auto* script = static_cast<MonoScript*>(Object::Produce(kMonoScriptClassID));
                if (klass == nullptr || !script->SetScriptClass(klass))
                    bench::Fail(std::string("no script for ") + name);
                for (int i = 0; i < 100; ++i)
                    if (AddComponent(CreateGameObject(name, { "Transform" }), kMonoBehaviourClassID, script) == nullptr)
                        bench::Fail(std::string("cannot add ") + name);
            }
            GetBehaviourManager().Update(); // the Start calls, before the measured passes
            return true;
        }();
        (void)made;
        GUIEventManager* dispatch = GetGUIEventManager();
        if (dispatch == nullptr)
            bench::Fail("the player has no GUI dispatch");
        using Clock = std::chrono::steady_clock;
        int scripts = 100;
        void* passArgs[] = { &scripts };
        double ours = 0, reference = 0, passes = 0;
        for (auto _ : state)
        {
            passes += s_Side.Nanoseconds("ScriptPasses(int)", passArgs) / 1000.0;
            InputEvent event;
            event.type = InputEvent::kKeyUp;
            event.mousePosition = { 20, 20 };
            Clock::time_point start = Clock::now();
            dispatch->QueueEvent(event);
            dispatch->DispatchQueuedEvents();
            Clock::time_point middle = Clock::now();
            GetBehaviourManager().Update();
            Clock::time_point end = Clock::now();
            ours += std::chrono::duration<double, std::micro>(middle - start).count();
            reference += std::chrono::duration<double, std::micro>(end - middle).count();
        }
        state.counters["us_ongui_event"] = ours / double(state.iterations());
        state.counters["us_update_pass"] = reference / double(state.iterations());
        state.counters["ratio"] = ours / reference;
        state.counters["us_script_passes"] = passes / double(state.iterations());
        state.counters["ratio_to_passes"] = ours / passes;
    }
    BENCHMARK(BM_OneHundredEmptyOnGUIs)->Unit(benchmark::kMicrosecond);
}
