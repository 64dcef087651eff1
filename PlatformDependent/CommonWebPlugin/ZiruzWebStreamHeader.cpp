/*
 * Decodes web stream headers and plain bundle directories from byte ranges that may be cut short
 * or hold false counts. BigEndianReader supplies the bounded reads, and both parsers check sizes
 * against the bytes at hand before using them. The header parser keeps nothing between calls: a
 * caller told that more data is needed passes the longer range again from its first byte.
 */
#include "PlatformDependent/CommonWebPlugin/ZiruzWebStreamHeader.h"
#include <cstring>

bool BigEndianReader::ReadU32(uint32_t& value)
{
    if (Remaining() < 4)
        return false;
    value = (uint32_t(m_Position[0]) << 24) | (uint32_t(m_Position[1]) << 16) | (uint32_t(m_Position[2]) << 8) |
            uint32_t(m_Position[3]);
    m_Position += 4;
    return true;
}

bool BigEndianReader::ReadText(std::string& text)
{
    const void* nul = Remaining() > 0 ? std::memchr(m_Position, 0, Remaining()) : nullptr;
    if (nul == nullptr)
        return false;
    const uint8_t* stop = static_cast<const uint8_t*>(nul);
    text.assign(reinterpret_cast<const char*>(m_Position), stop - m_Position);
    m_Position = stop + 1;
    return true;
}

bool BigEndianReader::Skip(size_t bytes)
{
    if (Remaining() < bytes)
        return false;
    m_Position += bytes;
    return true;
}

ParseWebStreamResult ParseZiruzWebStreamHeader(ZiruzWebStreamHeader& header, const uint8_t* begin, const uint8_t* end)
{
    header = ZiruzWebStreamHeader();
    BigEndianReader reader(begin, end);
    std::string signature;
    if (!reader.ReadText(signature))
        return kWebStreamHeaderNeedsMoreData;
    if (signature == "ZiruzWeb")
        header.compressed = true;
    else if (signature != "ZiruzRaw")
        return kWebStreamHeaderInvalid;

    if (!reader.ReadU32(header.streamVersion) || !reader.ReadText(header.firstVersion) ||
        !reader.ReadText(header.secondVersion) || !reader.ReadU32(header.reserved) ||
        !reader.ReadU32(header.headerSize))
        return kWebStreamHeaderNeedsMoreData;
    const size_t consumed = reader.Position() - begin;
    // A size smaller than the bytes already read would put the end of the second reader before its
    // start, and Remaining() would wrap to a huge value.
    if (header.headerSize > kMaximumWebStreamHeaderSize || header.headerSize < consumed)
        return kWebStreamHeaderInvalid;
    if (static_cast<size_t>(end - begin) < header.headerSize)
        return kWebStreamHeaderNeedsMoreData;

    // From here on everything must lie inside the header.
    BigEndianReader fields(reader.Position(), begin + header.headerSize);
    uint32_t levelCount = 0;
    if (!fields.ReadU32(header.firstLevelCount) || !fields.ReadU32(levelCount))
        return kWebStreamHeaderInvalid;
    // Each level takes 8 bytes, so with 20 bytes left a count of 2 passes and 3 is refused before
    // resize allocates anything.
    if (header.firstLevelCount > levelCount || levelCount > fields.Remaining() / 8)
        return kWebStreamHeaderInvalid;
    header.levels.resize(levelCount);
    for (auto& level : header.levels)
        if (!fields.ReadU32(level.first) || !fields.ReadU32(level.second))
            return kWebStreamHeaderInvalid;
    if (header.streamVersion >= 2 && !fields.ReadU32(header.completeFileSize))
        return kWebStreamHeaderInvalid;
    if (header.streamVersion >= 3 && !fields.ReadU32(header.directorySize))
        return kWebStreamHeaderInvalid;
    header.complete = true;
    return kWebStreamHeaderComplete;
}

bool ReadBundleFileDirectory(const uint8_t* begin, const uint8_t* end, uint32_t headerSize, uint64_t fileSize,
                             std::vector<BundleFileEntry>& entries)
{
    entries.clear();
    BigEndianReader reader(begin, end);
    uint32_t count = 0;
    if (!reader.ReadU32(count) || headerSize > fileSize)
        return false;
    // No space is reserved from the count: one that is too large fails at the first read past the
    // end. On failure the entries read so far stay in the vector.
    for (uint32_t i = 0; i < count; ++i)
    {
        BundleFileEntry entry;
        // The sum is made in 64 bits so that offset plus size cannot wrap, and headerSize is known
        // not to exceed fileSize. With a header of 62 bytes, offset 2 is aligned (64) and offset 4
        // is not (66).
        if (!reader.ReadText(entry.name) || !reader.ReadU32(entry.offset) || !reader.ReadU32(entry.size) ||
            uint64_t(entry.offset) + entry.size > fileSize - headerSize ||
            (uint64_t(headerSize) + entry.offset) % 4 != 0)
            return false;
        entries.push_back(entry);
    }
    return true;
}
