// Decoding a 2048 x 2048 PNG and JPEG into a texture through the engine, beside libpng's and
// libjpeg's own decoding of the same bytes into memory; and the software decoder's rate on a
// 2048 x 2048 compressed texture of each kind.
#include "Runtime/Graphics/ImageEncoding.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureDecompression.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/TextureLoading.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <benchmark/benchmark.h>
#include <cstdio>
#include <jpeglib.h>
#include <png.h>
#include <vector>

namespace
{
    // Width and height in pixels; one decode covers 2048 × 2048 = 4,194,304 pixels, the unit in
    // which items per second are counted.
    constexpr int kSize = 2048;

    // A photograph-like picture: gradients with a little noise, storage rows RGB24.
    Image& Picture()
    {
        static Image picture(kSize, kSize, kTexFormatRGB24);
        // Filling runs once, inside the initialiser of a second static, as the picture has to
        // exist first. The fixed seed gives the same pixels on every run.
        static const bool filled = [] {
            uint32_t noise = 12345;
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x)
                {
                    noise = noise * 1664525 + 1013904223;
                    uint8_t* p = picture.GetRowPtr(y) + x * 3;
                    // Red and green get 0 to 15 of noise from separate bits. The sum is cut to a
                    // byte, so at x = 2047 with noise 15 the value 255 + 15 = 270 is stored as 14.
                    p[0] = uint8_t(x / 8 + (noise >> 28));
                    p[1] = uint8_t(y / 8 + (noise >> 24 & 15));
                    p[2] = uint8_t((x + y) / 16);
                }
            return true;
        }();
        benchmark::DoNotOptimize(filled);
        return picture;
    }

    const std::vector<uint8_t>& PNGFile()
    {
        static const std::vector<uint8_t> bytes = [] {
            std::vector<uint8_t> out;
            EncodeImageToPNG(Picture(), out);
            return out;
        }();
        return bytes;
    }

    const std::vector<uint8_t>& JPEGFile()
    {
        static const std::vector<uint8_t> bytes = [] {
            jpeg_compress_struct info;
            jpeg_error_mgr errors;
            // The standard handler ends the process on a fatal JPEG error, so the calls below have
            // no error paths.
            info.err = jpeg_std_error(&errors);
            jpeg_create_compress(&info);
            unsigned char* buffer = nullptr;
            unsigned long size = 0;
            // With a null buffer the library allocates the memory itself and enlarges it as
            // needed; buffer and size are final after jpeg_finish_compress.
            jpeg_mem_dest(&info, &buffer, &size);
            info.image_width = kSize;
            info.image_height = kSize;
            info.input_components = 3;
            info.in_color_space = JCS_RGB;
            // The defaults depend on the input colour space, so that is set before; the quality
            // comes after, or the defaults would overwrite it.
            jpeg_set_defaults(&info);
            jpeg_set_quality(&info, 90, TRUE);
            jpeg_start_compress(&info, TRUE);
            // JPEG stores its top line first, so the last storage row becomes the top of the
            // picture.
            for (int row = kSize - 1; row >= 0; --row)
            {
                JSAMPROW line = Picture().GetRowPtr(row);
                jpeg_write_scanlines(&info, &line, 1);
            }
            jpeg_finish_compress(&info);
            std::vector<uint8_t> out(buffer, buffer + size);
            jpeg_destroy_compress(&info);
            // The buffer belongs to the caller even after the compressor is destroyed, and came
            // from malloc.
            std::free(buffer);
            return out;
        }();
        return bytes;
    }

    void BM_DecodePNGIntoTexture_Engine(benchmark::State& state)
    {
        StartObjectModelOnce();
        // The file is encoded here at the latest, ahead of the timed loop, and the one texture
        // below is reused by all iterations.
        const std::vector<uint8_t>& file = PNGFile();
        Texture2D* texture = ProduceTyped<Texture2D>();
        texture->Reset();
        for (auto _ : state)
            if (!LoadPNGIntoTexture(*texture, file.data(), file.size()))
            {
                state.SkipWithError("the engine did not decode the PNG");
                break;
            }
        Object::DestroyAndUnregister(texture);
        state.SetItemsProcessed(state.iterations() * kSize * kSize);
    }

    void BM_DecodePNG_Libpng(benchmark::State& state)
    {
        const std::vector<uint8_t>& file = PNGFile();
        std::vector<uint8_t> pixels(size_t(kSize) * kSize * 4);
        for (auto _ : state)
        {
            png_image image = {};
            // libpng requires a zeroed structure with the version set before the read begins. The
            // format is set afterwards, because beginning the read fills it in from the file.
            image.version = PNG_IMAGE_VERSION;
            const bool begun = png_image_begin_read_from_memory(&image, file.data(), file.size()) != 0;
            image.format = PNG_FORMAT_ARGB;
            // A row stride of 0 means tightly packed rows, here 2048 × 4 = 8192 bytes. This call
            // also frees what the begin call allocated.
            if (!begun || !png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
            {
                state.SkipWithError("libpng did not decode the PNG");
                break;
            }
            benchmark::DoNotOptimize(pixels.data());
        }
        state.SetItemsProcessed(state.iterations() * kSize * kSize);
    }

    void BM_DecodeJPEGIntoTexture_Engine(benchmark::State& state)
    {
        StartObjectModelOnce();
        const std::vector<uint8_t>& file = JPEGFile();
        Texture2D* texture = ProduceTyped<Texture2D>();
        texture->Reset();
        for (auto _ : state)
            if (!LoadJPEGIntoTexture(*texture, file.data(), file.size()))
            {
                state.SkipWithError("the engine did not decode the JPEG");
                break;
            }
        Object::DestroyAndUnregister(texture);
        state.SetItemsProcessed(state.iterations() * kSize * kSize);
    }

    void BM_DecodeJPEG_Libjpeg(benchmark::State& state)
    {
        const std::vector<uint8_t>& file = JPEGFile();
        std::vector<uint8_t> pixels(size_t(kSize) * kSize * 3);
        for (auto _ : state)
        {
            jpeg_decompress_struct info;
            jpeg_error_mgr errors;
            info.err = jpeg_std_error(&errors);
            jpeg_create_decompress(&info);
            jpeg_mem_src(&info, file.data(), file.size());
            jpeg_read_header(&info, TRUE);
            jpeg_start_decompress(&info);
            while (info.output_scanline < info.output_height)
            {
                // output_scanline is the number of rows already delivered, and so the next row's
                // index: row 5 starts at byte 5 × 2048 × 3 = 30,720.
                JSAMPROW row = &pixels[size_t(info.output_scanline) * kSize * 3];
                jpeg_read_scanlines(&info, &row, 1);
            }
            jpeg_finish_decompress(&info);
            jpeg_destroy_decompress(&info);
            benchmark::DoNotOptimize(pixels.data());
        }
        state.SetItemsProcessed(state.iterations() * kSize * kSize);
    }

    // Argument: the format. Blocks of varied content, as a packed texture would have.
    void BM_SoftwareDecode(benchmark::State& state)
    {
        const int format = int(state.range(0));
        std::vector<uint8_t> data(size_t(CalculateImageSize(kSize, kSize, format)));
        uint32_t noise = 99;
        // The top byte is taken because the low bits of such a generator repeat after few steps.
        for (uint8_t& b : data)
            b = uint8_t((noise = noise * 1664525 + 1013904223) >> 24);
        std::vector<uint8_t> pixels(size_t(kSize) * kSize * 4);
        for (auto _ : state)
        {
            DecompressNativeTextureFormat(format, kSize, kSize, data.data(), kSize, kSize, pixels.data());
            benchmark::DoNotOptimize(pixels.data());
        }
        state.SetItemsProcessed(state.iterations() * kSize * kSize);
    }
}

BENCHMARK(BM_DecodePNGIntoTexture_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePNG_Libpng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeJPEGIntoTexture_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeJPEG_Libjpeg)->Unit(benchmark::kMillisecond);
// Each argument makes a separate benchmark run, and its value arrives as state.range(0).
BENCHMARK(BM_SoftwareDecode)
    ->Arg(kTexFormatPVRTC_RGBA4)
    ->Arg(kTexFormatPVRTC_RGBA2)
    ->Arg(kTexFormatDXT1)
    ->Arg(kTexFormatDXT5)
    ->Arg(kTexFormatETC_RGB4)
    ->Unit(benchmark::kMillisecond);
