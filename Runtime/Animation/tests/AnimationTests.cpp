/*
 * Plays clips on one object's Animation component and reads the outcome from the root's x
 * position, the states and the script events heard. The fixture registers the managers, builds the
 * object and installs RecordEvent as the event handler; tests then make clips with MakeClip and
 * start them. Time moves in one of two ways: UpdateAnimation is given an absolute time directly,
 * or the TimeManager is advanced and the AnimationManager or a camera culling pass does the
 * update. Several tests destroy clips or the whole object from inside an event, and the fixture's
 * teardown has to cope with that.
 */
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Animation/tests/LineCurve.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelTestMain.h"
#include <functional>
#include <gtest/gtest.h>

namespace
{
    // Stands in for the script bridge: records the events each script component hears.
    struct EventRecorder
    {
        // heard and receivers grow together, one entry for each delivery, so the same index in
        // both describes the same call.
        std::vector<std::string> heard;
        std::vector<int> receivers;
        // Runs inside the delivery, which lets a test remove or destroy things while the animation
        // is still walking its events.
        std::function<void(const AnimationEvent&)> onEvent;
    };
    // The handler is a plain function with no context argument, so it reaches the running
    // fixture's recorder through this pointer. It is set in SetUp and null again after TearDown.
    EventRecorder* s_Recorder = nullptr;

    // Everything is recorded before onEvent runs, because onEvent may destroy the component or the
    // state behind the event. The records hold a string and a number, so they stay readable after
    // that.
    void RecordEvent(Component& scriptComponent, const AnimationEvent& event)
    {
        s_Recorder->heard.push_back(event.functionName);
        s_Recorder->receivers.push_back(scriptComponent.GetInstanceID());
        EXPECT_NE(nullptr, event.stateSender) << "the delivering state is the event's sender";
        if (s_Recorder->onEvent)
            s_Recorder->onEvent(event);
    }
} // namespace

namespace
{
    class AnimationTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // The managers go into the context before the components exist, and TearDown destroys
            // them after the object, so they are present for the object's whole life.
            time = ProduceTyped<TimeManager>();
            manager = ProduceTyped<AnimationManager>();
            SetManagerInContext(ManagerContext::kTimeManager, time);
            SetManagerInContext(ManagerContext::kAnimationManager, manager);
            SetWorldPlaying(true);
            root = NewGameObject("root");
            rootTransform = AddNewComponent<Transform>(*root);
            animation = AddNewComponent<Animation>(*root);
            script = AddNewComponent<MonoBehaviour>(*root);
            root->Activate();
            s_Recorder = &recorder;
            // The earlier handler is kept and put back in TearDown, so that it does not stay
            // pointed at this fixture's recorder.
            previousHandler = GetAnimationEventHandler();
            SetAnimationEventHandler(&RecordEvent);
        }
        void TearDown() override
        {
            SetAnimationEventHandler(previousHandler);
            s_Recorder = nullptr;
            // root is null when a test has destroyed the object itself.
            if (root != nullptr)
                DestroyGameObject(root);
            for (AnimationClip* clip : clips)
                if (DereferenceInstanceID<AnimationClip>(clip->GetInstanceID()) == clip)
                    Object::DestroyAndUnregister(clip);
            SetWorldPlaying(false);
            Object::DestroyAndUnregister(manager);
            Object::DestroyAndUnregister(time);
        }

        // A clip that moves the root's x from v0 to v1 over [0, length], with the given wrap mode.
        AnimationClip& MakeClip(const std::string& name, float v0, float v1, float length, int wrapMode)
        {
            // The clip is added to the component under the given name and also listed in clips,
            // from which TearDown destroys it. A test that reuses a name removes the earlier clip
            // first.
            AnimationClip* clip = ProduceTyped<AnimationClip>();
            clip->SetName(name);
            clip->SetWrapMode(wrapMode);
            // The slope is constant, so x tells the clip time: with 0 to 10 over 10 seconds, x = 3
            // means the clip was sampled at 3 seconds.
            const AnimationCurveFloat x = Line(0.0F, v0, length, v1);
            clip->SetCurve("", kTransformClassID, ScriptReference(), "m_LocalPosition.x", &x);
            clip->AwakeAfterLoad(kAwakeDefault);
            clips.push_back(clip);
            animation->AddClip(*clip, name);
            return *clip;
        }
        // Reads through rootTransform, so it must not be called once a test has destroyed the
        // root.
        float X() const { return rootTransform->GetLocalPosition().x; }

        TimeManager* time = nullptr;
        AnimationManager* manager = nullptr;
        // A test that destroys the object has to set this to null, or TearDown would destroy it a
        // second time.
        GameObject* root = nullptr;
        Transform* rootTransform = nullptr;
        Animation* animation = nullptr;
        MonoBehaviour* script = nullptr;
        EventRecorder recorder;
        AnimationEventHandler previousHandler = nullptr;
        std::vector<AnimationClip*> clips;
    };
} // namespace

