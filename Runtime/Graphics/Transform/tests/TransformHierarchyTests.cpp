/*
 * Checks how Transform keeps its links, sends change messages, looks up paths, repairs loaded
 * data, serializes itself and takes part in activation. The tests build small hierarchies with
 * Make, act on them and compare the resulting links, poses, messages and logs. A link has two
 * sides, the child's father pointer and the father's child list; damaged data is staged by writing
 * one side alone through TransformTestAccess::SetFather or GetChildrenInternal, and
 * CheckConsistency or an AwakeFromLoadQueue then has to make both agree. ChangeListener::Heard()
 * records deliveries across all listeners in order, so it is cleared before each test and again
 * before the steps that compare it.
 */
#include "Runtime/Graphics/Transform/tests/TransformTestSupport.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/TestSupport/ObjectModel/TransferTestHelpers.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <limits>

namespace
{
    typedef std::vector<int> Masks;

    // Takes the address of each child that GetChild returns by reference, so it needs a list whose
    // entries all resolve. Tests that plant broken entries call it only after the repair.
    std::vector<const Transform*> Children(const Transform& t)
    {
        std::vector<const Transform*> children;
        for (int i = 0; i < t.GetChildrenCount(); ++i)
            children.push_back(&t.GetChild(i));
        return children;
    }

    class TransformHierarchyTest : public TransformTest
    {
    protected:
        void SetUp() override { ChangeListener::Heard().clear(); }
    };
}

TEST_F(TransformHierarchyTest, ParentingUnderADescendantIsRefusedAndChangesNothing)
{
    Transform& root = Make("root");
    Transform& child = Make("child", &root);
    Transform& grandchild = Make("grandchild", &child);
    ChangeListener& listener = Listen(root);
    // Accepting this would close the ring root, child, grandchild, root, and a walk up the fathers
    // would then never reach an end. A transform as its own parent is the shortest such ring.
    EXPECT_FALSE(root.SetParent(&grandchild));
    EXPECT_FALSE(root.SetParent(&root));
    EXPECT_EQ(nullptr, root.GetParent());
    EXPECT_TRUE(Children(grandchild).empty());
    EXPECT_EQ(std::vector<const Transform*> { &child }, Children(root));
    EXPECT_TRUE(listener.masks.empty());
    // The two queries treat the transform itself differently: CountAncestors leaves it out, giving
    // 2 for child and root, while IsChildOf counts it, so root is a child of root.
    EXPECT_EQ(2, grandchild.CountAncestors());
    EXPECT_EQ(&root, &grandchild.GetRoot());
    EXPECT_TRUE(grandchild.IsChildOf(root));
    EXPECT_TRUE(root.IsChildOf(root));
    EXPECT_FALSE(root.IsChildOf(grandchild));
}

TEST_F(TransformHierarchyTest, ReparentingWithAndWithoutTheWorldPose)
{
    Transform& a = Make("a");
    // A turn of 45 degrees around y with scale 2, so keeping the world pose under b has to change
    // the local position, rotation and scale.
    a.SetLocalTRS(Vector3f(1, 2, 3), Quaternionf(0, 0.38268343F, 0, 0.92387953F), Vector3f(2, 2, 2));
    Transform& b = Make("b");
    b.SetLocalPosition(Vector3f(-4, 0, 1));
    Transform& first = Make("first", &a);
    Transform& moving = Make("moving", &a);
    Transform& last = Make("last", &a);
    moving.SetLocalPosition(Vector3f(1, 0, 0));
    ChangeListener& listener = Listen(moving);

    const Vector3f worldPosition = moving.GetPosition();
    const Quaternionf worldRotation = moving.GetRotation();
    // Local (1, 0, 0) under a lies at about (2.41, 2, 1.59) in the world. Under b at (-4, 0, 1)
    // that needs a local position of about (6.41, 2, 0.59), and the local scale becomes 2 because
    // b does not scale.
    ASSERT_TRUE(moving.SetParent(&b, kWorldPositionStays));
    ExpectNear(worldPosition, moving.GetPosition());
    ExpectSameRotation(worldRotation, moving.GetRotation());
    ExpectNear(Vector3f(2, 2, 2), moving.GetLocalScale());
    // Keeping the world pose writes the local values as well as the link, and the listener hears
    // four separate messages in this order. Passing 0 below leaves the local values alone and
    // sends a single one.
    EXPECT_EQ((Masks { kRotationChanged, kPositionChanged, 11, kParentChanged }), listener.masks);
    EXPECT_EQ((std::vector<const Transform*> { &first, &last }), Children(a));
    EXPECT_EQ(std::vector<const Transform*> { &moving }, Children(b));
    EXPECT_EQ(&b, moving.GetParent());

    listener.masks.clear();
    const Vector3f local = moving.GetLocalPosition();
    ASSERT_TRUE(moving.SetParent(&a, 0));
    EXPECT_EQ(Masks { 43 }, listener.masks);
    EXPECT_EQ(local, moving.GetLocalPosition());
    // A transform that comes back is appended: moving sat between first and last before and now
    // follows both.
    EXPECT_EQ((std::vector<const Transform*> { &first, &last, &moving }), Children(a));

    ASSERT_TRUE(moving.SetParent(nullptr));
    EXPECT_EQ(nullptr, moving.GetParent());
    EXPECT_EQ((std::vector<const Transform*> { &first, &last }), Children(a));
}

