/*
 * Tests the integer-keyed hash map from three sides: key patterns that tend to cluster, a long
 * random run compared with std::map, and the handling of existing keys and of an emptied table.
 * Values are derived from the key or the step number, so a lookup that lands on the wrong entry
 * shows up as a wrong value.
 */
#include "Runtime/Utilities/FlatHashMap.h"
#include <gtest/gtest.h>
#include <climits>
#include <map>
#include <random>
#include <vector>

namespace
{
    typedef FlatHashMap<int32_t, int> Map;

    // Multiplies as unsigned, where overflow wraps; with int it would be undefined.
    int ValueFor(int32_t key) { return int(uint32_t(key) * 2654435761u); }

    // Computes in 64 bits and then wraps to 32, so long strides run through the negative keys too.
    // With a stride of 2^28 the ninth key is 8 * 2^28 = 2^31, which becomes INT32_MIN, and all 16
    // keys remain distinct.
    std::vector<int32_t> Strided(int32_t first, int64_t stride, int count)
    {
        std::vector<int32_t> keys;
        for (int i = 0; i < count; ++i)
            keys.push_back(int32_t(uint32_t(int64_t(first) + stride * i)));
        return keys;
    }
}

// Dense, strided and extreme keys all stay findable within short probes and bounded memory.
TEST(FlatHashMap, KeySetsStayShortAndBounded)
{
    const struct
    {
        const char* name;
        std::vector<int32_t> keys;
        // A key that the pattern leaves out, such as 4 among multiples of 8, to check that a
        // failed search ends.
        int32_t missing;
    } cases[] = {
        { "dense", Strided(1, 1, 100000), 0 },
        { "negative", Strided(-1, -1, 20000), 0 },
        { "stride 8", Strided(0, 8, 20000), 4 },
        { "stride 64", Strided(3, 64, 20000), 4 },
        { "stride 4096", Strided(0, 4096, 20000), 1 },
        { "stride 2^20", Strided(7, 1 << 20, 4000), 8 },
        { "stride 2^28", Strided(0, 1 << 28, 16), 1 },
        { "extremes", { INT32_MIN, INT32_MIN + 1, -1, 0, 1, INT32_MAX - 1, INT32_MAX }, 2 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Map map;
        for (int32_t key : c.keys)
            EXPECT_TRUE(map.TryEmplace(key, ValueFor(key)).second);
        ASSERT_EQ(c.keys.size(), map.Size());
        for (int32_t key : c.keys)
        {
            const int* value = map.Find(key);
            ASSERT_NE(nullptr, value);
            EXPECT_EQ(ValueFor(key), *value);
        }
        EXPECT_EQ(nullptr, map.Find(c.missing));
        EXPECT_LE(map.LongestProbe(), 16u);
        // The 100000 dense keys, for example, may take up to 400000 slots.
        EXPECT_LE(map.Capacity(), std::max<size_t>(4 * map.Size(), 16));
    }
}

// Random inserts and erases on a small key range (many keys share home slots and probes wrap
// around the table's end), and of the smallest key, agree with an ordered map at every step.
TEST(FlatHashMap, AgreesWithAMapThroughEraseAndReinsert)
{
    // A fixed seed repeats the same sequence on every run, so a failure can be reproduced.
    std::mt19937 random(13);
    std::uniform_int_distribution<int32_t> keyOf(-300, 300);
    Map map;
    std::map<int32_t, int> model;
    for (int step = 0; step < 20000; ++step)
    {
        // INT32_MIN lies outside the random range and is mixed in about once in 50 steps.
        const int32_t key = random() % 50 == 0 ? INT32_MIN : keyOf(random);
        if (random() % 3 == 0)
            EXPECT_EQ(model.erase(key) == 1, map.Erase(key));
        else
        {
            // The step is the value, so if an existing key were overwritten, it would differ from
            // the model, whose try_emplace keeps the old one.
            auto [value, added] = map.TryEmplace(key, step);
            auto [expected, modelAdded] = model.try_emplace(key, step);
            EXPECT_EQ(modelAdded, added);
            EXPECT_EQ(expected->second, *value);
        }
        ASSERT_EQ(model.size(), map.Size());
    }
    // Covers -301 to 301, one key beyond either end of the random range, so keys that were never
    // inserted are looked up as well.
    std::vector<int32_t> keys = Strided(-301, 1, 603);
    keys.push_back(INT32_MIN);
    for (int32_t key : keys)
    {
        auto expected = model.find(key);
        const int* value = map.Find(key);
        ASSERT_EQ(expected != model.end(), value != nullptr) << key;
        if (value != nullptr)
        {
            EXPECT_EQ(expected->second, *value);
        }
    }
    std::map<int32_t, int> visited;
    // emplace fails on a key it has already seen, which catches an entry visited twice; the
    // comparison after it catches missing ones.
    map.ForEach([&](int32_t key, int value) { EXPECT_TRUE(visited.emplace(key, value).second); });
    EXPECT_EQ(model, visited);
}

TEST(FlatHashMap, ExistingKeysKeepTheirValueAndClearGivesMemoryBack)
{
    Map map;
    for (int32_t key = 0; key < 1000; ++key)
        map.TryEmplace(key, ValueFor(key));
    // For an existing key the result points at the stored value itself, and the -1 is dropped.
    EXPECT_EQ((std::pair<int*, bool> { map.Find(10), false }), map.TryEmplace(10, -1));
    EXPECT_EQ(ValueFor(10), *map.Find(10));
    // The table is at most half full.
    EXPECT_GE(map.Capacity(), 2 * map.Size());
    map.Clear();
    EXPECT_EQ(0u, map.Size());
    // No table is left at all, so the Find and Erase below must cope with zero capacity, and the
    // next insert has to allocate anew.
    EXPECT_EQ(0u, map.Capacity());
    EXPECT_EQ(nullptr, map.Find(10));
    EXPECT_FALSE(map.Erase(10));
    EXPECT_TRUE(map.TryEmplace(10, 4).second);
    EXPECT_EQ(4, *map.Find(10));
}
