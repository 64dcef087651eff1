/*
 * Exercises BitstreamPacker in its plain mode and in its delta mode, where numbers and text are
 * compared with a byte record of earlier values and an unchanged one costs a single flag bit.
 * DeltaLink keeps a record for the sending end and one for the receiving end and runs rounds
 * between them; other tests build packers by hand to reach cut streams, non-finite floats and
 * unaligned data. Both ends have to make the same Serialize calls in the same order, since values
 * are matched by their place in the stream and in the record.
 */
#include "Runtime/Network/BitstreamPacker.h"
#include "NetworkWireOracle.h"
#include "Platform/NetKit/BitStream.h"
#include "math/Quaternion.h"
#include "math/Vector3.h"
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using netkit::BitStream;

namespace
{
    // Copies whole bytes, so a test that cares about exact length has to compare the bit count as
    // well.
    std::vector<uint8_t> Bytes(const BitStream& stream)
    {
        return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
    }

    struct TransformState
    {
        Vector3f position;
        Quaternionf rotation;
        Vector3f scale { 1.0F, 1.0F, 1.0F };
    };

    // A transform's state as a view observing it sends it.
    void SerializeTransform(BitstreamPacker& packer, TransformState& state)
    {
        // The order fixes each value's place in the record: position takes bytes 0 to 11, rotation
        // 12 to 27 and scale 28 to 39. Reader and writer share this function so that the places
        // agree.
        packer.Serialize(state.position, 0.00001F);
        packer.Serialize(state.rotation, 0.0001F);
        packer.Serialize(state.scale, 0.00001F);
    }

    // One delta round: writes against the sender's record and reads against the receiver's, as the
    // two sides of a view do.
    struct DeltaLink
    {
        // Both records start empty, which makes the first round a comparison with zeros.
        std::vector<uint8_t> sent, received;

        template<class Fn>
        BitStream Send(Fn&& serialize, bool* changed = nullptr)
        {
            BitStream stream;
            // A separate vector is needed because the packer reads the old record through a raw
            // pointer while it fills this one. On the first round both are empty and the packer
            // grows this one.
            std::vector<uint8_t> next(sent.size(), 0);
            BitstreamPacker writer(stream, &next, sent.data(), int(sent.size()), false);
            serialize(writer);
            if (changed)
                *changed = writer.HasChanged();
            sent = next;
            return stream;
        }
        template<class Fn>
        bool Receive(BitStream& stream, Fn&& serialize)
        {
            std::vector<uint8_t> next(received.size(), 0);
            BitstreamPacker reader(stream, &next, received.data(), int(received.size()), true);
            serialize(reader);
            // The record is replaced even when the read failed, so a false result still moves this
            // end on.
            received = next;
            return reader.IsReadOk();
        }
    };
}

// Measured against zeros, an identity transform differs in rotation.w and in the three parts of
// scale, which are 1; position and the rest of the rotation match.
TEST(BitstreamPackerTests, FirstDeltaStateOfAnIdentityTransformComparesWithZeros)
{
    DeltaLink link;
    TransformState identity;
    bool changed = false;
    BitStream first = link.Send([&](BitstreamPacker& p) { SerializeTransform(p, identity); }, &changed);
    OracleBits expected = Oracle("DeltaTransformFirstState");
    EXPECT_TRUE(changed);
    EXPECT_EQ(first.GetNumberOfBitsUsed(), expected.bits);
    EXPECT_EQ(Bytes(first), expected.bytes);
    // The record holds all ten floats.
    EXPECT_EQ(link.sent.size(), 40u);

    TransformState arrived;
    // Scale and rotation start out wrong so that the reader has to overwrite them: rotation.x with
    // the 0 of the empty record, rotation.w with the 1 from the stream.
    arrived.scale = Vector3f(7.0F, 7.0F, 7.0F);
    arrived.rotation = Quaternionf(0.5F, 0.5F, 0.5F, 0.5F);
    EXPECT_TRUE(link.Receive(first, [&](BitstreamPacker& p) { SerializeTransform(p, arrived); }));
    EXPECT_EQ(arrived.position, Vector3f(0.0F, 0.0F, 0.0F));
    EXPECT_EQ(arrived.rotation.x, 0.0F);
    EXPECT_EQ(arrived.rotation.w, 1.0F);
    EXPECT_EQ(arrived.scale, Vector3f(1.0F, 1.0F, 1.0F));

    BitStream again = link.Send([&](BitstreamPacker& p) { SerializeTransform(p, identity); }, &changed);
    EXPECT_FALSE(changed);
    EXPECT_EQ(again.GetNumberOfBitsUsed(), Oracle("DeltaTransformUnchanged").bits);
    EXPECT_EQ(Bytes(again), Oracle("DeltaTransformUnchanged").bytes);
}

