/*
 * Exercises GameObject through components that write what happens to them into the shared Events()
 * list as "label:event" lines. A test typically makes game objects with the fixture, adds labelled
 * components, clears the events of that setup and then compares the lines of the step under test,
 * which fixes the order of calls as well as their number. The later tests damage links, lists or
 * written data and expect CheckConsistency to repair them. Events() and the active game object
 * lists outlive a test, so the fixture resets what it touched.
 */
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelTestMain.h"
#include "Runtime/BaseClasses/tests/TestComponents.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/TestSupport/ObjectModel/TransferTestHelpers.h"
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>

namespace
{
    typedef std::vector<std::string> Lines;

    class GameObjectTest : public testing::Test
    {
    protected:
        void SetUp() override { Events().clear(); }
        void TearDown() override
        {
            // Tests compare the active lists with exact contents, so a game object left over from
            // an earlier test would make them fail.
            for (GameObject* gameObject : m_Made)
                DestroyGameObject(gameObject);
        }

        GameObject& Make(const std::string& name)
        {
            m_Made.push_back(NewGameObject(name));
            return *m_Made.back();
        }

        // Gives the component its label before adding it, because AddComponentInternal already
        // awakens it and the recorded lines carry the label. The returned reference stays usable
        // after the component is removed from its game object.
        template<class T = RecordingComponent>
        T& Add(GameObject& gameObject, const std::string& label)
        {
            T* component = ProduceTyped<T>();
            component->label = label;
            gameObject.AddComponentInternal(component);
            return *component;
        }

        // Copies the intrusive list into a vector in list order, so tests can compare order as
        // well as membership.
        static std::vector<GameObject*> Members(List<GameObject>& list)
        {
            std::vector<GameObject*> members;
            for (List<GameObject>::iterator i = list.begin(); i != list.end(); ++i)
                members.push_back(i->GetData());
            return members;
        }

        std::vector<GameObject*> m_Made;
    };
}

// The number after "awake" is the mode: 0 on an inactive game object, 8 on an active one. The new
// component awakens first; then all components, itself included and last, are told that it was
// added.
TEST_F(GameObjectTest, AddingAwakensWithTheActivityModeAndAnnouncesOnce)
{
    GameObject& inactive = Make("inactive");
    Add(inactive, "a");
    GameObject& active = Make("active");
    active.Activate();
    Add(active, "b");
    // Drops the lines of the setup above. "a" and "b" are there so that each game object has an
    // older component to hear about the new one.
    Events().clear();
    Add(inactive, "c");
    EXPECT_EQ((Lines { "c:awake0", "a:added c", "c:added c" }), Events());
    Events().clear();
    Add(active, "d");
    EXPECT_EQ((Lines { "d:awake8", "b:added d", "d:added d" }), Events());
    EXPECT_EQ(&active, active.GetComponentPtrAtIndex(1)->GetGameObjectPtr());
    EXPECT_EQ(RecordingComponent::kClassID, active.GetComponentClassIDAtIndex(1));
}

// Flags travel in two ways: a component takes them over when it is added, and a later SetHideFlags
// on the game object passes the new value on to components already there.
TEST_F(GameObjectTest, AddedComponentTakesTheHideFlags)
{
    GameObject& gameObject = Make("flags");
    gameObject.SetHideFlags(kHideFlagsDontSave);
    RecordingComponent& component = Add(gameObject, "a");
    EXPECT_EQ(kHideFlagsDontSave, component.GetHideFlags());
    gameObject.SetHideFlags(1);
    EXPECT_EQ(1, component.GetHideFlags());
}

