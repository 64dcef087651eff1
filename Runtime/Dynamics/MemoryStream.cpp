#include "Runtime/Dynamics/MemoryStream.h"
#include "Runtime/Allocator/MemoryManager.h"
#include <cstring>

namespace
{
    const char* const kMemoryStreamFile = "Runtime/Dynamics/MemoryStream";
    const uint32_t kGrowth = 4096;

    uint8_t* Allocate(uint32_t size)
    {
        return static_cast<uint8_t*>(AllocateWithLabel(size, 16, kMemPhysics, 0, kMemoryStreamFile, __LINE__));
    }
}

MemoryStream::MemoryStream(const uint8_t* buffer, uint32_t size)
    : m_Owned(buffer == nullptr), m_ReadPosition(0), m_WritePosition(0), m_Capacity(size),
      m_Data(buffer != nullptr ? const_cast<uint8_t*>(buffer) : Allocate(size))
{
    if (buffer != nullptr)
        m_WritePosition = size;
}

MemoryStream::~MemoryStream()
{
    if (m_Owned)
        FreeWithLabel(m_Data, kMemPhysics);
}

bool MemoryStream::readBuffer(void* buffer, uint32_t size) const
{
    if (uint64_t(m_ReadPosition) + size > m_WritePosition)
        return false;
    if (size == 0)
        return true;
    std::memcpy(buffer, m_Data + m_ReadPosition, size);
    m_ReadPosition += size;
    return true;
}

// Grows by 4096 bytes, or by twice the write when that is larger, once the write would reach the end.
physicskit::Stream& MemoryStream::storeBuffer(const void* buffer, uint32_t size)
{
    if (uint64_t(m_WritePosition) + size >= m_Capacity || !m_Owned)
    {
        uint32_t capacity = m_Capacity + (size > kGrowth ? 2 * size : kGrowth);
        uint8_t* data = Allocate(capacity);
        if (m_WritePosition > 0)
            std::memcpy(data, m_Data, m_WritePosition);
        if (m_Owned)
            FreeWithLabel(m_Data, kMemPhysics);
        m_Data = data;
        m_Capacity = capacity;
        m_Owned = true;
    }
    std::memcpy(m_Data + m_WritePosition, buffer, size);
    m_WritePosition += size;
    return *this;
}
