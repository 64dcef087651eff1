#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "PlatformDependent/iPhonePlayer/iPhoneKeyboard.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/BaseVideoTexture.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/EngineServices.h"
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/PreloadLevelOperation.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"
#include <map>

namespace
{
    const char* const kSaveAndLoadHelperFile = "Runtime/Misc/SaveAndLoadHelper";
    const char* const kPlayerSourceFile = "Runtime/Misc/Player";
    const char* const kMainDataPath = "mainData";
    const int kPreloadedManagerSlots[] = {
        ManagerContext::kPlayerSettings, ManagerContext::kInputManager,    ManagerContext::kBuildSettings,
        ManagerContext::kRenderManager,  ManagerContext::kQualitySettings,
    };
    const double kFirstLevelPollSleep = 0.02;

    int SlotClassID(int slot) { return GetManagerContextTable().m_ManagerClassIDs[slot]; }

    // A file the persistent manager holds in memory, such as a level of a downloaded bundle.
    bool IsInMemoryFile(const std::string& path)
    {
        PersistentManager& persistentManager = GetPersistentManager();
        persistentManager.Lock();
        bool inMemory = persistentManager.IsStreamLoaded(path) &&
                        persistentManager.GetSerializedFileForPath(path)->IsLoadedFromMemory();
        persistentManager.Unlock();
        return inMemory;
    }

    std::string StreamedLevelPath(const std::string& name) { return "BuildPlayer-" + name; }

    void DestroyLevelManagers()
    {
        for (int slot = ManagerContext::kGlobalManagerCount; slot < ManagerContext::kManagerCount; ++slot)
            if (Object* manager = GetManagerPtrFromContext(slot))
                if (Object::IsDerivedFrom(*manager, kLevelGameManagerClassID))
                    DestroyObjectImmediately(manager);
    }

    // The global managers the main data holds. Each slot takes the one at its own place (local
    // identifier slot + 1); a slot whose place holds none takes one of its class stored elsewhere, at a
    // place no slot of its class owns, so data written in another order still loads. A manager left
    // over sits where another slot's manager belongs.
    class MainDataManagers
    {
    public:
        explicit MainDataManagers(const std::string& path) : m_Path(path)
        {
            PersistentManager& persistentManager = GetPersistentManager();
            std::vector<LocalIdentifierInFileType> ids;
            persistentManager.Lock();
            if (SerializedFile* file = persistentManager.GetSerializedFileForPath(path))
                file->GetAllFileIDs(ids);
            persistentManager.Unlock();
            for (LocalIdentifierInFileType id : ids)
            {
                const int classID = persistentManager.GetClassIDOfLocalID(path, id);
                if (classID != -1 && Object::IsDerivedFromClassID(classID, kGlobalGameManagerClassID))
                    m_Stored.push_back({ id, classID, false });
            }
        }

        bool Holds(int slot) const { return Find(slot) != nullptr; }

        // The slot's manager, loaded; null when the file holds none or it does not load as the slot's class.
        Object* Load(int slot)
        {
            Stored* stored = Find(slot);
            if (stored == nullptr)
                return nullptr;
            stored->claimed = true;
            Object* manager =
                Object::IDToObjectOrLoad(GetPersistentManager().InstanceIDFromPathAndFileID(m_Path, stored->id));
            return manager != nullptr && Object::IsDerivedFrom(*manager, SlotClassID(slot)) ? manager : nullptr;
        }

        // The slot number of the first manager no slot took, or -1.
        int FirstUnclaimedPlace() const
        {
            for (const Stored& stored : m_Stored)
                if (!stored.claimed)
                    return int(stored.id) - 1;
            return -1;
        }

    private:
        struct Stored
        {
            LocalIdentifierInFileType id;
            int classID;
            bool claimed;
        };

        static bool IsOfSlot(const Stored& stored, int slot)
        {
            const int slotClass = SlotClassID(slot);
            return slotClass != -1 && Object::IsDerivedFromClassID(stored.classID, slotClass);
        }

        static bool IsAtItsOwnPlace(const Stored& stored)
        {
            const LocalIdentifierInFileType slot = stored.id - 1;
            return slot >= 0 && slot < ManagerContext::kGlobalManagerCount && IsOfSlot(stored, int(slot));
        }

        Stored* Find(int slot)
        {
            for (Stored& stored : m_Stored)
                if (stored.id == slot + 1 && IsOfSlot(stored, slot))
                    return &stored;
            for (Stored& stored : m_Stored)
                if (!stored.claimed && !IsAtItsOwnPlace(stored) && IsOfSlot(stored, slot))
                    return &stored;
            return nullptr;
        }
        const Stored* Find(int slot) const { return const_cast<MainDataManagers*>(this)->Find(slot); }

        std::string m_Path;
        std::vector<Stored> m_Stored;
    };

