/*
 * Drives a real player frame by frame on a simulated clock and checks what a frame, a level load,
 * a pause or a settings change does. A global environment starts the player once from its packed
 * data and shuts it down after the last test, so the tests share one running engine. PlayerCase
 * puts that engine back on a freshly loaded level 0, running in the foreground, before each test.
 * Tests move time through RunFrame, which advances the clock and then runs the loop once. The
 * loop's work is seen through s_Services, which records engine callbacks in the order they come.
 */
#include "Runtime/Misc/Player.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/tests/CountingVideoTexture.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/EngineServices.h"
#include "Runtime/Misc/GUIEventManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/PreloadLevelOperation.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/BaseClasses/PlainClasses.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Platform/Host/DeviceFolders.h"
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace
{
    // Within these tests only RunFrame moves this value, so a frame lasts exactly what the test
    // passes, however slow the machine is.
    double s_Now = 1000.0;
    double SimulatedClock() { return s_Now; }

    // Records the frame's graphics calls in order, one letter each: Begin, Render, End, Present.
    class RecordingServices : public EngineServices
    {
    public:
        // Letters pile up over the frames until a test clears them.
        std::string calls;
        void BeginFrame() override { calls += 'B'; }
        void RenderCameras() override { calls += 'R'; }
        void EndFrame() override { calls += 'E'; }
        void PresentFrame() override { calls += 'P'; }
        // One letter a cursor reset: 'c' leaves the cursor as it is, 'C' shows it too.
        std::string cursorResets;
        void ResetCursor(bool show) override { cursorResets += show ? 'C' : 'c'; }
        // The passes of subsystems without a manager slot, by name.
        std::vector<std::string> passes;
        void UpdatePointerInsideScreen() override { passes.push_back("pointer"); }
        void SendBecameInvisible() override { passes.push_back("invisible"); }
        void UpdateNavigationAgents(float) override { passes.push_back("navigation"); }
        void UpdateParticleSystems(float) override { passes.push_back("particle systems"); }
        void UpdateParticleEmitters(float) override { passes.push_back("particle emitters"); }
        void UpdateDirtyRenderers() override { passes.push_back("dirty renderers"); }
        void UpdateSkinnedMeshes() override { passes.push_back("skinned meshes"); }
        void FlushTextLayouts() override { passes.push_back("text layouts"); }
        void ApplyScreenRequests() override { passes.push_back("screen requests"); }
        void DeliverGameCenterResults() override { passes.push_back("game center"); }
    };
    // Shared by all the tests and not reset between them, so a test clears the list it is about to
    // read. Being static, it also outlives the player that calls it.
    RecordingServices s_Services;
    // The letters of the very first frame, kept apart because the set-up of each test runs further
    // frames and adds to the list.
    std::string s_FirstFrameCalls;

    // What the behaviours heard of OnApplicationPause, in order; a component class no
    // level uses stands in for a script that listens.
    std::vector<bool> s_PauseMessages;
    // The message carries true for a pause and false for a resume.
    void HearPause(Object*, int, MessageData& data) { s_PauseMessages.push_back(data.boolValue); }

    // The clock moves before the loop runs, so the frame already sees the new time. Zero seconds
    // gives a frame in which no time passes.
    void RunFrame(double seconds)
    {
        s_Now += seconds;
        PlayerLoop();
    }

    // The player started from its packed data folder with level 0 loaded, shut down after the tests.
    class PlayerEnvironment : public testing::Environment
    {
    public:
        void SetUp() override
        {
            TimeManager::SetClock(&SimulatedClock);
            // The persistent manager finds relative paths in the bundle's data folder.
            host::SetBundlePath(ZIRUZ_PLAYER_APP);
            testing::internal::CaptureStdout();
            // Installed ahead of the start-up calls, so that the first frame is recorded too.
            SetEngineServices(&s_Services);
            ASSERT_TRUE(PlayerInitEngineNoGraphics(ZIRUZ_PLAYER_APP "/Data", ZIRUZ_PLAYER_APP));
            // Handlers are registered before the graphics side builds the dispatch table.
            GameObject::RegisterMessageHandler(kWindZoneClassID, kApplicationPause, &HearPause, kMessageBool);
            ASSERT_TRUE(PlayerInitEngineGraphics());
            ASSERT_TRUE(InitializeEngineGraphics());
            PlayerLoadFirstLevel();
            // The script manager starts its (here empty) assembly load with the managers; the load
            // ends with the unused-asset collection's report.
            const std::string printed = testing::internal::GetCapturedStdout();
            // Only the text before "Unloading " is compared, as the report after it holds counts
            // that depend on the loaded objects. Should the word be missing, find returns npos and
            // substr keeps the whole output, so any extra line fails the comparison.
            EXPECT_EQ(printed.substr(0, printed.find("Unloading ")),
                      "Initialize engine version: 3.5.7f6\nBegin MonoManager ReloadAssembly\n")
                << "printed once although the graphics side was asked twice";
            EXPECT_NE(printed.find(" unused Assets to reduce memory usage. Loaded Objects now: "), std::string::npos)
                << printed;
            // The first frame presents differently from later ones, so it is run and its calls are
            // copied here, before any test can add frames.
            RunFrame(1.0 / 60.0);
            s_FirstFrameCalls = s_Services.calls;
        }
        void TearDown() override
        {
            // The shutdown runs with the simulated clock and the recorder still installed; both
            // are taken out last.
            EXPECT_TRUE(PlayerShutdown(true, true));
            EXPECT_EQ(GetPersistentManagerPtr(), nullptr);
            // With no list to fill, the search is used just for the number it returns.
            EXPECT_EQ(Object::FindAllDerivedObjects(kObjectClassID, nullptr, false), 0u) << "every object is gone";
            EXPECT_FALSE(IsWorldPlaying());
            TimeManager::SetClock(nullptr);
            SetEngineServices(nullptr);
        }
    };
    // The initializer runs before main, which registers the environment in time. GoogleTest takes
    // ownership and deletes it; the variable exists to make the call happen.
    testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new PlayerEnvironment);

    // Answers the first game object with exactly this name, or null. The cast holds because the
    // search is limited to the game object class.
    GameObject* FindGameObject(const std::string& name)
    {
        std::vector<Object*> gameObjects;
        Object::FindAllDerivedObjectPointers(kGameObjectClassID, &gameObjects, true);
        for (Object* object : gameObjects)
            if (object->GetName() == name)
                return static_cast<GameObject*>(object);
        return nullptr;
    }

    // Loads a level by name in the background, one frame at a time; answers the frames it took.
    int LoadLevelInBackground(const std::string& name, PreloadLevelOperation::LoadingMode mode)
    {
        std::string levelPath, assetPath;
        int levelIndex = -1;
        // Index -1 means the level is looked up by name. Case does not matter: the tests reach the
        // same level with "town" and "Town".
        EXPECT_TRUE(ResolveLevelPaths(name, -1, levelPath, assetPath, levelIndex));
        PreloadLevelOperation* operation =
            PreloadLevelOperation::LoadLevel(levelPath, assetPath, levelIndex, mode, false);
        // The limit turns a load that never ends into a failed check instead of a hang. With a
        // sleep of 1 ms in each turn, 5000 frames give the loading thread about five seconds or
        // more.
        int frames = 0;
        // Game time is simulated, but the loading thread runs in real time: frames give it some.
        while (!operation->IsDone() && frames < 5000)
        {
            Thread::Sleep(0.001);
            RunFrame(1.0 / 60.0);
            ++frames;
        }
        EXPECT_TRUE(operation->IsDone());
        EXPECT_EQ(operation->GetProgress(), 1.0f);
        // Gives back the caller's reference, after the last read of the operation; the pointer
        // must not be used from here on.
        operation->Release();
        return frames;
    }

    // Has the signature CallDelayed wants, so that a test can enter the loop again from inside a
    // frame.
    void CallPlayerLoop(Object*, void*) { PlayerLoop(); }

    // Each case starts on level 0 freshly loaded, with the player running in the foreground, and
    // leaves no loading behind: what one case did to the player cannot reach the next.
    class PlayerCase : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // The background setting and the run state are put right first, because the load below
            // runs frames and needs a running player.
            SetRunInBackground(false);
            SetPlayerPause(kPlayerRunning);
            // A plain load replaces the current level, which also clears away objects an earlier
            // test made and did not keep or destroy.
            LoadLevelInBackground("Title", PreloadLevelOperation::kLoadLevel);
            GetPreloadManager().WaitForAllAsyncOperationsToComplete();
            ASSERT_EQ(GetLoadedLevel(), 0);
        }
        // GoogleTest calls this after a fatal assertion in the test body too, so a test that stops
        // early still leaves no load under way.
        void TearDown() override { GetPreloadManager().WaitForAllAsyncOperationsToComplete(); }
    };
    using Player = PlayerCase;

    // Draws every behaviour at once, without layout, and records the types of the events it got.
    class RecordingGUICalls : public GUIScriptCalls
    {
    public:
        std::vector<int> types;
        // Answering false keeps layout events out of the recorded types, so a frame without input
        // records a single repaint.
        bool GetUseGUILayout(Behaviour&) override { return false; }
        void DoGUI(Behaviour&, InputEvent& event, int, int, bool, int) override { types.push_back(event.type); }
        void BeginWindows(InputEvent&) override {}
        void BeginTabControlSearch() override {}
        void EndTabControlSearch(int) override {}
        void SetKeyboardControl(int) override {}
    };
}

