/*
 * Builds small serialized files in a temporary folder, maps path names to them and checks how
 * PersistentManager turns a path and local identifier into an instance ID and then into a loaded
 * object. Loading happens on demand on the calling thread, or on a loader thread whose objects
 * stay pending until the main thread integrates them. Test classes defined here observe that
 * process from inside: they wait, log their awakening, add components or keep a file context. The
 * helpers write objects to bytes and destroy the originals, so what a test finds later was really
 * read. Tests track the instance IDs they load, and the fixture destroys those objects afterwards.
 */
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelTestMain.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/TestSupport/SerializedFileImage.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/TestSupport/TemporaryFolder.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

// Reading one waits, for a while at most, until the watched object has been integrated: a load that
// integrates only after the whole file is read never sees that.
class IntegrationGate : public NamedObject
{
    // The test classes take the offsets 0 to 4 from kFirstTestClassID; another class needs a
    // number of its own.
    REGISTER_DERIVED_CLASS(IntegrationGate, NamedObject, kFirstTestClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    IntegrationGate(MemoryLabel memoryLabel, ObjectCreationMode mode) : NamedObject(memoryLabel, mode) {}

    // Set by the test before its loader thread starts and read on that thread during Transfer,
    // hence atomic.
    static std::atomic<int> s_WatchedInstanceID;
    static std::atomic<bool> s_SawIntegration;

protected:
    ~IntegrationGate() override {}
};

std::atomic<int> IntegrationGate::s_WatchedInstanceID(0);
std::atomic<bool> IntegrationGate::s_SawIntegration(false);

IMPLEMENT_CLASS(IntegrationGate)
IMPLEMENT_OBJECT_SERIALIZE(IntegrationGate)

template<class TransferFunction>
void IntegrationGate::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Writing the gate into its file goes through this template too. Without the condition,
    // WriteObjects could sit out the whole deadline before the test has begun.
    if constexpr (TransferFunction::IsReading())
    {
        // The limit turns a manager that integrates too late into a failed check instead of a test
        // that hangs.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (FindLoadedObjectByInstanceIDLocked(s_WatchedInstanceID) == nullptr &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        // Looks once more, because the loop also ends when the time is up.
        s_SawIntegration = FindLoadedObjectByInstanceIDLocked(s_WatchedInstanceID) != nullptr;
    }
}

// An asset and a component that log their awakening with how many of the watched objects could then
// be found by ID.
namespace
{
    // A test fills this list before loading and clears the log, since both outlive a single test.
    std::vector<int> g_Watched;
    std::vector<std::string> g_AwakeLog;

    // An entry reads "asset 2" when both of two watched objects can be found at that moment.
    void LogAwake(const char* what)
    {
        const auto found = std::count_if(g_Watched.begin(), g_Watched.end(),
                                         [](int id) { return FindLoadedObjectByInstanceID(id) != nullptr; });
        g_AwakeLog.push_back(std::string(what) + " " + std::to_string(found));
    }
}

class AwakeLoggingAsset : public NamedObject
{
    REGISTER_DERIVED_CLASS(AwakeLoggingAsset, NamedObject, kFirstTestClassID + 1)
public:
    AwakeLoggingAsset(MemoryLabel memoryLabel, ObjectCreationMode mode) : NamedObject(memoryLabel, mode) {}
    void AwakeAfterLoad(AwakeFromLoadMode) override { LogAwake("asset"); }

protected:
    ~AwakeLoggingAsset() override {}
};

IMPLEMENT_CLASS(AwakeLoggingAsset)

class AwakeLoggingComponent : public Component
{
    REGISTER_DERIVED_CLASS(AwakeLoggingComponent, Component, kFirstTestClassID + 2)
public:
    AwakeLoggingComponent(MemoryLabel memoryLabel, ObjectCreationMode mode) : Component(memoryLabel, mode) {}
    void AwakeAfterLoad(AwakeFromLoadMode) override { LogAwake("component"); }

protected:
    ~AwakeLoggingComponent() override {}
};

IMPLEMENT_CLASS(AwakeLoggingComponent)

// Adds a component to its game object when it awakes, as a script's Awake may.
class ComponentAddingComponent : public Component
{
    REGISTER_DERIVED_CLASS(ComponentAddingComponent, Component, kFirstTestClassID + 3)
public:
    ComponentAddingComponent(MemoryLabel memoryLabel, ObjectCreationMode mode) : Component(memoryLabel, mode) {}
    void AwakeAfterLoad(AwakeFromLoadMode) override
    {
        // The new component enters the list that the caller may be walking at this very moment,
        // which is the case the test is after.
        if (GameObject* gameObject = GetGameObjectPtr())
            AddNewComponent<AwakeLoggingComponent>(*gameObject);
    }

protected:
    ~ComponentAddingComponent() override {}
};

IMPLEMENT_CLASS(ComponentAddingComponent)

