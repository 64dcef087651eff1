// The kit's small utilities under Mono beside their references, in one run: the checksum over 64 MB
// against zlib's crc32, 10^7 indices of a light body through the kit's parallel loop against a plain
// loop and Parallel.For, and Huffman coding of 64 KB of OBJ text against zlib's deflate and inflate
// with Z_HUFFMAN_ONLY (sizes as counters). The report ends with the kit's time over each reference's.
#include <zlib.h>
#include <cstring>
#include "ManagedBenchHost.h"

namespace
{
    // 67,108,864 bytes, which fits zlib's 32-bit uInt, so a single crc32 call covers the buffer.
    constexpr int kChecksumLength = 64 << 20;
    constexpr int kCodedLength = 64 << 10;
    constexpr int kIndices = 10000000;
    constexpr int kSeed = 11;

    using bench::ArrayOf;
    using bench::FindMethod;
    using bench::Invoke;

    // The kit's coder logs as it builds its tree; here the log goes nowhere.
    void DiscardLog(int, MonoString*, MonoObject*) {}

    // Holds the handles of the managed methods and native copies of their inputs, so zlib works on
    // the same bytes as the kit.
    struct Managed
    {
        MonoMethod* checksum = nullptr;
        MonoMethod* encode = nullptr;
        MonoMethod* decode = nullptr;
        MonoMethod* parallelKit = nullptr;
        MonoMethod* parallelMono = nullptr;
        MonoMethod* plainLoop = nullptr;
        MonoMethod* wroteEveryIndex = nullptr;
        std::vector<uint8_t> checksumBytes;
        std::vector<uint8_t> codedInput;

        Managed()
        {
            MonoImage* image = bench::OpenAssembly(ZIRUZ_MANAGED_DIR, "UtilityBenchManaged");
            // Registered before the first managed call, since Mono looks up an internal call when
            // managed code reaches it and throws if there is none.
            mono_add_internal_call("VarurIzorov.Debug::Internal_Log", reinterpret_cast<const void*>(&DiscardLog));
            int checksumLength = kChecksumLength, codedLength = kCodedLength, indices = kIndices, seed = kSeed;
            // Passed as addresses of locals, because Mono expects pointers for value types. Setup
            // must finish before the input arrays are read below.
            void* setup[] = { &checksumLength, &codedLength, &indices, &seed };
            Invoke(FindMethod(image, "Morvask.Bench.UtilityBench:Setup(int,int,int,int)"), setup);
            checksum = FindMethod(image, "Morvask.Bench.UtilityBench:Checksum(int)");
            encode = FindMethod(image, "Morvask.Bench.UtilityBench:Encode()");
            decode = FindMethod(image, "Morvask.Bench.UtilityBench:Decode()");
            parallelKit = FindMethod(image, "Morvask.Bench.UtilityBench:ParallelKit()");
            parallelMono = FindMethod(image, "Morvask.Bench.UtilityBench:ParallelMono()");
            plainLoop = FindMethod(image, "Morvask.Bench.UtilityBench:PlainLoop()");
            wroteEveryIndex = FindMethod(image, "Morvask.Bench.UtilityBench:WroteEveryIndex()");
            checksumBytes =
                ArrayOf<uint8_t>(Invoke(FindMethod(image, "Morvask.Bench.UtilityBench:ChecksumBytes()"), nullptr));
            codedInput =
                ArrayOf<uint8_t>(Invoke(FindMethod(image, "Morvask.Bench.UtilityBench:CodedInput()"), nullptr));
        }
    };

    // Created on first use and then shared, so the setup runs once, ahead of the timed loop of
    // whichever benchmark comes first.
    Managed& Runtime()
    {
        static Managed managed;
        return managed;
    }

