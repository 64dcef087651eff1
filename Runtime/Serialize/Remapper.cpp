/*
 * Maps stored objects to instance IDs and back. An identifier is first tried against the
 * preallocated range, where arithmetic alone gives the ID, and then against its file's table,
 * which takes the next even ID when it has no entry. Each table entry is mirrored in the ID pages
 * for the way back, so both are added to and removed from together. Range and table draw on the
 * same m_NextInstanceID, which does not go down when entries or the range are removed, so no ID
 * passes to a second object.
 */
#include "Runtime/Serialize/Remapper.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include <algorithm>
#include <iterator>

bool Remapper::InPreallocatedRange(const SerializedObjectIdentifier& identifier) const
{
    // Only the identifiers the range was made for: a reference to any other local identifier
    // of the file (a damaged file may hold one) would land on IDs handed out after the range.
    return m_PreallocatedFileIndex != -1 && identifier.serializedFileIndex == m_PreallocatedFileIndex &&
           identifier.localIdentifierInFile >= 0 &&
           identifier.localIdentifierInFile <= (m_PreallocatedEnd - m_PreallocatedStart) / 2;
}

const SerializedObjectIdentifier* Remapper::FindEntry(int instanceID) const
{
    // Odd and non-positive IDs are never handed out.
    if (instanceID <= 0 || instanceID % 2 != 0)
        return nullptr;
    // ID 2050 gives index 1025, which is slot 1 of page 1.
    const size_t index = size_t(instanceID / 2);
    const size_t page = index >> kPageShift;
    if (page >= m_Pages.size() || m_Pages[page] == nullptr)
        return nullptr;
    const SerializedObjectIdentifier& entry = m_Pages[page]->identifiers[index & (kPageSize - 1)];
    return entry.serializedFileIndex < 0 ? nullptr : &entry;
}

void Remapper::AddEntry(int instanceID, const SerializedObjectIdentifier& identifier)
{
    const size_t index = size_t(instanceID / 2);
    const size_t page = index >> kPageShift;
    if (page >= m_Pages.size())
        m_Pages.resize(page + 1);
    if (m_Pages[page] == nullptr)
    {
        // A new page starts zeroed, and a zeroed slot would read as local identifier 0 of file 0,
        // so every slot is marked empty before the first entry goes in.
        m_Pages[page] = std::make_unique<Page>();
        std::fill(std::begin(m_Pages[page]->identifiers), std::end(m_Pages[page]->identifiers),
                  SerializedObjectIdentifier { -1, 0 });
    }
    m_Pages[page]->identifiers[index & (kPageSize - 1)] = identifier;
    ++m_Pages[page]->count;
}

// The ID must have an entry, because its page is used unchecked and the page's count drops by one.
void Remapper::ClearEntry(int instanceID)
{
    const size_t index = size_t(instanceID / 2);
    std::unique_ptr<Page>& page = m_Pages[index >> kPageShift];
    page->identifiers[index & (kPageSize - 1)] = { -1, 0 };
    // IDs are never handed out again, so a page whose entries are all gone is given back.
    if (--page->count == 0)
        page.reset();
}

int Remapper::GetOrCreateInstanceID(const SerializedObjectIdentifier& identifier)
{
    if (identifier.serializedFileIndex < 0)
        return 0;
    if (InPreallocatedRange(identifier))
        return m_PreallocatedStart + 2 * identifier.localIdentifierInFile;
    if (size_t(identifier.serializedFileIndex) >= m_FileToInstanceIDs.size())
        m_FileToInstanceIDs.resize(size_t(identifier.serializedFileIndex) + 1);
    // The next ID is only offered here. When the identifier already has an entry, that entry's ID
    // comes back and the counter stays, so repeated lookups use up no IDs.
    const auto [instanceID, added] =
        m_FileToInstanceIDs[identifier.serializedFileIndex].TryEmplace(identifier.localIdentifierInFile,
                                                                       m_NextInstanceID + 2);
    if (!added)
        return instanceID;
    m_NextInstanceID += 2;
    AddEntry(m_NextInstanceID, identifier);
    return m_NextInstanceID;
}

