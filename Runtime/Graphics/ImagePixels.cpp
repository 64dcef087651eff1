/*
 * Reads and writes single pixels and rectangles of raw image memory, converting between storage
 * formats and colours. Single reads go through SamplePixel, which wraps the coordinates and picks
 * a DXT decode or a plain read; rectangle reads and writes refuse anything outside the image
 * instead of wrapping. The functions that take a data pointer assume rows packed without gaps,
 * while SetImagePixel follows the image's own row stride. No state is kept between calls.
 */
#include "Runtime/Graphics/ImagePixels.h"
#include "Runtime/Graphics/TextureDecompression.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/LogAssert.h"
#include <cmath>
#include <cstdio>
#include <vector>

namespace
{
    const char kImagePixelsFile[] = "Runtime/Graphics/ImagePixels.cpp";
    const char kReadFormats[] = "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8 or DXT";
    const char kWriteFormats[] = "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8";

    void Report(const char* message) { ErrorStringAt(message, kImagePixelsFile, __LINE__); }

    bool IsDXT(int format) { return format == kTexFormatDXT1 || format == kTexFormatDXT3 || format == kTexFormatDXT5; }

    const ColorRGBA32 kOpaqueWhite(255, 255, 255, 255);

    // An uncompressed pixel the reads understand; false for any other format.
    bool ReadPixel(const uint8_t* p, int format, ColorRGBA32& out)
    {
        switch (format)
        {
        case kTexFormatAlpha8: out = ColorRGBA32(255, 255, 255, p[0]); return true;
        case kTexFormatRGB24: out = ColorRGBA32(p[0], p[1], p[2], 255); return true;
        case kTexFormatRGBA32: out = ColorRGBA32(p[0], p[1], p[2], p[3]); return true;
        case kTexFormatARGB32: out = ColorRGBA32(p[1], p[2], p[3], p[0]); return true;
        case kTexFormatBGRA32: out = ColorRGBA32(p[2], p[1], p[0], p[3]); return true;
        default: return false;
        }
    }

    // Success depends on the format alone, and a refused format leaves the bytes untouched. BGRA32
    // can be read but not written.
    bool WritePixel(uint8_t* p, int format, const ColorRGBAf& color)
    {
        const ColorRGBA32 c(color);
        switch (format)
        {
        case kTexFormatAlpha8: p[0] = c.a; return true;
        case kTexFormatRGB24: p[0] = c.r, p[1] = c.g, p[2] = c.b; return true;
        case kTexFormatRGBA32: p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a; return true;
        case kTexFormatARGB32: p[0] = c.a, p[1] = c.r, p[2] = c.g, p[3] = c.b; return true;
        default: return false;
        }
    }

    // DXT data is laid out in rows of whole 4 x 4 blocks.
    size_t DXTBlocksPerRow(int width) { return size_t(width + 3) / 4; }
    int DXTBlockBytes(int format) { return format == kTexFormatDXT1 ? 8 : 16; }

    // The pixel at (x, y), both coordinates wrapped once either lies outside; false for a format
    // the reads do not understand.
    bool SamplePixel(const uint8_t* data, int width, int height, int format, int wrapMode, int x, int y,
                     ColorRGBA32& out)
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
        {
            // Wrapping both is harmless when only one is outside: either mode returns an index
            // already in range unchanged.
            x = TextureWrap(x, width, wrapMode);
            y = TextureWrap(y, height, wrapMode);
        }
        if (IsDXT(format))
        {
            // A width of 10 has 3 blocks per row, so pixel (5, 6) is in block 1 + 1 * 3 = 4, at
            // byte 32 for DXT1. Inside the decoded 4 x 4 block it is pixel (1, 2), at byte (2 * 4
            // + 1) * 4 = 36.
            const uint8_t* block = data + (x / 4 + (y / 4) * DXTBlocksPerRow(width)) * DXTBlockBytes(format);
            uint8_t rgba[64];
            DecompressNativeTextureFormat(format, 4, 4, block, 4, 4, rgba);
            const uint8_t* p = rgba + ((y % 4) * 4 + x % 4) * 4;
            out = ColorRGBA32(p[0], p[1], p[2], p[3]);
            return true;
        }
        return !IsAnyCompressedTextureFormat(format) &&
               ReadPixel(data + (size_t(y) * width + x) * GetBytesFromTextureFormat(format), format, out);
    }
}

