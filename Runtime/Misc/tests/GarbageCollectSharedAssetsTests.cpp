/*
 * Runs GarbageCollectSharedAssets against a small asset file on disk and a live scene object, then
 * checks which objects are still loaded. The fixture packs a JSON description into a serialized
 * file, maps its name into the persistent manager, loads its assets and builds a scene object
 * whose component references some of them. Each test then changes references, flags or managers,
 * runs the collection and compares the survivors by local identifier. Looking an object up without
 * loading it is what tells an unloaded asset from a kept one, so the tests use that lookup for
 * their checks and a loading call only to bring an asset back.
 */
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelTestMain.h"
#include "Runtime/BaseClasses/InstanceIDMap.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/PlainClasses.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/TestSupport/TemporaryFolder.h"
#include "tools/packer/SceneDescription.h"
#include "tools/packer/SerializedFileWriter.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

// A component that references any objects, as renderers and scripts reference their assets.
class CollectorTestHolder : public Component
{
    REGISTER_DERIVED_CLASS(CollectorTestHolder, Component, kFirstTestClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    CollectorTestHolder(MemoryLabel memoryLabel, ObjectCreationMode mode) : Component(memoryLabel, mode) {}

    // These are the edges the tests steer: an asset stays or goes depending on whether a reachable
    // holder lists it here.
    std::vector<PPtr<Object>> m_References;

protected:
    ~CollectorTestHolder() override {}
};

IMPLEMENT_CLASS(CollectorTestHolder)
IMPLEMENT_OBJECT_SERIALIZE(CollectorTestHolder)

template<class TransferFunction>
void CollectorTestHolder::Transfer(TransferFunction& transfer)
{
    // The base fields are transferred before the holder's own. The name given to m_References has
    // to match the key in the JSON description, or object 8 would lose its link to object 9.
    Super::Transfer(transfer);
    transfer.Transfer(m_References, "m_References");
}

namespace
{
    void RegisterCollectorTestClasses() { RegisterClassCallbacks<CollectorTestHolder>(); }

    // Constructing this object at namespace scope hands over the callback, so no test has to
    // register the class itself.
    const TestClassRegistration s_Classes(&RegisterCollectorTestClasses);

    // Shared assets as a level leaves them: some used by the scene, some by a prefab the scene uses,
    // some by nothing.
    const char kSharedAssets[] = R"({"objects": [
        {"id": 1, "class": "Texture2D", "fields": {"m_Name": "Face"}},
        {"id": 2, "class": "Texture2D", "fields": {"m_Name": "Lonely face"}},
        {"id": 3, "class": "Mesh", "fields": {"m_Name": "Body"}},
        {"id": 4, "class": "Mesh", "fields": {"m_Name": "Lonely body"}},
        {"id": 5, "class": "Material", "fields": {"m_Name": "Skin"}},
        {"id": 6, "class": "Material", "fields": {"m_Name": "Lonely skin"}},
        {"id": 7, "class": "GameObject", "fields": {"m_Name": "Prefab", "m_Component": [{"first": 1001, "second": 8}]}},
        {"id": 8, "class": "CollectorTestHolder", "fields": {"m_GameObject": 7, "m_References": [9]}},
        {"id": 9, "class": "Texture2D", "fields": {"m_Name": "Prefab face"}},
        {"id": 10, "class": "Material", "fields": {"m_Name": "Not to be saved"}},
        {"id": 11, "class": "Mesh", "fields": {"m_Name": "Named by resources"}},
        {"id": 12, "class": "ResourceManager", "fields": {"m_Container": [{"first": "meshes/named", "second": 11}]}}]})";
    // Counts the objects that SetUp loads and LoadedNames looks at, identifiers 1 to 11. Object
    // 12, the resource manager, is left out and is read only by the test that needs it.
    const int kAssetCount = 11;

    class GarbageCollectSharedAssetsTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            PackedFile file;
            std::string error;
            ASSERT_TRUE(PackSceneDescription(nlohmann::json::parse(kSharedAssets), file, error)) << error;
            std::vector<uint8_t> bytes = WriteSerializedFile(file);
            // The file lies in a temporary folder but is known by its plain name, the same one
            // ID() passes. The string is built from an iterator range, so zero bytes in the data
            // do not cut it short.
            m_Manager.SetPathRemap("sharedassets0.assets",
                                   m_Folder.WriteFile("sharedassets0.assets", std::string(bytes.begin(), bytes.end())));
            // Everything is loaded up front; otherwise an asset missing after a run could simply
            // never have been in memory.
            for (int local = 1; local <= kAssetCount; ++local)
                ASSERT_NE(ReadObjectByInstanceID(ID(local)), nullptr) << local;
            Asset(10)->SetHideFlags(kHideFlagsDontSave);

            m_Scene = NewGameObject("Hero");
            // The identifier is kept beside the pointer so that TearDown can ask whether the
            // object still exists without touching a pointer that may be stale.
            m_SceneID = m_Scene->GetInstanceID();
            AddNewComponent<Transform>(*m_Scene);
            m_Holder = AddNewComponent<CollectorTestHolder>(*m_Scene);
            // Direct references go to 1, 3, 5 and 7. Objects 8 and 9 are reached only through
            // prefab 7: its component 8 references texture 9.
            m_Holder->m_References = { PPtr<Object>(ID(1)), PPtr<Object>(ID(3)), PPtr<Object>(ID(5)),
                                       PPtr<Object>(ID(7)) };
        }

        void TearDown() override
        {
            // The context lets go of the resource manager first, because the loop below deletes
            // that object when a test has loaded it.
            SetManagerInContext(ManagerContext::kResourceManager, nullptr);
            if (FindLoadedObjectByInstanceID(m_SceneID) != nullptr)
                DestroyGameObject(m_Scene);
            std::vector<int> left;
            Object::FindAllDerivedObjects(kObjectClassID, &left, false);
            // The loop works from identifiers and looks each one up again, so an entry that
            // disappeared after the list was made is skipped. Objects read from the file and
            // objects with hide flags are deleted, which covers the flagged materials some tests
            // make.
            for (int instanceID : left)
                if (Object* object = FindLoadedObjectByInstanceID(instanceID))
                    if (object->IsPersistent() || object->GetHideFlags() != 0)
                        Object::DeleteObjectMemory(object);
        }

        int ID(int localIdentifier)
        {
            return m_Manager.InstanceIDFromPathAndFileID("sharedassets0.assets", localIdentifier);
        }
        // Gives null for an object that is not in memory and does not load it, so a check cannot
        // bring back what the collection removed.
        Object* Asset(int localIdentifier) { return FindLoadedObjectByInstanceID(ID(localIdentifier)); }
        // Names come in order of local identifier, which lets tests compare whole lists. A
        // component answers with the name of its game object, so objects 7 and 8 give "Prefab"
        // twice.
        std::vector<std::string> LoadedNames()
        {
            std::vector<std::string> names;
            for (int local = 1; local <= kAssetCount; ++local)
                if (Object* object = Asset(local))
                    names.push_back(object->GetName());
            return names;
        }

        // Members are destroyed in reverse order, so the manager declared after the folder is gone
        // before the folder is.
        TemporaryFolder m_Folder;
        PathNamePersistentManager m_Manager { 2 };
        GameObject* m_Scene = nullptr;
        int m_SceneID = 0;
        CollectorTestHolder* m_Holder = nullptr;
    };
}