TEST_F(TransformHierarchyTest, ParentingIsRefusedWhileAGameObjectIsBeingDestroyed)
{
    Transform& parent = Make("parent");
    Transform& child = Make("child");
    Transform& other = Make("other");
    // From here on this game object's transform is refused in both roles, as a new parent and as
    // the one being moved. The last call shows that child itself can still be parented elsewhere.
    parent.GetGameObject().WillDestroyGameObject();
    EXPECT_FALSE(child.SetParent(&parent));
    EXPECT_FALSE(parent.SetParent(&other));
    EXPECT_TRUE(child.SetParent(&other));
}

TEST_F(TransformHierarchyTest, ParentingIsAllowedWhileAGameObjectIsBeingActivatedOrDeactivated)
{
    struct Case
    {
        const char* change;
        void (*apply)(GameObject&);
    };
    // The cases run in this order on one game object that starts deactivated. By the third it is
    // already inactive, and the watcher is still expected to make its attempts.
    const Case cases[] = {
        { "Activate", [](GameObject& g) { g.Activate(); } },
        { "Deactivate", [](GameObject& g) { g.Deactivate(kPlainDeactivate); } },
        { "SetActive(false)", [](GameObject& g) { g.SetActive(false); } },
        { "SetActive(true)", [](GameObject& g) { g.SetActive(true); } },
    };
    Transform& changing = Make("changing");
    Transform& other = Make("other");
    changing.GetGameObject().Deactivate(kPlainDeactivate);
    ReparentOnActivation& watcher = *AddNewComponent<ReparentOnActivation>(changing.GetGameObject());
    // The target is shared by all watchers, so it is set only once the setup is done and cleared
    // at the end; otherwise it would go on pointing at a transform of this test.
    ReparentOnActivation::Target() = &other;
    for (const Case& c : cases)
    {
        watcher.allowed.clear();
        // Undoes the reparenting of the previous case, so each case starts with changing as a root
        // and its first attempt is a real move.
        ASSERT_TRUE(changing.SetParent(nullptr));
        c.apply(changing.GetGameObject());
        // Only the cycle is refused: the other transform is above the changing one by then.
        EXPECT_EQ(watcher.allowed, (std::vector<bool> { true, false })) << c.change;
        EXPECT_EQ(changing.GetParent(), &other) << c.change;
        EXPECT_EQ(other.GetParent(), nullptr) << c.change;
        EXPECT_EQ(std::vector<const Transform*> { &changing }, Children(other)) << c.change;
    }
    ReparentOnActivation::Target() = nullptr;
}

