/*
 * Opens a serialized file through a cacher, validates its header and metadata, and keeps a table
 * of object records from which single objects are read on request. Both initializers choose a
 * cacher and end in ReadHeader, which copies the metadata block into memory and has ReadMetadata
 * fill m_Objects and m_Externals. Look-ups, ReadObject and MarkDestroyed all depend on m_Objects
 * being in strictly ascending order of localIdentifier. Stored positions are relative to the start
 * of the serialized file; m_ReadOffset is added only when the cacher is addressed. An initializer
 * must have succeeded before objects are read, because ReadObject uses the same cacher and
 * options.
 */
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/FileCacherRead.h"
#include "Runtime/Serialize/FileMappedRead.h"
#include "Runtime/Serialize/MemoryCacher.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"
#include <algorithm>
#include <cstring>

namespace
{
    const char kSerializedFileFile[] = "Runtime/Serialize/SerializedFile";
    // Four big-endian 32-bit words fill bytes 0 to 15; in the current version byte 16 holds the
    // endianness, and bytes 17 to 19 are not looked at.
    const size_t kHeaderSize = 20;
    // The newest layout accepted, and the only one with its metadata straight after the header;
    // older versions keep it at the end of the file.
    const uint32_t kCurrentVersion = 9;
    const char kEngineVersion[] = "3.5.7f6";

    // The first record whose identifier is not below id, or the end. With identifiers 2, 5 and 9,
    // asking for 6 gives the record of 9, which is also where 6 would be inserted.
    std::vector<SerializedObjectInfo>::const_iterator LowerBound(const std::vector<SerializedObjectInfo>& objects,
                                                                 LocalIdentifierInFileType id)
    {
        return std::lower_bound(objects.begin(), objects.end(), id,
                                [](const SerializedObjectInfo& info, LocalIdentifierInFileType value) {
                                    return info.localIdentifier < value;
                                });
    }

    // Built by shifts, so the result does not depend on the host's byte order: 00 00 01 2C gives
    // 300. The casts come before the shifts to keep a high first byte out of an int's sign bit.
    uint32_t BigEndian32(const uint8_t* bytes)
    {
        return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | uint32_t(bytes[3]);
    }

    // The version text names this engine, or carries "1" after its first line feed.
    bool IsCompatibleEngineVersion(const std::string& version)
    {
        size_t lineFeed = version.find('\n');
        if (lineFeed == std::string::npos)
            return version == kEngineVersion;
        // The rest of the text must be exactly "1": "x\n1" passes, "x\n12" does not. What stands
        // before the line feed is not compared.
        return version.compare(lineFeed + 1, std::string::npos, "1") == 0;
    }
}

// Little-endian fields of the metadata block, every read bounded by its end.
class SerializedFile::MetadataReader
{
public:
    // Only borrows the range, so the buffer must outlive the reader.
    MetadataReader(const uint8_t* begin, const uint8_t* end) : m_Current(begin), m_End(end) {}

    size_t Left() const { return size_t(m_End - m_Current); }
    bool Read(int32_t& value) { return ReadBytes(&value, 4); }
    bool Read(uint32_t& value) { return ReadBytes(&value, 4); }
    bool Read(int16_t& value) { return ReadBytes(&value, 2); }
    bool Read(uint16_t& value) { return ReadBytes(&value, 2); }
    bool Read(int64_t& value) { return ReadBytes(&value, 8); }
    // Up to a zero byte, which is consumed, or to the end of the block, which is accepted.
    void Read(std::string& text)
    {
        // This read cannot fail: at the end of the block it gives an empty text. A block cut short
        // therefore shows only at the next fixed-size field.
        const uint8_t* zero = std::find(m_Current, m_End, uint8_t(0));
        text.assign(reinterpret_cast<const char*>(m_Current), size_t(zero - m_Current));
        m_Current = zero == m_End ? m_End : zero + 1;
    }

private:
    bool ReadBytes(void* value, size_t size)
    {
        // A failed read leaves both the value and the cursor as they were.
        if (Left() < size)
            return false;
        std::memcpy(value, m_Current, size);
        m_Current += size;
        return true;
    }

