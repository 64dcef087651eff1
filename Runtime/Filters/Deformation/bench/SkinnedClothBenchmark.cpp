// Sixteen skinned cloths of 1,500 vertices (a 30 x 50 cape each, free to leave the skin by 10 cm)
// taking their skin and stepping once, as the skinning pass drives them: milliseconds a frame with 0
// (every cloth stepped in turn on the main thread), 1, 3 and 7 worker threads, in the same run.
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Filters/Deformation/SkinnedCloth.h"
#include "Runtime/Filters/Deformation/SkinnedMeshRenderer.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/TestSupport/BenchmarkRatioReporter.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "Runtime/Threads/JobScheduler.h"
#include <benchmark/benchmark.h>
#include <cmath>
#include <string>
#include <vector>

namespace
{
    // Builds one cape mesh, hangs it on sixteen wearers, then times the hand-over of skin vertices
    // plus the cloth step under different worker counts. The scene is built on the first GetCapes
    // call and kept for the whole process, so the benchmarks share the same cloths and each run
    // carries on from the state the last one left. ClothFrame swaps the job scheduler before its
    // timed loop; each iteration then refills the output buffers, gives them to the cloths and
    // steps all the scenes together.
    const int kCloths = 16;
    const int kColumns = 30, kRows = 50;

    Mesh* MakeCape()
    {
        std::vector<Vector3f> positions, normals;
        std::vector<uint16_t> indices;
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c)
            {
                positions.emplace_back(0.03F * float(c), -0.03F * float(r), 0.0F);
                normals.emplace_back(0.0F, 0.0F, -1.0F);
            }
        for (int r = 0; r + 1 < kRows; ++r)
            for (int c = 0; c + 1 < kColumns; ++c)
            {
                // Corners of one grid cell: a and b on row r, d and e below them on row r + 1. For
                // r = 1, c = 2 they are 32, 33, 62 and 63. The largest index is 1,499, so 16 bits
                // are enough.
                const uint16_t a = uint16_t(r * kColumns + c), b = uint16_t(a + 1), d = uint16_t(a + kColumns),
                               e = uint16_t(d + 1);
                // Both triangles wind so that the cross product of their edges points along -z,
                // like the normals set above.
                indices.insert(indices.end(), { a, b, d, b, e, d });
            }
        Mesh* mesh = static_cast<Mesh*>(Object::Produce(kMeshClassID));
        mesh->Reset();
        mesh->AwakeAfterLoad(kAwakeAfterCopy);
        mesh->SetVertices(positions.data(), uint32_t(positions.size()));
        mesh->SetNormals(normals.data(), uint32_t(normals.size()));
        mesh->SetIndices(indices.data(), uint32_t(indices.size()), 0, kIndicesSource16Bit);
        mesh->RecalculateBounds(true);
        return mesh;
    }

    // Position and normal of each vertex, as the skinning pass hands them over.
    struct SkinnedVertex
    {
        Vector3f position, normal;
    };

    struct Capes
    {
        Capes()
        {
            // The object model has to be up before MakeCape produces a Mesh and the wearers are
            // created.
            StartObjectModelOnce([] {});
            Mesh* cape = MakeCape();
            std::vector<Vector3f> positions, normals;
            cape->GetVertices(positions);
            cape->GetNormals(normals);
            for (size_t i = 0; i < positions.size(); ++i)
                skin.push_back(SkinnedVertex { positions[i], normals[i] });
            for (int k = 0; k < kCloths; ++k)
            {
                GameObject& wearer = CreateGameObject("wearer", { "Transform", "SkinnedMeshRenderer" });
                wearer.QueryComponent<SkinnedMeshRenderer>()->SetMesh(cape);
                AddComponentByName(wearer, "SkinnedCloth");
                SkinnedCloth& cloth = *wearer.QueryComponent<SkinnedCloth>();
                // SetCoefficients takes a bare pointer with no count, so the array is sized from
                // the cloth's own coefficients.
                std::vector<ClothConstrainCoefficients> limits(cloth.GetCoefficients().size(),
                                                               ClothConstrainCoefficients { { 0.1F, 0, 0, 0 } });
                cloth.SetCoefficients(limits.data());
                cloths.push_back(&cloth);
                // outputs[k] belongs to cloths[k]; ClothFrame relies on both lists having the same
                // order.
                outputs.push_back(skin);
            }
        }

        std::vector<SkinnedVertex> skin;
        std::vector<std::vector<SkinnedVertex>> outputs;
        std::vector<SkinnedCloth*> cloths;
    };

    Capes& GetCapes()
    {
        static Capes capes;
        return capes;
    }

    void ClothFrame(benchmark::State& state, int workers)
    {
        Capes& capes = GetCapes();
        // Replacing the scheduler stays outside the timed loop. The library may call this function
        // several times while it settles on an iteration count, so each call starts by removing
        // the scheduler of the one before.
        DestroyJobScheduler();
        CreateJobScheduler(workers);
        for (auto _ : state)
        {
            for (size_t k = 0; k < capes.cloths.size(); ++k)
            {
                std::vector<SkinnedVertex>& out = capes.outputs[k];
                // Starts each frame from the undeformed skin. The sizes match, so the vector keeps
                // its storage; the copy itself is part of the measured time.
                out = capes.skin;
                // Position and normal are interleaved, so one stride serves both pointers.
                capes.cloths[k]->SetSkinnedVertices(&out[0].position, &out[0].normal, int(sizeof(SkinnedVertex)));
            }
            PhysicsManager::StepClothScenes(0.02F);
            benchmark::DoNotOptimize(capes.outputs.data());
        }
        state.counters["cloths"] = kCloths;
        state.counters["vertices"] = kColumns * kRows;
    }
}

int main(int argc, char** argv)
{
    for (const int workers : { 0, 1, 3, 7 })
        benchmark::RegisterBenchmark(("SkinnedClothFrame/Workers" + std::to_string(workers)).c_str(), ClothFrame,
                                     workers)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    // The names must match the registered ones exactly. One worker is compared with none, but 3
    // and 7 are compared with one worker.
    BenchmarkRatioReporter reporter({ { "SkinnedClothFrame/Workers1", "SkinnedClothFrame/Workers0", "frame" },
                                      { "SkinnedClothFrame/Workers3", "SkinnedClothFrame/Workers1", "frame" },
                                      { "SkinnedClothFrame/Workers7", "SkinnedClothFrame/Workers1", "frame" } });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    DestroyJobScheduler();
    return 0;
}