// Keeps the context of the file it is read from, as a script component keeps it for the fields it
// decodes later.
class ContextKeepingAsset : public NamedObject
{
    REGISTER_DERIVED_CLASS(ContextKeepingAsset, NamedObject, kFirstTestClassID + 4)
    DECLARE_OBJECT_SERIALIZE()
public:
    ContextKeepingAsset(MemoryLabel memoryLabel, ObjectCreationMode mode) : NamedObject(memoryLabel, mode) {}

    // Static, so that the context can still be reached once the read is over. A later read of this
    // class replaces it.
    static PersistentManager::FileReferenceContext s_Context;

protected:
    ~ContextKeepingAsset() override {}
};

PersistentManager::FileReferenceContext ContextKeepingAsset::s_Context;

IMPLEMENT_CLASS(ContextKeepingAsset)
IMPLEMENT_OBJECT_SERIALIZE(ContextKeepingAsset)

template<class TransferFunction>
void ContextKeepingAsset::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The active context belongs to the file being read, so it has to be captured during the read;
    // writing has none to keep.
    if constexpr (TransferFunction::IsReading())
        s_Context = GetPersistentManager().CaptureActiveFileContext();
}

namespace
{
    // A static object, so the registrations are handed over before the tests run. A new test class
    // needs its line here as well.
    const TestClassRegistration s_Classes([] {
        RegisterClassCallbacks<ContextKeepingAsset>();
        RegisterClassCallbacks<IntegrationGate>();
        RegisterClassCallbacks<AwakeLoggingAsset>();
        RegisterClassCallbacks<AwakeLoggingComponent>();
        RegisterClassCallbacks<ComponentAddingComponent>();
    });

    // One object as it will lie in a file. The bytes are given raw, so a test can store links that
    // no live object would produce.
    struct StoredObject
    {
        int localIdentifier;
        int classID;
        std::vector<uint8_t> bytes;
    };

    std::string WriteStoredObjects(const TemporaryFolder& folder, const std::string& name,
                                   const std::vector<StoredObject>& objects, std::vector<std::string> externals = {})
    {
        SerializedFileImage image;
        for (const StoredObject& object : objects)
        {
            // The start offset is the size of the data so far, so the record must be made before
            // the bytes are appended. Two objects of 20 and 12 bytes get the starts 0 and 20.
            image.objects.push_back({ object.localIdentifier, int32_t(image.data.size()), int32_t(object.bytes.size()),
                                      int16_t(object.classID) });
            image.data.insert(image.data.end(), object.bytes.begin(), object.bytes.end());
        }
        for (const std::string& path : externals)
            image.externals.push_back({ path, 0, {}, {} });
        std::vector<uint8_t> bytes = image.Build();
        return folder.WriteFile(name, std::string(bytes.begin(), bytes.end()));
    }

    std::vector<uint8_t> StoredBytes(Object& object)
    {
        dynamic_array<uint8_t> buffer;
        WriteObjectToVector(object, buffer, kTransferFromFile);
        return std::vector<uint8_t>(buffer.begin(), buffer.end());
    }

    // The words are copied in the machine's own byte order. A link is two of them, so { 0, 1 }
    // means file 0, the object's own file, and local identifier 1.
    std::vector<uint8_t> Words(const std::vector<int32_t>& words)
    {
        std::vector<uint8_t> bytes(words.size() * sizeof(int32_t));
        std::memcpy(bytes.data(), words.data(), bytes.size());
        return bytes;
    }

    // A file of the given objects at their local identifiers; the objects are destroyed.
    std::string WriteObjects(const TemporaryFolder& folder, const std::string& name,
                             const std::vector<std::pair<int, Object*>>& objects,
                             std::vector<std::string> externals = {})
    {
        std::vector<StoredObject> stored;
        for (const auto& [id, source] : objects)
        {
            // The bytes have to be taken before the next line destroys the object.
            stored.push_back({ id, source->GetClassID(), StoredBytes(*source) });
            Object::DestroyAndUnregister(source);
        }
        return WriteStoredObjects(folder, name, stored, externals);
    }

    // An active game object whose component list links the given (class ID, local identifier) pairs of its
    // own file. The list is its first field: a word for the count, three for each pair.
    StoredObject StoredGameObject(int localIdentifier, const std::vector<std::pair<int, int>>& components)
    {
        GameObject* gameObject = NewGameObject("linked");
        // Set before the bytes are taken, so the active flag is part of what is stored.
        gameObject->SetActiveByteInternal(true);
        // This game object has no components, so its bytes begin with a single count word of zero,
        // which is replaced below.
        std::vector<uint8_t> alone = StoredBytes(*gameObject);
        Object::DestroyAndUnregister(gameObject);
        std::vector<int32_t> list { int32_t(components.size()) };
        // The middle word is the file index, 0 for the same file. One component thus gives the
        // words 1, class ID, 0, local identifier: 16 bytes in place of the old 4.
        for (const auto& [classID, component] : components)
            list.insert(list.end(), { classID, 0, component });
        std::vector<uint8_t> bytes = Words(list);
        // Skips the old count and keeps all the fields that follow the list.
        bytes.insert(bytes.end(), alone.begin() + sizeof(int32_t), alone.end());
        return { localIdentifier, GameObject::kClassID, bytes };
    }

