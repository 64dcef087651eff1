#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "Runtime/Serialize/Remapper.h"
#include <gtest/gtest.h>

TEST(Remapper, IdentifiersAreEvenAscendingAndStable)
{
    Remapper remapper;
    EXPECT_EQ(2, remapper.GetOrCreateInstanceID({ 0, 1 }));
    EXPECT_EQ(4, remapper.GetOrCreateInstanceID({ 0, 2 }));
    EXPECT_EQ(6, remapper.GetOrCreateInstanceID({ 1, 1 }));
    EXPECT_EQ(4, remapper.GetOrCreateInstanceID({ 0, 2 }));
    EXPECT_EQ(0, remapper.GetOrCreateInstanceID({ -1, 5 }));
    remapper.ReserveInstanceIDRange();
    EXPECT_EQ(10002, remapper.GetOrCreateInstanceID({ 1, 2 }));

    SerializedObjectIdentifier identifier;
    ASSERT_TRUE(remapper.InstanceIDToIdentifier(6, identifier));
    EXPECT_EQ((SerializedObjectIdentifier { 1, 1 }), identifier);
    EXPECT_FALSE(remapper.InstanceIDToIdentifier(8, identifier));
    EXPECT_EQ((SerializedObjectIdentifier { -1, 0 }), identifier);

    remapper.RemoveInstanceID(4);
    EXPECT_FALSE(remapper.InstanceIDToIdentifier(4, identifier));
    EXPECT_EQ(10004, remapper.GetOrCreateInstanceID({ 0, 2 }));
}

TEST(Remapper, SceneRangeNeedsNoEntriesAndEndsWhenCleared)
{
    Remapper remapper;
    remapper.ReserveInstanceIDRange();
    ASSERT_TRUE(remapper.SetPreallocatedRange(3, 10));
    EXPECT_EQ(10002, remapper.GetPreallocatedRangeStart());
    EXPECT_EQ(10008, remapper.GetOrCreateInstanceID({ 3, 3 }));
    SerializedObjectIdentifier identifier;
    ASSERT_TRUE(remapper.InstanceIDToIdentifier(10008, identifier));
    EXPECT_EQ((SerializedObjectIdentifier { 3, 3 }), identifier);
    // Other files, and identifiers the range was not made for, go through the table after it.
    EXPECT_EQ(10024, remapper.GetOrCreateInstanceID({ 4, 3 }));
    EXPECT_EQ(10026, remapper.GetOrCreateInstanceID({ 3, 11 }));
    EXPECT_EQ(10028, remapper.GetOrCreateInstanceID({ 3, -1 }));
    remapper.ClearPreallocatedRange();
    EXPECT_FALSE(remapper.InstanceIDToIdentifier(10008, identifier));
    EXPECT_EQ(10030, remapper.GetOrCreateInstanceID({ 3, 3 }));

    EXPECT_FALSE(remapper.SetPreallocatedRange(5, INT32_MAX));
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
    Object* resident = Object::Produce(GameObject::kClassID, stored);
    ASSERT_NE(nullptr, resident);
    std::set<int> loaded;
    remapper.CollectLoadedObjects(0, loaded);
    EXPECT_EQ((std::set<int> { stored }), loaded);
    Object::DestroyAndUnregister(resident);
}
