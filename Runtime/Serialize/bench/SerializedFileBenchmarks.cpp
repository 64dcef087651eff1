// Loading a level of 100,000 objects in about 100 MB: groups of game objects in transform
// hierarchies with renderers, colliders and lights, names of game length, and the meshes that carry
// most of the bytes. Read object by object from disk and from memory blocks, through the persistent
// manager on demand and on a loading thread while the main thread runs frames, against reading the
// same file with plain read(). The file is in the page cache after the first pass, so every figure is
// warm-cache, and every load reuses heap pages that an untimed load faulted in first.
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "tools/packer/SerializedFileWriter.h"
#include <benchmark/benchmark.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <thread>
#include <unistd.h>

// Stands in for a mesh: its two byte arrays, of the mesh's array type, carry most of the level's
// bytes, as a mesh's vertex and index buffers do, without the checks a mesh runs on what it reads.
class BenchmarkMesh : public NamedObject
{
    REGISTER_DERIVED_CLASS(BenchmarkMesh, NamedObject, kFirstTestClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    BenchmarkMesh(MemoryLabel memoryLabel, ObjectCreationMode mode) : NamedObject(memoryLabel, mode) {}

    dynamic_array<uint8_t> m_IndexBuffer;
    dynamic_array<uint8_t> m_VertexData;

protected:
    ~BenchmarkMesh() override {}
};

IMPLEMENT_CLASS(BenchmarkMesh)
IMPLEMENT_OBJECT_SERIALIZE(BenchmarkMesh)

template<class TransferFunction>
void BenchmarkMesh::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_IndexBuffer, "m_IndexBuffer");
    transfer.Transfer(m_VertexData, "m_VertexData");
}

namespace
{
    const int kObjectCount = 100000;
    const size_t kFileBytes = size_t(100) << 20;
    const int kGroupCount = 1000;
    const int kGameObjectsPerGroup = 24;
    const int kObjectsPerGroup = kObjectCount / kGroupCount;

    void RegisterBenchmarkClasses() { RegisterClassCallbacks<BenchmarkMesh>(); }

    std::string GameObjectName(int index)
    {
        static const char* const kNames[] = { "Crate",        "Barrel_Small", "Lamp Post",         "Rock_Large",
                                              "Pine Tree",    "Wall Segment", "Enemy Spawn Point", "Torch",
                                              "Fence_Broken", "Market Stall" };
        return std::string(kNames[index % 10]) + " (" + std::to_string(index) + ")";
    }

    // One group: a root with a four-way tree of game objects below it; every object but the root
    // has a mesh filter and renderer, a box collider or a light. Identifiers run from first on.
    void AddGroup(nlohmann::json& objects, int group, int first, int& next)
    {
        std::vector<int> transforms(kGameObjectsPerGroup);
        std::vector<int> gameObjects(kGameObjectsPerGroup);
        std::vector<nlohmann::json> components(kGameObjectsPerGroup);
        next = first;
        for (int k = 0; k < kGameObjectsPerGroup; ++k)
        {
            gameObjects[k] = next++;
            transforms[k] = next++;
            std::vector<const char*> classes;
            if (k % 4 == 1)
                classes = { "Light" };
            else if (k != 0)
                classes = { "MeshFilter", "MeshRenderer" };
            if (k != 0 && k % 4 == 0)
                classes.push_back("BoxCollider");
            components[k] = nlohmann::json::array({ { { "first", 4 }, { "second", transforms[k] } } });
            for (const char* name : classes)
            {
                const int id = next++;
                nlohmann::json fields = { { "m_GameObject", gameObjects[k] } };
                if (std::string(name) == "Light")
                    fields["m_Enabled"] = true;
                objects.push_back({ { "id", id }, { "class", name }, { "fields", fields } });
                components[k].push_back({ { "first", Object::StringToClassID(name) }, { "second", id } });
            }
        }
        for (int k = 0; k < kGameObjectsPerGroup; ++k)
        {
            objects.push_back({ { "id", gameObjects[k] },
                                { "class", "GameObject" },
                                { "fields",
                                  { { "m_Component", components[k] },
                                    { "m_Layer", k % 3 },
                                    { "m_Name", GameObjectName(group * kGameObjectsPerGroup + k) },
                                    { "m_IsActive", 1 } } } });
            nlohmann::json children = nlohmann::json::array();
            for (int child = 4 * k + 1; child <= 4 * k + 4 && child < kGameObjectsPerGroup; ++child)
                children.push_back(transforms[child]);
            nlohmann::json fields = {
                { "m_GameObject", gameObjects[k] },
                { "m_LocalRotation", { { "x", 0.0 }, { "y", 0.38 }, { "z", 0.0 }, { "w", 0.92 } } },
                { "m_LocalPosition", { { "x", float(k) }, { "y", 0.5 }, { "z", -float(group) } } },
                { "m_LocalScale", { { "x", 1.0 }, { "y", 1.0 }, { "z", 1.0 } } },
                { "m_Children", children },
                { "m_Father", k == 0 ? nlohmann::json(nullptr) : nlohmann::json(transforms[(k - 1) / 4]) }
            };
            objects.push_back({ { "id", transforms[k] }, { "class", "Transform" }, { "fields", fields } });
        }
    }

