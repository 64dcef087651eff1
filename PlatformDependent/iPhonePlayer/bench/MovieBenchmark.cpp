// A 1280 x 720 movie of two seconds shown by the full-screen player's picture against what a null
// output of a decoder measures: libtheora decoding every frame and nothing else. Ours decodes each
// frame and uploads it, finished by the driver: on the 2.0 device its planes, which the drawing
// converts, a device's GPU work; the 1.1 device's way, converting on the decoding thread and
// uploading RGBA, is measured beside it on the same device. Both ways are measured once more
// drawn over a 1280 x 720 screen, where llvmpipe's drawing is CPU work too.
#include "Platform/Host/GLSurface.h"
#include "Platform/Host/MovieFile.h"
#include "PlatformDependent/iPhonePlayer/MoviePictureRenderer.h"
#include "Runtime/GfxDevice/ScreenPixelDrawing.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "tools/ogg-movie/OggMovieWriter.h"
#include "Runtime/TestSupport/TemporaryFolder.h"
#include "Runtime/TestSupport/ThroughputComparison.h"
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <ogg/ogg.h>
#include <theora/theoradec.h>

namespace
{
    const int kWidth = 1280, kHeight = 720, kFps = 24, kFrames = 48;
    ThroughputComparison s_Comparison(size_t(kWidth) * kHeight * 4 * kFrames);

    // Gradients that move every frame, so each frame is coded anew.
    const std::string& Clip()
    {
        static TemporaryFolder folder;
        static std::string path;
        if (path.empty())
        {
            oggmovie::Description d;
            d.width = kWidth;
            d.height = kHeight;
            d.framesPerSecond = kFps;
            d.frames = kFrames;
            d.pixel = [](int f, int x, int y) {
                return oggmovie::Rgb { uint8_t(x / 5 + 4 * f), uint8_t(y / 3 + 2 * f), uint8_t((x + y) / 8 - f) };
            };
            path = folder / "clip.ogv";
            oggmovie::Write(path, d);
        }
        return path;
    }

    double Seconds(std::chrono::steady_clock::time_point start)
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    // Each frame of the clip as the player shows it, on a screen of the picture's size.
    void ShowClip(benchmark::State& state, MovieConversion conversion, bool drawn)
    {
        const std::string& clip = Clip();
        host::SurfaceRequest request;
        request.width = kWidth;
        request.height = kHeight;
        request.apis = { 2 };
        std::string error;
        std::unique_ptr<host::GLSurface> surface = host::CreateGLSurface(request, error);
        if (surface == nullptr)
        {
            state.SkipWithError(error.c_str());
            return;
        }
        std::unique_ptr<GfxDevice> device(CreateGfxDeviceGLES20());
        SetGfxDevice(device.get());
        device->SetViewport(0, 0, kWidth, kHeight);
        SetupScreenPixelDrawing(*device, kWidth, kHeight, GfxBlendState());
        double total = 0;
        int frames = 0;
        bool onDevice = false;
        for (auto _ : state)
        {
            const auto start = std::chrono::steady_clock::now();
            {
                MoviePictureRenderer picture;
                if (!picture.Open(clip, error, conversion))
                {
                    state.SkipWithError(error.c_str());
                    break;
                }
                onDevice = picture.ConvertsOnDevice();
                for (int frame = 0; picture.GetPicture().AdvanceTo(frame / double(kFps)); ++frame, ++frames)
                    if (drawn)
                        picture.Draw(*device, { 0, 0, float(kWidth), float(kHeight) });
                    else
                        picture.UploadFrame();
                glFinish();
            }
            total += Seconds(start);
        }
        state.counters["frames/s"] = frames / total;
        state.counters["on device"] = onDevice ? 1 : 0;
        s_Comparison.ReportOurs(state, total);
        SetGfxDevice(nullptr);
    }

    void BM_Movie720p_Ours(benchmark::State& state) { ShowClip(state, MovieConversion::kOnDeviceWherePossible, false); }

