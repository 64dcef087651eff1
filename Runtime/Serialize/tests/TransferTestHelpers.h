/*
 * Writes values to byte buffers through the binary transfers and reads them back, and appends raw
 * bytes for building input by hand.
 */
#pragma once
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacher.h"
#include "Runtime/Utilities/dynamic_array.h"
#include <gtest/gtest.h>

// Runs a compound's routine through the binary kinds against a memory buffer.
template<class T>
void WriteToBuffer(T& value, dynamic_array<uint8_t>& buffer, uint32_t flags = 0)
{
    // Earlier contents are dropped, whereas the Append helpers add to them.
    buffer.clear();
    MemoryCacheWriter writer(buffer);
    BinaryWriteTransfer transfer(flags);
    transfer.SetupWrite(writer);
    transfer.Transfer(value, "Base");
    // A failure here leaves just this helper, so the calling test goes on with the buffer as it
    // is.
    ASSERT_TRUE(transfer.CompleteWriting());
}

// Gives the position the read ended at.
template<class T>
size_t ReadFromBuffer(T& value, dynamic_array<uint8_t>& buffer, uint32_t flags = 0)
{
    MemoryCacheReader reader(buffer);
    BinaryReadTransfer transfer(flags);
    transfer.SetupRead(reader, 0, buffer.size());
    transfer.Transfer(value, "Base");
    return transfer.EndRead();
}

inline void AppendBytes(dynamic_array<uint8_t>& buffer, const void* data, size_t size)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i)
        buffer.push_back(bytes[i]);
}

template<class T>
void AppendValue(dynamic_array<uint8_t>& buffer, T value)
{
    // Copies the value's memory as it lies, in host byte order and with any padding.
    AppendBytes(buffer, &value, sizeof(value));
}