    // Stays at or before m_End, which keeps the subtraction in Left from wrapping.
    const uint8_t* m_Current;
    const uint8_t* m_End;
};

SerializedFile::SerializedFile()
    : m_ReadOffset(0), m_IsDirty(false), m_LoadedFromMemory(false), m_LoadedExplicitly(false), m_Options(0),
      m_TargetPlatform(-2)
{
}

SerializedFile::~SerializedFile() = default;

// The cache size and count matter only when the file cannot be mapped. The images are moved out of
// the caller's array before the header is checked, so they are gone from it even when this returns
// false.
bool SerializedFile::InitializeRead(const std::string& path,
                                    std::unique_ptr<ResourceImage> resourceImages[kResourceImageKindCount],
                                    size_t cacheSize, size_t cacheCount, uint32_t options, size_t readOffset)
{
    m_Options = options | kTransferGameData;
    m_ReadOffset = readOffset;
    // A mapping copies nothing per block: one block spanning the file reads every range in place.
    m_Cacher = FileMappedRead::Open(path, 0);
    if (m_Cacher == nullptr)
        m_Cacher = std::make_unique<FileCacherRead>(path, cacheSize, cacheCount);
    if (resourceImages != nullptr)
        for (int kind = 0; kind < kResourceImageKindCount; ++kind)
            m_ResourceImages[kind] = std::move(resourceImages[kind]);
    return ReadHeader();
}

bool SerializedFile::InitializeReadFromMemory(uint8_t** blocks, size_t length, size_t readOffset, uint32_t options)
{
    // Kept beyond this call: ReadMetadata tests the options, and ReadObject passes them on as
    // transfer flags.
    m_Options = options | kTransferGameData;
    m_ReadOffset = readOffset;
    m_LoadedFromMemory = true;
    m_Cacher = std::make_unique<MemoryCacherReadBlocks>(blocks, length, kMemoryBlockSize);
    return ReadHeader();
}

bool SerializedFile::ReadHeader()
{
    // A header that does not check out is refused without a word, but a file cut short of its header
    // or of the size its header gives is reported as damaged metadata is: it is most likely a good
    // file that was not written or copied whole.
    const auto corrupted = [this] {
        // ReadMetadata may have stopped halfway through a table; clearing both keeps look-ups from
        // finding records of a refused file.
        m_Objects.clear();
        m_Externals.clear();
        ErrorStringAt(FormatString("Failed to read file '%s' because it is corrupted.", GetPathName().c_str()),
                      kSerializedFileFile, __LINE__);
        return false;
    };
    const size_t length = m_Cacher->GetFileLength();
    // The offset is compared first because the subtraction is unsigned: length 4 with offset 10
    // would wrap to a huge remainder and pass the size test.
    if (m_ReadOffset > length || length - m_ReadOffset < kHeaderSize)
        return corrupted();
    uint8_t header[kHeaderSize];
    ReadFileCache(*m_Cacher, header, m_ReadOffset, kHeaderSize);
    const uint32_t metadataSize = BigEndian32(header);
    const uint32_t fileSize = BigEndian32(header + 4);
    const uint32_t version = BigEndian32(header + 8);
    const uint32_t headerDataOffset = BigEndian32(header + 12);
    if (metadataSize == 0xFFFFFFFF || version == 1 || version > kCurrentVersion)
        return false;
    // The serialized file must lie inside what the cacher holds.
    if (fileSize > length - m_ReadOffset)
        return corrupted();

    // Positions from the start of the serialized file. Object data must lie in [dataOffset,
    // dataEnd), and each record's byteStart counts from dataOffset.
    size_t metadataStart, metadataLength, dataOffset, dataEnd;
    uint8_t endianness;
    // The size test against kHeaderSize must come first, or the subtraction after it could wrap.
    if (version == kCurrentVersion)
    {
        // The metadata lies between the header and the end of the file.
        if (fileSize < kHeaderSize || metadataSize > fileSize - kHeaderSize || headerDataOffset > fileSize)
            return false;
        endianness = header[16];
        metadataStart = kHeaderSize;
        metadataLength = metadataSize;
        dataOffset = headerDataOffset;
        dataEnd = fileSize;
    }
    else
    {
        // In older layouts metadataSize includes the endianness byte, so zero would make the
        // length below wrap. With fileSize 1000 and metadataSize 200, the endianness byte is at
        // 800, the metadata is the 199 bytes from 801, and object data must end by 800.
        if (metadataSize == 0 || metadataSize > fileSize)
            return false;
        size_t blockStart = fileSize - metadataSize;
        ReadFileCache(*m_Cacher, &endianness, m_ReadOffset + blockStart, 1);
        metadataStart = blockStart + 1;
        metadataLength = metadataSize - 1;
        dataOffset = 0;
        dataEnd = blockStart;
    }
    if (endianness > 1)
        return false;
    if (endianness == 1)
    {
        // Object data of big-endian files would be read unswapped, as garbage.
        ErrorStringAt(
            FormatString("Failed to read file '%s' because it is big-endian; only little-endian files can be read.",
                         GetPathName().c_str()),
            kSerializedFileFile, __LINE__);
        return false;
    }

    // Bounded by the file's size, which is bounded by the bytes the cacher really holds.
    dynamic_array<uint8_t> metadata(kMemSerialization);
    if (!metadata.resize_uninitialized(metadataLength))
        return corrupted();
    ReadFileCache(*m_Cacher, metadata.data(), m_ReadOffset + metadataStart, metadataLength);
    MetadataReader reader(metadata.begin(), metadata.end());
    if (!ReadMetadata(reader, version, dataOffset, dataEnd))
        return corrupted();
    return true;
}