TEST_F(Player, StartsFromThePackedDataWithLevelZeroAndItsManagers)
{
    EXPECT_TRUE(IsWorldPlaying());
    EXPECT_EQ(GetLoadedLevel(), 0);
    // Title is level 0 and Town is level 1.
    EXPECT_EQ(GetLevelCount(), 2);
    EXPECT_EQ(GetLoadedLevelName(), "Title");
    EXPECT_EQ(GetPlayerSettings().productName, "Morvask");
    EXPECT_NE(FindGameObject("Title Camera"), nullptr);
    // Every registered manager class has its slot filled, from the file or made with defaults.
    for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot)
        if (GetManagerContextTable().m_ManagerClassIDs[slot] != -1)
        {
            // A class ID of -1 marks a slot with no registered class, which may stay empty; the
            // name in the message tells which manager is missing.
            EXPECT_NE(GetManagerPtrFromContext(slot), nullptr) << GetManagerContextClassName(slot);
        }
    EXPECT_EQ(GetManagerFromContext(ManagerContext::kNavMeshSettings).GetName(), "NavMeshSettings");
    EXPECT_NE(GetGUIEventManager(), nullptr);
}

TEST_F(Player, TheAnimationPassPlaysAPackedClipEveryFrame)
{
    GameObject* banner = FindGameObject("Title Banner");
    ASSERT_NE(banner, nullptr);
    Animation* animation = banner->QueryComponent<Animation>();
    ASSERT_NE(animation, nullptr);
    AnimationState* sway = animation->GetState("Sway");
    ASSERT_NE(sway, nullptr);
    EXPECT_TRUE(animation->IsPlaying("Sway")) << "it plays automatically";
    // The same transform is read through this reference in all 40 frames, so nothing here may
    // destroy the banner.
    const Transform& transform = *banner->QueryComponent<Transform>();
    // The clip moves x along 4 t and repeats every half second: 40 frames wrap it more than once.
    float previous = transform.GetLocalPosition().x;
    int moved = 0;
    for (int frame = 0; frame < 40; ++frame)
    {
        RunFrame(1.0 / 60.0);
        const float x = transform.GetLocalPosition().x;
        // The state's time keeps growing while the clip repeats, hence the remainder: at 0.6 s it
        // is 0.1 s, so x is 0.4.
        EXPECT_NEAR(x, 4.0 * std::fmod(sway->GetTime(), 0.5), 1e-4) << "frame " << frame;
        EXPECT_EQ(transform.GetLocalPosition().y, 1.0F);
        // A frame moves x by about 4 / 60 = 0.067, and the jump back at a repeat changes it as
        // well, so an unchanged x means the clip was not sampled.
        moved += x != previous ? 1 : 0;
        previous = x;
    }
    EXPECT_EQ(moved, 40) << "sampled in every frame";
    // 40 frames of 1/60 s add about 0.67 s, which is past the clip's half second.
    EXPECT_GT(sway->GetTime(), 0.5);
}

