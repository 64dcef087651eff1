/*
 * Tests how objects get their IDs, enter and leave the instance-ID map, are found, cast and loaded
 * on demand, and are reported to the persistent store. The tests share one process-wide map, so
 * each destroys the objects it makes; a leftover would upset later counts. Tests that need a file
 * put a FakeStore on the stack, which is the current store for as long as it lives and records the
 * calls it gets.
 */
#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/InstanceIDMap.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/BaseClasses/PersistentStore.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <gtest/gtest.h>
#include <map>
#include <thread>

namespace
{
    // Stands in for the persistent manager: a file that holds some IDs, produced on request.
    class FakeStore : public PersistentStore
    {
    public:
        // Installs itself for its lifetime. The destructor sets the store to null instead of
        // restoring an earlier one, so only one FakeStore may exist at a time.
        FakeStore() { SetPersistentStore(this); }
        ~FakeStore() override { SetPersistentStore(nullptr); }

        Object* LoadObject(int instanceID) override
        {
            // Recorded before the lookup, so that even a request for an unknown ID shows; an empty
            // list proves that the store was not asked.
            loads.push_back(instanceID);
            return Produce(instanceID);
        }
        // Kept in a separate list from LoadObject, so that a test can tell which of the two ways a
        // request took.
        Object* ReadObject(int instanceID) override
        {
            threadedReads.push_back(instanceID);
            return Produce(instanceID);
        }
        bool IsObjectAvailable(int instanceID) override { return inFile.count(instanceID) != 0; }
        // Leaves inFile alone: the object stops being persistent, but its ID can still be loaded
        // again.
        void MakeObjectUnpersistent(int instanceID, int mode) override
        {
            unpersisted.push_back({ instanceID, mode });
            if (Object* object = FindLoadedObjectByInstanceID(instanceID))
                object->SetIsPersistent(false);
        }

        std::map<int, int> inFile; // instance ID -> class ID
        std::vector<int> loads;
        std::vector<int> threadedReads;
        std::vector<std::pair<int, int>> unpersisted;

    private:
        Object* Produce(int instanceID)
        {
            auto found = inFile.find(instanceID);
            if (found == inFile.end())
                return nullptr;
            // The qualified name is needed: a plain Produce would find this one-argument member.
            Object* object = Object::Produce(found->second, instanceID);
            // The mark is what makes a later DestroyAndUnregister report the object to the store.
            object->SetIsPersistent(true);
            return object;
        }
    };
}

TEST(Object, RuntimeIDsCountDownByTwo)
{
    Object* a = Object::Produce(GameObject::kClassID);
    Object* b = Object::Produce(GameObject::kClassID);
    // Holds only while nothing else takes a run-time ID between the two calls.
    EXPECT_EQ(a->GetInstanceID() - 2, b->GetInstanceID());
    EXPECT_LT(b->GetInstanceID(), 0);
    EXPECT_EQ(0, b->GetInstanceID() % 2);
    Object::DestroyAndUnregister(a);
    Object::DestroyAndUnregister(b);
}

TEST(Object, ObjectsLiveUnderTheirMemoryLabel)
{
    BaseAllocator* gameObjects = MemoryManager::Get().GetAllocator(kMemBaseObject);
    ASSERT_STREQ("ALLOC_GAMEOBJECT", gameObjects->GetName());
    // The instance-ID map shares the label and may shrink as the object enters it, so the object's
    // own block is asked for rather than the label's byte count.
    Object* object = Object::Produce(GameObject::kClassID);
    EXPECT_EQ(kMemBaseObject, object->GetMemoryLabel());
    EXPECT_TRUE(gameObjects->Contains(object));
    // At least, not exactly: an allocator may hand out a larger block than was asked for.
    EXPECT_GE(gameObjects->GetPtrSize(object), sizeof(GameObject));
    Object::DestroyAndUnregister(object);
}