    std::vector<uint8_t> MeshData(const std::string& name, size_t vertexBytes)
    {
        BenchmarkMesh* mesh = ProduceTyped<BenchmarkMesh>();
        mesh->SetName(name);
        mesh->m_VertexData.resize_initialized(vertexBytes);
        for (size_t i = 0; i < vertexBytes; ++i)
            mesh->m_VertexData[i] = uint8_t(i * 31);
        mesh->m_IndexBuffer.resize_initialized(vertexBytes / 8);
        dynamic_array<uint8_t> buffer;
        WriteObjectToVector(*mesh, buffer, kTransferFromFile);
        Object::DestroyAndUnregister(mesh);
        return std::vector<uint8_t>(buffer.begin(), buffer.end());
    }

    // Each group is followed by the meshes that fill it to its share of objects and of bytes.
    std::vector<uint8_t> BuildLevel()
    {
        nlohmann::json objects = nlohmann::json::array();
        std::vector<std::pair<int, int>> meshRanges;
        int next = 1;
        for (int group = 0; group < kGroupCount; ++group)
        {
            AddGroup(objects, group, next, next);
            meshRanges.push_back({ next, group * kObjectsPerGroup + kObjectsPerGroup + 1 });
            next = meshRanges.back().second;
        }
        PackedFile file;
        std::string error;
        if (!PackSceneDescription({ { "objects", objects } }, file, error))
        {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::abort();
        }
        size_t smallBytes = 0;
        for (const PackedObject& object : file.objects)
            smallBytes += object.data.size();
        const size_t meshCount = size_t(kObjectCount) - file.objects.size();
        const std::vector<uint8_t> mesh = MeshData("Rock_Large_LOD0", (kFileBytes - smallBytes) / meshCount * 8 / 9);
        for (const auto& [first, end] : meshRanges)
            for (int id = first; id < end; ++id)
                file.objects.push_back({ id, int16_t(BenchmarkMesh::kClassID), mesh });
        std::sort(file.objects.begin(), file.objects.end(),
                  [](const PackedObject& a, const PackedObject& b) { return a.localIdentifier < b.localIdentifier; });
        return WriteSerializedFile(file);
    }

    std::vector<Object*> ReadEveryObject(SerializedFile& file)
    {
        std::vector<LocalIdentifierInFileType> ids;
        file.GetAllFileIDs(ids);
        std::vector<Object*> objects(ids.size(), nullptr);
        // As a loader reading a whole file does.
        Object::ReserveInstanceIDMap(ids.size());
        for (size_t i = 0; i < ids.size(); ++i)
            file.ReadObject(ids[i], 0, kCreateObjectDefault, false, nullptr, &objects[i]);
        return objects;
    }

    // The file is open only while its objects are read, as each load opens it anew.
    std::vector<Object*> LoadFromDisk(const std::string& path)
    {
        SerializedFile file;
        file.InitializeRead(path, nullptr, PersistentManager::kCacheBlockSize, 2, 0, 0);
        return ReadEveryObject(file);
    }

    void DestroyAll(const std::vector<Object*>& objects)
    {
        for (Object* object : objects)
            Object::DestroyAndUnregister(object);
    }

    struct LargeFile
    {
        LargeFile()
        {
            StartObjectModelOnce(RegisterBenchmarkClasses);
            bytes = BuildLevel();
            char pattern[] = "/tmp/ziruz-bench-XXXXXX";
            int fd = mkstemp(pattern);
            path = pattern;
            if (fd < 0 || write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size()))
                std::abort();
            close(fd);
            for (size_t at = 0; at < bytes.size(); at += SerializedFile::kMemoryBlockSize)
                blocks.push_back(bytes.data() + at);
            // A process's first load faults in the heap's fresh pages, which under a hypervisor takes
            // longer than the load itself: a benchmark timing it would report that alone.
            DestroyAll(LoadFromDisk(path));
        }
        ~LargeFile() { unlink(path.c_str()); }

