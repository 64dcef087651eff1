#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The header of a web stream file: "ZiruzWeb" (LZMA data) or "ZiruzRaw" (plain data), then
// big-endian u32 fields and NUL-ended texts. The data starts at headerSize.
struct ZiruzWebStreamHeader
{
    uint32_t streamVersion = 0;
    std::string firstVersion;
    std::string secondVersion;
    uint32_t reserved = 0;
    uint32_t headerSize = 0;
    // The whole file, header included; 0 before stream version 2.
    uint32_t completeFileSize = 0;
    // Bytes at the start of the processed data that hold its directory; 0 before stream version 3.
    uint32_t directorySize = 0;
    uint32_t firstLevelCount = 0;
    // Per level: data bytes (as transferred) and processed bytes that contain it, both cumulative.
    std::vector<std::pair<uint32_t, uint32_t>> levels;
    bool complete = false;
    bool compressed = false;
};

enum ParseWebStreamResult
{
    kWebStreamHeaderComplete = 0,
    kWebStreamHeaderNeedsMoreData = 1,
    kWebStreamHeaderInvalid = 2,
};

// A header fits in the web stream's first data block: a download that claims more is not a web stream.
const uint32_t kMaximumWebStreamHeaderSize = 131072;

// Parses [begin, end). The fields must lie within headerSize, so a hostile count cannot make the
// parser read or reserve more than the header holds.
ParseWebStreamResult ParseZiruzWebStreamHeader(ZiruzWebStreamHeader& header, const uint8_t* begin, const uint8_t* end);

// Reads big-endian u32 and NUL-ended texts from a range; every read past the end fails and leaves
// the reader failed.
class BigEndianReader
{
public:
    BigEndianReader(const uint8_t* begin, const uint8_t* end) : m_Position(begin), m_End(end) {}
    bool ReadU32(uint32_t& value);
    bool ReadText(std::string& text);
    bool Skip(size_t bytes);
    size_t Remaining() const { return static_cast<size_t>(m_End - m_Position); }
    const uint8_t* Position() const { return m_Position; }

private:
    const uint8_t* m_Position;
    const uint8_t* m_End;
};

// A serialized file inside a plain ("ZiruzRaw") bundle file, which is read in place.
struct BundleFileEntry
{
    std::string name;
    // From the end of the header.
    uint32_t offset = 0;
    uint32_t size = 0;
};

// The directory of a plain bundle file of fileSize bytes, found at the header's end: a count, then
// (name, offset, size). Every entry must lie within the file, and at a multiple of the alignment
// serialized files keep their fields at, counted from the start of the file they are read from.
bool ReadBundleFileDirectory(const uint8_t* begin, const uint8_t* end, uint32_t headerSize, uint64_t fileSize,
                             std::vector<BundleFileEntry>& entries);
