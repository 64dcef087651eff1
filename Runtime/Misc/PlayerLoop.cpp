#include "Runtime/Misc/PlayerLoop.h"
#include "PlatformDependent/iPhonePlayer/iPhoneWWW.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/GUI/TextMeshGenerator2.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Graphics/BaseVideoTexture.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/EngineServices.h"
#include "Runtime/Misc/GUIEventManager.h"
#include "Runtime/Misc/MessageQueue.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Misc/FrameOverlay.h"
#include "Runtime/Misc/HouseAdView.h"
#include "Runtime/Misc/ScreenKeyboardView.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include <chrono>
#include <cmath>
#include <mono/metadata/class.h>

namespace
{
    const char* const kPlayerLoopFile = "Runtime/Misc/Player";
    const int kMaximumFrameRate = 1000;
    const int kDefaultRefreshRate = 60;
    const float kPausedTimeScale = 0.000001f;

    bool s_InPlayerLoop = false;
    bool s_OutsideDrawingFrame = false;
    bool s_FirstFrame = true;
    int s_TargetFrameRate = -1;
    FrameStats s_FrameStats = {};

    uint64_t Ticks() { return uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()); }

    // Runs the work and adds its ticks to the field.
    template<class Work>
    void Timed(uint64_t& field, Work work)
    {
        const uint64_t start = Ticks();
        work();
        field += Ticks() - start;
    }

    GameManager* Manager(int slot) { return static_cast<GameManager*>(GetManagerPtrFromContext(slot)); }

    // The manager hooks of absent subsystems are skipped.
    template<class Hook>
    void CallManager(int slot, Hook hook)
    {
        if (GameManager* manager = Manager(slot))
            (manager->*hook)();
    }

    void UpdateDelayedCalls(int mode)
    {
        Timed(s_FrameStats.delayedCallTime, [mode] { GetDelayedCallManager().Update(mode); });
    }

    void RunFixedSteps(bool worldPlaying)
    {
        TimeManager& time = GetTimeManager();
        int steps = 0;
        while (steps < kMaximumFixedStepsPerFrame && time.StepFixedTime())
        {
            if (worldPlaying)
            {
                if (steps == 0)
                    CallManager(ManagerContext::kPhysicsManager, &GameManager::BeginFixedUpdates);
                CallManager(ManagerContext::kAudioManager, &GameManager::FixedUpdate);
                Timed(s_FrameStats.fixedBehaviourTime, [] { GetFixedBehaviourManager().Update(); });
                Timed(s_FrameStats.animationTime,
                      [] { CallManager(ManagerContext::kAnimationManager, &GameManager::FixedUpdate); });
                Timed(s_FrameStats.physicsTime,
                      [] { CallManager(ManagerContext::kPhysicsManager, &GameManager::FixedUpdate); });
                UpdateDelayedCalls(kDelayedCallFixedStep);
            }
            ++steps;
        }
        s_FrameStats.fixedStepCount = steps;
    }

    // The pointer's messages to the game objects under it (the engine assembly's MouseObjectEvents),
    // which ray casts find: nothing without scripts or physics.
    void DispatchMouseEvents()
    {
        if (Manager(ManagerContext::kPhysicsManager) == nullptr)
            return;
        MonoManager* mono = GetMonoManagerPtr();
        MonoClass* events = mono != nullptr ? mono->GetClass("MouseObjectEvents", "VarurIzorov") : nullptr;
        if (MonoMethod* dispatch = events != nullptr ? mono_class_get_method_from_name(events, "Dispatch", 0) : nullptr)
            mono->CallStaticMonoMethod(dispatch, nullptr);
    }

    void RenderFrame(EngineServices& services)
    {
        services.RenderCameras();
        if (GUIEventManager* gui = GetGUIEventManager())
            gui->SendRepaintEvent();
        DrawHouseAds();
        DrawFrameOverlay();
        DrawScreenKeyboard();
    }
}

const FrameStats* GetFrameStats() { return &s_FrameStats; }

void SetTargetFrameRate(int rate) { s_TargetFrameRate = rate; }

int GetTargetFrameRate() { return s_TargetFrameRate; }

int GetEffectiveFrameRate()
{
    int rate = s_TargetFrameRate;
    const QualitySettings* quality = GetQualitySettingsPtr();
    if (int vSyncCount = quality != nullptr ? quality->GetCurrent().vSyncCount : 0; vSyncCount > 0)
    {
        int refreshRate = GetEngineServices().GetScreenRefreshRate();
        rate = (refreshRate > 0 ? refreshRate : kDefaultRefreshRate) / vSyncCount;
    }
    return rate <= 0 || rate > kMaximumFrameRate ? kMaximumFrameRate : rate;
}

bool IsOutsideDrawingFrame() { return s_OutsideDrawingFrame; }

void RunEndOfFrameCalls() { GetDelayedCallManager().Update(kDelayedCallEndOfFrame); }

