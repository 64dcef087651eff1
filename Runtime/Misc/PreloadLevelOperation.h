#pragma once
#include "Runtime/Misc/AsyncOperation.h"
#include <string>
#include <vector>

class AssetBundle;

// Reads a level, the main data file or an asset bundle's dependencies on the loading thread, then
// lets the level loader build the level on the main thread.
class PreloadLevelOperation : public PreloadManagerOperation
{
public:
    enum LoadingMode
    {
        kLoadLevel = 0,
        kLoadAdditiveLevel = 1,
        kLoadMainData = 2,
        kPreloadAssetBundle = 3,
    };

    // Queued; the caller holds the returned reference.
    static PreloadLevelOperation* LoadLevel(const std::string& levelPath, const std::string& preloadDataPath,
                                            int levelIndex, LoadingMode mode, bool mustCompleteNextFrame);
    // Reads the named asset's dependencies (the main asset's for an empty name) in the background;
    // done at once, and not queued, when there is nothing to read.
    static PreloadLevelOperation* LoadAssetBundleAsset(const AssetBundle& bundle, const std::string& name);

    void Perform() override;
    void IntegrateMainThread() override;
    bool HasIntegrateMainThread() override { return !m_LevelPath.empty(); }
    bool MustCompleteNextFrame() override { return m_MustCompleteNextFrame; }

private:
    PreloadLevelOperation() = default;
    ~PreloadLevelOperation() override = default;
    // Under the persistent manager's lock: the level file's objects to read, and which of them
    // are level managers.
    void ChooseLevelObjects(std::vector<int>& localIdentifiers, std::vector<size_t>& managerPositions);

    std::vector<int> m_PreloadAssets;
    int m_LevelIndex = -1;
    std::string m_LevelPath;
    std::string m_PreloadDataPath;
    LoadingMode m_LoadingMode = kLoadLevel;
    bool m_MustCompleteNextFrame = false;
    std::vector<int> m_LevelManagers;
    std::vector<int> m_LoadedObjects;
};
