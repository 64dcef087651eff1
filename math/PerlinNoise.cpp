#include "math/PerlinNoise.h"
#include <cmath>
#include <cstdint>
#include <limits>

namespace
{
    // Ken Perlin's reference permutation of 0 to 255.
    constexpr uint8_t kPermutation[256] = {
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

    int Hash(int i) { return kPermutation[i & 255]; }

    // A coordinate of 0 or more into its lattice cell, wrapped by the period, and the fraction inside it.
    // Coordinates past int's range wrap before they become integers.
    int SplitCell(float& v)
    {
        if (v < 2147483648.0F)
        {
            const int whole = static_cast<int>(v);
            v -= static_cast<float>(whole);
            return whole & 255;
        }
        const float cell = std::floor(v);
        v -= cell;
        return static_cast<int>(std::fmod(cell, 256.0F));
    }

    float Fade(float t) { return t * t * t * (t * (t * 6.0F - 15.0F) + 10.0F); }

    float Blend(float t, float a, float b) { return a + t * (b - a); }

    // The gradient directions of the three-dimensional noise, taken in the plane z = 0.
    float CornerGradient(int hash, float x, float y)
    {
        const int h = hash & 15;
        const float u = h < 8 ? x : y;
        const float v = h < 4 ? y : (h == 12 || h == 14 ? x : 0.0F);
        return ((h & 1) ? -u : u) + ((h & 2) ? -v : v);
    }
}

float PerlinNoise(float x, float y)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return std::numeric_limits<float>::quiet_NaN();
    x = std::fabs(x);
    y = std::fabs(y);
    const int ix = SplitCell(x);
    const int iy = SplitCell(y);
    const float u = Fade(x);
    const float v = Fade(y);
    const int a = Hash(ix) + iy;
    const int b = Hash(ix + 1) + iy;
    // The three-dimensional corners' hashes at z = 0: p[p[A] + 0] and so on.
    return Blend(v, Blend(u, CornerGradient(Hash(Hash(a)), x, y), CornerGradient(Hash(Hash(b)), x - 1.0F, y)),
                 Blend(u, CornerGradient(Hash(Hash(a + 1)), x, y - 1.0F),
                       CornerGradient(Hash(Hash(b + 1)), x - 1.0F, y - 1.0F)));
}
