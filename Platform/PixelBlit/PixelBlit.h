#pragma once
#include <cstdint>

// Stands in for the device's pixel blitter: format conversion, scaling and positioned copies
// between pixel rectangles in system memory. Callers own all memory; nothing here logs.
namespace pixelblit
{
    // One channel of a pixel read as a little-endian word; width 0 means the channel is absent
    // (absent colour channels read as 255, an absent alpha as opaque).
    struct ChannelBits
    {
        uint8_t shift;
        uint8_t width;
    };

    struct PixelFormat
    {
        int bitsPerPixel; // 8, 16, 24, 32, or 128 for four floats
        bool isFloat;
        ChannelBits red, green, blue, alpha;
    };

    // rowBytes is at least width x bytes per pixel; pixels may be null for an empty bitmap.
    struct Bitmap
    {
        int width;
        int height;
        int rowBytes;
        PixelFormat format;
        void* pixels;
    };

    enum BlitMode
    {
        kBlitCopy = 0, // convert the overlapping part at (0, 0), no scaling
        kBlitNearest = 1, // scale to the destination by nearest sampling
        kBlitBilinear = 2, // scale with bilinear filtering (a 2:1 reduction averages 2 x 2 boxes)
    };

    // False when either side is a float format (never converted); empty bitmaps are skipped.
    bool Blit(const Bitmap& destination, const Bitmap& source, BlitMode mode);
    // Copies source with its first pixel at (x, y) of destination, clipped to the destination.
    bool BlitAt(const Bitmap& destination, int x, int y, const Bitmap& source);
    // Reverses the order of the rows in place.
    void FlipRows(const Bitmap& image);
}
