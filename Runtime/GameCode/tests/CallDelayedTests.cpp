/*
 * Tests the delayed call manager: when calls come due, in which order they run, how they repeat,
 * and what happens to their clean-ups when they are cancelled, cleared or lose their target.
 * Callbacks append names to a shared event list, and the tests move the time by hand through a
 * time manager installed beside the call manager. Besides calls made with CallDelayed, queued
 * calls are covered, whose nodes belong to the caller. The last test plays a long pseudo-random
 * mix on the manager and on a plain model and compares the two.
 */
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace
{
    typedef std::vector<std::string> Lines;

    Lines& Events()
    {
        static Lines events;
        return events;
    }

    // User data of the test calls: a name to record, and what the callback should do besides.
    struct Call
    {
        std::string name;
        std::function<void()> action;
    };

    void Record(Object*, void* userData)
    {
        Call& call = *static_cast<Call*>(userData);
        // The name goes in before the action, so whatever the action causes, such as the clean-up
        // of a call it cancels, is listed after it.
        Events().push_back(call.name);
        if (call.action)
            call.action();
    }

    void Other(Object*, void* userData) { Events().push_back("other " + static_cast<Call*>(userData)->name); }

    void Cleanup(void* userData) { Events().push_back("cleanup " + static_cast<Call*>(userData)->name); }

    // The manager hands over the pending call's user data first and then the data given to the
    // cancelling or searching function, here the wanted name.
    bool NameIs(void* userData, void* predicateData)
    {
        return static_cast<Call*>(userData)->name == *static_cast<std::string*>(predicateData);
    }

    class DelayedCallTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            Events().clear();
            time = ProduceTyped<TimeManager>();
            calls = ProduceTyped<DelayedCallManager>();
            SetManagerInContext(ManagerContext::kTimeManager, time);
            SetManagerInContext(ManagerContext::kDelayedCallManager, calls);
            target = NewGameObject("target");
        }
        void TearDown() override
        {
            // A test that destroys the target itself sets the pointer to null, so that it is not
            // destroyed a second time here.
            if (target != nullptr)
                DestroyObjectImmediately(target);
            Object::DestroyAndUnregister(calls);
            Object::DestroyAndUnregister(time);
        }

        // A call that lives as long as the test.
        Call* Named(const std::string& name, std::function<void()> action = nullptr)
        {
            // Each call has its own allocation, so the address handed out as user data stays valid
            // when the vector grows. The calls go with the fixture, after TearDown has destroyed
            // the manager that refers to them.
            m_Calls.push_back(std::make_unique<Call>(Call { name, std::move(action) }));
            return m_Calls.back().get();
        }

        void Schedule(const std::string& name, float delay, int mode = kDelayedCallAfterUpdate, float repeat = 0.0F,
                      std::function<void()> action = nullptr)
        {
            CallDelayed(&Record, target, delay, Named(name, std::move(action)), repeat, &Cleanup, mode);
        }

        void At(double seconds) { time->AdvanceTo(seconds); }

        TimeManager* time = nullptr;
        DelayedCallManager* calls = nullptr;
        GameObject* target = nullptr;
        std::vector<std::unique_ptr<Call>> m_Calls;
    };
}

TEST_F(DelayedCallTest, DueCallsRunInTimeThenSchedulingOrderInTheirPasses)
{
    Schedule("late", 0.5F);
    Schedule("first", 0.2F);
    Schedule("second", 0.2F);
    Schedule("fixed", 0.1F, kDelayedCallFixedStep);
    Schedule("now", 0.0F);
    calls->Update(kDelayedCallAfterUpdate);
    EXPECT_EQ((Lines { "now", "cleanup now" }), Events());
    Events().clear();
    At(0.3);
    // Both calls of 0.2 s are due at 0.3 and run in the order they were scheduled. The fixed-step
    // call has been due since 0.1, but this pass has another mode and leaves it pending.
    calls->Update(kDelayedCallAfterUpdate);
    EXPECT_EQ((Lines { "first", "cleanup first", "second", "cleanup second" }), Events());
    Events().clear();
    calls->Update(kDelayedCallFixedStep);
    EXPECT_EQ((Lines { "fixed", "cleanup fixed" }), Events());
    // Only "late" is left, due at 0.5.
    EXPECT_EQ(1u, calls->GetPendingCount());
}

