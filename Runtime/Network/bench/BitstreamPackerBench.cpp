// Packing ten million mixed values (bool, int, float, short in turn) in plain mode, against a plain
// loop that writes the same bits into a byte buffer; prints the packer's time per value over the loop's.
#include "Platform/NetKit/BitStream.h"
#include "Runtime/Network/BitstreamPacker.h"
#include <benchmark/benchmark.h>
#include <bit>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{
    constexpr int kValues = 10'000'000;
    constexpr size_t kBitsPerRound = 1 + 32 + 32 + 16;

    void PackWithPacker(netkit::BitStream& stream, int values)
    {
        BitstreamPacker packer(stream, false);
        for (int i = 0; i < values / 4; ++i)
        {
            bool flag = (i & 1) != 0;
            int32_t number = i;
            float value = float(i) * 0.5F;
            int16_t small = int16_t(i);
            packer.Serialize(flag);
            packer.Serialize(number);
            packer.Serialize(value);
            packer.Serialize(small);
        }
    }

    // The reference: most significant bits first into a growing byte vector, as one would write it by
    // hand, whole bytes leaving a 64-bit accumulator.
    struct PlainBits
    {
        std::vector<uint8_t> bytes;
        uint64_t pending = 0; // the bits not yet written, at the bottom
        size_t pendingCount = 0;
        size_t used = 0;
        // At most 32 bits at once, so they fit beside the fewer than 8 pending.
        void Put(uint64_t value, size_t count)
        {
            pending = (pending << count) | (value & ((uint64_t(1) << count) - 1));
            pendingCount += count;
            used += count;
            while (pendingCount >= 8)
            {
                pendingCount -= 8;
                bytes.push_back(uint8_t(pending >> pendingCount));
            }
        }
        void Finish()
        {
            if (pendingCount > 0)
                bytes.push_back(uint8_t(pending << (8 - pendingCount)));
            pendingCount = 0;
        }
    };

    void PackPlain(PlainBits& bits, int values)
    {
        for (int i = 0; i < values / 4; ++i)
        {
            bits.Put((i & 1) != 0, 1);
            bits.Put(uint32_t(i), 32);
            bits.Put(std::bit_cast<uint32_t>(float(i) * 0.5F), 32);
            bits.Put(uint16_t(i), 16);
        }
        bits.Finish();
    }

    void BM_Packer(benchmark::State& state)
    {
        for (auto _ : state)
        {
            netkit::BitStream stream;
            PackWithPacker(stream, kValues);
            benchmark::DoNotOptimize(stream.GetData());
        }
        state.counters["ns/value"] = benchmark::Counter(double(state.iterations()) * kValues,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
    BENCHMARK(BM_Packer)->Unit(benchmark::kMillisecond);

    void BM_PlainLoop(benchmark::State& state)
    {
        for (auto _ : state)
        {
            PlainBits bits;
            PackPlain(bits, kValues);
            benchmark::DoNotOptimize(bits.bytes.data());
            if (bits.used != kBitsPerRound * (kValues / 4))
                state.SkipWithError("wrong bit count");
        }
        state.counters["ns/value"] = benchmark::Counter(double(state.iterations()) * kValues,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
    BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMillisecond);

    // Both sides write the same bytes, or the ratio compares different work.
    bool SameBytes()
    {
        constexpr int kChecked = 4'000;
        netkit::BitStream stream;
        PackWithPacker(stream, kChecked);
        PlainBits bits;
        PackPlain(bits, kChecked);
        return stream.GetNumberOfBytesUsed() == bits.bytes.size() &&
               std::memcmp(stream.GetData(), bits.bytes.data(), bits.bytes.size()) == 0;
    }

    class RatioReporter : public benchmark::ConsoleReporter
    {
    public:
        void ReportRuns(const std::vector<Run>& runs) override
        {
            ConsoleReporter::ReportRuns(runs);
            for (const Run& run : runs)
                m_NsPerValue[run.benchmark_name()] = run.counters.at("ns/value");
        }
        void Finalize() override
        {
            ConsoleReporter::Finalize();
            if (m_NsPerValue.count("BM_Packer") && m_NsPerValue.count("BM_PlainLoop"))
                std::printf("packer over the plain loop, ns per value: %.2f\n",
                            m_NsPerValue["BM_Packer"] / m_NsPerValue["BM_PlainLoop"]);
        }

    private:
        std::map<std::string, double> m_NsPerValue;
    };
}

int main(int argc, char** argv)
{
    if (!SameBytes())
    {
        std::printf("the plain loop does not write the packer's bytes\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
