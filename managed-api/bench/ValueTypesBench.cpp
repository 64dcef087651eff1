// The managed value types' hot operations against System.Numerics in the same embedded runtime, with
// the runtime options the player uses. Each case runs both sides over the same inputs and reports
// nanoseconds per operation of each and their ratio (ours over System.Numerics).
#include "Runtime/ExportGenerated/InternalCallTable.h"
#include "Runtime/Mono/MonoRuntime.h"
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

    struct Managed
    {
        MonoMethod* run = nullptr;
        std::vector<std::string> names;

        Managed()
        {
            // The player's own start-up: its runtime options and every internal call of the table.
            if (!InitializeMono({ ZIRUZ_MANAGED_DIR }, std::string(), &RegisterAllStrippedInternalCalls))
                Fail("cannot start the runtime");
            MonoDomain* domain = GetScriptingRootDomain();
            MonoAssembly* assembly = mono_domain_assembly_open(domain, ZIRUZ_MANAGED_DIR "/ValueTypesBenchManaged.dll");
            if (assembly == nullptr)
                Fail("cannot load ValueTypesBenchManaged.dll");
            MonoImage* image = mono_assembly_get_image(assembly);
            run = Find(image, "VarurIzorov.Bench.ValueTypesBench:Run(int,bool,int)");
            MonoArray* array = reinterpret_cast<MonoArray*>(
                Invoke(Find(image, "VarurIzorov.Bench.ValueTypesBench:OperationNames()"), nullptr));
            for (uintptr_t i = 0; i < mono_array_length(array); ++i)
            {
                char* name = mono_string_to_utf8(mono_array_get(array, MonoString*, i));
                names.push_back(name);
                mono_free(name);
            }
        }

        // Nanoseconds for passes over all inputs of one side.
        double Run(int operation, bool reference, int passes)
        {
            MonoBoolean side = reference;
            void* args[] = { &operation, &side, &passes };
            return static_cast<double>(*static_cast<int64_t*>(mono_object_unbox(Invoke(run, args))));
        }

        static MonoMethod* Find(MonoImage* image, const char* signature)
        {
            MonoMethodDesc* desc = mono_method_desc_new(signature, true);
            MonoMethod* method = mono_method_desc_search_in_image(desc, image);
            mono_method_desc_free(desc);
            if (method == nullptr)
                Fail(signature);
            return method;
        }

        static MonoObject* Invoke(MonoMethod* method, void** args)
        {
            MonoObject* exception = nullptr;
            MonoObject* result = mono_runtime_invoke(method, nullptr, args, &exception);
            if (exception != nullptr)
                Fail("a managed case failed");
            return result;
        }

        [[noreturn]] static void Fail(const char* what)
        {
            fprintf(stderr, "%s\n", what);
            exit(1);
        }
    };

    Managed& Runtime()
    {
        static Managed managed;
        return managed;
    }

    void Compare(benchmark::State& state, int operation)
    {
        Managed& managed = Runtime();
        const int passes = 16;
        double ours = 0, numerics = 0;
        while (state.KeepRunningBatch(passes))
        {
            ours += managed.Run(operation, false, passes);
            numerics += managed.Run(operation, true, passes);
        }
        const double operations = static_cast<double>(state.iterations()) * kOperationsPerPass;
        state.counters["ns/op"] = ours / operations;
        state.counters["numerics ns/op"] = numerics / operations;
        state.counters["ratio"] = ours / numerics;
    }
}

int main(int argc, char** argv)
{
    const std::vector<std::string>& names = Runtime().names;
    for (size_t i = 0; i < names.size(); ++i)
        benchmark::RegisterBenchmark(names[i].c_str(), &Compare, static_cast<int>(i));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
