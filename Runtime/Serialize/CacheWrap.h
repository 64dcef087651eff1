#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The companion files of a serialized file opened from disk, by kind: the file's path, a ".",
// and the kind's suffix.
enum ResourceImageKind
{
    kResourceImageGPU = 0, // "resG", read whole when the file is opened
    kResourceImageRes = 1, // "res", read whole when the file is opened
    kResourceImageStreamed = 2, // "resS", only remembered for streaming
    kResourceImageKindCount = 3,
};
const char* GetResourceImageSuffix(ResourceImageKind kind);

// Bulk data of a serialized file's objects. A streamed image holds no bytes, only its path and
// size; the others hold the whole file under the "Resource" label (zeros past a short read).
class ResourceImage
{
public:
    ResourceImage(const std::string& path, bool streamed);
    ~ResourceImage();
    ResourceImage(const ResourceImage&) = delete;
    ResourceImage& operator=(const ResourceImage&) = delete;

    // Null when streamed or when the file could not be read.
    uint8_t* GetData() { return m_Data; }
    size_t GetSize() const { return m_Size; }
    const std::string& GetPath() const { return m_Path; }
    // Whether [offset, offset + size) lies inside the image; checked before any offset from a
    // file is trusted.
    bool ContainsRange(size_t offset, size_t size) const { return offset <= m_Size && size <= m_Size - offset; }

private:
    uint8_t* m_Data;
    size_t m_Size;
    std::string m_Path;
};
