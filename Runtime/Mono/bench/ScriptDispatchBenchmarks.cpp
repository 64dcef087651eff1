// What a script call costs: the behaviour pass of the player loop over N script Updates beside a
// managed engine's loop over as many scripts of its own, which calls each one's Update through their
// base class, and the same calls through unmanaged thunks alone; then an internal-call property round trip against a managed property and against the
// same property over natives that do nothing (the runtime's own floor), and coroutines resumed by
// yield return null and by a WaitForSeconds beside a managed loop stepping the same enumerators.
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Mono/bench/BenchRuntime.h"
#include "Runtime/ExportGenerated/InternalCallTable.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <utility>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>
#include <vector>

// The benchmark's own calls, described in BenchCalls.txt.
void RegisterInternalCallAreas();

namespace
{
    struct Scripts
    {
        MonoClass* counting = nullptr;
        MonoScript* script = nullptr;
        MonoClass* loops = nullptr;
    };

    const Scripts& StartRuntime()
    {
        static Scripts scripts = [] {
            MonoImage* image = StartBenchRuntime();
            RegisterInternalCallAreas();
            Scripts made;
            made.counting = mono_class_from_name(image, "Ziruz.Bench", "CountingScript");
            made.loops = mono_class_from_name(image, "Ziruz.Bench", "ManagedLoops");
            made.script = ProduceTyped<MonoScript>();
            made.script->SetScriptClass(made.counting);
            return made;
        }();
        return scripts;
    }

    // N active game objects, each with one counting script in the update list.
    struct Crowd
    {
        explicit Crowd(int count)
        {
            const Scripts& scripts = StartRuntime();
            for (int i = 0; i < count; ++i)
            {
                GameObject* gameObject = NewGameObject("Counter");
                MonoBehaviour* behaviour = AddNewComponent<MonoBehaviour>(*gameObject);
                behaviour->SetScript(PPtr<MonoScript>(scripts.script));
                gameObject->Activate();
                gameObjects.push_back(gameObject);
                behaviours.push_back(behaviour);
            }
            GetBehaviourManager().Update(); // Start runs once, before the measured passes
        }
        ~Crowd()
        {
            for (GameObject* gameObject : gameObjects)
                DestroyGameObject(gameObject);
        }
        std::vector<GameObject*> gameObjects;
        std::vector<MonoBehaviour*> behaviours;
    };