    // Turns the iteration count into a throughput. The product is 64-bit because 32 iterations
    // over 64 MB already exceed a signed 32-bit int.
    void Bytes(benchmark::State& state, int64_t perIteration)
    {
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * perIteration);
    }

    // zlib's value, with the kit's convention (no final inversion) applied outside the timing.
    void ZlibChecksum(benchmark::State& state)
    {
        Managed& m = Runtime();
        uLong crc = 0;
        for (auto _ : state)
        {
            crc = crc32(0L, m.checksumBytes.data(), static_cast<uInt>(m.checksumBytes.size()));
            benchmark::DoNotOptimize(crc);
        }
        Bytes(state, kChecksumLength);
    }

    void KitChecksum(benchmark::State& state)
    {
        Managed& m = Runtime();
        // One pass, so an iteration covers the same 64 MB that is reported to Bytes and that zlib
        // reads.
        int passes = 1;
        void* args[] = { &passes };
        uint32_t crc = 0;
        for (auto _ : state)
            crc = *static_cast<uint32_t*>(mono_object_unbox(Invoke(m.checksum, args)));
        // zlib inverts the CRC register at the end, and the complement undoes that. For empty
        // input crc32 gives 0, whose complement 0xffffffff is the register's starting value.
        uint32_t reference =
            ~static_cast<uint32_t>(crc32(0L, m.checksumBytes.data(), static_cast<uInt>(m.checksumBytes.size())));
        if (crc != reference)
            state.SkipWithError("the kit's checksum is not zlib's");
        Bytes(state, kChecksumLength);
    }

    // Codes the input in a single call as a zlib stream. Z_HUFFMAN_ONLY turns off string matching,
    // so the gain comes from Huffman codes alone; 15 and 8 are zlib's default window and memory
    // settings. The size returned includes the zlib header and checksum.
    std::vector<uint8_t> ZlibHuffmanEncode(const std::vector<uint8_t>& input)
    {
        z_stream stream {};
        deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_HUFFMAN_ONLY);
        // deflateBound needs an initialised stream. Its upper limit guarantees that one deflate
        // call with Z_FINISH can complete, after which the buffer is cut to the bytes written.
        std::vector<uint8_t> output(deflateBound(&stream, static_cast<uLong>(input.size())));
        stream.next_in = const_cast<Bytef*>(input.data());
        stream.avail_in = static_cast<uInt>(input.size());
        stream.next_out = output.data();
        stream.avail_out = static_cast<uInt>(output.size());
        deflate(&stream, Z_FINISH);
        output.resize(stream.total_out);
        deflateEnd(&stream);
        return output;
    }

    void ZlibEncode(benchmark::State& state)
    {
        Managed& m = Runtime();
        size_t size = 0;
        // The timing includes setting up the stream and allocating the output, since both happen
        // inside the helper.
        for (auto _ : state)
            size = ZlibHuffmanEncode(m.codedInput).size();
        state.counters["bytes out"] = static_cast<double>(size);
        Bytes(state, kCodedLength);
    }

    void KitEncode(benchmark::State& state)
    {
        Managed& m = Runtime();
        int64_t size = 0;
        for (auto _ : state)
            size = bench::InvokeLong(m.encode, nullptr);
        state.counters["bytes out"] = static_cast<double>(size);
        Bytes(state, kCodedLength);
    }

    void ZlibDecode(benchmark::State& state)
    {
        Managed& m = Runtime();
        // Coded once before the loop, so only decoding is timed. The output is given the known
        // input length up front, which lets one inflate call with Z_FINISH deliver everything.
        std::vector<uint8_t> coded = ZlibHuffmanEncode(m.codedInput);
        std::vector<uint8_t> output(m.codedInput.size());
        for (auto _ : state)
        {
            // A finished stream cannot simply be run again, so each iteration starts a new one,
            // and its setup and release count towards the time.
            z_stream stream {};
            inflateInit(&stream);
            stream.next_in = coded.data();
            stream.avail_in = static_cast<uInt>(coded.size());
            stream.next_out = output.data();
            stream.avail_out = static_cast<uInt>(output.size());
            inflate(&stream, Z_FINISH);
            inflateEnd(&stream);
            benchmark::DoNotOptimize(output.data());
        }
        if (output != m.codedInput)
            state.SkipWithError("zlib did not give the input back");
        Bytes(state, kCodedLength);
    }

    void KitDecode(benchmark::State& state)
    {
        Managed& m = Runtime();
        int64_t decoded = 0;
        for (auto _ : state)
            decoded = bench::InvokeLong(m.decode, nullptr);
        // Decode must report 65,536, the coded length that Setup was given.
        if (decoded != kCodedLength)
            state.SkipWithError("the kit did not give the input back");
        Bytes(state, kCodedLength);
    }

    // Takes a pointer to member because main registers the variants before any Managed exists:
    // &Managed::plainLoop names the field, and the handle is read from the instance when the
    // benchmark runs.
    void Loop(benchmark::State& state, MonoMethod* Managed::*variant)
    {
        Managed& m = Runtime();
        for (auto _ : state)
            Invoke(m.*variant, nullptr);
        // A single check after the loop, outside the timing. The managed bool comes back boxed, so
        // it is unboxed before it is read.
        if (!*static_cast<bool*>(mono_object_unbox(Invoke(m.wroteEveryIndex, nullptr))))
            state.SkipWithError("an index was not run");
    }
}

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("Crc32/zlib/cpp", ZlibChecksum)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Crc32/kit/mono", KitChecksum)->Unit(benchmark::kMillisecond);
    // Wall time is used because work on other threads does not show in the main thread's CPU time,
    // which would flatter the parallel variants. The plain loop uses it too, so the three stay
    // comparable.
    benchmark::RegisterBenchmark("ParallelFor/plain/mono", Loop, &Managed::plainLoop)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("ParallelFor/Parallel.For/mono", Loop, &Managed::parallelMono)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("ParallelFor/kit/mono", Loop, &Managed::parallelKit)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("HuffmanEncode/zlib/cpp", ZlibEncode)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("HuffmanEncode/kit/mono", KitEncode)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("HuffmanDecode/zlib/cpp", ZlibDecode)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("HuffmanDecode/kit/mono", KitDecode)->Unit(benchmark::kMicrosecond);
    // UseRealTime makes the library append /real_time to a benchmark's name, so the loop pairs
    // must include that suffix, while the other pairs use the names as registered. The kit's loop
    // appears twice, against Parallel.For and against the plain loop.
    bench::RatioReporter reporter("the kit over its references, same work",
                                  { { "Crc32/kit/mono", "Crc32/zlib/cpp" },
                                    { "ParallelFor/kit/mono/real_time", "ParallelFor/Parallel.For/mono/real_time", 1.0,
                                      true },
                                    { "ParallelFor/kit/mono/real_time", "ParallelFor/plain/mono/real_time", 1.0, true },
                                    { "HuffmanEncode/kit/mono", "HuffmanEncode/zlib/cpp" },
                                    { "HuffmanDecode/kit/mono", "HuffmanDecode/zlib/cpp" } });
    return bench::Run(argc, argv, reporter);
}
