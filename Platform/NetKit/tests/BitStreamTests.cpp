/*
 * Pins down the bit stream's layout with exact expected bytes, then checks that values written at
 * uneven offsets read back and that failed reads change nothing. The layout tests compare whole
 * buffers, so a change of byte order, bit order or padding shows there even if reading and writing
 * still agree with each other.
 */
#include "Platform/NetKit/BitStream.h"
#include <gtest/gtest.h>
#include <arpa/inet.h>

using namespace netkit;

namespace
{
    // A last byte in partial use counts whole: 33 bits give 5 bytes, the unused bits being 0.
    std::vector<uint8_t> Bytes(const BitStream& stream)
    {
        return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
    }
}

TEST(BitStreamTests, NumbersGoBigEndianFromTheCurrentBit)
{
    BitStream stream;
    // A bool takes one bit, which makes every byte of the number after it straddle two.
    stream.Write(true);
    stream.Write(uint32_t { 0x01020304 });
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 33u);
    // 1 | 0000000 1 | 0000001 0 | 0000001 1 | 0000010 0 | 0 and padding
    EXPECT_EQ(Bytes(stream), (std::vector<uint8_t> { 0x80, 0x81, 0x01, 0x82, 0x00 }));

    BitStream aligned;
    // -2 is 0xFFFE in 16 bits and 1.0f is 0x3F800000.
    aligned.Write(int16_t { -2 });
    aligned.Write(1.0f);
    aligned.Write(uint64_t { 0x0102030405060708 });
    EXPECT_EQ(Bytes(aligned), (std::vector<uint8_t> { 0xFF, 0xFE, 0x3F, 0x80, 0x00, 0x00, 1, 2, 3, 4, 5, 6, 7, 8 }));
}

TEST(BitStreamTests, ClientSetupMessageHasItsByteLayout)
{
    // The byte 129, int32 1, server 0, player 3, batch size 50, one batch numbered 2.
    BitStream stream;
    stream.Write(uint8_t { 129 });
    // The argument's type sets the width, so the u matters: six 32-bit values after one byte make
    // 25 bytes.
    for (uint32_t value : { 1u, 0u, 3u, 50u, 1u, 2u })
        stream.Write(value);
    EXPECT_EQ(Bytes(stream),
              (std::vector<uint8_t> { 129, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 50, 0, 0, 0, 1, 0, 0, 0, 2 }));
}

TEST(BitStreamTests, AddressesAreComplementedBytesThenThePort)
{
    SystemAddress address { htonl(0x7F000001), 25000 };
    BitStream stream;
    stream.Write0();
    stream.WriteAddress(address);
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 49u);
    BitStream aligned;
    aligned.WriteAddress(address);
    EXPECT_EQ(Bytes(aligned), (std::vector<uint8_t> { 0x80, 0xFF, 0xFF, 0xFE, 0x61, 0xA8 }));

    bool bit = true;
    SystemAddress read;
    ASSERT_TRUE(stream.ReadBit(bit));
    EXPECT_FALSE(bit);
    ASSERT_TRUE(stream.ReadAddress(read));
    EXPECT_EQ(read, address);
}

TEST(BitStreamTests, PartialBytesAlignAsAsked)
{
    BitStream stream;
    const uint8_t low = 0b101, high = 0b00011000;
    // With true the bits come from the low end of the byte (101), with false from the high end
    // (00011); together they fill 10100011.
    stream.WriteBits(&low, 3, true);
    stream.WriteBits(&high, 5, false);
    EXPECT_EQ(Bytes(stream), std::vector<uint8_t> { 0b10100011 });
    // By default a partial last byte gives its low bits: AB goes whole, then C from 0x0C, landing
    // in the upper half of the next byte.
    const uint8_t twelve[] = { 0xAB, 0x0C };
    stream.WriteBits(twelve, 12);
    EXPECT_EQ(Bytes(stream), (std::vector<uint8_t> { 0b10100011, 0xAB, 0xC0 }));

    uint8_t out[2] = {};
    ASSERT_TRUE(stream.ReadBits(out, 3, true));
    EXPECT_EQ(out[0], 0b101);
    ASSERT_TRUE(stream.ReadBits(out, 5, false));
    EXPECT_EQ(out[0], 0b00011000);
    ASSERT_TRUE(stream.ReadBits(out, 12));
    EXPECT_EQ(out[0], 0xAB);
    EXPECT_EQ(out[1], 0x0C);
}

