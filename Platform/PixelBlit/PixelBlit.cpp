/*
 * Converts, copies, scales and flips pixel rectangles in the caller's memory. Blit and BlitAt
 * first sort out empty and float bitmaps, then hand over to CopyBlock or one of the scalers, which
 * therefore count on positive sizes and integer pixels. The scalers and the general conversion
 * work on rows of red, green, blue, alpha bytes: ReadRow unpacks a source row and WriteRow packs
 * the finished one. Equal layouts and pairs of 32-bit byte-channel formats skip that row. No state
 * is kept between calls.
 */
#include "Platform/PixelBlit/PixelBlit.h"
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

namespace pixelblit
{
    namespace
    {
        int BytesPerPixel(const PixelFormat& f) { return f.bitsPerPixel / 8; }

        // True means that pixels can be moved as raw bytes. Absent channels with different shifts
        // count as different, which costs a conversion but not a wrong result.
        bool SameLayout(const PixelFormat& a, const PixelFormat& b)
        {
            auto same = [](ChannelBits x, ChannelBits y) { return x.shift == y.shift && x.width == y.width; };
            return a.bitsPerPixel == b.bitsPerPixel && same(a.red, b.red) && same(a.green, b.green) &&
                   same(a.blue, b.blue) && same(a.alpha, b.alpha);
        }

        // An absent channel passes, since it has no bits that could straddle a byte.
        bool IsByteChannel(ChannelBits c) { return c.width == 0 || (c.width == 8 && c.shift % 8 == 0); }

        // Formats whose channels are whole bytes take the byte-wise paths.
        bool IsByteAligned(const PixelFormat& f)
        {
            return IsByteChannel(f.red) && IsByteChannel(f.green) && IsByteChannel(f.blue) && IsByteChannel(f.alpha);
        }

        // Widens or narrows one channel of a packed pixel to 8 bits; an absent channel gives 255.
        // Wider channels keep their top 8 bits.
        uint8_t Expand(uint32_t word, ChannelBits c)
        {
            if (c.width == 0)
                return 255;
            uint32_t v = (word >> c.shift) & ((1u << c.width) - 1);
            if (c.width >= 8)
                return uint8_t(v >> (c.width - 8));
            // Replicating the high bits maps the full range of n bits onto 0..255.
            uint32_t out = v << (8 - c.width);
            // For 5 bits, 22 (10110) is first shifted to 10110000, then its top bits are repeated
            // below to give 10110101, or 181. A 1-bit channel goes round seven times, turning 1
            // into 255.
            for (int filled = c.width; filled < 8; filled += c.width)
                out |= v << (8 - c.width) >> filled;
            return uint8_t(out);
        }

        // The inverse of Expand, with the bits already moved to the channel's place. Adding 127
        // rounds to the nearest step: 181 in 5 bits is (181 * 31 + 127) / 255 = 22, the value it
        // was expanded from.
        uint32_t Reduce(uint8_t v, ChannelBits c)
        {
            // No bits, so the value can be combined with the other channels without disturbing
            // them.
            if (c.width == 0)
                return 0;
            uint32_t max = (1u << c.width) - 1;
            return ((v * max + 127) / 255) << c.shift;
        }

        // Four-byte formats of whole-byte channels convert a word at a time; the shifts stay the
        // same along the row, so the compiler turns these loops into vector code.
        bool IsWordFormat(const PixelFormat& f) { return f.bitsPerPixel == 32 && IsByteAligned(f); }

        // Shifts and masks in the order red, green, blue, alpha. An absent channel has mask 0, so
        // the row loops need no branch for it.
        struct WordLayout
        {
            uint32_t shift[4], mask[4];
        };

        WordLayout LayoutOf(const PixelFormat& f)
        {
            const ChannelBits channels[4] = { f.red, f.green, f.blue, f.alpha };
            WordLayout layout;
            for (int c = 0; c < 4; ++c)
            {
                layout.shift[c] = channels[c].shift;
                layout.mask[c] = channels[c].width ? 0xFFu : 0u;
            }
            return layout;
        }