TEST_F(Player, BuiltinResourcesLoadThroughTheApplicationsResourceFile)
{
    ASSERT_TRUE(GetBuiltinResourceManager().IsAvailable());
    Object* shader = GetBuiltinResourceManager().GetResource(kShaderClassID, "Normal-Diffuse.shader");
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->GetName(), "Normal-Diffuse");
}

TEST_F(Player, TheFrameRateFollowsTheCurrentQualityLevel)
{
    struct Case
    {
        int vSyncCount;
        int targetFrameRate;
        int expected;
    };
    QualitySettings& quality = GetQualitySettings();
    EXPECT_EQ(quality.GetLevelNames(), std::vector<std::string> { "Good" }) << "the file has no levels";
    // The quality settings outlive the test, so the old count is kept and put back at the end.
    const int vSyncCount = quality.GetCurrent().vSyncCount;
    // A sync count above 0 outranks the target: a count of 1 with a target of 45 gives 60, and a
    // count of 2 gives half of that. With a count of 0 the target decides, and -1, meaning no
    // target, gives 1000.
    for (Case c : { Case { 0, -1, 1000 }, { 0, 45, 45 }, { 1, 45, 60 }, { 2, -1, 30 } })
    {
        quality.SetVSyncCount(c.vSyncCount);
        SetTargetFrameRate(c.targetFrameRate);
        EXPECT_EQ(GetEffectiveFrameRate(), c.expected) << c.vSyncCount << " " << c.targetFrameRate;
    }
    quality.SetVSyncCount(vSyncCount);
    SetTargetFrameRate(-1);
}