TEST_F(TransformHierarchyTest, ChangesReachListeningChildrenAndInvalidateEveryCache)
{
    Transform& root = Make("root");
    Transform& child = Make("child", &root);
    Transform& quiet = Make("quiet", &child);
    Transform& second = Make("second", &root);
    ChangeListener& rootListener = Listen(root);
    ChangeListener& childListener = Listen(child);
    ChangeListener& secondListener = Listen(second);
    // Both caches are filled first; without this the later checks that they are empty would prove
    // nothing.
    quiet.GetLocalToWorldMatrix();
    second.GetLocalToWorldMatrix();
    ChangeListener::Heard().clear();

    // Half a turn around z. The root only rotates, but its descendants also swing around it, so
    // they hear a position change on top of the rotation.
    root.SetLocalRotation(Quaternionf(0, 0, 1, 0));
    EXPECT_EQ(Masks { kRotationChanged }, rootListener.masks);
    EXPECT_EQ(Masks { kRotationChanged | kPositionChanged }, childListener.masks);
    EXPECT_EQ(Masks { kRotationChanged | kPositionChanged }, secondListener.masks);
    // A parent hears before its children, and siblings follow the order of the child list. The
    // transform without a listener is absent here, yet its cache must be dropped all the same.
    EXPECT_EQ((std::vector<const ChangeListener*> { &rootListener, &childListener, &secondListener }),
              ChangeListener::Heard());
    EXPECT_FALSE(quiet.HasCachedLocalToWorld());
    EXPECT_FALSE(second.HasCachedLocalToWorld());
    EXPECT_EQ(kSupportsTransformChanged, root.GetSupportedMessages());
    EXPECT_EQ(0, quiet.GetSupportedMessages());

    ChangeListener::Heard().clear();
    MessageData data = MessageData::Int(77);
    // A broadcast goes down from where it is sent: neither the root nor the sibling hears this
    // one. The value 77 arrives unchanged.
    child.BroadcastMessageAny(kTransformChanged, data);
    EXPECT_EQ(std::vector<const ChangeListener*> { &childListener }, ChangeListener::Heard());
    EXPECT_EQ(77, childListener.masks.back());
    ChangeListener::Heard().clear();
    root.BroadcastMessageAny(kTransformChanged, data);
    EXPECT_EQ((std::vector<const ChangeListener*> { &rootListener, &childListener, &secondListener }),
              ChangeListener::Heard());

    root.GetLocalToWorldMatrix();
    quiet.GetLocalToWorldMatrix();
    rootListener.masks.clear();
    // Clears the caches of the whole subtree but sends no message, which is why the root's masks
    // stay empty.
    root.InvalidateCacheRecursive();
    EXPECT_FALSE(root.HasCachedLocalToWorld());
    EXPECT_FALSE(quiet.HasCachedLocalToWorld());
    EXPECT_TRUE(rootListener.masks.empty());
}

TEST_F(TransformHierarchyTest, RelativeLookupTakesTheFirstMatchingChild)
{
    Transform& root = Make("root");
    Transform& a1 = Make("a", &root);
    Transform& a2 = Make("a", &root);
    Transform& b = Make("b", &a2);
    Make("ab", &root);
    EXPECT_EQ(&a1, root.FindChild("a"));
    // The first child called a is taken for good. It has no child b, and the search does not go
    // back to try the second a, although that one has a b.
    EXPECT_EQ(nullptr, root.FindChild("a/b"));
    EXPECT_EQ(&b, a2.FindChild("b"));
    EXPECT_EQ(&a2, b.FindChild(".."));
    // Goes from b up to a2, up to root and then down to the first a, so the path ends at a1 and
    // not at the transform it came through.
    EXPECT_EQ(&a1, b.FindChild("../../a"));
    // A root has no parent, so ".." finds nothing there, and neither does a path that continues
    // from it.
    EXPECT_EQ(nullptr, root.FindChild(".."));
    EXPECT_EQ(nullptr, root.FindChild("../a"));
    EXPECT_EQ(nullptr, root.FindChild("..x"));
    EXPECT_EQ(nullptr, root.FindChild("c"));
    EXPECT_EQ(nullptr, root.FindChild(nullptr));
}

TEST_F(TransformHierarchyTest, RelativeLookupStopsNestingBeyondTwoThousandLevels)
{
    Transform* t = &Make("top");
    Transform& top = *t;
    std::string path;
    // Adds one level and one path segment per round. At i = 1999 the path has 2,000 names and must
    // still be found; the last round makes it 2,001, and the lookup gives up although the
    // transform exists.
    for (int i = 0; i < 2001; ++i)
    {
        t = &Make("n", t);
        path += i == 0 ? "n" : "/n";
        if (i == 1999)
        {
            EXPECT_EQ(t, top.FindChild(path.c_str()));
        }
    }
    EXPECT_EQ(nullptr, top.FindChild(path.c_str()));
    // The counter is back at zero afterwards.
    EXPECT_NE(nullptr, top.FindChild("n/n"));
}