// The components sit at index 0 (plain Component), 1 (camera) and 2 (light). A query by derivation
// returns the first match in that order, so the camera answers for Behaviour, while the exact
// query finds nobody of that very class.
TEST_F(GameObjectTest, QueriesByExactClassAndByDerivation)
{
    GameObject& gameObject = Make("queries");
    AddNewComponent<Component>(gameObject); // a plain component first
    Object* camera = Object::Produce(kCameraClassID);
    Object* light = Object::Produce(kLightClassID);
    gameObject.AddComponentInternal(static_cast<Component*>(camera));
    gameObject.AddComponentInternal(static_cast<Component*>(light));
    EXPECT_EQ(camera, gameObject.QueryComponentByClassID(kBehaviourClassID)) << "the first behaviour";
    EXPECT_EQ(nullptr, gameObject.QueryComponentExact(kBehaviourClassID)) << "only subclasses of Behaviour";
    EXPECT_EQ(light, gameObject.QueryComponentExact(kLightClassID));
    EXPECT_EQ(2, gameObject.CountDerivedComponents(kBehaviourClassID));
    // Counting by derivation includes the class itself: the plain component counts along with
    // camera and light.
    EXPECT_EQ(3, gameObject.CountDerivedComponents(Component::kClassID));
    EXPECT_EQ(2, gameObject.GetComponentIndex(static_cast<Component*>(light)));
    EXPECT_EQ(-1, gameObject.GetComponentIndex(nullptr));
    EXPECT_EQ(nullptr, gameObject.QueryComponentByClassID(-5));
    EXPECT_EQ(nullptr, gameObject.QueryComponentByClassID(5000));
    // A component's query searches its whole game object from the front, so the light gets the
    // plain component at index 0 and not itself.
    EXPECT_EQ(gameObject.GetComponentPtrAtIndex(0), static_cast<Component*>(light)->QueryComponent<Component>());
}

TEST_F(GameObjectTest, ActivationAndDeactivationRunTheirStepsInOrder)
{
    GameObject& gameObject = Make("hero");
    Add(gameObject, "a");
    Add(gameObject, "b");
    Events().clear();
    gameObject.Activate();
    EXPECT_TRUE(gameObject.IsActive());
    EXPECT_EQ((Lines { "a:awake8", "b:awake8" }), Events());
    // Comparing with the back of the list shows that an activated game object is appended.
    EXPECT_EQ(&gameObject, Members(GetActiveGameObjectLists().untagged).back());

    Events().clear();
    gameObject.Activate();
    EXPECT_TRUE(Events().empty()) << "activating an active game object does nothing";

    // The number after "deactivate" is the operation handed to Deactivate, so components can tell
    // a level load (1) from a plain deactivation (0).
    gameObject.Deactivate(kLevelLoadDeactivate);
    EXPECT_FALSE(gameObject.IsActive());
    EXPECT_EQ((Lines { "a:deactivate1", "b:deactivate1" }), Events());
    EXPECT_TRUE(Members(GetActiveGameObjectLists().untagged).empty());

    Events().clear();
    gameObject.Deactivate(kPlainDeactivate);
    EXPECT_TRUE(Events().empty()) << "deactivating an inactive game object does nothing";
}

// SetActive(true) differs from Activate on a game object that is already active: Activate returns
// without effect, while SetActive awakens the components once more. The game object must still be
// in the active list just once, which the size check covers.
TEST_F(GameObjectTest, SetActiveAwakensAnActiveGameObjectAgain)
{
    GameObject& gameObject = Make("again");
    Add(gameObject, "a");
    gameObject.SetActive(true);
    Events().clear();
    gameObject.SetActive(true);
    EXPECT_EQ((Lines { "a:awake8" }), Events());
    EXPECT_EQ(1u, Members(GetActiveGameObjectLists().untagged).size());
    Events().clear();
    gameObject.SetActive(false);
    EXPECT_EQ((Lines { "a:deactivate0" }), Events());
    EXPECT_FALSE(gameObject.IsActive());
    EXPECT_TRUE(Members(GetActiveGameObjectLists().untagged).empty());
}

// A persistent game object refuses activation with one logged message that carries its name and
// its instance ID, and it stays inactive.
TEST_F(GameObjectTest, GameObjectsOfAssetsCannotBeActivated)
{
    GameObject& stored = Make("Stored");
    stored.SetIsPersistent(true);
    LogCapture log;
    stored.Activate();
    EXPECT_FALSE(stored.IsActive());
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("GameObjects stored in assets can not be made active! (Stored)", log.Entries()[0].message);
    EXPECT_EQ(stored.GetInstanceID(), log.Entries()[0].instanceID);
    stored.SetIsPersistent(false);
}

// A nonzero tag files an active game object under the tagged list, tag 0 under the untagged one.
// Changing the tag moves it to the back of its new list: second is tagged before first, so the
// tagged list reads second, first although first was activated earlier.
TEST_F(GameObjectTest, TagChoosesTheActiveList)
{
    GameObject& first = Make("first");
    GameObject& second = Make("second");
    first.Activate();
    second.Activate();
    second.SetTag(5);
    first.SetTag(5);
    EXPECT_EQ((std::vector<GameObject*> { &second, &first }), Members(GetActiveGameObjectLists().tagged));
    EXPECT_TRUE(Members(GetActiveGameObjectLists().untagged).empty());
    second.SetTag(0);
    EXPECT_EQ((std::vector<GameObject*> { &second }), Members(GetActiveGameObjectLists().untagged));

    GameObject& inactive = Make("inactive");
    inactive.SetTag(3);
    EXPECT_EQ(3u, inactive.GetTag());
    EXPECT_EQ(1u, Members(GetActiveGameObjectLists().tagged).size()) << "inactive game objects are in no list";
}