// The order of the reads is the file format, with fields present or absent by version. A false
// return may leave the tables partly filled; ReadHeader then clears them.
bool SerializedFile::ReadMetadata(MetadataReader& reader, uint32_t version, size_t dataOffset, size_t dataEnd)
{
    // Stays empty below version 7, which fails the version test further down unless the table is
    // empty or the builtin-resources option is set.
    std::string engineVersion;
    if (version >= 7)
        reader.Read(engineVersion);
    if (version >= 8)
    {
        int32_t platform;
        if (!reader.Read(platform))
            return false;
        // Stored before the comparison, so the file's platform can still be told after a refusal.
        m_TargetPlatform = platform;
        if (platform != kTargetPlatform)
        {
            ErrorStringAt(
                FormatString("The file can not be loaded because it was created for another build target that "
                             "is not compatible with this platform.\nPlease make sure to build asset bundles "
                             "using the build target platform that it is used by.\nFile's Build target is: %d\n",
                             platform),
                kSerializedFileFile, __LINE__);
            return false;
        }
    }

    int32_t typeCount;
    if (!reader.Read(typeCount))
        return false;
    if (typeCount != 0)
    {
        // Type trees would be read as the object table that follows them.
        ErrorStringAt("Serialized file contains typetree's but the target can't use them.", kSerializedFileFile,
                      __LINE__);
        return false;
    }

    int32_t wideIdentifiers = 0;
    if (version >= 7 && !reader.Read(wideIdentifiers))
        return false;
    int32_t objectCount;
    if (!reader.Read(objectCount) || objectCount < 0)
        return false;
    // An identifier of 8 or 4 bytes, two 4-byte range fields, and 8 bytes for the last three
    // fields together.
    const size_t recordSize = wideIdentifiers ? 24 : 20;
    // Dividing avoids an overflowing product: 100 bytes left hold five 20-byte records, so a count
    // of 6 is refused. This bounds the reservation and is why the reads inside the loop need no
    // checks of their own.
    if (size_t(objectCount) > reader.Left() / recordSize)
        return false;
    m_Objects.reserve(size_t(objectCount));
    for (int32_t i = 0; i < objectCount; ++i)
    {
        SerializedObjectInfo info;
        if (wideIdentifiers)
        {
            int64_t wide;
            reader.Read(wide);
            // Only the low 32 bits are kept: 0x100000005 becomes 5. Identifiers that become equal
            // this way are refused by the order check below.
            info.localIdentifier = LocalIdentifierInFileType(uint32_t(uint64_t(wide)));
        }
        else
            reader.Read(info.localIdentifier);
        int32_t byteStart, byteSize;
        reader.Read(byteStart);
        reader.Read(byteSize);
        reader.Read(info.typeID);
        reader.Read(info.classID);
        reader.Read(info.isDestroyed);
        // A start before the data region is as corrupt as one past it.
        if (byteStart < 0 || byteSize < 0 || uint64_t(dataOffset) + uint64_t(byteStart) + uint64_t(byteSize) > dataEnd)
            return false;
        // With dataOffset 4096 and byteStart 64, the object starts at 4160.
        const size_t start = dataOffset + size_t(byteStart);
        // Look-ups bisect the table.
        if (!m_Objects.empty() && info.localIdentifier <= m_Objects.back().localIdentifier)
            return false;
        // Both fit in 32 bits, since the range ends at or before dataEnd, which is at most the
        // header's 32-bit file size.
        info.byteStart = uint32_t(start);
        info.byteSize = uint32_t(byteSize);
        m_Objects.push_back(info);
    }

    // Tested only after the object table, because a file without objects is accepted whatever
    // version it names.
    if (!m_Objects.empty() && (m_Options & kTransferBuiltinResources) == 0 && !IsCompatibleEngineVersion(engineVersion))
    {
        ErrorStringAt(
            FormatString("Invalid serialized file version. File: \"%s\". Expected version: %s. Actual version: %s.",
                         GetPathName().c_str(), kEngineVersion, engineVersion.c_str()),
            kSerializedFileFile, __LINE__);
        return false;
    }

    int32_t externalCount;
    // Limiting the count to the bytes left keeps a damaged count from sizing the table far beyond
    // the metadata.
    if (!reader.Read(externalCount) || externalCount < 0 || size_t(externalCount) > reader.Left())
        return false;
    m_Externals.resize(size_t(externalCount));
    for (FileIdentifier& external : m_Externals)
    {
        // Version 6 added the extra path, version 5 the GUID and type; older files give only the
        // path name.
        if (version >= 6)
            reader.Read(external.extraPath);
        if (version >= 5)
        {
            for (uint32_t& word : external.guid.data)
                if (!reader.Read(word))
                    return false;
            if (!reader.Read(external.type))
                return false;
        }
        reader.Read(external.pathName);
    }

    if (version >= 5)
    {
        // Read only to step over it; the text is dropped.
        std::string userInformation;
        reader.Read(userInformation);
    }
    return true;
}

