#pragma once
#include "Runtime/Serialize/LocalIdentifierTable.h"
#include "Runtime/Serialize/SerializedFile.h"
#include <memory>
#include <set>
#include <vector>

// A stored object's identity: its file's index in the persistent manager and its local identifier.
struct SerializedObjectIdentifier
{
    int serializedFileIndex;
    LocalIdentifierInFileType localIdentifierInFile;

    bool operator==(const SerializedObjectIdentifier& o) const = default;
};

// The table between persistent instance IDs (positive, even, handed out in ascending order) and
// stored objects. A scene file being loaded may get a preallocated range instead: its objects'
// IDs are the range's start + 2 × local identifier, with no table entries. Not locked: the
// persistent manager's mutex guards it.
class Remapper
{
public:
    static constexpr int kReservedInstanceIDs = 10000;

    // 0 for file index -1; otherwise the object's ID, made when it has none.
    int GetOrCreateInstanceID(const SerializedObjectIdentifier& identifier);
    // False, with (-1, 0), for an ID that names no stored object.
    bool InstanceIDToIdentifier(int instanceID, SerializedObjectIdentifier& identifier) const;
    void RemoveInstanceID(int instanceID);
    // Removes every entry of the file, appending their IDs.
    void RemoveFile(int serializedFileIndex, std::vector<int>& instanceIDs);
    // Adds the IDs of the file's entries whose objects are resident (main thread).
    void CollectLoadedObjects(int serializedFileIndex, std::set<int>& instanceIDs) const;

    // Later IDs exceed kReservedInstanceIDs, so the first ones (the global managers') stay small.
    void ReserveInstanceIDRange();
    // Local identifiers 0 to highestLocalIdentifier of the file take consecutive even IDs after
    // the last one handed out. False, with no range, when those IDs would pass the largest int
    // (a file may claim any identifier); the file's objects then go through the table.
    bool SetPreallocatedRange(int serializedFileIndex, LocalIdentifierInFileType highestLocalIdentifier);
    void ClearPreallocatedRange();
    int GetPreallocatedRangeStart() const { return m_PreallocatedStart; }
    int GetPreallocatedRangeEnd() const { return m_PreallocatedEnd; }
    int GetPreallocatedFileIndex() const { return m_PreallocatedFileIndex; }
    bool IsPreallocatedInstanceID(int instanceID) const
    {
        return m_PreallocatedFileIndex != -1 && instanceID >= m_PreallocatedStart && instanceID <= m_PreallocatedEnd;
    }

private:
    // IDs are even and handed out in ascending order: an array indexed by ID / 2, in pages that
    // exist only while they hold an entry. An empty entry has file index -1.
    static constexpr int kPageShift = 10;
    static constexpr int kPageSize = 1 << kPageShift;
    struct Page
    {
        SerializedObjectIdentifier identifiers[kPageSize];
        int count = 0;
    };

    bool InPreallocatedRange(const SerializedObjectIdentifier& identifier) const;
    const SerializedObjectIdentifier* FindEntry(int instanceID) const;
    void AddEntry(int instanceID, const SerializedObjectIdentifier& identifier);
    void ClearEntry(int instanceID);

    // Indexed by file index: every reference read while loading looks one up.
    std::vector<LocalIdentifierTable> m_FileToInstanceIDs;
    std::vector<std::unique_ptr<Page>> m_Pages;
    int m_NextInstanceID = 0;
    int m_PreallocatedStart = 0;
    int m_PreallocatedEnd = 0;
    int m_PreallocatedFileIndex = -1;
};
