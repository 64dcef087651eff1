/*
 * Encodes RGBA pictures into DXT1 or ETC1, 8 bytes for each 4 x 4 block. CompressTexture cuts the
 * picture into blocks and passes each to AppendDXT1 or AppendETC1, which append to the same output
 * and share nothing between blocks. Both measure error with Squared, against the colours a decoder
 * would rebuild and not the ideal ones.
 */
#include "tools/packer/TextureCompression.h"
#include "Runtime/Graphics/TextureFormat.h"
#include <algorithm>
#include <array>
#include <climits>

namespace
{
    typedef std::array<int, 3> RGB;

    int Squared(const RGB& a, const RGB& b)
    {
        int sum = 0;
        for (int c = 0; c < 3; ++c)
            sum += (a[c] - b[c]) * (a[c] - b[c]);
        return sum;
    }

    // Adding 127 before dividing rounds to the nearest step: a red of 128 gives (3968 + 127) / 255
    // = 16.
    uint16_t To565(const RGB& c)
    {
        return uint16_t((c[0] * 31 + 127) / 255 << 11 | (c[1] * 63 + 127) / 255 << 5 | (c[2] * 31 + 127) / 255);
    }

    // The top bits are repeated in the low ones so that the full range is reached: 31 becomes 255,
    // 0 stays 0 and 16 becomes 132.
    RGB From565(uint16_t v)
    {
        const int r = v >> 11, g = v >> 5 & 63, b = v & 31;
        return { r << 3 | r >> 2, g << 2 | g >> 4, b << 3 | b >> 2 };
    }

    // The block's texels, texel (x, y) at 4 y + x.
    typedef std::array<RGB, 16> Block;

    void AppendDXT1(const Block& block, std::vector<uint8_t>& out)
    {
        // The ends: the pair of texels farthest apart.
        int best = -1, first = 0, second = 0;
        // best starts at -1, so a block of one colour still picks a pair, texels 0 and 1, and ends
        // with equal colours.
        for (int i = 0; i < 16; ++i)
            for (int j = i + 1; j < 16; ++j)
                if (const int d = Squared(block[i], block[j]); d > best)
                    best = d, first = i, second = j;
        uint16_t c0 = To565(block[first]), c1 = To565(block[second]);
        // The larger value must come first, since that order is what selects the four-colour mode.
        // Swapping is harmless here because the indices are chosen afterwards.
        if (c0 < c1)
            std::swap(c0, c1);
        const RGB a = From565(c0), b = From565(c1);
        std::array<RGB, 4> palette = { a, b, a, b };
        for (int c = 0; c < 3; ++c)
        {
            // With equal ends the block is in its three-colour mode, where index 0 alone is used.
            palette[2][c] = (2 * a[c] + b[c]) / 3;
            palette[3][c] = (a[c] + 2 * b[c]) / 3;
        }
        uint32_t indices = 0;
        for (int i = 0; i < 16; ++i)
        {
            // The comparison is strict, so the lowest index wins a tie.
            int chosen = 0;
            if (c0 != c1)
                for (int p = 1; p < 4; ++p)
                    if (Squared(block[i], palette[p]) < Squared(block[i], palette[chosen]))
                        chosen = p;
            indices |= uint32_t(chosen) << (2 * i);
        }
        // Low byte first, with texel 0 in the lowest two bits of the indices.
        out.insert(out.end(), { uint8_t(c0), uint8_t(c0 >> 8), uint8_t(c1), uint8_t(c1 >> 8), uint8_t(indices),
                                uint8_t(indices >> 8), uint8_t(indices >> 16), uint8_t(indices >> 24) });
    }

    // A row is one intensity table with its small and large step; the negative steps are formed in
    // AppendETC1.
    const int kETCModifiers[8][2] = { { 2, 8 },   { 5, 17 },  { 9, 29 },   { 13, 42 },
                                      { 18, 60 }, { 24, 80 }, { 33, 106 }, { 47, 183 } };