    // A file of game objects named "<prefix><local identifier>", one per given identifier.
    std::string WriteGameObjects(const TemporaryFolder& folder, const std::string& name, const std::vector<int>& ids,
                                 std::vector<std::string> externals = {})
    {
        // The new objects are handed to WriteObjects, which destroys them. For the file "level0"
        // and identifier 3 the name becomes "level03".
        std::vector<std::pair<int, Object*>> objects;
        for (int id : ids)
            objects.push_back({ id, NewGameObject(name + std::to_string(id)) });
        return WriteObjects(folder, name, objects, externals);
    }

    // The placeholder makes a missing object fail as a readable text mismatch instead of a null
    // access.
    std::string NameOf(int instanceID)
    {
        Object* object = FindLoadedObjectByInstanceID(instanceID);
        return object ? object->GetName() : "(none)";
    }

    class PersistentManagerTest : public testing::Test
    {
    protected:
        // Deletes what the test loaded.
        void TearDown() override
        {
            // Objects are looked up again by ID and not kept as pointers, so those that were never
            // loaded, or are already gone, are simply skipped.
            for (int id : m_Loaded)
                if (Object* object = FindLoadedObjectByInstanceID(id))
                    Object::DestroyAndUnregister(object);
        }
        // Returns its argument so that it can wrap the call that produces the ID.
        int Track(int instanceID)
        {
            m_Loaded.push_back(instanceID);
            return instanceID;
        }

        // Declared before the manager and so destroyed after it: the folder outlasts the manager
        // that reads from it.
        TemporaryFolder m_Folder;
        PathNamePersistentManager m_Manager { 2 };
        std::vector<int> m_Loaded;
    };
}

TEST_F(PersistentManagerTest, IdentifiersByPathIgnoreCaseAndStayStable)
{
    // IDs are handed out in order of first request and go up by two.
    EXPECT_EQ(2, m_Manager.InstanceIDFromPathAndFileID("mainData", 1));
    EXPECT_EQ(4, m_Manager.InstanceIDFromPathAndFileID("mainData", 2));
    EXPECT_EQ(2, m_Manager.InstanceIDFromPathAndFileID("MAINDATA", 1));
    // The path keeps the spelling of its first use, although the lookup with capitals found the
    // same entry.
    EXPECT_EQ("mainData", m_Manager.GetPathNameOfInstanceID(2));
    // 6 would be the next ID, but it has not been handed out yet.
    EXPECT_EQ("", m_Manager.GetPathNameOfInstanceID(6));
    m_Manager.ReserveInstanceIDRange();
    // The reservation moves ordinary IDs forward: the next is 10002 instead of 6.
    EXPECT_EQ(10002, m_Manager.InstanceIDFromPathAndFileID("level0", 1));
    EXPECT_EQ(0, m_Manager.LocalIdentifierToInstanceID(0, 5));
}

TEST_F(PersistentManagerTest, ObjectsLoadOnDemandByInstanceID)
{
    std::string path = WriteGameObjects(m_Folder, "sharedassets0.assets", { 1, 7 });
    m_Manager.SetPathRemap("sharedassets0.assets", path);
    EXPECT_EQ(path, m_Manager.RemapToRealPath("SharedAssets0.assets"));
    int id = Track(m_Manager.InstanceIDFromPathAndFileID("sharedassets0.assets", 7));
    // Asking for an ID does not open the file; it just records the path and local identifier.
    EXPECT_FALSE(m_Manager.IsStreamLoaded("sharedassets0.assets"));
    EXPECT_TRUE(m_Manager.IsObjectAvailable(id));
    EXPECT_EQ(GameObject::kClassID, m_Manager.GetClassIDOfLocalID("sharedassets0.assets", 7));
    // Identifiers 1 and 7 are stored, so 8 has no class and gives -1.
    EXPECT_EQ(-1, m_Manager.GetClassIDOfLocalID("sharedassets0.assets", 8));

    Object* object = ReadObjectByInstanceID(id);
    ASSERT_NE(nullptr, object);
    EXPECT_EQ("sharedassets0.assets7", object->GetName());
    EXPECT_EQ(id, object->GetInstanceID());
    EXPECT_TRUE(object->IsPersistent());
    EXPECT_EQ(object, FindLoadedObjectByInstanceID(id));
    std::set<int> loaded;
    m_Manager.CollectLoadedInstanceIDs("sharedassets0.assets", loaded);
    // Object 1 of the same file was not loaded along with it.
    EXPECT_EQ(std::set<int> { id }, loaded);

    // Destroying it marks it destroyed in its file: it is not read again.
    m_Manager.MakeObjectUnpersistent(id, 1);
    EXPECT_FALSE(object->IsPersistent());
    // The old ID has lost its link to the file, as the next check shows, so the path is asked for
    // a fresh ID. That one is unavailable too, because the file remembers the destruction.
    EXPECT_FALSE(m_Manager.IsObjectAvailable(m_Manager.InstanceIDFromPathAndFileID("sharedassets0.assets", 7)));
    EXPECT_EQ("", m_Manager.GetPathNameOfInstanceID(id));
    EXPECT_EQ(nullptr, m_Manager.LoadObject(m_Manager.InstanceIDFromPathAndFileID("missing", 1)));
}

