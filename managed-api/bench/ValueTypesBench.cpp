// The managed value types' hot operations against System.Numerics, the transform's calls into the
// engine against the same operations on managed values, and a camera's world-to-screen conversion
// against its arithmetic over System.Numerics, in the same embedded runtime with the
// runtime options the player uses. Each case runs both sides over the same inputs and reports
// nanoseconds per operation of each and their ratio (ours over the reference).
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/ZiruzScene.h"
#include "Runtime/ExportGenerated/InternalCallTable.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/TestSupport/MonoPerfMap/MonoPerfMap.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <benchmark/benchmark.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/debug-helpers.h>
#include <mono/metadata/object.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
    // Inputs per call of one side, less the one that the pairwise cases skip.
    constexpr double kOperationsPerPass = 1023.0;

    [[noreturn]] void Fail(const char* what)
    {
        fprintf(stderr, "%s\n", what);
        exit(1);
    }

    MonoMethod* Find(MonoImage* image, const char* signature)
    {
        MonoMethodDesc* desc = mono_method_desc_new(signature, true);
        MonoMethod* method = mono_method_desc_search_in_image(desc, image);
        mono_method_desc_free(desc);
        if (method == nullptr)
            Fail(signature);
        return method;
    }

    MonoObject* Invoke(MonoMethod* method, void** args)
    {
        MonoObject* exception = nullptr;
        MonoObject* result = mono_runtime_invoke(method, nullptr, args, &exception);
        if (exception != nullptr)
            Fail("a managed case failed");
        return result;
    }

    // A managed suite: a static class with OperationNames() and Run(int, bool, int).
    struct Suite
    {
        MonoMethod* run = nullptr;
        std::vector<std::string> names;

        Suite(MonoImage* image, const std::string& className)
        {
            run = Find(image, (className + ":Run(int,bool,int)").c_str());
            MonoArray* array =
                reinterpret_cast<MonoArray*>(Invoke(Find(image, (className + ":OperationNames()").c_str()), nullptr));
            for (uintptr_t i = 0; i < mono_array_length(array); ++i)
            {
                char* name = mono_string_to_utf8(mono_array_get(array, MonoString*, i));
                names.push_back(name);
                mono_free(name);
            }
        }

        // Nanoseconds for passes over all inputs of one side.
        double Run(int operation, bool reference, int passes) const
        {
            MonoBoolean side = reference;
            void* args[] = { &operation, &side, &passes };
            return static_cast<double>(*static_cast<int64_t*>(mono_object_unbox(Invoke(run, args))));
        }
    };

    Transform& NewTransform(const char* name, Transform* parent, const Vector3f& position, const Vector3f& eulerDegrees,
                            const Vector3f& scale)
    {
        GameObject* gameObject = NewGameObject(name);
        Transform& transform = *AddNewComponent<Transform>(*gameObject);
        transform.SetParent(parent);
        transform.SetLocalTRS(position, EulerToQuaternion(eulerDegrees * kDeg2Rad), scale);
        return transform;
    }

    template<class T>
    void InstallManager(int slot)
    {
        T* manager = static_cast<T*>(Object::Produce(T::kClassID));
        manager->Reset();
        SetManagerInContext(slot, manager);
    }

    // A camera on a 960 x 640 screen, turned and moved as a game's follows its player.
    Camera& NewCamera()
    {
        InstallManager<TimeManager>(ManagerContext::kTimeManager);
        InstallManager<RenderManager>(ManagerContext::kRenderManager);
        InstallManager<Scene>(ManagerContext::kScene);
        InstallManager<RenderSettings>(ManagerContext::kRenderSettings);
        GetRenderManager().SetWindowRect(Rectf(0, 0, 960, 640));
        GameObject& gameObject = CreateGameObject("Camera", { "Transform", "Camera" });
        gameObject.QueryComponent<Transform>()->SetLocalTRS(Vector3f(2, 6, -12),
                                                            EulerToQuaternion(Vector3f(20, -10, 0) * kDeg2Rad),
                                                            Vector3f(1, 1, 1));
        return *gameObject.QueryComponent<Camera>();
    }

    // The player's own start-up (its runtime options and every internal call of the table) over the
    // object model, a leaf transform two levels down, turned, moved and scaled at each, a root, a leaf
    // below two parents that are only moved, and a camera.
    std::vector<Suite>& Suites()
    {
        static std::vector<Suite> suites = [] {
            StartObjectModelOnce();
            StartMonoPerfMapWhenAsked();
            if (!InitializeMono({ ZIRUZ_MANAGED_DIR }, std::string(), &RegisterAllStrippedInternalCalls))
                Fail("cannot start the runtime");
            MonoImage* engine = LoadScriptAssembly(ZIRUZ_MANAGED_DIR "/VarurIzorov.dll", "VarurIzorov.dll");
            BindScriptAssemblies(&engine, 1);
            MonoAssembly* assembly =
                mono_domain_assembly_open(GetScriptingRootDomain(), ZIRUZ_MANAGED_DIR "/ValueTypesBenchManaged.dll");
            if (assembly == nullptr)
                Fail("cannot load ValueTypesBenchManaged.dll");
            MonoImage* image = mono_assembly_get_image(assembly);

            Transform& root = NewTransform("Root", nullptr, Vector3f(10, 0, -4), Vector3f(0, 30, 0), Vector3f(2, 2, 2));
            Transform& arm = NewTransform("Arm", &root, Vector3f(0, 1.5F, 0), Vector3f(10, 0, 45), Vector3f(1, 1, 1));
            Transform& hand =
                NewTransform("Hand", &arm, Vector3f(0.5F, 0, 0), Vector3f(0, 0, -20), Vector3f(1, 0.5F, 1));
            Transform& lone = NewTransform("Lone", nullptr, Vector3f(-3, 0, 8), Vector3f(0, 45, 0), Vector3f(1, 1, 1));
            Transform& base = NewTransform("Base", nullptr, Vector3f(4, 0, 2), Vector3f(0, 0, 0), Vector3f(1, 1, 1));
            Transform& shelf = NewTransform("Shelf", &base, Vector3f(0, 2, 0), Vector3f(0, 0, 0), Vector3f(1, 1, 1));
            Transform& box = NewTransform("Box", &shelf, Vector3f(1, 0.5F, 0), Vector3f(0, 90, 0), Vector3f(1, 1, 1));
            void* args[] = { NativeObjectToManaged(&hand), NativeObjectToManaged(&lone), NativeObjectToManaged(&box) };
            Invoke(Find(image, "VarurIzorov.Bench.TransformBench:Use(VarurIzorov.Transform,VarurIzorov.Transform,"
                               "VarurIzorov.Transform)"),
                   args);
            void* camera[] = { NativeObjectToManaged(&NewCamera()) };
            Invoke(Find(image, "VarurIzorov.Bench.CameraBench:Use(VarurIzorov.Camera)"), camera);

            return std::vector<Suite> { Suite(image, "VarurIzorov.Bench.ValueTypesBench"),
                                        Suite(image, "VarurIzorov.Bench.TransformBench"),
                                        Suite(image, "VarurIzorov.Bench.CameraBench") };
        }();
        return suites;
    }

    void Compare(benchmark::State& state, const Suite* suite, int operation)
    {
        const int passes = 16;
        double ours = 0, reference = 0;
        while (state.KeepRunningBatch(passes))
        {
            ours += suite->Run(operation, false, passes);
            reference += suite->Run(operation, true, passes);
        }
        const double operations = static_cast<double>(state.iterations()) * kOperationsPerPass;
        state.counters["ns/op"] = ours / operations;
        state.counters["reference ns/op"] = reference / operations;
        state.counters["ratio"] = ours / reference;
    }
}

int main(int argc, char** argv)
{
    for (const Suite& suite : Suites())
        for (size_t i = 0; i < suite.names.size(); ++i)
            benchmark::RegisterBenchmark(suite.names[i].c_str(), &Compare, &suite, static_cast<int>(i));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