TEST_F(Player, TheFirstFrameIsPresentedAtOnceAndDrawnAgainForTheNextToPresent)
{
    // The first frame draws (BRE), presents that picture (P) and draws once more (BRE), which
    // leaves a picture ready for the second frame to present.
    EXPECT_EQ(s_FirstFrameCalls, "BREPBRE");
    for (int frame = 0; frame < 2; ++frame)
    {
        s_Services.calls.clear();
        RunFrame(1.0 / 60.0);
        EXPECT_EQ(s_Services.calls, "PBRE") << "a later frame presents the previous one first, then draws once";
    }
}

TEST_F(Player, EveryFrameUpdatesPlayingVideoTexturesAndAgesTheTemporaryRenderTextures)
{
    RenderBufferManager* pool = GetRenderBufferManagerPtr();
    ASSERT_NE(pool, nullptr);
    auto* video = static_cast<CountingVideoTexture*>(
        ProduceObjectOfClass<CountingVideoTexture>(kMemTexture, kCreateObjectDefault));
    video->Play();
    // The pool has already counted the frames of earlier tests, so the check uses the difference
    // and not an absolute number.
    const int frame = pool->GetCurrentFrame();
    RunFrame(1.0 / 60.0);
    RunFrame(1.0 / 60.0);
    EXPECT_EQ(video->updates, 2);
    EXPECT_EQ(pool->GetCurrentFrame(), frame + 2);
}

// Every pass of the frame runs in its place, also those of subsystems this player does not hold;
// particles stand still in a frame of no time.
TEST_F(Player, TheFramesPassesRunInTheirOrder)
{
    s_Services.passes.clear();
    RunFrame(1.0 / 60.0);
    // The text layouts are missing from the list because they are flushed by a level load, and
    // none happens in this frame.
    EXPECT_EQ(s_Services.passes,
              (std::vector<std::string> { "pointer", "invisible", "navigation", "particle systems", "particle emitters",
                                          "dirty renderers", "skinned meshes", "screen requests", "game center" }));
    s_Services.passes.clear();
    RunFrame(0.0);
    EXPECT_EQ(s_Services.passes, (std::vector<std::string> { "pointer", "invisible", "navigation", "dirty renderers",
                                                             "skinned meshes", "screen requests", "game center" }));
}

// The temporary render textures age early in the frame, before its first delayed calls.
TEST_F(Player, TheTemporaryRenderTexturesAgeBeforeTheFramesFirstCalls)
{
    RenderBufferManager* pool = GetRenderBufferManagerPtr();
    ASSERT_NE(pool, nullptr);
    GameObject& caller = CreateGameObject("Caller", { "Transform" });
    // Static, because a lambda that converts to a plain function pointer cannot capture locals.
    static int s_PoolFrameAtStart;
    // No frame number the pool is expected to give, so a callback that never ran fails the check.
    s_PoolFrameAtStart = -1;
    CallDelayed([](Object*, void*) { s_PoolFrameAtStart = GetRenderBufferManagerPtr()->GetCurrentFrame(); }, &caller,
                0.0f, nullptr, 0.0f, nullptr, kDelayedCallFrameStart);
    const int frame = pool->GetCurrentFrame();
    RunFrame(1.0 / 60.0);
    // The callback already sees the raised number. Were the pool aged after the frame's first
    // calls, it would still read the old one.
    EXPECT_EQ(s_PoolFrameAtStart, frame + 1);
    EXPECT_EQ(pool->GetCurrentFrame(), frame + 1);
    DestroyObjectImmediately(&caller);
}