    // Shown as "ns_per_call", in nanoseconds (the library appends its "s" for seconds).
    void ReportPerCall(benchmark::State& state, int64_t callsPerIteration)
    {
        state.SetItemsProcessed(state.iterations() * callsPerIteration);
        state.counters["ns_per_call"] = benchmark::Counter(double(state.iterations() * callsPerIteration) * 1e-9,
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    MonoMethod* StaticMethod(const char* name)
    {
        return mono_class_get_method_from_name(StartRuntime().loops, name, -1);
    }

    double SecondsSince(std::chrono::steady_clock::time_point start)
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    // The seconds of both sides over the benchmark's iterations, each side once an iteration; the
    // sides alternate which goes first, so a change of load falls on both.
    template<typename Ours, typename Reference>
    std::pair<double, double> Alternating(benchmark::State& state, Ours ours, Reference reference)
    {
        std::pair<double, double> seconds(0.0, 0.0);
        bool oursFirst = true;
        for (auto _ : state)
        {
            if (oursFirst)
            {
                seconds.first += ours();
                seconds.second += reference();
            }
            else
            {
                seconds.second += reference();
                seconds.first += ours();
            }
            oursFirst = !oursFirst;
        }
        return seconds;
    }

    // The calls the counting scripts have counted, on both sides; the count wraps as it will.
    uint32_t CountedCalls()
    {
        static MonoClassField* const field = mono_class_get_field_from_name(StartRuntime().counting, "Calls");
        static MonoVTable* const vtable = mono_class_vtable(mono_domain_get(), StartRuntime().counting);
        int value = 0;
        mono_field_static_get_value(vtable, field, &value);
        return uint32_t(value);
    }

    // A pass that made fewer calls than it has scripts would pass for a fast one.
    bool EverySideCalledEach(benchmark::State& state, uint32_t before, int count, const char* what, int sides = 2)
    {
        if (CountedCalls() - before == uint32_t(sides * int64_t(count) * state.iterations()))
            return true;
        state.SkipWithError(what);
        return false;
    }

    void ReportBeside(benchmark::State& state, std::pair<double, double> seconds, int count, const std::string& unit)
    {
        const double each = double(state.iterations()) * count;
        state.counters["ns_per_" + unit] = seconds.first * 1e9 / each;
        state.counters["reference_ns_per_" + unit] = seconds.second * 1e9 / each;
        state.counters["ratio"] = seconds.first / seconds.second;
    }

    // Each iteration is one pass of both sides over as many scripts: the player loop's pass over the
    // crowd, and a managed engine's loop calling the Update of its own script objects through their
    // base class, a virtual call. The sides alternate which goes first, so a change of load falls on
    // both. Beside the reference, the runtime's own floor: the method's thunk called on each of the
    // crowd's instances in a plain loop, without the pass's checks. The second argument names our
    // pass: 0 Update, 1 FixedUpdate, 2 LateUpdate (the same method body in each).
    void BM_PlayerLoopBehaviourPass(benchmark::State& state)
    {
        const int count = int(state.range(0));
        Crowd crowd(count);
        BaseBehaviourManager* const passes[] = { &GetBehaviourManager(), &GetFixedBehaviourManager(),
                                                 &GetLateBehaviourManager() };
        BaseBehaviourManager& pass = *passes[state.range(1)];
        MonoObject* exception = nullptr;
        int scriptCount = count;
        void* makeArguments[] = { &scriptCount };
        MonoObject* scripts =
            mono_runtime_invoke(StaticMethod("MakeManagedEngineScripts"), nullptr, makeArguments, &exception);
        if (exception != nullptr || scripts == nullptr)
        {
            state.SkipWithError("the managed engine's scripts were not made");
            return;
        }
        uint32_t pin = mono_gchandle_new(scripts, true);
        MonoMethod* loop = StaticMethod("CallUpdates");
        const auto ourPass = [&] {
            const auto start = std::chrono::steady_clock::now();
            pass.Update();
            return SecondsSince(start);
        };
        const char* const methods[] = { "Update", "FixedUpdate", "LateUpdate" };
        MonoMethod* method = mono_class_get_method_from_name(StartRuntime().counting, methods[state.range(1)], 0);
        const auto thunk = reinterpret_cast<ScriptMethodThunk>(mono_method_get_unmanaged_thunk(method));
        std::vector<MonoObject*> instances;
        for (MonoBehaviour* behaviour : crowd.behaviours)
            instances.push_back(behaviour->GetInstance()); // pinned, as the pass calls them
        double floor = 0.0;
        const auto referencePass = [&] {
            void* arguments[] = { scripts };
            auto start = std::chrono::steady_clock::now();
            mono_runtime_invoke(loop, nullptr, arguments, &exception);
            const double seconds = SecondsSince(start);
            start = std::chrono::steady_clock::now();
            for (MonoObject* instance : instances)
            {
                MonoException* thrown = nullptr;
                thunk(instance, &thrown);
            }
            floor += SecondsSince(start);
            return seconds;
        };
        const uint32_t before = CountedCalls();
        const std::pair<double, double> seconds = Alternating(state, ourPass, referencePass);
        mono_gchandle_free(pin);
        if (!EverySideCalledEach(state, before, count, "a pass did not call every script once on each side", 3))
            return;
        ReportBeside(state, seconds, count, "call");
        state.counters["floor_ns_per_call"] = floor * 1e9 / (double(state.iterations()) * count);
        state.counters["ratio_to_floor"] = seconds.first / floor;
    }
    BENCHMARK(BM_PlayerLoopBehaviourPass)->ArgsProduct({ { 1000, 10000 }, { 0, 1, 2 } });

    void BM_UnmanagedThunks(benchmark::State& state)
    {
        Crowd crowd(int(state.range(0)));
        typedef void (*UpdateThunk)(MonoObject * self, MonoException * *exception);
        MonoMethod* update = mono_class_get_method_from_name(StartRuntime().counting, "Update", 0);
        UpdateThunk thunk = reinterpret_cast<UpdateThunk>(mono_method_get_unmanaged_thunk(update));
        std::vector<uint32_t> handles;
        for (MonoBehaviour* behaviour : crowd.behaviours)
            handles.push_back(behaviour->GetCachedScriptingObject());
        for (auto _ : state)
            for (uint32_t handle : handles)
            {
                MonoException* exception = nullptr;
                thunk(mono_gchandle_get_target(handle), &exception);
            }
        ReportPerCall(state, state.range(0));
    }
    BENCHMARK(BM_UnmanagedThunks)->Arg(1000)->Arg(10000);

    const int kRoundTrips = 10000;

    const char* const kRoundTripMethods[] = { "RoundTripEngineProperty", "RoundTripIdleProperty" };

    // The argument names the property: 0 Behaviour.enabled, 1 one of its shape over natives that do
    // nothing, which leaves what the runtime's call costs.
    void BM_InternalCallPropertyRoundTrip(benchmark::State& state)
    {
        Crowd crowd(1);
        MonoMethod* toggle = StaticMethod(kRoundTripMethods[state.range(0)]);
        int count = kRoundTrips;
        MonoObject* exception = nullptr;
        for (auto _ : state)
        {
            void* arguments[] = { crowd.behaviours[0]->GetInstance(), &count };
            mono_runtime_invoke(toggle, nullptr, arguments, &exception);
        }
        // A native the runtime cannot find throws at once, which would pass for a fast call.
        if (exception != nullptr)
            state.SkipWithError("the round trip threw");
        ReportPerCall(state, kRoundTrips);
    }
    BENCHMARK(BM_InternalCallPropertyRoundTrip)->Arg(0)->Arg(1);

    void BM_ManagedPropertyRoundTripReference(benchmark::State& state)
    {
        StartRuntime();
        MonoMethod* toggle = StaticMethod("RoundTripManagedProperty");
        int count = kRoundTrips;
        for (auto _ : state)
        {
            void* arguments[] = { &count };
            MonoObject* exception = nullptr;
            mono_runtime_invoke(toggle, nullptr, arguments, &exception);
        }
        ReportPerCall(state, kRoundTrips);
    }
    BENCHMARK(BM_ManagedPropertyRoundTripReference);

    const char* const kCoroutineMethods[] = { "Forever", "ForeverWaiting" };

    // Each iteration is one frame of both sides over the same enumerators: the engine resumes every
    // coroutine once in its per-frame pass, and a managed loop, which neither waits nor schedules,
    // steps every one once and looks at what it yielded, as the least a game's own scheduler does.
    // The sides alternate which goes first, so a change of load falls on both. The second argument
    // names what the coroutines yield: 0 null, 1 a WaitForSeconds shorter than a frame.
    void BM_CoroutineResume(benchmark::State& state)
    {
        const int count = int(state.range(0));
        Crowd crowd(1);
        MonoBehaviour& behaviour = *crowd.behaviours[0];
        MonoMethod* forever = behaviour.FindMethodInMap(kCoroutineMethods[state.range(1)]);
        MonoClass* enumeratorClass = mono_class_from_name(mono_get_corlib(), "System.Collections", "IEnumerator");
        MonoArray* array = mono_array_new(mono_domain_get(), enumeratorClass, count);
        uint32_t pin = mono_gchandle_new(reinterpret_cast<MonoObject*>(array), true);
        for (int i = 0; i < count; ++i)
        {
            MonoObject* exception = nullptr;
            MonoObject* enumerator = mono_runtime_invoke(forever, behaviour.GetInstance(), nullptr, &exception);
            mono_array_setref(array, i, enumerator);
            StartCoroutineManaged(behaviour, enumerator, forever);
        }
        MonoMethod* stepAll = StaticMethod("StepAll");
        TimeManager& time = GetTimeManager();
        const auto engineFrame = [&] {
            AdvanceBenchClock(0.02);
            time.Update();
            const auto start = std::chrono::steady_clock::now();
            GetDelayedCallManager().Update(kDelayedCallAfterUpdate);
            return SecondsSince(start);
        };
        const auto managedFrame = [&] {
            void* arguments[] = { array };
            MonoObject* exception = nullptr;
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(mono_runtime_invoke(stepAll, nullptr, arguments, &exception));
            return SecondsSince(start);
        };
        // The game time starts over the first frames; from then on every wait comes due each frame.
        engineFrame();
        engineFrame();
        const uint32_t before = CountedCalls();
        const std::pair<double, double> seconds = Alternating(state, engineFrame, managedFrame);
        StopAllCoroutines(behaviour);
        mono_gchandle_free(pin);
        if (EverySideCalledEach(state, before, count, "a frame did not step every coroutine once on each side"))
            ReportBeside(state, seconds, count, "resume");
    }
    BENCHMARK(BM_CoroutineResume)->ArgsProduct({ { 10000 }, { 0, 1 } });
}
