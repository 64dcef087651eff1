/*
 * Turns PVRTC, DXT and ETC1 data into 8-bit RGBA with rows packed at the image width.
 * DecompressNativeTextureFormat picks the decoder from the format. DXT and ETC1 blocks decode
 * independently, so they share DecodeBlocks, which walks the block grid and clips at the right and
 * bottom edges. A PVRTC pixel mixes the colours of four blocks, so DecodePVRTC walks pixels
 * instead and keeps the unpacked blocks around the current one in a sliding Neighbourhood. The
 * source must cover the whole block grid, and the destination must hold width * height * 4 bytes.
 */
#include "Runtime/Graphics/TextureDecompression.h"
#include "Runtime/Graphics/TextureFormat.h"
#include <algorithm>
#include <climits>
#include <cstring>

namespace
{
    // Built byte by byte, so the result does not depend on the machine's byte order or on the
    // pointer's alignment.
    uint32_t ReadLE32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
    uint16_t ReadLE16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

    // PVRTC -------------------------------------------------------------------------------------

    struct Colour
    {
        int r, g, b, a; // 5-bit colour channels, 4-bit alpha
    };

    Colour UnpackColourA(uint32_t colourData)
    {
        // Bit 0 is the block's modulation mode, not colour, so it is masked off. Colour A
        // therefore has one bit less of blue than colour B.
        const uint32_t a = colourData & 0xFFFE;
        if (a & 0x8000)
        {
            // Four bits widen to five by repeating the top bit, so 15 becomes 31 and 0 stays 0.
            const int blue = (a >> 1) & 0xF;
            return { int((a >> 10) & 0x1F), int((a >> 5) & 0x1F), (blue << 1) | (blue >> 3), 15 };
        }
        // With bit 15 clear, three bits go to alpha and the colours get fewer. Alpha is doubled to
        // at most 14, so only the opaque form reaches 15.
        const int red = (a >> 8) & 0xF, green = (a >> 4) & 0xF, blue = (a >> 1) & 0x7;
        return { (red << 1) | (red >> 3), (green << 1) | (green >> 3), (blue << 2) | (blue >> 1),
                 int((a >> 12) & 0x7) << 1 };
    }

    Colour UnpackColourB(uint32_t colourData)
    {
        // The mode bit lies in the other half, so all 16 bits here are colour.
        const uint32_t b = colourData >> 16;
        if (b & 0x8000)
            return { int((b >> 10) & 0x1F), int((b >> 5) & 0x1F), int(b & 0x1F), 15 };
        const int red = (b >> 8) & 0xF, green = (b >> 4) & 0xF, blue = b & 0xF;
        return { (red << 1) | (red >> 3), (green << 1) | (green >> 3), (blue << 1) | (blue >> 3),
                 int((b >> 12) & 0x7) << 1 };
    }

    // The block index in twiddled order: bits of x and y interleaved (y in the lower bit of each
    // pair) up to the smaller grid side, then the rest of the larger side's coordinate.
    uint32_t TwiddleBlock(uint32_t x, uint32_t y, uint32_t blocksWide, uint32_t blocksHigh)
    {
        const uint32_t minSide = std::min(blocksWide, blocksHigh);
        uint32_t index = 0;
        int shift = 0;
        for (uint32_t bit = 1; bit < minSide; bit <<= 1, ++shift)
        {
            if (y & bit)
                index |= 1u << (2 * shift);
            if (x & bit)
                index |= 1u << (2 * shift + 1);
        }
        // In a grid 8 wide and 4 high, x = 5 and y = 1 interleave their low two bits to 3, and the
        // remaining bit of x adds 1 << 4, giving 19. The sides must be powers of two for the
        // indices to fill the grid without gaps.
        const uint32_t rest = (blocksWide > blocksHigh ? x : y) >> shift;
        return index | rest << (2 * shift);
    }

    struct PVRTCLayout
    {
        int blockWidth; // 4 or 8; blocks are always 4 high
        int blocksWide, blocksHigh;
    };

