/*
 * Supplies the cacher interfaces' default GetAddressOfMemory and a copy routine that needs nothing
 * from a reader but its block size and locks. Both defaults log an error and return null, so a
 * source or sink with contiguous data overrides them. ReadFileCache splits a byte position into
 * block and offset and holds one lock at a time.
 */
#include "Runtime/Serialize/CacheReaderBase.h"
#include "Runtime/Utilities/LogAssert.h"
#include <algorithm>
#include <cstring>

namespace
{
    const char kCacheReaderBaseFile[] = "Runtime/Serialize/CacheReaderBase";
}

void* CacheReaderBase::GetAddressOfMemory()
{
    ErrorStringAt("GetAddressOfMemory called on CacheReaderBase which does not support it", kCacheReaderBaseFile,
                  __LINE__);
    return nullptr;
}

void* CacheWriterBase::GetAddressOfMemory()
{
    ErrorStringAt("GetAddressOfMemory called on CacheWriterBase which does not support it", kCacheReaderBaseFile,
                  __LINE__);
    return nullptr;
}

void ReadFileCache(CacheReaderBase& cacher, void* destination, size_t position, size_t size)
{
    uint8_t* out = static_cast<uint8_t*>(destination);
    const size_t blockSize = cacher.GetCacheSize();
    while (size > 0)
    {
        size_t block = position / blockSize;
        size_t offset = position - block * blockSize;
        uint8_t* start;
        uint8_t* end;
        cacher.LockCacheBlock(block, &start, &end);
        // A short block may end before the offset; comparing first keeps the unsigned subtraction
        // from wrapping. With 256-byte blocks, position 300 is block 1, offset 44: if that block
        // holds 20 bytes, available is 0 and the whole remainder is zeroed.
        size_t available = size_t(end - start) > offset ? size_t(end - start) - offset : 0;
        size_t piece = std::min(size, blockSize - offset);
        size_t copied = std::min(piece, available);
        if (copied > 0)
            std::memcpy(out, start + offset, copied);
        cacher.UnlockCacheBlock(block);
        if (copied < piece)
        {
            // The data ends inside this block: nothing after it can be read either.
            std::memset(out + copied, 0, size - copied);
            return;
        }
        out += piece;
        position += piece;
        size -= piece;
    }
}