TEST_F(AnimationTest, BlendsByLayerAndWeight)
{
    struct Case
    {
        int layerA, layerB;
        float weightA, weightB;
        float expected; // A holds x = 10, B x = 20
    };
    const Case cases[] = {
        { 0, 0, 1.0F, 1.0F, 15.0F }, // one layer: shared in proportion
        { 1, 0, 0.25F, 1.0F, 17.5F }, // the higher layer takes 0.25, the lower the rest
        { 1, 0, 1.5F, 1.0F, 10.0F }, // a higher layer summing over 1 takes everything
        { 0, 0, 0.2F, 0.0F, 10.0F }, // a lone state is normalised to full weight
    };
    MakeClip("a", 10.0F, 10.0F, 1.0F, kWrapClampForever);
    MakeClip("b", 20.0F, 20.0F, 1.0F, kWrapClampForever);
    for (const Case& c : cases)
    {
        // The two states carry over from case to case, so layer, enabled flag and weight are all
        // set again each time.
        AnimationState* a = animation->GetState("a");
        AnimationState* b = animation->GetState("b");
        a->SetLayer(c.layerA);
        b->SetLayer(c.layerB);
        a->SetEnabled(true);
        // A weight of 0 switches B off, which leaves A as the only state in the last case: 0.2 /
        // 0.2 is full weight, so x is 10.
        b->SetEnabled(c.weightB > 0.0F);
        a->SetWeight(c.weightA);
        b->SetWeight(c.weightB);
        // Poses the object from the states as they stand, without moving time. The second case
        // works out as 0.25 * 10 + 0.75 * 20 = 17.5.
        animation->Sample();
        EXPECT_NEAR(c.expected, X(), 1e-4) << c.layerA << "/" << c.weightA << " over " << c.layerB << "/" << c.weightB;
    }
}

TEST_F(AnimationTest, CrossFadeMovesTheWeightOverTheFadeLength)
{
    MakeClip("walk", 0.0F, 0.0F, 10.0F, kWrapRepeat);
    MakeClip("run", 8.0F, 8.0F, 10.0F, kWrapRepeat);
    animation->Play("walk", Animation::kStopSameLayer);
    animation->CrossFade("run", 0.4F, Animation::kStopSameLayer);
    AnimationState* walk = animation->GetState("walk");
    AnimationState* run = animation->GetState("run");
    const float expectedX[] = { 2.0F, 4.0F, 6.0F };
    for (int frame = 1; frame <= 3; ++frame)
    {
        // The argument is the absolute time, not a step. At 0.1 of a 0.4 fade run has weight 0.25,
        // so x is 0.25 * 8 + 0.75 * 0 = 2.
        animation->UpdateAnimation(0.1 * frame);
        EXPECT_NEAR(0.25F * frame, run->GetWeight(), 1e-5) << "frame " << frame;
        EXPECT_NEAR(expectedX[frame - 1], X(), 1e-3) << "frame " << frame;
    }
    // Past the end of the fade the weight must be exactly 1, not a sum that nearly reaches it.
    animation->UpdateAnimation(0.5);
    EXPECT_EQ(1.0F, run->GetWeight());
    EXPECT_FALSE(walk->GetEnabled()) << "faded out and stopped";
    EXPECT_NEAR(8.0F, X(), 1e-3) << "walk adds its last pose at a tiny weight";
}