TEST_F(GarbageCollectSharedAssetsTest, WhatTheSceneReachesStaysAndTheRestOfTheFileGoes)
{
    GarbageCollectSharedAssets();
    // The prefab keeps its own component and what that references; the object not to be saved stays
    // though nothing references it.
    EXPECT_EQ(LoadedNames(), (std::vector<std::string> { "Face", "Body", "Skin", "Prefab", "Prefab", "Prefab face",
                                                         "Not to be saved" }));
    EXPECT_EQ(FindLoadedObjectByInstanceID(m_SceneID), m_Scene);
    // Index 0 is the transform because SetUp adds it before the holder.
    EXPECT_NE(m_Scene->GetComponentPtrAtIndex(0), nullptr) << "the scene's transform";
    // Masking first means that other mark bits may be set without failing the check.
    EXPECT_EQ(m_Holder->GetCollectorMarks() & kCollectorReachable, kCollectorReachable);
}

TEST_F(GarbageCollectSharedAssetsTest, CollectingAgainUnloadsNothingMore)
{
    GarbageCollectSharedAssets();
    const std::vector<std::string> first = LoadedNames();
    // Capture starts after the first run, so only the second run's summary is in the text.
    testing::internal::CaptureStdout();
    GarbageCollectSharedAssets();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(LoadedNames(), first);
    // The expected object count is read after the run, matching "now" in the message. The text
    // stops before the duration, which differs between runs.
    const std::string summary = "\nUnloading 0 unused Assets to reduce memory usage. Loaded Objects now: " +
                                std::to_string(Object::GetInstanceIDMap()->size()) + ". Operation took ";
    EXPECT_NE(printed.find(summary), std::string::npos) << printed;
    EXPECT_EQ(printed.find("Dumping class types"), std::string::npos) << "no statistics without the debug mode";
}

namespace
{
    // A script heap whose collection makes objects that stay, as scripts' finalizers and the sweep's
    // reloads do.
    class ObjectMakingScriptHeap : public ScriptHeapCollection
    {
    public:
        void MakeWrapperWeak(Object&) override {}
        // Ten flagged materials appear while four assets go, so the number of loaded objects rises
        // by six. A summary taken from the difference in totals could not give the expected 4.
        void CollectHeap() override
        {
            for (int made = 0; made < 10; ++made)
                ProduceTyped<Material>()->SetHideFlags(kHideFlagsDontSave);
        }
        bool MakeWrapperStrong(Object&) override { return true; }
        bool HasScriptInstance(Object&) override { return true; }
        void RebuildScriptInstance(Object&) override {}
        bool PrepareScriptObjectUnload(Object&) override { return true; }
    };
}