TEST_F(Player, AFrameDispatchesQueuedGUIEventsThenRepaints)
{
    RecordingGUICalls calls;
    GUIEventManager::SetScriptCalls(&calls);
    // Produced without a game object; it takes part because its node is added to the manager's
    // list by hand.
    Behaviour* behaviour = static_cast<Behaviour*>(Object::Produce(kMonoBehaviourClassID));
    ListNode<Behaviour> node;
    node.SetData(behaviour);
    GUIEventManager& gui = *GetGUIEventManager();
    gui.AddGUIBehaviour(node);
    InputEvent click;
    click.type = InputEvent::kMouseDown;
    gui.QueueEvent(click);
    click.type = InputEvent::kMouseUp;
    // The same event object is changed and queued again. The down and the up both arrive as
    // queued, so the queue holds copies and not the address.
    gui.QueueEvent(click);

    RunFrame(1.0 / 60.0);
    EXPECT_EQ(calls.types, (std::vector<int> { InputEvent::kMouseDown, InputEvent::kMouseUp, InputEvent::kRepaint }));
    calls.types.clear();
    RunFrame(1.0 / 60.0);
    EXPECT_EQ(calls.types, std::vector<int> { InputEvent::kRepaint }) << "the queue was emptied";

    // The node and the script calls live on this stack frame, so both are unhooked before the test
    // returns, and the behaviour goes once it is no longer listed.
    node.RemoveFromList();
    GUIEventManager::SetScriptCalls(nullptr);
    Object::DestroyAndUnregister(behaviour);
}

TEST_F(Player, FramesAdvanceTimeAndStepFixedTimeWithACapAfterAStall)
{
    TimeManager& time = GetTimeManager();
    // The frame count runs on from earlier tests, so only its growth is checked.
    const int firstFrame = time.GetFrameCount();
    int steps = 0;
    // 60 frames of 1/60 s make one second, and 1 / 0.02 = 50 steps. Time left over from before can
    // shift the count by one.
    for (int frame = 0; frame < 60; ++frame)
    {
        RunFrame(1.0 / 60.0);
        steps += GetFrameStats()->fixedStepCount;
    }
    EXPECT_EQ(time.GetFrameCount() - firstFrame, 60);
    EXPECT_NEAR(steps, 50, 1) << "one second of 0.02 s steps";

    // A frame of one second is cut to about 0.333 s, and 0.333 / 0.02 is 16.7, so 16 or 17 steps
    // run.
    RunFrame(1.0);
    EXPECT_NEAR(GetFrameStats()->fixedStepCount, 0.33333334 / 0.02, 1) << "the frame's delta is clamped";
    // The limit is raised so that the next frame keeps its full 5 s. That would ask for 250 steps,
    // and the cap on steps per frame ends them earlier.
    time.SetMaximumDeltaTime(10.0f);
    RunFrame(5.0);
    EXPECT_EQ(GetFrameStats()->fixedStepCount, kMaximumFixedStepsPerFrame);
    // The time manager is shared, so the limit goes back to the value the earlier check relied on.
    time.SetMaximumDeltaTime(0.33333334f);
    for (int frame = 0; frame < 10; ++frame)
        RunFrame(1.0 / 60.0);
}

TEST_F(Player, ALoopInsideTheFrameIsRefusedAndTheFrameGoesOn)
{
    GameObject& caller = CreateGameObject("Caller", { "Transform" });
    // The call comes due after the update of the next frame, when the outer loop is still on the
    // stack.
    CallDelayed(&CallPlayerLoop, &caller, 0.0f, nullptr, 0.0f, nullptr, kDelayedCallAfterUpdate);
    LogCapture log;
    const int frame = GetTimeManager().GetFrameCount();
    RunFrame(1.0 / 60.0);
    EXPECT_TRUE(log.Contains("PlayerLoop called recursively!"));
    // One more frame and not two: the refused inner call did not advance the time.
    EXPECT_EQ(GetTimeManager().GetFrameCount(), frame + 1);
    DestroyObjectImmediately(&caller);
}