TEST_F(AnimationTest, OnceStateStopsAtItsEndAndKeepsTheFinalPose)
{
    MakeClip("once", 0.0F, 4.0F, 2.0F, kWrapOnce);
    animation->Play("once", Animation::kStopSameLayer);
    AnimationState* state = animation->GetState("once");
    animation->UpdateAnimation(1.0);
    EXPECT_NEAR(2.0F, X(), 1e-4);
    // 2.5 is beyond the length of 2. The state stops and its time goes back to 0, while the saved
    // wrapped time still tells where it ended. Without the last sample x would stay at the 2 left
    // by the update at 1.0.
    animation->UpdateAnimation(2.5);
    EXPECT_FALSE(state->GetEnabled());
    EXPECT_EQ(0.0, state->GetTime());
    EXPECT_EQ(2.0F, state->GetSavedWrappedTime());
    EXPECT_NEAR(4.0F, X(), 1e-4) << "sampled once more at its end";
}

TEST_F(AnimationTest, AdditiveStateAddsItsChangeFromTheFirstKey)
{
    MakeClip("base", 3.0F, 3.0F, 1.0F, kWrapClampForever);
    MakeClip("lean", 1.0F, 5.0F, 1.0F, kWrapClampForever);
    animation->Play("base", Animation::kStopSameLayer);
    AnimationState* lean = animation->GetState("lean");
    // Mode 1 makes the state add to the pose below it instead of taking a share of it.
    lean->SetBlendMode(1);
    lean->SetLayer(1);
    lean->SetEnabled(true);
    lean->SetWeight(0.5F);
    lean->SetTime(1.0F);
    animation->Sample();
    // At time 1 the clip has moved 5 - 1 = 4 from its first key, and half of that on top of 3
    // gives 5. Ordinary blending at this weight would give 0.5 * 5 + 0.5 * 3 = 4.
    EXPECT_NEAR(3.0F + 0.5F * (5.0F - 1.0F), X(), 1e-4);
}

TEST_F(AnimationTest, QueuedPlayWaitsForTheOnceStateInItsLayer)
{
    MakeClip("idle", 0.0F, 1.0F, 1.0F, kWrapOnce);
    MakeClip("attack", 5.0F, 5.0F, 1.0F, kWrapOnce);
    animation->Play("idle", Animation::kStopSameLayer);
    // Queuing makes a separate state under its own name and leaves the original attack state
    // alone. It must wait as long as idle is playing.
    AnimationState* clone = animation->CrossFadeQueued("attack", 0.0F, 0, 0);
    ASSERT_NE(nullptr, clone);
    EXPECT_EQ("attack - Queued Clone", clone->GetName());
    animation->UpdateAnimation(0.5);
    EXPECT_FALSE(animation->IsPlaying("attack"));
    // 1.2 is past idle's length of 1, so this one update both ends idle and starts the clone.
    animation->UpdateAnimation(1.2);
    EXPECT_TRUE(animation->IsPlaying("attack")) << "idle stopped, so the clone starts";
    // Stop and IsPlaying are given the plain name and must reach the clone too. The clone goes
    // away on the next update, leaving idle and attack.
    animation->Stop("attack");
    animation->UpdateAnimation(1.3);
    EXPECT_EQ(2, int(animation->GetStates().size())) << "the stopped clone is deleted";
}

