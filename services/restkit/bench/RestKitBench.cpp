// The REST kit against the libraries a user would pick instead, in one embedded runtime: decoding
// and encoding about 1 MB of JSON against Newtonsoft.Json, an OAuth header against HMAC-SHA1 alone
// over the same base, and GETs of 2 KB of JSON through the client on the running player (its loop
// unthrottled) against HttpWebRequest on as many threads as the client keeps in flight. Each case
// reports both sides and a ratio: for JSON and the GETs the kit's rate over the reference's (higher
// is better), for the header the kit's time over HMAC-SHA1's (lower is better).
#include "Runtime/TestSupport/PlayerBench/PlayerBench.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/TestSupport/LocalHttpServer.h"
#include <benchmark/benchmark.h>
#include <mono/metadata/object.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
    const int kRecords = 5000;
    const int kDocumentPasses = 5;
    const int kHeaderPasses = 20000;
    const int kGets = 1000;
    const int kInFlight = 16;
    // Records of about 100 bytes: 2 KB answers.
    const char* const kGetPath = "json/20";
    const double kGetPatienceSeconds = 120;

    typedef std::chrono::steady_clock Clock;

    bool s_PlayerStarted = false;

    MonoImage* BenchImage()
    {
        static MonoImage* image = [] {
            MonoImage* opened = bench::StartPlayerWithAssembly(ZIRUZ_BENCH_APP, ZIRUZ_MANAGED_DIR,
                                                               "RestKitBenchManaged.dll", bench::GameClock::Simulated);
            // HttpWebRequest reads the class libraries' network settings through the domain's
            // configuration file, which an embedding host has to name; none need exist.
            mono_domain_set_config(mono_domain_get(), ZIRUZ_BENCH_APP "/", ZIRUZ_BENCH_APP "/RestKitBench.config");
            s_PlayerStarted = true;
            return opened;
        }();
        return image;
    }

    MonoObject* Call(const char* method, void** args = nullptr)
    {
        return bench::CallStatic(BenchImage(), std::string("Morvask.RestKit.Bench.RestKitBench:") + method, args);
    }

    int CallInt(const char* method, void** args = nullptr)
    {
        return *static_cast<int*>(mono_object_unbox(Call(method, args)));
    }

    double Nanoseconds(const char* method, int passes)
    {
        void* args[] = { &passes };
        return double(*static_cast<int64_t*>(mono_object_unbox(Call(method, args))));
    }

    double DocumentMegabytes()
    {
        static const double megabytes = [] {
            int records = kRecords;
            void* args[] = { &records };
            return CallInt("MakeDocument(int)", args) / 1e6;
        }();
        return megabytes;
    }

    // Both sides in each iteration, so that the ratio compares passes of the same moment.
    void CompareDocument(benchmark::State& state, const char* ours, const char* reference, const char* name)
    {
        const double megabytes = DocumentMegabytes();
        Nanoseconds(ours, 1);
        Nanoseconds(reference, 1);
        double kit = 0, theirs = 0;
        for (auto _ : state)
        {
            const double ns = Nanoseconds(ours, kDocumentPasses);
            kit += ns;
            theirs += Nanoseconds(reference, kDocumentPasses);
            state.SetIterationTime(ns * 1e-9);
        }
        const double passes = double(state.iterations()) * kDocumentPasses;
        state.counters["kit MB/s"] = megabytes * passes / (kit * 1e-9);
        state.counters[std::string(name) + " MB/s"] = megabytes * passes / (theirs * 1e-9);
        state.counters["ratio"] = theirs / kit;
    }

    void BM_DecodeJson(benchmark::State& state)
    {
        CompareDocument(state, "DecodeKit(int)", "DecodeNewtonsoft(int)", "JToken.Parse");
    }
    BENCHMARK(BM_DecodeJson)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

    void BM_EncodeJson(benchmark::State& state)
    {
        CompareDocument(state, "EncodeKit(int)", "EncodeNewtonsoft(int)", "SerializeObject");
    }
    BENCHMARK(BM_EncodeJson)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

    void BM_AuthorizationHeader(benchmark::State& state)
    {
        Nanoseconds("HeaderKit(int)", 100);
        Nanoseconds("HeaderHmacAlone(int)", 100);
        double kit = 0, hmac = 0;
        for (auto _ : state)
        {
            const double ns = Nanoseconds("HeaderKit(int)", kHeaderPasses);
            kit += ns;
            hmac += Nanoseconds("HeaderHmacAlone(int)", kHeaderPasses);
            state.SetIterationTime(ns * 1e-9);
        }
        const double passes = double(state.iterations()) * kHeaderPasses;
        state.counters["header us"] = kit * 1e-3 / passes;
        state.counters["HMACSHA1 us"] = hmac * 1e-3 / passes;
        state.counters["ratio"] = kit / hmac;
    }
    BENCHMARK(BM_AuthorizationHeader)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

    double ClientGetSeconds(const LocalHttpServer& server)
    {
        const std::string base = server.Url("/");
        MonoString* url = mono_string_new(mono_domain_get(), base.c_str());
        MonoString* path = mono_string_new(mono_domain_get(), kGetPath);
        int total = kGets, inFlight = kInFlight;
        void* args[] = { url, path, &total, &inFlight };
        const Clock::time_point start = Clock::now();
        Call("StartGets(string,string,int,int)", args);
        while (CallInt("CompletedGets()") < kGets)
        {
            if (std::chrono::duration<double>(Clock::now() - start).count() > kGetPatienceSeconds)
                bench::Fail("the client's GETs did not finish in time");
            bench::RunSimulatedFrame();
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (CallInt("FailedGets()") != 0)
            bench::Fail("some of the client's GETs failed");
        return seconds;
    }

    double ReferenceGetSeconds(const LocalHttpServer& server)
    {
        MonoString* url = mono_string_new(mono_domain_get(), server.Url(std::string("/") + kGetPath).c_str());
        int total = kGets, threads = kInFlight;
        void* args[] = { url, &total, &threads };
        return double(*static_cast<int64_t*>(mono_object_unbox(Call("ReferenceGets(string,int,int)", args)))) * 1e-9;
    }

    void BM_ClientGets(benchmark::State& state)
    {
        BenchImage();
        LocalHttpServer server;
        double client = 0, reference = 0;
        for (auto _ : state)
        {
            const double seconds = ClientGetSeconds(server);
            client += seconds;
            reference += ReferenceGetSeconds(server);
            state.SetIterationTime(seconds);
        }
        const double gets = double(state.iterations()) * kGets;
        state.counters["client GET/s"] = gets / client;
        state.counters["HttpWebRequest GET/s"] = gets / reference;
        state.counters["ratio"] = reference / client;
    }
    BENCHMARK(BM_ClientGets)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
}

// The player shuts down before the program ends: shut down from an exit handler after downloads,
// it crashed in the runtime.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (s_PlayerStarted)
        PlayerShutdown(true, true);
    return 0;
}
