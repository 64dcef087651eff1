/*
 * Pins the bit layout of encoded strings, a 16-bit count followed by the characters, and how the
 * length limit acts on writing and reading.
 */
#include "Platform/NetKit/StringCompressor.h"
#include "Platform/NetKit/BitStream.h"
#include <gtest/gtest.h>

using namespace netkit;

TEST(StringCompressorTests, CountThenBytesFromTheCurrentBit)
{
    BitStream stream;
    stream.Write1();
    EncodeString("ab", 16, stream);
    // 1 | 00000000 | 0000001 0 | 1100001 0 | 1100010 and padding
    EXPECT_EQ(std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed()),
              (std::vector<uint8_t> { 0x80, 0x01, 0x30, 0xB1, 0x00 }));
    // Skips the lone leading bit, so decoding starts off a byte boundary, just where encoding did.
    stream.IgnoreBits(1);
    std::string out;
    ASSERT_TRUE(DecodeString(out, 16, stream));
    EXPECT_EQ(out, "ab");
}

TEST(StringCompressorTests, LimitCutsWritesAndRefusesReads)
{
    BitStream stream;
    EncodeString("abcdef", 4, stream);
    std::string out;
    // A limit of 4 lets three characters through.
    ASSERT_TRUE(DecodeString(out, 4, stream));
    EXPECT_EQ(out, "abc");

    // A count at the reader's limit, and one past the bytes there, fail and leave the stream.
    BitStream atLimit;
    // Here all four bytes are present, so the limit alone causes the refusal.
    atLimit.Write(uint16_t { 4 });
    atLimit.WriteBytes("abcd", 4);
    BitStream missing;
    missing.Write(uint16_t { 3 });
    missing.WriteBytes("ab", 2);
    for (BitStream* bad : { &atLimit, &missing })
    {
        // The old content shows that a failed read clears the output.
        out = "x";
        EXPECT_FALSE(DecodeString(out, 4, *bad));
        EXPECT_TRUE(out.empty());
        EXPECT_EQ(bad->GetReadOffset(), 0u);
    }
}
