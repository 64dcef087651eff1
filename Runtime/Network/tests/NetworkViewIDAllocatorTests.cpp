/*
 * Exercises the allocator that hands out view identifiers from numbered batches, in its server and
 * client roles. A batch b of size s covers the numbers from b * s to b * s + s - 1, and most
 * expectations follow from that arithmetic. An allocator gives out identifiers only after a batch
 * has been fed to it, so each test that allocates view identifiers feeds one first.
 */
#include "Runtime/Network/NetworkViewIDAllocator.h"
#include <gtest/gtest.h>

namespace
{
    // Player 0 is given batch 0, and the batch is then fed back so the server can allocate from
    // it. Later AllocateBatch calls therefore start at 1.
    NetworkViewIDAllocator Server()
    {
        NetworkViewIDAllocator server;
        server.Initialize(50, 100, 0, -1);
        server.FeedAvailableBatchOnServer(server.AllocateBatch(0));
        return server;
    }
}

TEST(NetworkViewIDAllocatorTests, ServerStartsAtOneAndOwnsBatchesByNumber)
{
    NetworkViewIDAllocator server = Server();
    EXPECT_EQ(server.AllocateViewID(), NetworkViewID::Allocated(1));
    EXPECT_EQ(server.AllocateBatch(1), 1);
    EXPECT_EQ(server.AllocateBatch(1), 2);
    EXPECT_EQ(server.AllocateBatch(2), 3);
    EXPECT_EQ(server.AllocateBatch(5), 4);
    // The owner comes from the batch number: 150 / 50 and 199 / 50 are both 3, given to player 2,
    // and 200 / 50 is 4, given to player 5. Number 250 falls in batch 5, which nobody holds, hence
    // -1.
    EXPECT_EQ(server.FindOwner(NetworkViewID::Allocated(150)), 2);
    EXPECT_EQ(server.FindOwner(NetworkViewID::Allocated(199)), 2);
    EXPECT_EQ(server.FindOwner(NetworkViewID::Allocated(200)), 5);
    EXPECT_EQ(server.FindOwner(NetworkViewID::Allocated(49)), 0);
    EXPECT_EQ(server.FindOwner(NetworkViewID::Allocated(250)), -1);
    EXPECT_EQ(server.FindOwner(NetworkViewID::Scene(7)), 0);
}

TEST(NetworkViewIDAllocatorTests, ClientHandsOutItsBatchesInOrderAndKnowsOnlyThose)
{
    NetworkViewIDAllocator client;
    client.Initialize(50, 100, 0, 2);
    client.FeedAvailableBatchOnClient(3);
    // Batch 3 spans 3 * 50 = 150 to 199. Once those fifty are used, allocation yields an
    // unassigned identifier instead of failing hard.
    for (uint32_t number = 150; number <= 199; ++number)
        ASSERT_EQ(client.AllocateViewID(), NetworkViewID::Allocated(number));
    EXPECT_TRUE(client.AllocateViewID().IsUnassigned());
    EXPECT_EQ(client.FindOwner(NetworkViewID::Allocated(150)), 2);
    // Batch 4 belongs to some other client; to this one every identifier it was not given is the server's.
    EXPECT_EQ(client.FindOwner(NetworkViewID::Allocated(200)), 0);
    EXPECT_EQ(client.FindOwner(NetworkViewID::Allocated(1)), 0);
}

TEST(NetworkViewIDAllocatorTests, BatchesToRequestCoverTheShortfall)
{
    struct Case
    {
        int free;
        int requested;
        int expected;
    };
    // The target is 100 free numbers, and batches already requested count as 50 each. With 30 free
    // and 1 requested, 20 are lacking, which rounds up to 1 batch; with 49 free, 51 are lacking,
    // which takes 2.
    for (Case c : { Case { 30, 1, 1 }, Case { 80, 0, 1 }, Case { 100, 0, 0 }, Case { 0, 0, 2 }, Case { 49, 0, 2 } })
    {
        SCOPED_TRACE(testing::Message() << c.free << " free, " << c.requested << " requested");
        NetworkViewIDAllocator client;
        client.Initialize(50, 100, 0, 1);
        client.FeedAvailableBatchOnClient(1);
        client.FeedAvailableBatchOnClient(2);
        // The two batches supply 100 numbers, so using up 100 - free of them leaves exactly the
        // wanted count.
        for (int i = 0; i < 100 - c.free; ++i)
            client.AllocateViewID();
        client.AddRequestedBatches(c.requested);
        EXPECT_EQ(client.NumberOfBatchesToRequest(), c.expected);
    }
}

TEST(NetworkViewIDAllocatorTests, NumbersPastTheWireFormAreNeverHandedOut)
{
    NetworkViewIDAllocator server;
    const int size = 1 << 20;
    server.Initialize(size, 1, 0, -1);
    int last = -1;
    for (int batch; (batch = server.AllocateBatch(0)) >= 0;)
        last = batch;
    // 2^29 numbers in batches of 2^20: batches 0 to 511, then no more.
    EXPECT_EQ(last, 511);
    EXPECT_FALSE(server.IsBatchInWireRange(512));
    EXPECT_TRUE(server.IsBatchInWireRange(511));

    // A batch that reaches past the last number is cut at it.
    NetworkViewIDAllocator client;
    client.Initialize(100, 1, 0, 1);
    // The division rounds down, so this batch starts at or below the last number and the loop
    // below gets at least one identifier before the cut.
    uint32_t batch = NetworkViewID::kMaxAllocatedID / 100;
    client.FeedAvailableBatchOnClient(int(batch));
    NetworkViewID id;
    for (NetworkViewID next; !(next = client.AllocateViewID()).IsUnassigned();)
    {
        ASSERT_TRUE(next.HasWireForm());
        id = next;
    }
    EXPECT_EQ(id, NetworkViewID::Allocated(NetworkViewID::kMaxAllocatedID));
}
