#pragma once
#include "Runtime/BaseClasses/GameManager.h"
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// What the built player holds: its levels in build order and the file each lives in, the engine
// version that built the data, two build switches, and the serialization hash of every class as
// built. Read from mainData; the player never writes it. Main thread only.
class BuildSettings : public GlobalGameManager
{
    REGISTER_DERIVED_CLASS(BuildSettings, GlobalGameManager, kBuildSettingsClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    BuildSettings(MemoryLabel memoryLabel, ObjectCreationMode mode);

    // Derives the level file names ("mainData", then "level0", "level1" …) and the version number.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    int GetLevelCount() const { return int(m_Levels.size()); }
    // Empty text for an index outside the levels.
    std::string GetLevelFileName(int index) const;
    // The level path's last component without extension; empty text outside the levels.
    std::string GetLevelName(int index) const;
    // The first level whose name equals the given one ignoring ASCII case, else -1.
    int GetLevelIndex(const std::string& name) const;
    // 0 for a class without a recorded hash.
    uint32_t GetClassHash(int classID) const;

    bool GetEnableDynamicBatching() const { return m_EnableDynamicBatching; }
    // For a player that measures or compares its frames with and without dynamic batching.
    void SetEnableDynamicBatching(bool enable) { m_EnableDynamicBatching = enable; }
    bool GetIsDebugBuild() const { return m_IsDebugBuild; }
    const std::string& GetVersion() const { return m_Version; }
    uint32_t GetVersionNumber() const { return m_VersionNumber; }

protected:
    ~BuildSettings() override {}

private:
    std::vector<std::string> m_Levels;
    std::vector<std::string> m_LevelFileNames;
    std::map<int32_t, uint32_t> m_ClassHashes;
    bool m_EnableDynamicBatching;
    bool m_IsDebugBuild;
    std::string m_Version;
    uint32_t m_VersionNumber;
    std::string m_AuthToken;
};

BuildSettings& GetBuildSettings();
// Null before the managers exist.
BuildSettings* GetBuildSettingsPtr();