int RepeatIndex(int i, int size)
{
    if (size == 0)
        return 0;
    // Adds enough whole sizes to make a negative index positive, because the C++ remainder keeps
    // the sign of the dividend. For size 4, -5 gives -5 + 4 * (1 + 1) = 3, and -4 gives 4, which
    // the remainder turns into 0. The 64-bit steps keep the product from overflowing.
    if (i < 0)
        i = int(int64_t(i) + int64_t(size) * (1 - int64_t(i) / size));
    return i % size;
}

int ClampIndex(int i, int size)
{
    // An empty range gives 0 rather than -1.
    if (size <= 0 || i < 0)
        return 0;
    return i > size - 1 ? size - 1 : i;
}

int TextureWrap(int i, int size, int wrapMode) { return wrapMode == 0 ? RepeatIndex(i, size) : ClampIndex(i, size); }

ColorRGBA32 GetImagePixel(const uint8_t* data, int width, int height, int format, int wrapMode, int x, int y)
{
    ColorRGBA32 c;
    if (!SamplePixel(data, width, height, format, wrapMode, x, y, c))
    {
        Report(kReadFormats);
        return kOpaqueWhite;
    }
    return c;
}

ColorRGBAf GetImagePixelBilinear(const uint8_t* data, int width, int height, int format, int wrapMode, float u, float v)
{
    const float fx = u * width, fy = v * height;
    // A plain cast would round -0.25 to 0 and leave a negative weight; floor gives -1 and the
    // weight 0.75.
    const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    const float tx = fx - x0, ty = fy - y0;
    ColorRGBAf c[4];
    const bool inside = x0 >= 0 && x0 + 1 < width && y0 >= 0 && y0 + 1 < height;
    // Single DXT samples decode a block each, so a 2 x 2 square inside the image is read in one
    // go. A square over an edge needs wrapping, which the rectangle read refuses with a logged
    // error, so inside is tested first.
    if (!(IsDXT(format) && inside && GetImagePixelBlock(data, width, height, format, x0, y0, 2, 2, c)))
        for (int k = 0; k < 4; ++k)
        {
            ColorRGBA32 sample;
            // Bit 0 of k steps one column and bit 1 one row, the same order in which
            // GetImagePixelBlock fills c.
            if (!SamplePixel(data, width, height, format, wrapMode, x0 + (k & 1), y0 + (k >> 1), sample))
            {
                Report(kReadFormats);
                return ColorRGBAf(1, 1, 1, 1);
            }
            c[k] = sample.ToColorRGBAf();
        }
    return Lerp(Lerp(c[0], c[1], tx), Lerp(c[2], c[3], tx), ty);
}