        // Puts red in the low byte, which a little-endian machine stores first, so the bytes come
        // out in the order that ReadRow's other paths write.
        void ReadWords(const uint8_t* src, const PixelFormat& f, int count, uint8_t* rgba)
        {
            const WordLayout l = LayoutOf(f);
            // Absent channels read as 255.
            const uint32_t fill = (l.mask[0] ? 0 : 0xFFu) | (l.mask[1] ? 0 : 0xFF00u) | (l.mask[2] ? 0 : 0xFF0000u) |
                                  (l.mask[3] ? 0 : 0xFF000000u);
            for (int i = 0; i < count; ++i)
            {
                uint32_t w;
                // memcpy, because a row need not start at an address aligned for a 32-bit word.
                std::memcpy(&w, src + 4 * i, 4);
                // With red at shift 16, green at 8, blue at 0 and alpha at 24, the word 0x80102030
                // becomes 0x80302010, stored as the bytes 10 20 30 80.
                const uint32_t out = fill | ((w >> l.shift[0]) & l.mask[0]) | ((w >> l.shift[1]) & l.mask[1]) << 8 |
                                     ((w >> l.shift[2]) & l.mask[2]) << 16 | ((w >> l.shift[3]) & l.mask[3]) << 24;
                std::memcpy(rgba + 4 * i, &out, 4);
            }
        }

        // The reverse of ReadWords. Bits that belong to no channel of the format are written as 0.
        void WriteWords(const uint8_t* rgba, const PixelFormat& f, int count, uint8_t* dst)
        {
            const WordLayout l = LayoutOf(f);
            for (int i = 0; i < count; ++i)
            {
                uint32_t w;
                std::memcpy(&w, rgba + 4 * i, 4);
                const uint32_t out = (w & l.mask[0]) << l.shift[0] | ((w >> 8) & l.mask[1]) << l.shift[1] |
                                     ((w >> 16) & l.mask[2]) << l.shift[2] | ((w >> 24) & l.mask[3]) << l.shift[3];
                std::memcpy(dst + 4 * i, &out, 4);
            }
        }

        // Between two four-byte formats in one pass, without the RGBA row between them.
        void ConvertWords(const uint8_t* src, const PixelFormat& from, int count, uint8_t* dst, const PixelFormat& to)
        {
            const WordLayout in = LayoutOf(from), out = LayoutOf(to);
            uint32_t fill = 0, mask[4];
            // A channel is carried over if both formats have it. One that only the destination has
            // is set to 255: going from a format without alpha to one with alpha at shift 24 gives
            // a fill of 0xFF000000, so the pixels come out opaque. One that only the source has is
            // dropped by its zero mask.
            for (int c = 0; c < 4; ++c)
            {
                mask[c] = in.mask[c] & out.mask[c];
                if (out.mask[c] && !in.mask[c])
                    fill |= 0xFFu << out.shift[c];
            }
            for (int i = 0; i < count; ++i)
            {
                uint32_t w;
                std::memcpy(&w, src + 4 * i, 4);
                const uint32_t converted = fill | ((w >> in.shift[0]) & mask[0]) << out.shift[0] |
                                           ((w >> in.shift[1]) & mask[1]) << out.shift[1] |
                                           ((w >> in.shift[2]) & mask[2]) << out.shift[2] |
                                           ((w >> in.shift[3]) & mask[3]) << out.shift[3];
                std::memcpy(dst + 4 * i, &converted, 4);
            }
        }