    // The 2 x 2 blocks around a pixel, unpacked: colours and one modulation weight (0-8) per
    // position of the neighbourhood, with 10 added for punch-through pixels.
    struct Neighbourhood
    {
        int blockX = INT_MIN, blockY = INT_MIN; // none loaded yet
        Colour a[4], b[4]; // P, Q, R, S
        // With x as the first index a block's columns lie together, so LoadNeighbourhood can slide
        // them with one memmove. Blocks 4 wide use only the first 8 columns.
        int8_t modulation[16][8]; // [x][y] over the 2 x 2 blocks
        int8_t mode[16][8];
        // False only for checkerboard pixels, whose weight ModulationAt averages from their
        // neighbours.
        bool stored[16][8];
    };

    void UnpackModulation(const uint8_t* block, int offsetX, int offsetY, int blockWidth, Neighbourhood& n)
    {
        // The first four bytes hold the weights, lowest bits first, and bit 0 of the next four
        // says how to read them.
        uint32_t bits = ReadLE32(block);
        int mode = int(ReadLE32(block + 4) & 1);
        if (blockWidth == 4)
        {
            static const int8_t kStandard[4] = { 0, 3, 5, 8 };
            // 14 is weight 4 with the mark of 10 added: the pixel mixes both colours equally and
            // then gets alpha 0.
            static const int8_t kPunchThrough[4] = { 0, 4, 14, 8 };
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x, bits >>= 2)
                {
                    n.modulation[offsetX + x][offsetY + y] = (mode ? kPunchThrough : kStandard)[bits & 3];
                    n.mode[offsetX + x][offsetY + y] = int8_t(mode);
                    n.stored[offsetX + x][offsetY + y] = true;
                }
            return;
        }
        static const int8_t kWeights[4] = { 0, 3, 5, 8 };
        if (!mode)
        {
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 8; ++x, bits >>= 1)
                {
                    // One bit a pixel leaves no mixing, only colour A at 0 or colour B at 8.
                    n.modulation[offsetX + x][offsetY + y] = (bits & 1) ? 8 : 0;
                    n.mode[offsetX + x][offsetY + y] = 0;
                    n.stored[offsetX + x][offsetY + y] = true;
                }
            return;
        }
        // Checkerboard: bit 0 picks among the interpolation modes (1 all four neighbours, 2
        // horizontal, 3 vertical) and gives its place back to the first stored value.
        if (bits & 1)
        {
            // Bits 20 and 21 belong to the stored pixel at x = 4, y = 2. Bit 20 is read for the
            // direction and then replaced by a copy of bit 21, so that pixel is left with index 0
            // or 3, weight 0 or 8.
            mode = (bits & (1u << 20)) ? 3 : 2;
            bits = (bits & (1u << 21)) ? bits | (1u << 20) : bits & ~(1u << 20);
        }
        // The first pixel's low bit gets the same treatment, but only after the test above has
        // read it as a flag.
        bits = (bits & 2) ? bits | 1 : bits & ~1u;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x)
            {
                // Every second pixel is stored, so 16 values of 2 bits use up the 32 bits.
                const bool stored = ((x ^ y) & 1) == 0;
                n.mode[offsetX + x][offsetY + y] = int8_t(mode);
                n.stored[offsetX + x][offsetY + y] = stored;
                n.modulation[offsetX + x][offsetY + y] = stored ? kWeights[bits & 3] : 0;
                if (stored)
                    bits >>= 2;
            }
    }

    int ModulationAt(const Neighbourhood& n, int x, int y)
    {
        if (n.stored[x][y])
            return n.modulation[x][y];
        // The neighbours read here stay inside the arrays, because DecodePVRTC asks only for the
        // middle of the neighbourhood: x 4 to 11 and y 2 to 5 for blocks 8 wide. They are also
        // stored ones, since block sides are even and the checkerboard carries on across block
        // borders.
        switch (n.mode[x][y])
        {
        case 1:
            return (n.modulation[x][y - 1] + n.modulation[x][y + 1] + n.modulation[x - 1][y] + n.modulation[x + 1][y] +
                    2) /
                   4;
        case 2: return (n.modulation[x - 1][y] + n.modulation[x + 1][y] + 1) / 2;
        default: return (n.modulation[x][y - 1] + n.modulation[x][y + 1] + 1) / 2;
        }
    }

    // The % operator keeps the sign in C++, so -1 on a side of 4 needs the second step to become
    // 3. Pixels at an edge thus mix with blocks from the opposite edge.
    int Wrap(int v, int size) { return ((v % size) + size) % size; }

    void LoadBlock(const uint8_t* source, const PVRTCLayout& layout, int k, Neighbourhood& n)
    {
        // Bit 0 of k steps one block right and bit 1 one block down, which gives the order P, Q,
        // R, S.
        const int bx = Wrap(n.blockX + (k & 1), layout.blocksWide);
        const int by = Wrap(n.blockY + (k >> 1), layout.blocksHigh);
        const uint8_t* block = source + size_t(TwiddleBlock(bx, by, layout.blocksWide, layout.blocksHigh)) * 8;
        const uint32_t colourData = ReadLE32(block + 4);
        n.a[k] = UnpackColourA(colourData);
        n.b[k] = UnpackColourB(colourData);
        UnpackModulation(block, (k & 1) * layout.blockWidth, (k >> 1) * 4, layout.blockWidth, n);
    }

    void LoadNeighbourhood(const uint8_t* source, const PVRTCLayout& layout, int blockX, int blockY, Neighbourhood& n)
    {
        // One block to the right along the row: the right-hand blocks become the left-hand ones.
        if (blockY == n.blockY && blockX == n.blockX + 1)
        {
            const size_t columns = size_t(layout.blockWidth) * sizeof(n.modulation[0]);
            // The move must be done before the right-hand blocks are loaded over their old
            // contents. Only two of the four blocks are then unpacked again.
            std::memmove(n.modulation[0], n.modulation[layout.blockWidth], columns);
            std::memmove(n.mode[0], n.mode[layout.blockWidth], columns);
            std::memmove(n.stored[0], n.stored[layout.blockWidth], size_t(layout.blockWidth) * sizeof(n.stored[0]));
            n.a[0] = n.a[1], n.a[2] = n.a[3], n.b[0] = n.b[1], n.b[2] = n.b[3];
            // LoadBlock works out its position from n, so this has to be set before the calls.
            n.blockX = blockX;
            LoadBlock(source, layout, 1, n);
            LoadBlock(source, layout, 3, n);
            return;
        }
        n.blockX = blockX;
        n.blockY = blockY;
        for (int k = 0; k < 4; ++k)
            LoadBlock(source, layout, k, n);
    }

    // Bilinear mix of the four blocks' colours at (lx, ly) of the neighbourhood, widened to 8 bits.
    void Interpolate(const Colour (&c)[4], int lx, int ly, int blockWidth, int out[4])
    {
        // lx and ly count from the centre of the upper left block. At (0, 0) that block has all
        // the weight; at lx = 2 with blocks 4 wide it shares equally with its right neighbour.
        const int wP = (blockWidth - lx) * (4 - ly), wQ = lx * (4 - ly), wR = (blockWidth - lx) * ly, wS = lx * ly;
        const int r = c[0].r * wP + c[1].r * wQ + c[2].r * wR + c[3].r * wS;
        const int g = c[0].g * wP + c[1].g * wQ + c[2].g * wR + c[3].g * wS;
        const int b = c[0].b * wP + c[1].b * wQ + c[2].b * wR + c[3].b * wS;
        const int a = c[0].a * wP + c[1].a * wQ + c[2].a * wR + c[3].a * wS;
        // The weights sum to 16 (4 bits a pixel) or 32 (2 bits a pixel).
        if (blockWidth == 4)
        {
            // The shifts scale and widen in one step: a full 31 sums to 31 * 16 = 496, and 7 + 248
            // is exactly 255. A full alpha of 15 sums to 240, and 15 + 240 is 255 as well.
            out[0] = (r >> 6) + (r >> 1);
            out[1] = (g >> 6) + (g >> 1);
            out[2] = (b >> 6) + (b >> 1);
            out[3] = (a >> 4) + a;
        }
        else
        {
            // The sums are twice as large here, so each shift is one more: 31 * 32 = 992 gives 7 +
            // 248 = 255.
            out[0] = (r >> 7) + (r >> 2);
            out[1] = (g >> 7) + (g >> 2);
            out[2] = (b >> 7) + (b >> 2);
            out[3] = (a >> 5) + (a >> 1);
        }
    }

    void DecodePVRTC(const uint8_t* source, int width, int height, int blockWidth, uint8_t* destination)
    {
        // Each side counts at least 2 blocks, so even a 4 x 4 image with blocks 4 wide reads 4
        // blocks, or 32 bytes.
        const PVRTCLayout layout = { blockWidth, std::max(width / blockWidth, 2), std::max(height / 4, 2) };
        Neighbourhood n;
        const int half = blockWidth / 2;
        for (int y = 0; y < height; ++y)
        {
            // The neighbourhood's grid sits half a block up and left of the block grid.
            const int blockY = (y - 2) >= 0 ? (y - 2) / 4 : -1;
            const int ly = y - 2 - blockY * 4;
            for (int x = 0; x < width; ++x)
            {
                // Division rounds towards 0, so pixels left of the first block centre are given -1
                // by the test. With blocks 4 wide, x = 0 gives -1 and lx = 2, while x = 5 gives 0
                // and lx = 3.
                const int blockX = (x - half) >= 0 ? (x - half) / blockWidth : -1;
                const int lx = x - half - blockX * blockWidth;
                if (blockX != n.blockX || blockY != n.blockY)
                    LoadNeighbourhood(source, layout, blockX, blockY, n);
                int a[4], b[4];
                Interpolate(n.a, lx, ly, blockWidth, a);
                Interpolate(n.b, lx, ly, blockWidth, b);
                // Adding half a block turns the offset from a block centre back into a position in
                // the 2 x 2 blocks: x = 5 with lx = 3 looks up column 5, the second column of the
                // right-hand block.
                int weight = ModulationAt(n, lx + half, ly + 2);
                const bool punchThrough = weight > 10;
                if (punchThrough)
                    weight -= 10;
                uint8_t* out = destination + (size_t(y) * width + x) * 4;
                // A weight of 3 between 100 and 180 gives (800 + 240) / 8 = 130.
                for (int c = 0; c < 4; ++c)
                    out[c] = uint8_t((a[c] * 8 + weight * (b[c] - a[c])) / 8);
                if (punchThrough)
                    out[3] = 0;
            }
        }
    }

    // S3TC --------------------------------------------------------------------------------------

    void Expand565(uint16_t v, uint8_t out[4])
    {
        // Repeating the high bits at the bottom makes the range end at 255: 31 becomes 248 | 7 and
        // 63 becomes 252 | 3.
        const int r = v >> 11, g = (v >> 5) & 0x3F, b = v & 0x1F;
        out[0] = uint8_t((r << 3) | (r >> 2));
        out[1] = uint8_t((g << 2) | (g >> 4));
        out[2] = uint8_t((b << 3) | (b >> 2));
        out[3] = 255;
    }

    // Colours of a 4 x 4 block into rgba (16 pixels, row by row); a DXT1 block may hold a
    // transparent black entry, the colour halves of DXT3 and DXT5 always use four colours.
    void DecodeColourBlock(const uint8_t* block, bool allowTransparent, uint8_t rgba[64])
    {
        const uint16_t c0 = ReadLE16(block), c1 = ReadLE16(block + 2);
        uint8_t palette[4][4];
        Expand565(c0, palette[0]);
        Expand565(c1, palette[1]);
        // The order of the two end colours, compared as raw 16-bit values, carries the choice.
        // Equal values count as the form with a transparent entry.
        const bool fourColours = c0 > c1 || !allowTransparent;
        for (int c = 0; c < 3; ++c)
        {
            if (fourColours)
            {
                palette[2][c] = uint8_t((2 * palette[0][c] + palette[1][c]) / 3);
                palette[3][c] = uint8_t((palette[0][c] + 2 * palette[1][c]) / 3);
            }
            else
            {
                palette[2][c] = uint8_t((palette[0][c] + palette[1][c]) / 2);
                palette[3][c] = 0;
            }
        }
        palette[2][3] = 255;
        palette[3][3] = fourColours ? 255 : 0;
        const uint32_t indices = ReadLE32(block + 4);
        for (int i = 0; i < 16; ++i)
            std::memcpy(rgba + i * 4, palette[(indices >> (2 * i)) & 3], 4);
    }

    void DecodeExplicitAlpha(const uint8_t* block, uint8_t rgba[64])
    {
        for (int i = 0; i < 16; ++i)
        {
            // The low half of each byte comes first. Multiplying by 17 takes 15 to 255 and 8 to
            // 136.
            const int nibble = (block[i / 2] >> (4 * (i & 1))) & 0xF;
            rgba[i * 4 + 3] = uint8_t(nibble * 17);
        }
    }

    void DecodeInterpolatedAlpha(const uint8_t* block, uint8_t rgba[64])
    {
        const int a0 = block[0], a1 = block[1];
        int palette[8] = { a0, a1 };
        // The order of the ends picks the palette. With 200 and 60, entry 2 is (1200 + 60) / 7 =
        // 180; with 60 and 200 it is (240 + 200) / 5 = 88, and the last two entries are fixed.
        if (a0 > a1)
            for (int i = 1; i < 7; ++i)
                palette[i + 1] = ((7 - i) * a0 + i * a1) / 7;
        else
        {
            for (int i = 1; i < 5; ++i)
                palette[i + 1] = ((5 - i) * a0 + i * a1) / 5;
            palette[6] = 0;
            palette[7] = 255;
        }
        // The 3-bit indices run across byte borders, so all 48 bits are gathered into one integer
        // first.
        uint64_t indices = 0;
        for (int b = 0; b < 6; ++b)
            indices |= uint64_t(block[2 + b]) << (8 * b);
        for (int i = 0; i < 16; ++i)
            rgba[i * 4 + 3] = uint8_t(palette[(indices >> (3 * i)) & 7]);
    }

    // ETC1 --------------------------------------------------------------------------------------

    int Clamp255(int v) { return std::clamp(v, 0, 255); }

    void DecodeETC1Block(const uint8_t* block, uint8_t rgba[64])
    {
        static const int kModifiers[8][2] = { { 2, 8 },   { 5, 17 },  { 9, 29 },   { 13, 42 },
                                              { 18, 60 }, { 24, 80 }, { 33, 106 }, { 47, 183 } };
        // The two words are big-endian, unlike those of the other formats here.
        const uint32_t high = uint32_t(block[0]) << 24 | block[1] << 16 | block[2] << 8 | block[3];
        const uint32_t low = uint32_t(block[4]) << 24 | block[5] << 16 | block[6] << 8 | block[7];
        const bool differential = (high >> 1) & 1, flipped = high & 1;
        int base[2][3];
        for (int c = 0; c < 3; ++c)
        {
            const int shift = 24 - 8 * c;
            if (differential)
            {
                const int first = (high >> (shift + 3)) & 0x1F;
                // The three bits are a signed step from -4 to 3, so 6 means -2.
                const int delta = int((high >> shift) & 7) - (((high >> shift) & 4) ? 8 : 0);
                const int second = (first + delta) & 0x1F;
                base[0][c] = (first << 3) | (first >> 2);
                base[1][c] = (second << 3) | (second >> 2);
            }
            else
            {
                // Both halves have their own 4-bit colour here; multiplying by 17 spreads 0 to 15
                // over 0 to 255.
                base[0][c] = ((high >> (shift + 4)) & 0xF) * 17;
                base[1][c] = ((high >> shift) & 0xF) * 17;
            }
        }
        const int table[2] = { int((high >> 5) & 7), int((high >> 2) & 7) };
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 4; ++y)
            {
                const int i = x * 4 + y; // pixel indices run down the columns
                // Unflipped, the two halves stand side by side, each 2 wide and 4 high; flipped,
                // they lie one above the other.
                const int sub = flipped ? (y >= 2) : (x >= 2);
                // The upper 16 bits of low give the sign and the lower 16 the size. Table row 0
                // thus yields 2, 8, -2 and -8 for indices 0 to 3.
                const int index = ((low >> (i + 16)) & 1) << 1 | ((low >> i) & 1);
                const int magnitude = kModifiers[table[sub]][index & 1];
                const int modifier = (index & 2) ? -magnitude : magnitude;
                uint8_t* out = rgba + (y * 4 + x) * 4;
                // A bright base plus as much as 183, or a dark one minus it, leaves the byte
                // range, so the sum is clamped before the cast.
                for (int c = 0; c < 3; ++c)
                    out[c] = uint8_t(Clamp255(base[sub][c] + modifier));
                out[3] = 255;
            }
    }

    // Decodes 4 x 4 blocks in rows and writes the parts inside the image.
    template<class DecodeBlock>
    void DecodeBlocks(const uint8_t* source, int width, int height, int blockBytes, uint8_t* destination,
                      DecodeBlock decode)
    {
        uint8_t rgba[64];
        for (int by = 0; by < (height + 3) / 4; ++by)
            for (int bx = 0; bx < (width + 3) / 4; ++bx, source += blockBytes)
            {
                decode(source, rgba);
                // An image 6 wide has two blocks a row, and the second supplies 2 columns. The
                // source still advances by whole blocks.
                const int columns = std::min(4, width - bx * 4);
                for (int y = 0; y < 4 && by * 4 + y < height; ++y)
                    std::memcpy(destination + (size_t(by * 4 + y) * width + bx * 4) * 4, rgba + y * 16,
                                size_t(columns) * 4);
            }
    }
}

