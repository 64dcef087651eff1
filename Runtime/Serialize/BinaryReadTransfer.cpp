#include "Runtime/Serialize/BinaryReadTransfer.h"

size_t BinaryReadTransfer::BytesLeft() const
{
    size_t position = m_Cache.GetPosition();
    return position < m_End ? m_End - position : 0;
}

void BinaryReadTransfer::RefuseData()
{
    m_Cache.Skip(BytesLeft() + 1);
}

bool BinaryReadTransfer::ReadContainerCount(int32_t& count, size_t elementSize)
{
    m_Cache.Read(count);
    if (count >= 0 && size_t(count) <= BytesLeft() / elementSize)
        return true;
    count = 0;
    RefuseData();
    return false;
}

void BinaryReadTransfer::TransferTypeless(uint32_t* byteSize, const char*, uint32_t)
{
    int32_t count;
    *byteSize = ReadContainerCount(count, 1) ? uint32_t(count) : 0;
}

void BinaryReadTransfer::TransferTypelessData(uint32_t byteSize, void* buffer)
{
    if (buffer != nullptr)
        m_Cache.Read(buffer, byteSize);
    else
        m_Cache.Skip(byteSize);
    Align();
}
