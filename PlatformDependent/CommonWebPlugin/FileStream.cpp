/*
 * Turns the bytes of a web stream into processed data held in memory blocks and lists the files
 * that its directory names. FeedData either decodes LZMA steps or takes plain bytes, writes them
 * into the blocks and only then advances the processed count. Directory reads go the other way:
 * they parse the start of the first block and pass each entry to the virtual AddFile, which lists
 * it if the count has reached its end. A non-empty m_Error stops further feeding.
 */
#include "PlatformDependent/CommonWebPlugin/FileStream.h"
#include "PlatformDependent/CommonWebPlugin/ZiruzWebStreamHeader.h"
#include "Runtime/Utilities/Console.h"
#include "Runtime/Utilities/LogAssert.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace
{
    const char* const kFileStreamFile = "PlatformDependent/CommonWebPlugin/FileStream.cpp";
}

// Blocks come from posix_memalign and so are released with free; slots that were never written are
// null, which free accepts.
FileStreamBlocks::~FileStreamBlocks()
{
    for (uint8_t* block : m_Blocks)
        free(block);
}

bool FileStreamBlocks::Reserve(uint32_t totalSize)
{
    try
    {
        // The extra slot holds the remainder and keeps the array non-empty even for size 0, on
        // which IsReserved relies. For 250000 bytes this gives 2 + 1 = 3 slots.
        m_Blocks.assign(totalSize / kBlockSize + 1, nullptr);
    }
    catch (const std::bad_alloc&)
    {
        PrintConsole("Could not allocate decompress buffer blocks array (size %d)\n", int(totalSize));
        return false;
    }
    return true;
}

// Splits the bytes at block borders. With position 102000 and length 1000, 400 bytes fill block 0
// from offset 102000 and the other 600 start block 1. Pieces copied before a failure stay in
// place.
bool FileStreamBlocks::Write(uint32_t position, const uint8_t* data, size_t length)
{
    while (length > 0)
    {
        const size_t index = position / kBlockSize;
        const size_t offset = position % kBlockSize;
        if (index >= m_Blocks.size())
            return false;
        if (m_Blocks[index] == nullptr)
        {
            void* block = nullptr;
            if (posix_memalign(&block, 16, kBlockSize) != 0)
            {
                PrintConsole("Could not allocate small decompress buffer block (size %d)\n", int(kBlockSize));
                return false;
            }
            m_Blocks[index] = static_cast<uint8_t*>(block);
        }
        const size_t piece = std::min(length, kBlockSize - offset);
        memcpy(m_Blocks[index] + offset, data, piece);
        data += piece;
        length -= piece;
        position += static_cast<uint32_t>(piece);
    }
    return true;
}

bool FileStream::ReadDirectory(const uint8_t* data, size_t length)
{
    if (ParseDirectory(data, length))
        return true;
    m_Error = "Invalid Ziruz Web File (Can't read Directory).";
    return false;
}

// Reads a big-endian count, then a name, offset and size for each file. The list is rebuilt from
// nothing, so repeated reads add no duplicates; after a failure it may hold the entries before the
// bad one, so go by the result.
bool FileStream::ParseDirectory(const uint8_t* data, size_t length)
{
    m_Entries.clear();
    BigEndianReader reader(data, data + length);
    uint32_t count = 0;
    if (!reader.ReadU32(count))
        return false;
    for (uint32_t i = 0; i < count; ++i)
    {
        std::string name;
        uint32_t offset = 0;
        uint32_t size = 0;
        // The first sum test catches 32-bit wrap: offset 0xFFFFFFF0 with size 0x20 gives 0x10,
        // which would otherwise pass the test against the total.
        if (!reader.ReadText(name) || !reader.ReadU32(offset) || !reader.ReadU32(size) || offset + size < offset ||
            offset + size > GetTotalSize())
            return false;
        AddFile(name, offset, offset + size);
    }
    return true;
}

void FileStream::AddProcessedFile(const std::string& name, uint32_t offset, uint32_t end, FileStreamBlocks& blocks)
{
    // An entry left out here is not an error. It appears in a later directory read, once the count
    // has reached its end.
    if (GetProcessedSize() >= end)
        m_Entries.push_back({ name, end, blocks.GetBlocks(), offset });
}

bool FileStream::ReadDirectoryFromBlocks(const FileStreamBlocks& blocks, bool clearError)
{
    const uint8_t* first = blocks.GetFirstBlock();
    if (first == nullptr)
        return true;
    // The main thread reads while the stream's thread may still set the error text, so a read that
    // forgets its failure leaves the text alone.
    const size_t length = std::min<size_t>(GetProcessedSize(), FileStreamBlocks::kBlockSize);
    return clearError ? ParseDirectory(first, length) : ReadDirectory(first, length);
}

CompressedFileStream::CompressedFileStream() : m_HeaderRead(false), m_UncompressedSize(0), m_BytesDecompressed(0) {}

