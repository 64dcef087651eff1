/*
 * Checks that a game object stored active in an asset file takes no part in the scene, while a
 * clone made from it does. The fixture packs the JSON scene into a temporary folder, maps the file
 * into a persistent manager and keeps the prefab's instance ID. The tests then bring the prefab in
 * either by resolving that ID or by a threaded load of the whole file. One sampling function
 * gathers four signs of scene membership, and two helpers expect them to be all false or all true.
 * The managers have to be in the context before an object is loaded and stay there until it is
 * destroyed.
 */
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/ZiruzScene.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/GameCode/CloneObject.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "Runtime/TestSupport/TemporaryFolder.h"
#include "tools/packer/SceneDescription.h"
#include "tools/packer/SerializedFileWriter.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <atomic>
#include <thread>

namespace
{
    // A boat prefab stored active, as an asset file holds it: a renderer and a collider on one game object.
    const char kPrefabAssets[] = R"({ "objects": [
        { "id": 1, "class": "GameObject", "fields": {
            "m_Component": [{ "first": 4, "second": 2 }, { "first": 23, "second": 3 }, { "first": 65, "second": 4 }],
            "m_Name": "Skiff", "m_IsActive": 1 } },
        { "id": 2, "class": "Transform", "fields": { "m_GameObject": 1 } },
        { "id": 3, "class": "MeshRenderer", "fields": { "m_GameObject": 1, "m_Enabled": true } },
        { "id": 4, "class": "BoxCollider",
          "fields": { "m_GameObject": 1, "m_Enabled": true, "m_Size": { "x": 1, "y": 1, "z": 1 } } } ] })";

    // Searches the tagged and the untagged list by address, so the answer does not depend on
    // whether the object has a tag.
    bool InActiveLists(GameObject& gameObject)
    {
        ActiveGameObjectLists& lists = GetActiveGameObjectLists();
        for (List<GameObject>* list : { &lists.tagged, &lists.untagged })
            for (List<GameObject>::iterator i = list->begin(); i != list->end(); ++i)
                if (i->GetData() == &gameObject)
                    return true;
        return false;
    }

    // What the scene knows of a game object of the prefab's make, after the renderers' scene update.
    struct SceneMembership
    {
        // The four signs are kept apart so that a failure tells which part of the engine took the
        // object in.
        bool active;
        bool listed;
        bool rendered;
        bool colliding;
    };

    // The object needs both a renderer and a box collider, because the results of the queries are
    // used directly.
    SceneMembership MembershipOf(GameObject& gameObject)
    {
        // Has to come before IsInScene is read, or the renderer's answer could date from before
        // the last change of state.
        Renderer::UpdateAllRenderers();
        return { gameObject.IsActive(), InActiveLists(gameObject), gameObject.QueryComponent<Renderer>()->IsInScene(),
                 gameObject.QueryComponent<BoxCollider>()->GetShape() != nullptr };
    }

    // These are EXPECTs, so one wrong sign does not hide the others, and the text in "how" names
    // the stage that failed.
    void ExpectOutOfTheScene(GameObject& gameObject, const char* how)
    {
        const SceneMembership membership = MembershipOf(gameObject);
        EXPECT_FALSE(membership.active) << how;
        EXPECT_FALSE(membership.listed) << how;
        EXPECT_FALSE(membership.rendered) << how;
        EXPECT_FALSE(membership.colliding) << how;
    }

    void ExpectInTheScene(GameObject& gameObject, const char* how)
    {
        const SceneMembership membership = MembershipOf(gameObject);
        EXPECT_TRUE(membership.active) << how;
        EXPECT_TRUE(membership.listed) << how;
        EXPECT_TRUE(membership.rendered) << how;
        EXPECT_TRUE(membership.colliding) << how;
    }

    class PrefabAssetTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            m_Time = ProduceTyped<TimeManager>();
            // Each manager is put into the context as soon as it exists, so the ones that follow
            // and the loaded objects can find it.
            SetManagerInContext(ManagerContext::kTimeManager, m_Time);
            m_Physics = ProduceTyped<PhysicsManager>();
            SetManagerInContext(ManagerContext::kPhysicsManager, m_Physics);
            m_Physics->AwakeAfterLoad(kAwakeDefault);
            m_Scene = ProduceTyped<Scene>();
            SetManagerInContext(ManagerContext::kScene, m_Scene);

            nlohmann::json scene;
            std::string error;
            // A failed ASSERT ends SetUp and the test body is skipped, but TearDown still runs;
            // this is why the pointers and IDs below have initial values.
            ASSERT_TRUE(ParseSceneDescription(kPrefabAssets, scene, error)) << error;
            PackedFile file;
            ASSERT_TRUE(PackSceneDescription(scene, file, error)) << error;
            const std::vector<uint8_t> bytes = WriteSerializedFile(file);
            // Maps the name the tests use to the real path of the written file. The string is
            // built from a byte range, so zero bytes in the file do not cut it short.
            m_Manager.SetPathRemap("sharedassets0.assets",
                                   m_Folder.WriteFile("sharedassets0.assets", std::string(bytes.begin(), bytes.end())));
            // File ID 1 is the "id" of the game object in the JSON. Asking for the instance ID
            // does not read the object.
            m_PrefabID = m_Manager.InstanceIDFromPathAndFileID("sharedassets0.assets", 1);
        }

        void TearDown() override
        {
            // Objects go while the managers are still in the context. They are looked up by ID
            // because a test may not have loaded the prefab or made a clone.
            for (int instanceID : { m_CloneID, m_PrefabID })
                if (Object* object = FindLoadedObjectByInstanceID(instanceID))
                    DestroyObjectImmediately(object);
            // The context lets go of the managers before they are destroyed, so it never points to
            // a dead one.
            SetManagerInContext(ManagerContext::kScene, nullptr);
            SetManagerInContext(ManagerContext::kPhysicsManager, nullptr);
            SetManagerInContext(ManagerContext::kTimeManager, nullptr);
            Object::DestroyAndUnregister(m_Scene);
            Object::DestroyAndUnregister(m_Physics);
            Object::DestroyAndUnregister(m_Time);
        }

        // The whole file read on the loading thread and integrated on this one, as shared assets and
        // asset bundles load.
        void LoadTheFileThreaded()
        {
            std::atomic<bool> done(false);
            std::thread loader([&] {
                EXPECT_EQ(0, m_Manager.LoadFileCompletelyThreaded("sharedassets0.assets", nullptr, nullptr, -1, false,
                                                                  nullptr));
                // The loader waits here for work that only the loop on the main thread does. A
                // join before that loop could therefore wait forever.
                m_Manager.WaitForIntegration();
                // Set last, so the main thread keeps integrating until the loader no longer needs
                // it.
                done = true;
            });
            while (!done)
                m_Manager.IntegrateThreadedObjects(0.01f);
            loader.join();
        }

        // Resolves the ID on each call: the first use reads the object from the file if nothing
        // has loaded it yet.
        GameObject& Prefab() { return *dynamic_instanceID_cast<GameObject>(m_PrefabID); }

        // Meant for one clone per test: a second call would overwrite the ID by which TearDown
        // finds the first.
        GameObject& Instantiate()
        {
            GameObject* clone = dynamic_object_cast<GameObject>(CloneObject(Prefab()));
            EXPECT_NE(nullptr, clone);
            m_CloneID = clone->GetInstanceID();
            return *clone;
        }

        TemporaryFolder m_Folder;
        // Declared after the folder and so destroyed before it: the mapped file's folder outlives
        // the manager.
        PathNamePersistentManager m_Manager { 2 };
        TimeManager* m_Time = nullptr;
        PhysicsManager* m_Physics = nullptr;
        Scene* m_Scene = nullptr;
        int m_PrefabID = 0;
        int m_CloneID = 0;
    };
}