// A layer change and a tag change reach components as the same message, so one SetLayer and one
// SetTag give two equal lines.
TEST_F(GameObjectTest, LayerAndTagChangesAnnounceThemselves)
{
    GameObject& gameObject = Make("layers");
    Add(gameObject, "a");
    Events().clear();
    gameObject.SetLayer(31);
    gameObject.SetTag(2);
    EXPECT_EQ(31u, gameObject.GetLayer());
    EXPECT_EQ((Lines { "a:layers", "a:layers" }), Events());

    Events().clear();
    LogCapture log;
    // 32 is the first value past the range. It is refused whole: the layer stays 31, no component
    // is told and one message is logged.
    gameObject.SetLayer(32);
    EXPECT_EQ(31u, gameObject.GetLayer());
    EXPECT_TRUE(Events().empty());
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("A game object can only be in one layer. The layer needs to be in the range [0...31]",
              log.Entries()[0].message);
    // As an unsigned number -1 becomes 4294967295, so the upper bound alone is enough to refuse
    // it.
    gameObject.SetLayer(uint32_t(-1));
    EXPECT_EQ(31u, gameObject.GetLayer());
}

// The raw value is a cache, with -1 standing for "not computed". While the game object is
// inactive, GetSupportedMessages still returns the right union of the components' masks but leaves
// the cache at -1.
TEST_F(GameObjectTest, SupportedMessagesStayStaleWhileInactive)
{
    GameObject& gameObject = Make("mask");
    RecordingComponent& a = Add(gameObject, "a");
    RecordingComponent& b = Add(gameObject, "b");
    a.supported = kSupportsCollisionStay;
    b.supported = kSupportsTransformChanged;
    EXPECT_EQ(-1, gameObject.GetSupportedMessagesRaw());
    EXPECT_EQ(kSupportsCollisionStay | kSupportsTransformChanged, gameObject.GetSupportedMessages());

    gameObject.Activate();
    gameObject.SetSupportedMessagesDirty(); // unchanged: nobody is told
    Events().clear();
    // Writing the field doesn't touch the cached mask; SetSupportedMessagesDirty has to follow. On
    // an active game object it recomputes at once and, as the union changed, tells every component
    // the new value, 17.
    b.supported = kSupportsWillRenderObject;
    gameObject.SetSupportedMessagesDirty();
    EXPECT_EQ((Lines { "a:supported17", "b:supported17" }), Events());
    EXPECT_EQ(17, gameObject.GetSupportedMessagesRaw());
}

// All components are deactivated before the first one hears that it will be destroyed, so the two
// rounds never interleave.
TEST_F(GameObjectTest, WillDestroyWarnsAfterDeactivating)
{
    GameObject& gameObject = Make("doomed");
    Add(gameObject, "a");
    Add(gameObject, "b");
    gameObject.Activate();
    Events().clear();
    gameObject.WillDestroyGameObject();
    EXPECT_TRUE(gameObject.IsDestroying());
    EXPECT_FALSE(gameObject.IsActive());
    EXPECT_EQ((Lines { "a:deactivate3", "b:deactivate3", "a:willdestroy", "b:willdestroy" }), Events());
    // Once destruction has begun the mask is no longer recomputed, and the raw value stays at -1.
    gameObject.SetSupportedMessagesDirty();
    EXPECT_EQ(-1, gameObject.GetSupportedMessagesRaw());
}