// This works because the record keeps the last sent value, not the last seen one. The values are
// 0, 0.000004, 0.000008 and 0.000012, and the fourth is the first to lie more than 0.00001 from
// the recorded 0.
TEST(BitstreamPackerTests, DriftBelowTheMaximumDeltaIsSentOnceItAddsUp)
{
    DeltaLink link;
    float value = 0.0F, received = -1.0F;
    // Against the empty record a 0 is unchanged; so is every step of 0.000004 until the sum passes 0.00001.
    std::vector<bool> sent;
    for (int update = 0; update < 4; ++update)
    {
        bool changed = false;
        BitStream stream = link.Send([&](BitstreamPacker& p) { p.Serialize(value, 0.00001F); }, &changed);
        sent.push_back(changed);
        ASSERT_TRUE(link.Receive(stream, [&](BitstreamPacker& p) { p.Serialize(received, 0.00001F); }));
        if (update == 1)
        {
            EXPECT_EQ(received, 0.0F); // the last received value stays
        }
        value += 0.000004F;
    }
    EXPECT_EQ(sent, (std::vector<bool> { false, false, false, true }));
    EXPECT_FLOAT_EQ(received, 0.000012F);
}

TEST(BitstreamPackerTests, CostsOfBoolsAndUnchangedNumbers)
{
    struct Case
    {
        const char* name;
        bool delta;
        size_t bits;
    };
    // A bool costs one bit in either mode, even when it changed, so delta mode adds no flag to it.
    // The three zeros cost a flag each, which gives 4 bits against 57.
    for (Case c : { Case { "plain", false, 1 + 32 + 16 + 8 }, Case { "delta", true, 1 + 1 + 1 + 1 } })
    {
        SCOPED_TRACE(c.name);
        BitStream stream;
        std::vector<uint8_t> next;
        BitstreamPacker packer =
            c.delta ? BitstreamPacker(stream, &next, nullptr, 0, false) : BitstreamPacker(stream, false);
        bool flag = true;
        int32_t number = 0;
        int16_t small = 0;
        char letter = 0;
        packer.Serialize(flag);
        packer.Serialize(number);
        packer.Serialize(small);
        packer.Serialize(letter);
        EXPECT_EQ(stream.GetNumberOfBitsUsed(), c.bits);
        // A plain write always counts as a change; in delta mode the bool that went from 0 to 1 does.
        EXPECT_TRUE(packer.HasChanged());
        if (c.delta)
        {
            // Values enter the record at full size whether they were sent or not: 8 bytes here for
            // 4 bits on the wire.
            EXPECT_EQ(next.size(), 1u + 4u + 2u + 1u);
        }
    }
}

TEST(BitstreamPackerTests, StringsTravelAlikeInBothModesAndSitOnceInTheRecord)
{
    std::string text = "harbour";
    BitStream plain;
    BitstreamPacker(plain, false).Serialize(text);

    BitStream delta;
    std::vector<uint8_t> record;
    BitstreamPacker(delta, &record, nullptr, 0, false).Serialize(text);
    // The delta form is the change flag and the same compressed text.
    ASSERT_EQ(delta.GetNumberOfBitsUsed(), plain.GetNumberOfBitsUsed() + 1);
    // With the flag in front, the text sits one bit off, so it is copied bit by bit into a fresh
    // stream before the bytes can be compared.
    delta.IgnoreBits(1);
    BitStream shifted;
    for (size_t i = 0; i < plain.GetNumberOfBitsUsed(); ++i)
    {
        bool bit = false;
        delta.ReadBit(bit);
        shifted.WriteBit(bit);
    }
    EXPECT_EQ(Bytes(shifted), Bytes(plain));
    // A length of 4 bytes and the 7 characters, 11 bytes in all, with no terminator.
    EXPECT_EQ(record.size(), 4u + text.size());

    // Unchanged, it costs its flag and the record keeps it.
    BitStream again;
    std::vector<uint8_t> next;
    BitstreamPacker repeat(again, &next, record.data(), int(record.size()), false);
    repeat.Serialize(text);
    EXPECT_FALSE(repeat.HasChanged());
    EXPECT_EQ(again.GetNumberOfBitsUsed(), 1u);
    EXPECT_EQ(next, record);
}

