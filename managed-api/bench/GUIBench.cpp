// The immediate-mode GUI from scripts, in the player over a headless OpenGL ES 2.0 device: a panel of
// 50 labels and 50 buttons laid out by GUILayout against the same controls at fixed rectangles
// through GUI (goal: at most twice), one mouse move and one repaint a frame; and GetControlID in a
// steady pass against a Dictionary<int, int> look-up (goal: at most 1.5 times). Each case runs both
// sides in every iteration and reports the time of each and their ratio (ours over the reference).
#include "Platform/Host/GLSurface.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/TestSupport/PlayerBench/PlayerBench.h"
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{
    const int kSurface = 512;

    MonoImage* BenchImage()
    {
        static std::unique_ptr<host::GLSurface> surface;
        static MonoImage* image = [] {
            host::SurfaceRequest request;
            request.width = kSurface;
            request.height = kSurface;
            request.apis = { 2 };
            std::string error;
            surface = host::CreateGLSurface(request, error);
            if (surface == nullptr)
                bench::Fail("no headless OpenGL ES 2.0 surface: " + error);
            SetGfxDevice(CreateGfxDeviceGLES20());
            MonoImage* opened = bench::StartPlayerWithAssembly(ZIRUZ_BENCH_APP, ZIRUZ_MANAGED_DIR,
                                                               "GUIBenchManaged.dll", bench::GameClock::Simulated);
            GetScreenManager().SetScreenSize(kSurface, kSurface);
            bench::CallStatic(opened, "VarurIzorov.Bench.GUIBench:Setup()");
            std::atexit([] { PlayerShutdown(true, true); });
            return opened;
        }();
        return image;
    }

    double Nanoseconds(const char* method, void** args)
    {
        return double(*static_cast<int64_t*>(mono_object_unbox(
            bench::CallStatic(BenchImage(), std::string("VarurIzorov.Bench.GUIBench:") + method, args))));
    }

    void BM_PanelOfOneHundredControls(benchmark::State& state)
    {
        int frames = 10;
        MonoBoolean laidOut = true, fixedRects = false;
        void* layoutArgs[] = { &frames, &laidOut };
        void* fixedArgs[] = { &frames, &fixedRects };
        double ours = 0, reference = 0;
        for (auto _ : state)
        {
            ours += Nanoseconds("Frames(int,bool)", layoutArgs);
            reference += Nanoseconds("Frames(int,bool)", fixedArgs);
        }
        const double count = double(state.iterations()) * frames;
        state.counters["ms_guilayout"] = ours / count / 1e6;
        state.counters["ms_gui_fixed"] = reference / count / 1e6;
        state.counters["ratio"] = ours / reference;
    }
    BENCHMARK(BM_PanelOfOneHundredControls)->Unit(benchmark::kMillisecond);

    void BM_GetControlID(benchmark::State& state)
    {
        int calls = 100000;
        void* args[] = { &calls };
        double ours = 0, reference = 0;
        for (auto _ : state)
        {
            ours += Nanoseconds("ControlIDs(int)", args);
            reference += Nanoseconds("DictionaryLookups(int)", args);
        }
        const double count = double(state.iterations()) * calls;
        state.counters["ns_getcontrolid"] = ours / count;
        state.counters["ns_dictionary"] = reference / count;
        state.counters["ratio"] = ours / reference;
    }
    BENCHMARK(BM_GetControlID)->Unit(benchmark::kMillisecond);
}
