// The message serializer and the payload hash under Mono, against protoc-generated C++ and a plain
// C loop on the same bytes, in one run, ending with each managed case over its reference. The
// managed side runs in this process's embedded runtime.
#include "records.pb.h"
#include <benchmark/benchmark.h>
#include <mono/jit/jit.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/debug-helpers.h>
#include <mono/metadata/mono-config.h>
#include <mono/metadata/object.h>
#include <unistd.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace
{
    // Looks up a static method by "Namespace.Class:Method(types)"; the true argument says that the
    // text includes the namespace. A failed look-up ends the process, so callers need no null
    // check.
    MonoMethod* FindMethod(MonoImage* image, const char* signature)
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

    // Holds the runtime's domain and the four method handles, looked up once so that no measured
    // call pays for a search by name.
    struct Managed
    {
        MonoDomain* domain = nullptr;
        MonoMethod* payload = nullptr;
        MonoMethod* encode = nullptr;
        MonoMethod* decode = nullptr;
        MonoMethod* hash = nullptr;

        Managed()
        {
            // The configuration and the assembly search path are set before the runtime starts,
            // because assemblies are already being loaded while it starts.
            mono_config_parse(nullptr);
            mono_set_assemblies_path(ZIRUZ_MANAGED_DIR);
            domain = mono_jit_init_version("WireBench", "v4.0.30319");
            MonoAssembly* assembly = mono_domain_assembly_open(domain, ZIRUZ_MANAGED_DIR "/WireBenchManaged.dll");
            if (assembly == nullptr)
            {
                fprintf(stderr, "cannot load WireBenchManaged.dll\n");
                exit(1);
            }
            MonoImage* image = mono_assembly_get_image(assembly);
            payload = FindMethod(image, "Morvask.Bench.WireBench:Payload(string)");
            encode = FindMethod(image, "Morvask.Bench.WireBench:Encode(string,int)");
            decode = FindMethod(image, "Morvask.Bench.WireBench:Decode(string,int)");
            hash = FindMethod(image, "Morvask.Bench.WireBench:Hash(int,int)");
        }

        // Copies the fixture's bytes out of the managed array, so the result doesn't depend on the
        // garbage collector. The explicit length keeps zero bytes, which are ordinary in protobuf
        // data.
        std::string Payload(const char* name)
        {
            void* args[] = { mono_string_new(domain, name) };
            MonoArray* bytes = reinterpret_cast<MonoArray*>(Invoke(payload, args));
            const char* data = mono_array_addr(bytes, char, 0);
            return std::string(data, mono_array_length(bytes));
        }

        // Calls Encode or Decode for a whole batch. A string argument is passed as the object
        // itself but an int as a pointer to it, as mono_runtime_invoke expects. The boxed int64
        // that comes back is what RunManaged adds up as allocation.
        int64_t Run(MonoMethod* method, const char* name, int iterations)
        {
            void* args[] = { mono_string_new(domain, name), &iterations };
            return *static_cast<int64_t*>(mono_object_unbox(Invoke(method, args)));
        }

        int64_t Hash(int size, int iterations)
        {
            void* args[] = { &size, &iterations };
            return *static_cast<int64_t*>(mono_object_unbox(Invoke(hash, args)));
        }

        // Passes null for the instance, so it serves static methods only. A managed exception ends
        // the process, so the callers above can unbox the result without a check.
        MonoObject* Invoke(MonoMethod* method, void** args)
        {
            MonoObject* exception = nullptr;
            MonoObject* result = mono_runtime_invoke(method, nullptr, args, &exception);
            if (exception != nullptr)
            {
                fprintf(stderr, "managed benchmark failed\n");
                exit(1);
            }
            return result;
        }
    };

    Managed& Runtime()
    {
        // The runtime starts on the first call and is then shared by all cases; a process can hold
        // only one embedded Mono runtime.
        static Managed managed;
        return managed;
    }

    // Each case: the fixture name and the generated class of the same record.
    template<typename Record>
    struct Case
    {
        // The managed encoder or decoder, run in batches; counts what it allocates per operation.
        static void RunManaged(benchmark::State& state, const char* name, MonoMethod* Managed::*method)
        {
            // The handle is chosen through a pointer to a data member, so encoding and decoding
            // share this loop. Payload is called before the loop and serves only the size counter.
            Managed& m = Runtime();
            std::string bytes = m.Payload(name);
            int64_t allocated = 0;
            int64_t iterations = 0;
            // One call into Mono runs 256 operations, which spreads the cost of the transition and
            // of the name string over them.
            const int batch = 256;
            while (state.KeepRunningBatch(batch))
            {
                allocated += m.Run(m.*method, name, batch);
                iterations += batch;
            }
            state.counters["bytes"] = static_cast<double>(bytes.size());
            // Run returns a total for its batch, so the sum is divided by operations and not by
            // calls: one batch returning 25,600 gives 25,600 / 256 = 100 per operation.
            state.counters["alloc/op"] = static_cast<double>(allocated) / static_cast<double>(iterations);
        }
        static void ManagedEncode(benchmark::State& state, const char* name)
        {
            RunManaged(state, name, &Managed::encode);
        }
        static void ManagedDecode(benchmark::State& state, const char* name)
        {
            RunManaged(state, name, &Managed::decode);
        }

        // Fills the C++ record from the managed side's own bytes, so both encoders write the same
        // values. A run marked with an error here is later left out of the ratios by
        // RatioReporter.
        static void NativeEncode(benchmark::State& state, const char* name)
        {
            std::string bytes = Runtime().Payload(name);
            Record record;
            if (!record.ParseFromString(bytes))
                state.SkipWithError("protobuf could not parse the bytes");
            // Declared outside the loop so that later passes reuse its buffer, and so that the
            // last output can be compared afterwards.
            std::string out;
            for (auto _ : state)
            {
                out.clear();
                record.SerializeToString(&out);
                benchmark::DoNotOptimize(out.data());
            }
            // Byte equality, not just equal meaning, is required: a different field order or an
            // extra default value would make the two encoders do different work. The check stays
            // outside the timed loop.
            if (out != bytes)
                state.SkipWithError("protobuf wrote other bytes");
            state.counters["bytes"] = static_cast<double>(bytes.size());
        }

        static void NativeDecode(benchmark::State& state, const char* name)
        {
            std::string bytes = Runtime().Payload(name);
            for (auto _ : state)
            {
                // A new record each pass, so its construction and destruction are timed together
                // with the parsing.
                Record record;
                benchmark::DoNotOptimize(record.ParseFromString(bytes));
            }
            state.counters["bytes"] = static_cast<double>(bytes.size());
        }
    };

    // The hash as one plain loop, the reference for the managed version.
    int32_t PlainPayloadHash(const uint8_t* data, int length)
    {
        // Unsigned arithmetic wraps by definition, which the multiplication relies on. A length of
        // zero skips the loop, and the start value still goes through the mixing steps below.
        uint32_t h = 0x811C9DC5u;
        for (int i = 0; i < length; i++)
            h = (h ^ data[i]) * 16777619u;
        int32_t s = static_cast<int32_t>(h);
        // The additions go through uint32_t because signed overflow is undefined, while the right
        // shifts stay signed and copy the sign bit. Making s unsigned would change the hash: -256
        // >> 7 is -2, but the same bits shifted unsigned give 33554430.
        s = static_cast<int32_t>(static_cast<uint32_t>(s) + (static_cast<uint32_t>(s) << 13));
        s ^= s >> 7;
        s = static_cast<int32_t>(static_cast<uint32_t>(s) + (static_cast<uint32_t>(s) << 3));
        s ^= s >> 17;
        s = static_cast<int32_t>(static_cast<uint32_t>(s) + (static_cast<uint32_t>(s) << 5));
        return s;
    }

    void ManagedHash(benchmark::State& state)
    {
        int size = static_cast<int>(state.range(0));
        // Each managed call hashes about 1 MiB whatever the size: 64 bytes give a batch of 16,384
        // and 64 KiB a batch of 16. The lower bound of 1 keeps the batch from becoming zero for
        // sizes above 1 MiB.
        int batch = std::max(1, (1 << 20) / size);
        while (state.KeepRunningBatch(batch))
            Runtime().Hash(size, batch);
        // With KeepRunningBatch the iteration count is in single hashes, not batches, so
        // multiplying by size alone is right.
        state.SetBytesProcessed(state.iterations() * size);
    }

    void NativeHash(benchmark::State& state)
    {
        std::vector<uint8_t> data(state.range(0));
        // Fills the buffer with a fixed pattern before timing starts; the cast keeps the low byte,
        // so the values begin 7, 138, 13.
        for (size_t i = 0; i < data.size(); i++)
            data[i] = static_cast<uint8_t>(i * 131 + 7);
        for (auto _ : state)
            benchmark::DoNotOptimize(PlainPayloadHash(data.data(), static_cast<int>(data.size())));
        state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(data.size()));
    }

    // The console table, then each managed case over its reference in the same run: the ratio of
    // the median CPU times of all repetitions.
    class RatioReporter : public benchmark::ConsoleReporter
    {
    public:
        RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

        void ReportRuns(const std::vector<Run>& runs) override
        {
            ConsoleReporter::ReportRuns(runs);
            for (const Run& run : runs)
            {
                // Keeps the single repetitions and drops the library's own aggregate rows, which
                // would otherwise be mixed into the median. The times are per iteration in the
                // run's unit; the "ns" heading in Finalize holds because no case sets another
                // unit.
                if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                    times[run.run_name.str()].push_back(run.GetAdjustedCPUTime());
            }
        }

        void Finalize() override
        {
            ConsoleReporter::Finalize();
            printf("\nmanaged over reference, median CPU times (ns):\n");
            for (auto& [name, managed] : times)
            {
                // Only names with "/mono" start a line; the others are references, found from
                // there.
                size_t at = name.find("/mono");
                if (at == std::string::npos)
                    continue;
                for (const char* reference : { "/protobuf-cpp", "/plain-c" })
                {
                    // Swaps the five characters of "/mono" for the reference's part and keeps what
                    // follows: "PayloadHash/mono/64" becomes "PayloadHash/plain-c/64". A reference
                    // that doesn't exist, was filtered out or failed is not in the map, and its
                    // line is skipped.
                    auto other = times.find(name.substr(0, at) + reference + name.substr(at + 5));
                    if (other == times.end())
                        continue;
                    double mono = Median(managed);
                    double native = Median(other->second);
                    printf("  %-28s %12.0f %12.0f %s  %.2f\n", name.c_str(), mono, native, reference + 1,
                           mono / native);
                }
            }
        }

    private:
        static double Median(std::vector<double>& values)
        {
            // Sorts the stored times in place, since their order isn't needed again. The list must
            // not be empty; ReportRuns creates an entry only when it adds a time. For 4, 1, 3, 2
            // the result is (2 + 3) / 2 = 2.5.
            std::sort(values.begin(), values.end());
            size_t half = values.size() / 2;
            return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
        }

        std::map<std::string, std::vector<double>> times;
    };

    // The names of a pair may differ only in "/mono" against "/protobuf-cpp", or Finalize won't
    // match them. The fixture name is kept as a pointer until the cases run, so it must outlive
    // this call, as the literals in main do.
    template<typename Record>
    void Register(const char* label, const char* name)
    {
        std::string base = label;
        benchmark::RegisterBenchmark((base + "/encode/mono").c_str(), &Case<Record>::ManagedEncode, name);
        benchmark::RegisterBenchmark((base + "/encode/protobuf-cpp").c_str(), &Case<Record>::NativeEncode, name);
        benchmark::RegisterBenchmark((base + "/decode/mono").c_str(), &Case<Record>::ManagedDecode, name);
        benchmark::RegisterBenchmark((base + "/decode/protobuf-cpp").c_str(), &Case<Record>::NativeDecode, name);
    }
}

int main(int argc, char** argv)
{
    // The record type and the fixture must describe the same message, because the native cases
    // parse the fixture's bytes as that type.
    Register<qirn::Game::MoveInfo>("MoveInfo", "moveinfo_full");
    Register<qirn::Game::PlayerInfo>("PlayerInfo", "playerinfo_full");
    Register<qirn::Game::RoomListAns>("RoomListAns40", "roomlistans_many");
    Register<qirn::Game::RXSaveData_v1>("SaveLarge", "save_large");
    // Both hash cases need the same range, as the size is part of the name that pairs them: 64,
    // 512, 4096, 32768 and 65536 bytes.
    benchmark::RegisterBenchmark("PayloadHash/mono", ManagedHash)->RangeMultiplier(8)->Range(64, 64 << 10);
    benchmark::RegisterBenchmark("PayloadHash/plain-c", NativeHash)->RangeMultiplier(8)->Range(64, 64 << 10);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