        // Reads count pixels as red, green, blue, alpha bytes.
        void ReadRow(const uint8_t* src, const PixelFormat& f, int count, uint8_t* rgba)
        {
            const int bpp = BytesPerPixel(f);
            // Has to be tested before IsByteAligned, which also holds for these formats and would
            // send them down the slower path.
            if (IsWordFormat(f))
                return ReadWords(src, f, count, rgba);
            if (IsByteAligned(f))
            {
                const ChannelBits channels[4] = { f.red, f.green, f.blue, f.alpha };
                // One pass per channel, each writing every fourth byte of the output.
                for (int c = 0; c < 4; ++c)
                {
                    uint8_t* out = rgba + c;
                    if (channels[c].width == 0)
                    {
                        for (int i = 0; i < count; ++i)
                            out[i * 4] = 255;
                        continue;
                    }
                    // The low bits of a little-endian word come first in memory, so a channel at
                    // shift 16 is byte 2 of its pixel.
                    const uint8_t* in = src + channels[c].shift / 8;
                    for (int i = 0; i < count; ++i)
                        out[i * 4] = in[i * bpp];
                }
                return;
            }
            for (int i = 0; i < count; ++i, src += bpp, rgba += 4)
            {
                // Put together from exactly bpp bytes, so that a pixel of 1, 2 or 3 bytes is not
                // read past its end.
                uint32_t word = 0;
                for (int b = 0; b < bpp; ++b)
                    word |= uint32_t(src[b]) << (8 * b);
                rgba[0] = Expand(word, f.red);
                rgba[1] = Expand(word, f.green);
                rgba[2] = Expand(word, f.blue);
                rgba[3] = Expand(word, f.alpha);
            }
        }

        // Packs a row of red, green, blue, alpha bytes into the format, choosing between the same
        // three paths as ReadRow.
        void WriteRow(const uint8_t* rgba, const PixelFormat& f, int count, uint8_t* dst)
        {
            const int bpp = BytesPerPixel(f);
            if (IsWordFormat(f))
                return WriteWords(rgba, f, count, dst);
            if (IsByteAligned(f))
            {
                const ChannelBits channels[4] = { f.red, f.green, f.blue, f.alpha };
                for (int c = 0; c < 4; ++c)
                {
                    // A byte that belongs to no channel keeps what dst held, while WriteWords and
                    // the packed path below write zeros there.
                    if (channels[c].width == 0)
                        continue;
                    uint8_t* out = dst + channels[c].shift / 8;
                    for (int i = 0; i < count; ++i)
                        out[i * bpp] = rgba[i * 4 + c];
                }
                return;
            }
            // Each channel's packed bits for every byte value, looked up instead of divided out.
            uint32_t packed[4][256];
            const ChannelBits channels[4] = { f.red, f.green, f.blue, f.alpha };
            // The entries already sit at their channel's shift, so a pixel is the OR of four
            // lookups. With 5 bits of red at shift 11, red 255 gives 31 << 11 = 0xF800.
            for (int c = 0; c < 4; ++c)
                for (int v = 0; v < 256; ++v)
                    packed[c][v] = Reduce(uint8_t(v), channels[c]);
            for (int i = 0; i < count; ++i, dst += bpp, rgba += 4)
            {
                const uint32_t word = packed[0][rgba[0]] | packed[1][rgba[1]] | packed[2][rgba[2]] | packed[3][rgba[3]];
                // Stores the same two bytes as the loop below would, low byte first, without an
                // inner loop.
                if (bpp == 2)
                {
                    dst[0] = uint8_t(word);
                    dst[1] = uint8_t(word >> 8);
                    continue;
                }
                for (int b = 0; b < bpp; ++b)
                    dst[b] = uint8_t(word >> (8 * b));
            }
        }

        const uint8_t* RowOf(const Bitmap& b, int y)
        {
            // Widened before the multiplication, so the offset of a row far down a large image
            // does not overflow int.
            return static_cast<const uint8_t*>(b.pixels) + std::ptrdiff_t(y) * b.rowBytes;
        }
        // Takes a const Bitmap because only the description is const; the pixels it points to are
        // writable.
        uint8_t* MutableRowOf(const Bitmap& b, int y)
        {
            return static_cast<uint8_t*>(b.pixels) + std::ptrdiff_t(y) * b.rowBytes;
        }