TEST(Object, GivenIDIsEnteredOnlyOutsideTheLoadingThreadMode)
{
    Object* entered = Object::Produce(GameObject::kClassID, 5000);
    // Gets its ID but no map entry, so lookups miss it until RegisterInstanceID is called.
    Object* unentered = Object::Produce(GameObject::kClassID, 5002, kMemBaseObject, kCreateObjectFromNonMainThread);
    Object::LockObjectCreation();
    // This mode does not take the creation lock itself, so the caller must hold it around the
    // call.
    Object* lockedByCaller = Object::Produce(GameObject::kClassID, 5004, kMemBaseObject, kCreateObjectDefaultNoLock);
    Object::UnlockObjectCreation();
    EXPECT_EQ(entered, FindLoadedObjectByInstanceID(5000));
    EXPECT_EQ(5002, unentered->GetInstanceID());
    EXPECT_EQ(nullptr, FindLoadedObjectByInstanceID(5002));
    EXPECT_TRUE(Object::RegisterInstanceID(unentered)) << "the loader enters it when it integrates";
    EXPECT_EQ(unentered, FindLoadedObjectByInstanceIDLocked(5002));
    EXPECT_EQ(lockedByCaller, FindLoadedObjectByInstanceID(5004));
    for (Object* o : { entered, unentered, lockedByCaller })
        Object::DestroyAndUnregister(o);
    EXPECT_EQ(nullptr, FindLoadedObjectByInstanceID(5000));
}

// The main thread finds objects without the lock: a loading thread's request for room must not
// rebuild the map under it, only the main thread's next entry of loaded objects does.
TEST(Object, RoomAskedForOffTheMainThreadWaitsForTheMainThread)
{
    // A reference to the live map, so the counts read below are current ones.
    const InstanceIDMap& map = *Object::GetInstanceIDMap();
    const size_t buckets = map.bucket_count();
    // Four times the present buckets is more than the map can already have free, so granting the
    // request has to enlarge it.
    const size_t wanted = buckets * 4;
    // Joined before the check, so the unchanged count shows that the request was only noted, not
    // that it had yet to run.
    std::thread([wanted] { Object::ReserveInstanceIDMap(wanted); }).join();
    EXPECT_EQ(buckets, map.bucket_count());
    Object::LockObjectCreation();
    Object::ReserveDeferredInstanceIDMapRoomNoLock();
    Object::UnlockObjectCreation();
    // The room is on top of what is resident: with 10 objects and 4,096 wanted, the threshold must
    // reach 4,106.
    EXPECT_GE(map.enlarge_threshold(), map.size() + wanted);
    EXPECT_GT(map.bucket_count(), buckets);
}

TEST(Object, ADuplicateIDKeepsTheFirstObjectAndItsEntry)
{
    Object* first = Object::Produce(GameObject::kClassID, 6000);
    // Still returns an object with ID 6000, but one without a map entry, so it has to be destroyed
    // like any other.
    Object* second = Object::Produce(GameObject::kClassID, 6000);
    EXPECT_EQ(first, FindLoadedObjectByInstanceID(6000));
    // The second object goes first on purpose: removing the entry by ID alone would lose the first
    // object here.
    Object::DestroyAndUnregister(second);
    EXPECT_EQ(first, FindLoadedObjectByInstanceID(6000)) << "the refused object must not take the entry with it";
    Object::DestroyAndUnregister(first);
    EXPECT_EQ(nullptr, FindLoadedObjectByInstanceID(6000));
}

TEST(Object, FindAllDerivedObjects)
{
    std::vector<Object*> made = { Object::Produce(kGameObjectClassID), Object::Produce(kTransformClassID),
                                  Object::Produce(kGameObjectClassID), Object::Produce(kCameraClassID),
                                  Object::Produce(kLightClassID),      Object::Produce(kGameObjectClassID) };
    std::vector<int> gameObjects;
    EXPECT_EQ(3u, Object::FindAllDerivedObjects(GameObject::kClassID, &gameObjects, true));
    // Sorting is by ascending ID, and run-time IDs count down, so the object made last comes
    // first.
    EXPECT_EQ((std::vector<int> { made[5]->GetInstanceID(), made[2]->GetInstanceID(), made[0]->GetInstanceID() }),
              gameObjects);
    // With no vector to fill, the call just counts.
    EXPECT_EQ(2u, Object::FindAllDerivedObjects(kBehaviourClassID, nullptr, false)) << "Camera and Light";

    // Unsorted results come in the map's bucket order.
    std::vector<Object*> components;
    EXPECT_EQ(3u, Object::FindAllDerivedObjectPointers(Component::kClassID, &components, false));
    // The expected order is read from the map itself. No object may be made or destroyed between
    // the two walks, as that could change the bucket order.
    std::vector<Object*> inBucketOrder;
    for (const InstanceIDMap::Entry& entry : *Object::GetInstanceIDMap())
        if (Object::IsDerivedFrom(*entry.second, Component::kClassID))
            inBucketOrder.push_back(entry.second);
    EXPECT_EQ(inBucketOrder, components);
    for (Object* o : made)
        Object::DestroyAndUnregister(o);
}