    // The 1.1 device's way on the 2.0 device: RGBA converted on the decoding thread and uploaded.
    void BM_Movie720p_OursConvertingOnTheDecodingThread(benchmark::State& state)
    {
        ShowClip(state, MovieConversion::kOnDecodingThread, false);
    }

    void BM_Movie720p_OursDrawn(benchmark::State& state)
    {
        ShowClip(state, MovieConversion::kOnDeviceWherePossible, true);
    }

    void BM_Movie720p_OursConvertingOnTheDecodingThreadDrawn(benchmark::State& state)
    {
        ShowClip(state, MovieConversion::kOnDecodingThread, true);
    }

    // Ours without the upload, to tell the conversion's share from the driver's.
    void BM_Movie720p_OursWithoutUpload(benchmark::State& state)
    {
        const std::string& clip = Clip();
        std::string error;
        double total = 0;
        int frames = 0;
        for (auto _ : state)
        {
            const auto start = std::chrono::steady_clock::now();
            host::MoviePicture picture;
            if (!picture.Open(clip, error))
            {
                state.SkipWithError(error.c_str());
                break;
            }
            for (int frame = 0; picture.AdvanceTo(frame / double(kFps)); ++frame, ++frames)
                benchmark::DoNotOptimize(picture.GetPixels().data());
            total += Seconds(start);
        }
        state.counters["frames/s"] = frames / total;
    }

    // Every picture packet of the file through libtheora's decoder, nothing shown.
    int DecodeOnly(const std::string& path)
    {
        FILE* file = std::fopen(path.c_str(), "rb");
        ogg_sync_state sync;
        ogg_sync_init(&sync);
        ogg_stream_state stream;
        bool streaming = false;
        th_info info;
        th_comment comment;
        th_info_init(&info);
        th_comment_init(&comment);
        th_setup_info* setup = nullptr;
        th_dec_ctx* decoder = nullptr;
        int frames = 0;
        ogg_page page;
        for (;;)
        {
            if (ogg_sync_pageout(&sync, &page) != 1)
            {
                char* buffer = ogg_sync_buffer(&sync, 65536);
                const size_t read = std::fread(buffer, 1, 65536, file);
                ogg_sync_wrote(&sync, long(read));
                if (read == 0)
                    break;
                continue;
            }
            if (!streaming)
            {
                ogg_stream_init(&stream, ogg_page_serialno(&page));
                streaming = true;
            }
            if (ogg_stream_pagein(&stream, &page) != 0)
                continue;
            ogg_packet packet;
            while (ogg_stream_packetout(&stream, &packet) == 1)
            {
                if (decoder == nullptr)
                {
                    if (th_decode_headerin(&info, &comment, &setup, &packet) > 0)
                        continue;
                    decoder = th_decode_alloc(&info, setup);
                }
                ogg_int64_t granule;
                if (th_decode_packetin(decoder, &packet, &granule) >= 0)
                {
                    th_ycbcr_buffer planes;
                    th_decode_ycbcr_out(decoder, planes);
                    benchmark::DoNotOptimize(planes[0].data);
                    ++frames;
                }
            }
        }
        if (decoder != nullptr)
            th_decode_free(decoder);
        th_setup_free(setup);
        th_comment_clear(&comment);
        th_info_clear(&info);
        if (streaming)
            ogg_stream_clear(&stream);
        ogg_sync_clear(&sync);
        std::fclose(file);
        return frames;
    }

    void BM_Movie720p_libtheora_DecodeOnly(benchmark::State& state)
    {
        const std::string& clip = Clip();
        double total = 0;
        int frames = 0;
        for (auto _ : state)
        {
            const auto start = std::chrono::steady_clock::now();
            frames += DecodeOnly(clip);
            total += Seconds(start);
        }
        state.counters["frames/s"] = frames / total;
        s_Comparison.ReportReference(state, total);
    }
}

BENCHMARK(BM_Movie720p_libtheora_DecodeOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Movie720p_Ours)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Movie720p_OursConvertingOnTheDecodingThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Movie720p_OursDrawn)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Movie720p_OursConvertingOnTheDecodingThreadDrawn)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Movie720p_OursWithoutUpload)->Unit(benchmark::kMillisecond)->UseRealTime();