        // Copies a width x height block from source (sx, sy) to destination (dx, dy), converting.
        void CopyBlock(const Bitmap& dst, int dx, int dy, const Bitmap& src, int sx, int sy, int width, int height)
        {
            // A negative width would turn into a huge size_t in the copies below.
            if (width <= 0 || height <= 0)
                return;
            const int srcBpp = BytesPerPixel(src.format);
            const int dstBpp = BytesPerPixel(dst.format);
            if (SameLayout(dst.format, src.format))
            {
                // memmove allows the two spans of a row to overlap when both bitmaps share memory.
                // Only width pixels are moved, so any padding at the end of the rows stays as it
                // was.
                for (int y = 0; y < height; ++y)
                    std::memmove(MutableRowOf(dst, dy + y) + dx * dstBpp, RowOf(src, sy + y) + sx * srcBpp,
                                 size_t(width) * dstBpp);
                return;
            }
            if (IsWordFormat(src.format) && IsWordFormat(dst.format))
            {
                for (int y = 0; y < height; ++y)
                    ConvertWords(RowOf(src, sy + y) + sx * 4, src.format, width, MutableRowOf(dst, dy + y) + dx * 4,
                                 dst.format);
                return;
            }
            // One scratch row serves the whole block, at four bytes per pixel whatever the two
            // formats are.
            std::vector<uint8_t> rgba(size_t(width) * 4);
            for (int y = 0; y < height; ++y)
            {
                ReadRow(RowOf(src, sy + y) + sx * srcBpp, src.format, width, rgba.data());
                WriteRow(rgba.data(), dst.format, width, MutableRowOf(dst, dy + y) + dx * dstBpp);
            }
        }

        void BlitNearest(const Bitmap& dst, const Bitmap& src)
        {
            std::vector<uint8_t> srcRow(size_t(src.width) * 4);
            std::vector<uint8_t> dstRow(size_t(dst.width) * 4);
            std::vector<int> columns(dst.width);
            // Takes the source pixel under the centre of each destination pixel, (x + 0.5) * src /
            // dst, doubled to stay in integers. From 5 to 2 pixels this picks 5 / 4 = 1 and 15 / 4
            // = 3. The result stays below src.width for every x, and 64 bits keep the product from
            // overflowing.
            for (int x = 0; x < dst.width; ++x)
                columns[x] = int((2 * int64_t(x) + 1) * src.width / (2 * int64_t(dst.width)));
            // The source row that dstRow was picked from; -1 matches no row, so the first pass
            // loads. When enlarging, neighbouring output rows often share a source row, and dstRow
            // is then written again as it stands.
            int loadedRow = -1;
            for (int y = 0; y < dst.height; ++y)
            {
                int sy = int((2 * int64_t(y) + 1) * src.height / (2 * int64_t(dst.height)));
                if (sy != loadedRow)
                {
                    ReadRow(RowOf(src, sy), src.format, src.width, srcRow.data());
                    for (int x = 0; x < dst.width; ++x)
                        std::memcpy(&dstRow[size_t(x) * 4], &srcRow[size_t(columns[x]) * 4], 4);
                    loadedRow = sy;
                }
                WriteRow(dstRow.data(), dst.format, dst.width, MutableRowOf(dst, y));
            }
        }

        // Sample positions of a bilinear resize along one axis: the two source indices and the
        // weight of the second in 1/256ths, with pixel centres aligned.
        struct Tap
        {
            int first, second, weight;
        };

        std::vector<Tap> BilinearTaps(int srcSize, int dstSize)
        {
            std::vector<Tap> taps(dstSize);
            for (int i = 0; i < dstSize; ++i)
            {
                // Going from 2 to 4 pixels, the positions are -0.25, 0.25, 0.75 and 1.25. Clamping
                // makes the outer two 0 and 1, so the edge pixels are repeated and nothing outside
                // the source is read.
                double position = (i + 0.5) * srcSize / dstSize - 0.5;
                position = std::clamp(position, 0.0, double(srcSize - 1));
                int first = int(position);
                int second = std::min(first + 1, srcSize - 1);
                // The weight runs from 0 to 256 inclusive: a fraction just under 1 rounds up to
                // 256, which puts everything on the second pixel.
                taps[i] = { first, second, int((position - first) * 256.0 + 0.5) };
            }
            return taps;
        }