    void AppendETC1(const Block& block, std::vector<uint8_t>& out)
    {
        uint64_t bits = 0; // individual mode, halves side by side: the diff and flip bits stay 0
        for (int half = 0; half < 2; ++half)
        {
            RGB sum = { 0, 0, 0 };
            for (int y = 0; y < 4; ++y)
                for (int x = half * 2; x < half * 2 + 2; ++x)
                    for (int c = 0; c < 3; ++c)
                        sum[c] += block[size_t(y * 4 + x)][c];
            RGB base;
            for (int c = 0; c < 3; ++c)
            {
                // Averages eight texels and rounds to 4 bits in one division: eight values of 128
                // sum to 1024, and (15360 + 1016) / 2040 = 8. Repeating the 4 bits below makes
                // that 136.
                const int four = std::clamp((sum[c] * 15 + 8 * 127) / (8 * 255), 0, 15);
                bits |= uint64_t(four) << (60 - 8 * c - 4 * half);
                base[c] = four << 4 | four;
            }
            int bestTable = 0, bestError = INT_MAX;
            uint32_t bestIndices[8] = {};
            for (int table = 0; table < 8; ++table)
            {
                // The position is the index that gets stored: its low bit picks the large step and
                // its high bit the negative sign.
                const int modifiers[4] = { kETCModifiers[table][0], kETCModifiers[table][1], -kETCModifiers[table][0],
                                           -kETCModifiers[table][1] };
                int error = 0;
                uint32_t indices[8];
                for (int k = 0; k < 8; ++k)
                {
                    // k runs down one column and then the next: in the right half, k = 5 is texel
                    // (3, 1), whose index bits land at 13 and 29.
                    const int x = half * 2 + k / 4, y = k % 4;
                    int chosen = 0, chosenError = INT_MAX;
                    for (int m = 0; m < 4; ++m)
                    {
                        RGB shifted;
                        for (int c = 0; c < 3; ++c)
                            shifted[c] = std::clamp(base[c] + modifiers[m], 0, 255);
                        if (const int e = Squared(block[size_t(y * 4 + x)], shifted); e < chosenError)
                            chosen = m, chosenError = e;
                    }
                    indices[k] = uint32_t(chosen);
                    error += chosenError;
                }
                if (error < bestError)
                {
                    bestError = error;
                    bestTable = table;
                    std::copy(indices, indices + 8, bestIndices);
                }
            }
            bits |= uint64_t(bestTable) << (37 - 3 * half);
            // Texel (x, y) is bit x * 4 + y of the low (least significant) and high index halves.
            for (int k = 0; k < 8; ++k)
            {
                const int texel = (half * 2 + k / 4) * 4 + k % 4;
                bits |= uint64_t(bestIndices[k] & 1) << texel;
                bits |= uint64_t(bestIndices[k] >> 1) << (16 + texel);
            }
        }
        // Highest byte first, the opposite of the DXT1 block.
        for (int shift = 56; shift >= 0; shift -= 8)
            out.push_back(uint8_t(bits >> shift));
    }
}

// Appends to out without clearing it, which lets a caller join several mipmap levels in one
// buffer.
bool CompressTexture(int format, int width, int height, const uint8_t* rgba, std::vector<uint8_t>& out)
{
    if ((format != kTexFormatDXT1 && format != kTexFormatETC_RGB4) || width < 1 || height < 1)
        return false;
    for (int by = 0; by < height; by += 4)
        for (int bx = 0; bx < width; bx += 4)
        {
            Block block;
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                {
                    // Clamping repeats the last row and column: in a picture 5 wide, the second
                    // block reads column 4 four times.
                    const uint8_t* p = rgba + (size_t(std::min(by + y, height - 1)) * size_t(width) +
                                               size_t(std::min(bx + x, width - 1))) *
                                                  4;
                    block[size_t(y * 4 + x)] = { p[0], p[1], p[2] };
                }
            if (format == kTexFormatDXT1)
                AppendDXT1(block, out);
            else
                AppendETC1(block, out);
        }
    return true;
}