TEST_F(TransformHierarchyTest, AbsoluteLookupOverActiveGameObjects)
{
    Transform& world = Make("world");
    Transform& house = Make("house", &world);
    Transform& door = Make("door", &house);
    // Left inactive on purpose: a lookup over active game objects must miss it, while FindChild on
    // its parent still finds it.
    Transform& inactive = Make("attic", &house);
    for (Transform* t : { &world, &house, &door })
        t->GetGameObject().Activate();

    EXPECT_EQ(&door, FindTransformByPath("world/house/door"));
    EXPECT_EQ(&door, FindTransformByPath("/world/house/door"));
    // Without a leading slash the first name may match below a root, so house is found under
    // world. With the slash the first name has to be a root, and the same path finds nothing.
    EXPECT_EQ(&door, FindTransformByPath("house/door"));
    EXPECT_EQ(nullptr, FindTransformByPath("/house/door"));
    EXPECT_EQ(&world, FindTransformByPath("world/"));
    // A leading slash makes even FindChild start from the roots, whatever transform it is called
    // on.
    EXPECT_EQ(&world, house.FindChild("/world"));
    EXPECT_EQ(nullptr, FindTransformByPath("world/house/attic"));
    EXPECT_EQ(&inactive, house.FindChild("attic"));
    EXPECT_EQ(nullptr, FindTransformByPath(""));
    EXPECT_EQ(nullptr, FindTransformByPath("/"));
    EXPECT_EQ(nullptr, FindTransformByPath("world/garden"));
}

TEST_F(TransformHierarchyTest, ConsistencyCheckRepairsLoadedValuesAndLists)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Transform& parent = Make("parent");
    Transform& child = Make("child");
    Transform& stranger = Make("stranger");
    // Non-finite components become zero before the rotation is normalized, since a NaN would spoil
    // the length: (0, 0, 2, NaN) turns into (0, 0, 2, 0) and then (0, 0, 1, 0).
    TransformTestAccess::SetLocalValues(child, Quaternionf(0, 0, 2, nan), Vector3f(inf, 1, -inf), Vector3f(1, nan, 1));
    // Sets only the child's side of the link. The child's check has to add it to the parent's
    // list, which then holds three entries: the stranger, the missing one and the child.
    TransformTestAccess::SetFather(child, &parent);
    parent.GetChildrenInternal().push_back(LazyObjectPtr<Transform>(&stranger));
    LazyObjectPtr<Transform> missing;
    missing.SetInstanceID(-999998);
    parent.GetChildrenInternal().push_back(missing);

    LogCapture log;
    child.CheckConsistency();
    EXPECT_EQ(Quaternionf(0, 0, 1, 0), child.GetLocalRotation());
    EXPECT_EQ(Vector3f(0, 1, 0), child.GetLocalPosition());
    EXPECT_EQ(Vector3f(1, 0, 1), child.GetLocalScale());
    // The type must follow from the repaired scale (1, 0, 1), not from the values as loaded.
    EXPECT_EQ(kScaleNonUniform | kScaleOddNegative, child.GetLocalTransformType());
    EXPECT_EQ(3, parent.GetChildrenCount());

    // The parent's check drops entries that do not name it as father or do not resolve, and keeps
    // the child added above. The list is checked from the front, so the stranger is reported
    // first.
    parent.CheckConsistency();
    EXPECT_EQ(std::vector<const Transform*> { &child }, Children(parent));
    const std::vector<LogCapture::Entry> entries = log.Entries();
    ASSERT_EQ(2u, entries.size());
    EXPECT_EQ("CheckConsistency: Transform child has another parent", entries[0].message);
    EXPECT_EQ(1279, entries[0].line);
    // The first message carries the ID of the stranger, which exists; the second has no child
    // object to name and carries the parent's ID.
    EXPECT_EQ(stranger.GetInstanceID(), entries[0].instanceID);
    EXPECT_EQ("CheckConsistency: Transform child can't be loaded", entries[1].message);
    EXPECT_EQ(1257, entries[1].line);
    EXPECT_EQ(parent.GetInstanceID(), entries[1].instanceID);
    EXPECT_EQ("Runtime/Graphics/Transform", entries[1].file);
}