TEST(BitstreamPackerTests, FailedReadsClearReadOkAndKeepThePreviousValue)
{
    // A previous record with an int 42, a stream whose flag says changed but holds no value.
    std::vector<uint8_t> previous(4, 0);
    // Byte 0 is the low byte, so the four bytes read as the int32 42.
    previous[0] = 42;
    BitStream cut;
    cut.Write1();
    std::vector<uint8_t> next;
    BitstreamPacker reader(cut, &next, previous.data(), int(previous.size()), true);
    int32_t value = 7;
    reader.Serialize(value);
    EXPECT_FALSE(reader.IsReadOk());
    EXPECT_EQ(value, 42);

    // Past the previous record's end the previous values are zeros.
    BitStream unchanged;
    unchanged.Write0();
    unchanged.Write0();
    BitstreamPacker past(unchanged, &next, previous.data(), int(previous.size()), true);
    // The first int uses up the record's four bytes; the second would need bytes 4 to 7, so its 5
    // is replaced by 0.
    int32_t first = 0, second = 5;
    past.Serialize(first);
    past.Serialize(second);
    EXPECT_TRUE(past.IsReadOk());
    EXPECT_EQ(first, 42);
    EXPECT_EQ(second, 0);
}

TEST(BitstreamPackerTests, NonFiniteFloatsAreRefused)
{
    for (float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity() })
    {
        BitStream stream;
        BitstreamPacker(stream, false).Serialize(bad);
        float value = 3.0F;
        BitstreamPacker plain(stream, true);
        plain.Serialize(value);
        EXPECT_FALSE(plain.IsReadOk());
        // A plain reader has no record to fall back on and leaves the caller's value alone.
        EXPECT_EQ(value, 3.0F);

        // The flag and the raw float are written by hand, so this half does not depend on what a
        // packer does when it writes such a value. The delta reader then falls back on the empty
        // record, which gives 0.
        BitStream flagged;
        flagged.Write1();
        flagged.Write(bad);
        std::vector<uint8_t> next;
        BitstreamPacker delta(flagged, &next, nullptr, 0, true);
        delta.Serialize(value);
        EXPECT_FALSE(delta.IsReadOk());
        EXPECT_EQ(value, 0.0F);
    }
}

TEST(BitstreamPackerTests, ViewIdentifiersAndBytesRoundTrip)
{
    BitStream stream;
    NetworkViewID id = NetworkViewID::Allocated(20000);
    uint8_t bytes[3] = { 1, 2, 3 };
    BitstreamPacker writer(stream, false);
    bool odd = true;
    writer.Serialize(odd); // puts the rest off the byte boundary
    writer.Serialize(id);
    writer.Serialize(bytes, 3);
    // The bytes follow the identifier directly, with no padding to a byte boundary.
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 1u + 32u + 24u);

    BitstreamPacker reader(stream, true);
    NetworkViewID readID;
    uint8_t readBytes[3] = {};
    reader.Serialize(odd);
    reader.Serialize(readID);
    reader.Serialize(readBytes, 3);
    EXPECT_TRUE(reader.IsReadOk());
    EXPECT_EQ(readID, id);
    EXPECT_EQ(std::vector<uint8_t>(readBytes, readBytes + 3), (std::vector<uint8_t> { 1, 2, 3 }));
    // The 57 written bits are used up, and the 7 left over in the last byte are too few for
    // another value.
    reader.Serialize(readBytes, 1);
    EXPECT_FALSE(reader.IsReadOk());
}
