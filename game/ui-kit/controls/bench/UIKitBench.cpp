// The UI kit in the running player over a headless OpenGL ES 2.0 device of 320 x 240: the UI
// manager's poll and dispatch of five fingers over 200 buttons before two UI cameras, against the
// same ray casts alone; and a scroll list of 500 rows scrolled a row and a half a frame (a brisk
// fling at 60 frames a second), against a plain loop doing the same visible work by hand (placing
// the rows in the window, switching rows on and off as they come and go, cropping the two at its
// edges). The fingers are touches through the shell's input entry, as a device reports them.
#include "Platform/Host/InputEvents.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInput.h"
#include "Runtime/TestSupport/PlayerBench/ManagedBench.h"
#include "Runtime/Misc/Player.h"
#include <benchmark/benchmark.h>
#include <mono/metadata/object.h>
#include <cstdint>
#include <vector>

namespace
{
    const int kWidth = 320, kHeight = 240, kFrames = 500, kFingers = 5;
    // The first two fingers lie over the first camera's buttons (FingerPoints in the managed half).
    const int kFirstCameraFingers = 2;

    bench::ManagedSide s_Side(
        "UIKitBenchManaged.dll", "Morvask.UIKit.Bench.UIKitBench:",
        { .clock = bench::GameClock::Simulated, .width = kWidth, .height = kHeight, .beforeStart = ZiruzInputInit });

    // As the shell's frame: the input frame closes just before the player's loop.
    void RunShellFrame()
    {
        bench::s_SimulatedNow += 0.02;
        ZiruzInputProcess();
        PlayerLoop();
    }

    double Double(MonoObject* boxed) { return *static_cast<double*>(mono_object_unbox(boxed)); }

    // Every finger at its window point moved by dx, in the given phase; the window's height last.
    void Touch(MonoArray* points, int phase, float dx, float previousDx)
    {
        const float height = mono_array_get(points, float, 2 * kFingers);
        std::vector<uint64_t> down;
        for (int i = 0; i < kFingers; ++i)
            down.push_back(uint64_t(i + 1));
        for (int i = 0; i < kFingers; ++i)
        {
            host::InputEvent event;
            event.kind = host::InputEvent::kTouch;
            event.touch.identity = uint64_t(i + 1);
            event.touch.phase = phase;
            event.touch.x = mono_array_get(points, float, 2 * i) + dx;
            event.touch.y = mono_array_get(points, float, 2 * i + 1);
            event.touch.previousX = mono_array_get(points, float, 2 * i) + previousDx;
            event.touch.previousY = event.touch.y;
            event.touchesDown = down;
            ZiruzHandleInputEvent(event, height, 1);
        }
    }

    void BM_PointerDispatch(benchmark::State& state)
    {
        double manager = 0, raycasts = 0, hits = 0;
        for (auto _ : state)
        {
            s_Side.Call("SetUpPointers()");
            RunShellFrame();
            MonoArray* points = reinterpret_cast<MonoArray*>(s_Side.Call("FingerPoints()"));
            Touch(points, 0, 0, 0);
            RunShellFrame();
            Double(s_Side.Call("ManagerNanosecondsPerFrame()"));
            for (int f = 0; f < kFrames; ++f)
            {
                const float dx = float(f & 1), previous = float((f + 1) & 1);
                Touch(points, 1, dx, previous);
                RunShellFrame();
            }
            const double ns = Double(s_Side.Call("ManagerNanosecondsPerFrame()"));
            hits += double(*static_cast<int*>(mono_object_unbox(s_Side.Call("PointerHits()"))));
            int first = kFirstCameraFingers, frames = kFrames;
            void* args[] = { points, &first, &frames };
            raycasts += Double(s_Side.Call("RaycastNanosecondsPerFrame(single[],int,int)", args));
            manager += ns;
            state.SetIterationTime(ns * 1e-9);
            Touch(points, 3, 0, 0);
            RunShellFrame();
            s_Side.Call("Clear()");
            RunShellFrame();
        }
        const double n = double(state.iterations());
        state.counters["manager us/frame"] = manager * 1e-3 / n;
        state.counters["raycasts us/frame"] = raycasts * 1e-3 / n;
        state.counters["ratio"] = manager / raycasts;
        state.counters["fingers on controls"] = hits / n;
    }
    BENCHMARK(BM_PointerDispatch)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3);

    double ScrollFrames(int plain)
    {
        void* args[] = { &plain };
        s_Side.Call("SetUpList(int)", args);
        RunShellFrame();
        double ns = 0;
        for (int f = 0; f < kFrames; ++f)
        {
            ns += Double(s_Side.Call("ScrollStep()"));
            RunShellFrame();
        }
        s_Side.Call("Clear()");
        RunShellFrame();
        return ns / kFrames;
    }

    void BM_ScrollList(benchmark::State& state)
    {
        double list = 0, plain = 0;
        for (auto _ : state)
        {
            plain += ScrollFrames(1);
            const double ns = ScrollFrames(0);
            list += ns;
            state.SetIterationTime(ns * 1e-9);
        }
        const double n = double(state.iterations());
        state.counters["list ms/frame"] = list * 1e-6 / n;
        state.counters["plain ms/frame"] = plain * 1e-6 / n;
        state.counters["ratio"] = list / plain;
    }
    BENCHMARK(BM_ScrollList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
}
