/*
 * Checks the network message writers and readers against reference byte layouts fetched by name
 * from the oracle. For each valid message the bytes written must equal the reference, and the
 * reader is then fed the reference rather than the writer's output, so a matching mistake in both
 * cannot cancel out. Malformed setup messages are built by hand, field by field, because the
 * writer is not used to produce them.
 */
#include "Runtime/Network/NetworkMessages.h"
#include "NetworkWireOracle.h"
#include "Platform/NetKit/BitStream.h"
#include <gtest/gtest.h>

using netkit::BitStream;

namespace
{
    std::vector<uint8_t> Bytes(const BitStream& stream)
    {
        return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
    }

    BitStream FromOracle(const char* name)
    {
        OracleBits bits = Oracle(name);
        return BitStream(bits.bytes.data(), bits.bytes.size());
    }
}

TEST(NetworkMessagesTests, ClientSetupMatchesItsLayout)
{
    ClientSetup setup { 0, 3, 50, { 2, 7 } };
    BitStream stream;
    WriteClientSetup(stream, setup);
    EXPECT_EQ(Bytes(stream), Oracle("ClientSetup").bytes);

    BitStream incoming = FromOracle("ClientSetup");
    ClientSetup read;
    ASSERT_TRUE(ReadClientSetup(incoming, read));
    EXPECT_EQ(read.serverPlayer, 0);
    EXPECT_EQ(read.clientPlayer, 3);
    EXPECT_EQ(read.batchSize, 50u);
    EXPECT_EQ(read.batches, (std::vector<uint32_t> { 2, 7 }));
}

TEST(NetworkMessagesTests, ClientSetupRefusesCountsItCannotHold)
{
    struct Case
    {
        const char* name;
        uint32_t batchSize;
        uint32_t announced;
        std::vector<uint32_t> batches;
    };
    // Each row breaks one rule. 0x80000000 is one more than the largest int32_t, and
    // kMaxAllocatedID / 50 + 1 is the first batch whose starting number, batch * 50, already lies
    // beyond kMaxAllocatedID.
    const Case cases[] = {
        { "batch size 0", 0, 1, { 1 } },
        { "batch size past the int range", 0x80000000u, 1, { 0 } },
        { "more batches announced than sent", 50, 1000000, { 1 } },
        { "a batch past the wire form", 50, 1, { NetworkViewID::kMaxAllocatedID / 50 + 1 } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BitStream stream;
        stream.Write(uint8_t { ID_CLIENT_SETUP });
        // These three int32_t values stand before the batch size and are the same for every row,
        // so only the batch fields differ between cases.
        for (int32_t v : { 1, 0, 1 })
            stream.Write(v);
        stream.Write(c.batchSize);
        stream.Write(c.announced);
        for (uint32_t b : c.batches)
            stream.Write(b);
        ClientSetup read;
        EXPECT_FALSE(ReadClientSetup(stream, read));
        // Even on refusal the output may hold no more batches than were sent: with 1000000
        // announced and one present, at most one entry is allowed.
        EXPECT_LE(read.batches.size(), c.batches.size());
    }
}

TEST(NetworkMessagesTests, RPCRemovalAndSetupRequestMatchTheirLayouts)
{
    struct Case
    {
        const char* oracle;
        RPCRemoval removal;
    };
    NetworkViewID scene = NetworkViewID::Scene(5);
    scene.m_LevelPrefix = 2;
    for (const Case& c : { Case { "RPCRemovalPlayer2", { 2, NetworkViewID::Allocated(151), 0xFFFFFFFFu } },
                           Case { "RPCRemovalScene", { -1, scene, 1 } } })
    {
        SCOPED_TRACE(c.oracle);
        BitStream stream;
        WriteRPCRemoval(stream, c.removal);
        EXPECT_EQ(Bytes(stream), Oracle(c.oracle).bytes);
        BitStream incoming = FromOracle(c.oracle);
        RPCRemoval read;
        ASSERT_TRUE(ReadRPCRemoval(incoming, read));
        EXPECT_EQ(read.player, c.removal.player);
        EXPECT_EQ(read.viewID, c.removal.viewID);
        EXPECT_EQ(read.groupMask, c.removal.groupMask);
    }

    BitStream request;
    WriteSetupRequest(request);
    EXPECT_EQ(Bytes(request), Oracle("SetupRequest").bytes);
    int32_t version = 0;
    BitStream incoming = FromOracle("SetupRequest");
    ASSERT_TRUE(ReadSetupRequest(incoming, version));
    EXPECT_EQ(version, 1);
    // Bytes of another message type must be refused, even though they form a valid message of
    // their own.
    BitStream wrong = FromOracle("ClientSetup");
    EXPECT_FALSE(ReadSetupRequest(wrong, version));
}
