/*
 * Times the engine's instance-ID map against std::unordered_map for inserting, finding and
 * erasing, and measures rebuilds of the engine's map across level changes. EngineMap and StdMap
 * give both maps the same small interface, so that one benchmark template runs on either with the
 * same keys and values. The level-change benchmark uses InstanceIDMap directly, because it reads
 * the bucket and deleted counts that the adapters do not pass on.
 */
#include "Runtime/BaseClasses/InstanceIDMap.h"
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <random>
#include <unordered_map>
#include <vector>

namespace
{
    // Run-time IDs as the engine hands them out: -12, -14, ...
    std::vector<int32_t> RuntimeIDs(size_t count, int32_t first = -12)
    {
        // Three IDs give -12, -14, -16; a million end at -2000010, well inside int32_t.
        std::vector<int32_t> ids(count);
        for (size_t i = 0; i < count; ++i)
            ids[i] = first - int32_t(2 * i);
        return ids;
    }

    // The same keys in an order unrelated to their values: lookups as scripts and messages make them.
    // Insertion order would walk std::unordered_map's identity-hashed buckets front to back.
    std::vector<int32_t> Shuffled(std::vector<int32_t> ids)
    {
        // The fixed seed gives both maps the same lookup order, which keeps their figures
        // comparable.
        std::mt19937 random(7);
        std::shuffle(ids.begin(), ids.end(), random);
        return ids;
    }

    // Distinct, non-null, 16-byte-aligned values (16, 32, 48, ...) that are stored and returned
    // but must never be dereferenced.
    Object* Fake(size_t i) { return reinterpret_cast<Object*>((i + 1) * 16); }

    struct EngineMap
    {
        // The object count is ignored: both adapters start from the same fixed size, so larger
        // runs include the cost of growing.
        explicit EngineMap(size_t) : map(131072) {}
        void Insert(int32_t k, Object* v) { map.Insert(k, v); }
        Object* Find(int32_t k) { return map.Find(k); }
        void Erase(int32_t k) { map.Erase(k); }
        InstanceIDMap map;
    };

    struct StdMap
    {
        // With the default load factor of 1, 100,000 entries fit without a rehash, while 1,000,000
        // force the table to grow.
        explicit StdMap(size_t) { map.reserve(131072); }
        void Insert(int32_t k, Object* v) { map.emplace(k, v); }
        Object* Find(int32_t k)
        {
            // Turns a miss into null, so that both adapters answer in the same form.
            auto found = map.find(k);
            return found != map.end() ? found->second : nullptr;
        }
        void Erase(int32_t k) { map.erase(k); }
        std::unordered_map<int32_t, Object*> map;
    };

    template<class Map>
    void BM_Insert(benchmark::State& state)
    {
        const std::vector<int32_t> ids = RuntimeIDs(size_t(state.range(0)));
        for (auto _ : state)
        {
            // Made inside the timed loop, so each iteration starts empty and its time includes
            // constructing and destroying the map.
            Map map(ids.size());
            for (size_t i = 0; i < ids.size(); ++i)
                map.Insert(ids[i], Fake(i));
            benchmark::DoNotOptimize(map);
        }
        state.SetItemsProcessed(state.iterations() * int64_t(ids.size()));
    }

    // Arguments: objects, and whether they are looked up in shuffled order (else insertion order).
    template<class Map>
    void BM_Find(benchmark::State& state)
    {
        const std::vector<int32_t> ids = RuntimeIDs(size_t(state.range(0)));
        // Filled once before the loop: only lookups are timed, and each of them hits.
        Map map(ids.size());
        for (size_t i = 0; i < ids.size(); ++i)
            map.Insert(ids[i], Fake(i));
        const std::vector<int32_t> lookups = state.range(1) ? Shuffled(ids) : ids;
        for (auto _ : state)
            for (int32_t id : lookups)
                benchmark::DoNotOptimize(map.Find(id));
        state.SetItemsProcessed(state.iterations() * int64_t(lookups.size()));
    }