    GameManager* ManagerOfSlot(int slot) { return static_cast<GameManager*>(GetManagerPtrFromContext(slot)); }

    // The steps every load of a level or of the main data ends with.
    void FinishLoadSteps()
    {
        if (GameManager* physics = ManagerOfSlot(ManagerContext::kPhysicsManager))
            physics->AwakeAfterLoad(kAwakeDefault);
        GetDelayedCallManager().Update(kDelayedCallAfterLevelLoad);
        if (QualitySettings* quality = GetQualitySettingsPtr())
            quality->ApplySettings(-1, false);
    }

    void IntegrateLoadedLevelFile(const std::string& levelPath)
    {
        PersistentManager& persistentManager = GetPersistentManager();
        persistentManager.IntegrateAllThreadedObjects();
        if (!IsInMemoryFile(levelPath))
            persistentManager.UnloadStream(levelPath);
    }

    void DestroyLevelObjects()
    {
        GetEngineServices().FlushTextLayouts();
        std::vector<int> gameObjects;
        Object::FindAllDerivedObjects(kGameObjectClassID, &gameObjects, true);
        for (int instanceID : gameObjects)
        {
            GameObject* gameObject = dynamic_object_cast<GameObject>(FindLoadedObjectByInstanceID(instanceID));
            if (gameObject != nullptr && !gameObject->IsPersistent() &&
                !(gameObject->GetHideFlags() & kHideFlagsDontSave) && !gameObject->IsDestroying())
                DestroyObjectImmediately(gameObject);
        }
        DestroyLevelManagers();
        if (GameManager* physics = ManagerOfSlot(ManagerContext::kPhysicsManager))
            physics->LevelCleanup();
    }

    // Objects read on the loading thread join the registry when they are integrated, so the
    // level's managers are integrated before the slots are refilled from them.
    void FinishLevelLoad(const std::string& levelPath, const std::vector<int>& managerIDs)
    {
        IntegrateLoadedLevelFile(levelPath);
        ResolveManagersFromLoadedObjects(managerIDs);
        // What the previous level alone used goes now.
        GarbageCollectSharedAssets();
        // The old level's surfaces and the device state they left go too.
        RenderTexture::ReleaseAll();
        if (GfxDevice* device = GetGfxDevicePtr())
            device->InvalidateState();
        CollectScriptHeap();
        // The new level's particles and renderers are ready before its first frame draws them.
        EngineServices& services = GetEngineServices();
        const float deltaTime = GetTimeManager().GetDeltaTime();
        if (deltaTime >= kMinimumParticleDeltaTime)
        {
            services.UpdateParticleSystems(deltaTime);
            services.UpdateParticleEmitters(deltaTime);
        }
        services.UpdateDirtyRenderers();
        FinishLoadSteps();
    }
}

namespace
{
    bool IsProducible(int classID)
    {
        const ClassInfo* classInfo = Object::FindClassInfo(classID);
        return classInfo != nullptr && classInfo->factory != nullptr && !classInfo->isAbstract;
    }

    void ReportUnknownClass(int classID)
    {
        ErrorStringAt("Could not produce class with ID " + IntToString(classID), kSaveAndLoadHelperFile, __LINE__);
    }

    // The managers are looked up by class, so an object of a class this engine cannot make is passed
    // over; the reader's line for it still says so, once per object.
    void ReportUnknownClasses(const std::string& path)
    {
        PersistentManager& persistentManager = GetPersistentManager();
        std::vector<int> unknown;
        persistentManager.Lock();
        if (SerializedFile* file = persistentManager.GetSerializedFileForPath(path))
            for (const SerializedObjectInfo& info : file->GetObjects())
                if (!info.isDestroyed && !IsProducible(info.classID))
                    unknown.push_back(info.classID);
        persistentManager.Unlock();
        for (int classID : unknown)
            ReportUnknownClass(classID);
    }
}

std::string PreloadGlobalManagers(const std::string& path)
{
    MainDataManagers managers(path);
    for (int slot : kPreloadedManagerSlots)
    {
        Object* manager = managers.Load(slot);
        SetManagerInContext(slot, manager);
        if (manager != nullptr)
            continue;
        // Start-up stops here, before the unknown classes are reported: the slot's own place may
        // hold an object of a class this engine cannot make. A file that did not open has told why
        // already, and asking it for a class would open it, and tell, again.
        PersistentManager& persistentManager = GetPersistentManager();
        const int classID =
            persistentManager.IsStreamLoaded(path) ? persistentManager.GetClassIDOfLocalID(path, slot + 1) : -1;
        if (classID != -1 && !IsProducible(classID))
            ReportUnknownClass(classID);
        return FormatString("Could not preload global game manager #%i", slot);
    }
    return std::string();
}

