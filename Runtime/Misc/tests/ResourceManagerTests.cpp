/*
 * Tests two ways of finding resources: a built-in table searched by class and name, and the path
 * container of a resource manager read from mainData. The common fixture has its own persistent
 * manager and destroys, by instance ID, the objects handed to Track. A look-up in the table loads
 * the object it finds and reports a failure in the log. A look-up in the container only gives a
 * range of references, and assets are read when their dependencies are preloaded. The table tests
 * use the packed built-in file, while the container tests pack a small JSON scene of their own.
 */
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/TestSupport/TemporaryFolder.h"
#include "tools/packer/SceneDescription.h"
#include "tools/packer/SerializedFileWriter.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
    // The table gives the same path with a capital L, and its look-ups still reach the file mapped
    // under this spelling.
    const char kResourcesPath[] = "library/ziruz default resources";

    // A persistent manager of its own, with the built-in resources file that the build packs.
    class LoadingTest : public testing::Test
    {
    protected:
        // A base constructor runs before that of the derived fixture, so the file is mapped before
        // the table is filled.
        LoadingTest() { m_Manager.SetPathRemap(kResourcesPath, ZIRUZ_BUILTIN_RESOURCES_FILE); }
        ~LoadingTest() override
        {
            // IDs are kept instead of pointers because one object may be tracked several times.
            // After the first round has destroyed it, the next look-up of the same ID finds
            // nothing and is skipped.
            for (int id : m_Loaded)
                if (Object* object = FindLoadedObjectByInstanceID(id))
                    Object::DestroyAndUnregister(object);
        }
        // Hands its argument back, null included, so it can be wrapped around a look-up without
        // changing the result.
        Object* Track(Object* object)
        {
            if (object != nullptr)
                m_Loaded.push_back(object->GetInstanceID());
            return object;
        }

        PathNamePersistentManager m_Manager { 2 };
        std::vector<int> m_Loaded;
    };

    class BuiltinResources : public LoadingTest
    {
    protected:
        BuiltinResources() { m_Table.InitializeDefaultResources(); }
        // Look-ups in these tests go through here, so that whatever they load is destroyed with
        // the fixture.
        Object* Get(int classID, const std::string& name) { return Track(m_Table.GetResource(classID, name)); }

        BuiltinResourceManager m_Table;
    };

    const std::string kNotLoaded(const std::string& name)
    {
        return "The resource " + name + " could not be loaded from the resource file!";
    }
}

TEST_F(BuiltinResources, EveryKindOfResourceIsFoundByNameAndClass)
{
    struct Case
    {
        int classID;
        const char* name;
        // The object's own name, which has neither the folder nor the extension of the name it is
        // looked up by.
        const char* objectName;
    };
    // "Arial.ttf" stands for a font, a material and a texture, so a name alone does not identify a
    // resource; the class is part of the key.
    const Case cases[] = {
        { kFontClassID, "Arial.ttf", "Arial" },
        { kMaterialClassID, "Arial.ttf", "Arial" },
        { kTexture2DClassID, "Arial.ttf", "Arial" },
        { kShaderClassID, "Normal-DiffuseFast.shader", "Normal-DiffuseFast" },
        { kShaderClassID, "skybox.shader", "skybox" },
        { kShaderClassID, "Font.shader", "Font" },
        { kTexture2DClassID, "GameSkin/slidert humb hover.png", "slidert humb hover" },
        { kMaterialClassID, "Default-Diffuse.mat", "Default-Diffuse" },
        { kMeshClassID, "New-Plane.fbx", "New-Plane" },
        { kMonoBehaviourClassID, "GameSkin/GameSkin.guiskin",
          "GameSkin" }, // a script component without a game object has its own name
        { kMonoScriptClassID, "Terrain", "Terrain" },
    };
    // Captures over the whole test, since no successful look-up may log anything.
    LogCapture log;
    EXPECT_TRUE(m_Table.IsAvailable());
    EXPECT_EQ(m_Table.GetResourcePath(), "Library/ziruz default resources");
    // Fixes the size of the table: adding or dropping an entry means changing this number.
    EXPECT_EQ(m_Table.GetResourceCount(), 113u);
    for (const Case& c : cases)
    {
        Object* object = Get(c.classID, c.name);
        // Ends the test on null, because the checks that follow use the object.
        ASSERT_NE(object, nullptr) << c.name;
        EXPECT_EQ(object->GetClassID(), c.classID) << c.name;
        EXPECT_EQ(object->GetName(), c.objectName);
        EXPECT_EQ(m_Manager.GetPathNameOfInstanceID(object->GetInstanceID()), "Library/ziruz default resources");
        // A second look-up finds the loaded object.
        EXPECT_EQ(Get(c.classID, c.name), object);
    }
    EXPECT_EQ(log.Count(), 0u);
}