TEST_F(DelayedCallTest, NotBeforeNextFrameWaitsForTheFrameCount)
{
    Schedule("next frame", 0.0F, kDelayedCallAfterUpdate | kDelayedCallNotBeforeNextFrame);
    calls->Update(kDelayedCallAfterUpdate);
    EXPECT_TRUE(Events().empty());
    // Zero delay made the call due from the start; what it still waits for is this step to the
    // next frame.
    time->Update();
    calls->Update(kDelayedCallAfterUpdate);
    EXPECT_EQ((Lines { "next frame", "cleanup next frame" }), Events());
}

TEST_F(DelayedCallTest, CallbacksMayCancelAndScheduleDuringAPass)
{
    std::string b = "b";
    Schedule("a", 0.1F, kDelayedCallAfterUpdate, 0.0F, [this, &b] {
        calls->CancelCallDelayed(target->GetInstanceID(), &Record, &NameIs, &b);
        Schedule("scheduled", 0.0F);
    });
    Schedule("b", 0.1F);
    Schedule("c", 0.1F);
    At(0.2);
    calls->Update(kDelayedCallAfterUpdate);
    // The clean-up of b runs inside a's callback, so it comes before a's own, which follows when a
    // returns. The call scheduled with zero delay is due at once but is left for the next pass.
    EXPECT_EQ((Lines { "a", "cleanup b", "cleanup a", "c", "cleanup c" }), Events());
    Events().clear();
    calls->Update(kDelayedCallAfterUpdate);
    EXPECT_EQ((Lines { "scheduled", "cleanup scheduled" }), Events());
}

namespace
{
    // Queued calls on nodes of their own, each a name and what it does when it runs; a node that
    // goes is freed at once, so a manager reading it after would read freed memory.
    class QueuedNodes
    {
    public:
        void Queue(DelayedCallManager& calls, const std::string& name, float delay,
                   std::function<void()> action = nullptr)
        {
            auto node = std::make_unique<Node>(name, std::move(action));
            // The manager refers to the call inside the node, so the node must neither move nor go
            // while the call is queued. A refused call ends the function here, and its node is
            // freed without entering the map.
            ASSERT_TRUE(calls.Queue(node->call, delay)) << name;
            m_Nodes[name] = std::move(node);
        }
        void Dequeue(DelayedCallManager& calls, const std::string& name)
        {
            // The call has to leave the manager before its node is freed. Dequeuing does not
            // report the call as dropped: the expected lines of the test below hold none for b1 or
            // a2.
            calls.Dequeue(m_Nodes.at(name)->call);
            m_Nodes.erase(name);
        }
        // Runs at the end of the test body, while the manager still exists. Calls that have run
        // keep their nodes in the map, so they are dequeued here as well.
        ~QueuedNodes()
        {
            for (auto& entry : m_Nodes)
                GetDelayedCallManager().Dequeue(entry.second->call);
        }

    private:
        struct Node
        {
            Node(const std::string& name, std::function<void()> action)
                : call(&Ran, &Dropped, this), name(name), action(std::move(action))
            {
            }
            QueuedCall call;
            std::string name;
            std::function<void()> action;
        };
        static Node& NodeOf(QueuedCall& call) { return *static_cast<Node*>(call.userData); }
        // A queued call that runs gets no separate clean-up from the manager, so the clean-up line
        // is written here, which gives the same pattern of lines as Record and Cleanup.
        static void Ran(QueuedCall& call)
        {
            Node& node = NodeOf(call);
            Events().push_back(node.name);
            if (node.action)
                node.action();
            Events().push_back("cleanup " + node.name);
        }
        static void Dropped(QueuedCall& call) { Events().push_back("dropped " + NodeOf(call).name); }