std::string PlayerLoadGlobalManagers(const std::string& path)
{
    MainDataManagers managers(path);
    for (int slot = 0; slot < ManagerContext::kGlobalManagerCount; ++slot)
    {
        const int slotClass = SlotClassID(slot);
        if (slotClass == -1)
            SetManagerInContext(slot, nullptr);
        else if (!managers.Holds(slot))
            SetManagerInContext(slot, CreateDefaultManager(slotClass));
        else if (Object* manager = managers.Load(slot))
            SetManagerInContext(slot, manager);
        else
            return FormatString("Could not load global game manager #%i\n", slot);
    }
    if (int stray = managers.FirstUnclaimedPlace(); stray != -1)
        return FormatString("Could not load global game manager #%i\n", stray);
    ReportUnknownClasses(path);
    std::string complaints = ValidateGlobalManagers();
    if (!complaints.empty())
        return FormatString("PlayerLoadGlobalManagers: %s\n", complaints.c_str());
    // Data that names script assemblies cannot run without the engine's; data that names none has no
    // scripts at all.
    if (const MonoManager* scripts = GetMonoManagerPtr();
        scripts != nullptr && !scripts->GetEngineAssemblyName().empty() &&
        scripts->GetLoadResult() == MonoManager::kEngineAssemblyMissing)
        return FormatString("The engine assembly \"%s\" could not be loaded, so no script can run.\n",
                            scripts->GetEngineAssemblyName().c_str());
    GetPersistentManager().ReserveInstanceIDRange();
    return std::string();
}

std::string ValidateGlobalManagers()
{
    std::vector<Object*> managers;
    Object::FindAllDerivedObjectPointers(kGameManagerClassID, &managers, true);
    std::string complaints;
    for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot)
    {
        SetManagerInContext(slot, nullptr);
        const int slotClass = SlotClassID(slot);
        if (slotClass == -1)
            continue;
        Object* found = nullptr;
        int count = 0;
        for (Object* manager : managers)
            if (Object::IsDerivedFrom(*manager, slotClass))
            {
                found = manager;
                ++count;
            }
        if (count == 1)
            SetManagerInContext(slot, found);
        else if (slot < ManagerContext::kGlobalManagerCount)
            complaints += (count == 0 ? " Missing " : " Too many instances of ") + Object::ClassIDToString(slotClass);
    }
    return complaints;
}

void ResolveManagersFromLoadedObjects(const std::vector<int>& managerIDs)
{
    for (int instanceID : managerIDs)
    {
        Object* object = FindLoadedObjectByInstanceID(instanceID);
        if (object == nullptr || !Object::IsDerivedFrom(*object, kGameManagerClassID))
            ErrorStringAt("manager == NULL", kSaveAndLoadHelperFile, __LINE__);
    }
    std::vector<Object*> managers;
    Object::FindAllDerivedObjectPointers(kGameManagerClassID, &managers, true);
    std::map<int, std::vector<Object*>> byClass;
    for (Object* manager : managers)
        byClass[manager->GetClassID()].push_back(manager);

    for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot)
    {
        SetManagerInContext(slot, nullptr);
        const int slotClass = SlotClassID(slot);
        if (slotClass == -1)
            continue;
        auto found = byClass.find(slotClass);
        if (found == byClass.end())
        {
            SetManagerInContext(slot, CreateDefaultManager(slotClass));
            continue;
        }
        if (found->second.size() > 1)
            ErrorStringAt("Multiple managers are loaded of type: " + Object::ClassIDToString(slotClass),
                          kSaveAndLoadHelperFile, __LINE__);
        SetManagerInContext(slot, found->second.front());
    }
}

Object* CreateDefaultManager(int classID)
{
    Object* manager = Object::Produce(classID);
    if (manager == nullptr)
        return nullptr;
    manager->Reset();
    manager->AwakeAfterLoad(kAwakeDefault);
    manager->SetName(Object::ClassIDToString(classID));
    return manager;
}

void PlayerLoadFirstLevel()
{
    PlayerLevelState& state = GetPlayerLevelState();
    state.loadedLevel = 0;
    state.keep.clear();
    ResolveManagersFromLoadedObjects(std::vector<int>());
    // The world plays from this load on, so what the level starts as it awakes (animations that play
    // automatically) starts with it.
    SetWorldPlaying(true);
    PreloadLevelOperation* operation = PreloadLevelOperation::LoadLevel(kMainDataPath, "sharedassets0.assets", 0,
                                                                        PreloadLevelOperation::kLoadMainData, true);
    GetPreloadManager().WaitForAllAsyncOperationsToComplete();
    operation->Release();
    GetTimeManager().ResetTime();
}

void LoadMainDataLevel(const std::vector<int>& managerIDs)
{
    ++GetPlayerLevelState().levelLoads;
    DestroyLevelManagers();
    FinishLevelLoad(kMainDataPath, managerIDs);
}