        // Blends along the row and leaves the values scaled by 256, at most 65280, so that
        // rounding waits until BlitBilinear has blended the rows as well.
        void FilterRow(const uint8_t* rgba, const std::vector<Tap>& taps, uint32_t* out)
        {
            for (size_t x = 0; x < taps.size(); ++x)
            {
                const uint8_t* a = rgba + size_t(taps[x].first) * 4;
                const uint8_t* b = rgba + size_t(taps[x].second) * 4;
                const uint32_t w = taps[x].weight;
                for (int c = 0; c < 4; ++c)
                    out[x * 4 + c] = a[c] * (256 - w) + b[c] * w;
            }
        }

        // An exact 2:1 reduction (each mip level): the bilinear taps fall on box centres, so each
        // output pixel is the rounded mean of its 2 x 2 box, the same as the general filter gives.
        void HalveBoxes(const Bitmap& dst, const Bitmap& src)
        {
            std::vector<uint8_t> top(size_t(src.width) * 4), bottom(size_t(src.width) * 4);
            std::vector<uint8_t> out(size_t(dst.width) * 4);
            for (int y = 0; y < dst.height; ++y)
            {
                // Blit comes here only when the source is exactly twice the destination in both
                // directions, which keeps row 2 * y + 1 and the pixel pairs below within the
                // source.
                ReadRow(RowOf(src, 2 * y), src.format, src.width, top.data());
                ReadRow(RowOf(src, 2 * y + 1), src.format, src.width, bottom.data());
                const uint8_t* a = top.data();
                const uint8_t* b = bottom.data();
                uint8_t* o = out.data();
                // Adding 2 before the shift rounds to nearest: 10, 11, 20 and 22 sum to 63, and 65
                // >> 2 is 16. The general filter has weights of 128 here, and (sum * 16384 +
                // 32768) >> 16 is the same number.
                for (int x = 0; x < dst.width; ++x, a += 8, b += 8, o += 4)
                    for (int c = 0; c < 4; ++c)
                        o[c] = uint8_t((a[c] + a[c + 4] + b[c] + b[c + 4] + 2) >> 2);
                WriteRow(out.data(), dst.format, dst.width, MutableRowOf(dst, y));
            }
        }

        void BlitBilinear(const Bitmap& dst, const Bitmap& src)
        {
            const std::vector<Tap> columns = BilinearTaps(src.width, dst.width);
            const std::vector<Tap> rows = BilinearTaps(src.height, dst.height);
            std::vector<uint8_t> srcRow(size_t(src.width) * 4);
            // The two horizontally filtered source rows of the current output row; rows advance
            // monotonically, so each source row is filtered once.
            std::vector<uint32_t> filtered[2] = { std::vector<uint32_t>(size_t(dst.width) * 4),
                                                  std::vector<uint32_t>(size_t(dst.width) * 4) };
            // The source row held in each slot, -1 for none. Slot 0 is the upper row of the blend
            // and slot 1 the lower.
            int loaded[2] = { -1, -1 };
            // Unpacks and filters a source row into a slot, unless the slot already holds that
            // row.
            auto load = [&](int slot, int sy) {
                if (loaded[slot] == sy)
                    return;
                ReadRow(RowOf(src, sy), src.format, src.width, srcRow.data());
                FilterRow(srcRow.data(), columns, filtered[slot].data());
                loaded[slot] = sy;
            };
            std::vector<uint8_t> dstRow(size_t(dst.width) * 4);
            for (int y = 0; y < dst.height; ++y)
            {
                const Tap& tap = rows[y];
                // When the tap moves from rows 0, 1 to rows 1, 2, the old lower row becomes the
                // upper one. Swapping exchanges the buffers without copying, and then only row 2
                // is loaded. This must come before the loads, or row 1 would be filtered again
                // into slot 0.
                if (loaded[1] == tap.first && loaded[0] != tap.first)
                {
                    std::swap(filtered[0], filtered[1]);
                    std::swap(loaded[0], loaded[1]);
                }
                load(0, tap.first);
                load(1, tap.second);
                const uint32_t* top = filtered[0].data();
                const uint32_t* bottom = filtered[1].data();
                const uint32_t w = tap.weight;
                // Both passes scale by 256, so the sum is scaled by 65536, and 32768 is the half
                // that rounds it. The largest value, 255 * 65536 + 32768, fits easily in 32 bits.
                for (size_t i = 0; i < dstRow.size(); ++i)
                    dstRow[i] = uint8_t((top[i] * (256 - w) + bottom[i] * w + 32768) >> 16);
                WriteRow(dstRow.data(), dst.format, dst.width, MutableRowOf(dst, y));
            }
        }