TEST_F(AnimationTest, EventsFireOnceEachInOrderAcrossWrapAndInReverse)
{
    struct Case
    {
        // from and to are state times. Going from one to the other, exactly the expected events
        // must be heard, in that order.
        int wrapMode;
        float speed;
        float from;
        float to;
        std::vector<std::string> expected;
    };
    // From 0.9 to 1.1 a repeating clip passes its end and begins again, so at1 comes before at0.
    // Ping-pong from 0.9 to 1.2 turns at 1 and comes back to 0.8, so at1 is heard once and at0 not
    // at all. At speed -1 the walk from 0.6 to 0.4 meets at05 from the other side.
    const Case cases[] = {
        { kWrapRepeat, 1.0F, 0.0F, 0.5F, { "at0", "at05" } },
        { kWrapRepeat, 1.0F, 0.9F, 1.1F, { "at1", "at0" } },
        { kWrapRepeat, -1.0F, 0.6F, 0.4F, { "at05" } },
        { kWrapPingPong, 1.0F, 0.9F, 1.2F, { "at1" } },
    };
    for (const Case& c : cases)
    {
        AnimationClip& clip = MakeClip("events", 0.0F, 1.0F, 1.0F, c.wrapMode);
        for (auto [t, name] : { std::pair { 0.0F, "at0" }, { 0.5F, "at05" }, { 1.0F, "at1" } })
        {
            AnimationEvent event;
            event.time = t;
            event.functionName = name;
            clip.AddEvent(event);
        }
        animation->Play("events", Animation::kStopSameLayer);
        AnimationState* state = animation->GetState("events");
        state->SetSpeed(c.speed);
        state->SetTime(c.from);
        // Fixes the starting moment, so that the next update covers only the span under test.
        // Anything heard here is then discarded.
        animation->UpdateAnimation(0.0);
        recorder.heard.clear();
        // The time passed is positive even for the reversed case; the speed of -1 turns 0.2
        // elapsed into a walk from 0.6 down to 0.4.
        animation->UpdateAnimation(std::fabs(c.to - c.from));
        EXPECT_EQ(c.expected, recorder.heard) << "mode " << c.wrapMode << " from " << c.from;
        // Frees the name for the next case, which makes a new clip called events with its own wrap
        // mode.
        animation->RemoveClip("events");
        animation->Stop();
    }
}

TEST_F(AnimationTest, EventHandlerThatRemovesTheClipOrDestroysTheObjectEndsTheWalk)
{
    const std::function<void()> actions[] = {
        [this] { animation->RemoveClip("events"); },
        [this] {
            // root is cleared before the destruction, so nothing later in the test or in TearDown
            // uses it.
            GameObject* gone = root;
            root = nullptr;
            DestroyGameObject(gone);
        },
    };
    // The action that destroys the object has to come last, since the next round would need the
    // object to make and play a clip.
    for (const auto& action : actions)
    {
        AnimationClip& clip = MakeClip("events", 0.0F, 1.0F, 1.0F, kWrapRepeat);
        for (float t : { 0.2F, 0.4F })
        {
            AnimationEvent event;
            event.time = t;
            event.functionName = "hit";
            clip.AddEvent(event);
        }
        animation->Play("events", Animation::kStopSameLayer);
        int calls = 0;
        // Both events, at 0.2 and 0.4, fall within the single update to 0.5. The action runs
        // during the first, when the second is still due.
        recorder.onEvent = [&](const AnimationEvent&) {
            ++calls;
            action();
        };
        animation->UpdateAnimation(0.5);
        EXPECT_EQ(1, calls) << "the second event is not reached through freed state";
        if (root == nullptr)
            break;
        recorder.onEvent = nullptr;
    }
}

namespace
{
    // File-level because the release callback is a plain function that takes only the handle.
    std::vector<uint32_t> s_ReleasedWrappers;
    void RecordReleasedWrapper(uint32_t handle) { s_ReleasedWrappers.push_back(handle); }
} // namespace