TEST_F(PrefabAssetTest, APrefabReadOnDemandStaysOutOfTheSceneAndItsCloneJoinsIt)
{
    GameObject& prefab = Prefab();
    ASSERT_TRUE(prefab.IsPersistent());
    // The stored flag and the effective state differ for a prefab: the flag is set although
    // IsActive gives false.
    EXPECT_TRUE(prefab.IsActiveFlagSet()) << "the stored byte is kept for its clones";
    ExpectOutOfTheScene(prefab, "read on demand");

    GameObject& clone = Instantiate();
    EXPECT_FALSE(clone.IsPersistent());
    ExpectInTheScene(clone, "its clone");
    ExpectOutOfTheScene(Prefab(), "after the clone was made");
}

TEST_F(PrefabAssetTest, APrefabOfAThreadedFileLoadStaysOutOfTheSceneAndItsCloneJoinsIt)
{
    LoadTheFileThreaded();
    // Checked before Prefab() is called, since that would read the object on demand and hide a
    // threaded load that had not delivered it.
    ASSERT_NE(nullptr, FindLoadedObjectByInstanceID(m_PrefabID)) << "integrated with its file";
    ASSERT_TRUE(Prefab().IsPersistent());
    ExpectOutOfTheScene(Prefab(), "integrated from a threaded load");
    ExpectInTheScene(Instantiate(), "its clone");
}

TEST_F(PrefabAssetTest, APrefabCannotBeActivatedInPlace)
{
    GameObject& prefab = Prefab();
    {
        LogCapture log;
        // Activate returns true although the prefab stays inactive; the refusal shows only in the
        // single log message, which ends with the object's name.
        EXPECT_TRUE(prefab.Activate());
        EXPECT_EQ(1u, log.Count());
        EXPECT_TRUE(log.Contains("GameObjects stored in assets can not be made active! (Skiff)"));
    }
    ExpectOutOfTheScene(prefab, "after Activate");
    // The flag is set already, so this asks for no new value, and it must not bring the prefab
    // into the scene either.
    prefab.SetActive(true);
    ExpectOutOfTheScene(prefab, "after SetActive");
    EXPECT_TRUE(prefab.IsActiveFlagSet());
}