TEST(Object, TypedCasts)
{
    Object* camera = Object::Produce(kCameraClassID);
    EXPECT_EQ(camera, dynamic_object_cast<Component>(camera));
    EXPECT_EQ(nullptr, dynamic_object_cast<GameObject>(camera));
    EXPECT_EQ(nullptr, dynamic_object_cast<Component>(nullptr));
    EXPECT_EQ(camera, dynamic_instanceID_cast<Component>(camera->GetInstanceID()));
    // The camera is resident but is no NamedObject: a wrong type gives null just as a missing
    // object does.
    EXPECT_EQ(nullptr, dynamic_instanceID_cast<NamedObject>(camera->GetInstanceID()));
    EXPECT_EQ(nullptr, dynamic_instanceID_cast<Component>(0));
    Object::DestroyAndUnregister(camera);
}

TEST(Object, DestroyingAPersistentObjectMarksItDestroyedInItsFile)
{
    FakeStore store;
    store.inFile[10002] = GameObject::kClassID;
    // Not resident yet, so it is loaded through the store, which marks it persistent.
    Object* loaded = ReadObjectByInstanceID(10002);
    ASSERT_NE(nullptr, loaded);
    Object* runtime = Object::Produce(GameObject::kClassID);
    Object::DestroyAndUnregister(runtime);
    EXPECT_TRUE(store.unpersisted.empty()) << "a run-time object has no file";
    Object::DestroyAndUnregister(loaded);
    // Destroying passes mode 1; unloading, in the next test, passes 0.
    EXPECT_EQ((std::vector<std::pair<int, int>> { { 10002, 1 } }), store.unpersisted);
    EXPECT_EQ(nullptr, FindLoadedObjectByInstanceID(10002));
}

TEST(Object, UnloadingForgetsTheIDAndDeletesTheResidentObject)
{
    FakeStore store;
    store.inFile[10004] = GameObject::kClassID;
    ASSERT_NE(nullptr, ReadObjectByInstanceID(10004));
    UnloadObject(10004);
    EXPECT_EQ((std::vector<std::pair<int, int>> { { 10004, 0 } }), store.unpersisted);
    EXPECT_EQ(nullptr, FindLoadedObjectByInstanceID(10004));
    UnloadObject(10006); // nothing resident: only the file forgets it
    // The second record is for 10006: the store is told even though there was no object to delete.
    EXPECT_EQ(2u, store.unpersisted.size());
}

TEST(Object, ResolvingReadsFromTheFileOnlyForPositiveIDs)
{
    FakeStore store;
    store.inFile[10010] = GameObject::kClassID;
    // Neither 0 nor a negative run-time ID can stand for an object in a file, so the store must
    // not be asked.
    EXPECT_EQ(nullptr, ReadObjectByInstanceID(0));
    EXPECT_EQ(nullptr, ReadObjectByInstanceID(-12));
    EXPECT_TRUE(store.loads.empty());
    EXPECT_FALSE(IsObjectAvailable(10012));
    EXPECT_TRUE(IsObjectAvailable(10010));

    Object* onMain = Object::IDToObjectOrLoad(10010);
    ASSERT_NE(nullptr, onMain);
    EXPECT_EQ((std::vector<int> { 10010 }), store.loads);
    EXPECT_EQ(onMain, Object::IDToObjectOrLoad(10010)) << "resident now: no second read";
    EXPECT_EQ(1u, store.loads.size());

    // A fresh ID is needed, since 10010 is resident by now and would be returned without a read.
    store.inFile[10014] = GameObject::kClassID;
    Object* offMain = nullptr;
    // The join makes offMain and the store's lists safe to read here without a lock.
    std::thread([&] { offMain = Object::IDToObjectOrLoad(10014); }).join();
    EXPECT_EQ((std::vector<int> { 10014 }), store.threadedReads);
    // Both are persistent, so they must go while the store is still installed.
    Object::DestroyAndUnregister(onMain);
    Object::DestroyAndUnregister(offMain);
}

TEST(Object, FilterResidentInstanceIDs)
{
    Object* a = Object::Produce(kGameObjectClassID);
    int ids[] = { a->GetInstanceID(), 424242, 0 };
    Object::LockObjectCreation();
    // Resident IDs are overwritten with 0 in place and the others stay, which leaves those still
    // to be loaded. The caller holds the creation lock during the call.
    FilterResidentInstanceIDs(ids, 3);
    Object::UnlockObjectCreation();
    EXPECT_EQ(0, ids[0]);
    EXPECT_EQ(424242, ids[1]);
    Object::DestroyAndUnregister(a);
}
