// A pier of 1,000 mesh renderers of 300 vertices, statically batched into combined meshes of at most
// 64,000 vertices, drawn through the batcher's run (MeshRenderer::RenderMultiple) against the same
// renderers drawn one by one, each with its own matrix: milliseconds per frame and draw calls, in the
// same run on the headless device, waiting for each frame's draws. Then the combine itself: the two
// steps a static-batching script takes per batch (vertices baked into world space, then one sub-mesh
// per renderer) against the mesh combiner alone making the same batches from the same planks.
#include "Platform/Host/GLSurface.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshCombiner.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/TestSupport/BenchmarkRatioReporter.h"
#include "Runtime/TestSupport/FrameAgreement.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace
{
    const int kObjects = 1000;
    const int kColumns = 15, kRows = 20; // 300 vertices a plank
    const uint32_t kMaxBatchVertices = 64000;
    const int kSize = 256;

    GLuint MakeProgram()
    {
        const char* vertex = "#version 100\nattribute vec4 a_Position;\n"
                             "void main() { gl_Position = vec4(a_Position.xyz * 0.02, 1.0); }\n";
        const char* fragment = "#version 100\nprecision mediump float;\nvoid main() { gl_FragColor = vec4(1.0); }\n";
        GLuint program = glCreateProgram();
        for (auto [type, text] : { std::pair { GL_VERTEX_SHADER, vertex }, std::pair { GL_FRAGMENT_SHADER, fragment } })
        {
            GLuint shader = glCreateShader(type);
            glShaderSource(shader, 1, &text, nullptr);
            glCompileShader(shader);
            glAttachShader(program, shader);
            glDeleteShader(shader);
        }
        glBindAttribLocation(program, 0, "a_Position");
        glLinkProgram(program);
        return program;
    }

    Mesh* NewMesh()
    {
        Mesh* mesh = static_cast<Mesh*>(Object::Produce(kMeshClassID));
        mesh->Reset();
        mesh->AwakeAfterLoad(kAwakeAfterCopy);
        return mesh;
    }

    // A plank: a grid of kColumns x kRows vertices in triangle lists.
    Mesh* MakePlank()
    {
        std::vector<Vector3f> positions;
        std::vector<uint16_t> indices;
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c)
                positions.push_back(Vector3f(float(c) * 0.05F, 0, float(r) * 0.1F));
        for (int r = 0; r + 1 < kRows; ++r)
            for (int c = 0; c + 1 < kColumns; ++c)
            {
                const uint16_t a = uint16_t(r * kColumns + c), b = uint16_t(a + 1), d = uint16_t(a + kColumns);
                indices.insert(indices.end(), { a, d, b, b, d, uint16_t(d + 1) });
            }
        Mesh* mesh = NewMesh();
        mesh->SetVertices(positions.data(), uint32_t(positions.size()));
        mesh->SetIndices(indices.data(), uint32_t(indices.size()), 0, kIndicesSource16Bit);
        mesh->RecalculateBounds(true);
        return mesh;
    }

    struct Pier
    {
        Pier()
        {
            StartObjectModelOnce([] {});
            host::SurfaceRequest request;
            request.width = kSize;
            request.height = kSize;
            request.apis = { 2 };
            surface = host::CreateGLSurface(request, error);
            if (surface == nullptr)
                return;
            device.reset(CreateGfxDeviceGLES20());
            SetGfxDevice(device.get());
            glUseProgram(MakeProgram());
            // Looking down on the pier, which lies flat on the ground, so its planks fill the frame.
            Matrix4x4f topDown;
            topDown.Get(0, 0) = 1.0F / 22;
            topDown.Get(1, 2) = 1.0F / 15;
            topDown.Get(1, 3) = -1.0F / 15;
            topDown.Get(2, 1) = 0.01F;
            topDown.Get(3, 3) = 1;
            device->SetViewMatrix(topDown.GetPtr());
            device->SetProjectionMatrix(Matrix4x4f::identity.GetPtr());
            channels.Bind(kShaderChannelVertex, kVertexCompVertex);
            Mesh* plank = MakePlank();
            std::vector<MeshRenderer*> renderers;
            // Each plank twice, at the same place: one keeps its own mesh for the one-by-one frame, the
            // other is given the combined mesh below.
            for (int i = 0; i < kObjects; ++i)
            {
                MeshRenderer* twins[2];
                for (MeshRenderer*& renderer : twins)
                {
                    GameObject& post = CreateGameObject("plank", { "Transform", "MeshFilter", "MeshRenderer" });
                    post.QueryComponent<Transform>()->SetPosition(Vector3f(float(i % 40) - 20, 0, float(i / 40) - 12));
                    post.QueryComponent<MeshFilter>()->SetSharedMesh(plank);
                    renderer = post.QueryComponent<MeshRenderer>();
                    renderer->SetMaterialCount(1);
                }
                renderers.push_back(twins[1]);
                separate.push_back(
                    { twins[0]->GetGameObject().QueryComponent<Transform>()->GetLocalToWorldMatrix(), twins[0], 0, 0 });
            }
            // Batches as the script builds them: whole meshes while they fit in 64,000 vertices.
            for (size_t first = 0; first < renderers.size();)
            {
                Batch batch;
                uint32_t vertices = 0;
                size_t end = first;
                for (; end < renderers.size() && vertices + plank->GetVertexCount() <= kMaxBatchVertices; ++end)
                {
                    MeshInstance instance;
                    instance.mesh = plank;
                    instance.transform = separate[end].world;
                    batch.meshes.push_back(instance);
                    batch.subsets.push_back({ plank, int(vertices), 0, false });
                    batch.combine.push_back({ plank, 0, separate[end].world });
                    vertices += plank->GetVertexCount();
                }
                batches.push_back(batch);
                Mesh* combined = NewMesh();
                CombineVertices(batch.meshes, "Combined Mesh (root: pier)", *combined);
                CombineIndices(batch.subsets, false, *combined);
                for (size_t k = first; k < end; ++k)
                {
                    renderers[k]->GetGameObject().QueryComponent<MeshFilter>()->SetSharedMesh(combined);
                    renderers[k]->SetSubsetIndex(0, int(k - first));
                    batched.push_back({ Matrix4x4f::identity, renderers[k], int(k - first), 0 });
                }
                first = end;
            }
        }

        // One combined mesh's records: the static batcher's two, and the mesh combiner's.
        struct Batch
        {
            std::vector<MeshInstance> meshes;
            std::vector<SubMeshInstance> subsets;
            std::vector<CombineInstance> combine;
        };

        std::string error;
        std::vector<Batch> batches;
        std::unique_ptr<host::GLSurface> surface;
        std::unique_ptr<GfxDevice> device;
        ChannelAssigns channels;
        std::vector<BatchInstance> separate, batched;
    };

    Pier& GetPier()
    {
        static Pier pier;
        return pier;
    }

    void DrawPier(Pier& pier, bool batchedPier)
    {
        if (batchedPier)
            MeshRenderer::RenderMultiple(pier.batched.data(), pier.batched.size(), pier.channels);
        else
            for (const BatchInstance& instance : pier.separate)
                RenderInstance(instance, pier.channels);
        glFinish();
    }

    // The pier drawn both ways from a magenta frame, which neither draws: null when the same planks
    // come out. This also takes the driver's first-use compiles out of the timing.
    const char* PierDisagreement(Pier& pier)
    {
        std::vector<uint8_t> frames[2];
        for (int batched = 0; batched < 2; ++batched)
        {
            glClearColor(1, 0, 1, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            DrawPier(pier, batched == 1);
            frames[batched].resize(size_t(kSize) * kSize * 4);
            glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, frames[batched].data());
        }
        const uint8_t magenta[3] = { 255, 0, 255 };
        return FrameDisagreement(frames[1], frames[0], magenta, 0);
    }

    void DrawFrame(benchmark::State& state, bool batchedPier)
    {
        Pier& pier = GetPier();
        if (pier.surface == nullptr)
        {
            state.SkipWithError(pier.error.c_str());
            return;
        }
        if (const char* wrong = PierDisagreement(pier))
        {
            state.SkipWithError(wrong);
            return;
        }
        GfxDeviceStats::Counters& counters = pier.device->GetFrameStats().counters;
        int draws = 0;
        for (auto _ : state)
        {
            const int before = counters.drawCalls;
            DrawPier(pier, batchedPier);
            draws = counters.drawCalls - before;
        }
        state.counters["draw calls"] = double(draws);
        state.counters["objects"] = double(kObjects);
    }

    void BatchedPier(benchmark::State& state) { DrawFrame(state, true); }
    void OneByOne(benchmark::State& state) { DrawFrame(state, false); }

    // Every batch of the pier combined into a new mesh, which is then let go.
    void CombinePier(benchmark::State& state, bool staticBatching)
    {
        Pier& pier = GetPier();
        if (pier.surface == nullptr)
        {
            state.SkipWithError(pier.error.c_str());
            return;
        }
        uint32_t vertices = 0;
        for (auto _ : state)
        {
            vertices = 0;
            for (const Pier::Batch& batch : pier.batches)
            {
                Mesh* combined = NewMesh();
                if (staticBatching)
                {
                    CombineVertices(batch.meshes, "Combined Mesh (root: pier)", *combined);
                    CombineIndices(batch.subsets, false, *combined);
                }
                else
                    CombineMeshes(batch.combine, *combined, false, true);
                vertices += combined->GetVertexCount();
                Object::DestroyAndUnregister(combined);
            }
            benchmark::DoNotOptimize(vertices);
        }
        state.counters["vertices"] = double(vertices);
        state.counters["batches"] = double(pier.batches.size());
    }

    void StaticBatchCombine(benchmark::State& state) { CombinePier(state, true); }
    void MeshCombinerAlone(benchmark::State& state) { CombinePier(state, false); }
}

BENCHMARK(BatchedPier)->Unit(benchmark::kMillisecond);
BENCHMARK(OneByOne)->Unit(benchmark::kMillisecond);
BENCHMARK(StaticBatchCombine)->Unit(benchmark::kMillisecond);
BENCHMARK(MeshCombinerAlone)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchmarkRatioReporter reporter(
        { { "BatchedPier", "OneByOne", "frame" }, { "StaticBatchCombine", "MeshCombinerAlone", "the pier" } });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