// Destroyed records are returned too, so callers test isDestroyed where it matters. The pointer
// goes into m_Objects and may dangle once MarkDestroyed inserts a record.
const SerializedObjectInfo* SerializedFile::Find(LocalIdentifierInFileType id) const
{
    // Identifiers are mostly consecutive, so the entry usually sits at its offset from the first.
    if (!m_Objects.empty())
    {
        // With a first identifier of 10, identifier 13 is tried at index 3. In a table of 10, 11
        // and 14, looking for 14 guesses index 4, which is out of range, and falls back to
        // bisection.
        const int64_t guess = int64_t(id) - int64_t(m_Objects.front().localIdentifier);
        if (guess >= 0 && guess < int64_t(m_Objects.size()) && m_Objects[size_t(guess)].localIdentifier == id)
            return &m_Objects[size_t(guess)];
    }
    auto found = LowerBound(m_Objects, id);
    return found != m_Objects.end() && found->localIdentifier == id ? &*found : nullptr;
}

// Fills *object in place, or produces one when it is null. An unknown or destroyed identifier
// returns silently with *object and *didTypeTreeChange untouched.
void SerializedFile::ReadObject(LocalIdentifierInFileType id, int instanceID, ObjectCreationMode mode,
                                bool isPersistent, bool* didTypeTreeChange, Object** object)
{
    const SerializedObjectInfo* info = Find(id);
    if (info == nullptr || info->isDestroyed)
        return;
    if (*object == nullptr)
    {
        *object = Object::Produce(info->classID, instanceID, kMemBaseObject, mode);
        if (*object == nullptr)
        {
            ErrorStringAt("Could not produce class with ID " + IntToString(info->classID), kSerializedFileFile,
                          __LINE__);
            return;
        }
    }
    uint32_t flags = m_Options | kTransferFromFile;
    if (mode == kCreateObjectFromNonMainThread)
        flags |= kTransferOnLoadingThread;
    (*object)->SetIsPersistent(isPersistent);

    // The record's position is relative to the serialized file; the cacher counts from the start
    // of what it holds.
    const size_t start = m_ReadOffset + info->byteStart;
    BinaryReadTransfer transfer(flags);
    transfer.SetupRead(*m_Cacher, start, info->byteSize);
    for (int kind = 0; kind < kResourceImageKindCount; ++kind)
        transfer.SetResourceImage(ResourceImageKind(kind), m_ResourceImages[kind].get());
    (*object)->VirtualRedirectTransfer(transfer);
    const size_t read = transfer.EndRead() - start;
    // A size mismatch is only reported: the object is kept with whatever was transferred.
    if (read != info->byteSize)
    {
        if (info->classID == kMonoBehaviourClassID)
            ErrorStringAt(
                FormatString("A script behaviour has a different serialization layout when loading. (Read %zu "
                             "bytes but expected %u bytes)\nDid you #ifdef ZIRUZ_EDITOR a section of your "
                             "serialized properties in any of your scripts?",
                             read, info->byteSize),
                kSerializedFileFile, __LINE__);
        else
            ErrorStringAt(
                FormatString("Mismatched serialization in the builtin class '%s'. (Read %zu bytes but expected "
                             "%u bytes)",
                             Object::ClassIDToString(info->classID).c_str(), read, info->byteSize),
                kSerializedFileFile, __LINE__);
    }
    // ReadMetadata refuses files with type trees, so there is no stored layout that could differ.
    if (didTypeTreeChange != nullptr)
        *didTypeTreeChange = false;
    // Done after the transfer, so that the object's own data cannot replace these flags.
    if (m_Options & kTransferBuiltinResources)
        (*object)->SetHideFlags(kHideFlagsMask);
}

