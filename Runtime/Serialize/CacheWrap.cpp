/*
 * Loads a companion file into memory in the constructor, or records only its path and size when
 * streamed, and frees the bytes in the destructor. A missing or empty file leaves size 0 and no
 * data, with no error logged here.
 */
#include "Runtime/Serialize/CacheWrap.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"
#include <cstring>

namespace
{
    const char kCacheWrapFile[] = "Runtime/Serialize/CacheWrap";
}

const char* GetResourceImageSuffix(ResourceImageKind kind)
{
    static const char* const kSuffixes[kResourceImageKindCount] = { "resG", "res", "resS" };
    return kSuffixes[kind];
}

ResourceImage::ResourceImage(const std::string& path, bool streamed) : m_Data(nullptr), m_Size(0), m_Path(path)
{
    int64_t length = GetFileLength(path);
    if (length <= 0 || uint64_t(length) > SIZE_MAX)
        return;
    // Set before the streamed return and kept even if loading fails, so ContainsRange answers for
    // the file's length whether or not bytes are held.
    m_Size = size_t(length);
    if (streamed)
        return;
    m_Data = static_cast<uint8_t*>(
        AllocateWithLabel(m_Size, 16, kMemResource, kAllocateOptionReturnNullIfOutOfMemory, kCacheWrapFile, __LINE__));
    size_t read = 0;
    File file;
    if (m_Data != nullptr && file.Open(path, kFileRead, kFileSilent))
    {
        read = file.Read(0, m_Data, m_Size);
        file.Close();
    }
    // A failed allocation or open leaves read at 0 and is reported here too.
    if (read < m_Size)
    {
        ErrorStringAt("Resource image couldn't be loaded completely", kCacheWrapFile, __LINE__);
        if (m_Data != nullptr)
            std::memset(m_Data + read, 0, m_Size - read);
    }
}

ResourceImage::~ResourceImage() { FreeWithLabel(m_Data, kMemResource); }
