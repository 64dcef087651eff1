#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// A regular file mapped read-only in whole, at the length it had when mapped, and read in as it is
// mapped. Should the file shrink while it is mapped, what lies past its new end reads as zeros
// instead of raising SIGBUS: a process-wide handler, installed with the first mapping, maps zero
// pages over the rest of a mapping the fault lies in, and passes every other bus error on to the
// handler it replaced.
class MappedFile
{
public:
    // Mappings that may be open at once; more are refused.
    static const size_t kMaxMappings = 256;

    MappedFile() = default;
    ~MappedFile() { Unmap(); }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // False, with nothing mapped, for a file that is missing, empty or not a regular file, or when
    // kMaxMappings are open. Unmaps what was mapped before.
    bool Map(const std::string& path);
    void Unmap();

    const uint8_t* GetData() const { return m_Data; }
    size_t GetSize() const { return m_Size; }

private:
    uint8_t* m_Data = nullptr;
    size_t m_Size = 0;
    size_t m_Slot = 0;
};