// Appends to ids in ascending order, keeping what the vector already holds. Destroyed records and
// classes that are unknown, abstract or without a factory are left out.
void SerializedFile::GetAllFileIDs(std::vector<LocalIdentifierInFileType>& ids) const
{
    ids.reserve(ids.size() + m_Objects.size());
    for (const SerializedObjectInfo& info : m_Objects)
    {
        if (info.isDestroyed)
            continue;
        const ClassInfo* classInfo = Object::FindClassInfo(info.classID);
        if (classInfo != nullptr && classInfo->factory != nullptr && !classInfo->isAbstract)
            ids.push_back(info.localIdentifier);
    }
}

// Gives -1 for an unknown identifier. A destroyed record still gives its class, which is 0 when
// MarkDestroyed created the record.
int SerializedFile::GetClassID(LocalIdentifierInFileType id) const
{
    const SerializedObjectInfo* info = Find(id);
    return info ? info->classID : -1;
}

bool SerializedFile::IsAvailable(LocalIdentifierInFileType id) const
{
    const SerializedObjectInfo* info = Find(id);
    return info != nullptr && !info->isDestroyed;
}

// Returns whether the identifier had a record, even one already destroyed. The file counts as
// dirty in either case.
bool SerializedFile::MarkDestroyed(LocalIdentifierInFileType id)
{
    m_IsDirty = true;
    // LowerBound gives a const iterator; its distance from the beginning is turned into one that
    // can be written through.
    auto found = m_Objects.begin() + (LowerBound(m_Objects, id) - m_Objects.cbegin());
    if (found != m_Objects.end() && found->localIdentifier == id)
    {
        found->isDestroyed = 1;
        return true;
    }
    // An unknown identifier gets an empty, destroyed record at its sorted place: 6 goes between 5
    // and 9, so look-ups can still bisect.
    m_Objects.insert(found, SerializedObjectInfo { id, 0, 0, 0, 0, 1 });
    return false;
}

LocalIdentifierInFileType SerializedFile::GetHighestLocalIdentifier() const
{
    // The table is sorted, so the last record has the highest identifier. Destroyed records count
    // as well, and an empty table gives 0.
    return m_Objects.empty() ? 0 : m_Objects.back().localIdentifier;
}
