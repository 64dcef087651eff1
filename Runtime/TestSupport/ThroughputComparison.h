#pragma once
#include <benchmark/benchmark.h>
#include <cstddef>
#include <cstdint>

// Two benchmarks of the same bytes, ours and a reference run in the same process: each reports its
// MB/s, and the later one also the reference's time over ours ("ratio", above 1 when ours is faster).
class ThroughputComparison
{
public:
    explicit ThroughputComparison(size_t bytes) : m_Bytes(bytes) {}

    // total: the seconds of all the state's iterations.
    void ReportOurs(benchmark::State& state, double total) { Report(state, total, m_OursSeconds); }
    void ReportReference(benchmark::State& state, double total) { Report(state, total, m_ReferenceSeconds); }

private:
    void Report(benchmark::State& state, double total, double& side)
    {
        const double seconds = total / double(state.iterations());
        side = seconds;
        state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(m_Bytes));
        state.counters["MB/s"] = double(m_Bytes) / (1 << 20) / seconds;
        if (m_OursSeconds > 0 && m_ReferenceSeconds > 0)
            state.counters["ratio"] = m_ReferenceSeconds / m_OursSeconds;
    }

    size_t m_Bytes;
    double m_OursSeconds = 0;
    double m_ReferenceSeconds = 0;
};