TEST_F(Player, AnAdditiveLevelJoinsTheCurrentOneInTheBackground)
{
    ASSERT_EQ(GetLoadedLevel(), 0);
    // Counted before the load, so that a second set of level managers would show up as a larger
    // number.
    const int managers = Object::FindAllDerivedObjects(kLevelGameManagerClassID, nullptr, false);
    s_Services.passes.clear();
    // More than zero frames means the load did not finish within the call that started it.
    EXPECT_GT(LoadLevelInBackground("town", PreloadLevelOperation::kLoadAdditiveLevel), 0);
    EXPECT_EQ(GetLoadedLevel(), 0) << "the current level stays the loaded one";
    EXPECT_EQ(std::count(s_Services.passes.begin(), s_Services.passes.end(), "text layouts"), 0)
        << "nothing is destroyed, so the text layouts stay";
    EXPECT_NE(FindGameObject("Title Camera"), nullptr);
    EXPECT_NE(FindGameObject("Town Square"), nullptr);
    EXPECT_NE(FindGameObject("Town Gate"), nullptr);
    EXPECT_EQ(Object::FindAllDerivedObjects(kLevelGameManagerClassID, nullptr, false), managers)
        << "the added level brings no managers of its own";
    GetPreloadManager().WaitForAllAsyncOperationsToComplete();
}

// A level load drops the cached text layouts before the old level's objects go, and readies the new
// level's particles and renderers as it integrates, inside the frame's preload step: between the
// pointer's and the became-invisible passes.
TEST_F(Player, ALevelLoadUpdatesParticlesAndRenderersBeforeItsFirstFrame)
{
    s_Services.passes.clear();
    LoadLevelInBackground("Town", PreloadLevelOperation::kLoadLevel);
    const std::vector<std::string> load { "pointer",           "text layouts",    "particle systems",
                                          "particle emitters", "dirty renderers", "invisible" };
    const std::vector<std::string>& passes = s_Services.passes;
    // The six passes must follow one another without a gap, so they belong to the one frame that
    // integrates the level. The frames recorded before and after it do not matter.
    EXPECT_NE(std::search(passes.begin(), passes.end(), load.begin(), load.end()), passes.end());
}

// A script that waits for a level load goes on in the frame the load is done, however late the
// loading thread wakes after handing the level to the main thread.
TEST_F(Player, AWaiterResumesInTheFrameItsLevelLoadIsDone)
{
    std::string levelPath, assetPath;
    int levelIndex = -1;
    ASSERT_TRUE(ResolveLevelPaths("Town", -1, levelPath, assetPath, levelIndex));
    // Whether the loading thread wakes early or late differs from run to run, so the load is
    // repeated to meet both orders.
    for (int run = 0; run < 8; ++run)
    {
        SCOPED_TRACE(run);
        PreloadLevelOperation* operation = PreloadLevelOperation::LoadLevel(levelPath, assetPath, levelIndex,
                                                                            PreloadLevelOperation::kLoadLevel, false);
        static int s_Resumed;
        s_Resumed = 0;
        // The time manager stands in for the waiting script: it stays alive through the level
        // switch, while an object of the old level would be destroyed before the callback could
        // run.
        operation->SetCoroutineCallback([](Object*, void*) { ++s_Resumed; }, &GetTimeManager(), nullptr, nullptr);
        for (int frames = 0; !operation->IsDone() && frames < 5000; ++frames)
        {
            Thread::Sleep(0.001);
            RunFrame(1.0 / 60.0);
        }
        ASSERT_TRUE(operation->IsDone());
        // Read before another frame runs, so the waiter must have resumed in the very frame that
        // made IsDone true; one frame late would still give 0.
        EXPECT_EQ(s_Resumed, 1);
        operation->Release();
        GetPreloadManager().WaitForAllAsyncOperationsToComplete();
        // Finishing the remaining work must not resume the waiter a second time.
        EXPECT_EQ(s_Resumed, 1);
    }
}

// A level switch pauses the videos that play: the one kept through it stays paused in the new level.
TEST_F(Player, ALevelSwitchPausesEveryPlayingVideoTexture)
{
    VideoTextureHolder video;
    // The flag carries the texture through the load; without it the load would destroy the texture
    // while the test still uses it.
    video->SetHideFlags(kHideFlagsDontSave);
    video->Play();
    RunFrame(1.0 / 60.0);
    ASSERT_EQ(video->updates, 1);
    LoadLevelInBackground("Town", PreloadLevelOperation::kLoadLevel);
    EXPECT_FALSE(video->IsPlaying());
    // Taken after the load, because frames that ran before the switch may have updated the video
    // while it still played.
    const int updates = video->updates;
    RunFrame(1.0 / 60.0);
    EXPECT_EQ(video->updates, updates);
}

