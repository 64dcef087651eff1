/*
 * Turns PNG and JPEG bytes in memory into pixels stored where the caller says. Both decoders go
 * through the same phases: read the header, refuse a picture that is too large, ask the
 * destination for an image of that size, check what came back, then decode the rows into it from
 * the last storage row down. The library structs are created and destroyed in the two public
 * functions, so a library error in a phase comes back as false and still reaches the cleanup.
 */
#include "Runtime/Graphics/ImageDecoding.h"
#include "Runtime/Graphics/JpegMemorySource.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/LogAssert.h"
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <png.h>
#include <vector>

// libpng and libjpeg report errors by longjmp. Every function that calls them sets its own jump
// point and holds nothing with a destructor, so the jump skips no C++ object; what needs one
// (the destination, the row table) lives in the callers between the phases.

namespace
{
    const char kImageDecodingFile[] = "Runtime/Graphics/ImageDecoding.cpp";

    // True means refused, with the message already logged. It runs before the destination is
    // asked, so an absurd header costs no pixel memory.
    bool RefuseOversized(int width, int height)
    {
        if (width <= kMaxTextureDimension && height <= kMaxTextureDimension)
            return false;
        char message[128];
        std::snprintf(message, sizeof(message), "Image of %d x %d is larger than the maximum texture size of %d", width,
                      height, kMaxTextureDimension);
        ErrorStringAt(message, kImageDecodingFile, __LINE__);
        return true;
    }

    // The destination may return an empty reference or one of another shape. The row phases write
    // without further checks, so a mismatch has to end the decoding here.
    bool Matches(const ImageReference& image, int width, int height, int format)
    {
        return image.GetImageData() && image.GetWidth() == width && image.GetHeight() == height &&
               image.GetFormat() == format;
    }

    // PNG ---------------------------------------------------------------------------------------

    struct MemoryReader
    {
        const uint8_t* bytes;
        size_t size;
        // Never exceeds size, which keeps the subtraction in ReadFromMemory from wrapping round.
        size_t position;
    };

    void ReadFromMemory(png_structp png, png_bytep out, png_size_t length)
    {
        auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
        // Short data is damaged data: libpng would otherwise decode what the buffer held before.
        if (reader->size - reader->position < length)
            png_error(png, "PNG data ends early");
        std::memcpy(out, reader->bytes + reader->position, length);
        reader->position += length;
    }

    void JumpBack(png_structp png, png_const_charp) { png_longjmp(png, 1); }
    void IgnoreWarning(png_structp, png_const_charp) {}

