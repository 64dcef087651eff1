/*
 * Tests the open-addressing hash table from instance IDs to objects: its hash, its sizes and
 * thresholds, growing and shrinking, reuse of deleted buckets, and iteration. Most tests build a
 * small table whose layout can be worked out by hand and read its bucket and deleted counts after
 * each step. The last one runs long random work against std::map, which catches wrong results that
 * the hand-made cases don't reach.
 */
#include "Runtime/BaseClasses/InstanceIDMap.h"
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <vector>

namespace
{
    // Makes distinct, aligned pointer values that stand for no real object. They may be stored and
    // compared but never dereferenced.
    Object* Fake(uintptr_t n) { return reinterpret_cast<Object*>(n * 16); }

    // Even IDs, as the engine hands them out, that fall into the given bucket of a table.
    std::vector<int32_t> KeysInBucket(size_t bucket, size_t bucketCount, size_t count)
    {
        // The mask below works only for a bucketCount that is a power of two. Keys come out
        // distinct and ascending.
        std::vector<int32_t> keys;
        for (int32_t k = 2; keys.size() < count; k += 2)
            if ((InstanceIDHash(k) & (bucketCount - 1)) == bucket)
                keys.push_back(k);
        return keys;
    }
}

TEST(InstanceIDMap, HashIsJenkinsMix)
{
    // Reference values computed apart from the engine, with arbitrary-precision integers masked to 32 bits.
    struct Case
    {
        int32_t key;
        uint32_t hash;
    };
    const Case cases[] = { { 0, 0x6b4ed927u }, { 2, 0xe267b84cu }, { -12, 0x8a5e3b9bu }, { 10002, 0x3ebe7d8bu } };
    for (const Case& c : cases)
        EXPECT_EQ(c.hash, InstanceIDHash(c.key)) << c.key;
}

TEST(InstanceIDMap, SizesFromExpectedCount)
{
    struct Case
    {
        size_t expected;
        size_t buckets;
        size_t enlarge;
        size_t shrink;
    };
    // Bucket counts are powers of two, at least 32. The table may fill to a half and shrinks below
    // a fifth, rounded down: 33 expected gives 64 buckets, 32 to enlarge and 12 (from 12.8) to
    // shrink.
    const Case cases[] = {
        { 0, 32, 16, 6 },
        { 32, 32, 16, 6 },
        { 33, 64, 32, 12 },
        { 131072, 131072, 65536, 26214 },
    };
    for (const Case& c : cases)
    {
        InstanceIDMap map(c.expected);
        EXPECT_EQ(c.buckets, map.bucket_count()) << c.expected;
        EXPECT_EQ(c.enlarge, map.enlarge_threshold()) << c.expected;
        EXPECT_EQ(c.shrink, map.shrink_threshold()) << c.expected;
    }
}

TEST(InstanceIDMap, SixteenFitThirtyTwoBucketsTheSeventeenthGrows)
{
    InstanceIDMap map(0);
    for (int i = 1; i <= 16; ++i)
        ASSERT_TRUE(map.Insert(i * 2, Fake(i)));
    EXPECT_EQ(32u, map.bucket_count());
    // The 17th entry would pass the threshold of 16, so the table doubles and every earlier key
    // has to be found again in its new place.
    ASSERT_TRUE(map.Insert(34, Fake(17)));
    EXPECT_EQ(64u, map.bucket_count());
    for (int i = 1; i <= 17; ++i)
        EXPECT_EQ(Fake(i), map.Find(i * 2));
}

TEST(InstanceIDMap, EmptiedTableShrinksOnTheNextInsertion)
{
    InstanceIDMap map(128);
    ASSERT_EQ(128u, map.bucket_count());
    // 40 entries stay below the 64 that 128 buckets allow, so nothing grows here.
    for (int i = 1; i <= 40; ++i)
        map.Insert(i * 2, Fake(i));
    for (int i = 1; i <= 40; ++i)
        ASSERT_TRUE(map.Erase(i * 2));
    EXPECT_EQ(128u, map.bucket_count()) << "erasing alone never shrinks";
    EXPECT_EQ(40u, map.deleted_count());
    // Resizing is decided on insertion. With no live entry the table falls to the minimum, and the
    // rebuild drops all 40 deleted buckets.
    map.Insert(1000, Fake(1));
    EXPECT_EQ(32u, map.bucket_count());
    EXPECT_EQ(0u, map.deleted_count());
    EXPECT_EQ(Fake(1), map.Find(1000));
}

