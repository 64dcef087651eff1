#include "Runtime/Misc/Player.h"
#include "PlatformDependent/CommonWebPlugin/ZiruzWebStream.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Animation/AnimationCullingBridge.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/RegisterAllClasses.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/FreeTypeRasterizer.h"
#include "Runtime/GUI/GUIClip.h"
#include "Runtime/GUI/TextMeshGenerator2.h"
#include "Runtime/Graphics/BaseVideoTexture.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/CachingManager.h"
#include "Runtime/Misc/EngineServices.h"
#include "Runtime/Misc/GUIEventManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Console.h"
#include "Runtime/Utilities/File.h"

namespace
{
    const char* const kMainDataFile = "mainData";
    const char* const kEngineVersion = "3.5.7f6";
    const size_t kMainThreadTempAllocatorSize = 0x40000;
    const int kPersistentManagerCacheBlocks = 2;

    int s_RunState = kPlayerRunning;
    bool s_EngineGraphicsInitialized = false;
    PathNamePersistentManager* s_PersistentManager = nullptr;

    void SendApplicationPause(bool paused)
    {
        MessageData data = MessageData::Bool(paused);
        SendMessageToEveryone(kApplicationPause, data);
    }

    GameManager* GetGameManagerOfSlot(int slot) { return static_cast<GameManager*>(GetManagerPtrFromContext(slot)); }

    // Destroys each game object that is not backed by a file and passes the filter.
    template<class Filter>
    void DestroyGameObjectsWhere(Filter filter)
    {
        std::vector<int> gameObjects;
        Object::FindAllDerivedObjects(kGameObjectClassID, &gameObjects, true);
        for (int instanceID : gameObjects)
        {
            Object* object = FindLoadedObjectByInstanceID(instanceID);
            if (object != nullptr && !object->IsPersistent() && filter(*object))
                DestroyObjectImmediately(object);
        }
    }

    // Frees each object that is not a game manager and passes the filter.
    template<class Filter>
    void DeleteObjectsWhere(Filter filter)
    {
        std::vector<Object*> objects;
        Object::FindAllDerivedObjectPointers(kObjectClassID, &objects, true);
        for (Object* object : objects)
            if (filter(*object))
                Object::DeleteObjectLocked(object);
    }

    bool IsDontSave(const Object& object) { return (object.GetHideFlags() & kHideFlagsDontSave) != 0; }

    bool IsGameManager(const Object& object) { return Object::IsDerivedFrom(object, kGameManagerClassID); }
}

bool PlayerInitEngineNoGraphics(const std::string& dataFolder, const std::string& applicationFolder)
{
    if (!IsFileCreated(dataFolder + "/" + kMainDataFile))
    {
        PrintConsole("No mainData file was found, quitting player!\n");
        return false;
    }
    s_PersistentManager = new PathNamePersistentManager(kPersistentManagerCacheBlocks);
    SetBaseDirectory(dataFolder);
    s_PersistentManager->SetPathRemap("library/ziruz default resources",
                                      applicationFolder + "/Data/ziruz default resources");
    if (!InitializeEngine())
    {
        PrintConsole("PlayerInitEngineNoGraphics: InitializeEngine failed\n");
        return false;
    }
    std::string error = PreloadGlobalManagers(kMainDataFile);
    if (!error.empty())
    {
        PrintConsole("PlayerInitEngineNoGraphics settings: %s\n", error.c_str());
        return false;
    }
    return true;
}

bool InitializeEngine()
{
    MemoryManager::ThreadInitialize(kMainThreadTempAllocatorSize);
    Thread::SetMainThreadID(Thread::CurrentThreadID());
    RegisterAllClasses();
    Object::InitializeAllClassTables();
    GetMessageHandler().Initialize();
    InitializeManagerContextClasses();
    TagManager::RebuildNameMaps();
    MonoManager::SetStopBackgroundLoading([] {
        GetPreloadManager().WaitForAllAsyncOperationsToComplete();
        StopPreloadManager();
    });
    if (GetGUIEventManager() == nullptr)
        SetGUIEventManager(new GUIEventManager());
    SetFontRasterizer(&GetFreeTypeRasterizer());
    Font::SetTextLayoutsFlush(&TextMeshGenerator2::FlushAll);
    InstallAnimationCullingBridge();
    return true;
}

bool InitializeEngineGraphics()
{
    if (s_EngineGraphicsInitialized)
        return true;
    PrintConsole("Initialize engine version: %s\n", kEngineVersion);
    CreateJobScheduler();
    Object::InitializeAllClasses();
    GetMessageHandler().BuildDispatchTable();
    GetBuiltinResourceManager().InitializeDefaultResources();
    // Materials without a texture of their own, lights and halos sample these from the first frame.
    InitializeBuiltinTextures();
    InitializeRenderBufferManager();
    s_EngineGraphicsInitialized = true;
    return true;
}