bool PlayerLoop()
{
    if (s_InPlayerLoop)
    {
        ErrorStringAt("PlayerLoop called recursively!", kPlayerLoopFile, __LINE__);
        return true;
    }
    s_InPlayerLoop = true;
    s_OutsideDrawingFrame = true;
    EngineServices& services = GetEngineServices();
    // Resolution and full-screen requests of the last frame's scripts.
    GetScreenManager().Update();
    services.UpdatePointerInsideScreen();

    if (!s_FirstFrame)
    {
        services.PresentFrame();
        s_FrameStats = {};
    }
    services.BeginFrame();
    const bool worldPlaying = IsWorldPlaying();

    TimeManager& time = GetTimeManager();
    time.WaitForTargetFrameRate(GetEffectiveFrameRate());
    time.Update();
    UpdateWWWTransfers();
    UpdateScreenKeyboard();
    GetPreloadManager().UpdatePreloading();
    services.SendBecameInvisible();
    if (RenderBufferManager* pool = GetRenderBufferManagerPtr())
        pool->GarbageCollect();
    TextMeshGenerator2::GarbageCollect();

    InputManager* input = GetInputManagerPtr();
    if (worldPlaying && input != nullptr)
    {
        input->ProcessInput();
        DispatchMouseEvents();
    }
    UpdateDelayedCalls(kDelayedCallFrameStart);
    if (std::fabs(time.GetTimeScale()) < kPausedTimeScale)
        CallManager(ManagerContext::kPhysicsManager, &GameManager::PausedUpdate);
    RunFixedSteps(worldPlaying);
    if (worldPlaying)
        CallManager(ManagerContext::kPhysicsManager, &GameManager::EndFixedUpdates);

    const bool textFieldInputBefore = input != nullptr && input->GetTextFieldInput();
    if (GUIEventManager* gui = GetGUIEventManager())
        gui->DispatchQueuedEvents();
    services.UpdateNavigationAgents(time.GetDeltaTime());

    Timed(s_FrameStats.behaviourUpdateTime, [] { GetBehaviourManager().Update(); });
    UpdateDelayedCalls(kDelayedCallAfterUpdate);
    if (worldPlaying)
    {
        Timed(s_FrameStats.animationTime,
              [] { CallManager(ManagerContext::kAnimationManager, &GameManager::FrameUpdate); });
        CallManager(ManagerContext::kPhysicsManager, &GameManager::FrameUpdate);
        CallManager(ManagerContext::kNetworkManager, &GameManager::NetworkUpdate);
        CallManager(ManagerContext::kMasterServerInterface, &GameManager::NetworkUpdate);
    }
    const bool particlesMove = time.GetDeltaTime() >= kMinimumParticleDeltaTime;
    if (particlesMove)
        services.UpdateParticleSystems(time.GetDeltaTime());
    Timed(s_FrameStats.behaviourUpdateTime, [] { GetLateBehaviourManager().Update(); });
    UpdateDelayedCalls(kDelayedCallAfterUpdate);
    CallManager(ManagerContext::kAudioManager, &GameManager::FrameUpdate);
    if (particlesMove)
        services.UpdateParticleEmitters(time.GetDeltaTime());
    if (worldPlaying && services.IsValidState())
        CallManager(ManagerContext::kPhysicsManager, &GameManager::PrepareRendering);
    services.UpdateDirtyRenderers();
    if (services.IsValidState())
        Timed(s_FrameStats.skinningTime, [&services] { services.UpdateSkinnedMeshes(); });
    GetMessageQueue().Deliver();
    GetUpdateManager().Update();
    BaseVideoTexture::UpdateVideoTextures();

    s_OutsideDrawingFrame = false;
    if (services.IsValidState())
        Timed(s_FrameStats.renderTime, [&services] {
            RenderFrame(services);
            RunEndOfFrameCalls();
        });
    else
    {
        WarningStringAt("Skipped rendering frame because GfxDevice is in invalid state (device lost)", kPlayerLoopFile,
                        __LINE__);
        services.HandleInvalidState();
    }
    services.EndFrame();

    // The first frame is presented at once and rendered again; later frames are presented at the
    // start of the next.
    if (s_FirstFrame)
    {
        services.PresentFrame();
        services.BeginFrame();
        if (services.IsValidState())
            RenderFrame(services);
        services.EndFrame();
        s_FirstFrame = false;
    }

    s_OutsideDrawingFrame = true;
    services.ApplyScreenRequests();
    // A script may have loaded a level, so the manager is looked up again.
    if ((input = GetInputManagerPtr()) != nullptr)
    {
        input->InputEndFrame();
        if (input->GetTextFieldInput() && !textFieldInputBefore)
            input->ResetInput();
    }
    MemoryManager::Get().FrameMaintenance();
    services.DeliverGameCenterResults();

    s_OutsideDrawingFrame = false;
    s_InPlayerLoop = false;
    return true;
}