bool GetImagePixelBlock(const uint8_t* data, int width, int height, int format, int x, int y, int blockWidth,
                        int blockHeight, ColorRGBAf* out)
{
    if (blockWidth <= 0 || blockHeight <= 0)
    {
        Report("Width and height must be positive");
        return false;
    }
    // The sums are 64-bit so that a large x plus a large width cannot overflow and pass the test.
    if (x < 0 || y < 0 || int64_t(x) + blockWidth > width || int64_t(y) + blockHeight > height)
    {
        char message[128] = {};
        if (x < 0)
            std::snprintf(message, sizeof(message), "Texture rectangle is out of bounds (%d < 0)", x);
        if (y < 0)
            std::snprintf(message, sizeof(message), "Texture rectangle is out of bounds (%d < 0)", y);
        if (int64_t(x) + blockWidth > width)
            std::snprintf(message, sizeof(message), "Texture rectangle is out of bounds (%d + %d > %d)", x, blockWidth,
                          width);
        if (int64_t(y) + blockHeight > height)
            std::snprintf(message, sizeof(message), "Texture rectangle is out of bounds (%d + %d > %d)", y, blockHeight,
                          height);
        Report(message);
        return false;
    }
    if (IsDXT(format))
    {
        // Decode the 4-pixel strips the rectangle touches, then take the rectangle out of them.
        const int left = x / 4 * 4, right = (x + blockWidth + 3) / 4 * 4;
        const int top = y / 4 * 4, bottom = (y + blockHeight + 3) / 4 * 4;
        const int stripWidth = right - left;
        // Keeps small reads off the heap: the 2 x 2 square of a filtered read touches at most 2 x
        // 2 blocks, which is 8 * 8 * 4 = 256 bytes.
        uint8_t small[2000];
        std::vector<uint8_t> large;
        const size_t bytes = size_t(stripWidth) * (bottom - top) * 4;
        uint8_t* decoded = small;
        if (bytes > sizeof(small))
        {
            large.resize(bytes);
            decoded = large.data();
        }
        for (int by = top; by < bottom; by += 4)
        {
            // The next strip's blocks lie a full image row of blocks further on, not right after
            // this strip, so each strip needs its own decode call.
            const uint8_t* strip = data + (size_t(by / 4) * DXTBlocksPerRow(width) + left / 4) * DXTBlockBytes(format);
            uint8_t* target = decoded + size_t(by - top) * stripWidth * 4;
            DecompressNativeTextureFormat(format, stripWidth, 4, strip, stripWidth, 4, target);
        }
        for (int row = 0; row < blockHeight; ++row)
            for (int column = 0; column < blockWidth; ++column)
            {
                const uint8_t* p = decoded + (size_t(y - top + row) * stripWidth + (x - left + column)) * 4;
                *out++ = ColorRGBA32(p[0], p[1], p[2], p[3]).ToColorRGBAf();
            }
        return true;
    }
    // Tested up front so that a refused format writes nothing to out and the result of ReadPixel
    // can be ignored below.
    const bool readable = format == kTexFormatARGB32 || format == kTexFormatRGBA32 || format == kTexFormatBGRA32 ||
                          format == kTexFormatRGB24 || format == kTexFormatAlpha8;
    if (!readable)
    {
        Report(kReadFormats);
        return false;
    }
    const int bpp = GetBytesFromTextureFormat(format);
    for (int row = 0; row < blockHeight; ++row)
        for (int column = 0; column < blockWidth; ++column)
        {
            ColorRGBA32 c;
            ReadPixel(data + ((size_t(y) + row) * width + x + column) * bpp, format, c);
            *out++ = c.ToColorRGBAf();
        }
    return true;
}

bool SetImagePixelBlock(uint8_t* data, int width, int height, int format, const ColorRGBAf* colors, int x, int y,
                        int blockWidth, int blockHeight, int colorCount)
{
    if (IsAnyCompressedTextureFormat(format))
    {
        Report(kWriteFormats);
        return false;
    }
    if (blockWidth <= 0 || blockHeight <= 0)
    {
        Report("Width and height must be positive");
        return false;
    }
    // The product is 64-bit because 65536 * 65536 would overflow an int and defeat the test.
    if (int64_t(colorCount) < int64_t(blockWidth) * blockHeight)
    {
        Report("Array size must be at least width*height");
        return false;
    }
    if (x < 0 || y < 0 || int64_t(x) + blockWidth > width || int64_t(y) + blockHeight > height)
    {
        Report("Texture rectangle is out of bounds");
        return false;
    }
    const int bpp = GetBytesFromTextureFormat(format);
    for (int row = 0; row < blockHeight; ++row)
        for (int column = 0; column < blockWidth; ++column)
            if (!WritePixel(data + ((size_t(y) + row) * width + x + column) * bpp, format, *colors++))
            {
                // Can only happen at the first pixel, since WritePixel judges by format, so a
                // refusal leaves the image unchanged.
                Report(kWriteFormats);
                return false;
            }
    return true;
}

void SetImagePixel(ImageReference& image, int x, int y, int wrapMode, const ColorRGBAf& color)
{
    const int width = image.GetWidth(), height = image.GetHeight();
    if (!image.GetImageData())
        return;
    if (x < 0 || y < 0 || x >= width || y >= height)
    {
        x = TextureWrap(x, width, wrapMode);
        y = TextureWrap(y, height, wrapMode);
    }
    const int format = image.GetFormat();
    if (!WritePixel(image.GetRowPtr(y) + size_t(x) * GetBytesFromTextureFormat(format), format, color))
        Report(kWriteFormats);
}