TEST_F(TransformHierarchyTest, ConsistencyCheckBreaksAFatherRing)
{
    // a → b → c → a, as a damaged file could hold it, with d hanging below the ring.
    Transform& a = Make("a");
    Transform& b = Make("b", &a);
    Transform& c = Make("c", &b);
    Transform& d = Make("d", &c);
    // Both sides of the closing link are written, so nothing but the ring itself is wrong and the
    // check cannot find it by comparing lists.
    TransformTestAccess::SetFather(a, &c);
    c.GetChildrenInternal().push_back(LazyObjectPtr<Transform>(&a));

    LogCapture log;
    // Going up from d leads into the ring and never back to d, so the walk must stop by itself. As
    // d is no member of the ring, nothing is logged and its link stays.
    d.CheckConsistency();
    EXPECT_EQ(0u, log.Count());
    // Detaching b opens the ring into b > c > a, with d still under c. The later checks of a and c
    // then find nothing to repair, and d has two ancestors, c and b.
    b.CheckConsistency();
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("CheckConsistency: Transform is its own ancestor. Detaching it from its parent.",
              log.Entries()[0].message);
    EXPECT_EQ(nullptr, b.GetParent());
    EXPECT_TRUE(Children(a).empty());
    a.CheckConsistency();
    c.CheckConsistency();
    EXPECT_EQ(1u, log.Count());
    EXPECT_EQ(&b, &d.GetRoot());
    EXPECT_EQ(2, d.CountAncestors());
    ExpectNear(Vector3f::zero, d.GetPosition());
    d.GetLocalToWorldMatrix();
}