TEST(InstanceIDMap, ShrinkHalvesUntilAFifthIsLive)
{
    InstanceIDMap map(1024);
    for (int i = 1; i <= 60; ++i)
        map.Insert(i * 2, Fake(i));
    for (int i = 11; i <= 60; ++i)
        map.Erase(i * 2);
    // The fifths on the way down are 204.8, 102.4, 51.2, 25.6 and 12.8, all above 10; at 32
    // buckets it is 6.4 and the halving stops.
    map.Insert(5000, Fake(99)); // live 10 < 204: halve while 10 < s * 0.2, stopping at 32
    EXPECT_EQ(32u, map.bucket_count());
    EXPECT_EQ(11u, map.size());
}

TEST(InstanceIDMap, ReservedRoomTakesItsInsertionsWithoutRebuilding)
{
    // Live keys before the reservation, keys erased before it (still in their buckets), the
    // reservation, and the bucket count it should leave.
    struct Case
    {
        int live;
        int erased;
        size_t reserved;
        size_t buckets;
    };
    // Deleted buckets take up room like live ones. With 128 buckets the limit is 64: 30 erased and
    // 30 reserved make 60 and fit, while 40 and 40 make 80 and force a rebuild.
    const Case cases[] = {
        { 0, 0, 17, 64 }, // 17 would pass the threshold of 32 buckets
        { 0, 0, 16, 32 }, // fits as it is
        { 10, 0, 100, 256 }, // 110 live need more than 220 buckets
        { 0, 40, 40, 128 }, // an emptied table keeps its size rather than shrinking first
        { 0, 30, 30, 128 }, // room enough beside the deleted buckets: no rebuild, no shrink
        { 10, 40, 40, 128 }, // rebuilt at its size, the live keys placed again
        { 5, 0, 0, 32 }, // nothing asked, nothing changed
    };
    for (const Case& c : cases)
    {
        InstanceIDMap map(c.live + c.erased <= 16 ? 0 : 128);
        for (int i = 1; i <= c.live + c.erased; ++i)
            map.Insert(i * 2, Fake(i));
        for (int i = c.live + 1; i <= c.live + c.erased; ++i)
            map.Erase(i * 2);
        map.Reserve(c.reserved);
        EXPECT_EQ(c.buckets, map.bucket_count()) << c.live << " " << c.erased << " " << c.reserved;
        for (size_t i = 0; i < c.reserved; ++i)
        {
            // Keys from 10000 up can't meet the earlier ones, which end at 100, so each insertion
            // is a new entry.
            ASSERT_TRUE(map.Insert(int32_t(10000 + 2 * i), Fake(i + 1)));
            ASSERT_EQ(c.buckets, map.bucket_count()) << "insertion " << i << " of " << c.reserved;
        }
        EXPECT_EQ(size_t(c.live) + c.reserved, map.size());
        for (int i = 1; i <= c.live + c.erased; ++i)
            EXPECT_EQ(i <= c.live ? Fake(i) : nullptr, map.Find(i * 2)) << i;
    }
}

TEST(InstanceIDMap, DeletedBucketIsReusedByACollidingKey)
{
    InstanceIDMap map(0);
    // All three keys have bucket 5 as their home, so the second one was pushed further along the
    // probe sequence.
    std::vector<int32_t> keys = KeysInBucket(5, 32, 3);
    map.Insert(keys[0], Fake(1));
    map.Insert(keys[1], Fake(2));
    ASSERT_TRUE(map.Erase(keys[0]));
    EXPECT_EQ(1u, map.deleted_count());
    EXPECT_EQ(Fake(2), map.Find(keys[1])) << "a deleted bucket does not end the probe";
    // The probe passes the deleted bucket, finds no equal key, and then places the new key in that
    // bucket, which brings the deleted count back to 0.
    map.Insert(keys[2], Fake(3));
    EXPECT_EQ(0u, map.deleted_count());
    EXPECT_EQ(2u, map.size());
    // The new key sits in the home bucket the erased one left: it is met first.
    EXPECT_EQ(keys[2], map.begin()->first);
}