TEST_F(GarbageCollectSharedAssetsTest, TheSummaryCountsWhatWasUnloadedThoughObjectsWereMadeMeanwhile)
{
    ObjectMakingScriptHeap heap;
    SetScriptHeapCollection(&heap);
    // Asset 1 is referenced by the scene and survives the run, so the same object is there to have
    // its value set back to 0 afterwards.
    Asset(1)->SetCachedScriptingObject(1);
    testing::internal::CaptureStdout();
    GarbageCollectSharedAssets();
    const std::string printed = testing::internal::GetCapturedStdout();
    Asset(1)->SetCachedScriptingObject(0);
    // The heap is a local variable, so it is unregistered before the test returns and the pointer
    // goes stale.
    SetScriptHeapCollection(nullptr);
    // Objects 2, 4, 6 and 11 go, leaving 7 of 11.
    EXPECT_EQ(LoadedNames().size(), size_t(kAssetCount - 4));
    EXPECT_NE(printed.find("\nUnloading 4 unused Assets to reduce memory usage."), std::string::npos) << printed;
}

TEST_F(GarbageCollectSharedAssetsTest, ACollectedAssetLoadsAgainFromItsFileByInstanceID)
{
    // The identifier is taken while the asset is loaded and must still name the same file object
    // after the unload.
    const int lonely = ID(2);
    GarbageCollectSharedAssets();
    ASSERT_EQ(FindLoadedObjectByInstanceID(lonely), nullptr);
    Object* again = Object::IDToObjectOrLoad(lonely);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetName(), "Lonely face");
    EXPECT_EQ(again->GetClassID(), kTexture2DClassID);
    EXPECT_TRUE(again->IsPersistent());
}

TEST_F(GarbageCollectSharedAssetsTest, DroppedReferencesLetAssetsGoAtTheNextRun)
{
    GarbageCollectSharedAssets();
    // Dropping 1, 3 and 7 also cuts off 8 and 9, which were reachable only through the prefab. Of
    // the seven survivors of the first run, only 5 and the flagged 10 remain.
    m_Holder->m_References = { PPtr<Object>(ID(5)) };
    GarbageCollectSharedAssets();
    EXPECT_EQ(LoadedNames(), (std::vector<std::string> { "Skin", "Not to be saved" }));
}

TEST_F(GarbageCollectSharedAssetsTest, SceneObjectsAreRootsAndForgottenRuntimeObjectsGo)
{
    // A child in the hierarchy holds the lonely mesh; a material made by code and referenced by
    // nothing goes like an asset.
    GameObject* child = NewGameObject("Child");
    Transform* childTransform = AddNewComponent<Transform>(*child);
    childTransform->SetParent(m_Scene->QueryComponent<Transform>());
    AddNewComponent<CollectorTestHolder>(*child)->m_References = { PPtr<Object>(ID(4)) };
    Material* forgotten = ProduceTyped<Material>();
    // Taken before the run, since the pointer must not be used once the material has been
    // collected.
    const int forgottenID = forgotten->GetInstanceID();
    Material* kept = ProduceTyped<Material>();
    kept->SetHideFlags(kHideFlagsDontSave);
    const int keptID = kept->GetInstanceID();

    GarbageCollectSharedAssets();
    EXPECT_NE(Asset(4), nullptr) << "referenced from a child";
    EXPECT_EQ(FindLoadedObjectByInstanceID(forgottenID), nullptr);
    EXPECT_EQ(FindLoadedObjectByInstanceID(keptID), kept);
    // The child is detached from the scene object before it is destroyed, and the fixture then
    // tears down its own object separately.
    childTransform->SetParent(nullptr);
    DestroyGameObject(child);
}

TEST_F(GarbageCollectSharedAssetsTest, TheResourcesTableKeepsNoAssetAndReadsItAgain)
{
    // The resource manager is a root that is kept without following its references.
    ResourceManager* resources = dynamic_object_cast<ResourceManager>(ReadObjectByInstanceID(ID(12)));
    ASSERT_NE(resources, nullptr);
    SetManagerInContext(ManagerContext::kResourceManager, resources);
    GarbageCollectSharedAssets();
    EXPECT_EQ(Asset(12), resources);
    EXPECT_EQ(Asset(11), nullptr);
    ResourceManager::Range named = resources->GetPathRange("meshes/named");
    ASSERT_NE(named.first, named.second);
    // Asset 11 was just seen to be unloaded, so a non-null result here means that dereferencing
    // the table entry read it from the file again.
    Object* again = named.first->second.Dereference();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetName(), "Named by resources");
}