        std::map<std::string, std::unique_ptr<Node>> m_Nodes;
    };
}

// A lane's calls run one after another while none of another lane or record comes between; a call
// that takes others out, of its own lane or the front of another, or queues one, is followed by the
// next still pending in time order, and one queued in the pass waits for the next.
TEST_F(DelayedCallTest, AQueuedCallMayTakeOthersOutOfAnyLaneWhileItsLaneRuns)
{
    QueuedNodes nodes;
    // The new frame lets the record marked as not before the next frame take part in the pass.
    const auto passAt = [this](double seconds) {
        time->Update();
        At(seconds);
        calls->Update(kDelayedCallAfterUpdate);
    };
    At(10.0);
    nodes.Queue(*calls, "a1", 0.0F, [&] {
        nodes.Queue(*calls, "fresh", 0.0F);
        nodes.Dequeue(*calls, "b1");
        nodes.Dequeue(*calls, "a2");
    });
    // Calls with the same delay share a lane: the a calls have 0.0 and the b calls 0.5. The record
    // is due at 10.7, before a3 and a4, which are queued at 12. When a1 takes out a2, next in its
    // own lane, and b1, the front of the other, the pass must go on with the record, then a3 and
    // a4, and end with b2 at 12.5.
    nodes.Queue(*calls, "a2", 0.0F);
    nodes.Queue(*calls, "b1", 0.5F);
    Schedule("record", 0.7F, kDelayedCallAfterUpdate | kDelayedCallNotBeforeNextFrame);
    At(12.0);
    nodes.Queue(*calls, "a3", 0.0F);
    nodes.Queue(*calls, "b2", 0.5F);
    nodes.Queue(*calls, "a4", 0.0F);
    passAt(13.0);
    EXPECT_EQ((Lines { "a1", "cleanup a1", "record", "cleanup record", "a3", "cleanup a3", "a4", "cleanup a4", "b2",
                       "cleanup b2" }),
              Events());
    Events().clear();
    passAt(14.0);
    EXPECT_EQ((Lines { "fresh", "cleanup fresh" }), Events());
    EXPECT_EQ(0u, calls->GetPendingCount());
}

TEST_F(DelayedCallTest, RepeatingCallsCatchUpOnePassAtATimeAndCleanUpWhenCancelled)
{
    Schedule("tick", 0.1F, kDelayedCallAfterUpdate, 0.1F);
    At(0.35);
    // Each of these passes runs the call at most once. At 0.35 the first three run it for 0.1, 0.2
    // and 0.3, and the fourth finds it due at 0.4. Each next time builds on the last due time, not
    // on the time of the pass, so no run is lost. There is no clean-up between runs, as the call
    // stays pending.
    calls->Update(kDelayedCallAfterUpdate);
    calls->Update(kDelayedCallAfterUpdate);
    calls->Update(kDelayedCallAfterUpdate);
    calls->Update(kDelayedCallAfterUpdate);
    EXPECT_EQ((Lines { "tick", "tick", "tick" }), Events());
    EXPECT_TRUE(calls->HasDelayedCall(target->GetInstanceID(), &Record));
    Events().clear();
    calls->CancelAllCallDelayed(target->GetInstanceID());
    EXPECT_EQ((Lines { "cleanup tick" }), Events());
    EXPECT_FALSE(calls->HasDelayedCall(target->GetInstanceID(), &Record));
}

