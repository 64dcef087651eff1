/*
 * Checks the two-way mapping between a file index with a local identifier and an even integer
 * instance ID. Each test builds its own Remapper, so numbering starts again at 2 and the literal
 * IDs depend on the exact order of the calls before them. An ID comes either from a table entry or
 * by arithmetic from a preallocated range, and both move the same counter forward. Removing
 * entries or clearing the range does not move it back.
 */
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "Runtime/Serialize/Remapper.h"
#include <gtest/gtest.h>
#include <climits>
#include <map>

TEST(Remapper, IdentifiersAreEvenAscendingAndStable)
{
    Remapper remapper;
    EXPECT_EQ(2, remapper.GetOrCreateInstanceID({ 0, 1 }));
    EXPECT_EQ(4, remapper.GetOrCreateInstanceID({ 0, 2 }));
    EXPECT_EQ(6, remapper.GetOrCreateInstanceID({ 1, 1 }));
    EXPECT_EQ(4, remapper.GetOrCreateInstanceID({ 0, 2 }));
    // A negative file index yields 0 instead of taking the next even ID.
    EXPECT_EQ(0, remapper.GetOrCreateInstanceID({ -1, 5 }));
    remapper.ReserveInstanceIDRange();
    // Without the reservation this would be 8, the successor of 6.
    EXPECT_EQ(10002, remapper.GetOrCreateInstanceID({ 1, 2 }));

    SerializedObjectIdentifier identifier;
    ASSERT_TRUE(remapper.InstanceIDToIdentifier(6, identifier));
    EXPECT_EQ((SerializedObjectIdentifier { 1, 1 }), identifier);
    // 8 lies in the gap the reservation skipped. The failed lookup must also overwrite identifier,
    // which still holds { 1, 1 } from the call above.
    EXPECT_FALSE(remapper.InstanceIDToIdentifier(8, identifier));
    EXPECT_EQ((SerializedObjectIdentifier { -1, 0 }), identifier);

    remapper.RemoveInstanceID(4);
    EXPECT_FALSE(remapper.InstanceIDToIdentifier(4, identifier));
    // The removed identifier gets a new ID, so a stale 4 can't come to mean something else.
    EXPECT_EQ(10004, remapper.GetOrCreateInstanceID({ 0, 2 }));
}

TEST(Remapper, SceneRangeNeedsNoEntriesAndEndsWhenCleared)
{
    Remapper remapper;
    remapper.ReserveInstanceIDRange();
    ASSERT_TRUE(remapper.SetPreallocatedRange(3, 10));
    EXPECT_EQ(10002, remapper.GetPreallocatedRangeStart());
    // Computed as 10002 + 2 * 3, two IDs per step of the local identifier.
    EXPECT_EQ(10008, remapper.GetOrCreateInstanceID({ 3, 3 }));
    SerializedObjectIdentifier identifier;
    ASSERT_TRUE(remapper.InstanceIDToIdentifier(10008, identifier));
    EXPECT_EQ((SerializedObjectIdentifier { 3, 3 }), identifier);
    // Other files, and identifiers the range was not made for, go through the table after it.
    EXPECT_EQ(10024, remapper.GetOrCreateInstanceID({ 4, 3 }));
    // The range covers local identifiers 0 to 10, IDs 10002 to 10022, so 11 and -1 both fall
    // outside it.
    EXPECT_EQ(10026, remapper.GetOrCreateInstanceID({ 3, 11 }));
    EXPECT_EQ(10028, remapper.GetOrCreateInstanceID({ 3, -1 }));
    remapper.ClearPreallocatedRange();
    EXPECT_FALSE(remapper.InstanceIDToIdentifier(10008, identifier));
    EXPECT_EQ(10030, remapper.GetOrCreateInstanceID({ 3, 3 }));

    EXPECT_FALSE(remapper.SetPreallocatedRange(5, INT32_MAX));
    // Doubled, this count is 2147483646, which fits an int alone but not on top of the range's
    // start. The 10032 below shows that a refused range uses up no IDs.
    EXPECT_FALSE(remapper.SetPreallocatedRange(5, INT32_MAX / 2));
    EXPECT_EQ(10032, remapper.GetOrCreateInstanceID({ 5, 1 }));
}

