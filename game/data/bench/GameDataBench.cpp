// The game data in the running player, each against what a user would write instead: saving a
// large save against serialising it and one synced plain write, reading it back against reading
// the bytes and deserialising them, the delimited reader against ReadLine, Split and the same cell
// parses, the language manager's text lookup against a plain dictionary, and the built-in tables:
// a text load against decoding its literals alone, the monster tables' fill against building the
// same rows from a plain array, and their row lookup against a dictionary probe and an index.
#include "Runtime/TestSupport/PlayerBench/ManagedBench.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include <benchmark/benchmark.h>
#include <mono/metadata/object.h>
#include <cstdio>

namespace
{
    bench::ManagedSide s_Side("GameDataBenchManaged.dll", "Morvask.Data.Bench.",
                              { .prepare = { "GameDataBench:Prepare()", "TableBench:Prepare()" },
                                .finish = { "GameDataBench:Finish()" } });

    void BM_SaveGame(benchmark::State& state)
    {
        s_Side.Compare(state, "GameDataBench:SaveGame(int)", "GameDataBench:SerializeAndWrite(int)", 10, 1e6, "ms");
    }
    BENCHMARK(BM_SaveGame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

    void BM_ReadSaveFile(benchmark::State& state)
    {
        s_Side.Compare(state, "GameDataBench:ReadSaveFile(int)", "GameDataBench:ReadAndDeserialize(int)", 10, 1e6,
                       "ms");
    }
    BENCHMARK(BM_ReadSaveFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

    void BM_DelimitedReader(benchmark::State& state)
    {
        s_Side.Prepare();
        const double megabytes =
            double(*static_cast<int*>(mono_object_unbox(s_Side.Call("GameDataBench:TextLength()")))) / 1e6;
        double mine = 0, theirs = 0;
        for (auto _ : state)
        {
            theirs += s_Side.Nanoseconds("GameDataBench:SplitLines(int)", 3);
            const double ns = s_Side.Nanoseconds("GameDataBench:ReadTable(int)", 3);
            mine += ns;
            state.SetIterationTime(ns * 1e-9);
        }
        const double reads = double(state.iterations()) * 3;
        state.counters["MB/s ours"] = megabytes * reads / (mine * 1e-9);
        state.counters["MB/s reference"] = megabytes * reads / (theirs * 1e-9);
        state.counters["ratio"] = mine / theirs;
    }
    BENCHMARK(BM_DelimitedReader)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

    void BM_GetText(benchmark::State& state)
    {
        s_Side.Compare(state, "GameDataBench:GetText(int)", "GameDataBench:DictionaryLookup(int)", 10000000, 1.0, "ns");
    }
    BENCHMARK(BM_GetText)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

    // One language's 633 texts through the language manager, beside decoding the same literals.
    void BM_LoadTexts(benchmark::State& state)
    {
        s_Side.Prepare();
        int language = int(state.range(0));
        bench::CompareSides(
            state, [&](const char* method, int n) { return s_Side.Nanoseconds(method, n, &language); },
            "TableBench:LoadTexts(int,int)", "TableBench:DecodeLiterals(int,int)", 100, 1e6, "ms");
    }
    BENCHMARK(BM_LoadTexts)->DenseRange(1, 5)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

    // A change of language as the language screen makes it: the load and the settings save.
    void BM_LanguageChange(benchmark::State& state)
    {
        s_Side.Time(state, "TableBench:ChangeLanguage(int)", 20, "ms per change");
    }
    BENCHMARK(BM_LanguageChange)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

    void BM_MonsterStatAwake(benchmark::State& state)
    {
        s_Side.Compare(state, "TableBench:FillMonsterTables(int)", "TableBench:BuildPlainRows(int)", 200, 1e3, "us");
    }
    BENCHMARK(BM_MonsterStatAwake)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

    void BM_GetStats(benchmark::State& state)
    {
        s_Side.Compare(state, "TableBench:GetStats(int)", "TableBench:ProbeAndIndex(int)", 10000000, 1.0, "ns");
        const int count = 1000000;
        state.counters["bytes per lookup"] = s_Side.Nanoseconds("TableBench:GetStatsAllocation(int)", count) / count;
    }
    BENCHMARK(BM_GetStats)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
}