TEST(InstanceIDMap, InsertKeepsThePresentEntry)
{
    InstanceIDMap map(0);
    EXPECT_TRUE(map.Insert(-12, Fake(1)));
    // A refused insertion returns false and leaves the old value in place.
    EXPECT_FALSE(map.Insert(-12, Fake(2)));
    EXPECT_EQ(Fake(1), map.Find(-12));
    EXPECT_EQ(1u, map.size());
}

// These two keys mark the state of a bucket, so an entry stored under one of them would be read as
// an empty or deleted bucket.
TEST(InstanceIDMap, ReservedKeysAreRefused)
{
    InstanceIDMap map(0);
    EXPECT_FALSE(map.Insert(InstanceIDMap::kEmptyKey, Fake(1)));
    EXPECT_FALSE(map.Insert(InstanceIDMap::kDeletedKey, Fake(1)));
    EXPECT_FALSE(map.Erase(InstanceIDMap::kDeletedKey));
    EXPECT_EQ(0u, map.size());
    EXPECT_EQ(nullptr, map.Find(InstanceIDMap::kEmptyKey));
}

TEST(InstanceIDMap, IteratesInBucketOrder)
{
    InstanceIDMap map(0);
    std::vector<int32_t> keys;
    for (size_t bucket : { 30u, 2u, 17u, 9u })
        keys.push_back(KeysInBucket(bucket, 32, 1)[0]);
    for (size_t i = 0; i < keys.size(); ++i)
        map.Insert(keys[i], Fake(i + 1));
    map.Erase(keys[3]);
    std::vector<int32_t> seen;
    for (const InstanceIDMap::Entry& e : map)
        seen.push_back(e.first);
    // The occupied buckets are 2, 17 and 30, met in that order whatever the order of insertion;
    // bucket 9 was erased and is skipped.
    EXPECT_EQ((std::vector<int32_t> { keys[1], keys[2], keys[0] }), seen);
}

TEST(InstanceIDMap, ClearReturnsToThirtyTwoBuckets)
{
    InstanceIDMap map(4096);
    map.Insert(2, Fake(1));
    map.Clear();
    EXPECT_EQ(32u, map.bucket_count());
    EXPECT_EQ(16u, map.enlarge_threshold());
    EXPECT_EQ(6u, map.shrink_threshold());
    EXPECT_EQ(0u, map.size());
    EXPECT_EQ(nullptr, map.Find(2));
}

TEST(InstanceIDMap, AgreesWithAnOrderedMapOverRandomWork)
{
    // The fixed seed makes every run do the same work, so a failure can be repeated.
    std::mt19937 random(7);
    InstanceIDMap map(0);
    std::map<int32_t, Object*> oracle;
    for (int step = 0; step < 200000; ++step)
    {
        // Gives even keys from -4000 to 3998, few enough that insertions and erasures often hit
        // keys already used.
        int32_t key = int32_t(random() % 4000) * 2 - 4000;
        if (key == 0 || key == InstanceIDMap::kDeletedKey)
            continue;
        Object* value = Fake(step + 1);
        switch (random() % 4)
        {
        // Reserving may rebuild the table at any moment but must not change its contents, so the
        // ordered map has no matching step.
        case 3: map.Reserve(random() % 64); break;
        case 0: ASSERT_EQ(oracle.emplace(key, value).second, map.Insert(key, value)); break;
        case 1: ASSERT_EQ(oracle.erase(key) == 1, map.Erase(key)); break;
        default: {
            auto found = oracle.find(key);
            ASSERT_EQ(found == oracle.end() ? nullptr : found->second, map.Find(key));
        }
        }
        ASSERT_EQ(oracle.size(), map.size());
        ASSERT_GE(map.bucket_count(), 32u);
    }
    size_t visited = 0;
    for (const InstanceIDMap::Entry& e : map)
    {
        ASSERT_EQ(oracle.at(e.first), e.second);
        ++visited;
    }
    // Every visited entry is in the ordered map; equal counts then rule out one that was missed.
    EXPECT_EQ(oracle.size(), visited);
}