TEST(Remapper, RemovingAFileKeepsTheOthers)
{
    Remapper remapper;
    for (int file : { 0, 1, 2 })
        for (int local : { -5, 1, 7 })
            remapper.GetOrCreateInstanceID({ file, local });
    std::vector<int> removed;
    remapper.RemoveFile(1, removed);
    // File 0 took 2 to 6, file 1 took 8 to 12 and file 2 took 14 to 18. The lookups of 6 and 14
    // below probe the neighbours on either side of the gap.
    EXPECT_EQ((std::vector<int> { 8, 10, 12 }), removed);
    SerializedObjectIdentifier identifier;
    EXPECT_FALSE(remapper.InstanceIDToIdentifier(10, identifier));
    EXPECT_TRUE(remapper.InstanceIDToIdentifier(6, identifier));
    EXPECT_TRUE(remapper.InstanceIDToIdentifier(14, identifier));
    EXPECT_EQ(20, remapper.GetOrCreateInstanceID({ 1, 1 }));
}

TEST(Remapper, CollectsOnlyResidentObjects)
{
    Remapper remapper;
    int stored = remapper.GetOrCreateInstanceID({ 0, 1 });
    remapper.GetOrCreateInstanceID({ 0, 2 });
    remapper.GetOrCreateInstanceID({ 1, 1 });
    // Only ID 2 gets a live object. ID 4 has an entry but no object, and ID 6 belongs to file 1.
    Object* resident = Object::Produce(GameObject::kClassID, stored);
    ASSERT_NE(nullptr, resident);
    std::set<int> loaded;
    remapper.CollectLoadedObjects(0, loaded);
    EXPECT_EQ((std::set<int> { stored }), loaded);
    // Other Remappers hand out 2 again, so the object must not stay registered under it.
    Object::DestroyAndUnregister(resident);
}

// A damaged file may claim any identifiers, in any order and spread over many pages of IDs; its
// IDs still map both ways and leave in the order of the identifiers.
TEST(Remapper, ArbitraryIdentifiersMapBothWaysAndLeaveInOrder)
{
    Remapper remapper;
    std::vector<LocalIdentifierInFileType> locals = { INT32_MAX, INT32_MIN, 0, -7, 1 << 20 };
    // 7 and 3001 share no factor, so this visits 1 to 3000 once each in scrambled order: 7, 14, 21
    // and so on, wrapping round at 3001.
    for (int local = 1; local <= 3000; ++local)
        locals.push_back(local * 7 % 3001);
    std::map<LocalIdentifierInFileType, int> expected;
    for (LocalIdentifierInFileType local : locals)
        expected[local] = remapper.GetOrCreateInstanceID({ 0, local });
    // A scene range many pages long, then a table ID past it.
    ASSERT_TRUE(remapper.SetPreallocatedRange(1, 50000));
    const int rangeEnd = remapper.GetPreallocatedRangeEnd();
    // Clearing does not return the range's IDs, so the next table ID still lies past its end.
    remapper.ClearPreallocatedRange();
    const int afterRange = remapper.GetOrCreateInstanceID({ 2, 9 });
    EXPECT_EQ(rangeEnd + 2, afterRange);

    SerializedObjectIdentifier identifier;
    for (const auto& [local, instanceID] : expected)
    {
        ASSERT_TRUE(remapper.InstanceIDToIdentifier(instanceID, identifier));
        EXPECT_EQ((SerializedObjectIdentifier { 0, local }), identifier);
    }
    // A negative ID, an odd one, the next even one not yet issued and the largest even int.
    for (int notHandedOut : { -2, 3, afterRange + 2, INT32_MAX - 1 })
        EXPECT_FALSE(remapper.InstanceIDToIdentifier(notHandedOut, identifier)) << notHandedOut;

    std::vector<int> removed;
    remapper.RemoveFile(0, removed);
    std::vector<int> inOrder;
    // The map iterates by local identifier, not by ID: INT32_MIN, -7 and 0 come first with IDs 4,
    // 8 and 6, and INT32_MAX comes last with ID 2.
    for (const auto& entry : expected)
        inOrder.push_back(entry.second);
    EXPECT_EQ(inOrder, removed);
    for (int instanceID : removed)
        EXPECT_FALSE(remapper.InstanceIDToIdentifier(instanceID, identifier));
    ASSERT_TRUE(remapper.InstanceIDToIdentifier(afterRange, identifier));
    EXPECT_EQ((SerializedObjectIdentifier { 2, 9 }), identifier);
    EXPECT_EQ(afterRange + 2, remapper.GetOrCreateInstanceID({ 0, 0 }));
}