        std::string path;
        std::vector<uint8_t> bytes;
        std::vector<uint8_t*> blocks;
    };

    LargeFile& GetLargeFile()
    {
        static LargeFile file;
        return file;
    }

    void Rates(benchmark::State& state, size_t objects)
    {
        state.SetBytesProcessed(int64_t(state.iterations() * GetLargeFile().bytes.size()));
        state.counters["objects/s"] =
            benchmark::Counter(double(objects) * double(state.iterations()), benchmark::Counter::kIsRate);
    }

    const size_t kPlainReadBuffer = size_t(1) << 20;

    void ReadPlainly(const std::string& path, std::vector<uint8_t>& buffer)
    {
        int fd = open(path.c_str(), O_RDONLY);
        while (read(fd, buffer.data(), buffer.size()) > 0)
            benchmark::ClobberMemory();
        close(fd);
    }

    void DestroyUntimed(benchmark::State& state, const std::vector<Object*>& objects)
    {
        state.PauseTiming();
        DestroyAll(objects);
        state.ResumeTiming();
    }
}

static void BM_PlainRead(benchmark::State& state)
{
    const std::string& path = GetLargeFile().path;
    std::vector<uint8_t> buffer(kPlainReadBuffer);
    for (auto _ : state)
        ReadPlainly(path, buffer);
    Rates(state, 0);
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

static void BM_OpenFile(benchmark::State& state)
{
    const LargeFile& large = GetLargeFile();
    for (auto _ : state)
    {
        SerializedFile file;
        benchmark::DoNotOptimize(file.InitializeRead(large.path, nullptr, PersistentManager::kCacheBlockSize, 2, 0, 0));
    }
    state.counters["objects/s"] =
        benchmark::Counter(double(kObjectCount) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OpenFile)->Unit(benchmark::kMillisecond);

static void BM_LoadFileObjectByObject(benchmark::State& state)
{
    const LargeFile& large = GetLargeFile();
    for (auto _ : state)
        DestroyUntimed(state, LoadFromDisk(large.path));
    Rates(state, kObjectCount);
}
BENCHMARK(BM_LoadFileObjectByObject)->Unit(benchmark::kMillisecond);

namespace
{
    // The load and the plain read alternate, so whatever else the machine does weighs on both alike:
    // the time is the load's, and ratio is the median over the iterations of load ÷ read. The clean-up
    // after each load is not timed.
    template<class Load, class CleanUp>
    void TimeBesideRead(benchmark::State& state, Load load, CleanUp cleanUp)
    {
        using Clock = std::chrono::steady_clock;
        const LargeFile& large = GetLargeFile();
        std::vector<uint8_t> buffer(kPlainReadBuffer);
        std::vector<double> ratios;
        double readSeconds = 0.0;
        for (auto _ : state)
        {
            const Clock::time_point start = Clock::now();
            ReadPlainly(large.path, buffer);
            const Clock::time_point loadStart = Clock::now();
            load();
            const Clock::time_point loadEnd = Clock::now();
            cleanUp();
            const double plainSeconds = std::chrono::duration<double>(loadStart - start).count();
            const double loadSeconds = std::chrono::duration<double>(loadEnd - loadStart).count();
            readSeconds += plainSeconds;
            ratios.push_back(loadSeconds / plainSeconds);
            state.SetIterationTime(loadSeconds);
        }
        Rates(state, kObjectCount);
        std::sort(ratios.begin(), ratios.end());
        state.counters["read_ms"] = readSeconds * 1000.0 / double(state.iterations());
        state.counters["ratio"] = ratios.empty() ? 0.0 : ratios[ratios.size() / 2];
    }
}

static void BM_LoadFileObjectByObjectBesideRead(benchmark::State& state)
{
    const LargeFile& large = GetLargeFile();
    std::vector<Object*> objects;
    TimeBesideRead(
        state, [&] { objects = LoadFromDisk(large.path); }, [&] { DestroyAll(objects); });
}
BENCHMARK(BM_LoadFileObjectByObjectBesideRead)->UseManualTime()->Unit(benchmark::kMillisecond);

static void BM_LoadMemoryBlocksObjectByObject(benchmark::State& state)
{
    LargeFile& large = GetLargeFile();
    for (auto _ : state)
    {
        SerializedFile file;
        file.InitializeReadFromMemory(large.blocks.data(), large.bytes.size(), 0, 0);
        DestroyUntimed(state, ReadEveryObject(file));
    }
    Rates(state, kObjectCount);
}
BENCHMARK(BM_LoadMemoryBlocksObjectByObject)->Unit(benchmark::kMillisecond);

namespace
{
    // The level under a persistent manager of its own, known by the instance IDs of its objects.
    struct LevelInManager
    {
        LevelInManager() : manager(2), ids(kObjectCount)
        {
            manager.SetPathRemap("large", GetLargeFile().path);
            Forget();
        }

        void LoadOnDemand() const
        {
            // Awakening an object may already have loaded the ones it links to.
            for (int id : ids)
                benchmark::DoNotOptimize(DereferenceInstanceID<Object>(id));
        }

        // Unloads the objects, keeping them in the file, and takes their IDs for the next pass.
        void Unload()
        {
            for (int id : ids)
                UnloadObject(id);
            Forget();
        }

        PathNamePersistentManager manager;
        std::vector<int> ids;

    private:
        void Forget()
        {
            for (int i = 0; i < kObjectCount; ++i)
                ids[i] = manager.InstanceIDFromPathAndFileID("large", i + 1);
        }
    };
}

static void BM_PersistentManagerOnDemand(benchmark::State& state)
{
    LevelInManager level;
    for (auto _ : state)
    {
        level.LoadOnDemand();
        state.PauseTiming();
        level.Unload();
        state.ResumeTiming();
    }
    Rates(state, kObjectCount);
}
BENCHMARK(BM_PersistentManagerOnDemand)->Unit(benchmark::kMillisecond);

static void BM_PersistentManagerOnDemandBesideRead(benchmark::State& state)
{
    LevelInManager level;
    TimeBesideRead(
        state, [&] { level.LoadOnDemand(); }, [&] { level.Unload(); });
}
BENCHMARK(BM_PersistentManagerOnDemandBesideRead)->UseManualTime()->Unit(benchmark::kMillisecond);

// The main thread runs 16 ms frames, integrating within a budget at the start of each, while the
// loading thread reads the file and waits for the integration to finish. The time is the load's:
// until the integration of its last object, in whichever frame that falls. The main thread sees it
// at the start of the next frame (seen_ms). integrate_ms is what the integration cost the main thread
// in all; the worst overrun is how far one frame's integration went past its budget.
static void BM_PersistentManagerThreadedWithIntegration(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const float budget = float(state.range(0)) / 1000.0f;
    const auto frameLength = std::chrono::milliseconds(16);
    LevelInManager level;
    PersistentManager& manager = level.manager;
    double worstOverrun = 0.0;
    double readSeconds = 0.0;
    double seenSeconds = 0.0;
    double integrationSeconds = 0.0;
    int64_t frames = 0;
    for (auto _ : state)
    {
        std::atomic<bool> loaded(false);
        const Clock::time_point loadStart = Clock::now();
        Clock::time_point integrated;
        std::thread loader([&] {
            manager.LoadFileCompletelyThreaded("large", nullptr, nullptr, -1, false, nullptr);
            readSeconds += std::chrono::duration<double>(Clock::now() - loadStart).count();
            manager.WaitForIntegration();
            integrated = Clock::now();
            loaded = true;
        });
        while (!loaded)
        {
            const Clock::time_point start = Clock::now();
            manager.IntegrateThreadedObjects(budget);
            const double spent = std::chrono::duration<double>(Clock::now() - start).count();
            worstOverrun = std::max(worstOverrun, spent - budget);
            integrationSeconds += spent;
            ++frames;
            std::this_thread::sleep_until(start + frameLength);
        }
        seenSeconds += std::chrono::duration<double>(Clock::now() - loadStart).count();
        loader.join();
        state.SetIterationTime(std::chrono::duration<double>(integrated - loadStart).count());
        state.PauseTiming();
        level.Unload();
        state.ResumeTiming();
    }
    Rates(state, kObjectCount);
    const double iterations = double(state.iterations());
    state.counters["worst_overrun_ms"] = worstOverrun * 1000.0;
    state.counters["frames"] = double(frames) / iterations;
    // How long the loading thread took to read the file, integration running beside it.
    state.counters["read_ms"] = readSeconds * 1000.0 / iterations;
    state.counters["seen_ms"] = seenSeconds * 1000.0 / iterations;
    state.counters["integrate_ms"] = integrationSeconds * 1000.0 / iterations;
}
BENCHMARK(BM_PersistentManagerThreadedWithIntegration)
    ->Arg(2)
    ->Arg(10)
    ->Arg(50)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