    bool ReadPNGHeader(png_structp png, png_infop info, MemoryReader* reader, png_uint_32* width, png_uint_32* height)
    {
        if (setjmp(png_jmpbuf(png)))
            return false;
        png_set_read_fn(png, reader, &ReadFromMemory);
        png_read_info(png, info);
        int bitDepth, colorType, interlace;
        png_get_IHDR(png, info, width, height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
        // Every colour type becomes 8-bit alpha, red, green, blue.
        png_set_strip_16(png);
        png_set_packing(png);
        if (colorType == PNG_COLOR_TYPE_PALETTE)
            png_set_expand(png);
        if (!(colorType & PNG_COLOR_MASK_COLOR) && bitDepth < 8)
            png_set_expand(png);
        if (png_get_valid(png, info, PNG_INFO_tRNS))
            png_set_expand(png);
        if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb(png);
        png_set_swap_alpha(png);
        // Only pixels without alpha get the filler, so opaque pictures end up with 0xFF in front
        // of red, green and blue. Pictures with alpha have it moved to the front by the swap
        // above.
        png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
        double gamma;
        if (png_get_gAMA(png, info, &gamma))
            png_set_gamma(png, 2.0, gamma);
        png_set_interlace_handling(png);
        // Applies the requests above to info, so the row size checked next is that of the
        // converted pixels: a picture 100 pixels wide must give 400 bytes. Any other size would
        // not match the ARGB32 rows that are written later.
        png_read_update_info(png, info);
        return png_get_rowbytes(png, info) == size_t(*width) * 4;
    }

    bool ReadPNGRows(png_structp png, png_infop info, png_bytepp rows)
    {
        // The jump point set in ReadPNGHeader ended with that function's frame, so this phase
        // needs its own.
        if (setjmp(png_jmpbuf(png)))
            return false;
        png_read_image(png, rows);
        png_read_end(png, info);
        return true;
    }

    // Every chunk up to the end chunk lies inside the data. libpng sizes its buffers by a chunk's
    // stated length before it finds the data short, so a damaged length could cost gigabytes.
    bool PNGChunksInside(const uint8_t* bytes, size_t size)
    {
        // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte checksum, hence 12
        // bytes around the data.
        const size_t kSignature = 8, kChunkFrame = 12;
        for (size_t at = kSignature; size >= at && size - at >= kChunkFrame;)
        {
            const uint8_t* chunk = bytes + at;
            const uint32_t length =
                uint32_t(chunk[0]) << 24 | uint32_t(chunk[1]) << 16 | uint32_t(chunk[2]) << 8 | chunk[3];
            // Subtracting on the right keeps a huge length from overflowing a sum. In a 45-byte
            // file the first chunk, at 8 with 13 data bytes, is compared with 45 - 8 - 12 = 25 and
            // passes; the next one starts at 8 + 12 + 13 = 33.
            if (length > size - at - kChunkFrame)
                return false;
            if (std::memcmp(chunk + 4, "IEND", 4) == 0)
                return true;
            at += kChunkFrame + length;
        }
        return false;
    }

    bool DecodePNGWith(png_structp png, png_infop info, const uint8_t* bytes, size_t size,
                       const ImageDestination& destination)
    {
        if (!PNGChunksInside(bytes, size))
            return false;
        MemoryReader reader = { bytes, size, 0 };
        png_uint_32 width = 0, height = 0;
        // libpng refuses sides beyond 2^31 - 1 itself.
        if (!ReadPNGHeader(png, info, &reader, &width, &height) || RefuseOversized(int(width), int(height)))
            return false;
        ImageReference image = destination(int(width), int(height));
        if (!Matches(image, int(width), int(height), kTexFormatARGB32))
            return false;
        std::vector<png_bytep> rows(height);
        // With height 4, rows[0] points at storage row 3 and rows[3] at row 0, so libpng itself
        // writes the picture bottom-up and no flip is needed afterwards.
        for (png_uint_32 i = 0; i < height; ++i)
            rows[i] = image.GetRowPtr(int(height - 1 - i));
        return ReadPNGRows(png, info, rows.data());
    }

    // JPEG --------------------------------------------------------------------------------------

    struct JumpingErrors
    {
        // Must stay the first member: libjpeg hands back a pointer to it, which is cast to the
        // whole struct.
        jpeg_error_mgr manager;
        jmp_buf jump;
    };

    void JumpBackFromJPEG(j_common_ptr info) { longjmp(reinterpret_cast<JumpingErrors*>(info->err)->jump, 1); }
    void IgnoreJPEGMessage(j_common_ptr) {}

    bool ReadJPEGHeader(jpeg_decompress_struct* info, const uint8_t* bytes, size_t size)
    {
        if (setjmp(reinterpret_cast<JumpingErrors*>(info->err)->jump))
            return false;
        jpeg_create_decompress(info);
        SetJpegMemorySource(info, bytes, size);
        jpeg_read_header(info, TRUE);
        // Grey stays one component here and is widened to three equal bytes in ReadJPEGRows;
        // everything else is requested as RGB.
        info->out_color_space = info->num_components == 1 ? JCS_GRAYSCALE : JCS_RGB;
        // Fills in the output size and component count without starting the decompression, so the
        // destination can be asked first.
        jpeg_calc_output_dimensions(info);
        return info->out_color_components == 1 || info->out_color_components == 3;
    }

    bool ReadJPEGRows(jpeg_decompress_struct* info, const ImageReference* image)
    {
        if (setjmp(reinterpret_cast<JumpingErrors*>(info->err)->jump))
            return false;
        jpeg_start_decompress(info);
        const int components = info->output_components;
        const JDIMENSION stride = info->output_width * components;
        // The line lives in libjpeg's image pool, so a jump out of this function leaks nothing:
        // the pool goes with the decompressor.
        JSAMPARRAY line = (*info->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(info), JPOOL_IMAGE, stride, 1);
        const int height = int(info->output_height), width = int(info->output_width);
        while (info->output_scanline < info->output_height)
        {
            // Taken before the read, which advances output_scanline: for height 4 the first line
            // has output_scanline 0 and lands in row 3.
            const int row = height - 1 - int(info->output_scanline);
            if (jpeg_read_scanlines(info, line, 1) != 1)
                return false;
            uint8_t* out = image->GetRowPtr(row);
            if (components == 3)
                std::memcpy(out, line[0], size_t(width) * 3);
            else
                for (int x = 0; x < width; ++x)
                    std::memset(out + x * 3, line[0][x], 3);
        }
        jpeg_finish_decompress(info);
        return true;
    }
}

bool DecodePNG(const uint8_t* bytes, size_t size, const ImageDestination& destination)
{
    if (!bytes || size < 8 || png_sig_cmp(bytes, 0, 8) != 0)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &JumpBack, &IgnoreWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    const bool decoded = info && DecodePNGWith(png, info, bytes, size, destination);
    // Reached whether or not the decoding worked, and accepts an info that is null because its
    // creation failed.
    png_destroy_read_struct(&png, &info, nullptr);
    return decoded;
}

bool DecodeJPEG(const uint8_t* bytes, size_t size, const ImageDestination& destination)
{
    if (!bytes || size == 0)
        return false;
    jpeg_decompress_struct info;
    JumpingErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    // Set after jpeg_std_error, which fills in the defaults. The default handler ends the process;
    // this one returns control to the phase that is running.
    errors.manager.error_exit = &JumpBackFromJPEG;
    errors.manager.output_message = &IgnoreJPEGMessage;
    bool decoded = ReadJPEGHeader(&info, bytes, size);
    const int width = int(info.output_width), height = int(info.output_height);
    if (decoded && !RefuseOversized(width, height))
    {
        ImageReference image = destination(width, height);
        decoded = Matches(image, width, height, kTexFormatRGB24) && ReadJPEGRows(&info, &image);
    }
    else
        decoded = false;
    jpeg_destroy_decompress(&info);
    return decoded;
}
