/*
 * Writes an image as PNG into a byte vector or a file. The image is first blitted into a temporary
 * copy in one of two layouts that PNG takes directly, then libpng compresses that copy row by row
 * and hands the bytes to a callback that appends them to the vector. The file variant encodes
 * fully in memory before it writes to disk.
 */
#include "Runtime/Graphics/ImageEncoding.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/File.h"
#include <png.h>

namespace
{
    void AppendToBuffer(png_structp png, png_bytep data, png_size_t length)
    {
        auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
        out->insert(out->end(), data, data + length);
    }

    // Must be given although it does nothing: without one libpng falls back to its stdio flush,
    // which would take the vector for a FILE.
    void FlushNothing(png_structp) {}

    // libpng reports errors by longjmp back to here, so this frame holds nothing with a destructor.
    bool WritePNG(png_structp png, png_infop info, const ImageReference& image, int colorType,
                  std::vector<uint8_t>* out)
    {
        if (setjmp(png_jmpbuf(png)))
            return false;
        png_set_write_fn(png, out, &AppendToBuffer, &FlushNothing);
        // Speed over size: screenshots and script encodes happen while the game runs.
        png_set_compression_level(png, 1);
        png_set_IHDR(png, info, image.GetWidth(), image.GetHeight(), 8, colorType, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        // Storage begins with the bottom row and PNG with the top one, so the rows go out in
        // reverse.
        for (int row = image.GetHeight() - 1; row >= 0; --row)
            png_write_row(png, image.GetRowPtr(row));
        png_write_end(png, info);
        return true;
    }
}

bool EncodeImageToPNG(const ImageReference& image, std::vector<uint8_t>& out)
{
    if (!image.GetImageData())
        return false;
    const bool opaque = image.GetFormat() == kTexFormatRGB24 || image.GetFormat() == kTexFormatRGB565;
    Image converted(image.GetWidth(), image.GetHeight(), opaque ? kTexFormatRGB24 : kTexFormatRGBA32);
    if (!converted.GetImageData())
        return false;
    converted.BlitImage(image, ImageReference::BLIT_COPY);

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    // The early returns above leave the caller's vector as it was; from here on a failure can
    // leave it partly written.
    out.clear();
    out.reserve(4096);
    const bool written =
        info && WritePNG(png, info, converted, opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, &out);
    png_destroy_write_struct(&png, &info);
    return written && !out.empty();
}

bool EncodeImageToPNGFile(const ImageReference& image, const std::string& path)
{
    std::vector<uint8_t> bytes;
    return EncodeImageToPNG(image, bytes) && WriteBytesToFile(bytes.data(), bytes.size(), path);
}
