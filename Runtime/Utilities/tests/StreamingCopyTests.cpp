#include "Runtime/Utilities/StreamingCopy.h"
#include <gtest/gtest.h>
#include <cstdint>
#include <vector>

// Every length and alignment a copy can meet: below the streaming minimum, at it, and past it with
// partial lines at either end. The bytes around the destination must stay as they were.
TEST(StreamingCopy, CopiesExactlyTheBytesAtAnyLengthAndAlignment)
{
    const size_t lengths[] = { 0,
                               1,
                               63,
                               64,
                               200,
                               kStreamingCopyMinimum - 1,
                               kStreamingCopyMinimum,
                               kStreamingCopyMinimum + 1,
                               kStreamingCopyMinimum + 63,
                               3 * kStreamingCopyMinimum + 17 };
    const size_t guard = 128;
    for (size_t length : lengths)
        for (size_t destinationOffset : { 0, 1, 15, 48, 63 })
            for (size_t sourceOffset : { 0, 5 })
            {
                std::vector<uint8_t> source(length + sourceOffset);
                for (size_t i = 0; i < source.size(); ++i)
                    source[i] = uint8_t(i * 131 + 7);
                // 64-byte aligned storage, so the offset decides where the destination's lines start.
                std::vector<uint8_t> storage(length + 2 * guard + 64, 0xAB);
                uint8_t* base = storage.data() + (64 - reinterpret_cast<uintptr_t>(storage.data()) % 64) % 64;
                uint8_t* destination = base + guard + destinationOffset;
                StreamingCopy(destination, source.data() + sourceOffset, length);
                const std::vector<uint8_t> copied(destination, destination + length);
                ASSERT_EQ(std::vector<uint8_t>(source.begin() + sourceOffset, source.end()), copied)
                    << length << " bytes at offset " << destinationOffset << " from offset " << sourceOffset;
                for (uint8_t* p = storage.data(); p < storage.data() + storage.size(); ++p)
                    if (p < destination || p >= destination + length)
                    {
                        ASSERT_EQ(0xAB, *p) << "byte " << (p - destination) << " around a copy of " << length;
                    }
            }
}
