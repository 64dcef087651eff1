// The two conversations in the running player, each against what a user would write instead:
// the pump of 10,000 queued packets (ids 2, 6 and 4 with four targets) through receive, dispatch,
// the handlers' reads and a counting scene against deserialising the same payloads alone;
// SendMove and SendHits against serialising the record and one socket send of its bytes; and the
// upload and acknowledgement of 10,000 pending records.
#include "Runtime/TestSupport/PlayerBench/ManagedBench.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include <benchmark/benchmark.h>
#include <mono/metadata/object.h>
#include <cstdio>

namespace
{
    bench::ManagedSide s_Side("GameNetBenchManaged.dll", "Morvask.Net.Bench.GameNetBench:",
                              { .prepare = { "Prepare()" }, .finish = { "Finish()" } });

    void BM_Pump(benchmark::State& state)
    {
        s_Side.Prepare();
        double mine = 0, theirs = 0, allocated = 0;
        for (auto _ : state)
        {
            theirs += s_Side.Nanoseconds("DeserializeAlone(int)", 1);
            const double ns = s_Side.Nanoseconds("Pump(int)", 1);
            allocated += double(*static_cast<int64_t*>(mono_object_unbox(s_Side.Call("LastAllocated()"))));
            mine += ns;
            state.SetIterationTime(ns * 1e-9);
        }
        const double packets = double(state.iterations()) * 10000;
        state.counters["packets/s ours"] = packets / (mine * 1e-9);
        state.counters["packets/s reference"] = packets / (theirs * 1e-9);
        state.counters["bytes/packet"] = allocated / packets;
        state.counters["ratio"] = mine / theirs;
    }
    BENCHMARK(BM_Pump)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

    // Milliseconds per 10,000 queued packets cut by the client's receive, beside deserialising them.
    void BM_Receive(benchmark::State& state)
    {
        s_Side.Compare(state, "ReceiveAlone(int)", "DeserializeAlone(int)", 1, 1e6, "ms");
    }
    BENCHMARK(BM_Receive)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

    void BM_SendMove(benchmark::State& state)
    {
        s_Side.Compare(state, "SendMove(int)", "SerializeAndSendMove(int)", 10000, 1e3, "us");
    }
    BENCHMARK(BM_SendMove)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

    void BM_SendHits(benchmark::State& state)
    {
        s_Side.Compare(state, "SendHits(int)", "SerializeAndSendHits(int)", 10000, 1e3, "us");
    }
    BENCHMARK(BM_SendHits)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

    // Milliseconds per call over 10,000 pending records; linear is the goal. The acknowledgement is
    // set beside the list's own removal followed by the same durable save.
    void BM_BuildRecordSync(benchmark::State& state) { s_Side.Time(state, "BuildRecordSync(int)", 10, "ms"); }
    BENCHMARK(BM_BuildRecordSync)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

    void BM_AcknowledgeRecords(benchmark::State& state)
    {
        s_Side.Compare(state, "AcknowledgeRecords(int)", "RemoveAndSave(int)", 3, 1e6, "ms");
    }
    BENCHMARK(BM_AcknowledgeRecords)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
}