TEST_F(BuiltinResources, AnUnlistedPairReportsOnceAndGivesNull)
{
    struct Case
    {
        int classID;
        const char* name;
    };
    // Listed names under another class, a case that differs, a name that is not listed.
    const Case cases[] = { { kShaderClassID, "Arial.ttf" },
                           { kShaderClassID, "Skybox.shader" },
                           { kMeshClassID, "Teapot.fbx" },
                           { kMeshClassID, "" } };
    for (const Case& c : cases)
    {
        // A new capture for each case, so the count of 1 belongs to that look-up alone.
        LogCapture log;
        EXPECT_EQ(Get(c.classID, c.name), nullptr) << c.name;
        // Has to hold before the first entry is read below.
        ASSERT_EQ(log.Count(), 1u) << c.name;
        EXPECT_EQ(log.Entries()[0].message, kNotLoaded(c.name));
        EXPECT_EQ(log.Entries()[0].file, "Runtime/Misc/ResourceManager");
        EXPECT_EQ(log.Entries()[0].mode, kLogError);
    }
}

TEST_F(BuiltinResources, AnEntryWhoseObjectIsMissingOrOfAnotherClassGivesNull)
{
    // 10102 holds the font; 5000 holds nothing.
    int instanceID = m_Table.RegisterResource(10102, "Fake.shader", "Shader");
    // The ID follows from the path and the number in the file alone. Registering a font as a
    // shader is accepted, and the wrong class comes out only at the look-up.
    EXPECT_EQ(instanceID, m_Manager.InstanceIDFromPathAndFileID(kResourcesPath, 10102));
    // Even a number without an object can be registered; the failure again shows when the resource
    // is asked for.
    m_Table.RegisterResource(5000, "Gone.shader", "Shader");
    for (const char* name : { "Fake.shader", "Gone.shader" })
    {
        LogCapture log;
        EXPECT_EQ(Get(kShaderClassID, name), nullptr);
        EXPECT_TRUE(log.Contains(kNotLoaded(name))) << name;
    }
    // The font itself was read by the first look-up and is still what its own entry gives.
    EXPECT_EQ(Get(kFontClassID, "Arial.ttf")->GetInstanceID(), instanceID);
}

TEST_F(LoadingTest, BeforeTheTableIsFilledOnlyTwoShadersAreLookedUp)
{
    // A table of its own that is never filled, unlike the one in BuiltinResources.
    BuiltinResourceManager table;
    EXPECT_FALSE(table.IsAvailable());
    LogCapture log;
    // These two look-ups give null without a message, so an early request is not reported as a
    // missing resource.
    EXPECT_EQ(table.GetResource(kFontClassID, "Arial.ttf"), nullptr);
    EXPECT_EQ(table.GetResource(kShaderClassID, "Normal-Diffuse.shader"), nullptr);
    EXPECT_EQ(log.Count(), 0u);
    // These two go on to the (empty) table, and report.
    for (const char* name : { "Internal-Halo.shader", "Internal-GUITexture.shader" })
    {
        // The capture is shared by both names, so it is emptied before each to let the count start
        // at 0.
        log.Clear();
        EXPECT_EQ(table.GetResource(kShaderClassID, name), nullptr);
        EXPECT_EQ(log.Count(), 1u);
        EXPECT_TRUE(log.Contains(kNotLoaded(name)));
    }
}

