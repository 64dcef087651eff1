// Loading a large serialized file: 100,000 game objects of about 1 KB each (about 100 MB), read
// object by object from disk and from memory blocks, through the persistent manager on demand and
// on a loading thread with main-thread integration, against reading the same file with plain
// read(). The file is in the page cache after the first pass, so every figure is warm-cache.
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/TestSupport/SerializedFileImage.h"
#include <benchmark/benchmark.h>
#include <atomic>
#include <chrono>
#include <thread>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>

namespace
{
    const int kObjectCount = 100000;

    struct LargeFile
    {
        LargeFile()
        {
            StartObjectModelOnce();
            GameObject* source = NewGameObject(std::string(1000, 'n'));
            dynamic_array<uint8_t> buffer;
            WriteObjectToVector(*source, buffer, kTransferFromFile);
            Object::DestroyAndUnregister(source);

            SerializedFileImage image;
            image.data.reserve(size_t(kObjectCount) * buffer.size());
            for (int i = 0; i < kObjectCount; ++i)
            {
                image.objects.push_back({ i + 1, int32_t(image.data.size()), int32_t(buffer.size()), GameObject::kClassID });
                image.data.insert(image.data.end(), buffer.begin(), buffer.end());
            }
            bytes = image.Build();
            char pattern[] = "/tmp/ziruz-bench-XXXXXX";
            int fd = mkstemp(pattern);
            path = pattern;
            if (fd < 0 || write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size()))
                std::abort();
            close(fd);
            for (size_t at = 0; at < bytes.size(); at += SerializedFile::kMemoryBlockSize)
                blocks.push_back(bytes.data() + at);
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

    void ReadEveryObject(benchmark::State& state, SerializedFile& file)
    {
        std::vector<LocalIdentifierInFileType> ids;
        file.GetAllFileIDs(ids);
        std::vector<Object*> objects(ids.size(), nullptr);
        for (size_t i = 0; i < ids.size(); ++i)
            file.ReadObject(ids[i], 0, kCreateObjectDefault, false, nullptr, &objects[i]);
        state.PauseTiming();
        for (Object* object : objects)
            Object::DestroyAndUnregister(object);
        state.ResumeTiming();
    }
}

static void BM_PlainRead(benchmark::State& state)
{
    const LargeFile& large = GetLargeFile();
    std::vector<uint8_t> buffer(1 << 20);
    for (auto _ : state)
    {
        int fd = open(large.path.c_str(), O_RDONLY);
        while (read(fd, buffer.data(), buffer.size()) > 0)
            benchmark::ClobberMemory();
        close(fd);
    }
    Rates(state, 0);
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

static void BM_OpenFile(benchmark::State& state)
{
    const LargeFile& large = GetLargeFile();
    for (auto _ : state)
    {
        SerializedFile file;
        benchmark::DoNotOptimize(file.InitializeRead(large.path, nullptr, 7168, 2, 0, 0));
    }
    state.counters["objects/s"] = benchmark::Counter(double(kObjectCount) * double(state.iterations()),
                                                     benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OpenFile)->Unit(benchmark::kMillisecond);

static void BM_LoadFileObjectByObject(benchmark::State& state)
{
    const LargeFile& large = GetLargeFile();
    for (auto _ : state)
    {
        SerializedFile file;
        file.InitializeRead(large.path, nullptr, 7168, 2, 0, 0);
        ReadEveryObject(state, file);
    }
    Rates(state, kObjectCount);
}
BENCHMARK(BM_LoadFileObjectByObject)->Unit(benchmark::kMillisecond);

static void BM_LoadMemoryBlocksObjectByObject(benchmark::State& state)
{
    LargeFile& large = GetLargeFile();
    for (auto _ : state)
    {
        SerializedFile file;
        file.InitializeReadFromMemory(large.blocks.data(), large.bytes.size(), 0, 0);
        ReadEveryObject(state, file);
    }
    Rates(state, kObjectCount);
}
BENCHMARK(BM_LoadMemoryBlocksObjectByObject)->Unit(benchmark::kMillisecond);

namespace
{
    // Unloads the file's objects, keeping them in the file, and gives their IDs for the next pass.
    void UnloadAll(PersistentManager& manager, std::vector<int>& instanceIDs)
    {
        for (int& id : instanceIDs)
        {
            UnloadObject(id);
            id = manager.InstanceIDFromPathAndFileID("large", int(&id - instanceIDs.data()) + 1);
        }
    }
}

static void BM_PersistentManagerOnDemand(benchmark::State& state)
{
    PathNamePersistentManager manager(2);
    manager.SetPathRemap("large", GetLargeFile().path);
    std::vector<int> ids(kObjectCount);
    for (int i = 0; i < kObjectCount; ++i)
        ids[i] = manager.InstanceIDFromPathAndFileID("large", i + 1);
    for (auto _ : state)
    {
        for (int id : ids)
            benchmark::DoNotOptimize(ReadObjectByInstanceID(id));
        state.PauseTiming();
        UnloadAll(manager, ids);
        state.ResumeTiming();
    }
    Rates(state, kObjectCount);
}
BENCHMARK(BM_PersistentManagerOnDemand)->Unit(benchmark::kMillisecond);

// Frames of the main thread integrate within a budget while the loading thread reads; the worst
// overrun is how far one frame's integration went past its budget.
static void BM_PersistentManagerThreadedWithIntegration(benchmark::State& state)
{
    const float budget = float(state.range(0)) / 1000.0f;
    PathNamePersistentManager manager(2);
    manager.SetPathRemap("large", GetLargeFile().path);
    std::vector<int> ids(kObjectCount);
    for (int i = 0; i < kObjectCount; ++i)
        ids[i] = manager.InstanceIDFromPathAndFileID("large", i + 1);
    double worstOverrun = 0.0;
    int64_t frames = 0;
    for (auto _ : state)
    {
        std::atomic<bool> loaded(false);
        std::thread loader([&] {
            manager.LoadFileCompletelyThreaded("large", nullptr, nullptr, -1, false, nullptr);
            manager.WaitForIntegration();
            loaded = true;
        });
        while (!loaded)
        {
            auto start = std::chrono::steady_clock::now();
            manager.IntegrateThreadedObjects(budget);
            double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            worstOverrun = std::max(worstOverrun, spent - budget);
            ++frames;
        }
        loader.join();
        state.PauseTiming();
        UnloadAll(manager, ids);
        state.ResumeTiming();
    }
    Rates(state, kObjectCount);
    state.counters["worst_overrun_ms"] = worstOverrun * 1000.0;
    state.counters["frames"] = double(frames) / double(state.iterations());
}
BENCHMARK(BM_PersistentManagerThreadedWithIntegration)->Arg(2)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
