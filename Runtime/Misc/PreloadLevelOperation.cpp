/*
 * Prepares a level, the main data or an asset's dependencies on the loading thread and finishes
 * level loads on the main thread. The two factories fill in an operation and queue it with the
 * preload manager, which later calls Perform. Perform reads the preload assets first, then the
 * shared-assets file and last the chosen objects of the level file. For a level,
 * IntegrateMainThread then hands the resulting instance IDs to the level loader and marks the
 * operation complete. Without a level path there is no main-thread step, so Perform completes the
 * operation itself.
 */
#include "Runtime/Misc/PreloadLevelOperation.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Serialize/PersistentManager.h"
#include <atomic>

namespace
{
    // Reading fills the bar up to this value; the last tenth is added once the main-thread step is
    // done.
    const float kReadingDoneProgress = 0.9f;
}

PreloadLevelOperation* PreloadLevelOperation::LoadLevel(const std::string& levelPath,
                                                        const std::string& preloadDataPath, int levelIndex,
                                                        LoadingMode mode, bool mustCompleteNextFrame)
{
    PreloadLevelOperation* operation = new PreloadLevelOperation();
    operation->m_LevelPath = levelPath;
    operation->m_PreloadDataPath = preloadDataPath;
    operation->m_LevelIndex = levelIndex;
    operation->m_LoadingMode = mode;
    operation->m_MustCompleteNextFrame = mustCompleteNextFrame;
    // Queued last: the loading thread may take the operation at once, so its fields must be set by
    // then.
    GetPreloadManager().AddToQueue(operation);
    return operation;
}

PreloadLevelOperation* PreloadLevelOperation::LoadAssetBundleAsset(const AssetBundle& bundle, const std::string& name)
{
    PreloadLevelOperation* operation = new PreloadLevelOperation();
    operation->m_LoadingMode = kPreloadAssetBundle;
    operation->m_PreloadAssets = bundle.GetAssetDependencies(name);
    if (operation->m_PreloadAssets.empty())
    {
        // With no dependencies Perform never runs, so progress and completion are set here; a
        // caller waiting on the operation would otherwise wait forever.
        operation->m_Progress = 1.0f;
        operation->SetComplete();
    }
    else
        GetPreloadManager().AddToQueue(operation);
    return operation;
}

// Fills both lists from the level file's table without reading an object. A file that is not found
// leaves them empty. Global managers are left out in every mode.
void PreloadLevelOperation::ChooseLevelObjects(std::vector<int>& localIdentifiers,
                                               std::vector<size_t>& managerPositions)
{
    PersistentManager& persistentManager = GetPersistentManager();
    persistentManager.Lock();
    if (SerializedFile* file = persistentManager.GetSerializedFileForPath(m_LevelPath))
    {
        std::vector<LocalIdentifierInFileType> all;
        file->GetAllFileIDs(all);
        for (LocalIdentifierInFileType localIdentifier : all)
        {
            int classID = file->GetClassID(localIdentifier);
            if (Object::IsDerivedFromClassID(classID, kGlobalGameManagerClassID))
                continue;
            if (Object::IsDerivedFromClassID(classID, kLevelGameManagerClassID))
            {
                // An added level keeps the current level's managers, only its lightmaps merge in.
                if (m_LoadingMode == kLoadAdditiveLevel && classID != kLightmapSettingsClassID)
                    continue;
                // The position the next push_back will take. If two plain objects were chosen
                // before this manager, 2 is stored, and Perform later finds its instance ID at
                // m_LoadedObjects[2].
                managerPositions.push_back(localIdentifiers.size());
            }
            localIdentifiers.push_back(localIdentifier);
        }
    }
    persistentManager.Unlock();
}

void PreloadLevelOperation::Perform()
{
    PersistentManager& persistentManager = GetPersistentManager();
    const bool hasLevel = !m_LevelPath.empty();
    bool preloadDataOpened = false;
    if (hasLevel)
    {
        int preloadDataID = persistentManager.InstanceIDFromPathAndFileID(m_PreloadDataPath, 1);
        // An instance already in memory is reused; the file is read only when there is none.
        Object* object = FindLoadedObjectByInstanceIDLocked(preloadDataID);
        if (object == nullptr)
            object = persistentManager.ReadObject(preloadDataID);
        if (PreloadData* preloadData = dynamic_object_cast<PreloadData>(object))
            for (const PPtr<Object>& asset : preloadData->m_Assets)
                m_PreloadAssets.push_back(asset.GetInstanceID());
        // A shared file that did not open has told why already: loading it whole would open it,
        // and tell, again.
        preloadDataOpened = object != nullptr || persistentManager.IsStreamLoaded(m_PreloadDataPath);
    }

    std::vector<int> localIdentifiers;
    std::vector<size_t> managerPositions;
    if (hasLevel)
        ChooseLevelObjects(localIdentifiers, managerPositions);

    LoadProgress progress;
    progress.progressOutput = &m_Progress;
    progress.doneValue = kReadingDoneProgress;
    progress.totalItems = float(localIdentifiers.size() + m_PreloadAssets.size());
    persistentManager.LoadObjectsThreaded(m_PreloadAssets.data(), int(m_PreloadAssets.size()), &progress);

    // An asset bundle request ends here: HasIntegrateMainThread is false for it, so nobody else
    // would mark it complete.
    if (!hasLevel)
    {
        persistentManager.WaitForIntegration();
        m_Progress = 1.0f;
        SetComplete();
        return;
    }
    if (preloadDataOpened)
        persistentManager.LoadFileCompletelyThreaded(m_PreloadDataPath, nullptr, nullptr, -1, false, &progress);
    persistentManager.WaitForIntegration();
    // Sized to match localIdentifiers, as the load fills one slot for each identifier; the manager
    // positions index both lists alike.
    m_LoadedObjects.assign(localIdentifiers.size(), 0);
    persistentManager.LoadFileCompletelyThreaded(m_LevelPath, localIdentifiers.data(), m_LoadedObjects.data(),
                                                 int(localIdentifiers.size()), true, &progress);
    for (size_t position : managerPositions)
        m_LevelManagers.push_back(m_LoadedObjects[position]);
    m_Progress = kReadingDoneProgress;
}

void PreloadLevelOperation::IntegrateMainThread()
{
    switch (m_LoadingMode)
    {
    // Only the additive load receives the full object list; the other two level modes pass just
    // the managers.
    case kLoadLevel: PlayerLoadLevel(m_LevelIndex, m_LevelPath, m_LevelManagers); break;
    case kLoadAdditiveLevel: LoadAdditiveLevelObjects(m_LevelPath, m_LoadedObjects); break;
    case kLoadMainData: LoadMainDataLevel(m_LevelManagers); break;
    case kPreloadAssetBundle: break;
    }
    m_Progress = 1.0f;
    SetComplete();
}