namespace
{
    // mainData's resource manager with assets beside it. The container names 3 and 2 under one
    // path, in that order; 3 needs 4 and 5, 4 needs 3 back and 6; 7 has an empty entry.
    const char kMainData[] = R"({"objects": [
        {"id": 1, "class": "ResourceManager", "fields": {
            "m_Container": [
                {"first": "enemies/goblin", "second": 3}, {"first": "enemies/goblin", "second": 2},
                {"first": "enemies/goblins", "second": 5}, {"first": "Enemies/Upper", "second": 4},
                {"first": "enemies/goblin/shaman", "second": 6}],
            "m_DependentAssets": [
                {"m_Object": 7, "m_Dependencies": []},
                {"m_Object": 4, "m_Dependencies": [3, 6]},
                {"m_Object": 3, "m_Dependencies": [4, 5]}]}},
        {"id": 2, "class": "GameObject", "fields": {"m_Name": "Goblin"}},
        {"id": 3, "class": "Material", "fields": {"m_Name": "Goblin skin"}},
        {"id": 4, "class": "Texture2D", "fields": {"m_Name": "Goblin face"}},
        {"id": 5, "class": "Mesh", "fields": {"m_Name": "Goblin body"}},
        {"id": 6, "class": "Mesh", "fields": {"m_Name": "Shaman staff"}},
        {"id": 7, "class": "Mesh", "fields": {"m_Name": "Lonely"}}]})";

    class ResourceManagerTest : public LoadingTest
    {
    protected:
        void SetUp() override
        {
            PackedFile file;
            std::string error;
            // Only packing is covered by the ASSERT; malformed JSON would make parse throw
            // instead.
            ASSERT_TRUE(PackSceneDescription(nlohmann::json::parse(kMainData), file, error)) << error;
            std::vector<uint8_t> bytes = WriteSerializedFile(file);
            m_Manager.SetPathRemap("mainData", m_Folder.WriteFile("mainData", std::string(bytes.begin(), bytes.end())));
            // Reads the resource manager alone. The assets its container names stay unread, which
            // the first test below relies on.
            m_Resources = dynamic_object_cast<ResourceManager>(Track(ReadObjectByInstanceID(ID(1))));
            ASSERT_NE(m_Resources, nullptr);
        }
        // Turns an "id" of the JSON into an instance ID; this does not load the object.
        int ID(int localIdentifier) { return m_Manager.InstanceIDFromPathAndFileID("mainData", localIdentifier); }
        // Gives those of the identifiers whose objects are in memory, in the order asked for and
        // not in the order of loading. It also tracks what it finds, so a test that loads assets
        // has to ask about them here to have them destroyed.
        std::vector<int> Loaded(std::initializer_list<int> localIdentifiers)
        {
            std::vector<int> loaded;
            for (int local : localIdentifiers)
                if (Track(FindLoadedObjectByInstanceID(ID(local))) != nullptr)
                    loaded.push_back(local);
            return loaded;
        }
        // Walks the range up to but not including its end, so an empty range gives an empty list.
        std::vector<int> Identifiers(ResourceManager::Range range)
        {
            std::vector<int> ids;
            for (auto it = range.first; it != range.second; ++it)
                ids.push_back(it->second.GetInstanceID());
            return ids;
        }

        TemporaryFolder m_Folder;
        // Tracked like the other objects and destroyed by the base fixture, so it needs no
        // clean-up here.
        ResourceManager* m_Resources = nullptr;
    };
}