TEST_F(Player, LevelsSwitchInTheBackgroundKeepingDontDestroyOnLoadObjects)
{
    GameObject& keeper = CreateGameObject("Keeper", { "Transform" });
    GameObject& asleep = CreateGameObject("Asleep", { "Transform" });
    // Put to sleep before the load, to show that a kept object comes through with its own state
    // and is not woken.
    asleep.Deactivate(kPlainDeactivate);
    // Not kept, so it serves as the counterexample: the load has to remove it.
    CreateGameObject("Left Behind", { "Transform" });
    DontDestroyOnLoad(&keeper);
    DontDestroyOnLoad(&asleep);

    EXPECT_GT(LoadLevelInBackground("town", PreloadLevelOperation::kLoadLevel), 0);
    EXPECT_EQ(GetLoadedLevel(), 1);
    EXPECT_EQ(GetLoadedLevelName(), "Town");
    EXPECT_NE(FindGameObject("Town Square"), nullptr);
    EXPECT_NE(FindGameObject("Town Gate"), nullptr);
    EXPECT_EQ(FindGameObject("Title Camera"), nullptr);
    EXPECT_EQ(FindGameObject("Left Behind"), nullptr);
    // The address is compared as well, so a new object with the same name would not pass for the
    // kept one.
    ASSERT_EQ(FindGameObject("Keeper"), &keeper);
    EXPECT_TRUE(keeper.IsActive());
    EXPECT_EQ(keeper.GetHideFlags() & kHideFlagsDontSave, 0) << "the flag held only during the destruction";
    ASSERT_EQ(FindGameObject("Asleep"), &asleep);
    EXPECT_FALSE(asleep.IsActive());
    // Done is published before the loading thread files the operation away.
    GetPreloadManager().WaitForAllAsyncOperationsToComplete();
    EXPECT_FALSE(IsLoadingLevel());
    // Kept objects would also survive the load before the next test, so they are destroyed by
    // hand.
    DestroyObjectImmediately(&keeper);
    DestroyObjectImmediately(&asleep);
}

TEST_F(Player, AKeptRootKeepsItsWholeHierarchyThroughALevelLoad)
{
    GameObject& root = CreateGameObject("Kept Root", { "Transform" });
    GameObject& child = CreateGameObject("Kept Child", { "Transform" });
    GameObject& grandchild = CreateGameObject("Kept Grandchild", { "Transform", "WindZone" });
    child.QueryComponent<Transform>()->SetParent(root.QueryComponent<Transform>());
    grandchild.QueryComponent<Transform>()->SetParent(child.QueryComponent<Transform>());
    // Only the root is marked; the child and the grandchild have to be kept through their parents.
    DontDestroyOnLoad(&root);

    EXPECT_GT(LoadLevelInBackground("town", PreloadLevelOperation::kLoadLevel), 0);
    ASSERT_EQ(FindGameObject("Kept Root"), &root);
    ASSERT_EQ(FindGameObject("Kept Child"), &child);
    ASSERT_EQ(FindGameObject("Kept Grandchild"), &grandchild);
    // The links are compared by address, which shows that the hierarchy was neither taken apart
    // nor rebuilt from copies.
    EXPECT_EQ(child.QueryComponent<Transform>()->GetParent(), root.QueryComponent<Transform>());
    EXPECT_EQ(grandchild.QueryComponent<Transform>()->GetParent(), child.QueryComponent<Transform>());
    EXPECT_NE(grandchild.QueryComponentByClassID(kWindZoneClassID), nullptr)
        << "the components stay with their game object";
    for (GameObject* kept : { &root, &child, &grandchild })
        EXPECT_TRUE(kept->IsActive()) << kept->GetName();
    GetPreloadManager().WaitForAllAsyncOperationsToComplete();
    DestroyObjectImmediately(&root);
}

TEST_F(Player, UnknownLevelsAreRefusedWithTheBuildSettingsMessage)
{
    // The first is looked up by a name no level has, the second by index 7, which is past the two
    // levels 0 and 1.
    for (auto [name, index] : { std::pair<const char*, int> { "Dungeon", -1 }, { "", 7 } })
    {
        LogCapture log;
        // The outputs start with values that cannot be right, so the checks show that a refusal
        // clears them: two empty paths and index -1, not leftovers a caller could take for a
        // level.
        std::string levelPath = "x", assetPath = "y";
        int levelIndex = 5;
        EXPECT_FALSE(ResolveLevelPaths(name, index, levelPath, assetPath, levelIndex));
        EXPECT_TRUE(levelPath.empty() && assetPath.empty());
        EXPECT_EQ(levelIndex, -1);
        EXPECT_TRUE(log.Contains(std::string("Level '") + name + "' (" + std::to_string(index) +
                                 ") couldn't be loaded because it has not been added to the build settings."));
    }
}

