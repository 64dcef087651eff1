#include "Runtime/BaseClasses/PlainClasses.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/TestSupport/BenchmarkRatioReporter.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <benchmark/benchmark.h>
#include <cstdio>
#include <iostream>

// One collection over 100,000 objects as a level leaves them, against a plain walk that visits the
// same objects' references through the same transfer and does nothing else. The scene has 10,000
// game objects in hierarchies of ten, each with its transform and a renderer that references a
// material and a mesh; 20,000 materials reference two textures each, among 25,000 textures and
// 25,000 meshes. Half the materials, a fifth of the textures and three fifths of the meshes are
// referenced by nothing: 30,000 objects go at every run and are made again between runs.

// An object that references others: a renderer with its material and mesh, a material with its
// textures.
template<class Base, int ClassID>
class BenchReferences : public Base
{
public:
    typedef Base Super;
    static constexpr int kClassID = ClassID;
    static const char* GetClassStringStatic()
    {
        return ClassID == kFirstTestClassID ? "BenchRenderer" : "BenchMaterial";
    }
    static void RegisterClass() { RegisterObjectClass<BenchReferences, false>(); }
    int GetClassID() const override { return ClassID; }

    BenchReferences(MemoryLabel memoryLabel, ObjectCreationMode mode) : Base(memoryLabel, mode) {}
    void VirtualRedirectTransfer(BinaryWriteTransfer& transfer) override { Transfer(transfer); }
    void VirtualRedirectTransfer(BinaryReadTransfer& transfer) override { Transfer(transfer); }
    void VirtualRedirectTransfer(PPtrRemapTransfer& transfer) override { Transfer(transfer); }
    void VirtualRedirectTransfer(TypeTreeTransfer& transfer) override { Transfer(transfer); }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Base::Transfer(transfer);
        transfer.Transfer(references, "m_References");
    }

    std::vector<PPtr<Object>> references;

protected:
    ~BenchReferences() override {}
};
typedef BenchReferences<Component, kFirstTestClassID> BenchRenderer;
typedef BenchReferences<NamedObject, kFirstTestClassID + 1> BenchMaterial;

namespace
{
    const int kGameObjects = 10000;
    const int kHierarchyDepth = 10;
    const int kMaterials = 20000;
    const int kTextures = 25000;
    const int kMeshes = 25000;

    void RegisterBenchClasses()
    {
        RegisterClassCallbacks<BenchRenderer>();
        RegisterClassCallbacks<BenchMaterial>();
    }

    template<class T>
    T* NewAsset()
    {
        T* asset = ProduceTyped<T>();
        asset->SetIsPersistent(true);
        return asset;
    }

    // The scene and the assets it references stay over every run; the unreferenced assets are made
    // again before each.
    class Level
    {
    public:
        Level()
        {
            StartObjectModelOnce(&RegisterBenchClasses);
            m_Textures.resize(kTextures);
            m_Meshes.resize(kMeshes);
            m_Materials.resize(kMaterials);
            MakeMissingAssets();
            Transform* parent = nullptr;
            for (int i = 0; i < kGameObjects; ++i)
            {
                GameObject* gameObject = NewGameObject("Townsfolk");
                Transform* transform = AddNewComponent<Transform>(*gameObject);
                if (i % kHierarchyDepth != 0)
                    transform->SetParent(parent);
                parent = transform;
                BenchRenderer* renderer = AddNewComponent<BenchRenderer>(*gameObject);
                renderer->references = { PPtr<Object>(m_Materials[i]), PPtr<Object>(m_Meshes[i]) };
            }
        }

        // The assets the last run unloaded, made again under their slots.
        void MakeMissingAssets()
        {
            for (int i = 0; i < kTextures; ++i)
                if (FindLoadedObjectByInstanceID(m_Textures[i]) == nullptr)
                    m_Textures[i] = NewAsset<Texture2D>()->GetInstanceID();
            for (int i = 0; i < kMeshes; ++i)
                if (FindLoadedObjectByInstanceID(m_Meshes[i]) == nullptr)
                    m_Meshes[i] = NewAsset<Mesh>()->GetInstanceID();
            for (int i = 0; i < kMaterials; ++i)
                if (FindLoadedObjectByInstanceID(m_Materials[i]) == nullptr)
                {
                    BenchMaterial* material = NewAsset<BenchMaterial>();
                    material->references = { PPtr<Object>(m_Textures[(2 * i) % kTextures]),
                                             PPtr<Object>(m_Textures[(2 * i + 1) % kTextures]) };
                    m_Materials[i] = material->GetInstanceID();
                }
        }

    private:
        std::vector<int> m_Textures;
        std::vector<int> m_Meshes;
        std::vector<int> m_Materials;
    };

    Level& TheLevel()
    {
        static Level level;
        return level;
    }

    size_t ObjectCount() { return Object::FindAllDerivedObjects(kObjectClassID, nullptr, false); }

    class CountingVisitor : public GenerateIDFunctor
    {
    public:
        int GenerateInstanceID(int instanceID, uint32_t) override
        {
            count += instanceID != 0;
            return instanceID;
        }
        size_t count = 0;
    };

    void PlainWalk(benchmark::State& state)
    {
        TheLevel();
        std::vector<Object*> objects;
        for (auto _ : state)
        {
            objects.clear();
            Object::FindAllDerivedObjectPointers(kObjectClassID, &objects, false);
            CountingVisitor visitor;
            PPtrRemapTransfer transfer(visitor, false, 0);
            for (Object* object : objects)
                object->VirtualRedirectTransfer(transfer);
            benchmark::DoNotOptimize(visitor.count);
        }
        state.counters["objects"] = double(objects.size());
    }

    void Collect(benchmark::State& state)
    {
        Level& level = TheLevel();
        size_t before = 0;
        for (auto _ : state)
        {
            state.PauseTiming();
            level.MakeMissingAssets();
            before = ObjectCount();
            state.ResumeTiming();
            GarbageCollectSharedAssets();
        }
        state.counters["objects"] = double(before);
        state.counters["unloaded"] = double(before - ObjectCount());
        // Half the materials, a fifth of the textures and three fifths of the meshes are unreferenced.
        if (before - ObjectCount() != size_t(kMaterials / 2 + kTextures / 5 + kMeshes * 3 / 5))
            state.SkipWithError("the collection did not unload exactly the unreferenced assets");
    }
}

BENCHMARK(PlainWalk)->Name("SharedAssets/PlainWalk")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Collect)->Name("SharedAssets/GarbageCollectSharedAssets")->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchmarkRatioReporter reporter("SharedAssets/GarbageCollectSharedAssets", "SharedAssets/PlainWalk",
                                    "over 100,000 objects");
    // Each run prints its summary line to the console: the table goes to the error stream instead.
    reporter.SetOutputStream(&std::cerr);
    reporter.SetErrorStream(&std::cerr);
    if (freopen("/dev/null", "w", stdout) == nullptr)
        return 1;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
