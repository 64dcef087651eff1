// Decoding a 50 MB bundle's LZMA data through the compressed file stream, in the web stream's
// 128 KiB pieces, against `xz -d` decoding the same coded data from a file to /dev/null. The bundle
// is bundle-like: runs of text (names, scripts), float vertex data and incompressible texture
// bytes. Both report MB/s of decoded output; the counter "ratio" is ours over xz's.
#include "PlatformDependent/CommonWebPlugin/FileStream.h"
#include "PlatformDependent/CommonWebPlugin/WebStreamWriter.h"
#include "Runtime/TestSupport/TemporaryFolder.h"
#include "Runtime/TestSupport/ThroughputComparison.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>

namespace
{
    const size_t kBundleBytes = size_t(50) << 20;

    // Appends runs of a randomly chosen kind until the size is reached, then cuts off what the
    // last run added beyond it. The fixed seed makes the data the same on each run.
    std::vector<uint8_t> MakeBundleData()
    {
        std::mt19937 random(7);
        std::vector<uint8_t> data;
        data.reserve(kBundleBytes);
        const char* words[] = { "m_GameObject", "m_Transform", "Renderer", "MeshFilter", "m_Materials", "Town_" };
        while (data.size() < kBundleBytes)
        {
            switch (random() % 3)
            {
            case 0:
                for (int i = 0; i < 200; ++i)
                {
                    const char* word = words[random() % 6];
                    data.insert(data.end(), word, word + strlen(word));
                }
                break;
            case 1:
                for (int i = 0; i < 2000; ++i)
                {
                    // One of 1000 values from 0 to 9.99 in steps of 0.01, so the four-byte
                    // patterns recur and can be compressed; a run is 8000 bytes.
                    const float value = float(random() % 1000) * 0.01f;
                    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&value);
                    data.insert(data.end(), bytes, bytes + 4);
                }
                break;
            default:
                for (int i = 0; i < 4000; ++i)
                    data.push_back(uint8_t(random()));
            }
        }
        data.resize(kBundleBytes);
        return data;
    }

    // Holds the coded data twice, in memory for the file stream and as a file for xz; the two
    // differ only in the size field.
    struct Fixture
    {
        std::vector<uint8_t> coded;
        TemporaryFolder folder;
        std::string path;
        Fixture()
        {
            const std::vector<uint8_t> data = MakeBundleData();
            EncodeLzmaAlone(data.data(), data.size(), coded);
            // xz reads the alone format's "size unknown" and end marker; ours, the size.
            std::vector<uint8_t> forXz = coded;
            // The size field is the 8 bytes after the properties byte and the 4-byte dictionary
            // size, at offsets 5 to 12; all ones mean that the size is unknown.
            for (int i = 0; i < 8; ++i)
                forXz[5 + i] = 0xFF;
            path = folder / "bundle.lzma";
            // The temporary ofstream is destroyed at the end of the statement, which flushes and
            // closes the file before xz opens it.
            std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(forXz.data()), forXz.size());
        }
    };
    Fixture& GetFixture()
    {
        // Made on the first call, before either benchmark starts its clock.
        static Fixture fixture;
        return fixture;
    }
    ThroughputComparison s_Comparison(kBundleBytes);
}

static void BM_XzDecode(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    const std::string command = "xz -d --format=lzma --stdout " + fixture.path + " > /dev/null";
    double total = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        // Starting the shell and xz is part of the measured time, and so is reading the file.
        if (system(command.c_str()) != 0)
            state.SkipWithError("xz failed");
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    s_Comparison.ReportReference(state, total);
}

static void BM_CompressedFileStream(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    double total = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        // Each iteration decodes from the first byte and so needs a new stream. It is destroyed
        // after the total is taken, so freeing the output is not counted.
        CompressedFileStreamMemory stream;
        for (size_t at = 0; at < fixture.coded.size(); at += 131072)
            stream.FeedData(fixture.coded.data() + at, std::min<size_t>(131072, fixture.coded.size() - at));
        // Comparing the size catches a stream that stopped early, since nothing is checked while
        // the pieces are fed.
        if (stream.GetProcessedSize() != kBundleBytes)
            state.SkipWithError(stream.GetError().c_str());
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    s_Comparison.ReportOurs(state, total);
}

// xz is registered first so that its total is reported before ours.
BENCHMARK(BM_XzDecode)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_CompressedFileStream)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