// A walk over the game object's components loads them, and the first one's awakening adds a component
// to the list being walked: the list moves while its entries resolve. (An asset's game object is not
// awakened into the scene, so its reading alone walks nothing.)
TEST_F(PersistentManagerTest, AComponentAddedWhileItsGameObjectLoadsItsComponentsJoinsThem)
{
    // Both components point back to local identifier 1, the game object in the same file.
    const std::vector<int32_t> linkToGameObject { 0, 1 };
    std::string path = WriteStoredObjects(m_Folder, "level0",
                                          { StoredGameObject(1, { { ComponentAddingComponent::kClassID, 2 },
                                                                  { AwakeLoggingComponent::kClassID, 3 } }),
                                            { 2, ComponentAddingComponent::kClassID, Words(linkToGameObject) },
                                            { 3, AwakeLoggingComponent::kClassID, Words(linkToGameObject) } });
    m_Manager.SetPathRemap("level0", path);
    // Tracking in order makes m_Loaded[0] the game object and m_Loaded[1] and m_Loaded[2] its
    // stored components, which the checks below rely on.
    for (int local = 1; local <= 3; ++local)
        Track(m_Manager.InstanceIDFromPathAndFileID("level0", local));

    GameObject* gameObject = dynamic_object_cast<GameObject>(ReadObjectByInstanceID(m_Loaded[0]));
    ASSERT_NE(nullptr, gameObject);
    // This is the walk that loads the components and during which the list grows.
    gameObject->UpdateSupportedMessages();
    // Two stored components and the one added on awakening, which comes last because it is
    // appended.
    ASSERT_EQ(3, gameObject->GetComponentCount());
    EXPECT_EQ(m_Loaded[1], gameObject->GetComponentPtrAtIndex(0)->GetInstanceID());
    EXPECT_EQ(m_Loaded[2], gameObject->GetComponentPtrAtIndex(1)->GetInstanceID());
    Component* added = gameObject->GetComponentPtrAtIndex(2);
    ASSERT_NE(nullptr, added);
    EXPECT_FALSE(added->IsPersistent());
    EXPECT_EQ(gameObject, added->GetGameObjectPtr());
    // It was created during the load, so its ID is not among the tracked ones yet.
    Track(added->GetInstanceID());
}

// Bytes decoded later in their file's context (a script's fields) may load an object of another
// file: that object's references are of its own file, not of the one whose context is open.
TEST_F(PersistentManagerTest, AnObjectLoadedWhileAnotherFilesContextIsOpenResolvesItsReferencesInItsOwnFile)
{
    const std::vector<int32_t> linkToGameObject { 0, 1 };
    m_Manager.SetPathRemap("sharedassets0.assets",
                           WriteStoredObjects(m_Folder, "sharedassets0.assets",
                                              { StoredGameObject(1, { { AwakeLoggingComponent::kClassID, 2 } }),
                                                { 2, AwakeLoggingComponent::kClassID, Words(linkToGameObject) } }));
    // Both files have an object 2, here an asset and in the other file the component. A reference
    // resolved in the wrong file would therefore find this asset instead of nothing, and the
    // mix-up would show.
    m_Manager.SetPathRemap("level1", WriteObjects(m_Folder, "level1",
                                                  { { 1, Object::Produce(ContextKeepingAsset::kClassID) },
                                                    { 2, Object::Produce(AwakeLoggingAsset::kClassID) } },
                                                  { "sharedassets0.assets" }));
    // Reading this object is what fills s_Context, so it must come before the scope is opened.
    ASSERT_NE(nullptr, ReadObjectByInstanceID(Track(m_Manager.InstanceIDFromPathAndFileID("level1", 1))));
    // Tracked although the test does not ask for it, so that it is cleaned up if it gets loaded
    // after all.
    Track(m_Manager.InstanceIDFromPathAndFileID("level1", 2));
    const int gameObjectID = Track(m_Manager.InstanceIDFromPathAndFileID("sharedassets0.assets", 1));
    const int componentID = Track(m_Manager.InstanceIDFromPathAndFileID("sharedassets0.assets", 2));

    // From here to the end of the test the context of level1 is the active one.
    PersistentManager::FileReferenceScope scope(ContextKeepingAsset::s_Context);
    GameObject* gameObject = dynamic_object_cast<GameObject>(ReadObjectByInstanceID(gameObjectID));
    ASSERT_NE(nullptr, gameObject);
    ASSERT_EQ(1, gameObject->GetComponentCount());
    Component* component = gameObject->GetComponentPtrAtIndex(0);
    // A component that failed to resolve counts as 0 here, so the check fails cleanly instead of
    // reading through null.
    EXPECT_EQ(componentID, component != nullptr ? component->GetInstanceID() : 0);
}