TEST(BitStreamTests, MixedValuesRoundTripAtOddOffsets)
{
    BitStream stream;
    stream.Write1();
    stream.Write(int32_t { -123456 });
    stream.Write(-0.5f);
    stream.Write(true);
    stream.Write(int8_t { -7 });
    stream.Write(uint16_t { 0xBEEF });
    stream.WriteBytes("xyz", 3);
    stream.Write(uint64_t { 0xFEDCBA9876543210 });
    stream.Write(2.25);

    // The reader also sees the padding: 242 bits were written but 31 bytes hold 248. The last
    // check therefore compares its offset with the bits written.
    BitStream reader(stream.GetData(), stream.GetNumberOfBytesUsed());
    bool first = false, flag = false;
    int32_t number = 0;
    float half = 0;
    int8_t small = 0;
    uint16_t word = 0;
    char text[3] = {};
    uint64_t wide = 0;
    double real = 0;
    // The chain reads in writing order and stops at the first failure.
    ASSERT_TRUE(reader.ReadBit(first) && reader.Read(number) && reader.Read(half) && reader.Read(flag) &&
                reader.Read(small) && reader.Read(word) && reader.ReadBytes(text, 3) && reader.Read(wide) &&
                reader.Read(real));
    EXPECT_TRUE(first);
    EXPECT_EQ(number, -123456);
    EXPECT_EQ(half, -0.5f);
    EXPECT_TRUE(flag);
    EXPECT_EQ(small, -7);
    EXPECT_EQ(word, 0xBEEF);
    EXPECT_EQ(std::string(text, 3), "xyz");
    EXPECT_EQ(wide, 0xFEDCBA9876543210u);
    EXPECT_EQ(real, 2.25);
    EXPECT_EQ(reader.GetReadOffset(), stream.GetNumberOfBitsUsed());
}

TEST(BitStreamTests, ReadsPastTheEndFailAndLeaveThePosition)
{
    const uint8_t data[] = { 0xFF, 0x00, 0x12 };
    BitStream stream(data, sizeof data);
    // Leaves 21 of 24 bits, too few for each of the failing calls below, the closest asking for
    // 22.
    ASSERT_TRUE(stream.IgnoreBits(3));
    // The 7 here and the address 1, 2 are markers that show a failed read leaves its output alone.
    uint32_t word = 7;
    uint8_t bytes[3] = {};
    SystemAddress address { 1, 2 };
    EXPECT_FALSE(stream.Read(word));
    EXPECT_EQ(word, 7u);
    EXPECT_FALSE(stream.ReadBits(bytes, 22));
    EXPECT_FALSE(stream.ReadAddress(address));
    EXPECT_EQ(address, (SystemAddress { 1, 2 }));
    EXPECT_FALSE(stream.IgnoreBits(22));
    EXPECT_EQ(stream.GetReadOffset(), 3u);
    uint16_t half = 0;
    ASSERT_TRUE(stream.Read(half));
    EXPECT_EQ(half, 0b1111100000000000); // bits 3 to 18
    EXPECT_EQ(stream.GetNumberOfUnreadBits(), 5u);
    uint8_t tail = 0;
    ASSERT_TRUE(stream.ReadBits(&tail, 5));
    // The last 5 bits of 0x12, which is 00010010.
    EXPECT_EQ(tail, 0b10010);
    bool bit = false;
    EXPECT_FALSE(stream.ReadBit(bit));

    stream.Reset();
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 0u);
    EXPECT_FALSE(stream.ReadBit(bit));
    // An offset past the end is not taken as given: an emptied stream stays at 0.
    stream.SetReadOffset(10);
    EXPECT_EQ(stream.GetReadOffset(), 0u);
}