TEST_F(DelayedCallTest, AnIneligibleRecordLetsARepeatingCallCatchUpWithinThePass)
{
    // The fixed-step record is the resume position after the first run, so the re-inserted call
    // sorts after it and runs again in the same pass.
    Schedule("tick", 0.1F, kDelayedCallAfterUpdate, 0.1F);
    Schedule("fixed", 0.1F, kDelayedCallFixedStep);
    At(0.35);
    calls->Update(kDelayedCallAfterUpdate);
    // These are the runs for 0.1 and 0.2. After the second, no other record follows at which the
    // pass could resume, so the run for 0.3 is left for a later pass.
    EXPECT_EQ((Lines { "tick", "tick" }), Events());
}

TEST_F(DelayedCallTest, CallsOfAGoneObjectAreDroppedWithTheirCleanup)
{
    Schedule("due", 0.1F);
    Schedule("later", 5.0F);
    DestroyObjectImmediately(target);
    target = nullptr;
    At(1.0);
    // Destroying the target does not remove its calls at once. The pass finds the target gone when
    // a call comes due, and then runs the clean-up without the callback. That is why "later", due
    // at 5.0, still counts as pending.
    calls->Update(kDelayedCallAfterUpdate);
    EXPECT_EQ((Lines { "cleanup due" }), Events());
    EXPECT_EQ(1u, calls->GetPendingCount());
}

TEST_F(DelayedCallTest, CancellingByCallbackAndPredicate)
{
    const int id = target->GetInstanceID();
    Schedule("a", 1.0F);
    Schedule("b", 1.0F);
    CallDelayed(&Other, target, 1.0F, Named("c"), 0.0F, &Cleanup, kDelayedCallAfterUpdate);
    std::string wanted = "b";
    EXPECT_TRUE(calls->HasDelayedCall(id, &Record, &NameIs, &wanted));
    calls->CancelCallDelayed(id, &Record, &NameIs, &wanted);
    EXPECT_FALSE(calls->HasDelayedCall(id, &Record, &NameIs, &wanted));
    EXPECT_EQ((Lines { "cleanup b" }), Events());
    // Matches either callback: a is pending with Record and c with Other. Both are due at 1.0, so
    // they are cleaned up in scheduling order.
    calls->CancelCallDelayedEither(id, &Record, &Other);
    EXPECT_EQ((Lines { "cleanup b", "cleanup a", "cleanup c" }), Events());
    EXPECT_EQ(0u, calls->GetPendingCount());
}