TEST_F(TransformHierarchyTest, LoadingRepairsHierarchiesThatLeadBackBeforeAnythingWakes)
{
    // Links as damaged files could hold them, each case on a chain c under b under a.
    struct Case
    {
        const char* name;
        void (*damage)(Transform& a, Transform& b, Transform& c);
        const char* message;
    } cases[] = {
        { "a transform its own parent",
          [](Transform& a, Transform&, Transform&) {
              TransformTestAccess::SetFather(a, &a);
              a.GetChildrenInternal().push_back(LazyObjectPtr<Transform>(&a));
          },
          "CheckConsistency: Transform is its own ancestor. Detaching it from its parent." },
        { "two transforms each other's parent",
          [](Transform& a, Transform& b, Transform&) {
              TransformTestAccess::SetFather(a, &b);
              b.GetChildrenInternal().push_back(LazyObjectPtr<Transform>(&a));
          },
          "CheckConsistency: Transform is its own ancestor. Detaching it from its parent." },
        { "a root among its own children",
          [](Transform& a, Transform&, Transform& c) {
              // Only the list is damaged here: a has no father, yet its grandchild lists it, so a
              // walk down the children would come round to a again.
              c.GetChildrenInternal().push_back(LazyObjectPtr<Transform>(&a));
          },
          "CheckConsistency: Transform child has another parent" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The reader comes first in its queue, so it wakes before the transforms do.
        GameObject* readerObject = NewGameObject("reader");
        m_Made.push_back(readerObject);
        PoseReader& reader = *AddNewComponent<PoseReader>(*readerObject);
        Transform& a = Make("a");
        Transform& b = Make("b", &a);
        Transform& last = Make("c", &b);
        // Hangs the reader below the damaged chain, so working out its pose climbs through a. It
        // wakes first, so the chain must already be repaired by then.
        AddNewComponent<Transform>(*readerObject)->SetParent(&a, 0);
        c.damage(a, b, last);

        AwakeFromLoadQueue queue;
        // The list type is spelled out because the pointers have different types, from which no
        // common element type could be deduced.
        for (Object* object : std::initializer_list<Object*> { &reader, &a, &b, &last })
            queue.Add(*object);
        LogCapture log;
        queue.AwakeFromLoadSorted(kAwakeDidLoadThreaded);
        ASSERT_EQ(1u, log.Count());
        EXPECT_EQ(c.message, log.Entries()[0].message);
        // Whichever transform of a ring wakes first leaves it: the chain keeps one root.
        const Transform* chain[] = { &a, &b, &last };
        int roots = 0;
        for (const Transform* transform : chain)
        {
            roots += transform->GetParent() == nullptr ? 1 : 0;
            // With a and b as each other's parent, a leaving gives a > b > c, where c has two
            // ancestors; b leaving puts a and c directly below b, with one each. Two is the limit
            // in either case.
            EXPECT_LE(transform->CountAncestors(), 2);
            for (const Transform* child : Children(*transform))
                EXPECT_EQ(transform, child->GetParent()) << child->GetName();
        }
        EXPECT_EQ(1, roots);
        ExpectNear(Vector3f::zero, reader.position);
    }
}

// A child whose father's list lost it would keep pointing at the father once that is destroyed.
TEST_F(TransformHierarchyTest, LoadingListsAChildWhoseFatherDoesNotListIt)
{
    Transform& a = Make("a");
    Transform& b = Make("b", &a);
    Transform& c = Make("c", &b);
    // Empties only the father's side; c still names b, and that pointer is what the load has to
    // rebuild the list from.
    b.GetChildrenInternal().clear();
    AwakeFromLoadQueue queue;
    for (Object* object : std::initializer_list<Object*> { &a, &b, &c })
        queue.Add(*object);
    queue.AwakeFromLoadSorted(kAwakeDidLoadThreaded);
    EXPECT_EQ(std::vector<const Transform*> { &c }, Children(b));
    EXPECT_EQ(&b, c.GetParent());
}

// Every child a loaded list keeps is a transform: callers take each child by reference.
TEST_F(TransformHierarchyTest, LoadingErasesChildEntriesThatNameNoTransform)
{
    Transform& father = Make("father");
    Transform& child = Make("child", &father);
    const int unknownID = 2 * 123456789;
    // The case rests on an ID that no loaded object has, so this is verified first.
    ASSERT_EQ(nullptr, FindLoadedObjectByInstanceID(unknownID));
    // Two ways an entry can fail: the first ID belongs to no object, the second to a live game
    // object. Checking only that something is loaded would let the second one through.
    for (const int instanceID : { unknownID, child.GetGameObjectInstanceID() })
    {
        LazyObjectPtr<Transform> entry;
        entry.SetInstanceID(instanceID);
        father.GetChildrenInternal().push_back(entry);
    }
    AwakeFromLoadQueue queue;
    for (Object* object : std::initializer_list<Object*> { &father, &child })
        queue.Add(*object);
    LogCapture log;
    queue.AwakeFromLoadSorted(kAwakeDidLoadThreaded);
    // Each bad entry is reported once, with the ID of the father whose list held it, and the valid
    // child stays in place.
    ASSERT_EQ(2u, log.Count());
    for (const LogCapture::Entry& entry : log.Entries())
    {
        EXPECT_EQ("CheckConsistency: Transform child can't be loaded", entry.message);
        EXPECT_EQ(father.GetInstanceID(), entry.instanceID);
    }
    EXPECT_EQ(std::vector<const Transform*> { &child }, Children(father));
}

// A transform of no game object is swept by the unused-asset collection, which keeps a hierarchy's
// transforms through their game objects: whether a damaged file made it a father or a child, the
// hierarchy must hold no link to it once it is deleted.
TEST_F(TransformHierarchyTest, LoadingTakesATransformOfNoGameObjectOutOfItsHierarchy)
{
    // Each case links the lost transform into root > kept, as its father or as its child, with the
    // other side's list holding the link or not.
    struct Case
    {
        const char* name;
        bool lostIsFather;
        bool linkListed;
    } cases[] = {
        { "a father listing its child", true, true },
        { "a father its child names alone", true, false },
        { "a child its father lists", false, true },
        { "a child naming a father that does not list it", false, false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Transform& root = Make("root");
        // When the lost transform is to be the father, kept starts without a parent, because its
        // father link is set to the lost one below.
        Transform& kept = Make("kept", c.lostIsFather ? nullptr : &root);
        // Produced directly instead of through Make, so it belongs to no game object.
        Transform& lost = *ProduceTyped<Transform>();
        lost.Reset();
        Transform& father = c.lostIsFather ? lost : kept;
        Transform& child = c.lostIsFather ? kept : lost;
        if (c.lostIsFather)
        {
            // Puts the lost transform between the two, root > lost > kept, with this upper link
            // complete on both sides. Only the lower link varies between the cases.
            TransformTestAccess::SetFather(lost, &root);
            root.GetChildrenInternal().push_back(LazyObjectPtr<Transform>(&lost));
        }
        // The child names its father in every case; linkListed decides only whether the father's
        // list agrees.
        TransformTestAccess::SetFather(child, &father);
        if (c.linkListed)
            father.GetChildrenInternal().push_back(LazyObjectPtr<Transform>(&child));

        AwakeFromLoadQueue queue;
        for (Object* object : std::initializer_list<Object*> { &root, &kept, &lost })
            queue.Add(*object);
        LogCapture log;
        queue.AwakeFromLoadSorted(kAwakeDidLoadThreaded);
        // The number of messages may differ between the cases, so only a minimum is required, but
        // each one must carry the same text.
        ASSERT_GE(log.Count(), 1u);
        for (const LogCapture::Entry& entry : log.Entries())
            EXPECT_EQ("CheckConsistency: Transform child can't be loaded", entry.message);
        // Both directions are cut on the lost transform as well, so it names no father and lists
        // no child.
        EXPECT_EQ(nullptr, lost.GetParent());
        EXPECT_EQ(0, lost.GetChildrenCount());

        // As the collection sweeps it; every walk below reads only what stays.
        Object::DestroyAndUnregister(&lost);
        const std::vector<const Transform*> rootChildren =
            c.lostIsFather ? std::vector<const Transform*>() : std::vector<const Transform*> { &kept };
        EXPECT_EQ(rootChildren, Children(root));
        // If its father was the lost transform, kept becomes a root; it is not handed up to the
        // grandparent, whose list ends up empty.
        EXPECT_EQ(c.lostIsFather ? nullptr : &root, kept.GetParent());
        EXPECT_EQ(0, kept.GetChildrenCount());
        ExpectNear(Vector3f::zero, kept.GetPosition());
    }
}

namespace
{
    // Shared between the test and its thread. The test fills in the pointers, the thread writes
    // cachesCleared and leafPosition, and the test reads those only after the thread has ended. It
    // lives on the test's stack, so the test must wait for the thread.
    struct DeepWalk
    {
        Transform* root;
        Transform* leaf;
        ChangeListener* listener;
        bool cachesCleared;
        Vector3f leafPosition;
    };

    void* WalkDeepHierarchy(void* userData)
    {
        DeepWalk& walk = *static_cast<DeepWalk*>(userData);
        walk.root->SendTransformChanged(kPositionChanged);
        // Fills the leaf's cache so that clearing it from the root can be observed; the result is
        // noted before the matrix is asked for again, which may fill the cache once more.
        walk.leaf->GetLocalToWorldMatrix();
        walk.root->InvalidateCacheRecursive();
        walk.cachesCleared = !walk.leaf->HasCachedLocalToWorld();
        MessageData data = MessageData::Int(5);
        walk.root->BroadcastMessageAny(kTransformChanged, data);
        walk.leafPosition = walk.leaf->GetLocalToWorldMatrix().GetPosition();
        walk.leaf->CheckConsistency();
        return nullptr;
    }
}

TEST_F(TransformHierarchyTest, DeepHierarchiesAreWalkedWithoutTheCallStack)
{
    // Far deeper than a small thread stack could hold as nested calls.
    const int depth = 8000;
    Transform* t = &Make("root");
    Transform& root = *t;
    for (int i = 1; i < depth; ++i)
    {
        t = &Make("n", t);
        t->SetLocalPosition(Vector3f(0, 1, 0));
    }
    // The listener is added once the chain is complete, so it records only what the thread sends:
    // the position change and then the broadcast value 5.
    DeepWalk walk { &root, t, &Listen(*t), false, Vector3f::zero };
    Thread thread;
    // 256 KiB over 8,000 levels leaves about 32 bytes for each, too little for a nested call per
    // level, so a recursive walk would overflow the stack.
    ASSERT_TRUE(thread.Run(&WalkDeepHierarchy, &walk, 256 * 1024));
    thread.WaitForExit();
    EXPECT_TRUE(walk.cachesCleared);
    EXPECT_EQ((Masks { kPositionChanged, 5 }), walk.listener->masks);
    // The root sits at the origin and each of the 7,999 transforms below it adds 1 to y, so the
    // leaf ends at 7,999. The tolerance leaves room for rounding over that many steps.
    ExpectNear(Vector3f(0, depth - 1, 0), walk.leafPosition, 1e-2F);
}

TEST_F(TransformHierarchyTest, SerializedFormRoundTripsPoseAndLinks)
{
    Transform& parent = Make("parent");
    Transform& source = Make("source", &parent);
    Transform& child = Make("child", &source);
    // The rotation already has unit length, as 0.36 + 0.64 = 1, and the scale is the same on all
    // axes, which the type check after reading relies on.
    source.SetLocalTRS(Vector3f(1, 2, 3), Quaternionf(0, 0.6F, 0, 0.8F), Vector3f(2, 2, 2));

    TypeTree tree;
    GenerateTypeTree(source, tree);
    // Fixes the names, order, sizes and flags of the stored fields: four floats take 16 bytes,
    // three take 12, and -1 marks the array's variable length. Links to children are strong, the
    // one to the father is weak.
    ExpectTypeTreeNodes(tree, {
                                  { "m_LocalRotation", "Quaternionf", 16, kMetaSimpleEditor },
                                  { "m_LocalPosition", "Vector3f", 12, kMetaSimpleEditor | kMetaVectorStyle },
                                  { "m_LocalScale", "Vector3f", 12, kMetaSimpleEditor | kMetaVectorStyle },
                                  { "m_Children", "vector", -1, kMetaObjectLinkStrong },
                                  { "m_Children.Array.data", "PPtr<Transform>", 8, kMetaObjectLinkStrong },
                                  { "m_Father", "PPtr<Transform>", 8, kMetaObjectLinkWeak },
                              });

    dynamic_array<uint8_t> buffer;
    WriteObjectToVector(source, buffer);
    Transform& read = Make("read");
    ReadObjectFromVector(read, buffer);
    EXPECT_EQ(source.GetLocalPosition(), read.GetLocalPosition());
    EXPECT_EQ(source.GetLocalRotation(), read.GetLocalRotation());
    EXPECT_EQ(source.GetLocalScale(), read.GetLocalScale());
    // The transform type has no field in the tree above, so reading must work it out from the
    // scale (2, 2, 2).
    EXPECT_EQ(kScaleUniform, read.GetLocalTransformType());
    EXPECT_EQ(&parent, read.GetParent());
    EXPECT_EQ(std::vector<const Transform*> { &child }, Children(read));

    dynamic_array<uint8_t> withoutLinks;
    // With links skipped, the type tree and the written data must both leave them out, since the
    // tree describes the layout of the data.
    WriteObjectToVector(source, withoutLinks, kTransferSkipObjectLinks);
    GenerateTypeTree(source, tree, kTransferSkipObjectLinks);
    EXPECT_EQ(nullptr, FindTypeTreeChild(tree, "m_Father"));
    EXPECT_LT(withoutLinks.size(), buffer.size());
}

TEST_F(TransformHierarchyTest, SetActiveWalksTheHierarchyChildrenFirstAfterSettingEveryFlag)
{
    Transform& root = Make("root");
    Transform& a = Make("a", &root);
    Transform& a1 = Make("a1", &a);
    Transform& b = Make("b", &root);
    for (Transform* t : { &root, &a, &a1, &b })
        AddNewComponent<ActivationRecorder>(t->GetGameObject());

    // Adding the recorders may already have logged something, so the log is emptied before the
    // call under test.
    ActivationRecorder::Log().clear();
    root.GetGameObject().SetActive(true);
    // Children come before their parent and siblings keep list order: a1, then a, then b and the
    // root last.
    EXPECT_EQ((std::vector<std::string> { "a1:awake8", "a:awake8", "b:awake8", "root:awake8" }),
              ActivationRecorder::Log());
    for (Transform* t : { &root, &a, &a1, &b })
        EXPECT_TRUE(t->GetGameObject().IsActive()) << t->GetName();

    // Again on an active hierarchy: every component is awakened once more.
    ActivationRecorder::Log().clear();
    root.GetGameObject().SetActive(true);
    EXPECT_EQ(4u, ActivationRecorder::Log().size());

    ActivationRecorder::Log().clear();
    // Switching off a inner node reaches only its own subtree, a1 and then a; the root and b stay
    // active. Both entries read inactive, so the flag is cleared before the components are told.
    a.GetGameObject().SetActive(false);
    EXPECT_EQ((std::vector<std::string> { "a1:deactivate0 (inactive)", "a:deactivate0 (inactive)" }),
              ActivationRecorder::Log());
    EXPECT_TRUE(root.GetGameObject().IsActive());
    EXPECT_TRUE(b.GetGameObject().IsActive());
}