TEST_F(PersistentManagerTest, AFileShrunkAfterOpeningReadsZerosWhereItsBytesWent)
{
    // Opening reads the first block; the second object lies in the next one.
    const std::string longName(PersistentManager::kCacheBlockSize + 100, 'n');
    // The first name is longer than a cache block, which pushes the second object's bytes beyond
    // the block that opening has read.
    std::string path =
        WriteObjects(m_Folder, "assets", { { 1, NewGameObject(longName) }, { 2, NewGameObject("second") } });
    m_Manager.SetPathRemap("assets", path);
    SerializedFile* file = m_Manager.GetSerializedFileForPath("assets");
    ASSERT_NE(nullptr, file);
    // Keeps the object table and the first object, and just four bytes of the second. The object
    // table in memory still promises the full size.
    std::filesystem::resize_file(path, file->GetObjects()[1].byteStart + 4);

    Object* first = ReadObjectByInstanceID(Track(m_Manager.InstanceIDFromPathAndFileID("assets", 1)));
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(longName, first->GetName());
    // Capturing starts after the first object, so the mismatch found below comes from the second.
    LogCapture log;
    Object* second = ReadObjectByInstanceID(Track(m_Manager.InstanceIDFromPathAndFileID("assets", 2)));
    ASSERT_NE(nullptr, second);
    // The length of the name is read as zero, which gives an empty name.
    EXPECT_EQ("", second->GetName());
    EXPECT_TRUE(log.Contains("Mismatched serialization in the builtin class 'GameObject'"));
}

TEST_F(PersistentManagerTest, ReloadReadsTheStoredFieldsAgain)
{
    std::string path = WriteGameObjects(m_Folder, "level0", { 3 });
    m_Manager.SetPathRemap("level0", path);
    int id = Track(m_Manager.InstanceIDFromPathAndFileID("level0", 3));
    Object* object = ReadObjectByInstanceID(id);
    ASSERT_NE(nullptr, object);
    // Changes the object in memory alone, so the stored name can come back just by reading the
    // file again.
    object->SetName("changed");
    EXPECT_TRUE(m_Manager.ReloadFromDisk(*object));
    EXPECT_EQ("level03", object->GetName());

    LogCapture log;
    // An object made at run time has no place in a file, so there is nothing to reload it from.
    GameObject* runtime = NewGameObject("runtime");
    EXPECT_FALSE(m_Manager.ReloadFromDisk(*runtime));
    EXPECT_TRUE(log.Contains("Trying to reload asset from disk that is not stored on disk"));
    Object::DestroyAndUnregister(runtime);
    m_Manager.SetPathRemap("level0", m_Folder / "gone");
    // The file is still open under its old location. Unloading the stream makes the next reload go
    // by the new mapping, which leads to no file.
    m_Manager.UnloadStream("level0");
    EXPECT_FALSE(m_Manager.ReloadFromDisk(*object));
    EXPECT_TRUE(log.Contains("Trying to reload asset but can't find object on disk"));
}

TEST_F(PersistentManagerTest, ExplicitStreamsReplaceTheirOldFileAndSurviveUnloadingUnused)
{
    std::string first = WriteGameObjects(m_Folder, "first", { 1 });
    std::string second = WriteGameObjects(m_Folder, "second", { 1, 2 });
    std::string implicit = WriteGameObjects(m_Folder, "implicit", { 1 });
    m_Manager.SetPathRemap("implicit", implicit);
    // Opened merely by being looked up, unlike the streams loaded by name below, and therefore the
    // one that may be unloaded as unused.
    ASSERT_NE(nullptr, m_Manager.GetSerializedFileForPath("implicit"));

    LogCapture log;
    ASSERT_TRUE(m_Manager.LoadStreamFromFile("bundle", first));
    EXPECT_EQ(0u, log.Count());
    ASSERT_TRUE(m_Manager.LoadStreamFromFile("Bundle", second));
    EXPECT_TRUE(log.Contains("Tryng to load a stream which is already loaded."));
    // The count tells the files apart: the first holds one object and the second two, so the
    // second has taken over the name despite its different case.
    EXPECT_EQ(2u, m_Manager.GetSerializedFileForPath("bundle")->GetObjects().size());
    EXPECT_TRUE(m_Manager.IsExplicitlyLoadedPath("bundle"));
    // Unlike LoadStreamFromFile, this call refuses a name that is in use and leaves the loaded
    // stream alone.
    EXPECT_FALSE(m_Manager.LoadExternalStream("bundle", first, 0, 0));

    std::string text;
    ASSERT_TRUE(ReadStringFromFile(text, first));
    std::vector<uint8_t> bytes(text.begin(), text.end());
    // The whole file serves as one block. The pointers lead into bytes, which stays alive until
    // the end of the test.
    uint8_t* blocks[] = { bytes.data() };
    ASSERT_TRUE(m_Manager.LoadMemoryBlockStream("memory", blocks, bytes.size(), 0));

    m_Manager.UnloadUnusedStreams();
    EXPECT_FALSE(m_Manager.IsStreamLoaded("implicit"));
    EXPECT_TRUE(m_Manager.IsStreamLoaded("bundle"));
    EXPECT_TRUE(m_Manager.IsStreamLoaded("memory"));
    EXPECT_TRUE(m_Manager.UnloadStream("bundle"));
    EXPECT_FALSE(m_Manager.IsExplicitlyLoadedPath("bundle"));
    // A path that was never loaded is reported with false.
    EXPECT_FALSE(m_Manager.UnloadStream("never"));
}

