// A 1280 x 720 camera's frames shown by a camera texture against what a GL programmer would write by
// hand: a memcpy of the frame's bytes out of the camera's buffer and one glTexSubImage2D of them, both
// finished by the driver. Ours is the main thread's share of a frame, timed on the frames it took:
// taking the frame the camera's thread copied out of its buffer (an exchange of buffers), the spare
// row and column and the upload. Both upload BGRA rows into a 2048 x 1024 BGRA texture, ours one row
// and column more for filtering at the edge. The camera runs at 30 frames a second, as a real one
// does, so that drawing its pattern does not overlap the timed step.
#include "Platform/Host/GLSurface.h"
#include "PlatformDependent/iPhonePlayer/WebCamTexture.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "Runtime/TestSupport/ThroughputComparison.h"
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
    const int kWidth = 1280, kHeight = 720;
    const size_t kFrameBytes = size_t(kWidth) * kHeight * 4;
    ThroughputComparison s_Comparison(kFrameBytes);

    double Seconds(std::chrono::steady_clock::time_point start)
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    struct Context
    {
        std::unique_ptr<host::GLSurface> surface;
        std::unique_ptr<GfxDevice> device;

        bool Start(benchmark::State& state)
        {
            host::SurfaceRequest request;
            request.width = 64;
            request.height = 64;
            request.apis = { 2 };
            std::string error;
            surface = host::CreateGLSurface(request, error);
            if (surface == nullptr)
            {
                state.SkipWithError(error.c_str());
                return false;
            }
            device.reset(CreateGfxDeviceGLES20());
            SetGfxDevice(device.get());
            return true;
        }

        ~Context()
        {
            SetGfxDevice(nullptr);
            device.reset();
        }
    };

    void BM_CameraFrame_WebCamTexture(benchmark::State& state)
    {
        StartObjectModelOnce();
        setenv("ZIRUZ_SYNTHETIC_CAMERAS", "Bench", 1);
        Context context;
        if (!context.Start(state))
            return;
        WebCamTexture* texture = static_cast<WebCamTexture*>(Object::Produce(kWebCamTextureClassID));
        texture->Reset();
        texture->AwakeAfterLoad(kAwakeAfterCopy);
        texture->SetRequestedWidth(kWidth);
        texture->SetRequestedFPS(30);
        texture->Play();
        // The first frame only sizes the image: the timed frames are those copied into it.
        while (texture->GetImageBuffer() == nullptr)
            BaseVideoTexture::UpdateVideoTextures();
        double total = 0;
        for (auto _ : state)
        {
            // Waits for the camera's next frame untimed, then times the step that takes it.
            for (;;)
            {
                const auto start = std::chrono::steady_clock::now();
                BaseVideoTexture::UpdateVideoTextures();
                glFinish();
                if (texture->DidUpdateThisFrame())
                {
                    const double seconds = Seconds(start);
                    state.SetIterationTime(seconds);
                    total += seconds;
                    break;
                }
            }
        }
        s_Comparison.ReportOurs(state, total);
        Object::DestroyAndUnregister(texture);
    }

    void BM_CameraFrame_memcpy_glTexSubImage2D(benchmark::State& state)
    {
        Context context;
        if (!context.Start(state))
            return;
        std::vector<uint8_t> camera(kFrameBytes, 0x7F), frame(kFrameBytes);
        GLuint texture;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_BGRA_EXT, 2048, 1024, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, nullptr);
        double total = 0;
        for (auto _ : state)
        {
            camera[state.iterations() % kFrameBytes] ^= 1;
            const auto start = std::chrono::steady_clock::now();
            std::memcpy(frame.data(), camera.data(), kFrameBytes);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWidth, kHeight, GL_BGRA_EXT, GL_UNSIGNED_BYTE, frame.data());
            glFinish();
            total += Seconds(start);
        }
        s_Comparison.ReportReference(state, total);
        glDeleteTextures(1, &texture);
    }
}

BENCHMARK(BM_CameraFrame_memcpy_glTexSubImage2D)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CameraFrame_WebCamTexture)->Unit(benchmark::kMillisecond)->UseManualTime();