// The script bridge's wrapper of a state and the sender of the event being delivered must not
// outlive the state, whichever way it goes.
TEST_F(AnimationTest, DestroyingAStateReleasesItsWrapperAndClearsItsEventsSender)
{
    SetAnimationStateWrapperRelease(&RecordReleasedWrapper);
    // The removals are built before any clip exists, so the second one reaches the clip of its
    // round through this variable, captured by reference.
    AnimationClip* current = nullptr;
    const std::function<void()> removals[] = {
        [this] { animation->RemoveClip("events"); },
        [&] { animation->RemoveClip(*current); },
        [this] {
            GameObject* gone = root;
            root = nullptr;
            DestroyGameObject(gone);
        },
    };
    uint32_t handle = 40;
    for (const auto& removal : removals)
    {
        AnimationClip& clip = MakeClip("events", 0.0F, 1.0F, 1.0F, kWrapRepeat);
        current = &clip;
        AnimationEvent event;
        event.time = 0.2F;
        event.functionName = "hit";
        clip.AddEvent(event);
        // Each round gets a new handle, 41, 42 and 43, so a release reported for an earlier
        // round's wrapper would not match.
        animation->GetState("events")->SetScriptWrapper(++handle);
        animation->Play("events", Animation::kStopSameLayer);
        // Emptied just before the update, so that only releases caused by the removal are
        // compared.
        s_ReleasedWrappers.clear();
        bool senderCleared = false;
        recorder.onEvent = [&](const AnimationEvent& delivered) {
            removal();
            // Read after the removal and still inside the delivery: the event must remain readable
            // then, with its sender already null.
            senderCleared = delivered.stateSender == nullptr;
        };
        animation->UpdateAnimation(0.5);
        EXPECT_TRUE(senderCleared);
        // Comparing the whole list also catches a wrapper released twice.
        EXPECT_EQ(std::vector<uint32_t> { handle }, s_ReleasedWrappers);
        recorder.onEvent = nullptr;
        if (root == nullptr)
            break;
    }
    // Takes the callback out again, so that states destroyed later do not report to this list.
    SetAnimationStateWrapperRelease(nullptr);
}

TEST_F(AnimationTest, EachScriptComponentHearsEachEventInComponentOrder)
{
    // Added after the fixture's script component, so it comes second in component order.
    MonoBehaviour* second = AddNewComponent<MonoBehaviour>(*root);
    AnimationClip& clip = MakeClip("events", 0.0F, 1.0F, 1.0F, kWrapRepeat);
    for (auto [t, name] : { std::pair { 0.2F, "a" }, { 0.4F, "b" } })
    {
        AnimationEvent event;
        event.time = t;
        event.functionName = name;
        clip.AddEvent(event);
    }
    animation->Play("events", Animation::kStopSameLayer);
    animation->UpdateAnimation(0.5);
    // The walk goes by event first and by component second: both components hear a before either
    // hears b.
    const std::vector<std::string> names = { "a", "a", "b", "b" };
    const std::vector<int> receivers = { script->GetInstanceID(), second->GetInstanceID(), script->GetInstanceID(),
                                         second->GetInstanceID() };
    EXPECT_EQ(names, recorder.heard) << "the animation and transform components hear nothing";
    EXPECT_EQ(receivers, recorder.receivers);
}

TEST_F(AnimationTest, ManagerAdvancesEachListInItsOwnStep)
{
    MakeClip("move", 0.0F, 10.0F, 10.0F, kWrapClampForever);
    animation->Play("move", Animation::kStopSameLayer);
    EXPECT_TRUE(manager->IsInFrameList(*animation));
    // The component is in the list that matches its setting, and changing the setting while it
    // plays moves it across.
    animation->SetAnimatePhysics(true);
    EXPECT_TRUE(manager->IsInPhysicsList(*animation));
    time->AdvanceTo(1.0);
    manager->Update();
    EXPECT_EQ(0.0F, X()) << "not a fixed step";
    // Back in the frame list, the same Update at the same time now poses the object: 1 second into
    // 0 to 10 over 10 seconds is x = 1.
    animation->SetAnimatePhysics(false);
    manager->Update();
    EXPECT_NEAR(1.0F, X(), 1e-4);
}

