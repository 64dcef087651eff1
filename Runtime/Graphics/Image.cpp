/*
 * Handles pixel blocks in memory: scaling and converting between images, cutting out regions,
 * padding and building mip chains. An ImageReference only points at pixels, while an Image owns
 * its block and replaces it when size or format change. Uncompressed pixels move through the
 * pixelblit library by way of a bitmap view, and compressed data is handled block by block with
 * plain copies. An image that is invalid or could not be allocated has a null pointer, and the
 * blit, flip and clip operations test for that first.
 */
#include "Runtime/Graphics/Image.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/LogAssert.h"
#include <algorithm>
#include <climits>
#include <cstring>

namespace
{
    const char kImageFile[] = "Runtime/Graphics/Image.cpp";

    pixelblit::Bitmap BitmapOf(const ImageReference& image)
    {
        return pixelblit::Bitmap { image.GetWidth(), image.GetHeight(), image.GetRowBytes(),
                                   GetPixelFormat(image.GetFormat()), image.GetImageData() };
    }

    void ReportFloatBlit(bool done)
    {
        if (!done)
            ErrorStringAt("Float blitting is not supported in the standalone player", kImageFile, __LINE__);
    }
}

// A size or format that fails validation leaves the pointer null but keeps the numbers, so the
// pointer is what tells whether there are pixels.
ImageReference::ImageReference(int width, int height, int rowBytes, int format, void* data)
    : m_Format(format), m_Width(width), m_Height(height), m_RowBytes(rowBytes),
      m_Image(IsValidImage(width, height, format) ? static_cast<uint8_t*>(data) : nullptr)
{
}

bool ImageReference::NeedsReformat(int width, int height, int format) const
{
    return width != m_Width || height != m_Height || format != m_Format;
}

void ImageReference::BlitImage(const ImageReference& source, int mode)
{
    if (!m_Image || !source.m_Image)
        return;
    ReportFloatBlit(pixelblit::Blit(BitmapOf(*this), BitmapOf(source), pixelblit::BlitMode(mode)));
}

void ImageReference::BlitImageAt(int x, int y, const ImageReference& source)
{
    if (!m_Image || !source.m_Image)
        return;
    ReportFloatBlit(pixelblit::BlitAt(BitmapOf(*this), x, y, BitmapOf(source)));
}

void ImageReference::FlipImageY()
{
    if (m_Image)
        pixelblit::FlipRows(BitmapOf(*this));
}

// The result shares the pixels and the row stride of this image, so it is valid only as long as
// they are.
ImageReference ImageReference::ClipImage(int x, int y, int width, int height) const
{
    if (!m_Image)
        return ImageReference(0, 0, m_RowBytes, m_Format, nullptr);
    // The sums are done in 64 bits so that x + width can't overflow. On an image 100 wide, x = 90
    // with a width of 20 gives 10 columns.
    const int64_t cx = std::clamp<int64_t>(x, 0, m_Width), cy = std::clamp<int64_t>(y, 0, m_Height);
    const int64_t cw = std::max<int64_t>(std::min<int64_t>(cx + width, m_Width) - cx, 0);
    const int64_t ch = std::max<int64_t>(std::min<int64_t>(cy + height, m_Height) - cy, 0);
    return ImageReference(int(cw), int(ch), m_RowBytes, m_Format,
                          GetRowPtr(int(cy)) + cx * GetBytesFromTextureFormat(m_Format));
}

Image::Image(int width, int height, int format)
{
    m_Image = AllocateBlock(width, height, format, m_RowBytes);
    m_Width = width;
    m_Height = height;
    m_Format = format;
}

Image::~Image() { FreeWithLabel(m_Image, kMemTexture); }

// Returns null for an invalid description, a size beyond the limit or a lack of memory. The caller
// owns the block and frees it under the same label.
uint8_t* Image::AllocateBlock(int width, int height, int format, int& rowBytes)
{
    rowBytes = 0;
    if (!IsValidImage(width, height, format))
        return nullptr;
    const int64_t row = int64_t(width) * GetBytesFromTextureFormat(format);
    // The row is tested first, which also keeps the product in range. The 16 bytes kept back are
    // the ones added to the allocation: 20000 × 20000 at 4 bytes fits, 30000 × 30000 doesn't.
    if (row > INT_MAX || row * height > INT_MAX - 16)
        return nullptr;
    rowBytes = int(row);
    return static_cast<uint8_t*>(AllocateWithLabel(size_t(row * height + 16), 16, kMemTexture,
                                                   kAllocateOptionReturnNullIfOutOfMemory, kImageFile, __LINE__));
}

// Changes size and format without keeping the picture: the bytes are neither converted nor
// cleared. If no block can be had, the new size stands with a null pointer.
void Image::SetImage(int width, int height, int format, bool exactSize)
{
    // This has to be read before the members change. It follows from the current size, not from
    // the block's real capacity, so an image that shrank may get a new block when it grows again.
    const int64_t oldSize = int64_t(m_RowBytes) * m_Height + GetBytesFromTextureFormat(m_Format);
    const int bpp = GetBytesFromTextureFormat(format);
    const int64_t newSize = int64_t(width) * height * bpp + bpp;
    m_Width = width;
    m_Height = height;
    m_Format = format;
    // Going from 64 × 64 to 32 × 32 at 4 bytes needs 4100 of 16388 bytes, so the block stays
    // unless exactSize is set.
    const bool keep = m_Image && IsValidImage(width, height, format) &&
                      (exactSize ? oldSize == newSize : oldSize >= newSize) && int64_t(width) * bpp <= INT_MAX;
    if (keep)
    {
        m_RowBytes = width * bpp;
        return;
    }
    FreeWithLabel(m_Image, kMemTexture);
    m_Image = AllocateBlock(width, height, format, m_RowBytes);
}

