#include "Runtime/Network/NetworkViewID.h"
#include "NetworkWireOracle.h"
#include "Platform/NetKit/BitStream.h"
#include <gtest/gtest.h>

namespace
{
    struct WireCase
    {
        const char* oracle;
        NetworkViewID id;
    };

    NetworkViewID SceneWithPrefix(uint32_t number, uint32_t prefix)
    {
        NetworkViewID id = NetworkViewID::Scene(number);
        id.m_LevelPrefix = prefix;
        return id;
    }

    const WireCase kWireCases[] = {
        { "AllocatedID16383", NetworkViewID::Allocated(16383) },
        { "AllocatedID16384", NetworkViewID::Allocated(16384) },
        { "AllocatedIDMax", NetworkViewID::Allocated(NetworkViewID::kMaxAllocatedID) },
        { "SceneID1023Prefix15", SceneWithPrefix(1023, 15) },
        { "SceneID1023Prefix16", SceneWithPrefix(1023, 16) },
        { "SceneID1024Prefix0", SceneWithPrefix(1024, 0) },
        { "SceneID16383Prefix32767", SceneWithPrefix(16383, 32767) },
    };
}

TEST(NetworkViewIDTests, CompactFormMatchesTheLayoutAndReadsBack)
{
    for (const WireCase& c : kWireCases)
    {
        SCOPED_TRACE(c.oracle);
        OracleBits expected = Oracle(c.oracle);
        netkit::BitStream stream;
        ASSERT_TRUE(c.id.Write(stream));
        EXPECT_EQ(stream.GetNumberOfBitsUsed(), expected.bits);
        EXPECT_EQ(std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed()),
                  expected.bytes);

        netkit::BitStream incoming(expected.bytes.data(), expected.bytes.size());
        NetworkViewID read;
        ASSERT_TRUE(read.Read(incoming));
        EXPECT_EQ(read, c.id);
        EXPECT_EQ(incoming.GetReadOffset(), expected.bits);
    }
}

TEST(NetworkViewIDTests, IdentifiersWithoutAWireFormWriteNothing)
{
    const NetworkViewID outside[] = { NetworkViewID::Allocated(NetworkViewID::kMaxAllocatedID + 1),
                                      SceneWithPrefix(16384, 0), SceneWithPrefix(1, 32768) };
    for (const NetworkViewID& id : outside)
    {
        netkit::BitStream stream;
        EXPECT_FALSE(id.HasWireForm());
        EXPECT_FALSE(id.Write(stream));
        EXPECT_EQ(stream.GetNumberOfBitsUsed(), 0u);
    }
}

TEST(NetworkViewIDTests, ShortOrTruncatedFormsFailUnassigned)
{
    // 15 bits: too short for any form.
    netkit::BitStream shortStream;
    for (int i = 0; i < 15; ++i)
        shortStream.Write1();
    NetworkViewID id = NetworkViewID::Allocated(9);
    EXPECT_FALSE(id.Read(shortStream));
    EXPECT_TRUE(id.IsUnassigned());
    EXPECT_EQ(shortStream.GetReadOffset(), 0u);

    // A 32-bit form cut after 16 bits.
    OracleBits large = Oracle("AllocatedID16384");
    netkit::BitStream cut(large.bytes.data(), 2);
    EXPECT_FALSE(id.Read(cut));
    EXPECT_TRUE(id.IsUnassigned());
    EXPECT_EQ(cut.GetReadOffset(), 0u);

    // The 64-bit form needs 62 bits after its size bits; given them it reads with no fields.
    netkit::BitStream huge;
    huge.Write1();
    huge.Write1();
    huge.Write0(); // scene
    for (int i = 0; i < 13; ++i)
        huge.Write0();
    EXPECT_FALSE(id.Read(huge));
    for (int i = 0; i < 48; ++i)
        huge.Write0();
    huge.SetReadOffset(0);
    ASSERT_TRUE(id.Read(huge));
    EXPECT_EQ(id, NetworkViewID::Scene(0));
}

TEST(NetworkViewIDTests, TextNamesKindNumberAndPrefix)
{
    EXPECT_EQ(SceneWithPrefix(5, 2).ToString(), "SceneID: 5 Level Prefix: 2");
    EXPECT_EQ(NetworkViewID::Allocated(151).ToString(), "AllocatedID: 151");
    EXPECT_EQ(NetworkViewID::Allocated(0xFFFFFFFFu).ToString(), "AllocatedID: -1");
}
