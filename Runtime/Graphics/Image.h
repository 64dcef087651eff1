#pragma once
#include <cstdint>

// A view of pixels owned elsewhere. Row 0 is the bottom row of the picture, the order in which
// the device receives textures. A view that is not a valid image (IsValidImage) has no pixels, and
// every operation skips it.
class ImageReference
{
public:
    ImageReference() : m_Format(0), m_Width(0), m_Height(0), m_RowBytes(0), m_Image(nullptr) {}
    ImageReference(int width, int height, int rowBytes, int format, void* data);

    enum BlitMode
    {
        BLIT_COPY = 0,
        BLIT_SCALE = 1,
        BLIT_BILINEAR_SCALE = 2,
    };

    int GetFormat() const { return m_Format; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetRowBytes() const { return m_RowBytes; }
    uint8_t* GetImageData() const { return m_Image; }
    uint8_t* GetRowPtr(int row) const { return m_Image + intptr_t(row) * m_RowBytes; }

    bool NeedsReformat(int width, int height, int format) const;
    void BlitImage(const ImageReference& source, int mode = BLIT_COPY);
    void BlitImageAt(int x, int y, const ImageReference& source);
    void FlipImageY();
    // The sub-rectangle clipped to this image; a view without pixels when nothing is left of it.
    ImageReference ClipImage(int x, int y, int width, int height) const;

protected:
    int32_t m_Format;
    int32_t m_Width;
    int32_t m_Height;
    int32_t m_RowBytes;
    uint8_t* m_Image;
};

// An image that owns its pixel block: rows of width x bytes per pixel, 16 bytes of slack, 16-byte
// aligned. An invalid description, or one too large to allocate, leaves it without pixels.
class Image : public ImageReference
{
public:
    Image() = default;
    Image(int width, int height, int format);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Describes the image anew without converting pixels; the block is kept when it fits (exactly,
    // with exactSize).
    void SetImage(int width, int height, int format, bool exactSize);
    void ReformatImage(const ImageReference& source, int width, int height, int format, int mode = BLIT_COPY);
    void ReformatInPlace(int width, int height, int format, int mode = BLIT_COPY);

private:
    static uint8_t* AllocateBlock(int width, int height, int format, int& rowBytes);
};

// Extends a sourceWidth x sourceHeight image to its full size by replicating the last column and row.
void PadImage(ImageReference& image, int sourceWidth, int sourceHeight);
// Copies compressed blocks into a wider and taller block grid; with zeroFill the rest becomes zero.
void PadCompressedImage(int format, const uint8_t* source, int sourceWidth, int sourceHeight, uint8_t* destination,
                        int destinationWidth, int destinationHeight, bool zeroFill);
// DXT1 blocks become DXT5 blocks with fully opaque alpha halves.
void ExpandDXT1Blocks(const uint8_t* source, int width, int height, uint8_t* destination, int destinationWidth);
// Rebuilds levels 1 and on of a mip chain (levels stored one after the other) from level 0.
void CreateMipMap(uint8_t* data, int width, int height, int depth, int bytesPerPixel, int format);