void Image::ReformatImage(const ImageReference& source, int width, int height, int format, int mode)
{
    int rowBytes;
    uint8_t* block = AllocateBlock(width, height, format, rowBytes);
    ImageReference(width, height, rowBytes, format, block).BlitImage(source, mode);
    // The old block is freed only after the blit, because ReformatInPlace passes this very image
    // as the source.
    FreeWithLabel(m_Image, kMemTexture);
    m_Image = block;
    m_Width = width;
    m_Height = height;
    m_Format = format;
    m_RowBytes = rowBytes;
}

void Image::ReformatInPlace(int width, int height, int format, int mode)
{
    if (NeedsReformat(width, height, format))
        ReformatImage(*this, width, height, format, mode);
}

// Repeats the last source column and row into the rest of the image, so that filtering at the edge
// picks up no foreign pixels. An empty source, or one larger than the image, changes nothing.
void PadImage(ImageReference& image, int sourceWidth, int sourceHeight)
{
    uint8_t* data = image.GetImageData();
    const int bpp = GetBytesFromTextureFormat(image.GetFormat());
    if (!data || sourceWidth <= 0 || sourceHeight <= 0 || sourceWidth > image.GetWidth() ||
        sourceHeight > image.GetHeight())
        return;
    for (int y = 0; y < sourceHeight; ++y)
    {
        uint8_t* row = image.GetRowPtr(y);
        const uint8_t* last = row + (sourceWidth - 1) * bpp;
        for (int x = sourceWidth; x < image.GetWidth(); ++x)
            std::memcpy(row + x * bpp, last, bpp);
    }
    const size_t rowBytes = size_t(image.GetWidth()) * bpp;
    // The columns are padded by now, so copying the whole last row fills the corner as well.
    for (int y = sourceHeight; y < image.GetHeight(); ++y)
        std::memcpy(image.GetRowPtr(y), image.GetRowPtr(sourceHeight - 1), rowBytes);
}

// Copies whole blocks from the top left corner and drops those that don't fit. Without zeroFill
// the remaining destination blocks keep what they held.
void PadCompressedImage(int format, const uint8_t* source, int sourceWidth, int sourceHeight, uint8_t* destination,
                        int destinationWidth, int destinationHeight, bool zeroFill)
{
    const CompressedBlockLayout block = GetCompressedBlockLayout(format);
    // Partial blocks count as whole ones: a width of 5 with blocks 4 wide makes (5 + 3) / 4 = 2
    // blocks.
    const size_t sourceRow = size_t((sourceWidth + block.width - 1) / block.width) * block.bytes;
    const int sourceRows = (sourceHeight + block.height - 1) / block.height;
    const size_t destinationRow = size_t((destinationWidth + block.width - 1) / block.width) * block.bytes;
    const int destinationRows = (destinationHeight + block.height - 1) / block.height;
    const size_t copied = std::min(sourceRow, destinationRow);
    int row = 0;
    for (; row < std::min(sourceRows, destinationRows); ++row)
    {
        uint8_t* out = destination + row * destinationRow;
        std::memcpy(out, source + row * sourceRow, copied);
        if (zeroFill)
            std::memset(out + copied, 0, destinationRow - copied);
    }
    if (zeroFill)
        for (; row < destinationRows; ++row)
            std::memset(destination + row * destinationRow, 0, destinationRow);
}

void ExpandDXT1Blocks(const uint8_t* source, int width, int height, uint8_t* destination, int destinationWidth)
{
    const int blocksWide = (width + 3) / 4, blockRows = (height + 3) / 4;
    const size_t destinationRow = size_t((destinationWidth + 3) / 4) * 16;
    for (int by = 0; by < blockRows; ++by)
    {
        uint8_t* out = destination + by * destinationRow;
        for (int bx = 0; bx < blocksWide; ++bx, out += 16, source += 8)
        {
            // Sixteen-byte DXT blocks hold alpha first and colour second. All ones read as full
            // alpha in DXT3 and DXT5 alike.
            std::memset(out, 0xFF, 8);
            std::memcpy(out + 8, source, 8);
        }
    }
}

// Each level is scaled from the one before and stored right behind it, so the buffer must have
// room for the whole chain. A 4 × 2 image at 4 bytes and depth 1 takes 32 bytes, then 2 × 1
// follows at offset 32 and 1 × 1 at offset 40.
void CreateMipMap(uint8_t* data, int width, int height, int depth, int bytesPerPixel, int format)
{
    const int levels = CalculateMipMapCount(width, height, depth);
    for (int level = 0; level < levels - 1; ++level)
    {
        uint8_t* next = data + size_t(width) * height * bytesPerPixel * depth;
        const int nextWidth = std::max(width / 2, 1), nextHeight = std::max(height / 2, 1);
        ImageReference source(width, height, width * bytesPerPixel, format, data);
        ImageReference target(nextWidth, nextHeight, nextWidth * bytesPerPixel, format, next);
        target.BlitImage(source, ImageReference::BLIT_BILINEAR_SCALE);
        data = next;
        width = nextWidth;
        height = nextHeight;
    }
}
