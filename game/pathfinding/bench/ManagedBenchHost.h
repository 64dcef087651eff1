// What the kit's benchmarks share: an embedded runtime that loads one managed benchmark assembly,
// method look-up and calls that end the program on a managed exception, and a console report that
// ends with the kit's CPU time (or real time) over each reference's for the same work.
#pragma once

#include <benchmark/benchmark.h>
#include <mono/jit/jit.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/debug-helpers.h>
#include <mono/metadata/mono-config.h>
#include <mono/metadata/object.h>
#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace bench
{
    // Starts the runtime as the player does (single-precision arithmetic kept in double) and opens
    // the assembly of that name in the managed folder.
    inline MonoImage* OpenAssembly(const char* managedDir, const char* name)
    {
        mono_config_parse(nullptr);
        mono_set_assemblies_path(managedDir);
        char float32Off[] = "-O=-float32";
        char* options[] = { float32Off };
        mono_jit_parse_options(1, options);
        MonoDomain* domain = mono_jit_init_version(name, "v4.0.30319");
        std::string path = std::string(managedDir) + "/" + name + ".dll";
        MonoAssembly* assembly = mono_domain_assembly_open(domain, path.c_str());
        if (assembly == nullptr)
        {
            fprintf(stderr, "cannot load %s\n", path.c_str());
            exit(1);
        }
        return mono_assembly_get_image(assembly);
    }

    inline MonoMethod* FindMethod(MonoImage* image, const char* signature)
    {
        MonoMethodDesc* desc = mono_method_desc_new(signature, true);
        MonoMethod* method = mono_method_desc_search_in_image(desc, image);
        mono_method_desc_free(desc);
        if (method == nullptr)
        {
            fprintf(stderr, "missing %s\n", signature);
            exit(1);
        }
        return method;
    }

    inline MonoObject* Invoke(MonoMethod* method, void** args)
    {
        MonoObject* exception = nullptr;
        MonoObject* result = mono_runtime_invoke(method, nullptr, args, &exception);
        if (exception != nullptr)
        {
            char* text = mono_string_to_utf8(mono_object_to_string(exception, nullptr));
            fprintf(stderr, "managed benchmark failed: %s\n", text);
            exit(1);
        }
        return result;
    }

    inline int64_t InvokeLong(MonoMethod* method, void** args)
    {
        return *static_cast<int64_t*>(mono_object_unbox(Invoke(method, args)));
    }

    template<typename T>
    std::vector<T> ArrayOf(MonoObject* array)
    {
        auto* values = reinterpret_cast<MonoArray*>(array);
        const T* first = mono_array_addr(values, T, 0);
        return std::vector<T>(first, first + mono_array_length(values));
    }

    // One line of the closing report: the kit's run over a reference's, its time scaled by `scale`
    // when it did a slice of the reference's work. Work spread over threads compares real time: the
    // calling thread's CPU time only counts its waiting.
    struct Ratio
    {
        std::string kit;
        std::string reference;
        double scale = 1.0;
        bool realTime = false;
    };

    class RatioReporter : public benchmark::ConsoleReporter
    {
    public:
        RatioReporter(std::string title, std::vector<Ratio> ratios)
            : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular), m_Title(std::move(title)),
              m_Ratios(std::move(ratios))
        {
        }

        void ReportRuns(const std::vector<Run>& runs) override
        {
            ConsoleReporter::ReportRuns(runs);
            for (const Run& run : runs)
            {
                bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
                bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
                if ((single || median) && !run.error_occurred)
                {
                    m_Times[run.run_name.str()] = run.GetAdjustedCPUTime();
                    m_RealTimes[run.run_name.str()] = run.GetAdjustedRealTime();
                }
            }
        }

        void Finalize() override
        {
            ConsoleReporter::Finalize();
            printf("\n%s (medians of repetitions):\n", m_Title.c_str());
            for (const Ratio& ratio : m_Ratios)
            {
                const std::map<std::string, double>& times = ratio.realTime ? m_RealTimes : m_Times;
                auto kit = times.find(ratio.kit), other = times.find(ratio.reference);
                if (kit != times.end() && other != times.end())
                    printf("  %-28s over %-30s %.2f\n", ratio.kit.c_str(), ratio.reference.c_str(),
                           kit->second * ratio.scale / other->second);
            }
        }

    private:
        std::string m_Title;
        std::vector<Ratio> m_Ratios;
        std::map<std::string, double> m_Times;
        std::map<std::string, double> m_RealTimes;
    };

    inline int Run(int argc, char** argv, RatioReporter& reporter)
    {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
        return 0;
    }
}
