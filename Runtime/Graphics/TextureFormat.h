#pragma once
#include "Runtime/Utilities/BitUtility.h"
#include "Platform/PixelBlit/PixelBlit.h"
#include <cstdint>

// Texture format codes as asset files store them in m_TextureFormat.
enum TextureFormat : int32_t
{
    kTexFormatNone = 0,
    kTexFormatAlpha8 = 1,
    kTexFormatARGB4444 = 2,
    kTexFormatRGB24 = 3,
    kTexFormatRGBA32 = 4,
    kTexFormatARGB32 = 5,
    kTexFormatARGBFloat = 6,
    kTexFormatRGB565 = 7,
    kTexFormatRGB24Alt = 8,
    kTexFormatAlpha16 = 9,
    kTexFormatDXT1 = 10,
    kTexFormatDXT3 = 11,
    kTexFormatDXT5 = 12,
    // 13 to 20: compressed codes that can be sized but not decoded.
    kTexFormatPVRTC_RGB2 = 30,
    kTexFormatPVRTC_RGBA2 = 31,
    kTexFormatPVRTC_RGB4 = 32,
    kTexFormatPVRTC_RGBA4 = 33,
    kTexFormatETC_RGB4 = 34,
    kTexFormatATC_RGB4 = 35,
    kTexFormatATC_RGBA8 = 36,
    kTexFormatBGRA32 = 37,
    // 38 to 40: compressed codes without a size.
};

// The largest width or height a texture may have; larger images are refused before any allocation.
inline constexpr int kMaxTextureDimension = 10000;

bool IsAnyCompressedTextureFormat(int format);
bool IsValidTextureFormat(int format);
// The formats the pixel blitter converts: 1-8 and 37.
bool IsBlittableFormat(int format);
bool IsValidImage(int width, int height, int format);
// Pixels (both directions) to which compressed images are rounded before software decoding.
int GetTextureFormatBlockSize(int format);
// 0 for compressed formats.
int GetBytesFromTextureFormat(int format);
int GetRowBytesFromWidthAndFormat(int width, int format);
// The blitter's description of a blittable format; an empty one (0 bits) for every other code.
pixelblit::PixelFormat GetPixelFormat(int format);

// The block grid that compressed data is copied in: the reserved codes 13-20 in blocks of their size
// alignment and 32 bytes, every other code in 4 x 4 blocks of 8 or 16 bytes.
struct CompressedBlockLayout
{
    int width, height, bytes;
};
CompressedBlockLayout GetCompressedBlockLayout(int format);

int CalculateMipMapCount(int width, int height, int depth);

// Image sizes in bytes. Sizes are 64-bit so that callers can refuse what does not fit their own
// fields; width and height must lie in 0..2^24 (files' values are range-checked before this).
int64_t CalculateImageSize(int width, int height, int format);
int64_t CalculateMipMapOffset(int width, int height, int format, int level);
int64_t CalculateImageMipMapSize(int width, int height, int format);