TEST_F(AnimationTest, CulledByBoundsStopsSamplingOutOfViewAndResumes)
{
    MakeClip("move", 0.0F, 10.0F, 10.0F, kWrapClampForever);
    animation->SetCullingType(Animation::kCullBasedOnUserBounds);
    animation->Play("move", Animation::kStopSameLayer);
    EXPECT_FALSE(animation->IsInManagerList()) << "not seen yet";
    bool inView = true;
    // Ignores the bounds it is given and answers with the flag behind context, so the test can
    // move the object in and out of view by setting inView.
    auto test = [](const AABB&, uint32_t, void* context) { return *static_cast<bool*>(context); };
    time->AdvanceTo(1.0);
    BeginAnimationCullingPass();
    // There is no manager Update before x is checked: the culling call itself has to sample the
    // clip.
    CullAnimationsForCamera(test, &inView);
    EXPECT_TRUE(animation->IsInManagerList());
    EXPECT_NEAR(1.0F, X(), 1e-4) << "posed at once when it became visible";
    inView = false;
    BeginAnimationCullingPass();
    CullAnimationsForCamera(test, &inView);
    BeginAnimationCullingPass(); // unseen in the last camera's pass: invisible from the next one
    EXPECT_FALSE(animation->IsInManagerList());
    time->AdvanceTo(2.0);
    // Out of the manager's list, the component is passed over and x keeps the value it had when
    // last seen.
    manager->Update();
    EXPECT_NEAR(1.0F, X(), 1e-4) << "no sampling out of view";
    inView = true;
    time->AdvanceTo(3.0);
    BeginAnimationCullingPass();
    CullAnimationsForCamera(test, &inView);
    // x is 3 and not 1, so playback time ran on while the object was out of view.
    EXPECT_NEAR(3.0F, X(), 1e-4) << "resumes at the current time";
}

TEST_F(AnimationTest, AnUnknownCullingTypeIsRefusedAndTheAnimationKeepsPlaying)
{
    MakeClip("move", 0.0F, 10.0F, 10.0F, kWrapClampForever);
    // The values just outside each end of the range and one far beyond it.
    for (int type : { -1, 4, 1000 })
    {
        LogCapture log;
        animation->SetCullingType(type);
        EXPECT_TRUE(log.Contains("Animation culling type " + std::to_string(type) + " is not one of 0 to 3"));
        // A refused value changes nothing, so the component still has the type it started with.
        EXPECT_EQ(animation->GetCullingType(), Animation::kCullAlways);
    }
    animation->Play("move", Animation::kStopSameLayer);
    time->AdvanceTo(1.0);
    manager->Update();
    EXPECT_NEAR(1.0F, X(), 1e-4) << "plays unculled";
}

// Posing the first component fires an event that destroys the next one in the culled list.
TEST_F(AnimationTest, ACameraPassGoesOnWhenAnEventDestroysAnotherCulledAnimation)
{
    AnimationClip& clip = MakeClip("move", 0.0F, 10.0F, 10.0F, kWrapClampForever);
    AnimationEvent event;
    event.time = 0.5F;
    event.functionName = "hit";
    clip.AddEvent(event);
    animation->SetLocalBounds(AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)));
    GameObject* other = NewGameObject("other");
    // This object gets no script component, so only the root's script hears events, even though
    // both play the same clip.
    AddNewComponent<Transform>(*other);
    Animation* next = AddNewComponent<Animation>(*other);
    other->Activate();
    next->SetLocalBounds(AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)));
    next->AddClip(clip, "move");
    animation->Play("move", Animation::kStopSameLayer);
    next->Play("move", Animation::kStopSameLayer);
    recorder.onEvent = [&](const AnimationEvent&) {
        // Clearing other makes a second delivery harmless and lets the test see afterwards that
        // the handler ran.
        if (other != nullptr)
            DestroyGameObject(other);
        other = nullptr;
    };
    auto test = [](const AABB&, uint32_t, void*) { return true; };
    time->AdvanceTo(1.0);
    BeginAnimationCullingPass();
    CullAnimationsForCamera(test, nullptr);
    recorder.onEvent = nullptr;
    // Shows that the destruction did happen during the pass; without it the checks below would
    // prove nothing.
    EXPECT_EQ(nullptr, other);
    EXPECT_TRUE(animation->IsInManagerList());
    EXPECT_NEAR(1.0F, X(), 1e-4);
}