bool Remapper::InstanceIDToIdentifier(int instanceID, SerializedObjectIdentifier& identifier) const
{
    // With a range starting at 102, ID 108 is local identifier 3. An odd ID within the range goes
    // on to FindEntry, which rejects it.
    if (IsPreallocatedInstanceID(instanceID) && (instanceID - m_PreallocatedStart) % 2 == 0)
    {
        identifier = { m_PreallocatedFileIndex, (instanceID - m_PreallocatedStart) / 2 };
        return true;
    }
    const SerializedObjectIdentifier* found = FindEntry(instanceID);
    identifier = found != nullptr ? *found : SerializedObjectIdentifier { -1, 0 };
    return found != nullptr;
}

void Remapper::RemoveInstanceID(int instanceID)
{
    const SerializedObjectIdentifier* found = FindEntry(instanceID);
    // IDs of the preallocated range have no entry either, so they end here.
    if (found == nullptr)
        return;
    // found points into the page that ClearEntry overwrites and may free, so the file's table must
    // be updated first.
    m_FileToInstanceIDs[found->serializedFileIndex].Erase(found->localIdentifierInFile);
    ClearEntry(instanceID);
}

void Remapper::RemoveFile(int serializedFileIndex, std::vector<int>& instanceIDs)
{
    if (serializedFileIndex < 0 || size_t(serializedFileIndex) >= m_FileToInstanceIDs.size())
        return;
    auto& entries = m_FileToInstanceIDs[serializedFileIndex];
    std::vector<std::pair<LocalIdentifierInFileType, int>> removed;
    removed.reserve(entries.Size());
    entries.ForEach([&](LocalIdentifierInFileType localIdentifier, int instanceID) {
        removed.emplace_back(localIdentifier, instanceID);
    });
    // In the order of the local identifiers, whatever order the table keeps.
    std::sort(removed.begin(), removed.end());
    for (const auto& [localIdentifier, instanceID] : removed)
    {
        instanceIDs.push_back(instanceID);
        ClearEntry(instanceID);
    }
    entries.Clear();
}

void Remapper::CollectLoadedObjects(int serializedFileIndex, std::set<int>& instanceIDs) const
{
    if (serializedFileIndex < 0 || size_t(serializedFileIndex) >= m_FileToInstanceIDs.size())
        return;
    // Objects whose IDs came from the preallocated range are not in this table and so are not
    // collected.
    m_FileToInstanceIDs[serializedFileIndex].ForEach([&](LocalIdentifierInFileType, int instanceID) {
        if (FindLoadedObjectByInstanceID(instanceID) != nullptr)
            instanceIDs.insert(instanceID);
    });
}

// From a counter below 10000 the next ID becomes 10002. Taking the maximum keeps a late call from
// moving the counter back onto IDs in use.
void Remapper::ReserveInstanceIDRange() { m_NextInstanceID = std::max(m_NextInstanceID, kReservedInstanceIDs); }

bool Remapper::SetPreallocatedRange(int serializedFileIndex, LocalIdentifierInFileType highestLocalIdentifier)
{
    // Worked out in 64 bits, since doubling a large identifier can exceed an int. With 100 as the
    // last ID and 5 as the highest identifier, the range is 102 to 112 and the next ID after it
    // 114. A negative highest identifier counts as 0 and still takes one ID.
    int64_t end = int64_t(m_NextInstanceID) + 2 + 2 * int64_t(std::max(highestLocalIdentifier, 0));
    // The margin of 2 lets m_NextInstanceID + 2 still fit an int afterwards. On failure neither
    // the counter nor the range has changed.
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
    // The counter stays past the range, so its IDs are not handed out again; from here on they
    // name no stored object.
    m_PreallocatedStart = 0;
    m_PreallocatedEnd = 0;
    m_PreallocatedFileIndex = -1;
}
