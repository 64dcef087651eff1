/*
 * Takes the class registry through its whole life in a single test: lookups on an empty registry,
 * two registrations, building the class tables, run-time instance IDs and cleanup. Each block
 * depends on the state the earlier ones left in Object's statics, so the blocks can't be reordered
 * or split into tests of their own. Separate LogCapture scopes keep the messages of registration
 * apart from those of table building.
 */
#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/InstanceIDMap.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <gtest/gtest.h>

// The registry is process-wide and filled once, so its start-up is one sequence in one program.
TEST(ClassRegistryStartup, FromAnEmptyRegistryToShutdown)
{
    EXPECT_EQ(nullptr, Object::Produce(EditorExtension::kClassID)) << "nothing is registered before start-up";
    EXPECT_EQ(-1, Object::StringToClassID("Object"));
    EXPECT_EQ(nullptr, Object::GetInstanceIDMap());

    // With 10 below class 18, InitializeAllClassTables logs its error and the derivation checks on
    // EditorExtension further down come out false.
    RegisterMaximumClassID(10); // below EditorExtension's ID
    {
        LogCapture log;
        RegisterInitializeClassCallback(EditorExtension::kClassID, &EditorExtension::RegisterClass, nullptr, nullptr);
        EXPECT_EQ(0u, log.Count());
        // The log spans both calls, so one entry in total shows that the first registration was
        // silent and the repeated ID was reported.
        RegisterInitializeClassCallback(EditorExtension::kClassID, &EditorExtension::RegisterClass, nullptr, nullptr);
        ASSERT_EQ(1u, log.Count());
        EXPECT_EQ("ClassID: 18 is already registered. ClassID's have to be unique", log.Entries()[0].message);
        EXPECT_EQ(32785, log.Entries()[0].mode);
    }
    {
        LogCapture log;
        Object::InitializeAllClassTables();
        ASSERT_EQ(1u, log.Count());
        EXPECT_EQ("Predefined maximum classID is too low. Please change RegisterMaximumClassID in "
                  "RegisterAllClasses.cpp to the highest possible classID used in a player + 1.",
                  log.Entries()[0].message);
        EXPECT_EQ(32785, log.Entries()[0].mode);
    }
    ASSERT_NE(nullptr, Object::GetInstanceIDMap());
    // At 131072 buckets the map's enlarge threshold is 65536 entries.
    EXPECT_EQ(131072u, Object::GetInstanceIDMap()->bucket_count());

    // Registering EditorExtension first entered the root as well.
    const ClassInfo* root = Object::FindClassInfo(kObjectClassID);
    ASSERT_NE(nullptr, root);
    EXPECT_EQ("Object", root->name);
    EXPECT_EQ(nullptr, root->base);
    EXPECT_EQ(nullptr, root->factory);
    EXPECT_TRUE(root->isAbstract);
    const ClassInfo* extension = Object::FindClassInfo(EditorExtension::kClassID);
    ASSERT_NE(nullptr, extension);
    EXPECT_EQ(root, extension->base);
    EXPECT_EQ(0, Object::StringToClassID("Object"));

    // A class above the maximum stays out of the derivation tables without reading past them.
    EXPECT_TRUE(Object::IsDerivedFromClassID(kObjectClassID, kObjectClassID));
    EXPECT_FALSE(Object::IsDerivedFromClassID(EditorExtension::kClassID, kObjectClassID));
    EXPECT_FALSE(Object::IsDerivedFromClassID(EditorExtension::kClassID, EditorExtension::kClassID));

    // Run-time IDs: -12 first, then down by two; reserving moves the counter once.
    Object* a = Object::Produce(EditorExtension::kClassID);
    Object* b = Object::Produce(EditorExtension::kClassID);
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(-12, a->GetInstanceID());
    EXPECT_EQ(-14, b->GetInstanceID());
    Object::ReserveRuntimeInstanceIDs();
    Object* c = Object::Produce(EditorExtension::kClassID);
    EXPECT_EQ(-10002, c->GetInstanceID());
    // The counter stood at -14 when the first reservation moved it, giving -10002. This second
    // reservation adds no further gap: the next ID is -10004, a plain step of two.
    Object::ReserveRuntimeInstanceIDs();
    Object* d = Object::Produce(EditorExtension::kClassID);
    EXPECT_EQ(-10004, d->GetInstanceID());
    // All four objects have to go before the size check, since each one holds an entry in the map
    // until it is unregistered.
    for (Object* o : { a, b, c, d })
        Object::DestroyAndUnregister(o);
    EXPECT_EQ(0u, Object::GetInstanceIDMap()->size());

    Object::CleanupAllClasses();
    EXPECT_EQ(nullptr, Object::GetInstanceIDMap());
    EXPECT_NE(nullptr, Object::FindClassInfo(EditorExtension::kClassID)) << "the class map lives until exit";
}