bool PlayerInitEngineGraphics()
{
    if (!InitializeEngineGraphics())
    {
        PrintConsole("PlayerInitEngineGraphics: InitializeEngineGraphics failed\n");
        return false;
    }
    std::string error = PlayerLoadGlobalManagers(kMainDataFile);
    if (!error.empty())
    {
        PrintConsole("PlayerInitEngineGraphics: %s\n", error.c_str());
        return false;
    }
    return true;
}

void SetPlayerPause(int state)
{
    if (state == s_RunState || GetBuildSettingsPtr() == nullptr)
        return;
    if (AudioManager* audio = GetAudioManagerPtr())
        audio->SetPause(state != kPlayerRunning);
    GetTimeManager().MarkPauseChange();
    if (state == kPlayerPaused)
        GetEngineServices().ResetCursor(false);
    s_RunState = state;
    SendApplicationPause(state != kPlayerRunning);
}

int GetPlayerRunState() { return s_RunState; }

bool GetRunInBackground()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr && settings->runInBackground;
}

void SetRunInBackground(bool runInBackground)
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    if (settings == nullptr || settings->runInBackground == runInBackground)
        return;
    settings->runInBackground = runInBackground;
    if (runInBackground)
        SetPlayerPause(kPlayerRunning);
}

bool RequestPlayerQuit(bool force)
{
    if (GetPlayerSettingsPtr() == nullptr)
        return true;
    EngineServices& services = GetEngineServices();
    services.SetQuitting(true);
    MessageData none;
    SendMessageToEveryone(kApplicationQuit, none);
    if (!force && !services.GetQuitting())
        return false;
    BaseVideoTexture::StopVideoTextures();
    for (int slot : { ManagerContext::kNetworkManager, ManagerContext::kMasterServerInterface })
        if (GameManager* network = GetGameManagerOfSlot(slot))
            network->ApplicationQuit();
    services.ResetCursor(true);
    StopPreloadManager();
    return true;
}

bool PlayerShutdown(bool cleanupEverything, bool force)
{
    s_RunState = kPlayerPaused;
    if (!RequestPlayerQuit(force))
    {
        s_RunState = kPlayerRunning;
        return false;
    }
    ReleasePreloadManager();
    // Downloads still running would write into the cache from their own threads.
    AbortAllZiruzWebStreams();
    // After the loader, whose cached loads read the cache; joins a cache's index thread.
    ReleaseCachingManager();
    SetWorldPlaying(false);
    if (cleanupEverything)
        CleanupEngine();
    delete s_PersistentManager;
    s_PersistentManager = nullptr;
    // The process may start the player again: it must not begin paused or quitting.
    GetEngineServices().SetQuitting(false);
    s_RunState = kPlayerRunning;
    return true;
}

void CleanupEngine()
{
    CleanupRenderBufferManager();
    CleanupBuiltinTextures();
    // The cached layouts own meshes: they go before the objects do.
    TextMeshGenerator2::FlushAll();
    UnloadAllObjects();
    Object::CleanupAllClasses();
    delete GetGUIEventManager();
    SetGUIEventManager(nullptr);
    CleanupGUIClip();
    DestroyJobScheduler();
    s_EngineGraphicsInitialized = false;
}

void UnloadAllObjects()
{
    DestroyGameObjectsWhere([](const Object& object) { return !IsDontSave(object); });
    DestroyGameObjectsWhere([](const Object&) { return true; });
    // Loading takes the persistent manager's lock before the creation lock, so the managers leave
    // their files before the creation lock is taken, never under it.
    for (int slot = ManagerContext::kManagerCount - 1; slot >= 1; --slot)
        if (Object* manager = GetManagerPtrFromContext(slot))
            GetPersistentManager().MakeObjectUnpersistent(manager->GetInstanceID(), 0);
    Object::LockObjectCreation();
    DeleteObjectsWhere([](const Object& object) { return !IsGameManager(object) && !IsDontSave(object); });
    DeleteObjectsWhere([](const Object& object) { return !IsGameManager(object); });
    for (int slot = ManagerContext::kManagerCount - 1; slot >= 1; --slot)
        if (Object* manager = GetManagerPtrFromContext(slot))
        {
            Object::DeleteObjectLocked(manager);
            SetManagerInContext(slot, nullptr);
        }
    DeleteObjectsWhere([](const Object&) { return true; });
    Object::UnlockObjectCreation();
    MemoryManager::ThreadCleanup();
}
