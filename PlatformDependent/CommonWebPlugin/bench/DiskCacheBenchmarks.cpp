// Storing a 50 MB downloaded bundle in the bundle cache through the disk-cache file stream, in the
// web stream's 128 KiB pieces (files written, digests taken, the folder moved into place), against
// the shell storing the same bytes and digesting them: `cat` into a file, then `sha256sum`. Both
// report MB/s of bundle data; the counter "ratio" is ours over the shell's.
#include "PlatformDependent/CommonWebPlugin/FileStreamDiskCache.h"
#include "PlatformDependent/CommonWebPlugin/WebStreamWriter.h"
#include "PlatformDependent/CommonWebPlugin/ZiruzWebStreamHeader.h"
#include "Runtime/Misc/CachingManager.h"
#include "Runtime/TestSupport/TemporaryFolder.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>

namespace
{
    const size_t kBundleBytes = size_t(50) << 20;
    const size_t kPiece = 131072;

    struct Fixture
    {
        TemporaryFolder home;
        std::vector<uint8_t> stream;
        size_t headerSize = 0;
        std::string path;
        Fixture()
        {
            std::mt19937 random(11);
            std::vector<uint8_t> contents(kBundleBytes);
            for (uint8_t& byte : contents)
                byte = uint8_t(random() >> 13);
            WriteWebStreamFile({ { "CustomAssetBundle-bench", contents } }, false, stream);
            ZiruzWebStreamHeader header;
            ParseZiruzWebStreamHeader(header, stream.data(), stream.data() + stream.size());
            headerSize = header.headerSize;
            path = home / "download";
            std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(contents.data()), contents.size());
            setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
        }
    };
    Fixture& GetFixture()
    {
        static Fixture fixture;
        return fixture;
    }
    double s_OursSeconds = 0;
    double s_ShellSeconds = 0;

    void Report(benchmark::State& state, double seconds)
    {
        state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBundleBytes));
        state.counters["MB/s"] = double(kBundleBytes) / (1 << 20) / (seconds / double(state.iterations()));
        if (s_OursSeconds > 0 && s_ShellSeconds > 0)
            state.counters["ratio"] = s_ShellSeconds / s_OursSeconds;
    }
}

static void BM_ShellStoreAndDigest(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    const std::string stored = fixture.home / "stored";
    const std::string command = "cat " + fixture.path + " > " + stored + " && sha256sum " + stored + " > /dev/null";
    double total = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        if (system(command.c_str()) != 0)
            state.SkipWithError("the shell failed");
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        std::remove(stored.c_str());
        state.ResumeTiming();
    }
    s_ShellSeconds = total / double(state.iterations());
    Report(state, total);
}

static void BM_DiskCacheStore(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    double total = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        {
            UncompressedFileStreamDiskCache stream("http://127.0.0.1/bench", 1,
                                                   int32_t(fixture.stream.size() - fixture.headerSize));
            for (size_t at = fixture.headerSize; at < fixture.stream.size(); at += kPiece)
                stream.FeedData(fixture.stream.data() + at, std::min(kPiece, fixture.stream.size() - at));
            stream.Finish();
            if (stream.HasError())
                state.SkipWithError(stream.GetError().c_str());
        }
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        GetCachingManager().GetCurrentCache().CleanCache();
        state.ResumeTiming();
    }
    s_OursSeconds = total / double(state.iterations());
    Report(state, total);
}

BENCHMARK(BM_ShellStoreAndDigest)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_DiskCacheStore)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