TEST_F(PersistentManagerTest, SceneLoadsOnTheLoadingThreadAndIntegratesOnTheMainThread)
{
    std::string path = WriteGameObjects(m_Folder, "level1", { 1, 2, 10 });
    m_Manager.SetPathRemap("level1", path);
    // Must come before the load, which takes the IDs of its objects from the reserved range.
    m_Manager.ReserveInstanceIDRange();

    int result = -1;
    float shown = 0.0f;
    LoadProgress progress { &shown, 0.9f };
    std::thread loader(
        [&] { result = m_Manager.LoadFileCompletelyThreaded("level1", nullptr, nullptr, -1, true, &progress); });
    // result and shown are plain variables written by the loader, so they are read after the join.
    loader.join();
    ASSERT_EQ(0, result);
    // The progress ends at its scale of 0.9 and not at 1, leaving room for other work in the same
    // bar.
    EXPECT_FLOAT_EQ(0.9f, shown);
    // The range was 10002 to 10022: identifiers are start + 2 × local identifier.
    for (int id : { 10004, 10006, 10022 })
        Track(id);
    EXPECT_TRUE(m_Manager.HasPendingIntegration());
    EXPECT_EQ(nullptr, FindLoadedObjectByInstanceID(10004));
    m_Manager.IntegrateThreadedObjects(1.0f);
    EXPECT_EQ(nullptr, FindLoadedObjectByInstanceID(10004)); // integration not allowed yet

    // Waiting is what allows integration. It blocks until the objects are handed over, so it runs
    // on a thread of its own while this one integrates.
    std::thread waiter([&] { m_Manager.WaitForIntegration(); });
    while (m_Manager.HasPendingIntegration())
        m_Manager.IntegrateThreadedObjects(0.002f);
    waiter.join();
    EXPECT_EQ("level11", NameOf(10004));
    EXPECT_EQ("level12", NameOf(10006));
    EXPECT_EQ("level110", NameOf(10022));
    EXPECT_FALSE(FindLoadedObjectByInstanceID(10022)->IsPersistent());
    // The range is gone once the load ends.
    EXPECT_EQ("", m_Manager.GetPathNameOfInstanceID(10022));
    // The next ordinary ID follows the last one used by the load, 10022.
    EXPECT_EQ(10024, m_Manager.InstanceIDFromPathAndFileID("level2", 1));
}

TEST_F(PersistentManagerTest, ThreadedReadsIntegrateAllAtOnceOrOnFirstUse)
{
    std::string path = WriteGameObjects(m_Folder, "assets", { 1, 2, 3 });
    m_Manager.SetPathRemap("assets", path);
    int ids[3];
    for (int i = 0; i < 3; ++i)
        ids[i] = Track(m_Manager.InstanceIDFromPathAndFileID("assets", i + 1));

    std::thread loader([&] {
        // The count of 2 leaves ids[2] out, and the next line reads it singly on the same thread.
        m_Manager.LoadObjectsThreaded(ids, 2, nullptr);
        EXPECT_NE(nullptr, m_Manager.ReadObject(ids[2]));
        // Reading again returns the object that is already waiting and does not create a second
        // one.
        EXPECT_EQ(m_Manager.ReadObject(ids[2]), m_Manager.ReadObject(ids[2]));
    });
    loader.join();
    // An object that is read but not yet integrated already counts as available.
    EXPECT_TRUE(m_Manager.IsObjectAvailable(ids[0]));
    // First use on the main thread integrates that one object.
    Object* first = m_Manager.LoadObject(ids[0]);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, FindLoadedObjectByInstanceID(ids[0]));
    EXPECT_TRUE(first->IsPersistent());
    // Integrates the two remaining objects without a time limit; the first was taken out by
    // LoadObject.
    m_Manager.IntegrateAllThreadedObjects();
    EXPECT_FALSE(m_Manager.HasPendingIntegration());
    EXPECT_EQ("assets2", NameOf(ids[1]));
    EXPECT_EQ("assets3", NameOf(ids[2]));
}

