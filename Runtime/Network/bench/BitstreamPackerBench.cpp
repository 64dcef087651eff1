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

    void BM_Packer(benchmark::State& state)
    {
        for (auto _ : state)
        {
            netkit::BitStream stream;
            BitstreamPacker packer(stream, false);
            for (int i = 0; i < kValues / 4; ++i)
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
            benchmark::DoNotOptimize(stream.GetData());
        }
        state.counters["ns/value"] = benchmark::Counter(double(state.iterations()) * kValues,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
    BENCHMARK(BM_Packer)->Unit(benchmark::kMillisecond);

    // The reference: most significant bits first into a growing byte vector, as one would write it by hand.
    struct PlainBits
    {
        std::vector<uint8_t> bytes;
        size_t used = 0;
        void Put(uint64_t value, size_t count)
        {
            bytes.resize((used + count + 7) / 8, 0);
            for (size_t i = count; i-- > 0;)
            {
                if ((value >> i) & 1)
                    bytes[used / 8] |= uint8_t(0x80u >> (used % 8));
                ++used;
            }
        }
    };

    void BM_PlainLoop(benchmark::State& state)
    {
        for (auto _ : state)
        {
            PlainBits bits;
            for (int i = 0; i < kValues / 4; ++i)
            {
                bits.Put((i & 1) != 0, 1);
                bits.Put(uint32_t(i), 32);
                bits.Put(std::bit_cast<uint32_t>(float(i) * 0.5F), 32);
                bits.Put(uint16_t(i), 16);
            }
            benchmark::DoNotOptimize(bits.bytes.data());
            if (bits.used != kBitsPerRound * (kValues / 4))
                state.SkipWithError("wrong bit count");
        }
        state.counters["ns/value"] = benchmark::Counter(double(state.iterations()) * kValues,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
    BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMillisecond);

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
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
