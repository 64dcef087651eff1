/*
 * Answers questions about texture format codes: which ones are valid, compressed or blittable, how
 * their channels lie and how many bytes images take. The functions depend on nothing but their
 * arguments. The size functions build on one another: the size of a whole mip chain is the offset
 * of the level after its last, an offset is a sum of image sizes, and an image size falls back to
 * bytes per pixel for codes without a rule of their own.
 */
#include "Runtime/Graphics/TextureFormat.h"
#include <algorithm>

namespace
{
    bool IsSizedReservedFormat(int format) { return format >= 13 && format <= 20; }

    struct ReservedLayout
    {
        int bits, alignWidth, alignHeight;
    };

    // The table is indexed without a bounds check, so the code must have passed
    // IsSizedReservedFormat.
    ReservedLayout GetReservedLayout(int format)
    {
        static const ReservedLayout kLayouts[8] = { { 4, 8, 8 },  { 8, 8, 4 },  { 8, 8, 4 },  { 16, 4, 4 },
                                                    { 16, 4, 4 }, { 16, 4, 4 }, { 32, 4, 4 }, { 4, 8, 8 } };
        return kLayouts[format - 13];
    }

    // The division cuts off the remainder: 9 aligned to 8 is 16 / 8 * 8 = 16, and 0 stays 0.
    int64_t AlignUp(int64_t v, int64_t alignment) { return (v + alignment - 1) / alignment * alignment; }
    int64_t Blocks(int64_t v) { return (v + 3) / 4; }
}

bool IsAnyCompressedTextureFormat(int format)
{
    return (format >= 10 && format <= 20) || (format >= 30 && format <= 36) || (format >= 38 && format <= 40);
}

bool IsValidTextureFormat(int format) { return (format >= 1 && format <= 20) || (format >= 30 && format <= 40); }

bool IsBlittableFormat(int format) { return (format >= 1 && format <= 8) || format == kTexFormatBGRA32; }

bool IsValidImage(int width, int height, int format) { return width > 0 && height > 0 && IsBlittableFormat(format); }

int GetTextureFormatBlockSize(int format)
{
    switch (format)
    {
    case kTexFormatDXT1:
    case kTexFormatDXT3:
    case kTexFormatDXT5:
    case 20:
    case kTexFormatETC_RGB4:
    case kTexFormatATC_RGB4:
    case kTexFormatATC_RGBA8: return 4;
    case kTexFormatPVRTC_RGB2:
    case kTexFormatPVRTC_RGBA2: return 16;
    case kTexFormatPVRTC_RGB4:
    case kTexFormatPVRTC_RGBA4: return 8;
    default: return 1;
    }
}

int GetBytesFromTextureFormat(int format)
{
    static const int kBytes[10] = { 0, 1, 2, 3, 4, 4, 16, 2, 3, 2 };
    if (format >= 0 && format <= 9)
        return kBytes[format];
    return format == kTexFormatBGRA32 ? 4 : 0;
}

int GetRowBytesFromWidthAndFormat(int width, int format) { return width * GetBytesFromTextureFormat(format); }

pixelblit::PixelFormat GetPixelFormat(int format)
{
    using pixelblit::PixelFormat;
    // A channel is given as its first bit and its bit count, in the order red, green, blue, alpha:
    // RGB565 has red in five bits from bit 11.
    constexpr pixelblit::ChannelBits none = { 0, 0 };
    switch (format)
    {
    case kTexFormatAlpha8: return PixelFormat { 8, false, none, none, none, { 0, 8 } };
    case kTexFormatARGB4444: return PixelFormat { 16, false, { 8, 4 }, { 4, 4 }, { 0, 4 }, { 12, 4 } };
    case kTexFormatRGB24:
    case kTexFormatRGB24Alt: return PixelFormat { 24, false, { 0, 8 }, { 8, 8 }, { 16, 8 }, none };
    case kTexFormatRGBA32: return PixelFormat { 32, false, { 0, 8 }, { 8, 8 }, { 16, 8 }, { 24, 8 } };
    case kTexFormatARGB32: return PixelFormat { 32, false, { 8, 8 }, { 16, 8 }, { 24, 8 }, { 0, 8 } };
    case kTexFormatARGBFloat: return PixelFormat { 128, true, none, none, none, none };
    case kTexFormatRGB565: return PixelFormat { 16, false, { 11, 5 }, { 5, 6 }, { 0, 5 }, none };
    case kTexFormatBGRA32: return PixelFormat { 32, false, { 16, 8 }, { 8, 8 }, { 0, 8 }, { 24, 8 } };
    default: return PixelFormat { 0, false, none, none, none, none };
    }
}