// The loading thread finds what it read and has not handed over, and reads nothing more for it.
TEST_F(PersistentManagerTest, ObjectsReadSoFarAreFoundWithoutReadingMore)
{
    std::string path = WriteGameObjects(m_Folder, "assets", { 1, 2 });
    m_Manager.SetPathRemap("assets", path);
    int ids[2];
    for (int i = 0; i < 2; ++i)
        ids[i] = Track(m_Manager.InstanceIDFromPathAndFileID("assets", i + 1));

    std::thread loader([&] {
        m_Manager.LoadObjectsThreaded(ids, 1, nullptr);
        Object* read = m_Manager.FindReadObject(ids[0]);
        EXPECT_NE(nullptr, read);
        EXPECT_EQ(read, m_Manager.ReadObject(ids[0]));
        // ids[1] is in the file but was not requested, and the lookup must not fetch it.
        EXPECT_EQ(nullptr, m_Manager.FindReadObject(ids[1]));
        EXPECT_EQ(nullptr, m_Manager.FindReadObject(0));
    });
    loader.join();
    EXPECT_EQ(nullptr, FindLoadedObjectByInstanceID(ids[1])) << "the second was not read for the lookup";
    m_Manager.IntegrateAllThreadedObjects();
    EXPECT_FALSE(m_Manager.HasPendingIntegration()) << "only the first was queued";
    // Once integrated, an object leaves the pending ones, so this lookup no longer finds it and
    // NameOf does.
    EXPECT_EQ(nullptr, m_Manager.FindReadObject(ids[0])) << "integrated, it is resident instead";
    EXPECT_EQ("assets1", NameOf(ids[0]));
}

TEST_F(PersistentManagerTest, AWholeFileIntegratesWhileItIsReadAndTheWaitEndsWithIt)
{
    IntegrationGate* gate = ProduceTyped<IntegrationGate>();
    gate->SetName("gate");
    // The gate is stored second, so the object it waits for has been read by the time its own
    // Transfer runs.
    std::string path = WriteObjects(m_Folder, "assets", { { 1, NewGameObject("first") }, { 2, gate } });
    m_Manager.SetPathRemap("assets", path);
    const int first = Track(m_Manager.InstanceIDFromPathAndFileID("assets", 1));
    const int second = Track(m_Manager.InstanceIDFromPathAndFileID("assets", 2));
    // Has to be set before the loader starts, or the gate would watch the ID 0.
    IntegrationGate::s_WatchedInstanceID = first;

    LogCapture log;
    std::atomic<bool> done(false);
    std::thread loader([&] {
        EXPECT_EQ(0, m_Manager.LoadFileCompletelyThreaded("assets", nullptr, nullptr, -1, false, nullptr));
        // Waiting on the loading thread itself means that done is set after the last object has
        // been integrated.
        m_Manager.WaitForIntegration();
        done = true;
    });
    // Starts while the file is still being read. The gate holds the loader until one of these
    // slices has integrated the first object.
    while (!done)
        m_Manager.IntegrateThreadedObjects(0.01f);
    loader.join();
    EXPECT_TRUE(IntegrationGate::s_SawIntegration);
    EXPECT_FALSE(m_Manager.HasPendingIntegration());
    EXPECT_EQ("first", NameOf(first));
    EXPECT_EQ("gate", NameOf(second));
    // Catching up with the loading thread is no stall. The game object, stored without a Transform,
    // is given one.
    EXPECT_FALSE(log.Contains("Stalling Integration"));
    if (GameObject* gameObject = dynamic_object_cast<GameObject>(FindLoadedObjectByInstanceID(first)))
        if (Component* transform = gameObject->QueryComponentByClassID(kTransformClassID))
            Track(transform->GetInstanceID());
}

TEST_F(PersistentManagerTest, TimeSlicedIntegrationEntersABatchThenAwakesItInClassOrder)
{
    // Read component first: the asset still awakes first, and each finds the other by ID.
    std::string path =
        WriteObjects(m_Folder, "batch",
                     { { 1, ProduceTyped<AwakeLoggingComponent>() }, { 2, ProduceTyped<AwakeLoggingAsset>() } });
    m_Manager.SetPathRemap("batch", path);
    // Set before the load, because LogAwake counts these IDs as the objects awake.
    g_Watched = { Track(m_Manager.InstanceIDFromPathAndFileID("batch", 1)),
                  Track(m_Manager.InstanceIDFromPathAndFileID("batch", 2)) };
    g_AwakeLog.clear();
    std::thread loader([&] { m_Manager.LoadFileCompletelyThreaded("batch", nullptr, nullptr, -1, false, nullptr); });
    loader.join();
    std::thread waiter([&] { m_Manager.WaitForIntegration(); });
    while (m_Manager.HasPendingIntegration())
        m_Manager.IntegrateThreadedObjects(1.0f);
    waiter.join();
    // The count of 2 in the first entry proves that both objects were registered before either
    // awoke. Integrating them one by one would have logged 1 there.
    EXPECT_EQ((std::vector<std::string> { "asset 2", "component 2" }), g_AwakeLog);
}

