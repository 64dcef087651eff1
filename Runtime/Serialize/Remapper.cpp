#include "Runtime/Serialize/Remapper.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include <algorithm>

bool Remapper::InPreallocatedRange(const SerializedObjectIdentifier& identifier) const
{
    // Only the identifiers the range was made for: a reference to any other local identifier
    // of the file (a damaged file may hold one) would land on IDs handed out after the range.
    return m_PreallocatedFileIndex != -1 && identifier.serializedFileIndex == m_PreallocatedFileIndex &&
           identifier.localIdentifierInFile >= 0 &&
           identifier.localIdentifierInFile <= (m_PreallocatedEnd - m_PreallocatedStart) / 2;
}

int Remapper::GetOrCreateInstanceID(const SerializedObjectIdentifier& identifier)
{
    if (identifier.serializedFileIndex < 0)
        return 0;
    if (InPreallocatedRange(identifier))
        return m_PreallocatedStart + 2 * identifier.localIdentifierInFile;
    if (size_t(identifier.serializedFileIndex) >= m_FileToInstanceIDs.size())
        m_FileToInstanceIDs.resize(size_t(identifier.serializedFileIndex) + 1);
    auto [entry, added] =
        m_FileToInstanceIDs[identifier.serializedFileIndex].try_emplace(identifier.localIdentifierInFile,
                                                                        m_NextInstanceID + 2);
    if (!added)
        return entry->second;
    m_NextInstanceID += 2;
    m_InstanceIDToIdentifier.emplace(m_NextInstanceID, identifier);
    return m_NextInstanceID;
}

bool Remapper::InstanceIDToIdentifier(int instanceID, SerializedObjectIdentifier& identifier) const
{
    if (IsPreallocatedInstanceID(instanceID) && (instanceID - m_PreallocatedStart) % 2 == 0)
    {
        identifier = { m_PreallocatedFileIndex, (instanceID - m_PreallocatedStart) / 2 };
        return true;
    }
    auto found = m_InstanceIDToIdentifier.find(instanceID);
    if (found == m_InstanceIDToIdentifier.end())
    {
        identifier = { -1, 0 };
        return false;
    }
    identifier = found->second;
    return true;
}

void Remapper::RemoveInstanceID(int instanceID)
{
    auto found = m_InstanceIDToIdentifier.find(instanceID);
    if (found == m_InstanceIDToIdentifier.end())
        return;
    m_FileToInstanceIDs[found->second.serializedFileIndex].erase(found->second.localIdentifierInFile);
    m_InstanceIDToIdentifier.erase(found);
}

void Remapper::RemoveFile(int serializedFileIndex, std::vector<int>& instanceIDs)
{
    if (serializedFileIndex < 0 || size_t(serializedFileIndex) >= m_FileToInstanceIDs.size())
        return;
    auto& entries = m_FileToInstanceIDs[serializedFileIndex];
    std::vector<std::pair<LocalIdentifierInFileType, int>> removed(entries.begin(), entries.end());
    // In the order of the local identifiers, whatever order the table keeps.
    std::sort(removed.begin(), removed.end());
    for (const auto& [localIdentifier, instanceID] : removed)
    {
        instanceIDs.push_back(instanceID);
        m_InstanceIDToIdentifier.erase(instanceID);
    }
    entries.clear();
}

void Remapper::CollectLoadedObjects(int serializedFileIndex, std::set<int>& instanceIDs) const
{
    if (serializedFileIndex < 0 || size_t(serializedFileIndex) >= m_FileToInstanceIDs.size())
        return;
    for (const auto& [localIdentifier, instanceID] : m_FileToInstanceIDs[serializedFileIndex])
        if (FindLoadedObjectByInstanceID(instanceID) != nullptr)
            instanceIDs.insert(instanceID);
}

void Remapper::ReserveInstanceIDRange() { m_NextInstanceID = std::max(m_NextInstanceID, kReservedInstanceIDs); }

bool Remapper::SetPreallocatedRange(int serializedFileIndex, LocalIdentifierInFileType highestLocalIdentifier)
{
    int64_t end = int64_t(m_NextInstanceID) + 2 + 2 * int64_t(std::max(highestLocalIdentifier, 0));
    if (end > INT32_MAX - 2)
        return false;
    m_PreallocatedStart = m_NextInstanceID + 2;
    m_NextInstanceID = int(end);
    m_PreallocatedEnd = m_NextInstanceID;
    m_PreallocatedFileIndex = serializedFileIndex;
    return true;
}

void Remapper::ClearPreallocatedRange()
{
    m_PreallocatedStart = 0;
    m_PreallocatedEnd = 0;
    m_PreallocatedFileIndex = -1;
}
