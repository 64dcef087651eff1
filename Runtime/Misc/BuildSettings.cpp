/*
 * Loads the settings stored with a build and answers questions about its levels, version and class
 * hashes. Transfer fills the serialized fields, after which AwakeAfterLoad must run, because
 * m_LevelFileNames and m_VersionNumber are computed there and not stored. The free functions at
 * the end fetch the single object from the manager context.
 */
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    const char* const kDefaultVersion = "1.6.0";
    const int kReservedFlagCount = 8;
}

IMPLEMENT_CLASS(BuildSettings)
IMPLEMENT_OBJECT_SERIALIZE(BuildSettings)

BuildSettings::BuildSettings(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : GlobalGameManager(memoryLabel, mode), m_EnableDynamicBatching(true), m_IsDebugBuild(true),
      m_Version(kDefaultVersion), m_VersionNumber(ParseVersionNumber(kDefaultVersion))
{
}

template<class TransferFunction>
void BuildSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    // The order of these calls is the layout of the data, so moving a field or leaving out an
    // Align would shift everything after it.
    transfer.Transfer(m_Levels, "levels");
    // Switches of the build that the player has no use for: read and dropped, written as 0.
    for (int i = 0; i < kReservedFlagCount; ++i)
    {
        bool reserved = false;
        transfer.Transfer(reserved, FormatString("reserved%d", i).c_str());
    }
    transfer.Transfer(m_EnableDynamicBatching, "enableDynamicBatching");
    transfer.Transfer(m_IsDebugBuild, "isDebugBuild");
    transfer.Align();
    transfer.Transfer(m_Version, "m_Version");
    transfer.Align();
    transfer.Transfer(m_AuthToken, "m_AuthToken");
    transfer.Align();
    transfer.Transfer(m_ClassHashes, "runtimeClassHashes");
}

void BuildSettings::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    GlobalGameManager::AwakeAfterLoad(mode);
    // The copy only sets the length; every element is overwritten below. Three levels become
    // "mainData", "level0" and "level1", so the number is the index minus 1.
    m_LevelFileNames = m_Levels;
    if (m_Levels.empty())
    {
        // An empty list becomes one level with an empty path, which keeps both lists the same
        // length and GetLevelCount at 1 or more.
        m_LevelFileNames.assign(1, "mainData");
        m_Levels.assign(1, std::string());
    }
    else
    {
        m_LevelFileNames[0] = "mainData";
        for (size_t i = 1; i < m_LevelFileNames.size(); ++i)
            m_LevelFileNames[i] = FormatString("level%d", int(i - 1));
    }
    m_VersionNumber = ParseVersionNumber(m_Version);
}

std::string BuildSettings::GetLevelFileName(int index) const
{
    if (index < 0 || size_t(index) >= m_LevelFileNames.size())
        return std::string();
    return m_LevelFileNames[index];
}

std::string BuildSettings::GetLevelName(int index) const
{
    if (index < 0 || index >= GetLevelCount())
        return std::string();
    return DeletePathNameExtension(GetLastPathNameComponent(m_Levels[index]));
}

int BuildSettings::GetLevelIndex(const std::string& name) const
{
    for (int i = 0; i < GetLevelCount(); ++i)
        if (StrICmp(GetLevelName(i).c_str(), name.c_str()) == 0)
            return i;
    return -1;
}

uint32_t BuildSettings::GetClassHash(int classID) const
{
    auto found = m_ClassHashes.find(classID);
    // 0 stands for unknown, which the asset bundle check takes as compatible.
    return found != m_ClassHashes.end() ? found->second : 0;
}

BuildSettings& GetBuildSettings()
{
    return static_cast<BuildSettings&>(GetManagerFromContext(ManagerContext::kBuildSettings));
}

BuildSettings* GetBuildSettingsPtr()
{
    return static_cast<BuildSettings*>(GetManagerPtrFromContext(ManagerContext::kBuildSettings));
}
