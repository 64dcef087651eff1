/*
 * Checks when a behaviour joins and leaves the per-frame managers, and in which order a pass calls
 * those that joined. The test behaviour writes its label into a shared event list, so tests can
 * compare a pass with a literal list of lines. The fixture's game object starts inactive: what is
 * added to it joins on activation, and what is added later joins at once. Callbacks set on a
 * behaviour change the set of behaviours in the middle of a pass.
 */
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelTestMain.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include <functional>
#include <gtest/gtest.h>

namespace
{
    std::vector<std::string> s_Events;
    typedef std::vector<std::string> Lines;

    // Joins the three per-frame lists with its execution order and records every call.
    class TestBehaviour : public Behaviour
    {
        REGISTER_DERIVED_CLASS(TestBehaviour, Behaviour, kFirstTestClassID)
    public:
        TestBehaviour(MemoryLabel memoryLabel, ObjectCreationMode mode)
            : Behaviour(memoryLabel, mode), m_UpdateNode(this), m_FixedNode(this), m_LateNode(this)
        {
        }

        void Update() override
        {
            // Recorded before the callback runs, so the line is there even when the callback
            // destroys this behaviour.
            s_Events.push_back(label + ":update");
            if (onUpdate)
                onUpdate(*this);
        }
        void FixedUpdate() override { s_Events.push_back(label + ":fixed"); }
        void LateUpdate() override { s_Events.push_back(label + ":late"); }
        void AddToManager() override
        {
            ++addCount;
            GetBehaviourManager().AddBehaviour(m_UpdateNode, order);
            GetFixedBehaviourManager().AddBehaviour(m_FixedNode, order);
            GetLateBehaviourManager().AddBehaviour(m_LateNode, order);
        }
        void RemoveFromManager() override
        {
            ++removeCount;
            GetBehaviourManager().RemoveBehaviour(m_UpdateNode);
            GetFixedBehaviourManager().RemoveBehaviour(m_FixedNode);
            GetLateBehaviourManager().RemoveBehaviour(m_LateNode);
        }

        std::string label;
        int order = 0;
        std::function<void(TestBehaviour&)> onUpdate;
        int addCount = 0;
        int removeCount = 0;

    protected:
        ~TestBehaviour() override {}

    private:
        // One node for each manager, since the behaviour is linked into three lists at the same
        // time.
        BehaviourListNode m_UpdateNode;
        BehaviourListNode m_FixedNode;
        BehaviourListNode m_LateNode;
    };

    IMPLEMENT_CLASS(TestBehaviour)

    const TestClassRegistration s_Classes([] { RegisterClassCallbacks<TestBehaviour>(); });

    class BehaviourTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            s_Events.clear();
            m_GameObject = NewGameObject("actor");
        }
        void TearDown() override { DestroyGameObject(m_GameObject); }

        TestBehaviour& Add(const std::string& label, int order = 0)
        {
            TestBehaviour* behaviour = ProduceTyped<TestBehaviour>();
            // Label and order are set before the component is added, because on an active game
            // object AddComponentInternal already leads to AddToManager, which reads the order.
            behaviour->label = label;
            behaviour->order = order;
            m_GameObject->AddComponentInternal(behaviour);
            return *behaviour;
        }

        // Detaches the behaviour from its game object before freeing it; otherwise the owner would
        // keep a pointer to a dead component, which TearDown would meet when it destroys the game
        // object.
        static void DestroyBehaviour(TestBehaviour& behaviour)
        {
            GameObject& owner = behaviour.GetGameObject();
            owner.RemoveComponentAtIndex(owner.GetComponentIndex(&behaviour));
            Object::DestroyAndUnregister(&behaviour);
        }

        // Runs one pass of the update manager alone and returns a copy of its events, so a result
        // stays intact when the next frame clears the list.
        Lines Frame()
        {
            s_Events.clear();
            GetBehaviourManager().Update();
            return s_Events;
        }

        GameObject* m_GameObject;
    };
}

TEST_F(BehaviourTest, JoinsOnlyWhenEnabledAndActive)
{
    TestBehaviour& behaviour = Add("a");
    EXPECT_TRUE(behaviour.GetEnabled());
    EXPECT_FALSE(behaviour.IsAddedToManager()) << "the game object is inactive";
    behaviour.SetEnabled(true);
    EXPECT_EQ(0, behaviour.addCount) << "enabling an enabled behaviour calls no manager";
    behaviour.SetEnabled(false);
    behaviour.SetEnabled(true);
    EXPECT_EQ(0, behaviour.addCount) << "on an inactive game object nothing joins";

    m_GameObject->Activate();
    EXPECT_TRUE(behaviour.IsAddedToManager());
    EXPECT_EQ(1, behaviour.addCount);
    m_GameObject->SetActive(true); // awakened again: already added, no second join
    EXPECT_EQ(1, behaviour.addCount);
    behaviour.SetEnabled(false);
    EXPECT_FALSE(behaviour.IsAddedToManager());
    EXPECT_EQ(1, behaviour.removeCount);
    behaviour.SetEnabled(true);
    // Enabling just above made the behaviour join a second time, so this deactivation accounts for
    // the second removal.
    m_GameObject->Deactivate(kPlainDeactivate);
    EXPECT_FALSE(behaviour.IsAddedToManager());
    EXPECT_EQ(2, behaviour.removeCount);
    EXPECT_TRUE(Frame().empty());
}