TEST_F(DelayedCallTest, NaNDelaysAreRefusedAndInfiniteOnesNeverComeDue)
{
    const float infinity = std::numeric_limits<float>::infinity();
    LogCapture log;
    // NaN compares false with every number, so it has no place in a time order. It is refused as a
    // delay and as a repeat rate alike, each time with one log message and the clean-up run at
    // once.
    Schedule("nan", std::numeric_limits<float>::quiet_NaN());
    Schedule("rate", 1.0F, kDelayedCallAfterUpdate, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(0u, calls->GetPendingCount());
    EXPECT_EQ((Lines { "cleanup nan", "cleanup rate" }), Events());
    EXPECT_EQ(2u, log.Count());
    Events().clear();

    Schedule("never", infinity);
    Schedule("once", 0.5F, kDelayedCallAfterUpdate, infinity);
    // Due in the first pass, after which its next time would be minus infinity plus infinity,
    // which is NaN. The call must still stay pending without ever coming due again, and without
    // another log message.
    Schedule("at once, then never", -infinity, kDelayedCallAfterUpdate, infinity);
    Schedule("ordinary", 1.0F);
    // The last time is huge but still finite as a float, so a call due at infinity stays out of
    // reach.
    for (double seconds : { 0.0, 1.0, 1.0e30 })
    {
        At(seconds);
        calls->Update(kDelayedCallAfterUpdate);
    }
    EXPECT_EQ((Lines { "at once, then never", "once", "ordinary", "cleanup ordinary" }), Events());
    // Pending are "never" and the two calls that ran once and now wait for an infinite time. They
    // have had no clean-up, because they are not finished.
    EXPECT_EQ(3u, calls->GetPendingCount());
    EXPECT_EQ(2u, log.Count());
}

TEST_F(DelayedCallTest, DestroyingTheManagerCleansUpWithoutCalling)
{
    Schedule("pending", 1.0F);
    // Clearing drops the call before its time, so its clean-up runs but Record does not.
    calls->ClearAll();
    EXPECT_EQ((Lines { "cleanup pending" }), Events());
    EXPECT_EQ(0u, calls->GetPendingCount());
}

TEST_F(DelayedCallTest, DelayedDestruction)
{
    const int id = target->GetInstanceID();
    DestroyObjectDelayed(target, 0.5F);
    At(0.4);
    calls->Update(kDelayedCallAfterUpdate);
    EXPECT_NE(nullptr, FindLoadedObjectByInstanceID(id));
    At(0.6);
    // A fixed-step pass is enough to carry out the destruction once the 0.5 s are over.
    calls->Update(kDelayedCallFixedStep);
    EXPECT_EQ(nullptr, FindLoadedObjectByInstanceID(id));
    target = nullptr;
}

TEST_F(DelayedCallTest, CancellingAnObjectsCallsLeavesOthersAndCleansUpInTimeOrder)
{
    GameObject* other = NewGameObject("other");
    CallDelayed(&Record, target, 0.3F, Named("a late"), 0.0F, &Cleanup, kDelayedCallAfterUpdate);
    CallDelayed(&Record, other, 0.1F, Named("b"), 0.0F, &Cleanup, kDelayedCallAfterUpdate);
    CallDelayed(&Record, target, 0.1F, Named("a early"), 0.0F, &Cleanup, kDelayedCallAfterUpdate);
    CallDelayed(&Record, target, 0.2F, Named("a middle"), 0.0F, &Cleanup, kDelayedCallAfterUpdate);
    CallDelayed(&Record, target, 0.1F, Named("a early too"), 0.0F, &Cleanup, kDelayedCallAfterUpdate);
    // The clean-ups follow the due times 0.1, 0.1, 0.2 and 0.3, not the order of scheduling, in
    // which "a late" came first. Equal times keep their scheduling order.
    calls->CancelAllCallDelayed(target->GetInstanceID());
    EXPECT_EQ((Lines { "cleanup a early", "cleanup a early too", "cleanup a middle", "cleanup a late" }), Events());
    EXPECT_TRUE(calls->HasDelayedCall(other->GetInstanceID(), &Record));
    Events().clear();

    // Many objects whose calls all went leave entries that are swept; the pending ones stay found.
    std::vector<GameObject*> crowd;
    for (int i = 0; i < 300; ++i)
    {
        crowd.push_back(NewGameObject("crowd"));
        CallDelayed(&Record, crowd.back(), 0.5F, Named("crowd"), 0.0F, nullptr, kDelayedCallAfterUpdate);
        // Every tenth round also gives the target a new call, 30 in all, so its entry is in use
        // again while those of the crowd empty.
        if (i % 10 == 0)
            CallDelayed(&Record, target, 0.05F, Named("again"), 0.0F, nullptr, kDelayedCallAfterUpdate);
    }
    for (GameObject* gameObject : crowd)
    {
        EXPECT_TRUE(calls->HasDelayedCall(gameObject->GetInstanceID(), &Record));
        calls->CancelAllCallDelayed(gameObject->GetInstanceID());
        EXPECT_FALSE(calls->HasDelayedCall(gameObject->GetInstanceID(), &Record));
        DestroyObjectImmediately(gameObject);
    }
    EXPECT_TRUE(calls->HasDelayedCall(other->GetInstanceID(), &Record));
    At(1.0);
    calls->Update(kDelayedCallAfterUpdate);
    // The 30 calls due at 0.05 run before b, due at 0.1, although b was scheduled long before
    // them. They were given no clean-up, so only b leaves a clean-up line.
    Lines expected(30, "again");
    expected.push_back("b");
    expected.push_back("cleanup b");
    EXPECT_EQ(expected, Events());
    EXPECT_EQ(0u, calls->GetPendingCount());
    DestroyObjectImmediately(other);
}

namespace
{
    // Calls that schedule and cancel others from their callbacks by rules drawn from their number and
    // the pass, run by the manager and by a plain model of it: a pass runs the calls due when it
    // starts, in time then scheduling order, except those cancelled before their turn.
    class CallMix
    {
    public:
        static const int kObjects = 3;

        virtual ~CallMix() = default;

        // What the call numbered id does when it runs in the pass.
        void Run(int id)
        {
            ran.push_back(id);
            // The choices depend only on the call's number and the pass, so two mixes stay in step
            // as long as they run the same calls in the same passes. One difference leads to
            // others, which makes the final comparison sensitive.
            const unsigned hash = Hash(id, pass);
            // Every call adds a successor, so the mix does not run dry. One hash in four adds a
            // second call until 40,000 numbers are used, which bounds the growth, and one in eight
            // cancels a number 3 to 12 ahead, which may be pending, already run or not yet given
            // out. A hash of 8 does all three and cancels id + 3.
            Add(Delay(hash));
            if (hash % 4 == 0 && nextID < 40000)
                Add(Delay(hash >> 8));
            if (hash % 8 == 0)
                Cancel(id + 3 + int((hash >> 4) % 10));
        }
        void Add(float delay)
        {
            const int id = nextID++;
            Schedule(id, delay);
        }
        void Pass(double seconds)
        {
            ++pass;
            // Marks the start of a pass. Passes count from 1 and calls from 0, so a negative entry
            // cannot be mistaken for a call, and comparing the lists also compares the pass in
            // which each call ran.
            ran.push_back(-pass);
            Advance(seconds);
            // Once, halfway through the 300 passes, all pending calls of object 1 go: those
            // numbered 1, 4, 7 and so on.
            if (pass == 150)
                CancelObject(1);
        }

        std::vector<int> ran;

    protected:
        virtual void Schedule(int id, float delay) = 0;
        virtual void Cancel(int id) = 0;
        virtual void CancelObject(int object) = 0;
        virtual void Advance(double seconds) = 0;

        int pass = 0;

    private:
        static unsigned Hash(int id, int pass)
        {
            unsigned hash = unsigned(id) * 2654435761U ^ unsigned(pass) * 40503U;
            hash ^= hash >> 13;
            hash *= 0x5bd1e995U;
            return hash ^ (hash >> 15);
        }
        // Mostly the next pass, as coroutines yielding null ask, with later calls among them.
        static float Delay(unsigned hash)
        {
            // The test's passes are 0.02 s apart, so 0.01 also means the next pass, while 0.05
            // means the third one, at 0.06. Half of the entries therefore lead to the next pass.
            static const float delays[] = { 0.0F, 0.0F, 0.0F, 0.01F, 0.05F, 0.3F, 1.0F, 5.0F };
            return delays[hash % 8];
        }

        int nextID = 0;
    };

    // A zero delay counts as one second before now, which puts such a call ahead of those that
    // came due within the last second. At 2.0 a delay of 0 gives 1.0 and one of 0.3 gives 2.3. The
    // sum is made in double and rounded to float at the end, because calls whose times are equal
    // as floats are ordered by scheduling.
    float DueTime(double now, float delay) { return float(now + (delay == 0.0F ? -1.0 : double(delay))); }

    class ModelMix : public CallMix
    {
    public:
        size_t PendingCount() const { return pending.size(); }

    private:
        struct Pending
        {
            float time;
            uint64_t order;
            int id;
        };

        void Schedule(int id, float delay) override { pending.push_back({ DueTime(now, delay), ++order, id }); }
        void Cancel(int id) override
        {
            pending.erase(std::remove_if(pending.begin(), pending.end(), [id](const Pending& p) { return p.id == id; }),
                          pending.end());
        }
        void CancelObject(int object) override
        {
            pending.erase(std::remove_if(pending.begin(), pending.end(),
                                         [object](const Pending& p) { return p.id % kObjects == object; }),
                          pending.end());
        }
        void Advance(double seconds) override
        {
            now = seconds;
            const float due = float(now);
            std::vector<Pending> ready;
            // The due calls are copied before any runs, so a call added during the pass cannot
            // enter it, even with zero delay.
            for (const Pending& p : pending)
                if (p.time <= due)
                    ready.push_back(p);
            std::sort(ready.begin(), ready.end(), [](const Pending& a, const Pending& b) {
                return a.time < b.time || (a.time == b.time && a.order < b.order);
            });
            for (const Pending& call : ready)
            {
                const auto found =
                    std::find_if(pending.begin(), pending.end(), [&call](const Pending& p) { return p.id == call.id; });
                // Cancelled by a call that ran earlier in this pass.
                if (found == pending.end())
                    continue;
                // Erased before the call runs: a running call is no longer pending, and Run may
                // add to or erase from the vector, after which the iterator would be invalid.
                pending.erase(found);
                Run(call.id);
            }
        }

        std::vector<Pending> pending;
        uint64_t order = 0;
        double now = 0.0;
    };

    // The manager's mix; queueing, it first offers each call to the queue's lanes, as coroutines do,
    // and schedules those refused as next-frame calls.
    class ManagerMix : public CallMix
    {
    public:
        ManagerMix(TimeManager& time, DelayedCallManager& calls, bool queueing)
            : m_Time(time), m_Calls(calls), m_Queueing(queueing)
        {
            for (GameObject*& object : m_Objects)
                object = NewGameObject("mixed");
        }
        ~ManagerMix() override
        {
            for (auto& entry : m_Queued)
                m_Calls.Dequeue(*entry.second);
            for (GameObject* object : m_Objects)
                DestroyObjectImmediately(object);
        }

        // Runs every clean-up, which forgets the queued nodes.
        void Clear()
        {
            s_Running = this;
            m_Calls.ClearAll();
            s_Running = nullptr;
        }

        size_t NodesHeld() const { return m_Queued.size(); }

        int queuedCount = 0;

    private:
        static void Ran(Object*, void* userData) { s_Running->Run(int(reinterpret_cast<intptr_t>(userData))); }
        static bool IsID(void* userData, void* wanted) { return userData == wanted; }
        static int IDOf(const QueuedCall& call) { return int(reinterpret_cast<intptr_t>(call.userData)); }
        // The node's last use: it goes with its entry.
        static void Forget(QueuedCall& call) { s_Running->m_Queued.erase(IDOf(call)); }
        // Forgetting comes last because it frees the node that holds this call. During Run the map
        // may grow, but it holds only pointers to the nodes, so the reference stays valid.
        static void RanQueued(QueuedCall& call)
        {
            s_Running->Run(IDOf(call));
            Forget(call);
        }

        void Schedule(int id, float delay) override
        {
            void* const userData = reinterpret_cast<void*>(intptr_t(id));
            if (m_Queueing)
            {
                auto node = std::make_unique<QueuedCall>(&RanQueued, &Forget, userData);
                // The manager keeps referring to the node after accepting it; moving the pointer
                // into the map leaves the node's address unchanged. A refused node is freed at the
                // end of the block, and the call is scheduled below instead.
                if (m_Calls.Queue(*node, delay))
                {
                    ++queuedCount;
                    m_Queued.emplace(id, std::move(node));
                    return;
                }
            }
            // The object follows from the number, as in the model's CancelObject. The number
            // itself travels as the pointer value, so there is no user data to free and no
            // clean-up is needed.
            CallDelayed(&Ran, m_Objects[id % kObjects], delay, userData, 0.0F, nullptr,
                        kDelayedCallAfterUpdate | kDelayedCallNotBeforeNextFrame);
        }
        // Does nothing for a number that is not queued: one that has run, was refused by the lanes
        // or has not been given out yet.
        void Dequeue(int id)
        {
            const auto found = m_Queued.find(id);
            if (found == m_Queued.end())
                return;
            m_Calls.Dequeue(*found->second);
            m_Queued.erase(found);
        }
        void Cancel(int id) override
        {
            // A call is either queued or scheduled, so both are tried, and the one that does not
            // hold it finds nothing.
            Dequeue(id);
            m_Calls.CancelCallDelayed(m_Objects[id % kObjects]->GetInstanceID(), &Ran, &IsID,
                                      reinterpret_cast<void*>(intptr_t(id)));
        }
        void CancelObject(int object) override
        {
            // The numbers are collected first, because Dequeue erases from the map and would
            // invalidate the iterator of a loop over it.
            std::vector<int> ids;
            for (const auto& entry : m_Queued)
                if (entry.first % kObjects == object)
                    ids.push_back(entry.first);
            for (int id : ids)
                Dequeue(id);
            m_Calls.CancelAllCallDelayed(m_Objects[object]->GetInstanceID());
        }
        // Each pass is a frame of its own, as a frame's after-update pass is.
        void Advance(double seconds) override
        {
            s_Running = this;
            m_Time.Update();
            m_Time.AdvanceTo(seconds);
            m_Calls.Update(kDelayedCallAfterUpdate);
            s_Running = nullptr;
        }

        // The callbacks are plain functions that get only a number, so they find their mix here.
        // It is set while a pass or a clearing runs. CancelObject comes after the pass, when it is
        // null again, and needs no mix: dequeuing runs no callback, and the scheduled calls have
        // no clean-up.
        static ManagerMix* s_Running;
        TimeManager& m_Time;
        DelayedCallManager& m_Calls;
        const bool m_Queueing;
        GameObject* m_Objects[kObjects];
        std::unordered_map<int, std::unique_ptr<QueuedCall>> m_Queued;
    };
    ManagerMix* ManagerMix::s_Running = nullptr;
}

TEST_F(DelayedCallTest, CallsScheduledAndCancelledInPassesRunAsAPlainModelRunsThem)
{
    const auto play = [](CallMix& mix) {
        // Every fifth of the 300 first calls gets a delay between 0 and 1.8 s; i = 5 gives 0.3 * 5
        // = 1.5. The passes then run from 0.02 to 6.0 s, long enough for delays of 5 s to come
        // due.
        for (int i = 0; i < 300; ++i)
            mix.Add(i % 5 == 0 ? 0.3F * float(i % 7) : 0.0F);
        for (int pass = 1; pass <= 300; ++pass)
            mix.Pass(0.02 * pass);
    };
    ModelMix model;
    play(model);
    // Guards against a mix that dies out early, when equal lists would prove little; the pass
    // marks make up only 300 of the entries.
    ASSERT_GT(model.ran.size(), 5000u);
    for (bool queueing : { false, true })
    {
        SCOPED_TRACE(queueing ? "queueing" : "scheduling");
        // The model started at zero, and due times depend on the clock, so each round has to start
        // there too. The round before has left the manager empty.
        time->AdvanceTo(0.0);
        ManagerMix manager(*time, *calls, queueing);
        play(manager);
        EXPECT_EQ(model.ran, manager.ran);
        EXPECT_EQ(model.PendingCount(), calls->GetPendingCount());
        // More delays than lanes: some calls are refused and scheduled among those queued.
        if (queueing)
            EXPECT_GT(manager.queuedCount, 2000);
        // Must happen while the mix still exists, since the clean-ups erase the nodes from its
        // map.
        manager.Clear();
        EXPECT_EQ(0u, calls->GetPendingCount());
        EXPECT_EQ(0u, manager.NodesHeld()) << "clearing runs the queued calls' clean-ups";
    }
}