CompressedBlockLayout GetCompressedBlockLayout(int format)
{
    if (IsSizedReservedFormat(format))
    {
        const ReservedLayout layout = GetReservedLayout(format);
        return { layout.alignWidth, layout.alignHeight, 32 };
    }
    const bool eightBytes = format == kTexFormatDXT1 || format == kTexFormatETC_RGB4 || format == kTexFormatATC_RGB4;
    return { 4, 4, eightBytes ? 8 : 16 };
}

// Counts the halvings of the largest side down to one pixel, plus the full image: 256 x 64 gives 8
// + 1 = 9. Negative sizes become 0 before the cast, which would turn them into huge numbers.
int CalculateMipMapCount(int width, int height, int depth)
{
    return std::max({ HighestBit(uint32_t(std::max(width, 0))), HighestBit(uint32_t(std::max(height, 0))),
                      HighestBit(uint32_t(std::max(depth, 0))) }) +
           1;
}

int64_t CalculateImageSize(int width, int height, int format)
{
    // Widened before multiplying, since 2^24 x 2^24 pixels overflow an int.
    const int64_t w = std::max(width, 0), h = std::max(height, 0);
    if (IsSizedReservedFormat(format))
    {
        ReservedLayout layout = GetReservedLayout(format);
        return AlignUp(w, layout.alignWidth) * AlignUp(h, layout.alignHeight) * layout.bits / 8;
    }
    switch (format)
    {
    case kTexFormatDXT1:
    // Partly filled blocks count whole: 5 x 5 pixels are 2 x 2 blocks, 32 bytes.
    case kTexFormatATC_RGB4: return 8 * Blocks(w) * Blocks(h);
    case kTexFormatDXT3:
    case kTexFormatDXT5:
    case kTexFormatATC_RGBA8: return 16 * Blocks(w) * Blocks(h);
    case kTexFormatPVRTC_RGB2:
    // Small levels are counted at a minimum size, so 4 x 4 pixels take as much as 16 x 8, 32
    // bytes.
    case kTexFormatPVRTC_RGBA2: return (std::max<int64_t>(w, 16) * std::max<int64_t>(h, 8) * 2 + 7) / 8;
    case kTexFormatPVRTC_RGB4:
    case kTexFormatPVRTC_RGBA4: return (std::max<int64_t>(w, 8) * std::max<int64_t>(h, 8) * 4 + 7) / 8;
    case kTexFormatETC_RGB4: return (std::max<int64_t>(w, 4) * std::max<int64_t>(h, 4) * 4 + 7) / 8;
    default: return w * h * GetBytesFromTextureFormat(format);
    }
}

int64_t CalculateMipMapOffset(int width, int height, int format, int level)
{
    // Without this, an empty image would be counted as one pixel by the clamping below.
    if (width == 0 || height == 0)
        return 0;
    int64_t offset = 0;
    for (int i = 0; i < level; ++i)
    {
        // Shifting an int by 32 or more is undefined; by 31 each size is already 0 and is clamped
        // to 1.
        const int shift = std::min(i, 31);
        offset += CalculateImageSize(std::max(width >> shift, 1), std::max(height >> shift, 1), format);
    }
    return offset;
}

int64_t CalculateImageMipMapSize(int width, int height, int format)
{
    // A 4 x 4 RGBA32 image has three levels: 64 + 16 + 4 = 84 bytes.
    return CalculateMipMapOffset(width, height, format, CalculateMipMapCount(width, height, 1));
}