bool HasStreamedLevel(const std::string& name) { return IsInMemoryFile(StreamedLevelPath(name)); }

bool ResolveLevelPaths(const std::string& name, int index, std::string& levelPath, std::string& assetPath,
                       int& levelIndex)
{
    levelPath.clear();
    assetPath.clear();
    levelIndex = -1;
    if (index == -1 && HasStreamedLevel(name))
    {
        levelPath = StreamedLevelPath(name);
        assetPath = levelPath + ".sharedAssets";
        return true;
    }
    BuildSettings* buildSettings = GetBuildSettingsPtr();
    if (index == -1 && buildSettings != nullptr)
        index = buildSettings->GetLevelIndex(name);
    std::string path = buildSettings != nullptr ? buildSettings->GetLevelFileName(index) : std::string();
    if (!path.empty() && IsFileCreated(PathToAbsolutePath(path)))
    {
        levelPath = path;
        levelIndex = index;
        assetPath = FormatString("sharedassets%d.assets", index);
        return true;
    }
    ErrorStringAt(FormatString("Level '%s' (%d) couldn't be loaded because it has not been added to the build "
                               "settings.\nTo add a level to the build settings use the menu File->Build Settings...",
                               name.c_str(), index),
                  kPlayerSourceFile, __LINE__);
    return false;
}

void PlayerLoadLevel(int levelIndex, const std::string& levelPath, const std::vector<int>& managerIDs)
{
    // A level change ends any typing on the on-screen keyboard.
    HideKeyboard();
    PlayerLevelState& state = GetPlayerLevelState();
    // The collection enters each object itself: one already in the set is not followed further.
    std::set<int> kept;
    for (int instanceID : state.keep)
        if (Object* object = FindLoadedObjectByInstanceID(instanceID))
            CollectPPtrs(*object, kept);

    // Kept objects are flagged DontSave for the destruction only, and inactive meanwhile.
    std::vector<int> flagged;
    std::vector<int> deactivated;
    for (int instanceID : kept)
    {
        Object* object = FindLoadedObjectByInstanceID(instanceID);
        if (object == nullptr)
            continue;
        if (!(object->GetHideFlags() & kHideFlagsDontSave))
        {
            object->SetHideFlags(object->GetHideFlags() | kHideFlagsDontSave);
            flagged.push_back(instanceID);
        }
        GameObject* gameObject = dynamic_object_cast<GameObject>(object);
        if (gameObject != nullptr && gameObject->IsActive())
        {
            deactivated.push_back(instanceID);
            gameObject->Deactivate(kLevelLoadDeactivate);
        }
    }

    BaseVideoTexture::PauseVideoTextures();
    DestroyLevelObjects();
    for (int instanceID : flagged)
        if (Object* object = FindLoadedObjectByInstanceID(instanceID))
            object->SetHideFlags(object->GetHideFlags() & ~kHideFlagsDontSave);
    state.loadedLevel = levelIndex;
    ++state.levelLoads;
    FinishLevelLoad(levelPath, managerIDs);

    for (int instanceID : deactivated)
    {
        GameObject* gameObject = dynamic_object_cast<GameObject>(FindLoadedObjectByInstanceID(instanceID));
        if (gameObject != nullptr && !gameObject->IsActive())
            gameObject->Activate();
    }
    MessageData data = MessageData::Int(levelIndex);
    SendMessageToEveryone(kLevelWasLoaded, data);
    GetTimeManager().MarkLevelLoaded();
}

void LoadAdditiveLevelObjects(const std::string& levelPath, const std::vector<int>& loadedObjectIDs)
{
    IntegrateLoadedLevelFile(levelPath);
    // An added level's lightmap settings only carry its lightmaps, which have nothing to merge into
    // until lightmaps exist; the object itself must not stay beside the current level's.
    for (int instanceID : loadedObjectIDs)
    {
        Object* object = FindLoadedObjectByInstanceID(instanceID);
        if (object != nullptr && object->GetClassID() == kLightmapSettingsClassID)
        {
            DestroyObjectImmediately(object);
            break;
        }
    }
}

int GetLoadedLevel() { return GetPlayerLevelState().loadedLevel; }

int GetLevelLoadCount() { return GetPlayerLevelState().levelLoads; }

int GetLevelCount()
{
    BuildSettings* buildSettings = GetBuildSettingsPtr();
    return buildSettings != nullptr ? buildSettings->GetLevelCount() : 0;
}

std::string GetLoadedLevelName()
{
    BuildSettings* buildSettings = GetBuildSettingsPtr();
    return buildSettings != nullptr ? buildSettings->GetLevelName(GetLoadedLevel()) : std::string();
}

bool IsLoadingLevel()
{
    PreloadManager* preloadManager = GetPreloadManagerPtr();
    return preloadManager != nullptr && preloadManager->IsLoadingOrQueued();
}