TEST_F(GameObjectTest, RemovingAComponentClearsItsLink)
{
    GameObject& gameObject = Make("remove");
    RecordingComponent& a = Add(gameObject, "a");
    RecordingComponent& b = Add(gameObject, "b");
    // Removal unlinks the component without destroying it, and the ones behind it move up: b goes
    // from index 1 to 0.
    gameObject.RemoveComponentAtIndex(0);
    EXPECT_EQ(nullptr, a.GetGameObjectPtr());
    EXPECT_EQ("RecordingComponent", a.GetName()) << "a component without a game object is named after its class";
    EXPECT_EQ(1, gameObject.GetComponentCount());
    EXPECT_EQ(0, gameObject.GetComponentIndex(&b));
    EXPECT_EQ("remove", b.GetName());
    // A component has no name of its own while it is attached; setting one renames the game
    // object.
    b.SetName("renamed");
    EXPECT_EQ("renamed", gameObject.GetName());
    gameObject.RemoveComponentAtIndex(5); // ignored
    // No game object holds this component any more, so TearDown would not reach it.
    Object::DestroyAndUnregister(&a);
}

// A damaged file's layer, negative once the scene takes it as a signed bit number, goes back to 0.
TEST_F(GameObjectTest, ConsistencyCheckPutsALayerReadOutOfRangeBackToTheDefault)
{
    // 32 is the first layer out of range, 0x9AFFFFFF has its top bit set and so is negative as a
    // signed number, and 29 is the valid case that the check must leave alone without logging.
    for (const uint32_t damaged : { 32u, 0x9AFFFFFFu, 29u })
    {
        SCOPED_TRACE(damaged);
        GameObject& written = Make("layered");
        written.SetLayer(29);
        dynamic_array<uint8_t> buffer;
        WriteToBuffer(written, buffer);
        const uint8_t layer[] = { 29, 0, 0, 0 };
        // Finds the layer by its little-endian bytes instead of a fixed offset. The first match is
        // taken, so no field written earlier may contain the same four bytes.
        const auto at = std::search(buffer.begin(), buffer.end(), std::begin(layer), std::end(layer));
        ASSERT_NE(buffer.end(), at);
        std::memcpy(&*at, &damaged, sizeof(damaged));
        GameObject& read = Make("read");
        ReadFromBuffer(read, buffer);
        // Reading accepts any value; only CheckConsistency brings the layer back into range.
        ASSERT_EQ(damaged, read.GetLayer());

        LogCapture log;
        read.CheckConsistency();
        const bool inRange = damaged < 32;
        EXPECT_EQ(inRange ? damaged : 0u, read.GetLayer());
        EXPECT_EQ(!inRange,
                  log.Contains("A game object can only be in one layer. The layer needs to be in the range [0...31]"));
    }
}

TEST_F(GameObjectTest, ConsistencyCheckRepairsLinksAndAddsATransform)
{
    GameObject& owner = Make("owner");
    GameObject& other = Make("other");
    RecordingComponent& broken = Add(owner, "broken");
    RecordingComponent& stolen = Add(owner, "stolen");
    Add(other, "kept");
    // Nothing takes the component out of owner's list, so both game objects now list it while its
    // own link names only other.
    other.AddComponentInternal(&stolen); // now linked to the other game object
    broken.ResetAfterCopy(); // link dropped
    LogCapture log;
    owner.CheckConsistency();
    EXPECT_TRUE(log.Contains("Component (RecordingComponent) has a broken GameObject reference. Fixing!"));
    EXPECT_TRUE(log.Contains("Failed to load component (RecordingComponent)! Removing it!"));
    EXPECT_TRUE(log.Contains("Transform component could not be found on game object. Adding one!"));
    // The two faults are told apart by the link: a component with no link is linked again, one
    // that names another game object is dropped from this list.
    EXPECT_EQ(&owner, broken.GetGameObjectPtr());
    EXPECT_EQ(13, stolen.GetHideFlags());
    // Two entries came in, one was dropped and the Transform was added, which makes two again.
    ASSERT_EQ(2, owner.GetComponentCount());
    EXPECT_EQ(&broken, owner.GetComponentPtrAtIndex(0));
    EXPECT_EQ(kTransformClassID, owner.GetComponentClassIDAtIndex(1)) << "the Transform goes at the end";
    for (const LogCapture::Entry& entry : log.Entries())
    {
        EXPECT_EQ(kLogError, entry.mode);
        EXPECT_EQ(owner.GetInstanceID(), entry.instanceID);
    }

    log.Clear();
    other.CheckConsistency();
    // "kept" and "stolen" are still there besides the new Transform: repairing owner did not take
    // the stolen component away from its rightful game object.
    EXPECT_EQ(3, other.GetComponentCount()) << "only the Transform was missing";
}

