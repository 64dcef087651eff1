// Downloading a 50 MB file from the local test server through the download object, against the
// `curl` program fetching the same file from the same server to /dev/null. Both report MB/s; the
// counter "ratio" is ours over curl's. The server is the same Python one for both, so its own speed
// bounds both figures alike.
#include "PlatformDependent/iPhonePlayer/iPhoneWWW.h"
#include "Runtime/TestSupport/LocalHttpServer.h"
#include "Runtime/TestSupport/TemporaryFolder.h"
#include "Runtime/TestSupport/ThroughputComparison.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <random>

namespace
{
    const size_t kFileBytes = size_t(50) << 20;

    struct Fixture
    {
        TemporaryFolder folder;
        LocalHttpServer* server;
        Fixture()
        {
            std::mt19937 random(3);
            std::string bytes(kFileBytes, 0);
            for (char& c : bytes)
                c = char(random());
            folder.WriteFile("file.bin", bytes);
            server = new LocalHttpServer(folder.Path());
        }
        ~Fixture() { delete server; }
    };
    Fixture& GetFixture()
    {
        static Fixture fixture;
        return fixture;
    }
    ThroughputComparison s_Comparison(kFileBytes);

    double Seconds(std::chrono::steady_clock::time_point start)
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
}

static void BM_CurlProgram(benchmark::State& state)
{
    const std::string command = "curl -s -f -o /dev/null " + GetFixture().server->Url("/files/file.bin");
    double total = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        if (system(command.c_str()) != 0)
            state.SkipWithError("curl failed");
        total += Seconds(start);
    }
    s_Comparison.ReportReference(state, total);
}

static void BM_WWW(benchmark::State& state)
{
    const std::string url = GetFixture().server->Url("/files/file.bin");
    double total = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        WWW* www = WWW::Create(url.c_str(), nullptr, -1, {}, false, 0);
        www->Retain();
        WaitForWWWDownload(*www);
        if (www->GetError() != nullptr || www->GetSize() != kFileBytes)
            state.SkipWithError("download failed");
        www->Release();
        total += Seconds(start);
    }
    s_Comparison.ReportOurs(state, total);
}

BENCHMARK(BM_CurlProgram)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_WWW)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
