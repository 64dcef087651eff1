// Meshes and immediate drawing from scripts, in the player over a headless OpenGL ES 2.0 device:
// Mesh.vertices set and read back against Buffer.BlockCopy of the same bytes (goal: at most twice
// the copy), and 10,000 quads a frame through GL.Begin / Vertex3 / End against one
// Graphics.DrawMeshNow of the same quads. Each case runs both sides in every iteration and reports
// the time of each and their ratio (ours over the reference).
#include "Runtime/TestSupport/PlayerBench/ManagedBench.h"
#include <benchmark/benchmark.h>
#include <memory>

namespace
{
    bench::ManagedSide s_Side("RenderingBenchManaged.dll", "VarurIzorov.Bench.RenderingBench:",
                              { .clock = bench::GameClock::Simulated, .width = 64, .height = 64, .afterStart = [] {
                                   s_Side.Call("Setup()");
                               } });

    void BM_MeshVerticesSetAndGet(benchmark::State& state)
    {
        int passes = 20;
        void* args[] = { &passes };
        double ours = 0, reference = 0;
        for (auto _ : state)
        {
            ours += s_Side.Nanoseconds("MeshVertices(int)", args);
            reference += s_Side.Nanoseconds("BlockCopy(int)", args);
        }
        const double count = double(state.iterations()) * passes;
        state.counters["us_mesh"] = ours / count / 1000.0;
        state.counters["us_blockcopy"] = reference / count / 1000.0;
        state.counters["ratio"] = ours / reference;
    }
    BENCHMARK(BM_MeshVerticesSetAndGet)->Unit(benchmark::kMillisecond);

    void BM_TenThousandQuads(benchmark::State& state)
    {
        int frames = 5;
        int none = 0, immediate = 1, mesh = 2;
        void* glArgs[] = { &frames, &immediate };
        void* meshArgs[] = { &frames, &mesh };
        void* bareArgs[] = { &frames, &none };
        double ours = 0, reference = 0, bare = 0;
        for (auto _ : state)
        {
            ours += s_Side.Nanoseconds("Quads(int,int)", glArgs);
            reference += s_Side.Nanoseconds("Quads(int,int)", meshArgs);
            bare += s_Side.Nanoseconds("Quads(int,int)", bareArgs);
        }
        const double count = double(state.iterations()) * frames;
        state.counters["ms_gl"] = ours / count / 1e6;
        state.counters["ms_drawmeshnow"] = reference / count / 1e6;
        // The clear, pass and read back alone, which both sides include.
        state.counters["ms_frame_alone"] = bare / count / 1e6;
        state.counters["ratio"] = ours / reference;
    }
    BENCHMARK(BM_TenThousandQuads)->Unit(benchmark::kMillisecond);
}