// A damaged file's entry names an object of another class than the entry's: no query, message or
// walk takes it for the entry's class, and the consistency check removes it.
TEST_F(GameObjectTest, AnEntryNamingAnObjectOfAnotherClassIsNeverTakenForItsClass)
{
    GameObject& gameObject = Make("damaged");
    GameObject& owner = Make("owner");
    CatchAllComponent* other = ProduceTyped<CatchAllComponent>();
    owner.AddComponentInternal(other);
    // The entry states one class while its instance ID leads to an object of another. Pushing it
    // straight into the container skips the awakening and linking that AddComponentInternal does.
    GameObject::ComponentPair entry { RecordingComponent::kClassID, LazyObjectPtr<Component>() };
    entry.component.SetInstanceID(other->GetInstanceID());
    gameObject.GetComponentContainerInternal().push_back(entry);
    EXPECT_EQ(nullptr, gameObject.GetComponentPtrAtIndex(0));
    EXPECT_EQ(nullptr, gameObject.QueryComponentByClassID(RecordingComponent::kClassID));
    // Adding a component tells the others, the damaged entry's object never as a RecordingComponent.
    Events().clear();
    Add(gameObject, "added");
    EXPECT_EQ(Events(), (Lines { "added:awake0", "added:added added" }));
    LogCapture log;
    gameObject.CheckConsistency();
    EXPECT_TRUE(log.Contains("Failed to load component (RecordingComponent)! Removing it!"));
    EXPECT_EQ(-1, gameObject.GetComponentIndex(other));
    // Dropping the false entry must not touch the object it named, which still belongs to owner.
    EXPECT_EQ(&owner, other->GetGameObjectPtr());
}

TEST_F(GameObjectTest, ComponentMissingFromItsGameObjectIsAddedBack)
{
    GameObject& gameObject = Make("lost");
    RecordingComponent& component = Add(gameObject, "a");
    // Leaves a one-sided link, the reverse of a game object whose component lost its link. Here
    // the component repairs it by adding itself back.
    gameObject.ResetAfterCopy(); // empties the list, the component keeps its link
    EXPECT_EQ(0, gameObject.GetComponentCount());
    LogCapture log;
    component.CheckConsistency();
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("CheckConsistency: GameObject does not reference component RecordingComponent. Fixing.",
              log.Entries()[0].message);
    EXPECT_EQ(0, gameObject.GetComponentIndex(&component));
    log.Clear();
    // A second run logs nothing, so the first one really restored the entry.
    component.CheckConsistency();
    EXPECT_EQ(0u, log.Count());
}

TEST_F(GameObjectTest, AwakeAfterLoadFilesTheGameObjectByItsFlags)
{
    GameObject& gameObject = Make("loaded");
    gameObject.SetTag(7);
    gameObject.Activate();
    // The game object is already in the tagged list when it is filed again, and it must not appear
    // there twice.
    gameObject.AwakeAfterLoad(kAwakeDidLoadFromDisk);
    EXPECT_EQ(1u, Members(GetActiveGameObjectLists().tagged).size());
    // Without components the computed mask is 0, which differs from the -1 of a mask never
    // computed.
    EXPECT_EQ(0, gameObject.GetSupportedMessagesRaw());
}

// Test class IDs must lie from kPlayerClassIDCount up to, but not including,
// kClassIDCountWithTestClasses. An ID past the registry's maximum would be left out of the
// derivation tables, and queries by derivation would miss it.
TEST(TestClassIDs, TestClassesSitAboveThePlayersTableAndInsideTheRegistry)
{
    EXPECT_EQ(kClassIDCountWithTestClasses, Object::GetMaxClassID());
    const int testClasses[] = { RecordingComponent::kClassID,  InheritingComponent::kClassID,
                                OverridingComponent::kClassID, CatchAllComponent::kClassID,
                                MismatchComponent::kClassID,   MismatchChild::kClassID,
                                SpawningComponent::kClassID };
    for (int classID : testClasses)
    {
        EXPECT_GE(classID, kPlayerClassIDCount) << "a player's gap may be named by a file";
        EXPECT_LT(classID, kClassIDCountWithTestClasses);
        EXPECT_TRUE(Object::IsDerivedFromClassID(classID, kComponentClassID)) << classID;
    }
    EXPECT_TRUE(Object::IsDerivedFromClassID(MismatchChild::kClassID, MismatchComponent::kClassID));
    for (const std::string& message : ObjectModelStartupMessages())
        EXPECT_EQ(std::string::npos, message.find("Predefined maximum classID is too low")) << message;
}