        // The scalers divide by the destination size and clamp to the source size minus 1, so both
        // must be positive before they run.
        bool Usable(const Bitmap& b) { return b.pixels && b.width > 0 && b.height > 0; }
    }

    bool Blit(const Bitmap& destination, const Bitmap& source, BlitMode mode)
    {
        // Checked before the format, so an empty bitmap counts as done even if it is a float one.
        if (!Usable(destination) || !Usable(source))
            return true;
        if (destination.format.isFloat || source.format.isFloat)
            return false;
        const bool sameSize = destination.width == source.width && destination.height == source.height;
        // Equal sizes take the copy in every mode, since sampling one to one would pick the same
        // pixels. Otherwise kBlitCopy takes the smaller width and height, and modes other than
        // copy and nearest end in one of the two bilinear paths.
        if (mode == kBlitCopy || sameSize)
            CopyBlock(destination, 0, 0, source, 0, 0, std::min(destination.width, source.width),
                      std::min(destination.height, source.height));
        else if (mode == kBlitNearest)
            BlitNearest(destination, source);
        else if (destination.width * 2 == source.width && destination.height * 2 == source.height)
            HalveBoxes(destination, source);
        else
            BlitBilinear(destination, source);
        return true;
    }

    bool BlitAt(const Bitmap& destination, int x, int y, const Bitmap& source)
    {
        if (!Usable(destination) || !Usable(source))
            return true;
        if (destination.format.isFloat || source.format.isFloat)
            return false;
        // The destination rectangle the source covers, clipped to the destination. In 64 bits, x +
        // source.width cannot overflow.
        const int64_t left = std::max<int64_t>(x, 0), top = std::max<int64_t>(y, 0);
        const int64_t right = std::min<int64_t>(int64_t(x) + source.width, destination.width);
        const int64_t bottom = std::min<int64_t>(int64_t(y) + source.height, destination.height);
        // With x = -3, a source 10 wide and a destination 5 wide, left is 0 and right is 5, so
        // five columns are copied starting at source column 3. A source lying wholly outside
        // copies nothing and still returns true.
        if (right > left && bottom > top)
            CopyBlock(destination, int(left), int(top), source, int(left - x), int(top - y), int(right - left),
                      int(bottom - top));
        return true;
    }

    void FlipRows(const Bitmap& image)
    {
        if (!Usable(image))
            return;
        // Just the pixels' own bytes are exchanged, not the row padding. As no channel is
        // interpreted, float formats can be flipped too.
        const size_t bytes = size_t(image.width) * BytesPerPixel(image.format);
        // The two indices close in on the middle: with five rows, 0 swaps with 4 and 1 with 3,
        // while row 2 stays where it is.
        for (int y = 0, other = image.height - 1; y < other; ++y, --other)
            std::swap_ranges(MutableRowOf(image, y), MutableRowOf(image, y) + bytes, MutableRowOf(image, other));
    }
}