// Damaged links between game objects and their components are mended before anything awakes: a
// list entry that names nothing or an object of another class goes, a game object left without a
// Transform gets one, and a component whose game object does not list it joins the list (an entry
// of another class is no listing of it, so it joins before that entry goes).
TEST_F(PersistentManagerTest, DamagedComponentLinksAreMendedWhenTheirLevelIsIntegrated)
{
    const int logging = AwakeLoggingComponent::kClassID;
    // Links to the game objects with local identifiers 1 and 3, both in the same file.
    const std::vector<int32_t> ofFirst { 0, 1 }, ofSecond { 0, 3 };
    std::string path =
        WriteStoredObjects(m_Folder, "level0",
                           { StoredGameObject(1, { { kTransformClassID, 9 }, { logging, 2 } }), // no object 9
                             { 2, logging, Words(ofFirst) },
                             StoredGameObject(3, { { kTransformClassID, 4 } }), // 4 is no Transform
                             { 4, logging, Words(ofSecond) },
                             { 5, logging, Words(ofFirst) } }); // not in its game object's list
    m_Manager.SetPathRemap("level0", path);
    int ids[5];
    for (int i = 0; i < 5; ++i)
        ids[i] = Track(m_Manager.InstanceIDFromPathAndFileID("level0", i + 1));
    LogCapture log;
    std::thread loader([&] { m_Manager.LoadObjectsThreaded(ids, 5, nullptr); });
    loader.join();
    m_Manager.IntegrateAllThreadedObjects();

    // The whole sequence is compared, so a further message or a different order of mending fails
    // the test too.
    std::vector<std::string> messages;
    for (const LogCapture::Entry& entry : log.Entries())
        messages.push_back(entry.message);
    const std::string unlisted =
        "CheckConsistency: GameObject does not reference component AwakeLoggingComponent. Fixing.";
    // The first two messages are for components 4 and 5, which join their lists. The next two deal
    // with the first game object: the entry for object 9 goes and a Transform is added. The last
    // two do the same for the second one, whose Transform entry led to component 4.
    EXPECT_EQ(messages, (std::vector<std::string> {
                            unlisted,
                            unlisted,
                            "Component Transform could not be loaded when loading game object. Cleaning up!",
                            "Transform component could not be found on game object. Adding one!",
                            "Failed to load component (Transform)! Removing it!",
                            "Transform component could not be found on game object. Adding one!",
                        }));
    // Indexes 0 and 2 are the two game objects; the others are components.
    for (int index : { 0, 2 })
    {
        SCOPED_TRACE(index);
        GameObject* gameObject = dynamic_object_cast<GameObject>(FindLoadedObjectByInstanceID(ids[index]));
        ASSERT_NE(gameObject, nullptr);
        Component* transform = gameObject->QueryComponentByClassID(kTransformClassID);
        ASSERT_NE(transform, nullptr);
        EXPECT_EQ(transform->GetClassID(), kTransformClassID);
        EXPECT_EQ(transform->GetGameObjectPtr(), gameObject);
        Track(transform->GetInstanceID());
        for (int i = 0; i < gameObject->GetComponentCount(); ++i)
        {
            // The class ID kept in the list entry must agree with the object it leads to, which
            // was not so for component 4 as stored.
            EXPECT_EQ(gameObject->GetComponentPtrAtIndex(i)->GetClassID(), gameObject->GetComponentClassIDAtIndex(i));
            EXPECT_EQ(gameObject->GetComponentPtrAtIndex(i)->GetGameObjectPtr(), gameObject);
        }
    }
    GameObject* first = dynamic_object_cast<GameObject>(FindLoadedObjectByInstanceID(ids[0]));
    // Components 2 and 5 and the new Transform; the entry for object 9 is gone.
    EXPECT_EQ(first->GetComponentCount(), 3);
    // -1 would mean that component 5 is not in the list.
    EXPECT_NE(first->GetComponentIndex(dynamic_object_cast<Component>(FindLoadedObjectByInstanceID(ids[4]))), -1);
}

TEST(LoadProgress, ProcessedItemsAreCappedAndShownScaled)
{
    float shown = -1.0f;
    // The values are the place to show the progress, the scale and the total. Two of four items
    // give 2 / 4 × 0.5 = 0.25.
    LoadProgress progress { &shown, 0.5f, 4.0f };
    progress.ItemProcessed(2.0f);
    EXPECT_FLOAT_EQ(0.25f, shown);
    // Twelve items of four are capped at the total, so the value stops at the scale.
    progress.ItemProcessed(10.0f);
    EXPECT_FLOAT_EQ(0.5f, shown);
    // With neither scale nor total given, the first item already shows as complete.
    LoadProgress empty { &shown };
    empty.ItemProcessed();
    EXPECT_FLOAT_EQ(1.0f, shown);
}
