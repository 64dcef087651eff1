// The sprite kit in the running player over a headless OpenGL ES 2.0 device: frames of 10,000
// running position tweens against one behaviour that does the same easing, writes and notices for
// 10,000 objects in a plain loop, with the managed bytes allocated per frame on each side; and
// frames of 1,000 sprites, a tenth of them moving and re-tinted each frame, drawn by one batcher
// against each with a mesh of its own; and setting the text of a 200-character wrapped, colour-tagged
// label against a TextMesh given the same string; and a caption set up as a new label against a
// plain mesh of its glyph quads. Game time is simulated at 50 frames a second, so the
// frame-rate limit never waits; the tweens step on real time.
#include "Runtime/TestSupport/PlayerBench/ManagedBench.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include <benchmark/benchmark.h>
#include <mono/metadata/object.h>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace
{
    const int kAnimations = 10000;
    const int kFrames = 200;

    bench::ManagedSide s_Side("SpriteKitBenchManaged.dll", "Morvask.SpriteKit.Bench.SpriteKitBench:",
                              { .clock = bench::GameClock::Simulated, .width = 256, .height = 256 });

    typedef std::chrono::steady_clock Clock;

    int64_t AllocatedBytes() { return *static_cast<int64_t*>(mono_object_unbox(s_Side.Call("AllocatedBytes()"))); }

    void Populate(const char* method)
    {
        int count = kAnimations;
        void* args[] = { &count };
        s_Side.Call(method, args);
        // Two frames: the pump's loop starts a frame after the first request, behaviours start too.
        bench::RunSimulatedFrame();
        bench::RunSimulatedFrame();
    }

    void ClearScene()
    {
        s_Side.Call("Clear()");
        bench::RunSimulatedFrame();
    }

    // Seconds and allocated bytes of kFrames frames.
    double SecondsOfFrames(double* bytes)
    {
        const int64_t before = AllocatedBytes();
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < kFrames; ++i)
            bench::RunSimulatedFrame();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        *bytes += double(AllocatedBytes() - before);
        return seconds;
    }

    // Both sides in each iteration, so the ratio compares frames of the same run.
    void BM_RunningAnimations(benchmark::State& state)
    {
        double kit = 0, plain = 0, kitBytes = 0, plainBytes = 0, running = 0;
        for (auto _ : state)
        {
            Populate("AddPlainLoop(int)");
            plain += SecondsOfFrames(&plainBytes);
            ClearScene();
            Populate("AddAnimations(int)");
            running = *static_cast<int*>(mono_object_unbox(s_Side.Call("RunningAnimations()")));
            const double seconds = SecondsOfFrames(&kitBytes);
            kit += seconds;
            state.SetIterationTime(seconds);
            ClearScene();
        }
        const double steps = double(state.iterations()) * kFrames * kAnimations;
        const double frames = double(state.iterations()) * kFrames;
        state.counters["kit ns/step"] = kit * 1e9 / steps;
        state.counters["plain ns/step"] = plain * 1e9 / steps;
        state.counters["ratio"] = kit / plain;
        state.counters["kit bytes/frame"] = kitBytes / frames;
        state.counters["plain bytes/frame"] = plainBytes / frames;
        state.counters["running"] = running;
    }
    BENCHMARK(BM_RunningAnimations)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

    const int kSpriteFrames = 100;

    // Seconds of kSpriteFrames frames of moving, updating and drawing; phases gets the seconds of
    // the script changes, the player's frame and the draw with its read back, bytes the managed
    // bytes allocated.
    double SecondsOfSpriteFrames(double* phases, double* bytes)
    {
        double total = 0;
        const int64_t before = AllocatedBytes();
        for (int i = 0; i < kSpriteFrames; ++i)
        {
            const Clock::time_point start = Clock::now();
            s_Side.Call("Animate()");
            const Clock::time_point animated = Clock::now();
            bench::RunSimulatedFrame();
            const Clock::time_point updated = Clock::now();
            s_Side.Call("Render()");
            const Clock::time_point drawn = Clock::now();
            phases[0] += std::chrono::duration<double>(animated - start).count();
            phases[1] += std::chrono::duration<double>(updated - animated).count();
            phases[2] += std::chrono::duration<double>(drawn - updated).count();
            total += std::chrono::duration<double>(drawn - start).count();
        }
        *bytes += double(AllocatedBytes() - before);
        return total;
    }

    void AddSprites(int batched)
    {
        void* args[] = { &batched };
        s_Side.Call("AddSprites(int)", args);
        bench::RunSimulatedFrame();
        s_Side.Call("Render()");
    }

    void BM_ThousandSprites(benchmark::State& state)
    {
        double batched = 0, standalone = 0, batchedBytes = 0, standaloneBytes = 0;
        double batchedPhases[3] = {}, standalonePhases[3] = {};
        for (auto _ : state)
        {
            AddSprites(0);
            standalone += SecondsOfSpriteFrames(standalonePhases, &standaloneBytes);
            ClearScene();
            AddSprites(1);
            const double seconds = SecondsOfSpriteFrames(batchedPhases, &batchedBytes);
            batched += seconds;
            state.SetIterationTime(seconds);
            ClearScene();
        }
        const double frames = double(state.iterations()) * kSpriteFrames;
        state.counters["batched ms/frame"] = batched * 1e3 / frames;
        state.counters["standalone ms/frame"] = standalone * 1e3 / frames;
        state.counters["speed-up"] = standalone / batched;
        state.counters["batched bytes/frame"] = batchedBytes / frames;
        state.counters["standalone bytes/frame"] = standaloneBytes / frames;
        const char* names[] = { "script", "update", "draw" };
        for (int p = 0; p < 3; ++p)
        {
            state.counters[std::string("batched ") + names[p] + " ms"] = batchedPhases[p] * 1e3 / frames;
            state.counters[std::string("standalone ") + names[p] + " ms"] = standalonePhases[p] * 1e3 / frames;
        }
    }
    BENCHMARK(BM_ThousandSprites)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

    void BM_SetText(benchmark::State& state)
    {
        static const bool prepared = [] {
            s_Side.Call("PrepareTexts()");
            return true;
        }();
        (void)prepared;
        const int count = 2000;
        double labels = 0, signs = 0;
        for (auto _ : state)
        {
            signs += s_Side.Nanoseconds("SetSigns(int)", count);
            const double ns = s_Side.Nanoseconds("SetLabels(int)", count);
            labels += ns;
            state.SetIterationTime(ns * 1e-9);
        }
        const double calls = double(state.iterations()) * count;
        state.counters["SpriteText us"] = labels * 1e-3 / calls;
        state.counters["TextMesh us"] = signs * 1e-3 / calls;
        state.counters["ratio"] = labels / signs;
        state.counters["quads"] = *static_cast<int*>(mono_object_unbox(s_Side.Call("LabelQuads()")));
    }
    BENCHMARK(BM_SetText)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

    int NurseryCollections() { return *static_cast<int*>(mono_object_unbox(s_Side.Call("NurseryCollections()"))); }

    // count set-ups of each side, each cleared by a frame; the nanoseconds of each side are added.
    void SetUpRound(int count, double* meshes, double* labels)
    {
        *meshes += s_Side.Nanoseconds("SetUpGlyphMeshes(int)", count);
        s_Side.Call("ClearSetUps()");
        bench::RunSimulatedFrame();
        *labels += s_Side.Nanoseconds("SetUpLabels(int)", count);
        s_Side.Call("ClearSetUps()");
        bench::RunSimulatedFrame();
    }

    // A shop row's caption set up as a new label, against a plain mesh of the same glyph quads on a
    // new object; both sides each iteration, cleared by a frame between them. Measured once the
    // collector has passed through its nursery, whose fresh pages the first pass faults in: a running
    // game has long since made that pass, and the label, which allocates its script's instance,
    // would pay it nearly alone (the whole pass, in a nursery larger than the rounds' garbage).
    void BM_LabelSetUp(benchmark::State& state)
    {
        const int count = 500;
        static const int quads = [count] {
            const int made = *static_cast<int*>(mono_object_unbox(s_Side.Call("PrepareSetUps()")));
            const int collections = NurseryCollections();
            double unused = 0;
            while (NurseryCollections() == collections)
                SetUpRound(count, &unused, &unused);
            return made;
        }();
        double labels = 0, meshes = 0;
        for (auto _ : state)
        {
            const double before = labels;
            SetUpRound(count, &meshes, &labels);
            state.SetIterationTime((labels - before) * 1e-9);
        }
        const double n = double(state.iterations()) * count;
        state.counters["label us"] = labels * 1e-3 / n;
        state.counters["mesh us"] = meshes * 1e-3 / n;
        state.counters["ratio"] = labels / meshes;
        state.counters["quads"] = quads;
    }
    BENCHMARK(BM_LabelSetUp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
}
