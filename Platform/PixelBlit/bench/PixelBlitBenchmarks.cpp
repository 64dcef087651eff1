// The blitter's conversion and halving of a 2048 x 2048 picture beside the plain loop a user would
// write for the same job; compare the pairs' pixel rates.
#include "Platform/PixelBlit/PixelBlit.h"
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <vector>

using namespace pixelblit;

namespace
{
    // The halving needs this even, and the products below cast to size_t before multiplying. One
    // picture is 2048 * 2048 * 4 = 16,777,216 bytes.
    constexpr int kSize = 2048;
    constexpr ChannelBits kNone = { 0, 0 };
    // After the depth and the float flag come red, green, blue and alpha, each as a shift and a
    // width within the little-endian pixel. A shift of 0 is thus the first byte in memory and 24
    // the fourth.
    const PixelFormat kRGBA32 = { 32, false, { 0, 8 }, { 8, 8 }, { 16, 8 }, { 24, 8 } };
    const PixelFormat kARGB32 = { 32, false, { 8, 8 }, { 16, 8 }, { 24, 8 }, { 0, 8 } };
    // Red takes the top five bits, green the middle six and blue the low five, so full red is the
    // word 0xF800.
    const PixelFormat kRGB565 = { 16, false, { 11, 5 }, { 5, 6 }, { 0, 5 }, kNone };