TEST_F(ResourceManagerTest, PathsAreLowerCasedAndEqualKeysKeepTheirOrder)
{
    // The order of the container in the file, 3 before 2, and not the order of the identifiers.
    const std::vector<int> goblin = { ID(3), ID(2) };
    // Only equal keys count: "enemies/goblins" and "enemies/goblin/shaman" begin the same way but
    // are not in the range.
    EXPECT_EQ(Identifiers(m_Resources->GetPathRange("enemies/goblin")), goblin);
    // The path asked for is lower-cased before the search, while stored keys are left as they are.
    EXPECT_EQ(Identifiers(m_Resources->GetPathRange("Enemies/GOBLIN")), goblin);
    // A stored key with capitals is never found; a path that is not stored gives an empty range.
    EXPECT_TRUE(Identifiers(m_Resources->GetPathRange("Enemies/Upper")).empty());
    // The path is not treated as a folder, although several keys lie below it.
    EXPECT_TRUE(Identifiers(m_Resources->GetPathRange("enemies")).empty());

    std::vector<std::string> keys;
    // Keys come sorted by character code: "E" before "e", and "/" before "s", which puts the
    // shaman ahead of "enemies/goblins".
    for (auto it = m_Resources->GetAll().first; it != m_Resources->GetAll().second; ++it)
        keys.push_back(it->first);
    EXPECT_EQ(keys, (std::vector<std::string> { "Enemies/Upper", "enemies/goblin", "enemies/goblin",
                                                "enemies/goblin/shaman", "enemies/goblins" }));
    // Looking paths up reads no asset.
    EXPECT_TRUE(Loaded({ 2, 3, 4, 5, 6, 7 }).empty());
}

TEST_F(ResourceManagerTest, DependenciesLoadThroughCyclesAndOnlyWhereRecorded)
{
    // The entry of 3 names 4 and 5, and the entry of 4 names 6 and 3 again. The walk has to follow
    // entries of entries to reach 6, and to stop at the way back to 3 instead of going round.
    m_Resources->PreloadDependencies(ID(3));
    // Object 2 stays unread although it shares its path with 3: dependencies go by object, not by
    // path.
    EXPECT_EQ(Loaded({ 2, 3, 4, 5, 6, 7 }), (std::vector<int> { 3, 4, 5, 6 }));
    // Without an entry, or with an empty one, nothing is read.
    m_Resources->PreloadDependencies(ID(2));
    m_Resources->PreloadDependencies(ID(7));
    // An instance ID of 0 is accepted as well and has no entry.
    m_Resources->PreloadDependencies(0);
    // The assets passed in are not read for their own sake either: 2 and 7 are still not in
    // memory.
    EXPECT_EQ(Loaded({ 2, 7 }), (std::vector<int> {}));
}

TEST_F(ResourceManagerTest, StoredLayoutAndTracking)
{
    TypeTree tree;
    GenerateTypeTree(*m_Resources, tree);
    EXPECT_EQ(tree.m_Name, "Base");
    // Makes sure there are two children before the first and the last are taken.
    ASSERT_EQ(tree.m_Children.size(), 2u);
    const TypeTree& container = tree.m_Children.front();
    const TypeTree& dependencies = tree.m_Children.back();
    EXPECT_EQ(container.m_Name, "m_Container");
    EXPECT_EQ(container.m_Type, "map");
    // A stored container has one child, the array, whose last child describes a single element.
    // The same two steps lead to the dependency entry below.
    const TypeTree& pair = container.m_Children.front().m_Children.back();
    EXPECT_EQ(pair.m_Type, "pair");
    EXPECT_EQ(pair.m_Children.front().m_Type, "string");
    EXPECT_EQ(pair.m_Children.back().m_Type, "PPtr<Object>");
    EXPECT_EQ(dependencies.m_Name, "m_DependentAssets");
    EXPECT_EQ(dependencies.m_Type, "vector");
    const TypeTree& entry = dependencies.m_Children.front().m_Children.back();
    // The type name is part of the stored layout, so renaming the entry type would change the type
    // tree and fail here.
    EXPECT_EQ(entry.m_Type, "ResourceManager_Dependency");
    EXPECT_EQ(entry.m_Children.front().m_Name, "m_Object");
    EXPECT_EQ(entry.m_Children.back().m_Name, "m_Dependencies");
    EXPECT_TRUE(m_Resources->SkipInAssetGarbageTracking());
}
