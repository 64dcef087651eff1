#pragma once
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/CacheReaderBase.h"
#include "Runtime/Serialize/CacheWrap.h"
#include "Runtime/Utilities/GUID.h"
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef int32_t LocalIdentifierInFileType;

// An external reference of a serialized file: the file that file ID k (counted from 1) names.
struct FileIdentifier
{
    std::string pathName;
    int type = 0;
    GUID guid = {};
    std::string extraPath;
};

// One entry of a file's object table. byteStart is absolute within the serialized file (the data
// offset added); [byteStart, byteStart + byteSize) lies inside the data region.
struct SerializedObjectInfo
{
    LocalIdentifierInFileType localIdentifier;
    uint32_t byteStart;
    uint32_t byteSize;
    int32_t typeID;
    int16_t classID;
    uint16_t isDestroyed;
};

// One opened serialized file: header and metadata are read and checked when it is initialised;
// objects are read one at a time on request. The object table is in ascending order of unique
// local identifiers (checked when opened) and searched by bisection. The file's bytes are
// untrusted: every size, offset and count is checked before it is used, and a file that fails a
// check is refused with a message. Only little-endian files without type trees are read. Not
// locked: the persistent manager serialises all access.
class SerializedFile
{
public:
    static constexpr size_t kMemoryBlockSize = 102400;
    static constexpr int kTargetPlatform = 9;

    SerializedFile();
    ~SerializedFile();
    SerializedFile(const SerializedFile&) = delete;
    SerializedFile& operator=(const SerializedFile&) = delete;

    // From a file on disk; takes the resource images of kinds 0 to 2 (any may be null).
    bool InitializeRead(const std::string& path, std::unique_ptr<ResourceImage> resourceImages[kResourceImageKindCount],
                        size_t cacheSize, size_t cacheCount, uint32_t options, size_t readOffset);
    // From memory blocks of kMemoryBlockSize bytes (the last may be shorter), not owned; they stay
    // alive and unchanged while the file is open.
    bool InitializeReadFromMemory(uint8_t** blocks, size_t length, size_t readOffset, uint32_t options);

    // Reads the object of a local identifier into *object, first producing it (with the instance
    // ID and the creation mode) when *object is null. Nothing happens for an identifier that is not
    // in the table or is marked destroyed. The caller awakens the object. Containers read from a
    // resource image point into the file's image, so they last only as long as the file.
    void ReadObject(LocalIdentifierInFileType id, int instanceID, ObjectCreationMode mode, bool isPersistent,
                    bool* didTypeTreeChange, Object** object);

    // Appends the local identifiers of the objects not marked destroyed whose class has a factory.
    void GetAllFileIDs(std::vector<LocalIdentifierInFileType>& ids) const;
    // -1 when the identifier is not in the table.
    int GetClassID(LocalIdentifierInFileType id) const;
    bool IsAvailable(LocalIdentifierInFileType id) const;
    // Returns whether the identifier was in the table; an absent one is entered, marked destroyed.
    bool MarkDestroyed(LocalIdentifierInFileType id);
    LocalIdentifierInFileType GetHighestLocalIdentifier() const;
    const std::vector<SerializedObjectInfo>& GetObjects() const { return m_Objects; }

    void AddExternalReference(const FileIdentifier& identifier) { m_Externals.push_back(identifier); }
    const std::vector<FileIdentifier>& GetExternalRefs() const { return m_Externals; }

    std::string GetPathName() const { return m_Cacher ? m_Cacher->GetPathName() : std::string(); }
    uint32_t GetOptions() const { return m_Options; }
    int GetTargetPlatform() const { return m_TargetPlatform; }
    bool IsDirty() const { return m_IsDirty; }
    bool IsLoadedFromMemory() const { return m_LoadedFromMemory; }
    bool IsLoadedExplicitly() const { return m_LoadedExplicitly; }
    void SetLoadedExplicitly(bool explicitly) { m_LoadedExplicitly = explicitly; }
    ResourceImage* GetResourceImage(ResourceImageKind kind) { return m_ResourceImages[kind].get(); }

private:
    class MetadataReader;

    bool ReadHeader();
    bool ReadMetadata(MetadataReader& reader, uint32_t version, size_t dataOffset, size_t dataEnd);
    const SerializedObjectInfo* Find(LocalIdentifierInFileType id) const;

    size_t m_ReadOffset;
    std::vector<SerializedObjectInfo> m_Objects;
    std::vector<FileIdentifier> m_Externals;
    std::unique_ptr<CacheReaderBase> m_Cacher;
    std::unique_ptr<ResourceImage> m_ResourceImages[kResourceImageKindCount];
    bool m_IsDirty;
    bool m_LoadedFromMemory;
    bool m_LoadedExplicitly;
    uint32_t m_Options;
    int m_TargetPlatform;
};
