/*
 * Runs a long pseudo-random mix of insertions and erasures against LocalIdentifierTable and a
 * std::map side by side, comparing results and sizes at each step and the full contents at the
 * end.
 */
#include "Runtime/Serialize/LocalIdentifierTable.h"
#include <gtest/gtest.h>
#include <climits>
#include <map>
#include <random>

namespace
{
    // ForEach may visit in whatever order it likes, as the map sorts the entries. An identifier
    // visited twice makes emplace return false and fails the check.
    std::map<LocalIdentifierInFileType, int> Contents(const LocalIdentifierTable& table)
    {
        std::map<LocalIdentifierInFileType, int> contents;
        table.ForEach([&](LocalIdentifierInFileType id, int instanceID) {
            EXPECT_TRUE(contents.emplace(id, instanceID).second) << id;
        });
        return contents;
    }
}

// Identifiers that start far away and are later reached by the growing array, negative and extreme
// ones, erased and entered again, agree with an ordered map at every step.
TEST(LocalIdentifierTable, AgreesWithAMapAsTheArrayGrowsOverEarlierIdentifiers)
{
    // The fixed seed makes a failure repeatable.
    std::mt19937 random(7);
    LocalIdentifierTable table;
    std::map<LocalIdentifierInFileType, int> model;
    auto pick = [&](int step) -> LocalIdentifierInFileType {
        switch (random() % 8)
        {
        case 0: return LocalIdentifierInFileType(random() % 20000); // ahead of the array at first
        case 1: return -LocalIdentifierInFileType(random() % 50);
        case 2: return random() % 2 == 0 ? INT32_MAX : INT32_MIN;
        // The range widens with the steps, from 0 to 1 at first up to 0 to 10000 at the end, so
        // dense identifiers gradually reach those that case 0 entered early.
        default: return LocalIdentifierInFileType(random() % (step / 4 + 2));
        }
    };
    for (int step = 0; step < 40000; ++step)
    {
        const LocalIdentifierInFileType id = pick(step);
        if (random() % 4 == 0)
        {
            model.erase(id);
            // The identifier may well be absent; erasing it must then leave the size as it is.
            table.Erase(id);
        }
        else
        {
            // The value differs at each step, so when the identifier is already present a wrongly
            // overwritten entry shows up as a different instanceID.
            const auto [instanceID, added] = table.TryEmplace(id, 2 * step + 2);
            const auto [expected, modelAdded] = model.try_emplace(id, 2 * step + 2);
            ASSERT_EQ(modelAdded, added) << id;
            ASSERT_EQ(expected->second, instanceID) << id;
        }
        ASSERT_EQ(model.size(), table.Size());
    }
    EXPECT_EQ(model, Contents(table));
    table.Clear();
    EXPECT_EQ(0u, table.Size());
    EXPECT_TRUE(Contents(table).empty());
    EXPECT_TRUE(table.TryEmplace(5, 10).second);
}