// Within a destructor this call reaches this class's own Finish, not a derived override, so
// destroying a half-fed stream only frees its buffers.
CompressedFileStream::~CompressedFileStream() { Finish(); }

// A null decoder after the header was read is the mark by which FeedData knows that the stream is
// finished.
void CompressedFileStream::Finish()
{
    m_Decoder.reset();
    m_Output.reset();
}

void CompressedFileStream::FeedData(const uint8_t* data, size_t length)
{
    if (HasError())
        return;
    if (m_HeaderRead && m_Decoder == nullptr)
        return; // finished: what follows the uncompressed size is ignored
    if (!m_HeaderRead)
    {
        // Set before the header is tried, so a bad one is not tried again. The first piece has to
        // hold the whole header, since no bytes are kept over for a later call.
        m_HeaderRead = true;
        auto decoder = std::make_unique<LzmaDecoder>();
        if (!decoder->Begin(data, length, m_Error))
            return;
        m_UncompressedSize = decoder->GetUncompressedSize();
        m_Output.reset(new (std::nothrow) uint8_t[kOutputSize]);
        if (m_Output == nullptr)
            return;
        m_Decoder = std::move(decoder);
        data += LzmaDecoder::kHeaderSize;
        length -= LzmaDecoder::kHeaderSize;
    }
    while (length > 0 && m_BytesDecompressed < m_UncompressedSize)
    {
        // Never asks for more than is still announced: 300000 bytes come as at most 262144 and
        // then the remaining 37856.
        const size_t step = std::min<size_t>(kOutputSize, m_UncompressedSize - m_BytesDecompressed);
        size_t consumed = 0;
        size_t produced = 0;
        if (!m_Decoder->Decode(data, length, m_Output.get(), step, consumed, produced))
        {
            m_Error = "Invalid Ziruz Web File (Decompression Failure).";
            return;
        }
        // No progress means that the decoder needs more input; going round again would loop
        // forever.
        if (consumed == 0 && produced == 0)
            return;
        data += consumed;
        length -= consumed;
        // Must come before the count advances: the step's position is the old count, and a reader
        // on the main thread takes the count as the number of bytes already in place.
        ProcessDecompressedData(produced);
        if (HasError())
            return;
        m_BytesDecompressed += static_cast<uint32_t>(produced);
    }
    if (m_BytesDecompressed == m_UncompressedSize)
        Finish();
}

void CompressedFileStreamMemory::AddFile(const std::string& name, uint32_t offset, uint32_t end)
{
    AddProcessedFile(name, offset, end, m_Blocks);
}

void CompressedFileStreamMemory::ProcessDecompressedData(size_t count)
{
    // Reserves on the first step, when the size is known. A successful Reserve makes this
    // condition false, so the same step goes on to Write.
    if (!m_Blocks.IsReserved() && !m_Blocks.Reserve(m_UncompressedSize))
        m_Error = "Could not allocate decompress buffer blocks array.";
    else if (!m_Blocks.Write(m_BytesDecompressed, m_Output.get(), count))
        m_Error = "Could not allocate small decompress buffer block.";
}

UncompressedFileStream::UncompressedFileStream(int32_t expectedSize) : m_ExpectedSize(expectedSize), m_BytesReceived(0)
{
}

void UncompressedFileStream::AddFile(const std::string& name, uint32_t offset, uint32_t end)
{
    AddProcessedFile(name, offset, end, m_Blocks);
}

void UncompressedFileStream::FeedData(const uint8_t* data, size_t length)
{
    if (HasError())
        return;
    // Summed in 64 bits, so that a large piece cannot wrap past the limit. With 60 of 100 bytes
    // received, a piece of 50 gives 110 and is not stored.
    const int64_t total = int64_t(m_BytesReceived) + int64_t(length);
    if (total > m_ExpectedSize)
    {
        m_BytesReceived = static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
        char text[96];
        snprintf(text, sizeof(text), "Processing more than expected, %d < %d", int(m_BytesReceived),
                 int(m_ExpectedSize));
        ErrorStringAt(text, kFileStreamFile, __LINE__);
        return;
    }
    // A negative expected size does not get this far, because the total is at least 0 and already
    // exceeds it; the cast therefore keeps the value.
    if (!m_Blocks.IsReserved() &&
        (uint32_t(m_ExpectedSize) > LzmaDecoder::kMaximumUncompressedSize || !m_Blocks.Reserve(m_ExpectedSize)))
    {
        m_Error = "Could not allocate decompress buffer blocks array.";
        return;
    }
    if (!m_Blocks.Write(m_BytesReceived, data, length))
    {
        m_Error = "Could not allocate small decompress buffer block.";
        return;
    }
    // Advanced last, so that the main thread does not count bytes that are still being copied.
    m_BytesReceived = static_cast<int32_t>(total);
}
