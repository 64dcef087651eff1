// Storing a 50 MB downloaded bundle in the bundle cache through the disk-cache file stream, in the
// web stream's 128 KiB pieces (files written, digests taken, the folder moved into place), against
// the same work done by hand: the pieces written with write(), the file read back through OpenSSL's
// SHA-256, the file renamed into place. Both report MB/s of bundle data; the counter "ratio" is
// ours over the hand-written one's.
#include "PlatformDependent/CommonWebPlugin/FileStreamDiskCache.h"
#include "PlatformDependent/CommonWebPlugin/WebStreamWriter.h"
#include "PlatformDependent/CommonWebPlugin/ZiruzWebStreamHeader.h"
#include "Runtime/Misc/CachingManager.h"
#include "Runtime/TestSupport/TemporaryFolder.h"
#include "Runtime/TestSupport/ThroughputComparison.h"
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <random>

namespace
{
    const size_t kBundleBytes = size_t(50) << 20;
    // 50 MB of contents make 400 such pieces: 52428800 / 131072.
    const size_t kPiece = 131072;

    // Holds one uncompressed web stream file and the folder both benchmarks write to. The fixed
    // seed gives the same bytes on each run, and the header is parsed only to learn where the data
    // starts.
    struct Fixture
    {
        TemporaryFolder home;
        std::vector<uint8_t> stream;
        size_t headerSize = 0;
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
            // This must be set before the caching manager is first used, so that the cache lies in
            // the temporary folder; BM_DiskCacheStore therefore gets the fixture before it makes a
            // stream.
            setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
        }
    };
    Fixture& GetFixture()
    {
        // Built on the first call, which both benchmarks make before their clocks start, so
        // generating the bundle is not measured.
        static Fixture fixture;
        return fixture;
    }
    ThroughputComparison s_Comparison(kBundleBytes);
}

static void BM_WriteAndDigest(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    const std::string written = fixture.home / "written";
    const std::string stored = fixture.home / "stored";
    std::vector<uint8_t> buffer(kPiece);
    double total = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        const int out = open(written.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        bool ok = out >= 0;
        // The loop starts behind the header, because the cache stream is fed only the data as
        // well; the last piece is whatever remains.
        for (size_t at = fixture.headerSize; ok && at < fixture.stream.size(); at += kPiece)
        {
            const size_t length = std::min(kPiece, fixture.stream.size() - at);
            ok = write(out, fixture.stream.data() + at, length) == ssize_t(length);
        }
        // close stands first in the expression so that it is called even after a failed write, and
        // its own failure counts too.
        ok = close(out) == 0 && ok;
        EVP_MD_CTX* context = EVP_MD_CTX_new();
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned digestLength = 0;
        const int in = open(written.c_str(), O_RDONLY);
        ok = ok && in >= 0 && EVP_DigestInit_ex(context, EVP_sha256(), nullptr) == 1;
        for (ssize_t got; ok && (got = read(in, buffer.data(), buffer.size())) > 0;)
            ok = EVP_DigestUpdate(context, buffer.data(), size_t(got)) == 1;
        ok = ok && EVP_DigestFinal_ex(context, digest, &digestLength) == 1;
        EVP_MD_CTX_free(context);
        if (in >= 0)
            close(in);
        ok = ok && std::rename(written.c_str(), stored.c_str()) == 0;
        if (!ok)
            state.SkipWithError("writing or digesting failed");
        // The total is taken before the stored file is removed, so the removal does not enter the
        // reported rate.
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(digest);
        state.PauseTiming();
        std::remove(stored.c_str());
        state.ResumeTiming();
    }
    s_Comparison.ReportReference(state, total);
}

static void BM_DiskCacheStore(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    double total = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        {
            // The inner scope destroys the stream before the clock is read, so its destructor's
            // work counts, and the cache is cleaned only after the stream is gone.
            UncompressedFileStreamDiskCache stream("http://127.0.0.1/bench", 1,
                                                   int32_t(fixture.stream.size() - fixture.headerSize));
            for (size_t at = fixture.headerSize; at < fixture.stream.size(); at += kPiece)
                stream.FeedData(fixture.stream.data() + at, std::min(kPiece, fixture.stream.size() - at));
            // Finish belongs to the timed work, as the rename does in the reference. The error is
            // looked at once, after it, for all the pieces together.
            stream.Finish();
            if (stream.HasError())
                state.SkipWithError(stream.GetError().c_str());
        }
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        // Each iteration starts with an empty cache; otherwise the later ones would replace an
        // entry of the same URL and version instead of adding one.
        GetCachingManager().GetCurrentCache().CleanCache();
        state.ResumeTiming();
    }
    s_Comparison.ReportOurs(state, total);
}

// Benchmarks run in the order they are registered, so the reference total is reported before ours.
// Real time is used because waiting for the disk is not CPU time.
BENCHMARK(BM_WriteAndDigest)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_DiskCacheStore)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