    // A photograph-like picture: gradients with a little noise.
    const std::vector<uint8_t>& Picture()
    {
        // Built once, on the first call, and shared from then on. The benchmarks call this before
        // their timed loops, so neither the build nor their copies count towards the rates.
        static const std::vector<uint8_t> pixels = [] {
            std::vector<uint8_t> p(size_t(kSize) * kSize * 4);
            uint32_t noise = 12345;
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x)
                {
                    // The seed is fixed and unsigned arithmetic wraps by definition, so each run
                    // measures the same picture.
                    noise = noise * 1664525 + 1013904223;
                    uint8_t* q = &p[(size_t(y) * kSize + x) * 4];
                    // The top four bits add 0 to 15. Near the right edge the sum can pass 255 and
                    // wraps in the byte: at x = 2047, 255 + 15 = 270 is stored as 14.
                    q[0] = uint8_t(x / 8 + (noise >> 28));
                    q[1] = uint8_t(y / 8 + (noise >> 24 & 15));
                    // The largest sum is 2047 + 2047 = 4094, and 4094 / 16 = 255, so blue does not
                    // wrap.
                    q[2] = uint8_t((x + y) / 16);
                    q[3] = 255;
                }
            return p;
        }();
        return pixels;
    }

    // Items are pixels over all iterations, which the library turns into a rate. Both sides of a
    // pair must pass the same count, or their rates cannot be compared.
    void Report(benchmark::State& state, int64_t pixels) { state.SetItemsProcessed(state.iterations() * pixels); }

    // The plain loops a user would write, over the picture's bytes into a buffer of their own that
    // nothing else points into.
    void PlainARGB32(const uint8_t* __restrict source, size_t size, uint8_t* __restrict target)
    {
        for (size_t i = 0; i < size; i += 4)
        {
            target[i] = source[i + 3];
            target[i + 1] = source[i];
            target[i + 2] = source[i + 1];
            target[i + 3] = source[i + 2];
        }
    }

    void PlainRGB565(const uint8_t* __restrict source, size_t size, uint8_t* __restrict target)
    {
        for (size_t i = 0, o = 0; i < size; i += 4, o += 2)
        {
            // Adding 127 before dividing by 255 rounds to the nearest level: a green of 128 gives
            // (128 * 63 + 127) / 255 = 32, where 8064 / 255 alone would give 31.
            const uint32_t word = uint32_t((source[i] * 31 + 127) / 255) << 11 |
                                  uint32_t((source[i + 1] * 63 + 127) / 255) << 5 |
                                  uint32_t((source[i + 2] * 31 + 127) / 255);
            // The low byte goes first, which makes the 16-bit word little-endian as the blitter's
            // format expects.
            target[o] = uint8_t(word);
            target[o + 1] = uint8_t(word >> 8);
        }
    }

    // The size goes unnamed because the dimensions come from kSize; it stays in the signature so
    // that CheckAgainstPlain can take this loop through the same function pointer as the others.
    void PlainHalve(const uint8_t* __restrict source, size_t, uint8_t* __restrict target)
    {
        const size_t row = size_t(kSize) * 4;
        for (int y = 0; y < kSize / 2; ++y)
            for (int x = 0; x < kSize / 2; ++x)
                for (int c = 0; c < 4; ++c)
                {
                    // The top left pixel of the box, at channel c. Its neighbours lie 4 bytes to
                    // the right and one row further down.
                    const size_t at = size_t(2 * y) * row + size_t(2 * x) * 4 + c;
                    target[(size_t(y) * (kSize / 2) + x) * 4 + c] =
                        uint8_t((source[at] + source[at + 4] + source[at + row] + source[at + row + 4] + 2) / 4);
                }
    }

    // The blitter's picture against the plain loop's for the same job: bytes within one step, or a
    // 565 word equal, else the two sides did different work.
    void CheckAgainstPlain(benchmark::State& state, const std::vector<uint8_t>& ours,
                           void (*plain)(const uint8_t*, size_t, uint8_t*), int tolerance)
    {
        // Sized as the blitter's output, so the plain loop handed in must write exactly that many
        // bytes. The callers run this after their timed loop, and the first byte out of tolerance
        // ends it.
        std::vector<uint8_t> reference(ours.size());
        plain(Picture().data(), Picture().size(), reference.data());
        for (size_t i = 0; i < ours.size(); ++i)
            if (std::abs(int(ours[i]) - int(reference[i])) > tolerance)
            {
                state.SkipWithError("the blitter's picture differs from the plain loop's");
                return;
            }
    }

    void BM_ConvertRGBA32ToARGB32_Blitter(benchmark::State& state)
    {
        std::vector<uint8_t> source = Picture(), target(source.size());
        Bitmap from = { kSize, kSize, kSize * 4, kRGBA32, source.data() };
        Bitmap to = { kSize, kSize, kSize * 4, kARGB32, target.data() };
        for (auto _ : state)
        {
            Blit(to, from, kBlitCopy);
            // Makes the buffer's address count as used, so that the optimiser cannot drop the
            // writes as having no reader.
            benchmark::DoNotOptimize(target.data());
        }
        Report(state, int64_t(kSize) * kSize);
        // Moving bytes involves no rounding, hence a tolerance of 0.
        CheckAgainstPlain(state, target, PlainARGB32, 0);
    }

    void BM_ConvertRGBA32ToARGB32_PlainLoop(benchmark::State& state)
    {
        std::vector<uint8_t> source = Picture(), target(source.size());
        for (auto _ : state)
        {
            PlainARGB32(source.data(), source.size(), target.data());
            benchmark::DoNotOptimize(target.data());
        }
        Report(state, int64_t(kSize) * kSize);
    }

    void BM_ConvertRGBA32ToRGB565_Blitter(benchmark::State& state)
    {
        std::vector<uint8_t> source = Picture(), target(size_t(kSize) * kSize * 2);
        Bitmap from = { kSize, kSize, kSize * 4, kRGBA32, source.data() };
        Bitmap to = { kSize, kSize, kSize * 2, kRGB565, target.data() };
        for (auto _ : state)
        {
            Blit(to, from, kBlitCopy);
            benchmark::DoNotOptimize(target.data());
        }
        Report(state, int64_t(kSize) * kSize);
        // Also 0: the blitter has to round to 565 exactly as the plain loop does.
        CheckAgainstPlain(state, target, PlainRGB565, 0);
    }

    void BM_ConvertRGBA32ToRGB565_PlainLoop(benchmark::State& state)
    {
        std::vector<uint8_t> source = Picture(), target(size_t(kSize) * kSize * 2);
        for (auto _ : state)
        {
            PlainRGB565(source.data(), source.size(), target.data());
            benchmark::DoNotOptimize(target.data());
        }
        Report(state, int64_t(kSize) * kSize);
    }

    // One mip level: 2048 x 2048 to 1024 x 1024 by averaging 2 x 2 boxes.
    void BM_HalveBilinear_Blitter(benchmark::State& state)
    {
        std::vector<uint8_t> source = Picture(), target(source.size() / 4);
        Bitmap from = { kSize, kSize, kSize * 4, kRGBA32, source.data() };
        // A row of the half-width picture is 1024 * 4 = 4096 bytes, which is kSize * 2.
        Bitmap to = { kSize / 2, kSize / 2, kSize * 2, kRGBA32, target.data() };
        for (auto _ : state)
        {
            Blit(to, from, kBlitBilinear);
            benchmark::DoNotOptimize(target.data());
        }
        // Source pixels are counted, four for each pixel written; the plain loop below reports the
        // same way.
        Report(state, int64_t(kSize) * kSize);
        // One step of difference is allowed, since a bilinear filter may round the mean of a box
        // differently.
        CheckAgainstPlain(state, target, PlainHalve, 1);
    }

    void BM_HalveBox_PlainLoop(benchmark::State& state)
    {
        std::vector<uint8_t> source = Picture(), target(source.size() / 4);
        for (auto _ : state)
        {
            PlainHalve(source.data(), source.size(), target.data());
            benchmark::DoNotOptimize(target.data());
        }
        Report(state, int64_t(kSize) * kSize);
    }
}

BENCHMARK(BM_ConvertRGBA32ToARGB32_Blitter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertRGBA32ToARGB32_PlainLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertRGBA32ToRGB565_Blitter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertRGBA32ToRGB565_PlainLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HalveBilinear_Blitter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HalveBox_PlainLoop)->Unit(benchmark::kMillisecond);