TEST_F(BehaviourTest, AddedToAnActiveGameObjectJoinsAtOnce)
{
    m_GameObject->Activate();
    TestBehaviour& behaviour = Add("a");
    EXPECT_TRUE(behaviour.IsAddedToManager());
    EXPECT_EQ((Lines { "a:update" }), Frame());
}

TEST_F(BehaviourTest, RunsByExecutionOrderThenByAdditionFrameAfterFrame)
{
    Add("five", 5);
    Add("minus one", -1);
    Add("zero", 0);
    Add("zero again", 0);
    m_GameObject->Activate();
    // The orders sort as -1, 0, 0, 5, and the two zeros keep the sequence in which they were
    // added. Running the frame twice shows that the first pass, which takes in the new behaviours,
    // and a later one agree.
    const Lines expected = { "minus one:update", "zero:update", "zero again:update", "five:update" };
    EXPECT_EQ(expected, Frame());
    EXPECT_EQ(expected, Frame());
}

TEST_F(BehaviourTest, DisablingAnotherBeforeItsTurnSkipsIt)
{
    TestBehaviour& first = Add("first");
    TestBehaviour& second = Add("second");
    // Both have order 0 and first was added earlier, so the disabling reaches second while it is
    // still waiting for its turn in the same pass.
    first.onUpdate = [&](TestBehaviour&) { second.SetEnabled(false); };
    m_GameObject->Activate();
    EXPECT_EQ((Lines { "first:update" }), Frame());
}

TEST_F(BehaviourTest, BehaviourEnabledDuringAPassRunsFromTheNextOne)
{
    TestBehaviour& first = Add("first");
    TestBehaviour& late = Add("late", -5);
    m_GameObject->Activate();
    // Activation made it join, so it has to leave here for the callback to make it join again
    // while a pass is running.
    late.SetEnabled(false);
    first.onUpdate = [&](TestBehaviour& self) {
        late.SetEnabled(true);
        self.onUpdate = nullptr;
    };
    EXPECT_EQ((Lines { "first:update" }), Frame()) << "an earlier execution order does not bring it into this pass";
    EXPECT_EQ((Lines { "late:update", "first:update" }), Frame());
}

TEST_F(BehaviourTest, BehaviourAddedDuringAPassRunsFromTheNextOne)
{
    TestBehaviour& first = Add("first");
    m_GameObject->Activate();
    first.onUpdate = [&](TestBehaviour& self) {
        // The game object is active, so the new behaviour joins inside the callback. Its order 7
        // sorts after the running one's 0, yet the pass under way must not reach it.
        Add("new", 7);
        self.onUpdate = nullptr;
    };
    EXPECT_EQ((Lines { "first:update" }), Frame());
    EXPECT_EQ((Lines { "first:update", "new:update" }), Frame());
}

TEST_F(BehaviourTest, DestroyingItselfDoesNotStopTheOthers)
{
    Add("first");
    TestBehaviour& doomed = Add("doomed");
    Add("last");
    m_GameObject->Activate();
    // The pass has to get from doomed to last although the node it has just called is unlinked and
    // freed during the call. The second frame shows that no entry of doomed stays behind.
    doomed.onUpdate = [](TestBehaviour& self) { DestroyBehaviour(self); };
    EXPECT_EQ((Lines { "first:update", "doomed:update", "last:update" }), Frame());
    EXPECT_EQ((Lines { "first:update", "last:update" }), Frame());
}

TEST_F(BehaviourTest, RemovedAndAddedAgainInOnePassWaitsForTheNext)
{
    TestBehaviour& first = Add("first");
    TestBehaviour& second = Add("second");
    m_GameObject->Activate();
    first.onUpdate = [&](TestBehaviour& self) {
        // Leaving and joining again makes second a new entry. It loses the turn it still had in
        // this pass, just like a behaviour that joins for the first time.
        second.SetEnabled(false);
        second.SetEnabled(true);
        self.onUpdate = nullptr;
    };
    EXPECT_EQ((Lines { "first:update" }), Frame());
    EXPECT_EQ((Lines { "first:update", "second:update" }), Frame());
}

TEST_F(BehaviourTest, EachManagerCallsItsOwnOperation)
{
    Add("a");
    m_GameObject->Activate();
    s_Events.clear();
    // The managers are run directly, not through Frame, which would run the update manager and add
    // an update line.
    GetFixedBehaviourManager().Update();
    GetLateBehaviourManager().Update();
    GetUpdateManager().Update(); // nothing joins it
    EXPECT_EQ((Lines { "a:fixed", "a:late" }), s_Events);
}

TEST_F(BehaviourTest, DeletingAManagerUnlinksItsNodes)
{
    // Nodes without a behaviour are enough, because no pass runs that would call one.
    BehaviourListNode a(nullptr), b(nullptr);
    BehaviourManager* manager = new BehaviourManager();
    manager->AddBehaviour(a, 0);
    manager->AddBehaviour(b, 3);
    EXPECT_TRUE(a.IsInList());
    EXPECT_TRUE(b.IsInList());
    // The nodes outlive the manager here, so its destructor has to unlink them; links left in
    // place would point into freed memory.
    delete manager;
    EXPECT_FALSE(a.IsInList());
    EXPECT_FALSE(b.IsInList());
}