bool DecompressNativeTextureFormat(int format, int width, int height, const uint8_t* source, int destinationWidth,
                                   int destinationHeight, uint8_t* destination)
{
    if (width <= 0 || height <= 0)
        return false;
    switch (format)
    {
    // The RGB and RGBA kinds share a decoder, since bit 15 of each colour says whether it carries
    // alpha.
    case kTexFormatPVRTC_RGB2:
    case kTexFormatPVRTC_RGBA2: DecodePVRTC(source, width, height, 8, destination); return true;
    case kTexFormatPVRTC_RGB4:
    case kTexFormatPVRTC_RGBA4: DecodePVRTC(source, width, height, 4, destination); return true;
    case kTexFormatDXT1:
        DecodeBlocks(source, width, height, 8, destination,
                     [](const uint8_t* block, uint8_t* rgba) { DecodeColourBlock(block, true, rgba); });
        return true;
    case kTexFormatDXT3:
        DecodeBlocks(source, width, height, 16, destination, [](const uint8_t* block, uint8_t* rgba) {
            // The colour step writes all four bytes of a pixel, with alpha 255, so the alpha step
            // has to follow it.
            DecodeColourBlock(block + 8, false, rgba);
            DecodeExplicitAlpha(block, rgba);
        });
        return true;
    case kTexFormatDXT5:
        DecodeBlocks(source, width, height, 16, destination, [](const uint8_t* block, uint8_t* rgba) {
            DecodeColourBlock(block + 8, false, rgba);
            DecodeInterpolatedAlpha(block, rgba);
        });
        return true;
    case kTexFormatETC_RGB4: DecodeBlocks(source, width, height, 8, destination, &DecodeETC1Block); return true;
    // A format with no decoder here leaves the destination untouched.
    default: return false;
    }
}