    // Erases all IDs in insertion order. The one insertion that follows is timed but not counted
    // as an item, and it runs for both maps to keep the work equal.
    template<class Map>
    void BM_Erase(benchmark::State& state)
    {
        const std::vector<int32_t> ids = RuntimeIDs(size_t(state.range(0)));
        for (auto _ : state)
        {
            // Filling the map again is needed for each iteration but must not count as erasing.
            state.PauseTiming();
            Map map(ids.size());
            for (size_t i = 0; i < ids.size(); ++i)
                map.Insert(ids[i], Fake(i));
            state.ResumeTiming();
            for (int32_t id : ids)
                map.Erase(id);
            // The engine's map defers shrinking to the next insertion: that rebuild is part of erasing.
            map.Insert(ids.front(), Fake(0));
            benchmark::DoNotOptimize(map);
        }
        state.SetItemsProcessed(state.iterations() * int64_t(ids.size()));
    }

    // A level of N objects is unloaded and the next one loaded, over and over, in the engine's map
    // (131,072 buckets at start). Reports how many insertions per level change rebuild the table
    // and what such a rebuilding insertion costs.
    void BM_LevelChangeRebuilds(benchmark::State& state)
    {
        const size_t count = size_t(state.range(0));
        InstanceIDMap map(131072);
        // Keeps counting down across levels, so no ID comes back: with 1,000 objects the first
        // level ends at -2010 and the second starts at -2012.
        int32_t next = -12;
        std::vector<int32_t> live;
        for (size_t i = 0; i < count; ++i, next -= 2)
        {
            map.Insert(next, Fake(i));
            live.push_back(next);
        }
        size_t rebuilds = 0;
        double rebuildSeconds = 0;
        double worstSeconds = 0;
        for (auto _ : state)
        {
            for (int32_t id : live)
                map.Erase(id);
            live.clear();
            for (size_t i = 0; i < count; ++i, next -= 2)
            {
                // Both counts are read before the clock starts, so that the measured time covers
                // the insertion alone.
                const size_t before = map.bucket_count();
                const size_t deletedBefore = map.deleted_count();
                auto start = std::chrono::steady_clock::now();
                map.Insert(next, Fake(i));
                double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                // A rebuild shows as a new bucket count or, at an unchanged size, as a drop of
                // more than one in the deleted count. A drop from 500 to 499 is not counted, since
                // a single insertion may reuse one deleted bucket; a drop from 500 to 0 is.
                if (map.bucket_count() != before || map.deleted_count() + 1 < deletedBefore)
                {
                    ++rebuilds;
                    rebuildSeconds += seconds;
                    worstSeconds = std::max(worstSeconds, seconds);
                }
                live.push_back(next);
            }
        }
        // An average over the timed levels; the first fill before the loop is not included. Three
        // rebuilds in 60 levels give 0.05.
        state.counters["rebuilds_per_level"] = double(rebuilds) / double(state.iterations());
        // Without a rebuild there is nothing to average, and 0 is reported instead of dividing by
        // zero.
        state.counters["rebuild_us"] = rebuilds ? rebuildSeconds / double(rebuilds) * 1e6 : 0;
        state.counters["worst_rebuild_us"] = worstSeconds * 1e6;
        state.counters["buckets_after"] = double(map.bucket_count());
        state.SetItemsProcessed(state.iterations() * int64_t(count));
    }
}

BENCHMARK_TEMPLATE(BM_Insert, EngineMap)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Insert, StdMap)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
// Four runs, each object count in both orders; the names follow the order of range(0) and range(1)
// in BM_Find.
BENCHMARK_TEMPLATE(BM_Find, EngineMap)
    ->ArgsProduct({ { 100000, 1000000 }, { 0, 1 } })
    ->ArgNames({ "objects", "shuffled" })
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Find, StdMap)
    ->ArgsProduct({ { 100000, 1000000 }, { 0, 1 } })
    ->ArgNames({ "objects", "shuffled" })
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Erase, EngineMap)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Erase, StdMap)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
// Each object count is below the 131,072 starting buckets.
BENCHMARK(BM_LevelChangeRebuilds)->Arg(1000)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);
