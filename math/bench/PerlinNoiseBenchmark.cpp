/*
 * Times two noise functions over the same grid after checking that they agree to within 1e-4 at
 * each point. Grid fills the shared table p, compares both functions, then runs the timed loop on
 * the one given as its template argument. The plain noise reads p, so the table must be filled
 * before its first call.
 */
#include "math/PerlinNoise.h"
#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

// Noise over a 256 × 256 grid of points an irregular step apart: the engine's, and a plain C
// transcription of the reference noise in the plane z = 0 with its permutation.
namespace
{
    const unsigned char kPermutation[256] = {
        151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
        8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
        117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
        71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
        55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
        18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
        124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
        28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
        129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
        242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
        181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
        67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180,
    };
    // The permutation twice over, so sums need no wrapping: p[X] + Y + 1 is at most 255 + 255 + 1
    // = 511.
    int p[512];

    // Eases from 0 to 1 with zero slope at both ends, which hides the cell borders; 0.5 maps to
    // 0.5.
    float fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
    float lerp(float t, float a, float b) { return a + t * (b - a); }
    float grad(int hash, float x, float y)
    {
        // The low four bits choose a gradient direction, and the terms in z drop out as 0: hash 1
        // gives -x + y.
        int h = hash & 15;
        float u = h < 8 ? x : y, v = h < 4 ? y : h == 12 || h == 14 ? x : 0;
        return ((h & 1) ? -u : u) + ((h & 2) ? -v : v);
    }
    // A call, as the engine's is from another library.
    __attribute__((noinline)) float noise(float x, float y)
    {
        // Mirrors the noise about both axes; with no negative input, the casts below round down.
        x = fabsf(x);
        y = fabsf(y);
        // The mask repeats the pattern every 256 cells; the fractions below subtract the unmasked
        // integer part.
        int X = (int)x & 255, Y = (int)y & 255;
        x -= (int)x;
        y -= (int)y;
        float u = fade(x), v = fade(y);
        int A = p[X] + Y, B = p[X + 1] + Y;
        // Blends the four corners of the cell, first along x and then along y; each corner sees
        // the point relative to itself, hence the - 1.
        return lerp(v, lerp(u, grad(p[p[A]], x, y), grad(p[p[B]], x - 1, y)),
                    lerp(u, grad(p[p[A + 1]], x, y - 1), grad(p[p[B + 1]], x - 1, y - 1)));
    }

    // The function is a template argument, so it is known at compile time and not called through a
    // variable pointer.
    template<float (*Noise)(float, float)>
    void Grid(benchmark::State& state)
    {
        for (int i = 0; i < 512; ++i)
            p[i] = kPermutation[i & 255];
        // Both noises must give the same values over the grid, or the two do different work.
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                if (std::fabs(noise(float(x) * 0.173F, float(y) * 0.291F) -
                              PerlinNoise(float(x) * 0.173F, float(y) * 0.291F)) > 1e-4F)
                {
                    state.SkipWithError("the engine's noise differs from the plain transcription's");
                    return;
                }
        // Accumulates each sample and is handed to DoNotOptimize, so the calls cannot be dropped
        // as unused.
        float sum = 0.0F;
        for (auto _ : state)
        {
            for (int y = 0; y < 256; ++y)
                for (int x = 0; x < 256; ++x)
                    sum += Noise(float(x) * 0.173F, float(y) * 0.291F);
            benchmark::DoNotOptimize(sum);
        }
        // 65536 is 256 * 256, the samples of one iteration; the inverted rate is the time per
        // sample.
        state.counters["ns_per_sample"] = benchmark::Counter(double(state.iterations()) * 65536.0,
                                                             benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    void PlainPerlinNoise(benchmark::State& state) { Grid<noise>(state); }
    void EnginePerlinNoise(benchmark::State& state) { Grid<PerlinNoise>(state); }
}

BENCHMARK(PlainPerlinNoise);
BENCHMARK(EnginePerlinNoise);