TEST_F(Player, BackgroundIntegrationBudgetFollowsThePriority)
{
    struct Case
    {
        int priority;
        float seconds;
    };
    // Priorities 0, 1, 2 and 4 have budgets of their own, from 2 to 50 ms. The values 3 and -1 are
    // not among them and get the 4 ms of priority 1.
    for (Case c : { Case { 0, 0.002f }, { 1, 0.004f }, { 2, 0.010f }, { 4, 0.050f }, { 3, 0.004f }, { -1, 0.004f } })
        EXPECT_EQ(PreloadManager::IntegrationBudget(c.priority), c.seconds) << c.priority;
}

TEST_F(Player, PauseAndResumeAndRunInBackground)
{
    ASSERT_EQ(GetPlayerRunState(), kPlayerRunning);
    SetPlayerPause(kPlayerPaused);
    SetPlayerPause(kPlayerPaused);
    EXPECT_EQ(GetPlayerRunState(), kPlayerPaused);
    SetRunInBackground(true);
    EXPECT_EQ(GetPlayerRunState(), kPlayerRunning) << "running in the background resumes";
    EXPECT_TRUE(GetRunInBackground());
    SetRunInBackground(false);
    EXPECT_EQ(GetPlayerRunState(), kPlayerRunning);

    // A resumed player advances its next frame by the nominal step, not by the time it was paused.
    SetPlayerPause(kPlayerPaused);
    SetPlayerPause(kPlayerRunning);
    // The clock jumps by 30 s. An ordinary stall would be cut to the maximum of about 0.33 s, so a
    // delta of 0.02 shows that the resume replaced the measured time.
    RunFrame(30.0);
    EXPECT_FLOAT_EQ(GetTimeManager().GetDeltaTime(), 0.02f);
}

// Pausing pauses the audio and puts the pointer outside the screen with the cursor unlocked;
// resuming lets the audio play and leaves the cursor alone.
TEST_F(Player, PausingPausesTheAudioAndResetsThePointer)
{
    AudioManager* audio = GetAudioManagerPtr();
    ASSERT_NE(audio, nullptr);
    // Resets made by earlier tests are dropped, so the letters below belong to this pause.
    s_Services.cursorResets.clear();
    SetPlayerPause(kPlayerPaused);
    EXPECT_TRUE(audio->GetPause());
    // A single lower-case letter stands for one reset that does not show the cursor.
    EXPECT_EQ(s_Services.cursorResets, "c");
    SetPlayerPause(kPlayerPaused);
    EXPECT_EQ(s_Services.cursorResets, "c") << "a pause request while paused does nothing";
    SetPlayerPause(kPlayerRunning);
    EXPECT_FALSE(audio->GetPause());
    EXPECT_EQ(s_Services.cursorResets, "c");
}

TEST_F(Player, ApplicationPauseIsSentOncePerChangeOfTheRunState)
{
    // The wind zone makes this object a listener, because the handler was registered for that
    // component class. With one such object, each message sent adds one entry.
    GameObject& listener = CreateGameObject("Listener", { "Transform", "WindZone" });
    s_PauseMessages.clear();
    SetPlayerPause(kPlayerPaused);
    SetPlayerPause(kPlayerPaused);
    // The shell runs no frames while paused; one run anyway must not repeat the message.
    RunFrame(1.0 / 60.0);
    SetPlayerPause(kPlayerPaused);
    // Three pause requests and a frame give one entry, since just the first request changed the
    // run state.
    EXPECT_EQ(s_PauseMessages, std::vector<bool> { true });
    SetPlayerPause(kPlayerRunning);
    SetPlayerPause(kPlayerRunning);
    RunFrame(1.0 / 60.0);
    EXPECT_EQ(s_PauseMessages, (std::vector<bool> { true, false }));

    SetPlayerPause(kPlayerPaused);
    // Turning the setting on resumes the paused player and so sends false; the second call finds
    // it running and sends nothing.
    SetRunInBackground(true);
    SetRunInBackground(true);
    EXPECT_EQ(s_PauseMessages, (std::vector<bool> { true, false, true, false })) << "resumed once";
    SetRunInBackground(false);
    EXPECT_EQ(s_PauseMessages.size(), 4u) << "leaving the background setting does not pause";
    DestroyObjectImmediately(&listener);
}
