// Loading script components with their stored fields against loading as many plain engine objects:
// each object is made and read from its serialized bytes, as the loader does for every object of a
// level. The script components carry a dozen fields (numbers, two strings, maths values, an enum, a
// list and a reference to a transform); the plain objects are transforms, whose dozen values are
// position, rotation, scale and the parent link. Both counts run in every iteration; the
// counters give objects per second of each and their ratio.
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/bench/BenchRuntime.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>
#include <vector>

namespace
{
    typedef std::chrono::steady_clock Clock;

    // Makes count objects of the class and reads each from the bytes; gives the seconds it took.
    double Load(int classID, const dynamic_array<uint8_t>& bytes, int count, std::vector<Object*>& made)
    {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < count; ++i)
        {
            Object* object = Object::Produce(classID);
            ReadObjectFromVector(*object, bytes);
            object->AwakeAfterLoad(kAwakeDidLoadFromDisk);
            made.push_back(object);
        }
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    void DestroyAll(std::vector<Object*>& made)
    {
        for (Object* object : made)
            Object::DestroyAndUnregister(object);
        made.clear();
    }

    void BM_LoadScriptComponentsAgainstTransforms(benchmark::State& state)
    {
        MonoImage* image = StartBenchRuntime();
        MonoScript* script = ProduceTyped<MonoScript>();
        script->SetScriptClass(mono_class_from_name(image, "Ziruz.Bench", "FieldCarrier"));
        Transform* anchor = ProduceTyped<Transform>();
        anchor->Reset();

        // The stored form of one configured component and one placed transform.
        MonoBehaviour* source = ProduceTyped<MonoBehaviour>();
        source->Reset();
        source->SetScript(PPtr<MonoScript>(script));
        MonoObject* instance = source->GetInstance();
        MonoObject* anchorWrapper = NativeObjectToManaged(anchor);
        mono_field_set_value(instance, mono_class_get_field_from_name(mono_object_get_class(instance), "anchor"),
                             anchorWrapper);
        dynamic_array<uint8_t> scriptBytes;
        WriteObjectToVector(*source, scriptBytes);
        Transform* placed = ProduceTyped<Transform>();
        placed->Reset();
        placed->SetLocalPosition(Vector3f(1, 2, 3));
        dynamic_array<uint8_t> transformBytes;
        WriteObjectToVector(*placed, transformBytes);

        const int count = int(state.range(0));
        std::vector<Object*> made;
        made.reserve(size_t(count));
        double scriptSeconds = 0, transformSeconds = 0;
        for (auto _ : state)
        {
            const double scripts = Load(kMonoBehaviourClassID, scriptBytes, count, made);
            state.PauseTiming();
            DestroyAll(made);
            state.ResumeTiming();
            const double transforms = Load(kTransformClassID, transformBytes, count, made);
            state.PauseTiming();
            DestroyAll(made);
            state.ResumeTiming();
            state.SetIterationTime(scripts);
            scriptSeconds += scripts;
            transformSeconds += transforms;
        }
        const double loaded = double(state.iterations()) * count;
        state.counters["scripts_per_s"] = loaded / scriptSeconds;
        state.counters["transforms_per_s"] = loaded / transformSeconds;
        state.counters["script_time_ratio"] = scriptSeconds / transformSeconds;
        for (Object* object : std::initializer_list<Object*> { source, placed, anchor, script })
            Object::DestroyAndUnregister(object);
    }
    BENCHMARK(BM_LoadScriptComponentsAgainstTransforms)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);
}
