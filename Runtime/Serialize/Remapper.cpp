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
    if (identifier.serializedFileIndex == -1)
        return 0;
    if (InPreallocatedRange(identifier))
        return m_PreallocatedStart + 2 * identifier.localIdentifierInFile;
    auto found = m_IdentifierToInstanceID.find(identifier);
    if (found != m_IdentifierToInstanceID.end())
        return found->second;
    m_NextInstanceID += 2;
    m_IdentifierToInstanceID.emplace(identifier, m_NextInstanceID);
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
    m_IdentifierToInstanceID.erase(found->second);
    m_InstanceIDToIdentifier.erase(found);
}

void Remapper::RemoveFile(int serializedFileIndex, std::vector<int>& instanceIDs)
{
    auto begin = m_IdentifierToInstanceID.lower_bound({ serializedFileIndex, INT32_MIN });
    auto end = m_IdentifierToInstanceID.upper_bound({ serializedFileIndex, INT32_MAX });
    for (auto i = begin; i != end; ++i)
    {
        instanceIDs.push_back(i->second);
        m_InstanceIDToIdentifier.erase(i->second);
    }
    m_IdentifierToInstanceID.erase(begin, end);
}

void Remapper::CollectLoadedObjects(int serializedFileIndex, std::set<int>& instanceIDs) const
{
    auto end = m_IdentifierToInstanceID.upper_bound({ serializedFileIndex, INT32_MAX });
    for (auto i = m_IdentifierToInstanceID.lower_bound({ serializedFileIndex, INT32_MIN }); i != end; ++i)
        if (FindLoadedObjectByInstanceID(i->second) != nullptr)
            instanceIDs.insert(i->second);
}

void Remapper::ReserveInstanceIDRange()
{
    m_NextInstanceID = std::max(m_NextInstanceID, kReservedInstanceIDs);
}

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
